/*
 * Lets the operator choose a DMX interface, write a universe number into it and have the
 * interfaces detected again. A choice is a position together with the version of the interface set
 * it was made in, so it lapses when the set is enumerated anew. Writing and detecting each start a
 * wait on one shared timer and return at once; the rest runs at the tick, and until then both
 * refuse to start again.
 */
#include "show/interfaceSettings.h"

#include "platform/prompts.h"
#include "platform/tickTimer.h"
#include "shell/numberText.h"
#include "shell/services/controlService.h"
#include "shell/services/outputService.h"
#include "shell/settingsKeys.h"
#include "shell/shell.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// The pauses before the interfaces are opened again: the first follows a successful write, the
// second the closing of all of them.
constexpr int applyWaitMs = 1000;
constexpr int detectWaitMs = 500;

OutputService& output() { return shell().output(); }

void message(const QString& text) { shell().prompts().messageBox(text); }
} // namespace

// The view is not owned and may be null, so it is tested before each use.
InterfaceSettings::InterfaceSettings(InterfaceSettingsView* v) : view(v) {}

InterfaceSettings::~InterfaceSettings() = default;

// Positions count from 1, so position 1 stands at index 0 of the list.
QStringList InterfaceSettings::entries() const {
    QStringList out;
    for (int32_t i = 1; i <= output().dmxInterfaceCount(); ++i) out.append(output().dmxInterfaceSerialNumber(i));
    return out;
}

// The universe is read first: if that fails, the earlier choice stays as it was and the view is
// not told.
bool InterfaceSettings::choose(int position) {
    const std::optional<int32_t> universe = output().readInterfaceUniverse(position);
    if (!universe) return false;
    selectedInterfaceIndex = position;
    selectedSerialNumber = output().dmxInterfaceSerialNumber(position);
    selectedUniverse = *universe;
    selectedSetVersion = output().interfaceSetVersion();
    if (view) view->interfaceStateChanged();
    return true;
}

// Position 0 stands for no choice; the version and the count catch a position that belongs to an
// older enumeration.
bool InterfaceSettings::hasSelection() const {
    return selectedInterfaceIndex >= 1 && selectedSetVersion == output().interfaceSetVersion() &&
           selectedInterfaceIndex <= output().dmxInterfaceCount();
}

// Pads to at least four digits and puts the sign in front: 7 gives "0007", -3 gives "-0003" and
// 12345 stays "12345".
QString InterfaceSettings::universeText(const QString& boxText) {
    // Held well inside 64 bits, so that its sign can be taken off (the record keeps 16 characters anyway).
    const long long value = std::llrint(std::clamp(numberText::leadingValue(boxText), -1e18, 1e18));
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(4, QLatin1Char('0'));
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

// The set version may stay, because position 0 alone makes hasSelection false.
void InterfaceSettings::clearSelection() {
    selectedInterfaceIndex = 0;
    selectedSerialNumber.clear();
    selectedUniverse = 0;
}

void InterfaceSettings::apply(const QString& universeBoxText) {
    if (waiting) return;
    // A choice made before the interfaces were enumerated again may name
    // another interface at its position now: it is no choice.
    if (!hasSelection()) {
        message(QStringLiteral(" Error in DMX Universe Apply: No interface is selected."));
        return;
    }
    const int32_t written = output().writeInterfaceUniverse(selectedInterfaceIndex, universeText(universeBoxText));
    // Kept apart from the selection, which is cleared before the interface is chosen again.
    applyPosition = selectedInterfaceIndex;
    // Above zero the number was written, below zero the interface refused it, and zero means that
    // it has no room.
    if (written > 0) {
        wait(applyWaitMs, &InterfaceSettings::afterApplyWait);
        return;
    }
    message(written < 0 ? QStringLiteral(" Error in DMX Universe Apply: The interface did not take the universe number.")
                        : QStringLiteral(" Error in DMX Universe Apply: The interface has no room for the universe number."));
    redetectAfterApply(false, applyPosition);
}

void InterfaceSettings::redetectAfterApply(bool written, int32_t position) {
    output().openDmxInterfaces();
    clearSelection();
    if (view) view->showHardwareSection();
    // If fewer interfaces are found than before, none is chosen; applyPending is cleared only
    // after a successful write.
    if (output().dmxInterfaceCount() >= position && position >= 1) {
        choose(position);
        if (written) applyPending = false;
    }
    if (view) view->interfaceStateChanged();
}

void InterfaceSettings::afterApplyWait() {
    // The selection may have lapsed during the wait, and closing by the old position could then
    // hit another interface.
    if (hasSelection()) output().closeInterface(selectedInterfaceIndex);
    redetectAfterApply(true, applyPosition);
}

void InterfaceSettings::detectAgain() {
    if (waiting) return;
    output().closeAllInterfaces();
    clearSelection();
    if (view) view->interfaceStateChanged();
    wait(detectWaitMs, &InterfaceSettings::afterDetectWait);
}

// MIDI is started anew as well; no interface is chosen here.
void InterfaceSettings::afterDetectWait() {
    output().openDmxInterfaces();
    shell().control().initMidi();
}

void InterfaceSettings::wait(int milliseconds, void (InterfaceSettings::*next)()) {
    if (!timer) timer = shell().timers().create();
    pending = next;
    waiting = true;
    timer->onTick = [this] {
        // Switched off at the first tick, so each wait runs one step. waiting and pending are
        // cleared before the step, which may therefore start a wait of its own.
        timer->setEnabled(false);
        waiting = false;
        if (auto step = std::exchange(pending, nullptr)) (this->*step)();
    };
    timer->setInterval(milliseconds);
    timer->setEnabled(true);
}

// The position is written only on success, and a caller that needs just the check may pass null.
bool InterfaceSettings::timingInterface(int32_t* position) {
    if (!hasSelection()) {
        message(QStringLiteral(" No Hardware Detected: No interface is selected."));
        return false;
    }
    if (position) *position = selectedInterfaceIndex;
    return true;
}

// Stores the choice in the settings and also switches the running output at once.
void InterfaceSettings::setArtNet(bool on) {
    settingsKeys::write(settingsKeys::artNetEnabled, on ? QStringLiteral("True") : QStringLiteral("False"));
    output().setArtNetOutput(on);
}
