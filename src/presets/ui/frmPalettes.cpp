// The palette window itself: the tabs, the preset page of the marked tab with
// its fine-adjust slider, and the menus. A preset page is built afresh from
// its folder whenever the selection changes (refreshButtons), so presets
// added or changed meanwhile show at once. The group, shape, RGB and live
// pages are frmPalettesPages.cpp, the dialogs frmPalettesDialogs.cpp, the
// control wing paletteWing.cpp.

#include "platform/safeFile.h"
#include "presets/ui/frmPalettes.h"

#include "platform/prompts.h"
#include "presets/clsPalettePreset.h"
#include "presets/ui/paletteLiveControls.h"
#include "presets/ui/paletteWindowService.h"
#include "shell/libParsePath.h"
#include "shell/services/consoleService.h"
#include "shell/services/mastersService.h"
#include "shell/services/matrixService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"
#include "shell/ui/programWindows.h"
#include "shell/ui/shortcutKeys.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowPlaces.h"
#include "shell/ui/windowRegistry.h"
#include "shell/ui/twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QLayout>
#include <QTextLayout>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using twips::px;
constexpr int32_t orange = 0x80FF, white = 0xFFFFFF, yellow = 0xFFFF, green = 0xFF00;

QString cssColour(int32_t bgr) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(bgr & 255).arg((bgr >> 8) & 255).arg((bgr >> 16) & 255);
}

} // namespace

// ---- A page button ---------------------------------------------------------------------------------

PaletteButton::PaletteButton(int index, QWidget* page) : QFrame(page), index_(index) {
    setObjectName(QStringLiteral("preset%1").arg(index));
    auto* layout = new QVBoxLayout(this);
    // A thin margin inside the border leaves the face room for a caption of
    // three lines.
    layout->setContentsMargins(2, 2, 2, 2);
    face = new QLabel(this);
    face->setObjectName(QStringLiteral("imgProperty%1").arg(index));
    face->setAlignment(Qt::AlignCenter);
    face->setWordWrap(true);
    layout->addWidget(face);
    setFixedSize(px(palettePage::buttonSize + 50), px(palettePage::buttonSize + 50));
    setBorder(orange, 3);
}

namespace {

constexpr QChar breakHere(0x200B); // zero width space: a place a line may end

// The caption with a place to break inside each word that is wider than
// `width` in `font` (the label breaks lines between words only).
QString breakableCaption(const QString& caption, const QFont& font, int width) {
    QTextLayout layout(caption, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<int> inside;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const int at = line.textStart();
        if (at > 0 && !caption[at - 1].isSpace() && !caption[at].isSpace()) inside.push_back(at);
    }
    layout.endLayout();
    QString shown = caption;
    for (auto at = inside.rbegin(); at != inside.rend(); ++at) shown.insert(*at, breakHere);
    return shown;
}

} // namespace

void PaletteButton::showCaption(const QString& caption) {
    caption_ = caption;
    if (layout()) layout()->activate();
    const QRect room = face->contentsRect();
    QFont font = this->font();
    constexpr double smallest = 5.0;
    QString shown;
    // The largest font, down to the smallest, at which the wrapped lines fit the face.
    for (;;) {
        shown = breakableCaption(caption, font, room.width());
        const QRect needed = QFontMetrics(font).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, shown);
        if ((needed.width() <= room.width() && needed.height() <= room.height()) || font.pointSizeF() <= smallest) break;
        font.setPointSizeF(std::max(smallest, font.pointSizeF() - 0.5));
    }
    if (face->font() != font) face->setFont(font);
    face->setText(shown);
}

void PaletteButton::keepCaptionAbove(int height) {
    if (face->contentsMargins().bottom() == height) return;
    face->setContentsMargins(0, 0, 0, height);
    showCaption(caption_);
}

void PaletteButton::setBorder(int32_t colour, int width) {
    colour_ = colour;
    width_ = width;
    // Set at every step change of the current playback, mostly unchanged.
    miscGlobalFunctions::setStyleSheetIfChanged(
        this, QStringLiteral("PaletteButton#%1 { border: %2px solid %3; }").arg(objectName()).arg(width).arg(cssColour(colour)));
}

void PaletteButton::placeAt(int32_t leftTwips, int32_t topTwips) {
    left_ = leftTwips;
    top_ = topTwips;
    move(px(leftTwips - 25), px(topTwips - 25));
}

