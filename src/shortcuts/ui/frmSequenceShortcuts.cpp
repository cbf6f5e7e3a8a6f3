// The page window's widgets: the tabs, the buttons of the shown page over
// their group rectangles, the master dimmer, the auto-pilot panel and its
// tools, the expand arrow and the bottom strip's arrow. Pointer positions go
// to the engine (ShortcutPages) in twips: of the page, or of the 1125-twip
// face for a button press, whatever size the button is drawn at.

#include "shortcuts/ui/frmSequenceShortcuts.h"

#include "platform/prompts.h"
#include "platform/ui/keyCodes.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/supportService.h"
#include "shell/settingsKeys.h"
#include "shell/shell.h"
#include "shell/ui/buttonFaces.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowPlaces.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutPages.h"
#include "shell/ui/Formontop.h"
#include "shortcuts/ui/frmAddTimer.h"
#include "shortcuts/ui/sequenceProperties.h"

#include <QComboBox>
#include <algorithm>
#include <cmath>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A fader's grey by its level (0..100), each of red, green and blue: black
// at 0, light grey at 100, as the masters' faders are.
int levelGrey(int value) { return int(std::nearbyint(value * 2.5)); }

QString faceStyle(const PageButton& b) {
    // Running buttons show green, fading ones grey with a bar growing along
    // the top, auto/multi/timeline on blue.
    QString colour = QLatin1String(buttonFaces::off);
    if (b.fading) colour = QLatin1String(buttonFaces::fading);
    else if (b.tag == QLatin1String("on")) colour = QLatin1String(buttonFaces::sequenceOn);
    else if (b.tag.endsWith(QLatin1String(" on"))) colour = QLatin1String(buttonFaces::otherOn);
    if (b.fading && b.fadePercent > 0) {
        const double stop = std::clamp(b.fadePercent / 100.0, 0.0, 0.999);
        return QStringLiteral("QPushButton { color: white; padding: 0px; "
                              "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                              "stop:0 %4, stop:%1 %4, stop:%2 %3, stop:1 %3); }")
            .arg(stop)
            .arg(stop + 0.001)
            .arg(colour, QLatin1String(buttonFaces::off));
    }
    // No padding: a face is small, and its text may use the whole of it.
    return QStringLiteral("QPushButton { background-color: %1; color: white; padding: 0px; }").arg(colour);
}

// Qt keys to the arrow codes the buttons take.
int arrowCode(int key) {
    switch (key) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
    }
}

int mouseCode(Qt::MouseButton b) {
    if (b == Qt::LeftButton) return 1;
    if (b == Qt::RightButton) return 2;
    if (b == Qt::MiddleButton) return 4;
    return 0;
}

// The window is mirrored on every change of its engine (the new-button
// flash, fades, beats): only sheets that differ are set again.
using miscGlobalFunctions::setStyleSheetIfChanged;

