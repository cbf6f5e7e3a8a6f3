#pragma once
// The "Control Palette": sixteen category tabs above a page of preset
// buttons, the fine-adjust slider of a pressed preset, the bottom button row
// and the palette's menus. It mirrors the page model of presets/palettePage
// and recalls presets through the preset engine.

#include "presets/palettePage.h"
#include "presets/specialPages.h"

#include <QPointer>
#include <QFrame>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QVBoxLayout;
class PaletteLiveControls;

// One page button: a frame (its border colour tells the button's state)
// around the label that shows the preset's colour, picture or text.
class PaletteButton : public QFrame {
    Q_OBJECT
public:
    PaletteButton(int index, QWidget* page);
    int index() const { return index_; }
    QLabel* face = nullptr;
    // Border colour (blue-green-red, as stored) and width.
    void setBorder(int32_t colour, int width);
    int32_t borderColour() const { return colour_; }
    int borderWidth() const { return width_; }
    // Places the label's top-left corner at (left, top) twips.
    void placeAt(int32_t leftTwips, int32_t topTwips);
    int32_t leftTwips() const { return left_; }
    int32_t topTwips() const { return top_; }
    void showLook(const QString& caption);
    // The face shows a picture (a preset's .bmp or .ico), which takes the
    // presses as a picture does.
    bool showsPicture() const { return picture_; }
    // Shows a caption on the face, whole: its font shrinks until the wrapped
    // lines fit (a long name, or one long word, is never cut at the edges).
    void showCaption(const QString& caption);
    // Fits the caption shown on the face again in the face less a strip of
    // `height` at its bottom, where a label is printed over the face.
    void keepCaptionAbove(int height);

signals:
    void pressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void released(int index, Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int index_;
    int32_t colour_ = 0x80FF;
    int width_ = 3;
    int32_t left_ = 0, top_ = 0;
    bool picture_ = false;
    QString caption_; // as given to showCaption
};

class frmPalettes : public QWidget {
    Q_OBJECT
public:
    frmPalettes();
    ~frmPalettes() override;

    std::array<QPushButton*, 16> tabButtons{};
    QScrollArea* scroll = nullptr;
    QWidget* page = nullptr;
    PaletteButton* createNew = nullptr;            // element 0
    std::vector<PaletteButton*> presetButtons;     // elements 1..n (index - 1)
    std::vector<palettePage::PresetButton> model;  // the page's presets, same order
    QSlider* vsldrAdjust = nullptr;
    QLabel* lblPercentage = nullptr;
    QLabel* lblPropertyName = nullptr;
    QPushButton *Init = nullptr, *release = nullptr, *btnReleaseToInit = nullptr, *LampOn = nullptr, *LampOff = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu *clkPresetMenu = nullptr, *clkPresetMenuButton = nullptr, *clkTabMenu = nullptr;
    // "Delete Preset" and the groups' "Delete Group", locked by the user modes.
    QAction *deletePreset = nullptr, *deleteGroup = nullptr;
    void followProgrammingControls();

    QString paletteCurrentlyActive;
    QString clickedTabName;
    QString lastPresetPath;
    int lastPresetIndex = 0;
    int movingPresetIndex = 0;
    // The marked tab (its page is shown); -1 before the first.
    int markedTab() const { return marked; }
    // The page folder of the shown preset page; empty on other pages.
    QString pageFolder() const { return folder; }

    // Tabs.
    void openTab(int index);
    // The Matrix tab's second half: the pixel matrix window on the layout's matrix.
    void openMatrixWindow();
    void cmdColor_Click() { openTab(0); }
    // The preset page built again in full, or only re-evaluated for a new selection.
    void buildPresetPage(bool refreshOnly);
    void refreshButtons();
    void updateCurrentActivePalettePreset();
    // Regeneration: "6" deletes the presets first, "7" keeps them, "2" does nothing.
    void createPalletes(const QString& answer);
    void clkCreatePalettesFiles_Click();

    // A press and a release on button index (0: the create-new button): the
    // label's press (a preset's fine adjust and the wing's highlight, as the
    // wing's keys press), and the picture's (a preset's picture face, a
    // shape's or chase's thumbnail, the create-new button).
    void imgProperty_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void Image1_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // A mouse press on a button's face: the picture's press where it shows one.
    void facePressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void imgProperty_MouseUp(int index, Qt::MouseButton button);
    bool setupPresetAdjust(int index);
    void vsldrAdjust_Scroll();

    // Menu commands.
    void clkMovePresetPosition_Click();
    void clkResetPresetPositions_Click();
    void clkDeletePreset_Click();
    void clkCreateButtonFromPreset_Click();
    void clkRenameTab_Click();

    // The pointer on the bare page (twips): moves a button being placed.
    void pageMouseMove(int32_t xTwips, int32_t yTwips);
    // A press on the bare window, `windowY` pixels below its top: the right
    // button offers the fixture groups, the left one ends a move or, in the
    // window's bottom fifth, offers the fixture list (neither on the Live tab).
    void Form_MouseDown(Qt::MouseButton button, int windowY, const QPoint& globalAt);

    // Below the top bar and the console band (so the band's GO and REC stay
    // in sight), half the screen high and a little under half wide.
    void placeBelowTopBar();
    // The top bar's window placement: this height (twips, frame included),
    // the width kept, directly under the top bar and the band at the left
    // screen edge.
    void changeTODualView(int32_t heightTwips);