void PaletteButton::showLook(const QString& caption) {
    const palettePage::ButtonLook look = palettePage::lookOf(caption);
    const QString name = face->objectName();
    picture_ = false;
    switch (look.look) {
    case palettePage::Look::unchanged: break;
    case palettePage::Look::colour:
        face->setText(QString());
        face->setStyleSheet(QStringLiteral("QLabel#%1 { background: %2; }").arg(name, cssColour(look.colour)));
        break;
    case palettePage::Look::bitmap:
    case palettePage::Look::icon: {
        QPixmap picture;
        if (!look.picture.isEmpty() && picture.load(look.picture)) {
            face->setPixmap(picture.scaled(face->size(), Qt::KeepAspectRatio));
            picture_ = true;
        } else {
            showCaption(caption);
            face->setStyleSheet(QStringLiteral("QLabel#%1 { color: white; background: black; }").arg(name));
        }
        break;
    }
    case palettePage::Look::text:
        showCaption(caption);
        face->setStyleSheet(QStringLiteral("QLabel#%1 { color: white; background: black; }").arg(name));
        break;
    }
}

void PaletteButton::mousePressEvent(QMouseEvent* e) { emit pressed(index_, e->button(), e->modifiers()); }
void PaletteButton::mouseReleaseEvent(QMouseEvent* e) { emit released(index_, e->button()); }

// ---- The window ------------------------------------------------------------------------------------

frmPalettes::frmPalettes() {
    setObjectName(QStringLiteral("frmPalettes"));
    setWindowTitle(QStringLiteral("Control Palette"));
    setWindowFlag(Qt::Tool, true);
    // Bound keys work while this window has the focus.
    shortcutKeys::passKeysOf(*this);
    auto* outer = new QVBoxLayout(this);

    menuBar = new QMenuBar(this);
    clkPresetMenu = menuBar->addMenu(QStringLiteral("Preset Menu"));
    connect(clkPresetMenu->addAction(QStringLiteral("Add Preset on Current Palette From CURRENT Look")),
            &QAction::triggered, this, [this] { clkAddPreset_Click(); });
    connect(clkPresetMenu->addAction(QStringLiteral("Re-Generate Palette Presets from Current Fixture Profile Information")),
            &QAction::triggered, this, [this] { clkCreatePalettesFiles_Click(); });
    connect(clkPresetMenu->addAction(QStringLiteral("Re-Create all assigned Sequences With updated Palete Preset information")),
            &QAction::triggered, this, [] { shell().console().clkRefreshSequences_Click(); });
    showPresetDataAction = clkPresetMenu->addAction(QStringLiteral("Show Preset Data List"));
    showPresetDataAction->setCheckable(true);
    connect(showPresetDataAction, &QAction::triggered, this, [this] { clkShowPresetDataList_Click(); });
    outer->setMenuBar(menuBar);

    auto* tabsGrid = new QGridLayout;
    tabsGrid->setSpacing(2);
    const auto& table = palettePage::tabs();
    for (size_t i = 0; i < table.size(); ++i) {
        auto* b = new QPushButton(QString::fromLatin1(table[i].caption), this);
        b->setObjectName(QLatin1String(table[i].control));
        tabButtons[i] = b;
        tabsGrid->addWidget(b, int(i / 8), int(i % 8));
        connect(b, &QPushButton::clicked, this, [this, i] { openTab(int(i)); });
        b->installEventFilter(this);
    }
    tabButtons[14]->setText(palettePage::userTabCaption());
    outer->addLayout(tabsGrid);

    scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("paletteScroll"));
    page = new QWidget;
    page->setObjectName(QStringLiteral("palettePage"));
    page->setMouseTracking(true);
    page->installEventFilter(this);
    scroll->setWidget(page);
    scroll->setWidgetResizable(false);
    outer->addWidget(scroll, 1);

    createNew = new PaletteButton(0, page);
    createNew->showCaption(QStringLiteral("Create New  Preset"));
    createNew->setToolTip(QStringLiteral("Create New  Preset"));
    createNew->placeAt(palettePage::templateLeft, palettePage::templateTop);
    connect(createNew, &PaletteButton::pressed, this, &frmPalettes::facePressed);

    vsldrAdjust = new QSlider(Qt::Horizontal, page);
    vsldrAdjust->setObjectName(QStringLiteral("vsldrAdjust"));
    vsldrAdjust->setFixedWidth(px(palettePage::buttonSize) * 3);
    lblPercentage = new QLabel(QStringLiteral("100%"), page);
    lblPercentage->setObjectName(QStringLiteral("lblPercentage"));
    lblPropertyName = new QLabel(QStringLiteral("Color"), page);
    lblPropertyName->setObjectName(QStringLiteral("lblPropertyName"));
    for (QWidget* w : {static_cast<QWidget*>(vsldrAdjust), static_cast<QWidget*>(lblPercentage),
                       static_cast<QWidget*>(lblPropertyName)})
        w->hide();
    connect(vsldrAdjust, &QSlider::valueChanged, this, [this] { vsldrAdjust_Scroll(); });
    connect(vsldrAdjust, &QSlider::sliderReleased, this, [this] {
        vsldrAdjust->hide();
        lblPercentage->hide();
        lblPropertyName->hide();
    });

    outerLayout = outer;
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(0); // each button starts where the one before ends
    Init = new QPushButton(QStringLiteral("Init"), this);
    release = new QPushButton(QStringLiteral("Release"), this);
    btnReleaseToInit = new QPushButton(QStringLiteral("Release Fixture to Init"), this);
    LampOn = new QPushButton(QStringLiteral("Lamp On"), this);
    LampOff = new QPushButton(QStringLiteral("Lamp Off"), this);
    const int stretch[] = {4, 2, 2, 1, 1};
    int k = 0;
    for (QPushButton* b : {Init, release, btnReleaseToInit, LampOn, LampOff}) {
        b->setObjectName(QStringList{"Init", "release", "btnReleaseToInit", "LampOn", "LampOff"}[k]);
        b->setEnabled(false);
        b->setToolTip(QStringLiteral("Live attribute control is not built yet"));
        bottom->addWidget(b, stretch[k++]);
    }
    outer->addLayout(bottom);

    clkPresetMenuButton = new QMenu(QStringLiteral("Preset Menu Button"), this);
    deletePreset = clkPresetMenuButton->addAction(QStringLiteral("Delete Preset"));
    connect(deletePreset, &QAction::triggered, this, [this] { clkDeletePreset_Click(); });
    connect(clkPresetMenuButton->addAction(QStringLiteral("Re-Save Preset USING Current Look")), &QAction::triggered,
            this, [this] { clkPresetCurrentLook_Click(); });
    connect(clkPresetMenuButton->addAction(QStringLiteral("Change/Edit  Preset Representation")), &QAction::triggered,
            this, [this] { clkChangePresetrepresetation_Click(); });
    connect(clkPresetMenuButton->addAction(QStringLiteral("Create Button From This Preset")), &QAction::triggered, this,
            [this] { clkCreateButtonFromPreset_Click(); });
    connect(clkPresetMenuButton->addAction(QStringLiteral("Move Preset Position")), &QAction::triggered, this,
            [this] { clkMovePresetPosition_Click(); });
    connect(clkPresetMenuButton->addAction(QStringLiteral("Reset Preset Button Positions")), &QAction::triggered, this,
            [this] { clkResetPresetPositions_Click(); });
    connect(clkPresetMenuButton->addAction(QStringLiteral("Auto Regenerate All Presets from Fixture Profile Information")),
            &QAction::triggered, this, [this] { clkCreatePalettesFiles_Click(); });
    clkTabMenu = new QMenu(QStringLiteral("Tab Menu"), this);
    connect(clkTabMenu->addAction(QStringLiteral("Rename Tab")), &QAction::triggered, this, [this] { clkRenameTab_Click(); });
    makePageMenus();
    followProgrammingControls();

    markTab(-1);
    if (PaletteLiveControls* live = liveControls()) live->attach(*this);
}

