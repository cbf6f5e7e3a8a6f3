/*
 * Runs the page's submaster strips: which sequence is current and which is next, the group fader,
 * the crossfade by time or by hand, and the wing messages that drive them. Strips count from 1,
 * and pageSubmasterCount bounds the loops over them. The step buttons choose next, GO starts it
 * through the shortcut groups, and then next becomes current. A crossfade by hand spreads this
 * over press, scroll and release, with crossFaderTag naming the outgoing sequence. recieveMidiNote
 * turns wing messages into these same calls, while the press of a wing GO key comes through
 * recieveMidiGO.
 */
#include "masters/pageSubmasters.h"

#include "masters/mastersEngine.h"
#include "shell/services/controlService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "platform/prompts.h"
#include "shell/shell.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {
// In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
int32_t roundEven(double v) { return int32_t(std::nearbyint(v)); }
} // namespace

// ---- Filling the strips -----------------------------------------------------------

void PageSubmasters::loadNewSubmaster(int32_t k, int32_t colour, const QString& name) {
    if (!validStrip(k)) return;
    // The strip loaded last sets the count, so strips have to be loaded in ascending order:
    // loading 3 and then 1 would leave a count of 1. Visibility is not touched here;
    // showAllSubmasters turns it on.
    pageSubmasterCount = k;
    SubmasterStrip& s = strips[size_t(k)];
    s.groupName = name;
    s.crossfadeTime = 0;
    s.secondCaption = QStringLiteral("Xtime");
    s.colour = colour;
    stripLayout::layoutStrip(geometry, k, windowHeight);
}

void PageSubmasters::unloadNewSubmaster(int32_t k) {
    if (!validStrip(k)) return;
    // Only hides the strip; its contents and pageSubmasterCount stay as they are.
    strips[size_t(k)].visible = false;
}

void PageSubmasters::showAllSubmasters() {
    for (int32_t k = 1; k <= std::min(pageSubmasterCount, int32_t(stripLayout::maxStrips)); ++k)
        strips[size_t(k)].visible = true;
}

void PageSubmasters::setGroupsCurrrentSequence(int32_t k, const QString& name) {
    if (validStrip(k)) strips[size_t(k)].current = name;
}

void PageSubmasters::updateNextSequence(int32_t k, const QString& name) {
    if (validStrip(k)) strips[size_t(k)].next = name;
}

QString PageSubmasters::timeCaption(float time) {
    const double t = double(time);
    const int whole = int(std::trunc(t));
    const int hundredths = int(std::nearbyint((t - whole) * 100.0));
    return QStringLiteral("%1.%2").arg(whole + hundredths / 100, 2, 10, QLatin1Char('0')).arg(hundredths % 100, 2, 10,
                                                                                             QLatin1Char('0'));
}

void PageSubmasters::updateCrossFadeTime(int32_t k, float time) {
    if (!validStrip(k)) return;
    SubmasterStrip& s = strips[size_t(k)];
    s.crossfadeTime = time;
    s.secondCaption = timeCaption(time);
}

void PageSubmasters::setWindowHeight(int32_t twips) {
    // Kept for strips loaded later, which loadNewSubmaster lays out with the same height.
    windowHeight = twips;
    for (int32_t k = 1; k <= pageSubmasterCount; ++k) stripLayout::layoutStrip(geometry, k, windowHeight);
}

// ---- Strip controls -------------------------------------------------------------------

QString PageSubmasters::sequencePath(const QString& name) const {
    // Joins show, page and sequence name with backslashes, as in Show\Page\Intro.YSQ. playbackOf
    // finds a loaded sequence by this whole path, so the form must match the one it was loaded
    // under.
    return shell().state.showName + QLatin1Char('\\') + shell().shortcutsPages().currentPage() + QLatin1Char('\\') + name +
           QStringLiteral(".YSQ");
}

// Returns 0 when the sequence is not loaded, which pressPause and crossFader_MouseDown take as
// nothing to act on.
int32_t PageSubmasters::playbackOf(const QString& name) const {
    int32_t p = 0;
    if (!shell().playbackQueries().returnIfFilenameIsLoaded(sequencePath(name), p)) return 0;
    return p;
}