// A stored colour (blue-green-red) as the screen shows it.
QColor bgrColour(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// While a button moves, the page's own controls let the mouse through to
// the page, so the button follows the pointer over them and a click on
// them drops it. Disabled alone they would swallow the moves.
void passMouseToPage(QWidget* w, bool pass) {
    if (w->testAttribute(Qt::WA_TransparentForMouseEvents) != pass) w->setAttribute(Qt::WA_TransparentForMouseEvents, pass);
}

int shiftCode(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
} // namespace

frmSequenceShortcuts::frmSequenceShortcuts() {
    setObjectName(QStringLiteral("frmSequenceShortcuts"));
    setWindowTitle(QStringLiteral("Sequence Shortcuts"));
    auto* layout = new QVBoxLayout(this);
    // Thin side margins: the page takes what the window's share of a small
    // screen allows (minimum width below).
    {
        const QMargins m = layout->contentsMargins();
        layout->setContentsMargins(3, m.top(), 3, m.bottom());
    }
    auto* top = new QHBoxLayout();
    cmdLockorStack = new QPushButton(QStringLiteral("Default Mode"), this);
    cmdLockorStack->setObjectName(QStringLiteral("cmdLockorStack"));
    connect(cmdLockorStack, &QPushButton::clicked, this, [this] { engine().cmdLockorStack_Click(); });
    top->addWidget(cmdLockorStack);
    topRow = top;
    // The page tabs stand in one row after "Add New Page" (which mirror()
    // puts beside the mode button). A show of many pages, or of long page
    // names, scrolls that row sideways rather than widening the window past
    // its share of the screen; every tab keeps its whole caption.
    tabScroll = new QScrollArea(this);
    tabScroll->setObjectName(QStringLiteral("tabScroll"));
    tabScroll->setFrameShape(QFrame::NoFrame);
    tabScroll->setFocusPolicy(Qt::NoFocus);
    tabScroll->setWidgetResizable(true);
    tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* strip = new QWidget();
    strip->setObjectName(QStringLiteral("tabStrip"));
    tabRow = new QHBoxLayout(strip);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabScroll->setWidget(strip);
    tabScroll->installEventFilter(this);
    strip->installEventFilter(this);
    top->addWidget(tabScroll, 1);
    layout->addLayout(top);
    // The page scrolls where its buttons and groups reach past what the
    // window shows (a page laid out on a larger screen): every button can be
    // reached. The keys stay the page's shortcuts, so the scroll area takes
    // no focus; the wheel and the bars scroll it.
    pageScroll = new QScrollArea(this);
    pageScroll->setObjectName(QStringLiteral("pageScroll"));
    pageScroll->setFrameShape(QFrame::NoFrame);
    pageScroll->setFocusPolicy(Qt::NoFocus);
    area = new QWidget();
    area->setObjectName(QStringLiteral("pageArea"));
    area->installEventFilter(this);
    area->setMouseTracking(true);
    pageScroll->setWidget(area);
    pageScroll->viewport()->installEventFilter(this);
    layout->addWidget(pageScroll, 1);
    // The master dimmer sits at the page's lower left, over the page like the
    // group dimmers (placeGrandMasterControls), so it takes no width from the
    // window; it stays there however the page is scrolled.
    grandMasterBox = new QWidget(pageScroll->viewport());
    auto* masterLayout = new QVBoxLayout(grandMasterBox);
    masterLayout->setContentsMargins(1, 0, 0, 4);
    masterLayout->setSizeConstraint(QLayout::SetFixedSize); // follows the font
    lblGrandMaster = new QLabel(QStringLiteral("Master Dimmer"), grandMasterBox);
    lblGrandMaster->setObjectName(QStringLiteral("lblGrandMaster"));
    sldrGrandMaster = new QSlider(Qt::Horizontal, grandMasterBox);
    sldrGrandMaster->setObjectName(QStringLiteral("sldrGrandMaster"));
    sldrGrandMaster->setRange(0, 100);
    sldrGrandMaster->setValue(shell().mastersLevels().grandMaster());
    sldrGrandMaster->setMinimumWidth(120);
    masterLayout->addWidget(lblGrandMaster);
    masterLayout->addWidget(sldrGrandMaster);
    grandMasterBox->installEventFilter(this);
    connect(sldrGrandMaster, &QSlider::valueChanged, this, [this](int v) { sldrGrandMaster_Scroll(v); });
    paintGrandMaster(sldrGrandMaster->value());
    // The auto-pilot panel at the foot: steps, Start, interval mode and boxes.
    auto* panel = new QHBoxLayout();
    lstSequences = new QListWidget(this);
    lstSequences->setObjectName(QStringLiteral("lstSequences"));
    lstSequences->setMaximumHeight(90);
    lstSequences->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstSequences, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        engine().autoPilotRowClicked(lstSequences->row(item));
    });
    connect(lstSequences, &QListWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        ShortcutPages& e = engine();
        const int row = lstSequences->currentRow();
        e.selectedStepRow = row;
        QMenu menu(this);
        QAction* del = menu.addAction(QStringLiteral("Delete Event"));
        QAction* ins = menu.addAction(QStringLiteral("Insert Event"));
        QAction* chosen = menu.exec(lstSequences->mapToGlobal(p));
        if (chosen == del) e.clkDeleteAutoEvent_Click();
        else if (chosen == ins) e.clkInsertAutoEvent_Click();
    });
    cmdStart = new QPushButton(QStringLiteral("Start"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    connect(cmdStart, &QPushButton::clicked, this, [this] { engine().cmdStart_Click(); });
    cmdTime = new QPushButton(QStringLiteral("Time"), this);
    cmdTime->setObjectName(QStringLiteral("cmdTime"));
    cmdBeats = new QPushButton(QStringLiteral("Beats"), this);
    cmdBeats->setObjectName(QStringLiteral("cmdBeats"));
    // Either button switches to the other mode.
    for (QPushButton* b : {cmdTime, cmdBeats})
        connect(b, &QPushButton::clicked, this, [this] { engine().setIntervalMode(engine().beatsMode); });
    txtTime = new QLineEdit(this);
    txtTime->setObjectName(QStringLiteral("txtTime"));
    txtBeats = new QLineEdit(this);
    txtBeats->setObjectName(QStringLiteral("txtBeats"));
    connect(txtTime, &QLineEdit::textEdited, this, [this](const QString& t) { engine().txtTime = t; });
    connect(txtBeats, &QLineEdit::textEdited, this, [this](const QString& t) { engine().txtBeats = t; });
    const struct {
        QToolButton*& button;
        const char* name;
        bool time;
        int direction;
    } arrows[] = {{UdTimeUp, "UdTimeUp", true, 1}, {UdTimeDown, "UdTimeDown", true, -1},
                  {UdBeatUp, "UdBeatUp", false, 1}, {UdBeatDown, "UdBeatDown", false, -1}};
    for (const auto& a : arrows) {
        a.button = new QToolButton(this);
        a.button->setObjectName(QLatin1String(a.name));
        a.button->setArrowType(a.direction > 0 ? Qt::UpArrow : Qt::DownArrow);
        const bool time = a.time;
        const int direction = a.direction;
        connect(a.button, &QToolButton::clicked, this, [this, time, direction] { engine().stepIntervalBox(time, direction); });
    }
    frmTapSync = new QFrame(this);
    frmTapSync->setObjectName(QStringLiteral("frmTapSync"));
    auto* tapLayout = new QHBoxLayout(frmTapSync);
    tapLayout->setContentsMargins(0, 0, 0, 0);
    cmdTap = new QPushButton(QStringLiteral("Tap Sync"), frmTapSync);
    cmdTap->setObjectName(QStringLiteral("cmdTap"));
    cmdTap->setToolTip(QStringLiteral("Tap to the Beat or press the END key on your keyboard to activate"));
    cmdSettings = new QPushButton(QStringLiteral("Trigger Settings"), frmTapSync);
    cmdSettings->setObjectName(QStringLiteral("cmdSettings"));
    cmdSettings->setToolTip(QStringLiteral("Activate audio input and adjust other settings"));
    tapLayout->addWidget(cmdTap);
    tapLayout->addWidget(cmdSettings);
    connect(cmdTap, &QPushButton::clicked, this, [this] { engine().cmdTap_Click(); });
    // The trigger window opens with its left edge at the frame's.
    connect(cmdSettings, &QPushButton::clicked, this,
            [this] { engine().cmdSettings_Click(frmTapSync->mapToGlobal(QPoint(0, 0)).x() * 15); });
    panel->addWidget(lstSequences, 1);
    // The tools in two rows beside the list, so the window stays narrow.
    auto* tools = new QVBoxLayout();
    auto* interval = new QHBoxLayout();
    for (QWidget* w : std::initializer_list<QWidget*>{cmdStart, cmdTime, txtTime, UdTimeUp, UdTimeDown, cmdBeats, txtBeats,
                                                      UdBeatUp, UdBeatDown})
        interval->addWidget(w);
    tools->addLayout(interval);
    auto* trigger = new QHBoxLayout();
    trigger->addWidget(frmTapSync);
    // The strip's hide/show arrow: at its right end, or at the left edge alone while the strip is hidden.
    cmdShowHideBottom = new QToolButton(this);
    cmdShowHideBottom->setObjectName(QStringLiteral("cmdShowHideBottom"));
    cmdShowHideBottom->setToolTip(QStringLiteral("Hide or show the tools along the bottom"));
    connect(cmdShowHideBottom, &QToolButton::clicked, this, [this] { cmdShowHideBottom_Click(); });
    trigger->addWidget(cmdShowHideBottom);
    trigger->addStretch(1);
    tools->addLayout(trigger);
    panel->addLayout(tools);
    lblNewButton = new QLabel(QStringLiteral("New Button Area"), area);
    lblNewButton->setObjectName(QStringLiteral("lblNewButton"));
    lblNewButton->setAlignment(Qt::AlignCenter);
    lblNewButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addLayout(panel);
    for (int i = 0; i <= shortcutFiles::maxButtons; ++i) {
        auto* b = new QPushButton(area);
        b->setObjectName(QStringLiteral("cmdSequence%1").arg(i));
        // At 8 points "FADING OUT" and the two lines of a long name fit the face.
        QFont face = b->font();
        face.setPointSize(8);
        b->setFont(face);
        // The key or MIDI control that fires the button, at the foot of its face.
        auto* key = new QLabel(b);
        key->setObjectName(QStringLiteral("lblShortcut"));
        key->setAttribute(Qt::WA_TransparentForMouseEvents);
        key->setAlignment(Qt::AlignCenter);
        key->setStyleSheet(QStringLiteral("QLabel#lblShortcut { color: rgb(0, 0, 64); background-color: #c8c8c8; "
                                          "border-radius: 2px; padding: 0px 2px; }"));
        key->hide();
        b->hide();
        b->setContextMenuPolicy(Qt::PreventContextMenu);
        b->setProperty("buttonIndex", i);
        b->installEventFilter(this);
        buttons.push_back(b);
    }
    for (int g = 0; g < pageSettings::maxGroups; ++g) {
        auto* f = new QFrame(area);
        f->setObjectName(QStringLiteral("shpGroup%1").arg(g + 1));
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        f->hide();
        groupFrames.push_back(f);
        auto* dimmer = new QSlider(Qt::Horizontal, area);
        dimmer->setObjectName(QStringLiteral("sldrDimmer%1").arg(g + 1));
        dimmer->setRange(0, 100);
        dimmer->setValue(100);
        dimmer->hide();
        // The group's fader on the page submasters window follows it as it
        // moves, and sets the group's level with it; without a strip for the
        // group the level is set here.
        connect(dimmer, &QSlider::sliderMoved, this, [this, g](int v) {
            shell().mastersPageSubmasters().setGroupSubmaster(g + 1, v);
            if (engine().groupDimmer[size_t(g) + 1] != v) engine().adjustCurrentPageGroup(g + 1, v);
        });
        dimmers.push_back(dimmer);
        auto* outline = new QFrame(area);
        outline->setObjectName(QStringLiteral("shpHighLightSequence%1").arg(g + 1));
        outline->setAttribute(Qt::WA_TransparentForMouseEvents);
        outline->setStyleSheet(QStringLiteral("QFrame { border: 2px solid #ffff00; background: transparent; }"));
        outline->hide();
        highlights.push_back(outline);
        auto* name = new QLabel(QStringLiteral("Button Group Master"), area);
        name->setObjectName(QStringLiteral("lblMaster%1").arg(g + 1));
        name->hide();
        groupNames.push_back(name);
    }
    // The expand/shrink arrow, centred on the page's bottom edge.
    cmdSizeUpDown = new QToolButton(pageScroll->viewport());
    cmdSizeUpDown->setObjectName(QStringLiteral("cmdSizeUpDown"));
    cmdSizeUpDown->setToolTip(QStringLiteral("Expand or shrink the window"));
    connect(cmdSizeUpDown, &QToolButton::clicked, this, [this] { cmdSizeUpDown_Click(); });
    // The page is as narrow as the master dimmer at its lower left, the arrow
    // in its middle and the new-button area at its lower right allow side by
    // side: on a 1024-pixel screen the window's share beside the frame and
    // the fixture list is little wider than that. What the page holds past
    // its width is scrolled to.
    const int side = std::max(grandMasterBox->sizeHint().width(), px(newButtonAreaWidth));
    pageScroll->setMinimumSize(2 * side + cmdSizeUpDown->sizeHint().width(), pageLeastHeight);
    // The tab row takes its height now, before the window is sized: a
    // scroll area's own first height would ask for more than a window
    // restored to its place has.
    fitTabRow();
    // The page's own tools stay hidden: the top bar and the menus reach what they do.
    for (QWidget* w : std::initializer_list<QWidget*>{lstSequences, cmdTime, cmdBeats, cmdStart, cmdLockorStack, UdBeatUp,
                                                      UdBeatDown, UdTimeUp, UdTimeDown, txtBeats, txtTime})
        w->setVisible(false);
    applyBottomToolsSetting();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->availableSize() : QSize(1280, 800);
    resize(int(size.width() * 0.995), int(size.height() * (expandedSetting() ? expandedShare : normalShare)));
    loadBackImage();
    ShortcutPages& e = engine();
    e.onChanged = [this] { mirror(); };
    e.showButtonMenu = [this](const ShortcutPages::MenuRequest& r) { buttonMenu(r); };
    e.openStartWizard = [] { shell().support().showStartWizard(); };
}

frmSequenceShortcuts::~frmSequenceShortcuts() {
    hidePointer(false);
    if (hasShell())
        if (ShortcutPages* e = shell().loadedEngine<ShortcutPages>()) {
            e->onChanged = nullptr;
            e->showButtonMenu = nullptr;
            e->openStartWizard = nullptr;
        }
}

// A group dragged when the window lost the focus is not dragged any more.
void frmSequenceShortcuts::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) engine().movingGroup = 0;
}