void frmPalettes::followProgrammingControls() {
    const bool enabled = shell().presetsPaletteWindow().programmingControlsEnabled();
    deletePreset->setEnabled(enabled);
    deleteGroup->setEnabled(enabled);
}

frmPalettes::~frmPalettes() {
    if (PaletteLiveControls* live = liveControls()) live->detach(*this);
}

PaletteLiveControls* frmPalettes::liveControls() {
    auto* service = dynamic_cast<PaletteWindowService*>(&shell().presets());
    return service ? service->liveControls() : nullptr;
}

void frmPalettes::addStripAboveButtons(QWidget* strip) {
    // Below the page, above the bottom button row (the last item).
    outerLayout->insertWidget(outerLayout->count() - 1, strip);
}

int32_t frmPalettes::pageWidthTwips() const { return std::max(scroll->viewport()->width(), 200) * twips::perPixel; }

int frmPalettes::heightUnderTheBand(int wanted) const {
    const QRect room = windowPlaces::toolArea();
    const int frame = windowPlaces::frameOf(this).height() - height();
    return std::max(minimumSizeHint().height(), std::min(wanted, room.height()) - frame);
}

void frmPalettes::placeBelowTopBar() {
    const QRect area = windowPlaces::availableArea();
    const int frame = windowPlaces::frameOf(this).width() - width();
    resize(std::max(minimumSizeHint().width(), windowPlaces::leftColumnWidth(area) - frame),
           heightUnderTheBand(area.height() / 2));
    windowPlaces::moveFrame(this, QPoint(area.left(), windowPlaces::toolArea().top()));
}

