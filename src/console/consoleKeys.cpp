/*
 * Turns keyboard codes and the control wing's MIDI notes into console actions. Keyboard presses
 * and releases come in through separate methods, while a wing message carries both, with the
 * velocity telling them apart. The actions go to the shared run, recording and times objects or to
 * shell services. The boolean result of the wing path tells the caller whether the note was taken
 * here or is left for the next receiver. Held keys and the wing's fade mode are remembered in
 * flags between calls.
 */
#include "console/consoleKeys.h"

#include "console/runControls.h"
#include "console/sceneRecording.h"
#include "console/timeControls.h"
#include "shell/services/audioService.h"
#include "shell/services/consoleService.h"
#include "shell/services/controlService.h"
#include "shell/services/effectsService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"

#include <algorithm>

namespace {
// These are Windows virtual-key numbers, not Qt::Key values, so the caller has to pass keys in
// that numbering.
enum Key : int32_t { Pause = 19, Esc = 27, Space = 32, End = 35, Insert = 45, Delete = 46 };
// Compared for equality, so Shift together with another modifier does not count.
constexpr int32_t shiftAlone = 1;

// Gives the name under which the main window shows a button as pressed, or nullptr for a note
// without such a button. Notes 39, 41 and 45 act in recieveMidiNote but light nothing here.
const char* bandButtonOfWingKey(int32_t note) {
    switch (note) {
    case 34: return "BTON";
    case 35: return "cmdPause";
    case 36: return "BT_OFf";
    case 37: return "StepPrevious";
    case 38: return "StepFoward";
    case 40: return "cmdCreateNew_2";
    case 42: return "cmdRecordAndAddScene";
    case 43: return "cmdCreateNew_0";
    case 44: return "cmdCreateNew_1";
    default: return nullptr;
    }
}
} // namespace

void ConsoleKeys::Keyshortcuts(int32_t keyCode, int32_t shift) {
    // Only the press is guarded. A release is handled whatever the modifiers or focus, so a strobe
    // started with Space still stops when Shift goes down before Space comes up.
    if (sequenceDetailsHasFocus || shift != 0) return;
    switch (keyCode) {
    case Space:
        // Auto-repeat of a held Space must not strike the strobe again.
        if (!strobeKeyHeld) {
            shell().effectsStrobeAndFog().strobeChaseButton(true);
            strobeKeyHeld = true;
        }
        break;
    case End: shell().audio().tapTempo(); break;
    case Delete: shell().mastersLevels().cmdBlackOut_Click(); break;
    case Insert: shell().effectsStrobeAndFog().pressFog(); break;
    case Pause: shell().mastersLevels().cmdMasterPause_Click(); break;
    default: break;
    }
}

void ConsoleKeys::keyshortcutsup(int32_t keyCode, int32_t shift) {
    switch (keyCode) {
    case Insert: shell().effectsStrobeAndFog().releaseFog(); break;
    case Space:
        shell().effectsStrobeAndFog().strobeChaseButton(false);
        // Clearing the flag here lets the next press of Space strike again.
        strobeKeyHeld = false;
        break;
    case Esc:
        if (shift == shiftAlone) {
            run.cmdCreateNew_Click(2);
            shell().shortcutsPages().pressActivePageButton();
        }
        break;
    default: break;
    }
}

bool ConsoleKeys::wingFade(int32_t delta) {
    // Returning false leaves the fade notes unhandled while the fade mode is off.
    if (!wingFadeTimeAdjust) return false;
    // As the operator would: press, move, let go.
    times.fadeTimeMouseDown();
    // The time stops at zero: from 5, a step of -10 gives 0, not -5.
    times.fadeTimeChanged(std::max(0, times.fadeTimeValue + delta));
    times.fadeTimeMouseUp();
    // With the wing's shift key held, the new time also goes to the playback transport.
    if (wingShiftHeld) shell().playbackTransport().setFadeTimeSliderValue(0, times.fadeTimeValue);
    return true;
}

bool ConsoleKeys::wingPlayback(int32_t delta) {
    ChannelModel& m = shell().state;
    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackViews& views = shell().playbackViews();
    const int32_t next = m.currentPlayback + delta;
    // Playbacks run from 1 to DocumentCount(), without wrapping round: going back from 1 gives 0,
    // which is refused and changes nothing.
    if (next < 1 || next > frameControl.DocumentCount()) return false;
    // Set before the refreshes below, since the fixture selection and the palette buttons are not
    // told the playback number.
    m.currentPlayback = next;
    views.UpdateMainDisplay(next);
    run.selectCurrentChaserActiveFixtures();
    shell().presetsPaletteWindow().refreshButtons();
    return true;
}

