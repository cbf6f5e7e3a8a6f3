#pragma once
// The Joystick page's movement-shape panel: a precalculated shape (or a
// stored "@name" shape file) written into the current playback's steps for
// the selected heads through the FX tool, around the centre picked on the
// pad, with its size, step count, step shift, fixture offset and rotation,
// recorded as a "shapes" event of the current playback; and the watchdog
// that ends a size or centre drag that never sees its release.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class TickTimer;
class PanTiltPad;

class ShapePanel {
public:
    enum Axis { axisX, axisY };
    // How long a size or centre drag may go without an update before the watchdog ends it.
    static constexpr int64_t dragTimeoutMs = 150;

    explicit ShapePanel(PanTiltPad& pad);
    ~ShapePanel();
    ShapePanel(const ShapePanel&) = delete;
    ShapePanel& operator=(const ShapePanel&) = delete;

    // The drop-down's entries, in their order.
    static const std::array<const char*, 10>& shapeList();
    // The shape for the control wing's keys 1..10 (clamped into that range, written back).
    static QString shapeNameForIndex(int32_t& index);

    // The shape in use: the drop-down's caption.
    QString shapeCaption = QStringLiteral("Select Shapes");
    int32_t sizeX = 128, sizeY = 127;
    QString txtTotalSteps = QStringLiteral("20"), txtStepShift = QStringLiteral("1"),
            txtFixtureOffset = QStringLiteral("1"), txtRotation = QStringLiteral("90");
    int64_t lastShapeUpdateMs = 0; // monotonic

    void buildMovementShape();
    void removePositionEvents();
    void lstPrecaluculatedShapes_MenuClick(const QString& entry);
    // Picture shortcut i (0..4): entry i + 1 of the drop-down.
    void imgShape_Click(int index);
    void lstApplyOffset_Click();
    void lstApplyRotation_Click();
    void lstCenter_Click();

    // The size sliders: press, move, release.
    void sizeMouseDown(Axis axis);
    void sizeScroll(Axis axis, int32_t value);
    void sizeMouseUp(Axis axis);
    // A size change without press and release (the control wing): the
    // watchdog ends the drag.
    void changeSize(Axis axis, int32_t value);

    void txtTotalSteps_Change(const QString& text);
    void txtStepShift_Change(const QString& text);
    void txtFixtureOffset_Change(const QString& text);
    void txtRotation_Change(const QString& text);

    // The 250 ms drag watchdog (tests fire it). It runs from the start of a
    // size or centre drag until no drag is left, so an idle console wakes
    // for nothing.
    TickTimer& tmrRelease() { return *tmrRelease_; }
    void tmrRelease_Timer();
    void watchDrag();

private:
    PanTiltPad& pad_;
    std::unique_ptr<TickTimer> tmrRelease_;
};