// The buttons stand on the page area, under the tabs and above the auto
// pilot's panel: the page's size is what the window shows of it, so a new
// button put in from its lower right corner is on the page, not under the
// panel or a scroll bar.
void frmSequenceShortcuts::measurePage() {
    ShortcutPages& e = engine();
    e.windowWidth = pageScroll->viewport()->width() * 15.0;
    e.windowHeight = pageScroll->viewport()->height() * 15.0;
}

// The page reaches as far as its farthest button or group, and at least as
// far as the window shows it; past that the scroll bars take it.
void frmSequenceShortcuts::fitPageToContent() {
    QRect reach;
    auto take = [&reach](const auto& widgets) {
        for (const QWidget* w : widgets)
            if (!w->isHidden()) reach |= w->geometry();
    };
    take(buttons);
    take(groupFrames);
    take(dimmers);
    take(highlights);
    take(groupNames);
    const QSize size = pageScroll->viewport()->size().expandedTo(QSize(reach.right() + 1, reach.bottom() + 1));
    if (area->size() != size) area->resize(size);
}

// The pointer is hidden while a button moves, as the button itself shows
// where it goes.
void frmSequenceShortcuts::hidePointer(bool hide) {
    if (hide == pointerHidden || !qGuiApp) return;
    pointerHidden = hide;
    if (hide) QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    else QGuiApplication::restoreOverrideCursor();
}

