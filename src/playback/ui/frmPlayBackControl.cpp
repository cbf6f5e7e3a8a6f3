// The playback window's controls, menus, view modes and shortcut panel; the
// step grid's editing is in playbackGridEdit.cpp. The window takes the
// object name "playback<n>" of its playback, so the frame colours the active
// one through a style sheet that names it and the controls inside keep their
// own colours. REC, REC + and B/O act on this window's playback, whichever
// playback is current.

#include "playback/ui/frmPlayBackControl.h"

#include "playback/playbackEngine.h"
#include "playback/playbackFrame.h"
#include "platform/prompts.h"
#include "playback/shortcutPanel.h"
#include "playback/ui/toolbarIcons.h"
#include "shell/services/schedulerService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/ui/Main.h"
#include "shell/ui/shortcutKeys.h"
#include "shell/ui/tableColumns.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowRegistry.h"
#include "playback/sequenceFileIo.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/supportService.h"
#include "shell/shell.h"

#include <QButtonGroup>
#include <QCursor>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QGroupBox>
#include <QScrollArea>
#include <QActionGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A range of 0 to 0 pins the slider until refreshFromEngine gives it the length of the current
// fade or delay.
QSlider* progressSlider(QWidget* parent, const QString& name) {
    auto* s = new QSlider(Qt::Vertical, parent);
    s->setObjectName(name);
    s->setRange(0, 0);
    return s;
}

// Slider ends are int, so the ticks are capped at 2.0e9, below the int limit of 2147483647,
// because converting a larger float would be undefined. Zero, negative and not-a-number ticks fail
// the comparison and give 0, a slider that cannot move.
int sliderRange(float ticks) { return ticks > 0 ? int(std::min(ticks, 2.0e9f)) : 0; }

using miscGlobalFunctions::setStyleSheetIfChanged;

// The number holds red in its lowest byte, then green, then blue, the reverse of the usual web
// order. So 255 is red, 16711680 (hex FF0000) is blue, and 33023 (hex 80FF) splits into 255, 128,
// 0, an orange.
QString colourStyle(int bgr) {
    return QStringLiteral("background-color: rgb(%1,%2,%3)").arg(bgr & 0xff).arg((bgr >> 8) & 0xff).arg((bgr >> 16) & 0xff);
}

// The order here is the column order displaySequenceData fills by number, and the widths below
// follow it too; a column added or moved must change in all three places.
const char* const gridHeaders[] = {"Step", "SceneName", "Fade Up", "Fade Down", "Delay Up", "Delay Down",
                                   "Next Scene", "Follow Time", "Command"};
// Fifteen twips make one pixel, so 1200 for the scene name is 80 pixels.
const int gridWidthsTwips[] = {400, 1200, 650, 825, 700, 875, 850, 850, 950};

} // namespace

// The explicit white keeps a cell from taking the window colour that setBackColour gives the
// table. The table owns the cell once setItem receives it and deletes the one it replaces.
QTableWidgetItem* gridCell(const QString& text) {
    auto* cell = new QTableWidgetItem(text);
    cell->setBackground(Qt::white);
    return cell;
}

