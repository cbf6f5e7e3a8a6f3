/*
 * Turns key presses and MIDI messages into button presses, page changes and level changes. Each
 * receiver builds a key text, looks up its binding on the current page, and falls back to a page
 * name bound to the same key; keyboard keys with neither go on to the console. MIDI notes first
 * have their channel adjusted for the shifted layer and may pass through the wing's own handler.
 * Two members carry over between messages: shift, set by note 47 in both MIDI receivers, and
 * lastTriggerLevel, which driveTarget uses to recognise a rising value.
 */
#include "control/shortcutTriggers.h"

#include "control/midiEngine.h"
#include "control/shortcutAssignments.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/consoleService.h"
#include "shell/services/controlService.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"

#include <cmath>
#include <optional>

namespace sa = shortcutAssignments;

namespace {

int32_t number(const QString& text) { return midiEngine::wholeNumber(text); }

// The trigger of a binding: "1" latch when absent.
QString triggerOf(const sa::Reading& file, const QString& key, const QString& button) {
    return file.readOr(key, button + QStringLiteral("Trigger"), QStringLiteral("1"));
}

bool isOnState(const QString& tag) {
    return tag == QLatin1String("on") || tag == QLatin1String("auto on") || tag == QLatin1String("multi on") ||
           tag == QLatin1String("timeline on");
}

// Page tab of a page name (1..), 0 when there is none.
int32_t tabOf(const QString& page) {
    // Tabs count from 1, so pageNames()[0] is tab 1 and 0 is free to mean "not found"; callers
    // test for it before showPage.
    const QStringList pages = shell().shortcutsPages().pageNames();
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i] == page) return i + 1;
    return 0;
}

} // namespace

bool ShortcutTriggers::wingAttached() const { return control.controlWingAttached(); }

void ShortcutTriggers::press(int32_t index, float y) { shell().shortcutsPresses().cmdSequence_MouseUp(index, 1, 0, 0, y); }

void ShortcutTriggers::Form_KeyDown(int32_t keyCode, int32_t shiftState) {
    ShortcutsPages& pages = shell().shortcutsPages();
    const QString k = sa::keyName(keyCode);
    const sa::Reading file(sa::keyboardFile());
    const QString page = pages.currentPage();
    // A key may carry both a button on this page and a page name; the button wins. If the bound
    // button is not found among the page's buttons, nothing happens and the console does not get
    // the key either.
    const QString button = file.read(k, page);
    const QString pageName = file.read(k, QStringLiteral("PageName"));
    if (button.isEmpty() && pageName.isEmpty()) {
        shell().console().Keyshortcuts(keyCode, shiftState);
        return;
    }
    if (button.isEmpty()) {
        if (const int32_t tab = tabOf(pageName)) pages.showPage(tab);
        return;
    }
    const QString trigger = triggerOf(file, k, button);
    // An empty trigger counts as latch, as a missing one does through triggerOf.
    const bool latch = trigger == QLatin1String("1") || trigger.isEmpty();
    const bool bump = trigger == QLatin1String("0");
    const int32_t count = pages.currentPageButtonCount();
    for (int32_t i = 1; i <= count; ++i) {
        if (pages.buttonName(i) != button) continue;
        // A latch key presses the button at every key down. A bump key presses it only while its
        // state ends in "off", so a repeated key down during a hold does not press it again;
        // Form_KeyUp makes the second press.
        if (latch || (bump && pages.buttonState(i).endsWith(QLatin1String("off")))) {
            press(i, shiftState >= 1 ? 1200 : 0);
            return;
        }
    }
}

