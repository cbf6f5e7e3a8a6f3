/*
 * Drives the strobe channels from two buttons, a steady strobe and a timed chase that steps
 * through them, by writing into the shell's channel outputs. buttonDown and buttonUp decide which
 * mode starts or stops, and strobeFunction carries it out, saving the outputs at a start and
 * putting them back at a stop. On each tick, chaseTick lets getnextstrobef move the position and
 * hold channels at their levels, then drives the channel at the position. Both modes share one
 * table of saved levels, so one must be ended before the other starts. Channels count from 1.
 */
#include "effects/strobeControl.h"

#include "platform/prompts.h"
#include "platform/tickTimer.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/schedulerService.h"
#include "shell/settingsKeys.h"
#include "shell/shell.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {
ChannelModel& model() { return shell().state; }

// The cast to size_t turns a negative channel into a huge index, so it fails the bound check and
// reads as false.
bool flag(const TruthArray& a, int32_t c) { return size_t(c) < a.size() && a[size_t(c)]; }
int32_t at(const std::vector<int32_t>& a, int32_t c) { return size_t(c) < a.size() ? a[size_t(c)] : 0; }

// A channel beyond the type list gives an empty string, which callers do not treat as "none".
QString typeOf(int32_t c) {
    const QStringList& t = model().channelType;
    return c < t.size() ? t[c].trimmed() : QString();
}

bool truth(const settingsKeys::Key& key) {
    QStringList ignored;
    return settingsKeys::readTruth(key, &ignored);
}
int32_t number(const settingsKeys::Key& key) {
    QStringList ignored;
    return settingsKeys::readNumber(key, &ignored);
}
} // namespace

// The timer stays stopped until the chase button starts it; its interval is ten times the chase
// speed.
StrobeControl::StrobeControl() : Timer1(shell().timers().create()) {
    Timer1->setEnabled(false);
    Timer1->setInterval(chaseSpeed * 10);
    Timer1->onTick = [this] { chaseTick(); };
    // The console's start-up values: the chase holds the intensity channels.
    strobeChaseIntensityFlag = truth(settingsKeys::strobeChaseIntensity);
    strobeChaseRateFlag = truth(settingsKeys::strobeChaseRate);
}

StrobeControl::~StrobeControl() = default;

void StrobeControl::changed() {
    if (view) view->strobeStateChanged();
}

// Maps the rate slider's 0..100 onto the channel's own strobe range: low 10, high 210 and rate 50
// give 200 / 100 * 50 + 10 = 110. A high below the low simply reverses the direction.
int32_t StrobeControl::scaledRate(int32_t c) const {
    const ChannelModel& m = model();
    const double low = at(m.channelStrobeLow, c), high = at(m.channelStrobeHigh, c);
    return int32_t(std::nearbyint((high - low) / 100.0 * rate + low));
}

bool StrobeControl::anySelected() const {
    PatchSelection& patch = shell().patchSelection();
    for (int32_t f = 1; f <= model().fixtureCount; ++f)
        if (patch.isSelected(f)) return true;
    return false;
}

// Without a selection each channel takes part. With one, a channel needs a selected fixture, so
// those with fixture 0 drop out.
bool StrobeControl::eligible(int32_t c, bool selection) const {
    if (!selection) return true;
    const ChannelModel& m = model();
    const int32_t f = size_t(c) < m.channelFixture.size() ? m.channelFixture[size_t(c)] : 0;
    return f > 0 && shell().patchSelection().isSelected(f);
}

// An unowned channel counts as priority 0; callers leave channels at 10 or above alone.
int32_t StrobeControl::priorityOf(int32_t c) const {
    const ChannelModel& m = model();
    const int32_t owner = size_t(c) < m.channelOwner.size() ? m.channelOwner[size_t(c)] : 0;
    return owner > 0 ? shell().playbackQueries().reportPlayBackPriority(owner) : 0;
}

// Writes each channel, not just the strobe ones, because blackout mode replaced all outputs at the
// start. A channel beyond the saved table gets 0.
void StrobeControl::restoreAll() {
    ChannelModel& m = model();
    for (int32_t c = 1; c <= m.totalChannels; ++c) m.channelOutput[size_t(c)] = at(m.channelStrobeSavedLevel, c);
}