// A dropped button keeps the pointer on its top-left corner, where the
// pointer comes back.
void frmSequenceShortcuts::pointerToDroppedButton(int index) {
    if (QPushButton* b = pageButton(index)) QCursor::setPos(b->mapToGlobal(QPoint(0, 0)));
}

// A place above or left of the page (an older file, a hand edit) is shown
// on the page's edge, where the scroll area reaches the button or group;
// what is stored stays as it is until the operator moves it.
QPoint frmSequenceShortcuts::shownAt(double left, double top) {
    return {px(pageSettings::onPage(left)), px(pageSettings::onPage(top))};
}

ShortcutPages& frmSequenceShortcuts::engine() { return shell().engine<ShortcutPages>(); }

void frmSequenceShortcuts::open() {
    const bool first = !started;
    started = true;
    // Shown first: the page's scroll area lays its viewport out when it is
    // shown, and the first page's grid is measured on it.
    show();
    raise();
    if (first) {
        ShortcutPages& e = engine();
        measurePage();
        e.buttonWidth = 1125;
        e.buttonHeight = 666;
        e.start();
    }
    mirror();
}

// It is the grand master every playback applies, and it applies at once:
// a look that holds still dims with it.
void frmSequenceShortcuts::sldrGrandMaster_Scroll(int value) {
    shell().mastersLevels().setGrandMaster(value);
    paintGrandMaster(value);
}

void frmSequenceShortcuts::showGrandMaster(int value) {
    const QSignalBlocker quiet(sldrGrandMaster);
    sldrGrandMaster->setValue(value);
    paintGrandMaster(sldrGrandMaster->value());
}

void frmSequenceShortcuts::placeGrandMasterControls() {
    const QSize page = pageScroll->viewport()->size();
    grandMasterBox->move(0, page.height() - grandMasterBox->height());
    grandMasterBox->raise();
    // Where a new button is put: the page's lower right as the window shows
    // it unscrolled, under the buttons.
    const QSize label(px(newButtonAreaWidth), px(900));
    lblNewButton->setGeometry(page.width() - label.width(), page.height() - label.height(), label.width(), label.height());
    lblNewButton->lower();
    cmdSizeUpDown->setArrowType(height() <= expandThreshold() ? Qt::UpArrow : Qt::DownArrow);
    cmdSizeUpDown->adjustSize();
    cmdSizeUpDown->move((page.width() - cmdSizeUpDown->width()) / 2, page.height() - cmdSizeUpDown->height());
    cmdSizeUpDown->raise();
}

namespace {
bool playbackOnlyMode() {
    const QString mode = shell().mainWindowProgramming().userMode();
    return mode == QLatin1String("Playback Only") || mode == QLatin1String("User Only");
}
int screenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableSize().height() : 800;
}
} // namespace

bool frmSequenceShortcuts::expandedSetting() {
    return miscGlobalFunctions::truthFromText(settingsKeys::read(settingsKeys::expandShortcutWindow).trimmed()).value_or(false);
}

int frmSequenceShortcuts::expandThreshold() { return int(std::lround(screenHeight() * normalShare)); }

void frmSequenceShortcuts::cmdSizeUpDown_Click() {
    if (playbackOnlyMode()) return;
    const bool expand = height() <= expandThreshold();
    resize(width(), int(screenHeight() * (expand ? expandedShare : normalShare)));
    settingsKeys::write(settingsKeys::expandShortcutWindow, expand ? QStringLiteral("True") : QStringLiteral("False"));
    placeGrandMasterControls();
}

void frmSequenceShortcuts::applyBottomToolsSetting() {
    const bool hidden =
        miscGlobalFunctions::truthFromText(settingsKeys::read(settingsKeys::hideBottomTools).trimmed()).value_or(false);
    frmTapSync->setVisible(!hidden);
    cmdShowHideBottom->setArrowType(hidden ? Qt::RightArrow : Qt::LeftArrow);
}

void frmSequenceShortcuts::cmdShowHideBottom_Click() {
    if (playbackOnlyMode()) return;
    const bool hide = !frmTapSync->isHidden();
    settingsKeys::write(settingsKeys::hideBottomTools, hide ? QStringLiteral("True") : QStringLiteral("False"));
    applyBottomToolsSetting();
}

// background.jpg in the program folder, else background.bmp; with neither
// the picture shown before stays.
void frmSequenceShortcuts::loadBackImage() {
    for (const char* name : {"background.jpg", "background.bmp"}) {
        const QString path = shell().programPath(QString::fromLatin1(name));
        if (!miscGlobalFunctions::FileExists(path)) continue;
        QPixmap picture(path);
        if (picture.isNull()) {
            shell().prompts().messageBox(QStringLiteral("The page background cannot be read as a picture: ") + path);
            return;
        }
        backgroundPicture = picture;
        area->update();
        return;
    }
}

void frmSequenceShortcuts::paintGrandMaster(int value) {
    setStyleSheetIfChanged(sldrGrandMaster,
                           QStringLiteral("QSlider { background-color: rgb(%1, %1, %1); }").arg(levelGrey(value)));
}

// Beside the button, inside the window's right edge.
void frmSequenceShortcuts::showEmbeddedPresetData(int index) {
    ShortcutPages& e = engine();
    QPushButton* b = pageButton(index);
    if (!b) return;
    const QString sequence = shell().state.showName + QLatin1Char('\\') + e.currentPage + QLatin1Char('\\') +
                             e.buttons[size_t(index)].name;
    const QPoint at = b->mapToGlobal(QPoint(0, 0));
    const int rightEdge = mapToGlobal(QPoint(width(), 0)).x();
    if (!shell().presetsPaletteWindow().showSequencePresetData(sequence, at.x(), at.y(), rightEdge))
        shell().prompts().messageBox(QStringLiteral(" No Presets Embedded Into This Sequence Button "));
}

