/*
 * Turns the chosen shape and its settings into movement steps and a "shapes" event on the current
 * playback. The handlers store the new value first; those for shape, size, step count and step
 * shift then rebuild the steps and apply the fixture offset, in that order. A size drag is tracked
 * by the FX tool's sizing flag and the pad's dragStartStep: a press sets both, and a release or
 * the watchdog timer clears the flag.
 */
#include "programmer/shapePanel.h"

#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/tickTimer.h"
#include "programmer/panTiltPad.h"
#include "shell/libParsePath.h"
#include "shell/services/consoleService.h"
#include "shell/services/effectsService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/shell.h"

#include <QFileInfo>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

// The FX tool's entry point for each precalculated shape's name.
const char* entryPointFor(const QString& caption) {
    // Captions are compared letter for letter, so the spelling "Verticle" has to stay the same
    // here, in shapeList and in shapeNameForIndex. A caption that differs finds no entry point,
    // and no shape is made for it.
    static const std::pair<const char*, const char*> table[] = {
        {"Circle", "makeCircle"},          {"Figure Eight", "makefigureEight"}, {"Verticle Line", "makeVerticalLine"},
        {"Horizontal Line", "makeHorizontalLine"}, {"Atomic", "makeAtomic"}, {"Wiggle", "makeWiggle"},
        {"Ballyhoo", "makeSine"},          {"PingPong", "makePingPong"},        {"Diagonal", "makeDiagonal"},
        {"Random", "makeRandom"},          {"None", "makeNone"}};
    for (const auto& [name, entry] : table)
        if (caption == QLatin1String(name)) return entry;
    return nullptr;
}

// A whole number typed in a box; nothing for text that is not a number
// (an empty box while the operator retypes it, for one).
std::optional<int32_t> wholeNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 2147483647.0) return std::nullopt;
    return int32_t(std::nearbyint(v));
}

bool running() {
    Shell& s = shell();
    return s.playbackQueries().getChaserFlag(s.state.currentPlayback);
}

} // namespace

// The timer starts disabled; watchDrag turns it on when a drag begins.
ShapePanel::ShapePanel(PanTiltPad& pad) : pad_(pad), tmrRelease_(shell().timers().create()) {
    tmrRelease_->setInterval(250);
    tmrRelease_->onTick = [this] { tmrRelease_Timer(); };
    tmrRelease_->setEnabled(false);
}

void ShapePanel::watchDrag() {
    if (!tmrRelease_->enabled()) tmrRelease_->setEnabled(true);
}

ShapePanel::~ShapePanel() {
    tmrRelease_->setEnabled(false);
    // The tick handler captures this, so it is detached before the panel is gone.
    tmrRelease_->onTick = nullptr;
}

const std::array<const char*, 10>& ShapePanel::shapeList() {
    static const std::array<const char*, 10> list = {"Circle", "Figure Eight", "Ballyhoo", "Verticle Line",
                                                     "Horizontal Line", "Atomic", "Wiggle", "PingPong",
                                                     "Diagonal", "Random"};
    return list;
}

QString ShapePanel::shapeNameForIndex(int32_t& index) {
    // The wing's numbering, which differs from the drop-down's order.
    static const char* const names[] = {"Circle", "Figure Eight", "Verticle Line", "Horizontal Line", "Atomic",
                                        "Wiggle", "Ballyhoo",     "PingPong",      "Diagonal",        "Random"};
    // Key 3 gives "Verticle Line", while the third entry of shapeList is "Ballyhoo". Key 0 is
    // written back as 1 and key 12 as 10.
    index = std::clamp(index, 1, 10);
    return QLatin1String(names[index - 1]);
}