// Plays the next sequence and makes it current, with a timed fade if the strip has a crossfade
// time. Button 2 only records the key for MIDI learn.
void PageSubmasters::cmdGo_MouseDown(int32_t k, int button) {
    if (!validStrip(k) || !strips[size_t(k)].visible) return;
    learnKey = QStringLiteral("GO,") + QString::number(k);
    if (button == 2) return;
    SubmasterStrip& s = strips[size_t(k)];
    const float t = s.crossfadeTime;
    // Equal names mean no other sequence has been chosen yet, so GO first steps forward. s is a
    // reference, so the tests below see the new next.
    if (s.next == s.current) cmdNextSequence_MouseDown(k, 1);
    ShortcutsGroups& pages = shell().shortcutsGroups();
    // If the step found no other sequence, the names are still equal and no fade is set up, but GO
    // is pressed all the same.
    if (s.next != s.current) {
        const int32_t p = playbackOf(s.current);
        if (t > 0) {
            shell().playbackTransport().setFadeInStatus(p, true);
            shell().playbackTransport().setfadeInStatusfadeTimes(t, t, p);
        }
        s.crossFaderTag = s.current;
    }
    // With a time of 2.5 the group gets 1 and 2.5; with no time it gets 0 and 0.
    pages.pressGoFromSubmaster(k, t > 0 ? 1 : 0, t, 0);
    // Has to come last: the playback lookup and the crossfader tag above need the outgoing name.
    s.current = s.next;
}

void PageSubmasters::cmdGo_MouseUp(int32_t) {}

void PageSubmasters::cmdNextSequence_MouseDown(int32_t k, int button) {
    if (!validStrip(k)) return;
    learnKey = QStringLiteral("Fwd,") + QString::number(k);
    if (button == 2) return;
    try {
        // The assignment happens only after the call returns, so if it throws, next keeps its old
        // name and the operator gets a message.
        strips[size_t(k)].next = shell().shortcutsGroups().highlightNextButtonInGroup(k);
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("error Moving Place ") + QString::fromUtf8(e.what()));
    }
}

void PageSubmasters::CmdPreviousSequence_MouseDown(int32_t k, int button) {
    if (!validStrip(k)) return;
    // Here the learn key is stored for button 2 only, whereas the forward button stores it on
    // every press.
    if (button == 2) {
        learnKey = QStringLiteral("Bwd,") + QString::number(k);
        return;
    }
    try {
        strips[size_t(k)].next = shell().shortcutsGroups().highlightPreviousButtonInGroup(k);
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("error Moving Place") + QString::fromUtf8(e.what()));
    }
}

void PageSubmasters::pressPause(int32_t k) {
    if (!validStrip(k)) return;
    const int32_t p = playbackOf(strips[size_t(k)].current);
    if (p > 0) shell().playbackTransport().setPause(p, false);
}

void PageSubmasters::setGroupFader(int32_t k, int32_t value) {
    if (!validStrip(k)) return;
    strips[size_t(k)].groupFader = std::clamp(value, 0, 100);
    shell().shortcutsGroups().adjustCurrentPageGroup(k, strips[size_t(k)].groupFader);
}

// Remembers the level, then goes to full; bumpUp brings it back. From 40 the fader goes to 100 and
// returns to 40. Each press needs its release before the next one, because a second press would
// remember 100.
void PageSubmasters::bumpDown(int32_t k) {
    if (!validStrip(k)) return;
    bumpMemory[size_t(k)] = strips[size_t(k)].groupFader;
    setGroupFader(k, 100);
    learnKey = QStringLiteral("BumpP,") + QString::number(k);
}

void PageSubmasters::bumpUp(int32_t k) {
    if (!validStrip(k)) return;
    setGroupFader(k, bumpMemory[size_t(k)]);
}

// Begins a crossfade by hand: the outgoing playback gets fade times of 1, the group's GO starts
// the next sequence, and the live flag leaves the progress to crossFader_Scroll. The current name
// stays the outgoing one until release.
void PageSubmasters::crossFader_MouseDown(int32_t k) {
    if (!validStrip(k)) return;
    // Set before the checks, so crossFader_Scroll passes positions on until release even when
    // there is nothing to start here. The flag is shared by all strips.
    crossFaderDragging = true;
    SubmasterStrip& s = strips[size_t(k)];
    if (s.next == s.current) return;
    const int32_t p = playbackOf(s.current);
    if (p <= 0) return; // a multi button: nothing to crossfade by hand
    PlaybackRecording& recording = shell().playbackRecording();
    PlaybackTransport& transport = shell().playbackTransport();
    transport.setfadeInStatusfadeTimes(1, 1, p);
    recording.setLiveCrossFadeFlag(true, s.crossFaderTag, 0);
    // From here the tag names the outgoing sequence, which scroll and release address together
    // with next.
    s.crossFaderTag = s.current;
    shell().shortcutsGroups().pressGoFromSubmaster(k, 1, 0, 0);
    recording.setLiveCrossFadeFlag(true, s.crossFaderTag, 0);
}