QPushButton* frmSequenceShortcuts::pageButton(int index) const {
    return index >= 0 && index < int(buttons.size()) ? buttons[size_t(index)] : nullptr;
}

QPushButton* frmSequenceShortcuts::tab(int index) const {
    return index >= 0 && index < int(tabs.size()) ? tabs[size_t(index)] : nullptr;
}

QSlider* frmSequenceShortcuts::groupDimmer(int group) const {
    return group >= 1 && group <= int(dimmers.size()) ? dimmers[size_t(group) - 1] : nullptr;
}

QFrame* frmSequenceShortcuts::groupHighlight(int group) const {
    return group >= 1 && group <= int(highlights.size()) ? highlights[size_t(group) - 1] : nullptr;
}

void frmSequenceShortcuts::mirrorAutoPilot() {
    ShortcutPages& e = engine();
    const QStringList lines = e.stepLines();
    if (lstSequences->count() != lines.size()) {
        lstSequences->clear();
        lstSequences->addItems(lines);
    } else {
        for (int i = 0; i < lines.size(); ++i) lstSequences->item(i)->setText(lines[i]);
    }
    if (e.selectedStepRow >= 0 && e.selectedStepRow < lstSequences->count()) lstSequences->setCurrentRow(e.selectedStepRow);
    cmdStart->setText(e.startCaption);
    cmdStart->setProperty("running", e.autoPilotRunning);
    const QString marked = QStringLiteral("QPushButton { background-color: #ff0000; color: white; }");
    setStyleSheetIfChanged(cmdTime, e.beatsMode ? QString() : marked);
    setStyleSheetIfChanged(cmdBeats, e.beatsMode ? marked : QString());
    cmdBeats->setText(e.beatsCaption);
    if (!txtTime->hasFocus()) txtTime->setText(e.txtTime);
    if (!txtBeats->hasFocus()) txtBeats->setText(e.txtBeats);
    cmdSettings->setText(e.settingsCaption);
    cmdSettings->setProperty("mark", e.settingsMark);
    const QString settingsSheet = e.settingsMark == 0 ? QString()
                                                      : QStringLiteral("QPushButton { background-color: %1; color: white; }")
                                                            .arg(bgrColour(e.settingsMark).name());
    setStyleSheetIfChanged(cmdSettings, settingsSheet);
    lblNewButton->setProperty("backColour", e.newButtonColour);
    const QString newButtonSheet = QStringLiteral("QLabel { background-color: %1; color: %2; }")
                                       .arg(bgrColour(e.newButtonColour).name(),
                                            e.newButtonColour == ShortcutPages::newButtonYellow ? QStringLiteral("black")
                                                                                                 : QStringLiteral("white"));
    setStyleSheetIfChanged(lblNewButton, newButtonSheet);
}

QString frmSequenceShortcuts::faceText(const PageButton& b, bool nameFits) {
    QString text = buttonFace::nameLines(b.name, nameFits).join(QLatin1Char('\n'));
    if (b.fading) text = QStringLiteral("FADING OUT\n") + text;
    if (b.tag == QLatin1String("on") && (b.locked || b.audio)) {
        text += QLatin1Char('\n');
        if (b.audio) text += QStringLiteral("[audio]");
        if (b.locked) text += QStringLiteral("[locked]");
    }
    // The clock mark: a daily timer switches this button on.
    if (b.timer) text += QStringLiteral("\n[timer]");
    return text;
}