// The strobe channels that no high-priority playback owns give their marks back.
void StrobeControl::clearMarks() {
    ChannelModel& m = model();
    for (int32_t c = 1; c <= m.totalChannels; ++c) {
        if (typeOf(c) == QLatin1String("none")) continue;
        const bool strobeChannel = flag(m.channelStrobeIntensityFlags, c) || flag(m.channelStrobeRateFlags, c) ||
                                   flag(m.channelStrobeRangeFlags, c);
        if (!strobeChannel || priorityOf(c) >= 10) continue;
        // The hold goes only together with a touched mark; a channel held without being touched
        // keeps its hold.
        if (m.channelTouched[size_t(c)]) {
            m.channelTouched[size_t(c)] = 0;
            m.channelHold[size_t(c)] = 0;
        }
    }
}

// Index picks the button and value is 1 for on, 0 for off; other pairs are ignored. The tables are
// sized to the channel count plus one because index 0 is unused.
void StrobeControl::strobeFunction(int index, int value) {
    if ((index != 0 && index != 1) || (value != 0 && value != 1)) return;
    Shell& s = shell();
    ChannelModel& m = s.state;
    const int32_t n = m.totalChannels;
    m.channelStrobeSavedLevel.resize(size_t(n) + 1, 0);
    blackoutLevels.resize(size_t(n) + 1, 0);
    const bool blackout = blackoutMode;
    // Pan and tilt take their present levels into the blackout table, so applying it darkens the
    // rig without moving the heads.
    for (int32_t c = 1; c <= n; ++c) {
        const QString t = typeOf(c);
        if (t == QLatin1String("pan") || t == QLatin1String("tilt")) blackoutLevels[size_t(c)] = m.channelOutput[size_t(c)];
    }
    const bool selection = anySelected();

    if (index == strobeButton && value == 1) {
        s.scheduler().recordEvent(QString(), QStringLiteral("Strobe All"));
        // Saving has to come before the blackout levels are applied, or the stop would restore the
        // blackout instead of the look before it.
        for (int32_t c = 1; c <= n; ++c) m.channelStrobeSavedLevel[size_t(c)] = m.channelOutput[size_t(c)];
        if (blackout)
            for (int32_t c = 1; c <= n; ++c) m.channelOutput[size_t(c)] = blackoutLevels[size_t(c)];
        for (int32_t c = 1; c <= n; ++c) {
            if (typeOf(c) == QLatin1String("none") || !eligible(c, selection)) continue;
            const bool range = flag(m.channelStrobeRangeFlags, c);
            // -1 means no strobe level. A range or rate channel follows the rate slider, and
            // intensity counts only for a channel with neither flag.
            int32_t level = -1;
            if (!range && flag(m.channelStrobeRateFlags, c)) level = scaledRate(c);
            else if (!range && flag(m.channelStrobeIntensityFlags, c)) level = intensity;
            else if (range) level = scaledRate(c);
            if (level < 0 || priorityOf(c) >= 10) continue;
            m.channelOutput[size_t(c)] = level;
            m.channelTouched[size_t(c)] = 1;
            m.channelHold[size_t(c)] = 1;
        }
    } else if (index == strobeButton) {
        s.scheduler().recordEvent(QString(), QStringLiteral("Strobe All Off"));
        // The marks are not cleared in this branch. The button handlers pair each strobe stop with
        // a chase stop, and that one clears them in blackout mode.
        if (blackout) {
            restoreAll();
        } else {
            // The selection is not consulted here, so channels strobed before it changed are still
            // put back. Their levels are at hand because the start saved each channel.
            for (int32_t c = 1; c <= n; ++c) {
                if (typeOf(c) == QLatin1String("none")) continue;
                const bool strobeChannel = flag(m.channelStrobeIntensityFlags, c) ||
                                           flag(m.channelStrobeRateFlags, c) || flag(m.channelStrobeRangeFlags, c);
                if (!strobeChannel || priorityOf(c) >= 10) continue;
                m.channelOutput[size_t(c)] = m.channelStrobeSavedLevel[size_t(c)];
                if (m.channelTouched[size_t(c)]) {
                    m.channelTouched[size_t(c)] = 0;
                    m.channelHold[size_t(c)] = 0;
                }
            }
        }
    } else if (value == 1) {
        // The chase saves the same way as the strobe, since getnextstrobef gives a channel its
        // saved level back when the position moves on.
        for (int32_t c = 1; c <= n; ++c) m.channelStrobeSavedLevel[size_t(c)] = m.channelOutput[size_t(c)];
        if (blackout)
            for (int32_t c = 1; c <= n; ++c) m.channelOutput[size_t(c)] = blackoutLevels[size_t(c)];
        // The position must start at 1 or higher, as getnextstrobef does not advance from 0.
        strobeChasePosition = 1;
        Timer1->setInterval(chaseSpeed * 10);
        Timer1->setEnabled(true);
    } else {
        // Outside blackout mode only the timer stops here; the levels come back through the strobe
        // stop that the button handlers call as well.
        Timer1->setEnabled(false);
        if (blackout) {
            restoreAll();
            clearMarks();
        }
    }
}