void frmPalettes::changeTODualView(int32_t heightTwips) {
    // The first monitor holds the palette in either arrangement.
    if (heightTwips > 0) resize(width(), heightUnderTheBand(heightTwips / twips::perPixel));
    // The bottom row and the encoder strip above it follow the new size through the layout.
    // The frame, title bar included, below the band: placed by its client
    // area, the title bar would stand over the band's bottom, hidden when
    // the band is raised and the window no longer draggable.
    windowPlaces::moveFrame(this, QPoint(windowPlaces::availableArea().left(), windowPlaces::toolArea().top()));
}

// ---- Tabs ------------------------------------------------------------------------------------------

void frmPalettes::markTab(int index) {
    marked = index;
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        const bool on = int(i) == index;
        tabButtons[i]->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; color: white; }")
                                         .arg(tabButtons[i]->objectName(), on ? QStringLiteral("#ff0000")
                                                                              : QStringLiteral("#404040")));
    }
    vsldrAdjust->hide();
    lblPercentage->hide();
    lblPropertyName->hide();
    scroll->verticalScrollBar()->setValue(0);
}

void frmPalettes::openTab(int index) {
    const palettePage::Tab& tab = palettePage::tabs()[size_t(index)];
    // Another page takes the page area: the matrix window, the Matrix tab's
    // page, goes (the Matrix tab shows it again once its page is built).
    shell().matrix().hideBrumalMatrix();
    markTab(index);
    turnMidiDisplay(16 + index);
    paletteCurrentlyActive = QLatin1String(tab.pageName);
    shell().presetsPaletteWindow().setShownPalettePage(paletteCurrentlyActive);
    folder.clear();
    if (!palettePage::isPresetTab(index)) {
        clearPalettePage();
        openSpecialPage(index);
        if (PaletteLiveControls* live = liveControls()) {
            if (index == fadersTab)
                live->showFaders();
            else
                live->pageBuilt();
        }
        if (index == fadersTab) labelWingFaderBank();
        return;
    }
    const QString show = libParsePath::ParsePath(shell().state.showFileName, 4);
    QString part;
    if (index != 13) part = shell().presetsRecall().setFilenameToLoadPresets(QLatin1String(tab.folder));
    const QString wanted = QStringLiteral("Palettes\\") + show + part;
    const QString path = shell().programPath(wanted.endsWith(QLatin1Char('\\')) ? wanted.chopped(1) : wanted);
    if (show.isEmpty()) {
        clearPalettePage();
        return;
    }
    if (!QFileInfo(path).isDir()) {
        // The show's palette folders are made at once (and the Color tab
        // generates the presets): the only answer the operator could usefully
        // give to a question here.
        if (index == 0)
            shell().presetsRecall().regeneratePalettes();
        else
            shell().presetsRecall().makePalleteDirectories();
        if (!QFileInfo(path).isDir()) {
            clearPalettePage();
            return;
        }
    }
    folder = path;
    buildPresetPage(false);
    if (index == matrixTab) openMatrixWindow();
}

// A matrix's pixels are patched into a layout view named after the matrix, so
// the view on show names the matrix to work on; an empty matrix window would
// offer nothing, so a show without a matrix is told instead.
void frmPalettes::openMatrixWindow() {
    Shell& s = shell();
    if (!s.matrix().pickFirstMatrix(s.patchLayout().currentFixtureLayer())) {
        s.prompts().messageBox(QStringLiteral("This show has no pixel matrix: patch fixtures as a matrix first."));
        return;
    }
    s.matrix().showBrumalMatrix();
}

void frmPalettes::clkRenameTab_Click() {
    const QString answer = shell().prompts().inputBox(QStringLiteral("Please enter name for Current TAB"),
                                                      QStringLiteral("Rename Tab"), QString());
    const int index = palettePage::tabIndex(clickedTabName);
    if (answer.isEmpty() || index < 0) return;
    tabButtons[size_t(index)]->setText(answer);
    palettePage::renameTab(clickedTabName, answer);
}