// Writes the shape in one of two ways. A stored "@name" shape goes to ShapeGenerator with the size
// and the pad's centre; on success the centre is reset and the method returns without recording an
// event. A listed shape is made by the FX tool, and then a "shapes" event with the current
// settings replaces the "Position" events.
void ShapePanel::buildMovementShape() {
    Shell& s = shell();
    try {
        if (shapeCaption.startsWith(QLatin1Char('@'))) {
            const QString title = libParsePath::ParsePath(shapeCaption.mid(1), 4).trimmed();
            const QString path = s.programPath(QStringLiteral("Shapes\\") + title + QStringLiteral(".YSH"));
            // The order matters: the generator runs only once the title is known to be non-empty
            // and the file to exist.
            if (!title.isEmpty() && QFileInfo(path).isFile() &&
                s.console().ShapeGenerator(false, path, sizeX, sizeY, pad_.padCenterX, pad_.padCenterY)) {
                pad_.padCenterX = 0;
                pad_.padCenterY = 0;
                return;
            }
        } else if (const char* entry = entryPointFor(shapeCaption)) {
            s.effectsFxTool().makeShape(QLatin1String(entry));
        }
        removePositionEvents();
        const std::optional<int32_t> shift = wholeNumber(txtStepShift);
        if (!shift) return; // a step shift that is not a number records no event
        clsEvent e;
        e.eventStepNumber = 1;
        e.eventName = shapeCaption;
        e.eventType = QStringLiteral("shapes");
        e.fixtureOffset = *shift;
        e.theXSize = sizeX;
        e.theYSize = sizeY;
        e.xCenter = pad_.padCenterX;
        e.yCenter = pad_.padCenterY;
        e.eventFixtureNumbers = s.patchSelection().returnFixtureSelectList().remove(QLatin1Char(' '));
        s.presetsEvents().sendEventToPlayback(s.state.currentPlayback, e);
    } catch (const std::exception&) {
        // A failed build leaves the steps as far as they were written.
    }
}

void ShapePanel::removePositionEvents() {
    try {
        // Held by reference, so that the erase works on the playback's own events; a copy would
        // leave them in place.
        EventCollection& events = *shell().presetsEvents().eventCollection();
        std::erase_if(events, [](const clsEvent& e) { return e.eventType == QLatin1String("Position"); });
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QString::fromUtf8(e.what()) + QStringLiteral(" Error Removing Preset:"));
    }
}

void ShapePanel::lstPrecaluculatedShapes_MenuClick(const QString& entry) {
    Shell& s = shell();
    try {
        shapeCaption = entry;
        int32_t current = s.state.currentPlayback;
        s.playbackRecording().setPlaybackAlias(entry, current, QStringLiteral("Joystick Shape"));
        // The steps are built and offset before the sequence is started, so playback begins on the
        // finished shape.
        buildMovementShape();
        lstApplyOffset_Click();
        s.playbackTransport().playLoadedSequence(s.state.currentPlayback, true, true, false);
        s.playbackTransport().setChaseMode(s.state.currentPlayback, 1, false);
        pad_.showFixtureCenter(lastSelectedFixture());
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("Error Creating Movement Shape: ") + QString::fromUtf8(e.what()));
    }
}

void ShapePanel::imgShape_Click(int index) {
    if (index < 0 || index > 4) return;
    lstPrecaluculatedShapes_MenuClick(QLatin1String(shapeList()[size_t(index)]));
}

// Follows the rebuild in the shape, size, step count and step shift handlers. A change of fixture
// offset calls it alone, without a rebuild.
void ShapePanel::lstApplyOffset_Click() {
    EffectsFxTool& fx = shell().effectsFxTool();
    fx.activateShapeTool();
    fx.shiftMovement();
}

void ShapePanel::lstApplyRotation_Click() { shell().effectsFxTool().applyRotation(); }

void ShapePanel::lstCenter_Click() {
    shell().effectsFxTool().setShapeCenter(127, 127);
    // The steps are rewritten only for a running playback; the cross goes back to the middle
    // either way.
    if (running()) buildMovementShape();
    pad_.centreCross();
}

// ---- Size sliders -----------------------------------------------------------------------------------------

void ShapePanel::sizeMouseDown(Axis) {
    Shell& s = shell();
    // The step at the moment of the press is kept, so that each sizeScroll of the drag fades from
    // the same step.
    pad_.dragStartStep = s.playbackQueries().returnCurrentStep(s.state.currentPlayback);
    s.effectsFxTool().setCenterForAllSelected();
    s.effectsFxTool().setSizingShape(true);
    watchDrag();
}