// Both latches are read before anything changes, and the branches work from that snapshot. The
// chase button latches on any mouse button, the strobe button only on the right one.
void StrobeControl::buttonDown(int index, int mouseButton) {
    const bool C = latched[chaseButton], S = latched[strobeButton];
    if (index == strobeButton) {
        // Kept for buttonUp, which restarts the chase when the strobe button is released.
        chaseWasOn = C;
        // Both modes are stopped before the strobe starts, so the levels it saves are the restored
        // ones and not those the chase was writing.
        if (C && !S) {
            strobeFunction(chaseButton, 0);
            strobeFunction(strobeButton, 0);
            latched[chaseButton] = false;
            lit[chaseButton] = false;
            strobeFunction(strobeButton, 1);
        } else if (!C && S) {
            strobeFunction(strobeButton, 0);
            strobeFunction(chaseButton, 0);
        } else if (!C && !S) {
            strobeFunction(strobeButton, 1);
        }
        if (mouseButton == right) latched[strobeButton] = !latched[strobeButton];
    } else if (index == chaseButton) {
        if (S && !C) {
            strobeFunction(chaseButton, 0);
            strobeFunction(strobeButton, 0);
            // The chase takes over: the strobe is off, so its latch goes too, or the
            // rate and intensity sliders would go on driving every strobe channel.
            latched[strobeButton] = false;
            lit[strobeButton] = false;
            strobeFunction(chaseButton, 1);
        } else if (C && !S) {
            strobeFunction(chaseButton, 0);
            strobeFunction(strobeButton, 0);
        } else if (!C && !S) {
            strobeFunction(chaseButton, 1);
        }
        latched[chaseButton] = !latched[chaseButton];
    } else {
        return;
    }
    // Goes dark only when the button is both lit and latched, as on a left press of a latched
    // strobe. Other presses light it, and buttonUp then sets the light to the latch.
    lit[index] = !(lit[index] && latched[index]);
    changed();
}

void StrobeControl::buttonUp(int index, int mouseButton) {
    if (index != chaseButton && index != strobeButton) return;
    lit[index] = latched[index];
    // A left release ends the strobe, making it momentary; after a right press it runs on if
    // latched.
    if (index == strobeButton) {
        if (mouseButton == left) {
            strobeFunction(strobeButton, 0);
            strobeFunction(chaseButton, 0);
            latched[strobeButton] = false;
            lit[strobeButton] = false;
        }
        // The chase is restarted through buttonDown, which also stops a strobe still latched. This
        // must follow the left-release stop above, so that the chase saves restored levels.
        if (chaseWasOn) {
            buttonDown(chaseButton, left);
            latched[chaseButton] = true;
            lit[chaseButton] = true;
        }
    }
    changed();
}

namespace {
// Every strobe channel at its strobe level, selection, priority and marks aside.
void followSliders(const StrobeControl& sc) {
    ChannelModel& m = model();
    for (int32_t c = 1; c <= m.totalChannels; ++c) {
        const bool range = flag(m.channelStrobeRangeFlags, c);
        if (!range && flag(m.channelStrobeRateFlags, c)) m.channelOutput[size_t(c)] = sc.scaledRate(c);
        else if (!range && flag(m.channelStrobeIntensityFlags, c)) m.channelOutput[size_t(c)] = sc.intensity;
        else if (range) m.channelOutput[size_t(c)] = at(m.channelStrobeLow, c);
    }
}
} // namespace

// The outputs follow at once only for a latched strobe; the chase reads the rate anew on each
// tick. std::clamp needs a minimum no higher than 100.
void StrobeControl::setRate(int32_t value) {
    rate = std::clamp(value, rateMinimum, 100);
    if (latched[strobeButton]) followSliders(*this);
    changed();
}