bool frmPalettes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page) {
        if (event->type() == QEvent::MouseMove) {
            const auto* e = static_cast<QMouseEvent*>(event);
            pageMouseMove(int32_t(e->position().x()) * twips::perPixel, int32_t(e->position().y()) * twips::perPixel);
        } else if (event->type() == QEvent::MouseButtonPress) {
            const auto* e = static_cast<QMouseEvent*>(event);
            Form_MouseDown(e->button(), page->mapTo(this, e->position().toPoint()).y(),
                           e->globalPosition().toPoint());
            return true; // handled once, not again by the window it would reach
        }
        return false;
    }
    // The Matrix and user tabs open on the press of any button, and the right
    // button offers the tab menu too. The press is kept from the button: its
    // click would open the tab a second time (and the matrix window, or the
    // word that there is no matrix, twice).
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == tabButtons[13] || watched == tabButtons[14])) {
        const auto* e = static_cast<QMouseEvent*>(event);
        const int index = watched == tabButtons[13] ? 13 : 14;
        openTab(index);
        clickedTabName = tabButtons[size_t(index)]->objectName();
        if (e->button() == Qt::RightButton) clkTabMenu->popup(e->globalPosition().toPoint());
        return true;
    }
    // The Joystick tab opens on its click, as the category tabs do; a press
    // of any button names it for Rename Tab, and the right one offers the
    // tab menu.
    if (event->type() == QEvent::MouseButtonPress && watched == tabButtons[12]) {
        const auto* e = static_cast<QMouseEvent*>(event);
        clickedTabName = tabButtons[12]->objectName();
        if (e->button() == Qt::RightButton) {
            clkTabMenu->popup(e->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- The page --------------------------------------------------------------------------------------

void frmPalettes::clearPalettePage() {
    if (PaletteLiveControls* live = liveControls()) live->pageCleared();
    // The special pages put their own caption on the create button; every
    // other page starts from the preset one again.
    createNew->showCaption(QStringLiteral("Create New  Preset"));
    createNew->setToolTip(QStringLiteral("Create New  Preset"));
    createNew->face->setStyleSheet(QString()); // the Live page's sign colours it
    // A press on a button may rebuild its own page: the old buttons go once it has returned.
    for (PaletteButton* b : presetButtons) {
        b->hide();
        b->disconnect(this);
        b->deleteLater();
    }
    presetButtons.clear();
    clearPrintedTexts();
    model.clear();
    pageButtons.clear();
    movingPresetIndex = 0;
    vsldrAdjust->hide();
    lblPercentage->hide();
    lblPropertyName->hide();
    createNew->setVisible(palettePage::isPresetTab(marked));
    page->resize(scroll->viewport()->size());
}

palettePage::Selection frmPalettes::selection() const {
    palettePage::Selection s;
    s.fixtureCount = shell().state.fixtureCount;
    s.isSelected = [](int32_t f) { return shell().patchSelection().isSelected(f); };
    s.isColourMixer = [](int32_t f) {
        const TruthArray& mixers = shell().state.fixtureIsColourMixer;
        return size_t(f) < mixers.size() && mixers[size_t(f)] != 0;
    };
    return s;
}

void frmPalettes::buildPresetPage(bool refreshOnly) {
    (void)refreshOnly; // a refresh lays the page out again, so new and changed files show at once
    if (folder.isEmpty()) return;
    clearPalettePage();
    setEnabled(false);
    const int32_t widthTwips = std::max(scroll->viewport()->width(), 200) * twips::perPixel;
    palettePage::BuildResult built = palettePage::buildPresetPage(folder, selection(), marked == 0, widthTwips);
    for (const QString& bad : built.skipped) qWarning("preset file left off its page: %s", qPrintable(bad));
    model = std::move(built.buttons);
    QRect extent = createNew->geometry();
    for (size_t i = 0; i < model.size(); ++i) {
        auto* b = new PaletteButton(int(i) + 1, page);
        presetButtons.push_back(b);
        connect(b, &PaletteButton::pressed, this, &frmPalettes::facePressed);
        connect(b, &PaletteButton::released, this, &frmPalettes::imgProperty_MouseUp);
        const palettePage::PresetButton& m = model[i];
        if (!m.applies) {
            b->hide();
            continue;
        }
        b->setToolTip(m.presetName);
        b->placeAt(m.left, m.top);
        b->showLook(m.caption);
        b->show();
        extent = extent.united(b->geometry());
    }
    page->resize(std::max(extent.right() + 20, scroll->viewport()->width()),
                 std::max(extent.bottom() + 60, scroll->viewport()->height()));
    createNew->show();
    updateCurrentActivePalettePreset();
    paintPresetLabels();
    showActiveWheels(QStringLiteral("palettes"), false);
    setEnabled(true);
    if (PaletteLiveControls* live = liveControls()) live->pageBuilt();
}

void frmPalettes::refreshButtons() {
    if (!isVisible()) {
        selectionMissed = true;
        return;
    }
    selectionMissed = false;
    if (palettePage::isPresetTab(marked))
        buildPresetPage(true);
    else if (PaletteLiveControls* live = liveControls())
        live->selectionChanged();
    if (marked == 8) highlightSelectedGroups(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    if (marked == 15) buildLivePage();
    // The two release buttons show whether there is a fixture to release:
    // dark blue with one selected, dark grey with none.
    bool any = false;
    for (int32_t k = 1; k <= shell().state.fixtureCount && !any; ++k) any = shell().patchSelection().isSelected(k);
    // Set only when it changes: a new style sheet polishes the button again.
    if (releaseShowsSelection == int(any)) return;
    releaseShowsSelection = int(any);
    for (QPushButton* b : {release, btnReleaseToInit})
        b->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; color: white; }")
                             .arg(b->objectName(), any ? QStringLiteral("#000040") : QStringLiteral("#404040")));
}

// A hidden window (playback mode) is not refreshed for a new selection; shown
// again it takes the selection missed, or the Faders page's wheels would move
// the fixtures selected before and the preset page offer their presets.
void frmPalettes::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (selectionMissed) refreshButtons();
}

PaletteButton* frmPalettes::buttonAt(int index) const {
    if (index == 0) return createNew;
    return index >= 1 && size_t(index) <= presetButtons.size() ? presetButtons[size_t(index) - 1] : nullptr;
}

void frmPalettes::updateCurrentActivePalettePreset() {
    if (!shell().mastersTopBar().programingMode()) return;
    if (marked != 0 && marked != 1 && marked != 3 && marked != 4 && marked != 7) return;
    std::vector<QString> names;
    for (const PaletteButton* b : presetButtons) names.push_back(b->toolTip());
    const int32_t current = shell().state.currentPlayback;
    const SharedEvents events = shell().presetsEvents().playbackEvents(current);
    std::vector<bool> active(presetButtons.size(), false);
    for (const size_t i : palettePage::activePresets(names, *events, shell().playbackQueries().returnCurrentStep(current)))
        if (i < active.size()) active[i] = true;
    // Each border goes straight to its colour: the active presets green, the
    // others orange (a yellow one keeps its yellow).
    for (size_t i = 0; i < presetButtons.size(); ++i) {
        PaletteButton* b = presetButtons[i];
        if (active[i]) b->setBorder(green, 4);
        else if (b->borderColour() != orange && b->borderColour() != yellow) b->setBorder(orange, 3);
    }
}

// ---- Presses ---------------------------------------------------------------------------------------

QMenu* frmPalettes::createNewPopup() const {
    switch (marked) {
    case 8:
    case 15: return nullptr;
    case 9: return clkShapes;
    case 10: return clkRGBMenu;
    default: return clkPresetMenuButton;
    }
}

void frmPalettes::facePressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    const PaletteButton* b = buttonAt(index);
    if (index == 0 || marked == 9 || marked == 10 || (b && b->showsPicture()))
        Image1_MouseDown(index, button, modifiers);
    else
        imgProperty_MouseDown(index, button, modifiers);
}

