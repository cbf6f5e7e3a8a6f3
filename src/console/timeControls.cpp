/*
 * Turns slider, check box and keypad input into calls on the current playback, whose number is
 * read afresh for each call. Values shown by the window are stored here as well, so a repaint
 * needs no question to the playback. The fade-time slider and its override are linked: moving the
 * one from code ticks the other.
 */
#include "console/timeControls.h"

#include "shell/services/mainWindowService.h"
#include "shell/services/playbackService.h"
#include "shell/services/schedulerService.h"
#include "shell/shell.h"

#include <algorithm>
#include <cmath>

namespace {
int32_t current() { return shell().state.currentPlayback; }
} // namespace

// Without fromScroll only the label and colour change.
void TimeControls::dimmerChanged(int32_t value, bool fromScroll) {
    const int32_t v = std::clamp(value, 0, 100);
    if (fromScroll) shell().playbackTransport().setDimmerValue(v, current());
    dimmerLabel = QStringLiteral("Playback Dimmer: %1%").arg(v);
    // Maps 0..100 to a grey of 0..250; 50 gives 125, so all three colour bytes become 0x7D.
    const int32_t g = int32_t(std::nearbyint(v * 2.5));
    dimmerColour = g | (g << 8) | (g << 16);
}

void TimeControls::fadeTimeChanged(int32_t value) {
    fadeTimeValue = value;
    shell().playbackTransport().setFadeTimeSliderValue(current(), value);
}

void TimeControls::fadeTimeMouseDown() {
    // Touching the slider of a running playback is enough to tick the override.
    if (shell().playbackQueries().getChaserFlag(current())) setUseFadetime(true);
    mouseDownOnFade = true;
}

void TimeControls::setFadeTimeSlider(int32_t value) {
    const bool held = mouseDownOnFade;
    mouseDownOnFade = true;
    fadeTimeChanged(value);
    // Puts back the earlier state, so a drag in progress is not ended by a call from code.
    mouseDownOnFade = held;
    setUseFadetime(true);
}

void TimeControls::setUseFadetime(bool ticked) {
    useFadetimeTicked = ticked;
    // Inverted: a ticked override means the sequence's own fade time is not used.
    shell().playbackTransport().setUseSequenceFadetime(current(), !ticked);
}

void TimeControls::setFadeScenes(bool ticked) {
    fadeScenesTicked = ticked;
    shell().playbackTransport().setUseMotionfade(current(), ticked);
    // A recording schedule hears of the switch: it writes no row for it, but
    // moves on to a new empty row, as for every action it hears of.
    SchedulerService& scheduler = shell().scheduler();
    if (scheduler.schedulerRecording())
        scheduler.recordEvent(QString(), ticked ? QStringLiteral("MotionFade On") : QStringLiteral("MotionFade Off"));
}

void TimeControls::keypadEntry(int32_t index, double value) {
    if (index < 0 || index > 5) return;
    MainWindowProgramming& window = shell().mainWindowProgramming();
    const QString text = QString::number(std::round(value * 100.0) / 100.0);
    window.setMainFadeTimeText(index, text);
    // Box 1 is filled before the boxes are sent below, so the current step takes both times.
    if (index == 0) window.setMainFadeTimeText(1, text);
    PlaybackQueries& queries = shell().playbackQueries();
    PlaybackRecording& recording = shell().playbackRecording();
    recording.SendMefadeTimeFromMain(current(), false);
    if (!queries.getChaserFlag(current())) return;
    recording.setAllStepsFadeTime(current(), index);
    // The fade-up time is the fade-down time too, in every step as in the boxes.
    if (index == 0) recording.setAllStepsFadeTime(current(), 1);
}