// Formats seconds with at least two digits before the point and one or two after it: 2 becomes
// 02.0, 0.25 becomes 00.25, 12.5 stays 12.5 and -1.5 becomes -01.5.
QString sequenceTimeText(float seconds) {
    QString text = QString::number(double(seconds), 'f', 2);
    // Two decimals are always produced and one zero at most is dropped, so 2.00 keeps its 2.0 and
    // never ends in a bare point.
    if (text.endsWith(QLatin1Char('0'))) text.chop(1);
    // The sign comes off first, so that the position of the point counts digits alone; with the
    // sign on, -1.5 would pass for a number of two digits.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) text.remove(0, 1);
    if (text.indexOf(QLatin1Char('.')) < 2) text.prepend(QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

// Builds the widgets, then the layouts, the signal connections and the menus, and only then
// attaches to the engine and copies its state in. Later steps use pointers set by earlier ones, so
// new widgets belong before the layouts that hold them.
frmPlayBackControl::frmPlayBackControl(PlaybackEngine& engine, QWidget* parent)
    : QWidget(parent), eng(engine) {
    setAttribute(Qt::WA_StyledBackground);
    // A click on the background gives the window the keys.
    setFocusPolicy(Qt::ClickFocus);
    // Gives the window its object name at once, since the style sheet selects the window by that
    // name. The shortcut panel and the grid do not exist yet and get their colour near the end of
    // the constructor.
    followPlaybackNumber();

    cmdGo = new QPushButton(QStringLiteral("GO"), this);
    cmdBack = new QPushButton(QStringLiteral("<<"), this);
    cmdFoward = new QPushButton(QStringLiteral(">>"), this);
    cmdPause = new QPushButton(QStringLiteral("Pause"), this);
    cmdClear = new QPushButton(QStringLiteral("Stop"), this);
    cmbBeatSync = new QPushButton(QStringLiteral("Beat"), this);
    cmbBeatSync->setToolTip(QStringLiteral("Tap to the Tempo to change Fadetimes for Active Playback"));
    // The filter is there for the right mouse button, which a push button does not report as a
    // click: eventFilter turns it into hold and go on.
    cmbBeatSync->installEventFilter(this);
    cmdGo->installEventFilter(this);
    // Recording into this playback and its own blackout, under the transport.
    const auto named = [this](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        return b;
    };
    cmdRecordScene = named("cmdRecordScene", QStringLiteral("REC"), QStringLiteral("Record Over current scene"));
    cmdRecordAndAddScene =
        named("cmdRecordAndAddScene", QStringLiteral("REC +"), QStringLiteral("Record scene and add new scene"));
    cmdBlackOut = named("cmdBlackOut", QStringLiteral("B/O"), QStringLiteral("Black Out all Fixtures controlled By This Playback"));
    const char* modeTexts[] = {"Auto Trigger", "Play Trigger", "Audio"};
    // The ids 0 to 2 are the engine's mode numbers as well as the indexes into optMode, so the
    // order of the captions is part of the meaning.
    modeGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optMode[i] = new QRadioButton(QString::fromLatin1(modeTexts[i]), this);
        modeGroup->addButton(optMode[i], i);
    }
    sliderDimmer = new QSlider(Qt::Vertical, this);
    // The range must be set before the value: a new slider ends at 99 and would cut 100 down to
    // that.
    sliderDimmer->setRange(0, 100);
    sliderDimmer->setValue(100);
    vsliderFadeTime = new QSlider(Qt::Vertical, this);
    // Only a starting range; refreshFromEngine replaces the upper end with the engine's own
    // maximum.
    vsliderFadeTime->setRange(0, 5000);
    pbDelayIn = progressSlider(this, QStringLiteral("pbDelayIn"));
    pbDelayOut = progressSlider(this, QStringLiteral("pbDelayOut"));
    pbFadeIn = progressSlider(this, QStringLiteral("pbFadeIn"));
    pbFadeOut = progressSlider(this, QStringLiteral("pbFadeOut"));
    lblStepNumber = new QLabel(QStringLiteral("0"), this);
    lblBPM = new QLabel(this);
    chkUseMotionfade = new QCheckBox(QStringLiteral("Motionfade"), this);
    ckForceFadeTime = new QCheckBox(QStringLiteral("Use Fadetime"), this);
    msfgSequenceDetail = new QTableWidget(this);
    msfgSequenceDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msfgSequenceDetail->verticalHeader()->hide();
    msfgSequenceDetail->horizontalHeader()->hide();
    // The headings are the grid's first row; each column as wide as designed
    // or as its texts need.
    tableColumns::keepFitted(msfgSequenceDetail, [](int col) { return col < 9 ? gridWidthsTwips[col] / 15 : 0; });
    buildSceneNameBox();

    auto* transport = new QHBoxLayout;
    for (QPushButton* b : {cmdBack, cmdGo, cmdFoward, cmdPause, cmdClear, cmbBeatSync}) transport->addWidget(b);
    auto* recording = new QHBoxLayout;
    for (QPushButton* b : {cmdRecordScene, cmdRecordAndAddScene, cmdBlackOut}) recording->addWidget(b);
    auto* modes = new QVBoxLayout;
    for (QRadioButton* r : optMode) modes->addWidget(r);
    modes->addWidget(chkUseMotionfade);
    modes->addWidget(ckForceFadeTime);
    modes->addWidget(lblStepNumber);
    modes->addWidget(lblBPM);
    auto* sliders = new QHBoxLayout;
    auto* dimmerColumn = new QVBoxLayout;
    dimmerColumn->addWidget(new QLabel(QStringLiteral("PlayBack Dimmer"), this));
    dimmerColumn->addWidget(sliderDimmer);
    sliders->addLayout(dimmerColumn);
    for (QSlider* s : {vsliderFadeTime, pbDelayIn, pbFadeIn, pbDelayOut, pbFadeOut}) sliders->addWidget(s);
    sliders->addLayout(modes);
    auto* left = new QVBoxLayout;
    left->addLayout(transport);
    left->addLayout(recording);
    left->addLayout(sliders);
    auto* root = new QHBoxLayout(this);
    menuBar = new QMenuBar(this);
    root->addLayout(left);
    root->addWidget(msfgSequenceDetail, 1);
    frmShorstcuts = new QGroupBox(QStringLiteral("Playback Shortcuts"), this);
    frmShorstcuts->setObjectName(QStringLiteral("frmShorstcuts"));
    auto* scroll = new QScrollArea(frmShorstcuts);
    // Created without a parent because setWidget hands it to the scroll area, which deletes it.
    shortcutCanvas = new QWidget;
    scroll->setWidget(shortcutCanvas);
    // The buttons stand on the panel's own colour.
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which switches the background filling of its widget on.
    shortcutCanvas->setAutoFillBackground(false);
    auto* panelLayout = new QVBoxLayout(frmShorstcuts);
    panelLayout->addWidget(scroll);
    // Four buttons wide at least: the window with its panel still fits a
    // screen 1024 pixels wide, and the panel scrolls to the others.
    frmShorstcuts->setMinimumWidth(4 * shortcutPanel::buttonWidth / 15 + 30);
    frmShorstcuts->hide();
    root->addWidget(frmShorstcuts, 1);

    connect(cmdGo, &QPushButton::clicked, this, [this] { eng.cmdGo_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { eng.cmdBack_Click(); });
    connect(cmdFoward, &QPushButton::clicked, this, [this] { eng.cmdFoward_Click(); });
    connect(cmdPause, &QPushButton::clicked, this, [this] { eng.cmdPause_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] {
        eng.stopOrEndRelease();
        // The button pages read their faces again, as after the band's STOP.
        PlaybackEngine::pagesReadFacesAgain();
    });
    connect(cmbBeatSync, &QPushButton::clicked, this, [this] { eng.cmbBeatSync_Click(); });
    connect(cmdRecordScene, &QPushButton::clicked, this, [this] { cmdRecordScene_Click(); });
    connect(cmdRecordAndAddScene, &QPushButton::clicked, this, [this] { cmdRecordAndAddScene_Click(); });
    connect(cmdBlackOut, &QPushButton::clicked, this, [this] { eng.blackOutMyControlledShutters(false, false, false, false); });
    // idClicked comes from the operator's clicks only, so the setChecked call in refreshFromEngine
    // does not run the engine's mode change again.
    connect(modeGroup, &QButtonGroup::idClicked, this, [this](int id) { eng.optMode_Click(id); });
    // The mirroring flag tells the operator's movement from refreshFromEngine writing the engine's
    // own value back. Without it a mirrored value would return to the engine as a new command.
    connect(sliderDimmer, &QSlider::valueChanged, this, [this](int v) {
        if (!mirroring) eng.changeDimmerValue(v);
    });
    connect(vsliderFadeTime, &QSlider::valueChanged, this, [this](int v) {
        if (mirroring) return;
        // The value is stored first because the scroll call carries no argument.
        eng.state.vsliderFadeTime = v;
        eng.vsliderFadeTime_Scroll();
    });
    connect(chkUseMotionfade, &QCheckBox::toggled, this, [this](bool on) {
        if (mirroring) return;
        eng.state.useMotionfade = on;
        // The band's "Fade Scenes" box shows the current playback's.
        if (shell().state.currentPlayback == eng.state.myPlaybackNumber) shell().mainWindowDisplays().mainFadeScenes(on);
    });
    // The "Use Fadetime" box is mirrored only; a click does nothing.
    connect(ckForceFadeTime, &QCheckBox::clicked, this, [this] { refreshFromEngine(); });

    // The progress sliders double as a manual crossfader: pressing a fade
    // slider holds the playback, dragging one sets its fade or delay by hand.
    for (QSlider* s : {pbFadeIn, pbFadeOut, pbDelayIn, pbDelayOut}) s->setEnabled(true);
    // Only the two fade sliders stop the playback when pressed; the delay sliders take a new value
    // while it goes on running.
    for (QSlider* s : {pbFadeIn, pbFadeOut}) {
        connect(s, &QSlider::sliderPressed, this, [this] {
            eng.state.setRunning(false);
            refreshFromEngine();
        });
    }
    // sliderMoved is sent while the operator drags and not by setValue, which is why these four
    // sliders need no signal blocker in refreshFromEngine.
    connect(pbFadeIn, &QSlider::sliderMoved, this, [this](int v) {
        if (!mirroring) eng.pbFadeIn_Scroll(v);
    });
    connect(pbFadeOut, &QSlider::sliderMoved, this, [this](int v) {
        if (!mirroring) eng.pbFadeOut_Scroll(v);
    });
    connect(pbDelayIn, &QSlider::sliderMoved, this, [this](int v) {
        if (!mirroring) eng.pbDelayIn_Scroll(v);
    });
    connect(pbDelayOut, &QSlider::sliderMoved, this, [this](int v) {
        if (!mirroring) eng.pbDelayOut_Scroll(v);
    });
    // Repeated now that the panel and the grid exist, because the call made through
    // followPlaybackNumber came before them.
    setBackColour(backColour);
    buildMenus();
    buildViewMenu();
    root->setMenuBar(menuBar);
    // Attached only after the widgets and menus are complete, so that whatever the engine calls on
    // its view finds them. The destructor takes the link away again.
    eng.setView(this);
    refreshFromEngine();
    displaySequenceData();
}

// These three menus are popups and do not hang on the menu bar: the first opens on a left click on
// the background, the second on a right click on a shortcut button, the third through showMenu.
// The button menu acts on the index that the right click stored.
void frmPlayBackControl::buildMenus() {
    clkMenu = new QMenu(QStringLiteral("Menu"), this);
    clkMenu->setObjectName(QStringLiteral("clkMenu"));
    clkMenu->addAction(QStringLiteral("Load Seqence Cuelist"), this, [this] { loadSequence(); });
    clkMenu->addAction(QStringLiteral("Clear Current Sequence/ Start New Sequence"), this,
                       [this] { eng.clkStartnewSequence_Click(); });
    clkMenu->addAction(QStringLiteral("Save Changes to current Sequence Cuelist"), this,
                       [this] { clkSaveChangesToSequence_Click(); });
    clkMenu->addAction(QStringLiteral("Rename/Name Playback Alias"), this,
                       [this] { shell().support().namePlayback(eng.myPlaybackNumber()); });
    clkMenu->addAction(QStringLiteral("Hide Playback Control"), this, [this] { eng.clkClosePlaybackControl_Click(); });
    clkMenu->addAction(QStringLiteral("Exit Program"));

    clkButtonMenu = new QMenu(QStringLiteral("Button Mneu"), this);
    clkButtonMenu->addAction(QStringLiteral("Delete Sequence File"), this, [this] {
        // The stored index may be -1 or lie past the end when the panel was rebuilt with fewer
        // buttons after the right click, so every entry of this menu checks it before use.
        if (shortcutMenuButton < 0 || size_t(shortcutMenuButton) >= cmdShortcut.size()) return;
        // The answer is not needed: the rebuild that follows lists the files that are there, so a
        // cancelled deletion shows the same buttons. Buttons that had been dragged return to their
        // computed places.
        shortcutPanel::deleteSequenceFile(cmdShortcut[size_t(shortcutMenuButton)]->toolTip());
        loadShortcutsOnFrame();
    });
    clkButtonMenu->addAction(QStringLiteral("Rename Sequence File"), this, [this] {
        if (shortcutMenuButton < 0 || size_t(shortcutMenuButton) >= cmdShortcut.size()) return;
        // The text-entry dialog renames the file and rebuilds every playback's buttons.
        shell().support().renamePlaybackSequence(cmdShortcut[size_t(shortcutMenuButton)]->toolTip());
    });
    clkButtonMenu->addAction(QStringLiteral("Move Sequence Shortcut"), this, [this] { clkMoveSequenceShortcut_Click(); });

    clkRemoteMenu = new QMenu(QStringLiteral("RemoteMenu"), this);
    clkRemoteMenu->setObjectName(QStringLiteral("clkRemoteMenu"));
    clkRemoteMenu->addAction(QStringLiteral("Load Sequence Cuelist"), this, [this] { loadSequence(); });
    clkRemoteMenu->addAction(QStringLiteral("Play"), this, [this] { eng.cmdGo_Click(); });
    clkRemoteMenu->addAction(QStringLiteral("Stop"), this, [this] { eng.clkStop_Click(); });
}

// The four view entries stand for the four combinations of the flags showSequenceData and
// compactView. Their check marks are set from those flags by applyPlaybackViewMode.
void frmPlayBackControl::buildViewMenu() {
    mnuView = menuBar->addMenu(QStringLiteral("View"));
    mlstPlayback = mnuView->addMenu(QStringLiteral("Show Loaded Playbacks"));
    // The list of playbacks is filled anew at each opening, so it need not follow windows that are
    // shown, hidden or renamed in between.
    connect(mnuView, &QMenu::aboutToShow, this, [this] { clkView_Click(); });
    mnuView->addAction(QStringLiteral("Show Main Window"), this, [] {
        Main& main = form<Main>();
        main.show();
        main.activateWindow();
    });
    // Arranging works on the area the window lies in; a window outside such an area has no
    // neighbours to arrange, and the call does nothing.
    auto arrange = [this](bool cascade) {
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (!sub || !sub->mdiArea()) return;
        if (cascade) sub->mdiArea()->cascadeSubWindows();
        else sub->mdiArea()->tileSubWindows();
    };
    mnuView->addAction(QStringLiteral("Auto Arrange Windows Cascade"), this, [arrange] { arrange(true); });
    mnuView->addAction(QStringLiteral("Auto Arrange Windows Best Fit"), this, [arrange] { arrange(false); });
    clkShowShortcuts = mnuView->addAction(QStringLiteral("Show Playback Sequence Shortcuts"), this,
                                          [this] { clkShowShortcuts_Click(); });
    clkShowShortcuts->setCheckable(true);
    // The wide mode shows the step grid: the shortcut panel, which would take
    // the grid's place there, goes.
    clkDisplaySequence = mnuView->addAction(QStringLiteral("Display Sequence/Cuelist Data"), this, [this] {
        eng.state.showPlaybackShortcuts = false;
        setPlaybackViewMode(true, false);
    });
    clkDefaultView = mnuView->addAction(QStringLiteral("Default View"), this, [this] { setPlaybackViewMode(false, false); });
    clkCompactView = mnuView->addAction(QStringLiteral("Compact View"), this, [this] { setPlaybackViewMode(false, true); });
    clkMicroViewMode = mnuView->addAction(QStringLiteral("Micro Mode"), this, [this] { setPlaybackViewMode(true, true); });
    // A click flips the mark of the clicked entry by itself, so choosing the mode already in use
    // would clear it; applyPlaybackViewMode then sets all four marks again.
    for (QAction* a : {clkDisplaySequence, clkDefaultView, clkCompactView, clkMicroViewMode}) a->setCheckable(true);
}

void frmPlayBackControl::clkView_Click() {
    // Clearing a menu also deletes the actions it owns, so entries of earlier openings do not pile
    // up.
    mlstPlayback->clear();
    PlaybackFrame& frame = playbackFrame();
    for (int32_t i = 1; i <= frame.DocumentCount(); ++i) {
        // Slots are counted from 1, and a slot may be empty, so the pointer is tested before its
        // window is asked.
        const PlaybackWindowSlot* slot = frame.slotAt(i);
        if (!slot || !slot->visible()) continue;
        // The entry keeps its playback's number: the list skips hidden
        // windows, so its position is no slot index.
        const int32_t number = slot->engine().myPlaybackNumber();
        mlstPlayback->addAction(slot->caption(), this, [number] { shell().playbackViews().showPlayback(number); });
    }
}

// Throws all the buttons away and builds them again from the shortcut files. Pointers to buttons
// must not be kept across a call, and positions given by dragging are lost.
void frmPlayBackControl::loadShortcutsOnFrame() {
    // The frame rebuilds every panel after a show load; a window whose panel
    // is off keeps it out of its layout rather than widening for it.
    frmShorstcuts->setVisible(eng.state.showPlaybackShortcuts);
    // Both hold plain pointers to the buttons deleted next. If they stayed, a new button created
    // at an old address would count as movable.
    movableButtons.clear();
    draggedButton = nullptr;
    for (QPushButton* b : cmdShortcut) delete b;
    cmdShortcut.clear();
    // One place is computed for each entry, so the same index is valid in both lists.
    const QStringList entries = shortcutPanel::panelEntries(eng.myPlaybackNumber());
    const auto places = shortcutPanel::buttonPlaces(int32_t(entries.size()));
    for (qsizetype k = 0; k < entries.size(); ++k) {
        // The backslashes become slashes so that QFileInfo sees the folders on every platform.
        // Only the last ending is cut: Show\Intro.v2.YSQ gives the caption Intro.v2.
        auto* b = new QPushButton(QFileInfo(QString(entries[k]).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName(),
                                  shortcutCanvas);
        // The tool tip is more than a hint: it is the button's key, the path relative to the
        // Sequences folder. Loading, deleting, renaming and lighting a button all read it back, so
        // its text must stay exactly this path.
        b->setToolTip(entries[k]);
        // Places come in twips and are cut to whole pixels. The first button stands at 75, 60,
        // which is 5, 4, and measures 60 by 46. With eight buttons in a row the ninth begins a new
        // one at 9 / 8 * 690 = 776.25 twips, which is pixel 51, just below the first row.
        b->setGeometry(int(places[size_t(k)].left / 15), int(places[size_t(k)].top / 15),
                       shortcutPanel::buttonWidth / 15, shortcutPanel::buttonHeight / 15);
        b->setStyleSheet(colourStyle(33023));
        // The filter carries the whole behaviour of the button; its clicked signal is not
        // connected.
        b->installEventFilter(this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        b->show();
        cmdShortcut.push_back(b);
    }
    fitCanvas();
}

// The scroll area does not resize its widget, so the canvas must grow to the outermost button or
// that button could not be scrolled to. It runs after a rebuild and after each drag.
void frmPlayBackControl::fitCanvas() {
    int right = 0, bottom = 0;
    for (const QPushButton* b : cmdShortcut) {
        // The right edge of a QRect is its last pixel, one less than left plus width. A button at
        // 5 with a width of 60 reports 64, and the canvas needs 65.
        right = std::max(right, b->geometry().right() + 1);
        bottom = std::max(bottom, b->geometry().bottom() + 1);
    }
    // With no buttons the canvas is one pixel in size and not empty.
    shortcutCanvas->resize(std::max(right, 1), std::max(bottom, 1));
}

void frmPlayBackControl::checkActivePlaybacks(const QString& theSequence) {
    int32_t running = 0;
    // The frame is asked with the path relative to "Sequences", as the buttons carry it.
    const bool lit = !theSequence.isEmpty() && shell().playbackQueries().returnIfFilenameIsRunning(theSequence, running);
    // The first button of the running sequence is lit, every other one plain;
    // a face already right is left as it is.
    const QPushButton* litButton = nullptr;
    if (lit)
        for (const QPushButton* b : cmdShortcut)
            if (b->toolTip() == theSequence) {
                litButton = b;
                break;
            }
    // Blue marks the running sequence and orange the others. When none is running litButton is
    // null, which equals no button, so all turn orange.
    for (QPushButton* b : cmdShortcut) setStyleSheetIfChanged(b, colourStyle(b == litButton ? 16711680 : 33023));
    showRunningIcon(eng.state.running());
}

// Turns the loaded file's full path into the form the buttons carry and has the button pages and
// this panel light up by it.
void frmPlayBackControl::refreshPlaybackStatusOnShortcuts() {
    const QString& file = eng.state.theSequenceFilename;
    if (file.size() <= 5) return;
    // The prefix is cut off by its length and is not compared, so the file is expected to lie
    // below the Sequences folder. What follows it, such as Show/A.YSQ, becomes Show\A.YSQ. A path
    // shorter than the prefix gives an empty text, which lights nothing.
    const QString prefix = shell().programPath(QStringLiteral("Sequences")) + QLatin1Char('/');
    // The stored form of the path: relative to "Sequences", with backslashes.
    const QString relative = file.mid(prefix.size()).replace(QLatin1Char('/'), QLatin1Char('\\'));
    shell().shortcutsPlaybackEvents().checkActivePlaybacks(relative);
    checkActivePlaybacks(relative);
}

// Reads the state from the button's own style text, as refreshFromEngine last wrote it. The two
// must build the text alike, the colour first and a semicolon after it, or this answers false. It
// is also false before the first refresh.
bool frmPlayBackControl::blackOutFaceShowsDark() const {
    return cmdBlackOut->styleSheet().startsWith(colourStyle(PlaybackEngine::blackOutHeld) + QLatin1Char(';'));
}

void frmPlayBackControl::showRunningIcon(bool running) {
    const int image = running ? 22 : 21;
    // This is called at every refresh, also during fades, so the icon last set is remembered and
    // the drawing is spared when nothing changed.
    if (image == iconImage) return;
    iconImage = image;
    const QIcon icon = toolbarIcon(image);
    setWindowIcon(icon);
    // Inside the area the frame around this widget is a window of its own, with its own icon.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowIcon(icon);
}

// Puts the button into the moving state, shown in red: from then on the left mouse button drags it
// where it would have played it. The state lasts until the panel is rebuilt.
void frmPlayBackControl::clkMoveSequenceShortcut_Click() {
    if (shortcutMenuButton < 0 || size_t(shortcutMenuButton) >= cmdShortcut.size()) return;
    QPushButton* b = cmdShortcut[size_t(shortcutMenuButton)];
    b->setStyleSheet(colourStyle(255));
    if (!isMovable(b)) movableButtons.push_back(b);
}

bool frmPlayBackControl::isMovable(const QPushButton* button) const {
    return std::find(movableButtons.begin(), movableButtons.end(), button) != movableButtons.end();
}

// The name must equal the button's relative path exactly, including case and backslashes. True
// means that a button was found, whether or not it was to be played.
bool frmPlayBackControl::checkForShortcut(const QString& shortcutName, bool playIfFound) {
    for (QPushButton* b : cmdShortcut) {
        if (b->toolTip() != shortcutName) continue;
        if (playIfFound) pressShortcut(b);
        return true;
    }
    return false;
}

void frmPlayBackControl::pressShortcut(QPushButton* button) {
    // The path is copied before the load, so nothing below needs the button itself, which a
    // rebuild of the panel would delete.
    const QString relative = button->toolTip();
    shortcutPanel::loadShortcutSequence(relative);
    if (shell().scheduler().schedulerRecording()) shell().scheduler().recordEvent(relative, QStringLiteral("Sequence"));
    refreshPlaybackStatusOnShortcuts();
}

void frmPlayBackControl::clkShowShortcuts_Click() {
    PlaybackState& st = eng.state;
    st.showPlaybackShortcuts = !st.showPlaybackShortcuts;
    // applyPlaybackViewMode also loads the buttons, but skips that for a minimized window; loading
    // them here covers that case.
    if (st.showPlaybackShortcuts) loadShortcutsOnFrame();
    applyPlaybackViewMode();
}

void frmPlayBackControl::setPlaybackViewMode(bool sequenceData, bool compact) {
    eng.state.showSequenceData = sequenceData;
    eng.state.compactView = compact;
    applyPlaybackViewMode();
}

// Brings the window in line with the three view flags in the engine's state: marks in the menu,
// grid, panel and size. Change the flags first and then call this. A minimized window keeps its
// size and marks.
void frmPlayBackControl::applyPlaybackViewMode() {
    PlaybackState& st = eng.state;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Inside the area the surrounding frame has to be resized, since this widget only fills it.
    QWidget* outer = sub ? static_cast<QWidget*>(sub) : static_cast<QWidget*>(this);
    if (!outer->isMinimized()) {
        struct Mode { bool data, compact; QAction* entry; int width, height; };
        // Sizes are in twips: 3950 by 5500 is 263 by 366 pixels, and the wide 11600 is 773. The
        // four rows cover every combination of the two flags, so exactly one is chosen.
        const Mode modes[] = {{false, false, clkDefaultView, 3950, 5500}, {true, false, clkDisplaySequence, 11600, 5500},
                              {false, true, clkCompactView, 3950, 2685}, {true, true, clkMicroViewMode, 3950, 1250}};
        for (const Mode& m : modes) {
            const bool chosen = m.data == st.showSequenceData && m.compact == st.compactView;
            m.entry->setChecked(chosen);
            if (!chosen) continue;
            // The grid stands in the wide data mode, or beside the panel in
            // the others; the narrow modes' width would leave it outside.
            const bool dataMode = m.data && !m.compact;
            // With the panel off, the grid shows in the wide data mode only. With the panel on it
            // is the reverse: the panel takes the grid's place in the data mode and stands beside
            // the grid in the other three.
            const bool gridShown = st.showPlaybackShortcuts ? !dataMode : dataMode;
            msfgSequenceDetail->setVisible(gridShown);
            frmShorstcuts->setVisible(st.showPlaybackShortcuts);
            // The size the window needs now, without what was just hidden.
            layout()->activate();
            // The panel asks for the wide window in every mode. The minimum size below wins where
            // the contents need more, so that the small modes do not cut off controls.
            const int width = st.showPlaybackShortcuts ? 11600 : m.width;
            outer->resize(std::max(width / 15, outer->minimumSizeHint().width()),
                          std::max(m.height / 15, outer->minimumSizeHint().height()));
        }
        if (st.showPlaybackShortcuts) {
            // With the panel on, the data entry is unmarked even when its flags are set, since the
            // grid is not what shows.
            clkDisplaySequence->setChecked(false);
            loadShortcutsOnFrame();
        }
        clkShowShortcuts->setChecked(st.showPlaybackShortcuts);
        // The position is stored in twips, the top before the left.
        eng.savePlaybackWindowSettings(outer->y() * 15, outer->x() * 15);
    }
    shell().playbackViews().hidePlayback(eng.myPlaybackNumber());
}

// The playback's number can change during the window's life, so every refresh asks again. The
// colour has to be set anew after a change of name, because the old style sheet selects the old
// name and would no longer match.
void frmPlayBackControl::followPlaybackNumber() {
    const QString name = QStringLiteral("playback") + QString::number(eng.myPlaybackNumber());
    if (objectName() == name) return;
    setObjectName(name);
    setBackColour(backColour);
}

void frmPlayBackControl::setBackColour(const QString& colour) {
    // Kept so that followPlaybackNumber can apply the same colour under a new name.
    backColour = colour;
    setStyleSheetIfChanged(this, QStringLiteral("frmPlayBackControl#%1 { background-color: %2; }").arg(objectName(), colour));
    // The shortcut panel and the grid's area beyond its cells take the
    // window's colour; the cells keep theirs (gridCell). With a border of its
    // own the panel's style paints no shade over the colour.
    if (frmShorstcuts)
        setStyleSheetIfChanged(frmShorstcuts,
                               QStringLiteral("QGroupBox#frmShorstcuts { background-color: %1; color: white; "
                                              "border: 1px solid gray; margin-top: 1.3em; } "
                                              "QGroupBox#frmShorstcuts::title { subcontrol-origin: margin; left: 6px; }")
                                   .arg(colour));
    // Tested like the panel above, because the first call comes from the constructor before either
    // exists.
    if (msfgSequenceDetail)
        setStyleSheetIfChanged(msfgSequenceDetail, QStringLiteral("QTableWidget { background-color: %1; }").arg(colour));
}

void frmPlayBackControl::showMenu() { clkRemoteMenu->popup(QCursor::pos()); }

void frmPlayBackControl::loadSequence() {
    sequenceFileIo::loadSequenceFromDialog(eng);
    refreshFromEngine();
}

void frmPlayBackControl::clkSaveChangesToSequence_Click() {
    // The Sequence Properties dialog, opened for this playback: its Save
    // writes the sequence as a button of the shown page.
    shell().shortcutsWizards().showSequenceProperties(eng.myPlaybackNumber());
}

void frmPlayBackControl::cmdRecordScene_Click() {
    eng.recordScene(false);
}

void frmPlayBackControl::cmdRecordAndAddScene_Click() {
    eng.recordScene(true);
}

// Reached by a press on the background, and by one on a child that does not handle it, such as a
// plain label.
void frmPlayBackControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        clkMenu->popup(event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

frmPlayBackControl::~frmPlayBackControl() {
    // The link is cut only if it still points here, so that another window that has become the
    // engine's view keeps its place. hasView comes first because view gives a reference.
    if (eng.hasView() && &eng.view() == this) eng.setView(nullptr);
}

// The step-command editor (the button pages' Command Builder) opens at the
// pointer on the current step's command cell.
void frmPlayBackControl::showEditCommandDialog() {
    // Row 0 holds the headings, so step n stands in row n. With a step outside the grid the
    // selected cell stays as it was, and the editor opens all the same.
    const int row = eng.state.currentStep;
    if (row >= 1 && row < msfgSequenceDetail->rowCount()) msfgSequenceDetail->setCurrentCell(row, 8);
    const QPoint at = QCursor::pos();
    shell().shortcutsWizards().showCommandBuilder(at.x(), at.y());
}

// Decides on every event of a shortcut button before the button sees it: true swallows the event,
// false lets the button handle it as usual. Only presses and releases of the mouse go on past the
// switch.
bool frmPlayBackControl::shortcutButtonEvent(QPushButton* b, int index, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab moves between the buttons as usual.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
        // The key goes to the triggers and is then swallowed, so Space or Enter on a focused
        // button does not press it.
        forwardKey(*key);
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        QFont font = b->font();
        // Bold text marks the button that has the focus; the button still gets the event.
        font.setBold(event->type() == QEvent::FocusIn);
        b->setFont(font);
        return false;
    }
    case QEvent::MouseMove: {
        if (b != draggedButton) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Subtracting the point where the button was grabbed keeps that point under the pointer. A
        // button at 65, 4 grabbed at 10, 8 with the pointer now at 30, 8 inside it goes to 95 - 10
        // and 12 - 8, which is 85, 4.
        const QPoint to = b->mapToParent(mouse->position().toPoint()) - grabOffset;
        // Left and top stop at 0, because a scroll area cannot reach negative positions. Right and
        // bottom are open, and fitCanvas widens the canvas at the release.
        b->move(std::max(0, to.x()), std::max(0, to.y()));
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (mouse->button() == Qt::RightButton) {
        // The right button opens the button menu and plays nothing.
        if (press) {
            // The menu's entries run later and find their button through this index.
            shortcutMenuButton = index;
            clkButtonMenu->popup(mouse->globalPosition().toPoint());
        }
        return true;
    }
    if (isMovable(b)) {
        // A button being moved is dragged, never played.
        if (press && mouse->button() == Qt::LeftButton) {
            draggedButton = b;
            grabOffset = mouse->position().toPoint();
            // Raised so that it passes over its neighbours and not beneath them.
            b->raise();
        } else if (!press && b == draggedButton) {
            draggedButton = nullptr;
            fitCanvas();
        }
        return true;
    }
    // The press goes on to the button so that it looks pushed in; the sequence is played at the
    // release.
    if (press) return false;
    // The release is swallowed below, so the button would stay pushed in if it were not lifted
    // here. This must come before the load, after which the button may no longer be used.
    b->setDown(false);
    pressShortcut(b);
    return true;
}

void frmPlayBackControl::forwardKey(const QKeyEvent& event) {
    // Tab belongs to the focus chain.
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) return;
    // Releases, like presses, go to the keyboard triggers alone: they pass
    // unassigned keys to the main window, which so sees each release once.
    shortcutKeys::pass(event);
}

void frmPlayBackControl::keyPressEvent(QKeyEvent* event) {
    // Keys typed into the scene-name box are the name's, not triggers.
    if (!txtSceneName->hasFocus()) forwardKey(*event);
    // An accepted key stops here; otherwise it would travel on to the parent widgets after the
    // triggers had already received it.
    event->accept();
}

void frmPlayBackControl::focusInEvent(QFocusEvent* event) {
    // Runs when the window itself gets the focus, as by a click on its background, and not when
    // one of its controls does.
    shell().mastersPlaybackFaders().showActivePlayback(eng.myPlaybackNumber());
    QWidget::focusInEvent(event);
}

void frmPlayBackControl::paintEvent(QPaintEvent* event) {
    // Painting happens only when some part of the window is exposed, so this records that it was
    // really on screen.
    eng.state.wasIVisible = true;
    QWidget::paintEvent(event);
}

void frmPlayBackControl::keyReleaseEvent(QKeyEvent* event) {
    if (!txtSceneName->hasFocus()) forwardKey(*event);
    event->accept();
}

bool frmPlayBackControl::eventFilter(QObject* watched, QEvent* event) {
    // The shortcut buttons are compared one by one, because rebuilding replaces them and the index
    // is what the button menu needs.
    for (size_t k = 0; k < cmdShortcut.size(); ++k)
        if (cmdShortcut[k] == watched) return shortcutButtonEvent(cmdShortcut[k], int(k), event);
    // Releasing GO of playbacks 1..8 also tells the main window's GO.
    if (watched == cmdGo && event->type() == QEvent::MouseButtonRelease) {
        const int32_t n = eng.myPlaybackNumber();
        if (n >= 1 && n <= 8) shell().mainWindowProgramming().play(n, false);
        // The event goes on to the button, whose own click starts the playback.
        return false;
    }
    if (watched == txtSceneName && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter confirms the scene name when the key is let go; the releases of other keys stay
        // with the text box.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtSceneName_Enter();
            return true;
        }
        return false;
    }
    if (watched == cmbBeatSync && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Holding the right button on Beat holds the playback, and letting go goes on with the
        // beat. Both events are swallowed, while the left button passes through to the usual tap.
        if (mouse->button() == Qt::RightButton) {
            if (event->type() == QEvent::MouseButtonPress) eng.holdForBeat();
            else eng.goOnWithBeat();
            refreshFromEngine();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Copies the engine's state into the controls, in this direction only. The flag and the blockers
// together keep the copied values from coming back as the operator's input.
void frmPlayBackControl::refreshFromEngine() {
    const PlaybackState& st = eng.state;
    followPlaybackNumber();
    mirroring = true;
    const QSignalBlocker b1(sliderDimmer), b2(vsliderFadeTime), b3(chkUseMotionfade), b4(ckForceFadeTime);
    sliderDimmer->setValue(st.sliderDimmer);
    // The new maximum must come before the value. With an old end of 5000 and a new one of 20000,
    // a value of 12000 set first would be cut to 5000.
    vsliderFadeTime->setMaximum(st.vsliderFadeTimeMax);
    vsliderFadeTime->setValue(st.vsliderFadeTime);
    chkUseMotionfade->setChecked(st.useMotionfade);
    ckForceFadeTime->setChecked(st.useSequenceFadeTime);
    // A mode outside 0 to 2 has no button and leaves the choice as it stands; a valid one clears
    // the other two through the group.
    if (st.optMode >= 0 && st.optMode <= 2) optMode[st.optMode]->setChecked(true);
    struct Bar { QSlider* slider; float max; int32_t value; };
    for (const Bar& bar : {Bar{pbDelayIn, st.pbDelayInMax, st.pbDelayIn}, Bar{pbDelayOut, st.pbDelayOutMax, st.pbDelayOut},
                           Bar{pbFadeIn, st.pbFadeInMax, st.pbFadeIn}, Bar{pbFadeOut, st.pbFadeOutMax, st.pbFadeOut}}) {
        // Range before value here too, and the value is then held within it: at a maximum of 0 the
        // slider rests at 0 whatever the engine counts.
        bar.slider->setRange(0, sliderRange(bar.max));
        bar.slider->setValue(std::clamp(bar.value, 0, bar.slider->maximum()));
    }
    lblStepNumber->setText(st.stepNumberText.isEmpty() ? QStringLiteral("0") : st.stepNumberText);
    lblBPM->setText(st.bpmText);
    // The window is refreshed at every step change and during fades: a face
    // is set only when its colour changed.
    // Pause is lit for a playback its Pause stopped, as the band's PAUSE is:
    // a look standing at its last step or at a stop is stopped, not paused.
    const bool paused = st.pausedByToggle && !st.running() && eng.playsOnStage();
    // Red while paused, grey otherwise.
    setStyleSheetIfChanged(cmdPause, colourStyle(paused ? 255 : 8421504));
    // Black reads as lit and white as dark; the text stays readable on both.
    setStyleSheetIfChanged(cmdBlackOut, colourStyle(eng.cmdBlackOutColour) + (eng.cmdBlackOutColour == 0
                                                                                  ? QStringLiteral("; color: white")
                                                                                  : QStringLiteral("; color: black")));
    showRunningIcon(st.running());
    // Blue or dark red on both boxes alike, by the engine's crossfade indicator and not by whether
    // a box is ticked.
    const QString indicator = colourStyle(st.crossfadeIndicator ? 16711680 : 192);
    setStyleSheetIfChanged(chkUseMotionfade, indicator);
    setStyleSheetIfChanged(ckForceFadeTime, indicator);
    // Every way through this method must reach this line; with the flag left on, the dimmer, fade
    // time and crossfader sliders would ignore the operator.
    mirroring = false;
}

// Fills the grid anew from the engine's step lists, which are counted from 1 like the rows, since
// row 0 holds the headings.
void frmPlayBackControl::displaySequenceData() {
    const PlaybackState& st = eng.state;
    QTableWidget* g = msfgSequenceDetail;
    g->setColumnCount(9);
    // The row at the upper edge is remembered so that refilling the grid does not lose the
    // operator's scroll position.
    const int top = g->rowCount() > 0 ? g->rowAt(0) : 0;
    // The smaller of the two counts keeps the indexes below within the step lists, and a negative
    // count becomes 0. Five steps make six rows, none make two.
    const int steps = std::max(0, std::min(st.stepCount, st.lastStepSlot()));
    // An empty sequence still shows one blank row under the headings.
    g->setRowCount(std::max(steps + 1, 2));
    // Row 1 may still show a step from the sequence before, so its cells are blanked one by one.
    if (steps == 0)
        for (int col = 0; col < 9; ++col) g->setItem(1, col, gridCell(QString()));
    for (int col = 0; col < 9; ++col) g->setItem(0, col, gridCell(QString::fromLatin1(gridHeaders[col])));
    auto set = [g](int row, int col, const QString& text) { g->setItem(row, col, gridCell(text)); };
    // Chooses the source of the times: the sequence's own for a playback that is no desk playback
    // or that uses the sequence fade time. Otherwise the other pair of fade lists is shown, and
    // delays and follow time read 0.
    const bool stepTimes = !st.isDeskPlayback || st.useSequenceFadeTime;
    for (int d = 1; d <= steps; ++d) {
        set(d, 0, QString::number(d));
        // Step 3 named Chorus shows as [3] Chorus; a name that is empty or only blanks shows the
        // bare 3.
        const QString name = st.sceneNames.value(d).trimmed();
        set(d, 1, name.isEmpty() ? QString::number(d) : QLatin1Char('[') + QString::number(d) + QStringLiteral("] ") + name);
        if (stepTimes) {
            set(d, 2, sequenceTimeText(st.sequenceFadeUpTimes[size_t(d)]));
            set(d, 3, sequenceTimeText(st.sequenceFadeDownTimes[size_t(d)]));
            set(d, 4, sequenceTimeText(st.delayUpTimes[size_t(d)]));
            set(d, 5, sequenceTimeText(st.delayDownTimes[size_t(d)]));
            set(d, 6, QString::number(st.nextScenes[size_t(d)]));
            set(d, 7, sequenceTimeText(st.followTimes[size_t(d)]));
        } else {
            set(d, 2, sequenceTimeText(st.fadeUpTimes[size_t(d)]));
            set(d, 3, sequenceTimeText(st.fadeDownTimes[size_t(d)]));
            set(d, 4, QStringLiteral("0"));
            set(d, 5, QStringLiteral("0"));
            set(d, 6, QString::number(st.nextScenes[size_t(d)]));
            set(d, 7, QStringLiteral("0"));
        }
        set(d, 8, eng.stepCommandName(d));
    }
    // Nothing is restored when the headings were at the top or no row was found there, nor when
    // the refilled grid is too short to have the old row above its last one.
    if (top > 0 && top < g->rowCount() - 1) g->scrollToItem(g->item(top, 0), QAbstractItemView::PositionAtTop);
}