void frmSequenceShortcuts::mirror() {
    ShortcutPages& e = engine();
    // Tabs: "Add New Page" then one per page folder.
    const int wanted = int(e.pages.size()) + 1;
    while (int(tabs.size()) < wanted) {
        const int index = int(tabs.size());
        auto* t = new QPushButton(this);
        t->setObjectName(QStringLiteral("cmdPages%1").arg(index));
        t->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(t, &QPushButton::clicked, this, [this, index] { engine().cmdPages_Click(index); });
        connect(t, &QPushButton::customContextMenuRequested, this,
                [this, index, t](const QPoint& p) { pageMenu(index, t->mapToGlobal(p)); });
        // "Add New Page" stays in sight however the page tabs are scrolled.
        if (index == 0) topRow->insertWidget(1, t);
        else tabRow->addWidget(t);
        tabs.push_back(t);
    }
    for (int i = 0; i < int(tabs.size()); ++i) {
        QPushButton* t = tabs[size_t(i)];
        t->setVisible(i < wanted);
        if (i >= wanted) continue;
        t->setText(wholeCaptions::asWritten(e.tabCaption(i)));
        t->setToolTip(i == 0 ? QString() : e.pages[i - 1]);
        // Tabs holding a playing button are green; the shown page's is outlined.
        const bool playing = i > 0 && i < int(e.playingTabs.size()) && e.playingTabs[size_t(i)];
        QString style;
        if (i > 0)
            style = QStringLiteral("QPushButton#cmdPages%1 { background-color: %2; color: %3; %4 }")
                        .arg(i)
                        .arg(playing ? QStringLiteral("#00ff00") : QStringLiteral("#404040"))
                        .arg(playing ? QStringLiteral("black") : QStringLiteral("white"))
                        .arg(i == e.selectedTab ? QStringLiteral("border: 3px solid #00ff00; font-weight: bold;") : QString());
        setStyleSheetIfChanged(t, style);
        t->setProperty("playing", playing);
        // A moving button is dropped on its own page: the tabs wait for the drop.
        t->setEnabled(e.movingButtonIndex == 0);
    }
    // The shown page's tab is scrolled into sight when the page changes,
    // not on every update, so the operator's own scrolling stays. Its bold
    // caption widens it when the row is laid out again, so it is scrolled
    // to after that.
    if (e.selectedTab != tabInSight && e.selectedTab > 0 && e.selectedTab < wanted) {
        tabInSight = e.selectedTab;
        QMetaObject::invokeMethod(
            this,
            [this, t = QPointer<QPushButton>(tabs[size_t(e.selectedTab)])] {
                if (t) tabScroll->ensureWidgetVisible(t, 0, 0);
            },
            Qt::QueuedConnection);
    }
    cmdLockorStack->setText(e.pageModeCaption());
    cmdLockorStack->setEnabled(e.programmingControlsEnabled);
    mirrorAutoPilot();
    switch (e.groupPointer) {
    case ShortcutPages::GroupPointer::sizeAll: area->setCursor(Qt::SizeAllCursor); break;
    case ShortcutPages::GroupPointer::sizeWestEast: area->setCursor(Qt::SizeHorCursor); break;
    case ShortcutPages::GroupPointer::sizeNorthSouth: area->setCursor(Qt::SizeVerCursor); break;
    case ShortcutPages::GroupPointer::normal: area->unsetCursor(); break;
    }
    for (int g = 0; g < int(groupFrames.size()); ++g) {
        QFrame* f = groupFrames[size_t(g)];
        QSlider* dimmer = dimmers[size_t(g)];
        QFrame* outline = highlights[size_t(g)];
        if (g >= int(e.groups.size())) {
            f->hide();
            dimmer->hide();
            outline->hide();
            groupNames[size_t(g)]->hide();
            continue;
        }
        {
            // The dimmer along the rectangle's bottom edge, the name under it.
            const pageSettings::GroupRect& r = e.groups[size_t(g)];
            QLabel* name = groupNames[size_t(g)];
            dimmer->setGeometry(px(pageSettings::onPage(r.left) + 450), px(pageSettings::onPage(r.top) + r.height - 150),
                                std::max(20, px(r.width - 800)), dimmer->sizeHint().height());
            if (!dimmer->isSliderDown()) dimmer->setValue(e.groupDimmer[size_t(g) + 1]);
            // Grey by the group's level, as the master dimmer is.
            const int grey = levelGrey(e.groupDimmer[size_t(g) + 1]);
            setStyleSheetIfChanged(dimmer, QStringLiteral("QSlider#sldrDimmer%1 { background-color: %2; }")
                                               .arg(g + 1)
                                               .arg(QColor(grey, grey, grey).name()));
            // While a button moves, a press on a dimmer drops the button
            // rather than changing the group's level.
            const bool controls = e.groupControlsEnabled && e.movingButtonIndex == 0;
            dimmer->setEnabled(controls);
            passMouseToPage(dimmer, e.movingButtonIndex > 0);
            dimmer->show();
            dimmer->raise();
            name->setText(r.name);
            name->setGeometry(dimmer->x(), dimmer->geometry().bottom() + 1, dimmer->width(), name->sizeHint().height());
            name->setEnabled(controls);
            passMouseToPage(name, e.movingButtonIndex > 0);
            name->setVisible(!r.name.isEmpty());
            name->raise();
            const int cursor = e.returnButtonIndexForGroup(g + 1);
            if (cursor >= 1 && cursor <= e.currentPageButtonCount && !e.groupHighlightHidden[size_t(g) + 1]) {
                const PageButton& cb = e.buttons[size_t(cursor)];
                outline->setGeometry(QRect(shownAt(cb.left, cb.top) - QPoint(2, 2), QSize(px(e.buttonWidth) + 4, px(e.buttonHeight) + 4)));
                outline->show();
                outline->raise();
            } else {
                outline->hide();
            }
        }
        const pageSettings::GroupRect& r = e.groups[size_t(g)];
        f->setGeometry(QRect(shownAt(r.left, r.top), QSize(px(r.width), px(r.height))));
        const int c = r.color;
        setStyleSheetIfChanged(f, QStringLiteral("QFrame#shpGroup%1 { background-color: rgb(%2,%3,%4); }")
                                      .arg(g + 1).arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
        f->lower();
        f->show();
    }
    for (int i = 1; i < int(buttons.size()); ++i) {
        QPushButton* b = buttons[size_t(i)];
        const PageButton& pb = e.buttons[size_t(i)];
        if (!pb.visible || i > e.currentPageButtonCount) {
            b->hide();
            continue;
        }
        b->setGeometry(QRect(shownAt(pb.left, pb.top), QSize(px(e.buttonWidth), px(e.buttonHeight))));
        // A name as wide as the face or wider goes on two lines.
        const bool fits = b->fontMetrics().horizontalAdvance(pb.name) < b->width();
        b->setText(wholeCaptions::asWritten(faceText(pb, fits)));
        showShortcutLabel(b, pb.shortcutLabel);
        b->setToolTip(pb.name);
        b->setProperty("state", pb.tag);
        b->setProperty("fading", pb.fading);
        setStyleSheetIfChanged(b, faceStyle(pb));
        b->setEnabled(e.movingButtonIndex == 0);
        passMouseToPage(b, e.movingButtonIndex > 0);
        b->show();
    }
    // The moving button passes in front of the others.
    if (QPushButton* moving = e.movingButtonIndex > 0 ? pageButton(e.movingButtonIndex) : nullptr) moving->raise();
    hidePointer(e.movingButtonIndex > 0);
    fitPageToContent();
}

void frmSequenceShortcuts::showShortcutLabel(QPushButton* b, const QString& label) {
    auto* key = b->findChild<QLabel*>(QStringLiteral("lblShortcut"), Qt::FindDirectChildrenOnly);
    if (!key) return;
    if (label.isEmpty()) {
        key->hide();
        return;
    }
    if (key->text() != label || key->font().pointSize() != buttonFace::shortcutPointSize(label)) {
        QFont f = key->font();
        f.setPointSize(buttonFace::shortcutPointSize(label));
        key->setFont(f);
        key->setText(label);
        key->adjustSize();
    }
    key->move((b->width() - key->width()) / 2, b->height() - key->height() - 1);
    key->show();
}

void frmSequenceShortcuts::buttonMenu(const ShortcutPages::MenuRequest& r) {
    ShortcutPages& e = engine();
    e.currentButtonIndex = r.index;
    e.currentButtonName = e.buttons[size_t(r.index)].name;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("clkMenu"));
    auto add = [&](const QString& text, auto handler) {
        QAction* a = menu.addAction(text);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    add(QStringLiteral("Move/Copy Button "), [this] { clkMoveShortcutPage_Click(); });
    add(QStringLiteral("Move Button Position"), [&e] { e.clkMoveButton_Click(); });
    add(QStringLiteral("Save Changes Made To Sequence"), [&e] { e.clkSaveChangesToButton_Click(); });
    QAction* edit = add(r.editCaption, [&e] { e.cmdEditButton_Click(); });
    edit->setEnabled(r.editEnabled);
    add(QStringLiteral("Adjust Fade In and Fade Out Times"), [this, &e, index = r.index] {
        e.clkAdjustFadeInFadeOut_Click();
        // The dialog cut down to its crossfade section, at the button's lower right corner.
        unloadForm<sequenceProperties>();
        sequenceProperties& editor = form<sequenceProperties>();
        editor.setPlayback(shell().state.currentPlayback);
        if (QPushButton* b = pageButton(index)) editor.move(b->mapToGlobal(QPoint(b->width(), b->height())));
        editor.show();
        editor.setFadeChangeMode(true);
        Formontop::setFormOnTop(&editor, -1);
        editor.raise();
    });
    const QString name = e.currentButtonName;
    add(QStringLiteral("Assign/Delete  Keyboard Shortcut"),
        [name] { shell().control().assignShortcut(name, QStringLiteral("keyboard")); });
    add(r.midiCaption, [name] { shell().control().assignShortcut(name, QStringLiteral("midi")); });
    add(QStringLiteral("Rename Button"), [&e] { e.clkRenameShortcut_Click(); });
    add(QStringLiteral("Delete Button"), [&e] { e.clkDeleteShortcut_Click(); })->setEnabled(e.programmingControlsEnabled);
    add(QStringLiteral("Show Embedded Preset Data"), [this, index = r.index] { showEmbeddedPresetData(index); });
    add(QStringLiteral("Refresh This Button Sequence"), [&e] { e.clkRefreshButtonSequecne_Click(); });
    add(QStringLiteral("Set To Timer"), [&e] {
        frmAddTimer& dialog = form<frmAddTimer>();
        dialog.update(e.currentPage, e.currentButtonName);
        dialog.show();
        dialog.raise();
    });
    QAction* bump = add(QStringLiteral("Bump Button"), [&e] { e.clkBumpOption_Click(); });
    bump->setCheckable(true);
    bump->setChecked(r.bumpChecked);
    bump->setEnabled(r.bumpEnabled);
    menu.exec(QCursor::pos());
}

bool frmSequenceShortcuts::buttonEvent(int index, QEvent* event) {
    ShortcutPages& e = engine();
    QPushButton* b = buttons[size_t(index)];
    // Positions go to the engine in twips of the 1125-twip face.
    auto face = [b](const QPointF& p, float& x, float& y) {
        x = float(p.x() * 1125.0 / std::max(1, b->width()));
        y = float(p.y() * 1125.0 / std::max(1, b->height()));
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        float x = 0, y = 0;
        face(m->position(), x, y);
        b->setFocus();
        e.cmdSequence_MouseDown(index, mouseCode(m->button()), shiftCode(m->modifiers()), x, y);
        return true;
    }
    case QEvent::MouseMove: {
        // The pressed button holds the mouse, so while it is being moved the
        // pointer's moves arrive here, not on the page under the pointer:
        // they go to the page's own move handling, in the page's twips.
        if (e.movingButtonIndex <= 0) return false;
        auto* m = static_cast<QMouseEvent*>(event);
        const QPointF at = b->mapTo(area, m->position());
        e.Form_MouseMove(m->buttons() & Qt::LeftButton ? 1 : 0, shiftCode(m->modifiers()), float(at.x() * 15),
                         float(at.y() * 15));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        // A button being moved holds the mouse since its press: letting go
        // drops it on the page, as a release on the page does; it is not
        // pressed. A hold that moved nothing was a long press: it runs.
        if (const int moving = e.movingButtonIndex; moving > 0 && !e.callOffUnmovedHold()) {
            const QPointF at = b->mapTo(area, m->position());
            e.Form_MouseUp(mouseCode(m->button()), shiftCode(m->modifiers()), float(at.x() * 15), float(at.y() * 15));
            if (e.movingButtonIndex == 0) pointerToDroppedButton(moving);
            return true;
        }
        float x = 0, y = 0;
        face(m->position(), x, y);
        e.cmdSequence_MouseUp(index, mouseCode(m->button()), shiftCode(m->modifiers()), x, y);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        e.cmdSequence_DblClick(index);
        return true;
    case QEvent::KeyPress: {
        const int code = arrowCode(static_cast<QKeyEvent*>(event)->key());
        if (code == 0) return false;
        e.cmdSequence_KeyDown(index, code);
        return true;
    }
    default: return false;
    }
}

void frmSequenceShortcuts::pageMenu(int index, const QPoint& at) {
    if (index < 1) return;
    ShortcutPages& e = engine();
    e.currentPage = e.pages[index - 1];
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("Rename Page")), &QAction::triggered, this, [&e] { e.clkRenamePage_Click(); });
    QAction* deletePage = menu.addAction(QStringLiteral("Delete Page"));
    deletePage->setEnabled(e.programmingControlsEnabled);
    connect(deletePage, &QAction::triggered, this, [&e] { e.deleteCurrentPage(); });
    connect(menu.addAction(QStringLiteral("Assign/Delete Keyboard Shortcut")), &QAction::triggered, this,
            [] { shell().control().assignShortcut({}, QStringLiteral("keyboard")); });
    connect(menu.addAction(QStringLiteral("Assign/Delete MIDI Shortcut")), &QAction::triggered, this,
            [] { shell().control().assignShortcut({}, QStringLiteral("midi")); });
    connect(menu.addAction(QStringLiteral("Duplicate Page")), &QAction::triggered, this, [&e] { e.clkDuplicatePage_Click(); });
    menu.exec(at);
}

