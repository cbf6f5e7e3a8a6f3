// The auto pilot: an auto-pilot button's steps pressed one after another
// through the press dispatcher, each after a wait of minutes (the lapse
// tick) or of beats (recieveBeat), round and round until it is stopped.

#include "shortcuts/shortcutPages.h"

#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/safeFile.h"
#include "shell/numberText.h"
#include "shell/services/audioService.h"
#include "shell/shell.h"

#include <algorithm>
#include <cmath>

using shortcutFiles::ButtonKind;

namespace {

// Seven significant digits are about what a float holds: 0.1f gives "0.1" and not the longer tail
// its double value would show.
QString decimal(float v) { return QString::number(double(v), 'g', 7); }

} // namespace

bool ShortcutPages::loadAutoPilotButton(int32_t index) {
    if (index < 1 || index > currentPageButtonCount) return false;
    const QString path = shortcutFiles::buttonFile(currentPage, buttons[size_t(index)].name, ButtonKind::autoPilot);
    // Emptied before the read, so a file that cannot be read leaves no steps of the previous auto
    // pilot behind.
    autoPilotSteps.clear();
    QByteArray bytes;
    if (!safeFile::readWhole(path, bytes)) {
        shell().prompts().messageBox(QStringLiteral("The Auto Pilot file could not be read: ") + path);
        return false;
    }
    autoPilotSteps = multiButtons::references(multiButtons::decode(bytes));
    selectedStepRow = -1;
    // cmdStart_Click is a toggle: with the flag still set from an earlier auto pilot it would stop
    // instead of starting the steps just loaded.
    autoPilotRunning = false;
    cmdStart_Click();
    changed();
    return true;
}

void ShortcutPages::switchAutoPilotOff() {
    for (int32_t j = 1; j <= currentPageButtonCount; ++j) {
        PageButton& b = buttons[size_t(j)];
        // The name is tested afresh on each pass: once cmdStart_Click has emptied it, the
        // remaining buttons are skipped and the toggle is not pressed a second time.
        if (runningAutoPilotName.isEmpty() || b.kind != ButtonKind::autoPilot || b.name != runningAutoPilotName) continue;
        b.tag = QStringLiteral("auto off");
        paintButtonFace(j, false);
        cmdStart_Click(); // its stop empties the name
    }
    // An auto pilot whose button is not on the shown page runs on, by name.
    changed();
}

// One button with three jobs. A caption of "Save Changes" comes first and only saves, leaving the
// running state alone; otherwise autoPilotRunning decides between stop and start. Methods that
// edit the steps set that caption to turn the next click into a save.
void ShortcutPages::cmdStart_Click() {
    if (startCaption == QLatin1String("Save Changes")) {
        if (!runningAutoPilotName.isEmpty()) saveAutoDMXPilot(runningAutoPilotName, true);
        startCaption = autoPilotRunning ? QStringLiteral("Stop") : QStringLiteral("Start");
    } else if (autoPilotRunning) {
        // The steps stay loaded after a stop, so a later start can use them again; only the name
        // of the running auto pilot is dropped.
        autoPilotRunning = false;
        startCaption = QStringLiteral("Start");
        // A flashing new button keeps the tick; the steps are not pressed by it.
        if (!flashButton) tmrLapse->setEnabled(false);
        runningAutoPilotName.clear();
    } else {
        autoPilotRunning = true;
        tmrLapse->setEnabled(true);
        startCaption = QStringLiteral("Stop");
        currentStep = 1;
        // One minute back: with "1" in the minutes box the first tick finds the wait over.
        stepStartMs = shell().clock().monotonicMs() - 60000;
    }
    changed();
}