void PageSubmasters::crossFader_Scroll(int32_t k, int32_t value) {
    if (!validStrip(k)) return;
    SubmasterStrip& s = strips[size_t(k)];
    s.crossFader = std::clamp(value, 0, 100);
    // Without a press the position is only stored. While dragging, 35 is sent as 0.35 for both the
    // incoming and the outgoing sequence.
    if (!crossFaderDragging) return;
    const float position = float(s.crossFader) / 100.0f;
    shell().playbackRecording().setCrossFade(position, s.next);
    shell().playbackRecording().setCrossFade(position, s.crossFaderTag);
}

// Completes the crossfade wherever the fader stands: releasing at 30 still sends 1.0 for both
// sequences. Only then does next become current, the live flags go off and the fader return to 0
// for the next crossfade.
void PageSubmasters::crossFader_MouseUp(int32_t k) {
    if (!validStrip(k)) return;
    crossFaderDragging = false;
    SubmasterStrip& s = strips[size_t(k)];
    PlaybackRecording& pb = shell().playbackRecording();
    pb.setCrossFade(1.0f, s.next);
    pb.setCrossFade(1.0f, s.crossFaderTag);
    s.current = s.next;
    pb.setLiveCrossFadeFlag(false, s.next, 0);
    pb.setLiveCrossFadeFlag(false, s.crossFaderTag, 0);
    s.crossFader = 0;
}

// ---- The control wing --------------------------------------------------------------------

void PageSubmasters::bumpFromWing(int32_t k, int32_t value) {
    // Does not check the strip number, so callers must do it. The level before the move is
    // remembered: from 40 to 75 leaves 40 in bumpMemory.
    bumpMemory[size_t(k)] = strips[size_t(k)].groupFader;
    setGroupFader(k, value);
}