void ShapePanel::sizeScroll(Axis axis, int32_t value) {
    Shell& s = shell();
    (axis == axisX ? sizeX : sizeY) = std::clamp(value, 0, 255);
    // On a stopped playback just the clamped size is kept; buildMovementShape reads it the next
    // time it runs.
    if (!running()) return;
    // Only the moved axis: a size set in the dialog on the other axis stays.
    s.effectsFxTool().setShapeSize(axis == axisX, axis == axisX ? sizeX : sizeY);
    buildMovementShape();
    lstApplyOffset_Click();
    s.playbackTransport().fadeFromCurrentOverride(s.state.currentPlayback, pad_.dragStartStep, 0);
    // Stamped after the rebuild, so the time the rebuild takes does not count towards the
    // watchdog's limit.
    lastShapeUpdateMs = s.clock().monotonicMs();
}

// Clears the flag and leaves the timer alone; the next tick finds no drag and stops it.
void ShapePanel::sizeMouseUp(Axis) { shell().effectsFxTool().setSizingShape(false); }

void ShapePanel::changeSize(Axis axis, int32_t value) {
    // The first change stands in for the press. While the sizing flag stays set, later changes
    // skip it, so dragStartStep is not moved in mid-drag.
    if (!shell().effectsFxTool().sizingShape()) sizeMouseDown(axis);
    sizeScroll(axis, value);
}

// ---- Text boxes ---------------------------------------------------------------------------------------------

void ShapePanel::txtTotalSteps_Change(const QString& text) {
    txtTotalSteps = text;
    const std::optional<int32_t> steps = wholeNumber(text);
    // A box that is empty, not a number, zero or negative returns here, before the running
    // sequence is stopped.
    if (!steps || *steps <= 0) return;
    Shell& s = shell();
    const int32_t current = s.state.currentPlayback;
    s.effectsFxTool().setCenterForAllSelected();
    // The sequence is stopped and put back to step 1 around the change of length, since the old
    // step may no longer exist: step 18 lies outside a new total of 10.
    s.playbackTransport().stopLoadedSequence(current);
    s.playbackRecording().setMaxStepsValue(current, *steps);
    s.playbackTransport().setCurrentStep(current, 1);
    s.effectsFxTool().setShapeSteps(text);
    buildMovementShape();
    lstApplyOffset_Click();
}

void ShapePanel::txtStepShift_Change(const QString& text) {
    txtStepShift = text;
    Shell& s = shell();
    // Read before the rebuild, so a running playback fades on from the step it had when the text
    // changed.
    pad_.dragStartStep = s.playbackQueries().returnCurrentStep(s.state.currentPlayback);
    s.effectsFxTool().setStepShiftText(text);
    s.effectsFxTool().setCenterForAllSelected();
    buildMovementShape();
    lstApplyOffset_Click();
    if (running()) s.playbackTransport().fadeFromCurrentOverride(s.state.currentPlayback, pad_.dragStartStep, 0);
}

void ShapePanel::txtFixtureOffset_Change(const QString& text) {
    txtFixtureOffset = text;
    Shell& s = shell();
    s.effectsFxTool().setFixtureOffsetText(text);
    lstApplyOffset_Click();
    const int32_t current = s.state.currentPlayback;
    s.playbackTransport().fadeFromCurrent(current, s.playbackQueries().returnCurrentStep(current));
}

void ShapePanel::txtRotation_Change(const QString& text) {
    txtRotation = text;
    // The one box feeds both rotation texts, and both are set before the rotation is applied.
    shell().effectsFxTool().setRotationText(text);
    shell().effectsFxTool().setTiltRotationText(text);
    lstApplyRotation_Click();
}

void ShapePanel::tmrRelease_Timer() {
    // Timed on the monotonic clock: a drag across midnight still ends.
    Shell& s = shell();
    const int64_t now = s.clock().monotonicMs();
    // With a last update at 1000 ms, a tick at 1100 leaves the drag alone (100 is not over 150)
    // and the next, at 1350, ends it. A lost release therefore lasts up to about 400 ms after the
    // last update.
    if (s.effectsFxTool().sizingShape() && now - lastShapeUpdateMs > dragTimeoutMs) s.effectsFxTool().setSizingShape(false);
    // A timed-out centre drag ends through the pad's own right-button release, the same path a
    // real release takes.
    if (s.effectsFxTool().movingCenter() && now - pad_.lastCenterMoveMs > dragTimeoutMs)
        pad_.padMouseUp(PanTiltPad::rightButton, 0, 0);
    // The flags are read again here, so the tick that ends the last drag can also stop the timer.
    if (!s.effectsFxTool().sizingShape() && !s.effectsFxTool().movingCenter()) tmrRelease_->setEnabled(false);
}
