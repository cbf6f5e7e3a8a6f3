#pragma once
// Where the two assignment files of the show in use are
// (keyboardShortcuts.ini and MIDIShortcuts.ini in Sequences/<show>/ under
// the program folder), and their entries read, written and removed: for
// the key and MIDI bindings (control) and for the control service's base,
// which carries a renamed or deleted button's or page's bindings. The
// entries' layout is shortcutAssignments' (control/shortcutAssignments.h).

#include <QString>

namespace assignmentFiles {

QString keyboardFile();
QString midiFile();
// The MIDI file as a stored path under the program folder, resolved only
// when read (for a privateProfile::KeptDocument, which resolves it only when
// it reads it again).
QString midiFileUnresolved();
// A key name is one character or "spaceBar"; anything else is a MIDI key.
bool isKeyName(const QString& shortcut);

// The trimmed value of an entry; empty when it is not there. An empty
// section or key names no entry: it is read as none, and never written or
// removed (with no key the writer would take the whole section).
QString read(const QString& file, const QString& section, const QString& key);
void write(const QString& file, const QString& section, const QString& key, const QString& value);
void remove(const QString& file, const QString& section, const QString& key);

// An item's key on the page, else its MIDI key; empty when neither. The item
// is a button, a page-submaster target ("GO,3") or a page (then its own).
QString getMyKeyboardShortcut(const QString& page, const QString& item);

} // namespace assignmentFiles