bool PageSubmasters::recieveMidiNote(int32_t note, int32_t channelCode, int32_t velocity) {
    const int32_t w = std::abs(velocity - 128);
    ControlService& wing = shell().control();
    if (!wing.controlWingAttached()) return false;
    // Scales the raw 0..127 to a percentage: 127 gives 99.949 and so 100, 64 gives 50. The
    // unrounded v serves below to tell a press from a release.
    const double v = double(velocity) * 0.787;
    const int32_t fader = roundEven(v);
    bool handled = false;
    try {
        if (channelCode == 33) {
            // The whole switch, the windows placed for one or two monitors included.
            if (note >= 16 && note <= 45 && note != 39 && note != 40 && !masters.top.programingMode)
                masters.cmdProgramingMode_Click();
            if (note == 2) {
                // Controller 2 has two uses: while key 120 is held it moves the crossfade of every
                // visible strip, otherwise it sets the fade time.
                if (wingCrossFaderHeld) {
                    for (int32_t k = 1; k <= pageSubmasterCount; ++k) {
                        if (!strips[size_t(k)].visible) continue;
                        crossFader_Scroll(k, fader);
                        handled = true;
                    }
                } else {
                    // The fade-time knob runs backwards: raw 0 gives 5160, raw 127 gives 11.
                    int32_t f = roundEven(double(w) * (double(w) / 127.0) * 40.0);
                    // The curve is quadratic, so it gets finer towards short times: raw 64 gives
                    // 1290 and raw 120 gives 20. Raw 123 gives 8, which is raised to 11.
                    if (f < 10) f = 11;
                    shell().mainWindowDisplays().setFadeTimeSlider(f);
                    shell().playbackTransport().setFadeTimeSliderValue(0, f);
                }
            } else if (note >= 48 && note <= 83) {
                // Faders sit on every fifth controller: 48 is strip 1, 53 strip 2, 83 strip 8.
                // Those in between also give a number here, but the remainder test below drops
                // them.
                const int32_t s = roundEven(double(note - 48) / 5.0 + 1.0);
                if (s >= pageSubmasterCount + 2) return false;
                // Controller 48 stores and sets strip 1 twice, so bumpMemory(1)
                // ends holding the new value.
                if (note == 48 && pageSubmasterCount >= 1) {
                    bumpFromWing(1, fader);
                    handled = true;
                }
                if ((note - 48) % 5 == 0 && s <= pageSubmasterCount && validStrip(s)) {
                    bumpFromWing(s, fader);
                    handled = true;
                }
            } else if (note == 1) {
                // Stored first, because sldrGrandMaster_Scroll reads the level from this field.
                masters.grandMasterValue = std::clamp(fader, 0, 100);
                masters.sldrGrandMaster_Scroll();
                handled = true;
            }
            return handled;
        }
        if (channelCode != 1) return false;
        if (note == 47) {
            wingShift = v > 0;
        } else if (note == 119) {
            // Blackout acts on release, so holding the key down does not toggle it again.
            if (v == 0) {
                masters.submastersBlackOut_Click();
                handled = true;
            }
        } else if (note >= 48 && note <= 83) {
            // Each strip has five keys, and the 1.2 makes the last three round up to the following
            // number: 48 and 49 give 1, while 50, 51 and 52 give 2. That is why the branches for
            // remainders 2, 3 and 4 use s - 1.
            const int32_t s = roundEven(double(note - 48) / 5.0 + 1.2);
            // A number one past the last strip must get through, since the last strip's step and
            // pause keys produce it: with 3 strips, note 60 gives 4 and means strip 3.
            if (s >= pageSubmasterCount + 2 || pageSubmasterCount == 0) return false;
            const int32_t m = (note - 48) % 5;
            // The remainder picks the key: 0 bump, 1 GO, 2 back, 3 forward, 4 pause. A GO press
            // matches no branch here and is left to recieveMidiGO.
            if (v > 0) {
                if (m == 0 && validStrip(s)) {
                    bumpDown(s);
                    handled = true;
                } else if ((m == 2 || m == 3) && validStrip(s - 1)) {
                    // Repeats of the same key act on every third message only.
                    if (!wing.midiValueChanged(QString::number(note))) {
                        if (m == 2) CmdPreviousSequence_MouseDown(s - 1, 1);
                        else cmdNextSequence_MouseDown(s - 1, 1);
                    }
                    handled = true;
                } else if (m == 4 && validStrip(s - 1)) {
                    pressPause(s - 1);
                    handled = true;
                }
            } else if (v == 0) {
                // For note 48 the branch below restores strip 1 again; the second call sets the
                // same remembered level, so it changes nothing.
                if (note == 48) bumpUp(1);
                if (m == 0 && validStrip(s)) {
                    bumpUp(s);
                    handled = true;
                } else if (m == 1 && validStrip(s)) {
                    cmdGo_MouseUp(s);
                    handled = true;
                }
            }
        } else if (note == 120) {
            // A velocity of 1 scales to 0.787 and counts as neither press nor release.
            if (v > 1) {
                for (int32_t k = 1; k <= pageSubmasterCount; ++k) {
                    if (!strips[size_t(k)].visible) continue;
                    crossFader_MouseDown(k);
                    // Sends the stored position right away, so the new crossfade has a starting
                    // point before controller 2 moves.
                    crossFader_Scroll(k, strips[size_t(k)].crossFader);
                }
                wingCrossFaderHeld = true;
                handled = true;
            } else if (v == 0) {
                for (int32_t k = 1; k <= pageSubmasterCount; ++k)
                    if (strips[size_t(k)].visible) crossFader_MouseUp(k);
                wingCrossFaderHeld = false;
                handled = true;
            }
        }
    } catch (const std::exception& e) {
        // Changes made before the exception stay in place; the note is only reported as not
        // handled.
        shell().prompts().messageBox(QStringLiteral("Error Recieveing MIDI Note:") + QString::fromUtf8(e.what()));
        return false;
    }
    return handled;
}

bool PageSubmasters::recieveMidiGO(int32_t note, int32_t channelCode, int32_t velocity) {
    if (channelCode != 1) return false;
    // The shift key is followed here too, so that a GO press can test it whichever receiver sees
    // note 47.
    if (note == 47) wingShift = velocity > 0;
    // GO presses are the notes with remainder 1: 49 gives 1.4 and so strip 1, 54 gives 2.4 and so
    // strip 2. Releases are turned away.
    if (velocity <= 0 || note < 49 || (note - 48) % 5 != 1) return false;
    const int32_t s = roundEven(double(note - 48) / 5.0 + 1.2);
    // Only a strip that exists and is shown: notes beyond the last strip
    // (the blackout key 119 among them) are not GO keys.
    if (!validStrip(s) || s > pageSubmasterCount || !strips[size_t(s)].visible) return false;
    // With shift held, the key releases what is playing through the group's button instead of
    // starting the next sequence.
    if (wingShift) shell().shortcutsGroups().releaseAllOnPage(shell().shortcutsGroups().returnButtonIndexForGroup(s));
    else cmdGo_MouseDown(s, 1);
    return true;
}
