#pragma once
// The shortcut page window: the page tabs above, the buttons of the shown
// page at their stored places (twips, 15 to the pixel) over the group
// rectangles, and the page, button and group menus. It mirrors the engine
// (ShortcutPages) and hands it the operator's input.

#include "shell/ui/twips.h"
#include "shortcuts/shortcutPages.h"

#include <QPixmap>
#include <QWidget>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QFrame;
class QSlider;

class frmSequenceShortcuts : public QWidget {
    Q_OBJECT
public:
    frmSequenceShortcuts();
    ~frmSequenceShortcuts() override;
    ShortcutPages& engine();
    // Opens the window: loads the pages the first time.
    void open();
    // The page area (buttons and groups) and the scroll area it lies in, for tests.
    QWidget* pageArea() const { return area; }
    class QScrollArea* pageScroller() const { return pageScroll; }
    // The row of page tabs, which scrolls where they do not all fit.
    class QScrollArea* tabScroller() const { return tabScroll; }
    QPushButton* pageButton(int index) const;
    QPushButton* tab(int index) const;
    // The page press mode's tool button, a group's dimmer and cursor outline (1..10).
    QPushButton* modeButton() const { return cmdLockorStack; }
    QSlider* groupDimmer(int group) const;
    QFrame* groupHighlight(int group) const;
    // The face text of a button: its name (on two lines when it does not fit
    // on one), "FADING OUT" while it fades, the lock and audio marks of a
    // playing one. Its shortcut stands apart at the foot of the face.
    static QString faceText(const PageButton& b, bool nameFits);
    // Redraws tabs, buttons and groups from the engine.
    void mirror();
    // The expand/shrink arrow: the window tall (0.84 of the screen) or
    // normal (0.625), remembered in ylc.ini; nothing in the play-only modes.
    void cmdSizeUpDown_Click();
    // The bottom tool strip's arrow: hides or shows the tap tools, remembered in ylc.ini.
    void cmdShowHideBottom_Click();
    // "Move/Copy Button " of the button menu: the copy / move dialog for the
    // button the menu was opened on, just below that button.
    void clkMoveShortcutPage_Click();
    // The page's background picture: background.jpg, else background.bmp, of the program folder.
    void loadBackImage();
    const QPixmap& background() const { return backgroundPicture; }
    class QToolButton* cmdSizeUpDown = nullptr;
    class QToolButton* cmdShowHideBottom = nullptr;
    static constexpr double normalShare = 0.625, expandedShare = 0.84;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Keys press the buttons bound to them (held keys do not repeat the press).
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void buttonMenu(const ShortcutPages::MenuRequest& request);
    bool buttonEvent(int index, QEvent* event);
    void pageMenu(int index, const QPoint& at);
    void groupMenu(const QPoint& areaPoint);
    void showEmbeddedPresetData(int index);
    static void showShortcutLabel(QPushButton* b, const QString& label);
    static int px(double length) { return int(length / twips::perPixel); }
    // Where a button or group whose corner is stored at (left, top) twips is drawn on the page.
    static QPoint shownAt(double left, double top);
    // The new-button area's width on the page, in twips.
    static constexpr int newButtonAreaWidth = 1800;
    QHBoxLayout* topRow = nullptr;
    QHBoxLayout* tabRow = nullptr;
    class QScrollArea* tabScroll = nullptr;
    int tabInSight = 0;
    void fitTabRow();
    // The page's least height, less the tab row's scroll bar while it shows.
    static constexpr int pageLeastHeight = 260;
    std::vector<QPushButton*> tabs;
    class QScrollArea* pageScroll = nullptr;
    QWidget* area = nullptr;
    std::vector<QPushButton*> buttons;
    std::vector<QFrame*> groupFrames;
    std::vector<QSlider*> dimmers;
    std::vector<QFrame*> highlights;
    std::vector<class QLabel*> groupNames;
    QPixmap backgroundPicture;
    static bool expandedSetting();
    static int expandThreshold();
    void applyBottomToolsSetting();
    QPushButton* cmdLockorStack = nullptr;
    void paintGrandMaster(int value);
    void placeGrandMasterControls();
    // The page's size follows what the window shows of it, so a new button
    // is placed where the window shows it.
    void measurePage();
    void fitPageToContent();
    void hidePointer(bool hide);
    void pointerToDroppedButton(int index);
    bool pointerHidden = false;
    QWidget* grandMasterBox = nullptr;

public:
    // The master dimmer (0..100, the grand master) and its caption.
    QSlider* sldrGrandMaster = nullptr;
    class QLabel* lblGrandMaster = nullptr;
    void sldrGrandMaster_Scroll(int value);
    // The grand master moved elsewhere (the page submasters, the top bar,
    // MIDI, the web remote): the Master Dimmer stands and greys at it.
    void showGrandMaster(int value);
    // The auto-pilot panel.
    class QListWidget* lstSequences = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdTime = nullptr;
    QPushButton* cmdBeats = nullptr;
    class QLineEdit* txtTime = nullptr;
    class QLineEdit* txtBeats = nullptr;
    // The boxes' up-down arrows.
    class QToolButton* UdTimeUp = nullptr;
    class QToolButton* UdTimeDown = nullptr;
    class QToolButton* UdBeatUp = nullptr;
    class QToolButton* UdBeatDown = nullptr;
    // The trigger settings beside the panel: Tap Sync and Trigger Settings.
    QFrame* frmTapSync = nullptr;
    QPushButton* cmdTap = nullptr;
    QPushButton* cmdSettings = nullptr;
    // The new-button area at the page's lower right, flashed while a new button waits there.
    class QLabel* lblNewButton = nullptr;

private:
    void mirrorAutoPilot();
    bool started = false;
};

// The copy / move dialog of a button.
class frmSequencePageOptions : public QWidget {
    Q_OBJECT
public:
    frmSequencePageOptions(const QString& sourcePage, const QString& buttonName, const QStringList& pages,
                           QWidget* owner);
    class QLineEdit* txtSequenceName = nullptr;
    class QComboBox* cmdPageList = nullptr;
    QString currentPageName;
    void cmdMove_Click();
};