void frmPalettes::createNewAction(bool picture) {
    if (pagePress(0, Qt::LeftButton, Qt::NoModifier, picture)) return;
    clkAddPreset_Click();
}

// The left press's recall: the frame white, the live playback named
// `alias` (in live mode), the preset applied and recorded live.
void frmPalettes::recallPreset(PaletteButton& b, QString alias, QString preset) {
    b.setBorder(white, b.borderWidth());
    int32_t current = shell().state.currentPlayback;
    shell().playbackRecording().setPlaybackAlias(alias, current, paletteCurrentlyActive);
    shell().presetsRecall().executePreset(preset, -1, false);
    shell().playbackRecording().pressRecordInLiveMode(shell().state.currentPlayback);
}

void frmPalettes::imgProperty_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    try {
        if (pagePress(index, button, modifiers, false)) return;
        PaletteButton* b = buttonAt(index);
        if (!b) return;
        const QString tag = index == 0 || size_t(index) > model.size() ? QString() : model[size_t(index) - 1].presetName;
        lastPresetPath = clsPalettePreset::presetPath(shell().presetsRecall().currentTypeName(), libParsePath::ParsePath(tag, 4));
        lastPresetIndex = index;
        movingPresetIndex = 0;
        if (index == 0) {
            clkAddPreset_Click();
            return;
        }
        shell().presetsRecall().releaseAllHighlight(0);
        shell().patchSelection().getOutOfHighLightForPresetSave();
        setupPresetAdjust(index);
        if (button != Qt::LeftButton) {
            clkPresetMenuButton->popup(QCursor::pos());
            return;
        }
        recallPreset(*b, tag, tag);
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("Error in Preset : ") + QString::fromStdString(e.what()));
    }
}