void ShortcutTriggers::Form_KeyUp(int32_t keyCode, int32_t shiftState) {
    ShortcutsPages& pages = shell().shortcutsPages();
    const QString k = sa::keyName(keyCode);
    const sa::Reading file(sa::keyboardFile());
    // The look-up uses the page shown at the moment of release, which may differ from the page
    // shown when the key went down.
    const QString button = file.read(k, pages.currentPage());
    const QString pageName = file.read(k, QStringLiteral("PageName"));
    if (button.isEmpty() && pageName.isEmpty()) {
        shell().console().keyshortcutsup(keyCode, shiftState);
        return;
    }
    // A key bound only to a page does nothing on release, but it also stays away from the console.
    if (button.isEmpty() || triggerOf(file, k, button) != QLatin1String("0")) return;
    const int32_t count = pages.currentPageButtonCount();
    for (int32_t i = 1; i <= count; ++i) {
        // The mirror of the bump test in Form_KeyDown. A button that was already on gets no press
        // at key down, yet it gets this one at key up.
        if (pages.buttonName(i) == button && pages.buttonState(i).endsWith(QLatin1String("on"))) {
            press(i, 1600);
            return;
        }
    }
}

bool ShortcutTriggers::recieveMidiNote(const QString& thenote, const QString& theChannel, const QString& theVelocity) {
    ShortcutsPages& pages = shell().shortcutsPages();
    ShortcutsPresses& presses = shell().shortcutsPresses();
    const int32_t note = number(thenote);
    QString channel = QString::number(number(theChannel));
    int32_t velocity = number(theVelocity);
    bool handled = false;
    const bool wing = wingAttached();
    if (note == 47) shift = velocity > 0;
    // Notes, note-offs and everything but controllers on MIDI channel 1 look
    // alike; the wing's shifted layer is channel 2.
    if (shift && channel == QLatin1String("1")) channel = QStringLiteral("2");
    else if (!shift && channel != QLatin1String("33")) channel = QStringLiteral("1");
    // Notes 48, 53 and so on up to 83 are the wing's strip keys. The wing handler gets the message
    // with its real velocity first; then the note is looked up under the strip's controller key
    // with full velocity. Note 53 at velocity 40 becomes key "53,33" at 127.
    if (channel == QLatin1String("1") && wing &&
        returnMidiWingString(QString::number(note) + QStringLiteral(",33")).startsWith(QLatin1Char('F'))) {
        handled = recieveMidiForWing(QString::number(note), QStringLiteral("1"), QString::number(velocity));
        channel = QStringLiteral("33");
        if (velocity > 0) velocity = 127;
    }
    const sa::Reading file(midiAssignments.current(sa::midiFileUnresolved()));
    const QString key = QString::number(note) + QLatin1Char(',') + channel;
    const QString page = pages.currentPage();
    const QString button = file.read(key, page);
    const QString pageName = file.read(key, QStringLiteral("PageName"));
    const QString storedChannel = file.read(key, QStringLiteral("Channel"));
    const QString trigger = triggerOf(file, key, button);
    // A key with no stored channel stops here too, because the channel text is never empty. The
    // result still tells whether the wing handler used the message.
    if (channel != storedChannel) return handled;
    const int32_t value = velocity + 1;
    if (!pageName.isEmpty() && button.isEmpty()) {
        if (const int32_t tab = tabOf(pageName)) pages.showPage(tab);
        return true;
    }
    if (button.isEmpty()) return handled;
    // The playback's dimmer the key sets (below), also the one a look it
    // starts is loaded at (pressStruck).
    const int32_t keyDimmer = int32_t(std::nearbyint(double(value - 1) / 127.0 * 100.0));
    const int32_t count = pages.currentPageButtonCount();
    for (int32_t i = 1; i <= count; ++i) {
        if (pages.buttonName(i) != button) continue;
        const QString tag = pages.buttonState(i);
        // Here the velocity acts as a level: above 1 it starts a button that is not on, and 0
        // presses one whose state is not "off". Velocity 1 does neither, and a button already on
        // is not pressed again while the value moves.
        if (!wing || note > 15) {
            if (!isOnState(tag) && velocity > 1) {
                presses.pressStruck(i, 600, keyDimmer);
                handled = true;
            } else if (tag != QLatin1String("off") && velocity == 0) {
                press(i, 600);
                handled = true;
            }
        } else if (!(velocity <= 1 && trigger != QLatin1String("0"))) {
            press(i, 600);
            handled = true;
        }
        break;
    }
    // Looked up after the press, so that a playback the press has just loaded can be found. Wing
    // notes 0 to 15 leave the dimmer alone.
    const int32_t playback = presses.findPlaybackOfButton(button);
    if (playback != 0 && (!wing || note > 15))
        shell().playbackTransport().setDimmerValue(keyDimmer, playback);
    // Runs for every bound name, because targets such as "Sub,3" are stored like buttons;
    // driveTarget returns false for names it does not know.
    if (driveTarget(button, velocity, value)) handled = true;
    return handled;
}

