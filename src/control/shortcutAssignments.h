#pragma once
// The two assignment files of a show, keyboardShortcuts.ini and
// MIDIShortcuts.ini in Sequences/<show>/: a forward entry under the key's
// section ([key] page = button, [key] "PageName" = page, [key]
// button + "Trigger" = "1" latch / "0" bump, MIDI also [key] "Channel") and
// a reverse entry under the item's ([button] page = key, [page] page = key).
// A look-up reads the file afresh (one Reading serves the look-ups of one
// key press); MIDI messages read a copy kept in memory until the file
// changes (ShortcutTriggers). Renames and deletes of buttons and
// pages are the control service's base (shell/services/controlService).

#include "platform/privateProfile.h"
#include "shell/assignmentFiles.h"

#include <QString>

namespace shortcutAssignments {

// Where the files are, and their entries read, written and removed (one rule
// for the console: the control service's base uses it too).
using assignmentFiles::keyboardFile;
using assignmentFiles::midiFile;
using assignmentFiles::midiFileUnresolved;
using assignmentFiles::isKeyName;
using assignmentFiles::read;
using assignmentFiles::write;
using assignmentFiles::remove;

// The section name of a key code: "spaceBar" for 32, else the character of
// the code (F1, 112, is "p", and the files compare names without case).
// Empty for a key whose character the file cannot keep as a section name
// (Tab, 9, and Enter, 13, are blanks there): such keys are not assignable.
QString keyName(int32_t keyCode);

// An assignment file read once for the look-ups of one key press or one MIDI
// message: a fader's burst of messages would otherwise find and read the
// file several times for each.
class Reading {
public:
    explicit Reading(const QString& file);
    // A file already in memory (kept between messages).
    explicit Reading(const privateProfile::Document& read) : document(read) {}
    // As read(file, section, key).
    QString read(const QString& section, const QString& key) const;
    // The trimmed value, `fallback` when there is none.
    QString readOr(const QString& section, const QString& key, const QString& fallback) const;

private:
    privateProfile::Document document;
};

// An item's key on the page, else its MIDI key.
using assignmentFiles::getMyKeyboardShortcut;
// The trigger text of a button's key ("1", "0"; empty when none).
QString getMyKeyboardShortcutLatch(const QString& key, const QString& buttonName);
QString getMyMIDIAssignmentLatch(const QString& midiKey, const QString& buttonName);
// The button a key or MIDI key presses on the page; empty when free.
QString returnIfShortcutIsAssigned(const QString& page, const QString& key);
QString returnIfMidiIsAssigned(const QString& page, const QString& midiKey);
// A page's own shortcut: its key, else its MIDI key.
QString getPageShortcut(const QString& page);

// Binds key K on the page to an item (a button or target; empty: the page
// itself), latch or bump; removes such a binding.
void assignKey(const QString& page, const QString& item, const QString& key, bool latch);
void deleteKey(const QString& page, const QString& item, const QString& key);
// Removes a button's key on the page.
void deleteKeyboardShortcut(const QString& page, const QString& buttonName);
// Binds MIDI key note,channel to an item (empty: the page), after taking
// the item's present binding (currentShortcut) and any other owner of the
// new key off the page. Returns the new key.
QString midiAssign(const QString& page, const QString& currentShortcut, const QString& item, const QString& channel,
                   const QString& note, bool latch);
void deleteMidi(const QString& page, const QString& item, const QString& midiKey);

} // namespace shortcutAssignments