void frmPalettes::Image1_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    try {
        if (index == 0) {
            // A right press shows the page's menu first (on the button last
            // pressed, none: its moves move nothing), and the create-new
            // action follows once what was chosen there has run.
            lastPresetIndex = 0;
            QMenu* menu = button == Qt::RightButton ? createNewPopup() : nullptr;
            if (!menu) {
                createNewAction(true);
                return;
            }
            // A second press while it is open closes it: that showing ends
            // without a choice, and nothing follows.
            if (menu->isVisible()) {
                menu->hide();
                return;
            }
            // The menu's own answer decides: the item chosen there, its
            // handler run to its end (a question it asked answered), or none
            // for a menu closed without a choice (Escape, a click elsewhere).
            // A flag let go of when the menu hid was let go of inside the
            // question the chosen item asked, and nothing followed it.
            const QPointer<frmPalettes> alive(this);
            const QAction* chosen = menu->exec(QCursor::pos());
            if (alive && chosen) createNewAction(true);
            return;
        }
        if (pagePress(index, button, modifiers, true)) return;
        PaletteButton* b = buttonAt(index);
        if (!b || size_t(index) > model.size()) return;
        // A preset's picture: its recall alone, neither the fine adjust nor
        // the wing's highlight; a move under way goes on.
        QString tag = model[size_t(index) - 1].presetName;
        lastPresetPath = clsPalettePreset::presetPath(shell().presetsRecall().currentTypeName(), libParsePath::ParsePath(tag, 4));
        lastPresetIndex = index;
        if (button == Qt::RightButton) {
            clkPresetMenuButton->popup(QCursor::pos());
            return;
        }
        if (button != Qt::LeftButton) return;
        recallPreset(*b, model[size_t(index) - 1].caption, tag);
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("Error in Preset : ") + QString::fromStdString(e.what()));
    }
}

void frmPalettes::imgProperty_MouseUp(int index, Qt::MouseButton button) {
    PaletteButton* b = buttonAt(index);
    if (!b) return;
    // A group's frame stays as its press left it (yellow: selected).
    if (button == Qt::LeftButton && marked != 8) b->setBorder(orange, b->borderWidth());
    updateCurrentActivePalettePreset();
    // A recall moved levels (and may have made a live playback current): the
    // wing's key labels and the encoder strip follow.
    if (palettePage::isPresetTab(marked)) {
        paintPresetLabels();
        if (PaletteLiveControls* live = liveControls()) live->pageBuilt();
    }
}

// ---- Fine adjust -----------------------------------------------------------------------------------

bool frmPalettes::setupPresetAdjust(int index) {
    if (marked == 7) return false; // position presets have no fine adjust
    PaletteButton* b = buttonAt(index);
    if (!b || index == 0) return false;
    QString name = model[size_t(index) - 1].presetName;
    // A file that cannot be read goes to the press, which reports it and
    // recalls nothing.
    const PresetRange r = shell().presetsRecall().presetAdjustRange(name).value_or(PresetRange{});
    const bool wide = r.max - r.min >= 1;
    const QSignalBlocker quiet(vsldrAdjust);
    vsldrAdjust->setRange(wide ? r.min : 0, wide ? r.max : 255);
    vsldrAdjust->setValue(vsldrAdjust->minimum());
    vsldrAdjust->setProperty("presetIndex", index);
    vsldrAdjust->move(px(b->leftTwips()), px(b->topTwips() + palettePage::buttonSize) + 4);
    lblPercentage->move(vsldrAdjust->x(), vsldrAdjust->y() + vsldrAdjust->sizeHint().height());
    lblPercentage->setText(QString::number(palettePage::adjustPercentage(vsldrAdjust->value(), vsldrAdjust->minimum(),
                                                                         vsldrAdjust->maximum())) +
                           QLatin1Char('%'));
    lblPercentage->adjustSize();
    lblPropertyName->setText(name);
    lblPropertyName->adjustSize();
    lblPropertyName->move(lblPercentage->x() + lblPercentage->width() + 4, lblPercentage->y());
    for (QWidget* w : {static_cast<QWidget*>(vsldrAdjust), static_cast<QWidget*>(lblPercentage),
                       static_cast<QWidget*>(lblPropertyName)}) {
        w->show();
        w->raise();
    }
    return wide;
}

