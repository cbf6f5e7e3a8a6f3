#pragma once
// The Joystick page's engine: the pan/tilt pad (a pad position to 16-bit
// pan and tilt on the selected heads, one marker per selected head that
// follows the live levels, a grabbed marker that aims its head alone, the
// movement centre dragged with the right button), the pan and tilt locks,
// the arrows that nudge pan and tilt on a 50 ms timer with the fan spread
// and the step size, and the 360 flip of wide-pan heads.
//
// Lengths are twips in the pad's own coordinates; the window gives the pad's
// size with setPadSize. The control wing drives the same entry points as the
// mouse: padMouseDown / padMouseMove / padMouseUp (cursor moves),
// pressArrow / releaseArrow and applyFanSpread (steps), cycleStepSize, and
// the shape size through ShapePanel.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TickTimer;
class ShapePanel;

// A selected head's absolute channels; 0 where it has none.
struct HeadChannels {
    int32_t pan = 0, tilt = 0, panFine = 0, tiltFine = 0;
    static HeadChannels of(int32_t fixture);
};

class PanTiltPad {
public:
    // Twips a marker takes; the pad's usable span is its size less this.
    static constexpr double markerSize = 300;
    static constexpr int32_t grabSquare = 250, crossMargin = 50;
    // Arrow colours: at rest and while held.
    static constexpr int32_t arrowIdle = 16576, red = 255, green = 65280;
    enum Arrow { right, left, up, down };
    enum Button { noButton = 0, leftButton = 1, rightButton = 2 };

    // One marker on the pad (index k in markers is marker k + 1).
    struct Marker {
        int32_t fixture = 0;
        double left = 0, top = 0;
        int picture = 0; // 0 white (plain), 1 green (held), 2 magenta (touched)
        bool shown = false;
    };

    // A pad position as levels: P in 0..256, its coarse and fine levels and the 16-bit figure.
    struct Level {
        double value = 0;
        int32_t coarse = 0, fine = 0, sixteen = 0;
    };
    static Level levelAt(double position, double span);
    // The inverse: where a level's marker stands on a span.
    static double positionOf(double level, double span);

    PanTiltPad();
    ~PanTiltPad();
    PanTiltPad(const PanTiltPad&) = delete;
    PanTiltPad& operator=(const PanTiltPad&) = delete;

    void setShapes(ShapePanel* shapes) { shapes_ = shapes; }

    // ---- Pad ----
    double padWidth = 2775, padHeight = 2340;
    void setPadSize(double width, double height) { padWidth = width, padHeight = height; }
    // The centre cross: its top-left corner and size.
    double crossLeft = 0, crossTop = 0, crossWidth = 300, crossHeight = 300;
    // Whether the page is shown (the markers are drawn only then).
    bool pageShown = false;

    int32_t grabbedFixture = 0, grabbedMarker = 0;
    bool panLocked = false, tiltLocked = false;
    int32_t dragStartStep = 0;
    int32_t padCenterX = 0, padCenterY = 0;
    int64_t lastCenterMoveMs = 0; // monotonic
    // The pad's pointer: hidden during a left drag, the size-all arrow while
    // the centre moves, else the crosshair.
    enum Pointer { crosshair, hidden, sizeAll };
    Pointer pointer = crosshair;
    QString lblPan = QStringLiteral("000:PAN:000"), lblTilt = QStringLiteral("000:TILT:000"),
            lblFixtureName = QStringLiteral("Move over Fixture");
    std::vector<Marker> markers;

    bool overCenterImage(double x, double y) const;
    // The first marker (1..) whose 250-twip grab square holds the point; 0 for none.
    int markerAt(double x, double y) const;
    void padMouseDown(int button, double x, double y);
    void padMouseMove(int button, double x, double y);
    // Returns the marker to put the pointer back on after a left drag (0: none).
    int padMouseUp(int button, double x, double y);
    void applyJoystickPanTilt(double x, double y);
    // Rebuilds (loadTheIcons) or only moves the markers to the live levels.
    void loadAllSelectedFixturePositions(bool loadTheIcons);
    // The centre cross on a fixture's movement centre in the current playback.
    void showFixtureCenter(int32_t fixture);
    // The cross in the middle of the pad.
    void centreCross();
    void cLockPan_Click() { panLocked = !panLocked; }
    void cLockTilt_Click() { tiltLocked = !tiltLocked; }

    // ---- Arrows, step size, fan ----
    std::array<bool, 4> arrowRed{}; // the arrow's colour is red while held
    std::array<bool, 4> held{};     // rightHeld, leftHeld, upHeld, downHeld
    void pressArrow(Arrow a);
    void releaseArrow(Arrow a);
    // The 50 ms move timer (tests fire it).
    TickTimer& moveTimer() { return *moveTimer_; }
    void moveTimer_Timer();
    void applyFanSpread();

    // Step buttons "32", "128", "255": which is green (-1: none; at load "255").
    int greenStep = 2;
    void stepButtonClick(int button) { greenStep = button; }
    int32_t getFineStep() const;
    void cycleStepSize();

    static const std::array<const char*, 4>& fanModes();
    QString fanCaption = QStringLiteral("Fan Off");
    int32_t fanColour = 0;
    void FanButton_Click();
    int32_t fanFirstFixture = 0, fanLastFixture = 0, fanSelectedCount = 0;
    float fanMiddle = 0;
    void initFan();

    // ---- 360 flip ----
    void flipFixture();
    void command360Flip_Click();

private:
    std::unique_ptr<TickTimer> moveTimer_;
    ShapePanel* shapes_ = nullptr;
};

// The highest-numbered selected fixture; 0 when none is.
int32_t lastSelectedFixture();
