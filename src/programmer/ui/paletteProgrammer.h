#pragma once
// The live controls of the palette window: the attribute wheels of the
// Faders page, the encoder strip above the bottom buttons, the colour
// picture of the Color page with its mode button, the range-property picker
// and the mouse-wheel dispatch. Given to the presets service by
// `attachLiveControls` (wiring::startProgrammer), attached to the palette
// window when it is made.

#include "presets/ui/paletteLiveControls.h"
#include "programmer/macroPanel.h"
#include "programmer/shapePanel.h"
#include "programmer/panTiltPad.h"
#include "programmer/wheelBank.h"
#include "shell/services/supportService.h"

#include <QObject>
#include <QPoint>
#include <vector>

class Shell;
class Wheel;
class EncoderStrip;
class JoystickPage;
class MacroPanelView;
class QMenu;
class ColourPicture;
class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

class PaletteProgrammer final : public QObject,
                                public PaletteLiveControls,
                                private WheelBankView,
                                private WheelTarget {
public:
    PaletteProgrammer();
    ~PaletteProgrammer() override;

    // The window they are on; null while none is.
    frmPalettes* window() const { return window_; }
    // The Faders page's bank and its wheels (index 1..bank().count()).
    WheelBank& bank() { return bank_; }
    Wheel* wheelWidget(int index) const;
    bool fadersShown() const;
    EncoderStrip* encoders() const { return strip_; }
    ColourPicture* colourPicture() const { return pctColorPalette_; }
    QPushButton* btnChangeColorMode() const { return modeButton_; }
    QCheckBox* chkAdustWhite() const { return whiteAmber_; }
    // The Joystick page: its pad and shape engines (the control wing's pad
    // keys drive these too) and the page itself, null while no window is.
    PanTiltPad& pad() { return *pad_; }
    ShapePanel& shapes() { return *shapes_; }
    JoystickPage* joystick() const { return joystick_; }
    bool joystickShown() const;
    // cmdMisc1_Click's page: the pad laid out, its markers built, the centre in the middle.
    void showJoystick();
    // The M FX page's movement-macro panel: its engine, and the panel itself
    // (null while no window is).
    MacroPanel& macro() { return macro_; }
    MacroPanelView* macroPanel() const { return macroView_; }
    bool macroPanelShown() const;
    // The window's fixture list popup: "Fixture List", then one item per fixture.
    QMenu* fixtureListMenu() const { return clkFixtureList_; }

    // ---- PaletteLiveControls ----
    void attach(frmPalettes& window) override;
    void detach(frmPalettes& window) override;
    void showFaders() override;
    void popupFixtureList(const QPoint& globalAt) override;
    void pageCleared() override;
    void pageBuilt() override;
    void selectionChanged() override;
    void updateDMXValueDisplay(bool firstTime) override;
    void wingEncoderStep(int encoder, int direction, bool shift) override;
    void wingWheelKey(int wheel, int direction) override;
    void labelWingFaderBank(int firstWheel) override;
    void positionFixtureMFX(int pan, int tilt, int index) override;
    void setShapeSpeed(int value) override;
    void shapeStarting(int stepShift) override;
    void shapeStarted(const QString& eventName) override;
    JoystickKey wingJoystickKey(int note) override;
    // The wing's cursor keys: one fan step of pan (horizontal -1 left, 1
    // right) or tilt (vertical -1 up, 1 down) on the selection, kept in the
    // running playback, then the live record.
    void wingMovePanTilt(int vertical, int horizontal);
    // The wing's nudge keys: one tick of the arrows' move in that direction.
    void nudgePanTiltOnce(PanTiltPad::Arrow arrow);
    // The bank numbers under the wheels (1..8), in wheel order.
    const std::vector<QLabel*>& bankNumbers() const { return bankNumbers_; }

    // cmdUser_Click's bank: rebuilt from the selection and placed on the page.
    void buildAttributeWheels();
    // The colour picture's mode button, and the picture laid out on the Color page.
    void btnChangeColorMode_Click();
    void layoutColourPalettes();
    // One mouse-wheel notch (rotation +-120 a notch; keys: the modifier and
    // button word) on the control at the pointer stamp. True when a control took it.
    bool mouseWheel(int keys, int rotation);
    // The window's wheel hook hands every notch over the window to the dispatch.
    void mouseWheel(int32_t& MouseKeys, int32_t& Rotation, int32_t& Xpos, int32_t& Ypos) override;
    // The pointer stamp: the control last moved over (window pixels).
    QPoint stamp() const { return {localX, localY}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openRangePicker(int index) override;
    void clearWheels();
    void placeBankNumbers();
    void stampControl(const QWidget* control);
    bool pointInControl(const QWidget* control) const;

    void wireBottomButtons(frmPalettes& window);
    void showMacroPanel();
    void fillFixtureList();

    WheelBank bank_;
    std::unique_ptr<PanTiltPad> pad_;
    std::unique_ptr<ShapePanel> shapes_;
    JoystickPage* joystick_ = nullptr;
    MacroPanel macro_;
    MacroPanelView* macroView_ = nullptr;
    QMenu* clkFixtureList_ = nullptr;
    frmPalettes* window_ = nullptr;
    std::vector<Wheel*> wheels_; // index - 1, children of the page
    std::vector<QLabel*> bankNumbers_;
    int bankFirstWheel_ = 0; // the wing's fader bank starts here; 0 none labelled
    EncoderStrip* strip_ = nullptr;
    ColourPicture* pctColorPalette_ = nullptr;
    QPushButton* modeButton_ = nullptr;
    QCheckBox* whiteAmber_ = nullptr;
    int colorMode = 0;
    int localX = 0, localY = 0;
};

// Gives the running console's presets service these live controls (when
// it is the palette window's service).
void attachLiveControls(Shell& s);