void frmPalettes::vsldrAdjust_Scroll() {
    const int index = vsldrAdjust->property("presetIndex").toInt();
    if (index < 1 || size_t(index) > model.size()) return;
    QString name = model[size_t(index) - 1].presetName;
    shell().presetsRecall().executePreset(name, vsldrAdjust->value(), false);
    lblPercentage->setText(QString::number(palettePage::adjustPercentage(vsldrAdjust->value(), vsldrAdjust->minimum(),
                                                                         vsldrAdjust->maximum())) +
                           QLatin1Char('%'));
    lblPercentage->adjustSize();
}

// ---- Placing buttons -------------------------------------------------------------------------------

void frmPalettes::setPresetButtonsEnabled(bool enabled) {
    // A disabled button lets the page have its mouse events.
    for (PaletteButton* b : presetButtons) b->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void frmPalettes::clkMovePresetPosition_Click() {
    movingPresetIndex = lastPresetIndex;
    setPresetButtonsEnabled(false);
}

void frmPalettes::pageMouseMove(int32_t xTwips, int32_t yTwips) {
    if (movingPresetIndex <= 0) return;
    PaletteButton* b = buttonAt(movingPresetIndex);
    if (!b) return;
    b->placeAt(palettePage::snapToGrid(xTwips), palettePage::snapToGrid(yTwips));
}

// The window's own surface (around the page, the encoder strip's ground).
void frmPalettes::mousePressEvent(QMouseEvent* e) {
    Form_MouseDown(e->button(), e->position().toPoint().y(), e->globalPosition().toPoint());
}

void frmPalettes::Form_MouseDown(Qt::MouseButton button, int windowY, const QPoint& globalAt) {
    const bool liveTab = marked == 15;
    if (!liveTab && button == Qt::RightButton) shell().patchGroups().popupGroupMenuAtPointer();
    if (button != Qt::LeftButton) return;
    if (movingPresetIndex < 1) {
        if (!liveTab && windowY > 0.8 * height())
            if (PaletteLiveControls* live = liveControls()) live->popupFixtureList(globalAt);
        return;
    }
    setPresetButtonsEnabled(true);
    PaletteButton* b = buttonAt(movingPresetIndex);
    if (b && !folder.isEmpty())
        palettePage::savePresetPosition(folder, model[size_t(movingPresetIndex) - 1].presetName, b->topTwips(),
                                        b->leftTwips());
    movingPresetIndex = 0;
}

void frmPalettes::clkResetPresetPositions_Click() {
    const int answer = shell().prompts().messageBox(
        QStringLiteral("Are you sure you want to Reset the Preset Button Positions. This action will reset all button "
                       "positions."),
        msgBox::OKCancel);
    if (answer != msgBox::OK || folder.isEmpty()) return;
    if (palettePage::resetPresetPositions(folder)) refreshButtons();
}

// ---- Menu commands ---------------------------------------------------------------------------------

void frmPalettes::clkDeletePreset_Click() {
    if (lastPresetPath.isEmpty() || lastPresetIndex < 1) return;
    // To the desktop's trash, so a preset deleted by mistake can be taken back.
    safeFile::moveToTrash(lastPresetPath);
    if (marked == 9) cmdMovements_Click(); // the movement page lists shapes
    else buildPresetPage(false);
}

void frmPalettes::clkCreateButtonFromPreset_Click() {
    Shell& s = shell();
    // The preset's button is built on playback 1: steps of its own nobody
    // saved are offered first, and a Cancel builds nothing.
    if (!s.playbackTransport().letGoOfPlaybacks(1, UnsavedSteps::offer)) return;
    s.state.currentPlayback = 1;
    imgProperty_MouseDown(lastPresetIndex, Qt::LeftButton, Qt::NoModifier);
    s.playbackRecording().pressRecord(s.state.currentPlayback, true);
    s.shortcutsWizards().showSequenceProperties(s.state.currentPlayback);
}

void frmPalettes::clkCreatePalettesFiles_Click() {
    const int answer = shell().prompts().messageBox(
        QStringLiteral(" Press 'Yes' to DELETE All current presets And regenrate presets from curretly loaded Fixture "
                       "Profiles. To ONLY REFRESH Current Presets Press 'No' "),
        msgBox::YesNoCancel);
    createPalletes(QString::number(answer));
}

void frmPalettes::createPalletes(const QString& answer) {
    if (answer == QString::number(msgBox::Cancel)) return;
    frmWorkingDialog& working = form<frmWorkingDialog>();
    working.show();
    working.setCaption(QStringLiteral("Working....... Please Wait"));
    folder.clear();
    if (answer == QString::number(msgBox::Yes)) {
        shell().presetsRecall().regenerateAllPresets(); // opens the Color page too
    } else {
        shell().presetsRecall().regeneratePalettes();
        cmdColor_Click();
    }
    unloadForm<frmWorkingDialog>();
}
