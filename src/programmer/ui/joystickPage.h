#pragma once
// The palette window's Joystick page: the "Movement" pad with one marker per
// selected head and the centre cross, the shape-size sliders along its
// edges, the pan and tilt readouts with their locks, the movement panel on
// its left (arrows, step size, fan, centre) and the shape panel on its right
// (precalculated shapes, offset, rotation, steps, "360 Flip"). The engines
// (PanTiltPad, ShapePanel) do the work; this draws them and passes the
// operator's gestures on.

#include <QFrame>
#include <QWidget>
#include <array>
#include <vector>

class PanTiltPad;
class ShapePanel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

// The pad: markers and the cross are drawn, not child controls, so a tick
// repaints only the markers that moved.
class JoystickPad final : public QFrame {
public:
    JoystickPad(PanTiltPad& pad, QWidget* parent);
    // Brings the drawing in step with the engine's markers and cross.
    void sync();
    // Marker k's rectangle as drawn (pixels); empty when not drawn.
    QRect markerRect(int k) const;
    QRect crossRect() const;
    static constexpr int twipsPerPixel = 15;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Drawn {
        QRect rect;
        int picture = -1;
    };
    PanTiltPad& pad_;
    std::vector<Drawn> drawn_;
    QRect cross_;
    void afterGesture();
};

class JoystickPage final : public QWidget {
public:
    JoystickPage(PanTiltPad& pad, ShapePanel& shapes, QWidget* parent);

    // Lays the page out for a window of this size (pixels): the square pad
    // as large as the window's height allows, the panels beside it.
    void layoutFor(QSize window);
    // Markers, cross and readouts from the engines.
    void refresh();

    JoystickPad* frmJoystick = nullptr;
    QSlider *sizeX = nullptr, *sizeY = nullptr;
    QLabel *lblPan = nullptr, *lblTilt = nullptr, *lblFixtureName = nullptr;
    QPushButton *cLockPan = nullptr, *cLockTilt = nullptr;
    QGroupBox* frmMove = nullptr;
    QPushButton *cUp = nullptr, *cDown = nullptr, *cLeft = nullptr, *cRight = nullptr;
    QPushButton *c1 = nullptr, *c128 = nullptr, *c255 = nullptr, *FanButton = nullptr, *lstCenter = nullptr;
    QGroupBox* frmShapeGenrator = nullptr;
    QToolButton* lstPrecaluculatedShapes = nullptr;
    std::array<QPushButton*, 5> imgShape{};
    QPushButton *lstApplyOffset = nullptr, *lstApplyRotation = nullptr, *command360Flip = nullptr;
    QLineEdit *txtTotalSteps = nullptr, *txtStepShift = nullptr, *txtFixtureOffset = nullptr, *txtRotation = nullptr;

protected:
    // The arrows nudge with any mouse button, not only the left one.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The drop-down of precalculated shapes, in the list's order.
    void loadShapeList();
    void paintButtons();
    int arrowOf(const QObject* button) const;
    PanTiltPad& pad_;
    ShapePanel& shapes_;
};