bool ShortcutTriggers::driveTarget(const QString& target, int32_t velocity, int32_t value) {
    // A target is a word and a strip number, as in "Sub,3"; without a comma the number is 0.
    const QString word = target.section(QLatin1Char(','), 0, 0);
    const int32_t n = number(target.section(QLatin1Char(','), 1, 1));
    MastersLevels& levels = shell().mastersLevels();
    MastersPageSubmasters& pageSubmasters = shell().mastersPageSubmasters();
    // Because value is velocity + 1, the subtraction keeps the ends exact: velocity 0 gives 1 - 1
    // = 0, velocity 127 gives 101 - 1 = 100.
    const int32_t level = int32_t(std::nearbyint(double(value) / 127.0 * 100.0)) - 1;
    if (word == QLatin1String("Sub")) {
        pageSubmasters.setGroupSubmaster(n, level);
        return true;
    }
    if (word == QLatin1String("GrandMMAASSTTEERR")) {
        levels.setGrandMaster(level);
        return true;
    }
    const bool known = word == QLatin1String("BumpP") || word == QLatin1String("BlackOOUUTT") ||
                       word == QLatin1String("GO") || word == QLatin1String("Fwd") || word == QLatin1String("Bwd");
    if (!known) return false;
    // The value must rise more than 3 above the stored level to act. Fwd and Bwd then store it, so
    // from level 0 a velocity of 10 steps once, 12 does nothing and 14 steps again.
    if (velocity > lastTriggerLevel + 3) {
        if (word == QLatin1String("BumpP")) pageSubmasters.setGroupSubmaster(n, level);
        else if (word == QLatin1String("BlackOOUUTT")) levels.submastersBlackOut_Click();
        else if (word == QLatin1String("GO")) pageSubmasters.pressStripGo(n);
        else {
            lastTriggerLevel = velocity;
            pageSubmasters.stepStrip(n, word == QLatin1String("Fwd"));
        }
        return true;
    }
    // A fall of more than 3 lowers the stored level, which arms the next rise. The level is one
    // for all strips and words, not one per target.
    if (velocity < lastTriggerLevel - 3) lastTriggerLevel = velocity;
    return false;
}

