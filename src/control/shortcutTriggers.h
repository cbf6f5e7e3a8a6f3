#pragma once
// What keys, MIDI notes and controllers do to the shortcut pages: select a
// page, press or release a button (latch or bump), set the dimmer of a
// button's playback, or drive a page-submaster target ("Sub", the grand
// master, "BumpP", blackout, GO, forward and back). Also the control wing's
// duties on the pages (page keys, release, the strips' fade time, pause and
// GO) and the names of the wing's controls (F::n, A::n). A key reads the
// keyboard file afresh; MIDI messages read the MIDI file as it is on disk,
// kept in memory between them and read again once it has changed (a burst
// of thousands of notes a second would otherwise go to the disk for each).

#include "platform/privateProfile.h"

#include <QString>
#include <cstdint>

class ControlService;

class ShortcutTriggers {
public:
    explicit ShortcutTriggers(ControlService& control) : control(control) {}

    // Keys pressed and released in the console's windows (key codes and
    // shift 1/2/4 as keyCodes gives them). A key with no binding on the
    // shown page goes on to the main window's console keys.
    void Form_KeyDown(int32_t keyCode, int32_t shift);
    void Form_KeyUp(int32_t keyCode, int32_t shift);

    // A MIDI message (note, channel code, velocity texts); true when handled.
    bool recieveMidiNote(const QString& thenote, const QString& theChannel, const QString& theVelocity);
    // The control wing's keys on the pages; true after the release key and
    // every strip key acted on.
    bool recieveMidiForWing(const QString& thenote, const QString& theChannel, const QString& theVelocity);
    // Shows the next or previous page, wrapping round.
    void stepPage(bool forward);

    // The wing control a MIDI key names ("F::1".."F::8" for the strip
    // faders, "A::1".."A::32" for the pad keys and their shifted layer);
    // empty for any other key and without a wing.
    QString returnMidiWingString(const QString& key) const;

    // The wing's shift key is held (shared by the two receivers).
    bool shift = false;
    // The level at which a page-submaster target last fired or fell.
    int32_t lastTriggerLevel = 0;

private:
    bool wingAttached() const;
    // Presses button index of the shown page as a click at height y.
    void press(int32_t index, float y);
    bool driveTarget(const QString& target, int32_t velocity, int32_t value);
    ControlService& control;
    privateProfile::KeptDocument midiAssignments;
};
