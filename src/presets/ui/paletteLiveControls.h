#pragma once
// The palette window's live controls (attribute wheels on the Faders page,
// the encoder strip, the colour picture of the Color page), which the live
// attribute control subsystem builds. The palette window tells them what
// happens to it; the presets service holds the one in place (none until
// that subsystem starts, and then the window shows its pages without them).

#include <QPoint>
#include <QString>

class frmPalettes;

class PaletteLiveControls {
public:
    virtual ~PaletteLiveControls() = default;
    // The window was made: its strip and pictures are added to it.
    virtual void attach(frmPalettes& window) = 0;
    // The window goes: nothing of it may be used any more.
    virtual void detach(frmPalettes& window) = 0;
    // The Faders tab was opened (the page is already cleared).
    virtual void showFaders() = 0;
    // The page is being cleared for another page: the wheels and the colour picture go.
    virtual void pageCleared() = 0;
    // A page was built for the tab now marked (preset pages and the empty pages alike).
    virtual void pageBuilt() = 0;
    // The fixture selection changed.
    virtual void selectionChanged() = 0;
    // The fixture list popup at that place on the screen, refilled with the
    // fixtures' names.
    virtual void popupFixtureList(const QPoint& globalAt) { (void)globalAt; }
    // The wheels brought in step with the channel model (every refresh tick;
    // all of them with firstTime).
    virtual void updateDMXValueDisplay(bool firstTime) = 0;

    // ---- The control wing's keys ----
    // Encoder e (0..10) one step up (direction > 0) or down; with shift the
    // step fans its attribute over the selected fixtures instead.
    virtual void wingEncoderStep(int encoder, int direction, bool shift) = 0;
    // The Faders page's wheel (1..): direction -1 lowers it a step, +1 raises
    // it, 0 steps it 0 -> 127 -> 255 -> released. Nothing for a wheel not there.
    virtual void wingWheelKey(int wheel, int direction) = 0;
    // Numbers 1..8 under the wheels of the chosen bank, from wheel firstWheel
    // on; none when firstWheel is 0.
    virtual void labelWingFaderBank(int firstWheel) = 0;
    // A key pressed on the Position pad page (the page is shown): the cursor
    // keys step pan and tilt, the strip keys size the shape, nudge the heads,
    // step through the shape list, shift the steps and the fixture offset,
    // notes 86/87 cycle the fan and 93/96 the step size. `ignored` is a key
    // the repeat filter held back (nothing else may take it); `notMine` goes
    // on to the window's other keys.
    enum class JoystickKey { notMine, handled, ignored };
    virtual JoystickKey wingJoystickKey(int note) = 0;

    // ---- The M FX page's movement-macro panel (nothing while that page is not shown) ----
    // A running movement macro put head `index` at these levels.
    virtual void positionFixtureMFX(int pan, int tilt, int index) { (void)pan, (void)tilt, (void)index; }
    // The panel's speed slider (0..100) takes this value.
    virtual void setShapeSpeed(int value) { (void)value; }

    // ---- A stored shape started from the M FX page ----
    // Before it is written: the Joystick page's shape panel shows this step
    // shift and both sizes at full (255).
    virtual void shapeStarting(int stepShift) { (void)stepShift; }
    // Once it runs: the panel's shape is the one started ("@name"), so its
    // sizes and offsets rework that shape.
    virtual void shapeStarted(const QString& eventName) { (void)eventName; }
};