bool ShortcutTriggers::recieveMidiForWing(const QString& thenote, const QString& theChannel,
                                          const QString& theVelocity) {
    const int32_t note = number(thenote);
    const int32_t channel = number(theChannel);
    const int32_t velocity = number(theVelocity);
    MastersTopBar& masters = shell().mastersTopBar();
    ShortcutsGroups& groups = shell().shortcutsGroups();
    ShortcutsMultis& multis = shell().shortcutsMultis();
    ShortcutsPages& pages = shell().shortcutsPages();
    ShortcutsPresses& presses = shell().shortcutsPresses();
    bool handled = false;
    // These notes act on release. Note 97 steps back, 104 steps forward, and 98 to 103 show tabs 1
    // to 6 where they exist: note 100 shows tab 3. Programming mode is left first.
    if (channel == 1 && note >= 97 && note <= 104 && velocity == 0) {
        if (masters.programingMode()) masters.cmdPlaybackMode_Click();
        if (note == 97) stepPage(false);
        else if (note == 104) stepPage(true);
        else if (note <= 103 && note - 97 <= pages.pageNames().size()) pages.showPage(note - 97);
    }
    if (channel != 1) return false;
    if (note == 47) shift = velocity > 0;
    if (note == 46 && !masters.programingMode() && velocity > 0) {
        multis.releaseAllMultiOnPage(0, false);
        groups.releaseAllOnPage(-1);
        presses.switchAutoPilotOff();
        presses.releaseTimelineButtons();
        handled = true;
    }
    // The palette window's position pad and faders page own the strips in
    // programming mode.
    if (masters.programingMode() && shell().presetsPaletteWindow().wingOwnsStrips()) return handled;
    // Eight strips of five notes each: offset 0 is the strip's own key, 1 GO, 2 longer fade, 3
    // shorter fade, 4 pause. Note 87 is the pause of strip 8.
    if (note < 48 || note > 87) return handled;
    // The assignments are read once, when a key needs them.
    std::optional<sa::Reading> assignments;
    auto boundTo = [&](int32_t strip) {
        if (!assignments) assignments.emplace(midiAssignments.current(sa::midiFileUnresolved()));
        // The button on a strip is the one bound to its controller key on the current page: strip
        // 3 reads "58,33".
        return assignments->read(QString::number(48 + 5 * (strip - 1)) + QStringLiteral(",33"), pages.currentPage());
    };
    PlaybackQueries& queries = shell().playbackQueries();
    PlaybackRecording& recording = shell().playbackRecording();
    PlaybackTransport& transport = shell().playbackTransport();
    // Both fade steps stand before the velocity check, so a message with velocity 0 changes the
    // fade time as well.
    if ((note - 50) % 5 == 0) {
        recording.increaseFadeTimeSliderValue(presses.findPlaybackOfButton(boundTo((note - 50) / 5 + 1)));
        handled = true;
    } else if ((note - 51) % 5 == 0) {
        recording.decreaseFadeTimeSliderValue(presses.findPlaybackOfButton(boundTo((note - 51) / 5 + 1)));
        handled = true;
    }
    if (velocity <= 0) return handled;
    // Finds the playback by the sequence's file name, built from show, page and button. The result
    // 0 means not loaded, and both callers test for it.
    auto loadedPlayback = [&](int32_t strip) {
        const QString file = shell().state.showName + QLatin1Char('\\') + pages.currentPage() + QLatin1Char('\\') +
                             boundTo(strip) + QStringLiteral(".YSQ");
        int32_t playback = 0;
        if (!queries.returnIfFilenameIsLoaded(file, playback)) return 0;
        return playback;
    };
    if ((note - 52) % 5 == 0) {
        // A strip with no bound, loaded button pauses nothing.
        if (const int32_t p = loadedPlayback((note - 52) / 5 + 1)) transport.setPause(p, false);
        handled = true;
    } else if ((note - 49) % 5 == 0) {
        // Nor does its GO start the current playback in its place.
        if (const int32_t p = loadedPlayback((note - 49) / 5 + 1)) transport.playLoadedSequence(p, false, false, false);
        handled = true;
    }
    return handled;
}

void ShortcutTriggers::stepPage(bool forward) {
    ShortcutsPages& pages = shell().shortcutsPages();
    // One more than the number of pages, so the last tab is count - 1 and a count below 2 means no
    // pages.
    const int32_t count = int32_t(pages.pageNames().size()) + 1;
    if (count < 2) return;
    const int32_t a = tabOf(pages.currentPage());
    // Wraps at both ends: with three pages, forward from 3 shows 1 and back from 1 shows 3. If the
    // current page is not in the list, a is 0, and the steps lead to the first and last tab.
    if (forward) pages.showPage(a + 1 < count ? a + 1 : 1);
    else pages.showPage(a - 1 > 0 ? a - 1 : count - 1);
}

// Names the wing control behind a "note,channel" key: "58,33" is F::3, "5,1" is A::6, and on the
// shifted layer "5,2" is A::22. The comparison is on the exact text, so a key with blanks or
// leading zeros finds nothing. recieveMidiNote relies on the leading F to recognise strip keys.
QString ShortcutTriggers::returnMidiWingString(const QString& key) const {
    if (!wingAttached()) return {};
    for (int k = 1; k <= 8; ++k)
        if (key == QString::number(48 + 5 * (k - 1)) + QStringLiteral(",33")) return QStringLiteral("F::%1").arg(k);
    for (int n = 0; n <= 15; ++n) {
        if (key == QStringLiteral("%1,1").arg(n)) return QStringLiteral("A::%1").arg(n + 1);
    }
    for (int n = 0; n <= 15; ++n) {
        if (key == QStringLiteral("%1,2").arg(n)) return QStringLiteral("A::%1").arg(n + 17);
    }
    return {};
}