    // ---- The control wing (paletteWing.cpp) ----
    // A MIDI message (channel code, note, velocity texts); true when handled.
    bool recieveMidiNote(const QString& theChannel, const QString& thenote, const QString& velocity);
    // Lights the wing's page key of a tab (16 + tab), the others dark.
    void turnMidiDisplay(int exceptFor);
    // The wing's highlight on the page (step keys, select, delete).
    void moveNextHighLight();
    void movePreviousHighLight();
    void pressHighlightedPreset();
    void deleteHighlightedPreset();
    void refreshAfterPresetRelease();
    int getHighlightedPreset() const;
    // The shown presets' labels (their first channel's name, on the
    // attribute pages), pad numbers under them and the pad keys' lamps.
    void paintPresetLabels();
    // Whether button i (1..) of the page is shown (the selection can use it).
    bool presetShown(int index) const;
    std::vector<QLabel*> padNumbers;
    // On the preset's face, so they go with it.
    std::vector<QPointer<QLabel>> presetLabels;
    // Removes the labels and pad numbers printed on the page.
    void clearPrintedTexts();
    bool wingShift = false;
    // The Faders page's bank of eight wheels the wing's strips work (1..3).
    int faderBank = 1;
    // Numbers the wheels of that bank (with a wing, on the Faders page).
    void labelWingFaderBank();
    // The wing's mode lamps: "palettes" lights the select key, "joystick"
    // the step-size and strip pause keys; empty finds "joystick" when the
    // Position tab is marked in the main window's wheel mode. Returns the mode shown.
    static QString showActiveWheels(QString turnOn, bool positionTabMarked);

    // ---- The pages of groups, shapes, RGB chases and live playbacks (frmPalettesPages.cpp) ----
    // The shown page's buttons, in the order of presetButtons.
    std::vector<palettePage::PageButton> pageButtons;
    bool liveMode = false;
    QPointer<QSpinBox> txtOffsetValue; // the step shift of the shape button last pressed
    QMenu *clkGroups = nullptr, *clkShapes = nullptr, *clkRGBMenu = nullptr;
    void cmdGroups_Click() { openTab(8); }
    void cmdMovements_Click() { openTab(9); }
    void cmdRGB_Click() { openTab(10); }
    void cmdMisc4_Click() { openTab(15); }
    void buildGroupPage();
    void highlightSelectedGroups(bool shiftHeld);
    void buildShapePage();
    void loadShape(int index);
    // The offset editor's arrows: the shape keeps the new step shift and starts again with it.
    void udOffset_Click();
    void buildRgbEffectPage();
    void buildLivePage();
    void setLiveMode(bool on);
    void clearLivePresets(int index, bool all);
    // A shape button: the stored shape is written into the current playback
    // for the selected heads (in place of its steps, or after its last step
    // with a modifier held), faded into from the live output, recorded as the
    // playback's "@name" m-fx event, shifted from head to head and run as a chase.
    void activateShape(int index, bool append);
    void activateRgbEffect(int index);
    void clkDeleteGroup_Click();
    void clkRenameGroup_Click();
    void clkCreateGroupFromSelectedFixtures_Click();
    void clkDeleteShapeShortcut_Click();
    void clkDeleteRGBProfile_Click();
    void clkEditRGBProfile_Click();
    // The Add Preset dialog for the marked page, and the preset data window shown or hidden.
    void clkAddPreset_Click();
    void clkShowPresetDataList_Click();
    void clkPresetCurrentLook_Click();
    void clkChangePresetrepresetation_Click();
    // ---- For the live controls (attribute wheels, encoders, colour picture) ----
    static constexpr int fadersTab = 11;
    static constexpr int joystickTab = 12;
    static constexpr int matrixTab = 13;
    PaletteLiveControls* liveControls();
    // Adds a strip between the page and the bottom button row.
    void addStripAboveButtons(QWidget* strip);
    // The page's visible width in twips (what rows of controls wrap within).
    int32_t pageWidthTwips() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    // The height to take for `wanted` pixels (frame included): no more than
    // the room under the band, where the window would leave the screen.
    int heightUnderTheBand(int wanted) const;
    void markTab(int index);
    void clearPalettePage();
    void setPresetButtonsEnabled(bool enabled);
    palettePage::Selection selection() const;
    PaletteButton* buttonAt(int index) const;
    bool wingAttached() const;
    // Pages other than preset pages: a press handled there (true), or not such a page.
    bool pagePress(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool picture);
    // The create-new button's action on the page shown.
    void createNewAction(bool picture);
    void recallPreset(PaletteButton& b, QString alias, QString preset);
    // The page's popup menu that a right press on the create-new button
    // shows before its own action; null on the pages that have none there.
    QMenu* createNewPopup() const;
    void openSpecialPage(int index);
    void showPageButtons(std::vector<palettePage::PageButton> buttons, bool pictures, const QString& createNewTip);
    void makePageMenus();
    QAction* showPresetDataAction = nullptr;
    int marked = -1;
    QString folder;
    QVBoxLayout* outerLayout = nullptr;
    // A selection change came while the window was hidden.
    bool selectionMissed = false;
    // What the release buttons' colour shows: 1 a selection, 0 none, -1 not yet painted.
    int releaseShowsSelection = -1;
};