void ShortcutPages::tmrLapse_Timer() {
    const int64_t now = shell().clock().monotonicMs();
    // The timer also runs for the new-button flash; the steps are pressed
    // only while the auto pilot runs, never for a stopped one or for steps
    // being recorded by the wizard.
    if (autoPilotRunning) {
        const double minutes = numberText::leadingValue(txtTime);
        const double beats = numberText::leadingValue(txtBeats);
        // The boxes are read again on each tick, so an edited wait counts at once. With "0.5" in
        // the minutes box a step is due 30000 ms after stepStartMs.
        const bool timeDue = double(stepStartMs) + minutes * 60000.0 <= double(now);
        // Due as soon as the count reaches the box, while recieveBeat needs one beat more: with 16
        // in the box the tick presses at 16 and recieveBeat at 17. Whichever comes first sets
        // beatCount to 0, so the other does not press for the same wait.
        const bool beatsDue = beats <= beatCount;
        if ((beatsDue && beatsMode) || (timeDue && !beatsMode)) pressNextAutoPilotStep(0);
    }
    // The flash changes colour at most once in 100 ms, however short the timer's interval is.
    if (flashButton && now > lastFlashMs + 100) {
        lastFlashMs = now;
        newButtonColour = newButtonColour == newButtonGrey ? newButtonYellow : newButtonGrey;
        changed();
    }
}

void ShortcutPages::recieveBeat() {
    ++beatCount;
    if (beatCount > numberText::leadingValue(txtBeats) && beatsMode) {
        // Restart the lapse count-down; from now on it ticks every second.
        tmrLapse->setInterval(1);
        tmrLapse->setInterval(1000);
        // Beats press steps only for an auto pilot that has a name; the count and its caption go
        // on without one.
        if (!runningAutoPilotName.isEmpty()) pressNextAutoPilotStep(0);
    }
    // A press above has already reset beatCount, so the caption starts again from the new count.
    beatsCaption = QStringLiteral("Beats:") + QString::number(beatCount);
    changed();
}

// A step of 0 moves on by one and wraps, so three steps run 1, 2, 3, 1; another value jumps to
// that step, counted from 1. The beat count restarts in either case, even when no button ends up
// being pressed.
void ShortcutPages::pressNextAutoPilotStep(int32_t step) {
    beatCount = 0;
    const int32_t count = int32_t(autoPilotSteps.size());
    if (step != 0) currentStep = step;
    else currentStep = currentStep < count ? currentStep + 1 : 1;
    // Catches an empty list too: with a count of 0 the wrap gives step 1, which is past the end.
    if (currentStep < 1 || currentStep > count) {
        changed();
        return;
    }
    // The reference is copied out of the list, so the code below does not depend on the vector's
    // element while the page switch and the press run.
    const SequenceRef s = autoPilotSteps[size_t(currentStep) - 1];
    const QString page = s->myPage.trimmed();
    if (!page.isEmpty() && page != currentPage) {
        // indexOf gives -1 for an unknown page, which becomes tab 0 and means no switch. The
        // switch has to come before buttonIndex, because the buttons searched are those of the
        // current page.
        const int32_t tab = int32_t(pages.indexOf(page)) + 1;
        if (tab > 0) cmdPages_Click(tab);
    }
    const int32_t j = buttonIndex(s->theName);
    // A step whose button is not found presses nothing and leaves the wait settings as they were,
    // but currentStep has already moved on, so the next call goes to the step after it.
    if (j > 0) {
        // The step's own interval goes into the box before the press, so it sets the wait that
        // follows this step, not the one before it. A step with neither flag keeps the interval in
        // force.
        if (s->timeBool) {
            txtTime = decimal(s->theTime);
            setIntervalMode(true);
        } else if (s->beatBool) {
            txtBeats = decimal(s->theBeat);
            setIntervalMode(false);
        }
        // Only a releasing step restarts the wait clock.
        if (s->releaseActive) {
            cmdSequence_MouseUp(j, 1, 0, 0, 0);
            stepStartMs = shell().clock().monotonicMs();
        } else {
            cmdSequence_MouseUp(j, 1, 0, 0, 501);
        }
    }
    selectedStepRow = currentStep - 1;
    stopLongPress();
    changed();
}

void ShortcutPages::autoPilotRowClicked(int32_t row) {
    selectedStepRow = row;
    // Rows count from 0 and steps from 1. A negative row becomes 0, which moves on to the next
    // step instead of jumping.
    pressNextAutoPilotStep(row >= 0 ? row + 1 : 0);
    startCaption = QStringLiteral("Save Changes");
    changed();
}