// The wing's save key: presses Save of a shown Sequence Properties dialog
// (naming an unsaved sequence after the page's next button), else opens it.
void ConsoleKeys::wingSave() {
    ShortcutsPages& pages = shell().shortcutsPages();
    ShortcutsWizards& wizards = shell().shortcutsWizards();
    if (!wizards.sequencePropertiesVisible()) {
        shell().console().SaveSeq_Click();
        return;
    }
    // Filled in only because the call asks for it; all that counts here is whether the returned
    // name is empty.
    int32_t home = 0;
    const bool unsaved = shell().playbackQueries().getCurrentSequence(shell().state.currentPlayback, home).isEmpty();
    // On a page with 4 buttons an unsaved sequence is called "Sequence 5"; one that has a name
    // passes an empty text instead.
    wizards.saveSequenceProperties(unsaved ? QStringLiteral("Sequence %1").arg(pages.currentPageButtonCount() + 1)
                                         : QString());
}

bool ConsoleKeys::recieveMidiNote(const QString& theNote, const QString& theChannel, const QString& velocity) {
    if (!shell().mastersTopBar().tessalyControlWing() || theChannel.trimmed() != QLatin1String("1")) return false;
    bool ok = false;
    const int32_t note = theNote.trimmed().toInt(&ok);
    if (!ok) return false;
    // A velocity text that is not a number converts to 0 and therefore counts as a release.
    const bool press = velocity.trimmed().toInt() > 0;
    // Notes 16 to 45, except 39 and 40, switch programming mode on before they act.
    if (!shell().mastersTopBar().programingMode() && note > 15 && note < 46 && note != 39 && note != 40)
        shell().mastersTopBar().cmdProgramingMode_Click();
    PatchSelection& patch = shell().patchSelection();
    // The band's button a key stands for is pressed as by the mouse: white
    // while the key is down (not the record key while it saves a preset).
    if (const char* button = bandButtonOfWingKey(note);
        button && !(note == 42 && shell().presetsPaletteWindow().addPresetVisible()))
        shell().mainWindowDisplays().showPressedFace(QLatin1String(button), press);
    // Most buttons act on the press and leave the release to the next receiver.
    auto onPress = [&](auto&& action) {
        if (press) action();
        return press;
    };
    switch (note) {
    case 34:
        // Go acts when the key comes up. The press is still reported as handled, so no later
        // receiver acts on it, while the release is passed on.
        if (!press) run.go();
        return press;
    // The stop goes through the console service and not straight to run, because only
    // Console::BT_OFf_MouseDown also stops the schedule.
    case 35: return onPress([&] { run.pause(); });
    // The band's STOP pressed with the left button: a schedule timing its rows stops too.
    case 36: return onPress([&] { shell().console().BT_OFf_MouseDown(1); });
    case 37: return onPress([&] { run.stepBack(); });
    case 38: return onPress([&] { run.stepForward(); });
    case 39: return onPress([&] { wingSave(); });
    case 40: return onPress([&] { run.cmdCreateNew_Click(2); });
    case 41: return onPress([&] { recording.removeScene(); });
    case 42:
        // With the Add Preset dialog up the key saves the preset instead of
        // recording a step; both its press and release are taken.
        if (shell().presetsPaletteWindow().addPresetVisible()) {
            if (press) shell().presetsPaletteWindow().cmdCreatePreset_Click();
            return true;
        }
        return onPress([&] { recording.recordAndAdd(); });
    case 43: return onPress([&] { run.cmdCreateNew_Click(0); });
    case 44: return onPress([&] { run.cmdCreateNew_Click(1); });
    case 45:
        if (!press) run.toggleAutoGo();
        return press;
    // Only remembered for wingFade; false lets other receivers see the key as well.
    case 47: wingShiftHeld = press; return false;
    case 91: return wingFade(10);
    case 92: return wingFade(-10);
    case 93:
    case 117: return onPress([&] { patch.selectPreviousFixture(); });
    case 96:
    case 118: return onPress([&] { patch.selectNextFixture(); });
    // A release ends at the first test, so one push of the key moves by one playback.
    case 114: return press && wingPlayback(-1);
    case 116: return press && wingPlayback(+1);
    case 115:
        // The mode toggles on release, and the press goes unhandled.
        if (press) return false;
        shell().presetsPaletteWindow().showActiveWheels(QString());
        wingFadeTimeAdjust = !wingFadeTimeAdjust;
        // The wing is told the new state: note 115 on when the mode is on, note 115 off when it
        // ends.
        if (wingFadeTimeAdjust) shell().control().sendWingNoteOn(1, 115, 64);
        else shell().control().sendWingNoteOff(1, 115, 0);
        return true;
    default: return false;
    }
}