// Works like setRate, with the upper end at 255 because intensity is a channel level and not a
// percentage.
void StrobeControl::setIntensity(int32_t value) {
    intensity = std::clamp(value, intensityMinimum, 255);
    if (latched[strobeButton]) followSliders(*this);
    changed();
}

// Speed 5 gives an interval of 50 and speed 50 one of 500, so a larger value means a slower chase.
// The timer gets the new interval whether or not it is running.
void StrobeControl::setChaseSpeed(int32_t value) {
    chaseSpeed = std::clamp(value, 5, 50);
    Timer1->setInterval(chaseSpeed * 10);
    changed();
}

void StrobeControl::chaseKindClick() {
    // Only the first latch is read and the second is set to its opposite, so exactly one kind is
    // latched after a click.
    const bool intensityRuns = !kindLatched[0];
    kindLatched[0] = intensityRuns;
    kindLatched[1] = !intensityRuns;
    // "Intensity" runs the intensity and holds the rate channels; " Rate" the other way round.
    strobeChaseIntensityFlag = !intensityRuns;
    strobeChaseRateFlag = intensityRuns;
    const QString yes = QStringLiteral("True"), no = QStringLiteral("False");
    settingsKeys::write(settingsKeys::strobeChaseRate, intensityRuns ? yes : no);
    settingsKeys::write(settingsKeys::strobeChaseIntensity, intensityRuns ? no : yes);
    changed();
}

// Flips the flag only; the outputs are not touched until strobeFunction next starts or stops a
// mode.
void StrobeControl::toggleBlackoutMode() {
    blackoutMode = !blackoutMode;
    changed();
}

void StrobeControl::setSliderMinimum(bool intensitySlider) {
    Shell& s = shell();
    const int32_t v = intensitySlider ? intensity : rate;
    // Only the intensity can get this far, as the rate is capped at 100.
    if (v >= 255) {
        s.prompts().messageBox(QStringLiteral("Cannot make 100% you Intensity Adjust minimum"));
        return;
    }
    // The percentage is the value over 2.55, rounded: 128 / 2.55 is about 50.2 and shows as 50%.
    const QString question = QStringLiteral("Are you sure you want to change the Intensity Adjust minimun to ") +
                             QString::number(int(std::nearbyint(v / 2.55))) + QStringLiteral("%") +
                             QStringLiteral(" or DMX Value ") + QString::number(v);
    if (s.prompts().messageBox(question, msgBox::OKCancel) != msgBox::OK) return;
    // The minimum goes into the member that clamps the slider and into the show's tables, and
    // showChanged marks the show as altered. Cancelling the question changes neither.
    if (intensitySlider) {
        intensityMinimum = v;
        s.state.tables.strobeIntensityMinimum = int16_t(v);
    } else {
        rateMinimum = v;
        s.state.tables.strobeRateMinimum = int16_t(v);
    }
    s.state.showChanged = true;
    changed();
}

// The sliders keep their values, since lowering a minimum to 0 cannot put them out of range.
void StrobeControl::resetMinimums() {
    ChannelModel& m = model();
    rateMinimum = 0;
    m.tables.strobeRateMinimum = 0;
    intensityMinimum = 0;
    m.tables.strobeIntensityMinimum = 0;
    m.showChanged = true;
    changed();
}

void StrobeControl::chaseTick() {
    // This must run before the drive below: it moves the position and may also write a held level
    // to the channel there, which the drive then replaces.
    getnextstrobef();
    // Drive the position.
    ChannelModel& m = model();
    const int32_t p = strobeChasePosition;
    if (p < 1 || p > m.totalChannels) return;
    const bool range = flag(m.channelStrobeRangeFlags, p);
    // -1 again means nothing to drive. The rate is stretched over the full 0..255 here, so 40
    // gives 2.55 * 40 = 102.
    int32_t level = -1;
    if (!range && flag(m.channelStrobeRateFlags, p)) level = int32_t(std::nearbyint(2.55 * rate));
    else if (!range && flag(m.channelStrobeIntensityFlags, p)) level = intensity;
    else if (range) level = at(m.channelStrobeLow, p);
    if (level < 0) return;
    m.channelOutput[size_t(p)] = level;
    m.channelTouched[size_t(p)] = 1;
}