void frmSequenceShortcuts::groupMenu(const QPoint& areaPoint) {
    ShortcutPages& e = engine();
    const int group = e.groupAtPoint(float(areaPoint.x() * 15), float(areaPoint.y() * 15));
    QMenu menu(this);
    QAction* del = menu.addAction(QStringLiteral("Delete Group"));
    QAction* name = menu.addAction(QStringLiteral("Edit Group Name "));
    QAction* colour = menu.addAction(QStringLiteral("Edit Group Color"));
    for (QAction* a : {del, name, colour}) a->setEnabled(group >= 1);
    // The user modes lock deleting a group.
    del->setEnabled(del->isEnabled() && e.programmingControlsEnabled);
    // Always there: the same start of a new button as the top bar's Button Wizard.
    QAction* create = menu.addAction(QStringLiteral("Create New Button"));
    QAction* chosen = menu.exec(mapToGlobal(area->mapTo(this, areaPoint)));
    if (chosen == del) e.deleteGroup(group);
    else if (chosen == name) e.renameGroup(group);
    else if (chosen == colour) e.recolourGroup(group);
    else if (chosen == create) e.releaseAllAndCreateNew(false);
}

// The tab row is as high as its tabs, and its scroll bar's height more
// while the tabs are wider than the row. The page gives up that height, so
// the window's least height stays what it was: a window standing at its
// least height (a 1024x768 screen) does not grow over its neighbours when
// a show of many pages is loaded.
void frmSequenceShortcuts::fitTabRow() {
    const QSize strip = tabScroll->widget()->minimumSizeHint();
    const int bar = strip.width() > tabScroll->width() ? tabScroll->horizontalScrollBar()->sizeHint().height() : 0;
    if (tabScroll->height() != strip.height() + bar) tabScroll->setFixedHeight(strip.height() + bar);
    if (pageScroll && pageScroll->minimumHeight() != pageLeastHeight - bar) pageScroll->setMinimumHeight(pageLeastHeight - bar);
}