void ShortcutPages::setIntervalMode(bool isTime) {
    beatsMode = !isTime;
    changed();
}

void ShortcutPages::storeStepInterval(bool isTime) {
    // Without a valid current step there is nothing to store into, and the caption stays as it is.
    if (autoPilotSteps.empty() || currentStep < 1 || currentStep > int32_t(autoPilotSteps.size())) return;
    // A reference into the loaded step: the change is in memory only until cmdStart_Click saves it
    // under the "Save Changes" caption.
    clsSequence& s = *autoPilotSteps[size_t(currentStep) - 1];
    if (isTime) s.theTime = float(numberText::leadingValue(txtTime));
    else s.theBeat = float(numberText::leadingValue(txtBeats));
    startCaption = QStringLiteral("Save Changes");
    changed();
}

QString ShortcutPages::steppedInterval(const QString& text, bool isTime, int32_t direction) {
    const int32_t step = isTime ? 1 : 16, high = isTime ? 10 : 5000;
    const double value = numberText::leadingValue(text);
    // The value is made finite and clamped before the cast, since converting NaN or an oversized
    // double to int is undefined. Fractions are cut off: "7.5" minutes stepped up gives 8.
    const int32_t whole = std::isfinite(value) ? int32_t(std::clamp(value, 0.0, double(high))) : 0;
    // Clamped again after the step: 20 beats stepped down give 4, and once more give 0, not -12.
    return QString::number(std::clamp(whole + direction * step, 0, high));
}

void ShortcutPages::stepIntervalBox(bool isTime, int32_t direction) {
    // A reference to the member itself: storeStepInterval reads the same box again, so the new
    // text must be in place before it is called.
    QString& box = isTime ? txtTime : txtBeats;
    box = steppedInterval(box, isTime, direction);
    setIntervalMode(isTime);
    storeStepInterval(isTime);
}

void ShortcutPages::removeAutoPilotStep(int32_t step) {
    // Steps count from 1. The caller has to put currentStep and the selected row right, since the
    // steps after the erased one move down by one.
    if (step < 1 || step > int32_t(autoPilotSteps.size())) return;
    autoPilotSteps.erase(autoPilotSteps.begin() + (step - 1));
    startCaption = QStringLiteral("Save Changes");
    changed();
}

void ShortcutPages::clkInsertAutoEvent_Click() {
    // Only arms the insertion; no step is added here.
    insertStepPending = true;
    shell().prompts().messageBox(QStringLiteral("Press The Button On the Pages Above to Insert NOW"),
                                 msgBox::Information);
}

void ShortcutPages::clkDeleteAutoEvent_Click() {
    const int32_t step = selectedStepRow + 1;
    if (step < 1 || step > int32_t(autoPilotSteps.size())) {
        shell().prompts().messageBox(QStringLiteral("Error deleting AutoPilot sequence shortcut:") +
                                     (selectedStepRow < 0 ? QStringLiteral("no step is selected")
                                                          : QStringLiteral("there is no step %1").arg(step)));
        return;
    }
    removeAutoPilotStep(step);
    // The selection is dropped because its row number now belongs to the step that followed the
    // deleted one, and a second click would delete that too.
    selectedStepRow = -1;
    currentStep = 1;
    changed();
}

void ShortcutPages::cmdTap_Click() { shell().audio().tapTempo(); }

void ShortcutPages::cmdSettings_Click(int32_t leftTwips) {
    AudioService& audio = shell().audio();
    // The panel's visibility is the only state of this toggle; the caption and mark are set to
    // match what the next press will do.
    if (audio.audioTriggerVisible()) {
        audio.hideAudioTrigger();
        settingsMark = 16512;
        settingsCaption = QStringLiteral("Trigger Settings");
    } else {
        audio.showAudioTriggerAt(leftTwips);
        settingsCaption = QStringLiteral("Press to Hide");
        settingsMark = 255;
    }
    changed();
}
