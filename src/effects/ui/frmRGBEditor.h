#pragma once
// "L.E.D. / RGB Editor": the window of the RGB chase generator (RgbChase).
// The operator builds a list of colours (one coloured label per colour; a
// click removes it), sets the number of steps, the phase offset and the
// fixture offset, and "Create Chase" writes the chase into the current
// playback for the selected fixtures. Its menu keeps the settings as .YCP
// profiles with a 40 x 40 thumbnail of the preview strip. A singleton
// (form<frmRGBEditor>()), shown modeless and on top; closing it unloads it.

#include <QWidget>
#include <cstdint>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenuBar;
class QPushButton;
class QSlider;
class RgbChase;

// The preview strip: one horizontal band per colour, in list order.
class RgbStrip : public QWidget {
public:
    explicit RgbStrip(QWidget* parent = nullptr);
    void setColours(std::vector<int32_t> colours);
    const std::vector<int32_t>& colours() const { return bands; }
    // The strip drawn from its top-left corner into a 40 x 40 picture, as a bitmap file.
    QByteArray thumbnailBmp() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& p) const;
    std::vector<int32_t> bands; // red in the lowest byte
};

class frmRGBEditor : public QWidget {
public:
    explicit frmRGBEditor(QWidget* parent = nullptr);
    ~frmRGBEditor() override;

    RgbChase& engine;

    // The "Create Chase" mark: red (255) when the chase is out of date, green (32768) once created.
    static constexpr int32_t outOfDate = 255, upToDate = 32768;
    int32_t createMark() const { return mark; }

    // Window activation: the slider ranges follow the colours and the selection.
    void Form_Activate();
    // "+ COLOR": the colour dialog; a cancel adds nothing.
    void cmdAddColor_Click();
    // A click on colour label i (1-based) removes that colour.
    void lblColor_Click(int i);
    // "Create Chase".
    void cmdCreateChase_Click();
    // The menu: "Clear Profile", "Load Profile ", "Save Profile To Palette".
    void clkClearProfile_Click();
    // Loads a profile; an empty name asks for it with the open dialog.
    void openRGBShortcut(const QString& sentFilename);
    void saveRGBShortcut();

    // Slider handlers.
    void stepsScroll();
    void stepsChange();
    void phaseScroll();
    void fixtureOffsetScroll();
    void listScroll();

    QMenuBar* menuBar = nullptr;
    QAction *clkClearProfile = nullptr, *clkLoadRGBProfile = nullptr, *clkSaveRGBProfile = nullptr;
    QLabel* lclColors = nullptr;
    QFrame* colorFrame = nullptr;
    std::vector<QPushButton*> lblColor; // [0] is the template, never shown
    QSlider* VSlider1 = nullptr;
    RgbStrip* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;
    QPushButton *cmdAddColor = nullptr, *cmdCreateChase = nullptr;
    QSlider *hsldrNumberOfSteps = nullptr, *hsldrPhaseOffset = nullptr, *hsldrFixtureOffset = nullptr;
    QLabel *lblSteps = nullptr, *lblPahseOffsetNumber = nullptr, *lblFixtureOffset = nullptr;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void refreshColorList();
    void applyProfileToSliders();
    void setSliderRanges();
    int32_t countSelectedFixtures() const;
    void setMark(int32_t colour);
    int32_t mark = outOfDate;
    int32_t lastColour = 0; // the colour dialog starts at the colour chosen last
};

class Shell;
// Attaches the RGB editor to the effects engine (called when effects start).
void attachRgbEditor(Shell& s);