// Restores the channel the chase is leaving, moves the position to the next strobe channel and
// then writes the held levels. The order matters, because a channel just restored may belong to
// the held kind.
void StrobeControl::getnextstrobef() {
    ChannelModel& m = model();
    try {
        const int32_t n = m.totalChannels;
        m.channelStrobeSavedLevel.resize(size_t(n) + 1, 0);
        const bool selection = anySelected();
        auto isI = [&](int32_t c) { return flag(m.channelStrobeIntensityFlags, c); };
        auto isR = [&](int32_t c) { return flag(m.channelStrobeRateFlags, c); };
        auto isRange = [&](int32_t c) { return flag(m.channelStrobeRangeFlags, c); };
        // The ends of the chase are channels with just one of the intensity and rate flags, or a
        // range flag; stops in between may carry both.
        auto end = [&](int32_t c) {
            return eligible(c, selection) && ((isI(c) && !isR(c)) || (isR(c) && !isI(c)) || isRange(c));
        };
        auto position = [&](int32_t c) { return eligible(c, selection) && (isI(c) || isR(c) || isRange(c)); };
        // 0 stands for not found, which works because channels start at 1.
        int32_t last = 0, first = 0;
        for (int32_t c = n; c >= 1 && !last; --c)
            if (end(c)) last = c;
        for (int32_t c = 1; c <= n && !first; ++c)
            if (end(c)) first = c;

        // With strobe channels 3, 7 and 12 the position runs 1, 3, 7, 12 and back to 3. The search
        // stops at last even if nothing lies between.
        const int32_t p = strobeChasePosition;
        if (p >= 1 && p < last) {
            int32_t next = p + 1;
            while (next < last && !position(next)) ++next;
            m.channelOutput[size_t(p)] = m.channelStrobeSavedLevel[size_t(p)];
            strobeChasePosition = next;
        } else if (p >= 1 && p == last) {
            m.channelOutput[size_t(p)] = m.channelStrobeSavedLevel[size_t(p)];
            strobeChasePosition = first;
        }

        // Both ends are 0 when no channel qualifies, and the loop would then work on the unused
        // index 0.
        if (first + last > 0) {
            for (int32_t c = first; c <= last; ++c) {
                int32_t& out = m.channelOutput[size_t(c)];
                int32_t target = -1;
                // A flag set to true means that kind is held at its slider level; otherwise target
                // stays -1 and the output is left alone. Intensity is tested first, so a channel
                // with both flags counts as intensity.
                if (isI(c)) {
                    if (strobeChaseIntensityFlag) target = intensity;
                } else if (isR(c)) {
                    if (strobeChaseRateFlag) target = scaledRate(c);
                } else if (isRange(c)) {
                    target = at(m.channelStrobeLow, c);
                }
                // Comparing first keeps channels already at their level from being marked as
                // touched.
                if (target >= 0 && out != target) {
                    out = target;
                    m.channelTouched[size_t(c)] = 1;
                }
            }
        }
    } catch (const std::exception& e) {
        // Standard exceptions are reported here, so they do not escape through the timer's
        // callback.
        shell().prompts().messageBox(QStringLiteral(" Error getting strobe: ") + QString::fromLocal8Bit(e.what()));
    }
}

void StrobeControl::loadWindowSettings() {
    // The buttons show what the chase runs: the keys the console started
    // with, read with the same defaults. A fresh console holds the intensity
    // and chases the rate, so " Rate" alone is lit.
    kindLatched[1] = truth(settingsKeys::strobeChaseIntensity);
    kindLatched[0] = truth(settingsKeys::strobeChaseRate);
    // Stored values are clamped to the current minimums, so those must be in place before this
    // runs.
    rate = std::clamp(number(settingsKeys::strobeRate), rateMinimum, 100);
    intensity = std::clamp(number(settingsKeys::strobeIntensity), intensityMinimum, 255);
    changed();
}

// Goes through sliderReleased for each slider, so closing and releasing store values in the same
// form.
void StrobeControl::saveWindowSettings() const {
    for (Slider s : {Slider::intensity, Slider::chaseSpeed, Slider::rate}) sliderReleased(s);
}

// Settings are written on release; the setters, which can run many times during a drag, do not
// write them.
void StrobeControl::sliderReleased(Slider which) const {
    switch (which) {
    case Slider::rate: settingsKeys::write(settingsKeys::strobeRate, QString::number(rate)); break;
    case Slider::intensity: settingsKeys::write(settingsKeys::strobeIntensity, QString::number(intensity)); break;
    case Slider::chaseSpeed: settingsKeys::write(settingsKeys::strobeChaseSpeed, QString::number(chaseSpeed)); break;
    }
}