bool frmSequenceShortcuts::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabScroll || watched == tabScroll->widget()) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) fitTabRow();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == grandMasterBox) {
        if (event->type() == QEvent::Resize) placeGrandMasterControls();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == pageScroll->viewport()) {
        if (event->type() == QEvent::Resize) {
            placeGrandMasterControls();
            if (started) measurePage();
            fitPageToContent();
        }
        return QWidget::eventFilter(watched, event);
    }
    const QVariant index = watched->property("buttonIndex");
    if (index.isValid() && watched != area) return buttonEvent(index.toInt(), event) || QWidget::eventFilter(watched, event);
    if (watched != area) return QWidget::eventFilter(watched, event);
    ShortcutPages& e = engine();
    if (event->type() == QEvent::Paint && !backgroundPicture.isNull()) {
        QPainter painter(area);
        painter.drawPixmap(0, 0, backgroundPicture);
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
               event->type() == QEvent::MouseButtonRelease) {
        // The page background in twips; a move reports the left button while it is held.
        auto* m = static_cast<QMouseEvent*>(event);
        const float x = float(m->position().x() * 15), y = float(m->position().y() * 15);
        const int shift = shiftCode(m->modifiers());
        if (event->type() == QEvent::MouseButtonPress) e.Form_MouseDown(mouseCode(m->button()), shift, x, y);
        else if (event->type() == QEvent::MouseMove) e.Form_MouseMove(m->buttons() & Qt::LeftButton ? 1 : 0, shift, x, y);
        else {
            const int moving = e.movingButtonIndex;
            e.Form_MouseUp(mouseCode(m->button()), shift, x, y);
            if (moving > 0 && e.movingButtonIndex == 0) pointerToDroppedButton(moving);
        }
    } else if (event->type() == QEvent::ContextMenu) {
        groupMenu(static_cast<QContextMenuEvent*>(event)->pos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmSequenceShortcuts::clkMoveShortcutPage_Click() {
    ShortcutPages& e = engine();
    if (e.currentButtonIndex < 1) return;
    // Kept above the page, which the operator may still use while it is open.
    auto* dialog = new frmSequencePageOptions(e.currentPage, e.currentButtonName, e.pages, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // It opens by the button it copies, its top a dialog's height below the
    // button's top and its left at the button's left, held on the screen.
    if (const QPushButton* b = pageButton(e.currentButtonIndex)) {
        dialog->adjustSize();
        const QPoint corner = b->mapToGlobal(QPoint(0, 0));
        windowPlaces::moveFrame(dialog, QPoint(corner.x(), corner.y() + windowPlaces::frameOf(dialog).height()));
    }
    dialog->show();
}

frmSequencePageOptions::frmSequencePageOptions(const QString& sourcePage, const QString& buttonName, const QStringList& pages,
                                               QWidget* owner)
    : QWidget(owner, Qt::Dialog), currentPageName(sourcePage) {
    setObjectName(QStringLiteral("frmSequencePageOptions"));
    setWindowTitle(QStringLiteral("Move/Copy  Button"));
    setFont(QFont(QStringLiteral("Arial")));
    auto* layout = new QVBoxLayout(this);
    txtSequenceName = new QLineEdit(buttonName, this);
    cmdPageList = new QComboBox(this);
    cmdPageList->addItems(pages);
    auto* row = new QHBoxLayout();
    auto* move = new QPushButton(QStringLiteral("Copy / Move Button"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    row->addWidget(move);
    row->addWidget(cancel);
    layout->addWidget(txtSequenceName);
    layout->addWidget(cmdPageList);
    layout->addLayout(row);
    connect(move, &QPushButton::clicked, this, [this] { cmdMove_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

void frmSequencePageOptions::cmdMove_Click() {
    if (shell().engine<ShortcutPages>().copyMoveButton(currentPageName, txtSequenceName->text().trimmed(),
                                                       cmdPageList->currentText()))
        close();
}

void frmSequenceShortcuts::keyPressEvent(QKeyEvent* event) {
    const int code = keyCodes::keyCode(*event);
    if (code == 0) return QWidget::keyPressEvent(event);
    if (!event->isAutoRepeat()) shell().control().shortcutKeyDown(code, keyCodes::shiftState(*event));
}

void frmSequenceShortcuts::keyReleaseEvent(QKeyEvent* event) {
    const int code = keyCodes::keyCode(*event);
    if (code == 0) return QWidget::keyReleaseEvent(event);
    if (!event->isAutoRepeat()) shell().control().shortcutKeyUp(code, keyCodes::shiftState(*event));
}
