#include "programmer/ui/paletteProgrammer.h"

#include "presets/palettePage.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "programmer/colourPictures.h"
#include "programmer/fixtureCommands.h"
#include "programmer/ui/joystickPage.h"
#include "programmer/ui/macroPanelView.h"
#include "programmer/ui/Wheel.h"
#include "programmer/ui/colourPicture.h"
#include "programmer/ui/encoderStrip.h"
#include "programmer/ui/frmProperties.h"
#include "shell/channelModel.h"
#include "shell/services/effectsService.h"
#include "shell/services/patchService.h"
#include "shell/services/presetsService.h"
#include "shell/shell.h"
#include "shell/ui/windowRegistry.h"
#include "shell/ui/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QWheelEvent>
#include <cmath>

namespace {

using twips::px;

constexpr int joystickTab = 12, movementsTab = 9;

// The tabs whose pages carry no encoder strip: Faders, Joystick, Matrix, LIVE!.
bool stripHidden(int tab) { return tab == 11 || tab == 12 || tab == 13 || tab == 15; }

} // namespace

PaletteProgrammer::PaletteProgrammer()
    : pad_(std::make_unique<PanTiltPad>()), shapes_(std::make_unique<ShapePanel>(*pad_)) {
    bank_.setView(this);
    pad_->setShapes(shapes_.get());
}

PaletteProgrammer::~PaletteProgrammer() {
    bank_.setView(nullptr);
    if (window_) detach(*window_);
}

void PaletteProgrammer::attach(frmPalettes& window) {
    window_ = &window;
    strip_ = new EncoderStrip(&window);
    window.addStripAboveButtons(strip_);
    strip_->hide();
    connect(strip_, &EncoderStrip::stamped, this, [this](QWidget* knob) { stampControl(knob); });

    pctColorPalette_ = new ColourPicture(window.page);
    pctColorPalette_->hide();
    whiteAmber_ = new QCheckBox(pctColorPalette_);
    whiteAmber_->setObjectName(QStringLiteral("chkAdustWhite"));
    whiteAmber_->setToolTip(QStringLiteral("Use White/Amber In Color Mix"));
    whiteAmber_->move(2, 2);
    pctColorPalette_->chkAdustWhite = whiteAmber_;
    modeButton_ = new QPushButton(colourPictures::caption(colorMode), window.page);
    modeButton_->setObjectName(QStringLiteral("btnChangeColorMode"));
    modeButton_->hide();
    connect(modeButton_, &QPushButton::clicked, this, [this] { btnChangeColorMode_Click(); });

    joystick_ = new JoystickPage(*pad_, *shapes_, window.page);
    joystick_->hide();
    macroView_ = new MacroPanelView(macro_, window.page);
    macroView_->hide();
    wireBottomButtons(window);

    window.vsldrAdjust->setMouseTracking(true);
    qApp->installEventFilter(this);
    // The notches over the window are the dispatch's alone: the page does not
    // scroll under a slider or wheel being stepped.
    shell().support().wheelHook(&window, *this, true);
}

void PaletteProgrammer::wireBottomButtons(frmPalettes& window) {
    auto mixers = [this] { bank_.updateColorMixerChannels(); };
    const std::pair<QPushButton*, std::function<void()>> commands[] = {
        {window.Init, [] { fixtureCommands::Init_Click(); }},
        {window.release, [mixers] { fixtureCommands::releaseToInit(mixers); }},
        {window.btnReleaseToInit, [mixers] { fixtureCommands::btnReleaseToInit_Click(mixers); }},
        {window.LampOn, [] { fixtureCommands::LampOn_Click(); }},
        {window.LampOff, [] { fixtureCommands::LampOff_Click(); }},
    };
    for (const auto& [b, run] : commands) {
        b->setEnabled(true);
        b->setToolTip(QString());
        connect(b, &QPushButton::clicked, this, run);
    }
    window.Init->setText(QStringLiteral("Initialize All Selected Fixtures"));
    window.Init->setToolTip(
        QStringLiteral("This will open shutters, Turn Up Dimmers Etc, to start using a fixture."));
    // The fixture popup, which a left press low on the window opens: picking
    // a fixture selects it alone, its first item none.
    clkFixtureList_ = new QMenu(QStringLiteral("FixturList"), &window);
    clkFixtureList_->setObjectName(QStringLiteral("clkFixtureList"));
    fillFixtureList();
}

void PaletteProgrammer::popupFixtureList(const QPoint& globalAt) {
    if (!clkFixtureList_) return;
    fillFixtureList();
    clkFixtureList_->popup(globalAt);
}

void PaletteProgrammer::fillFixtureList() {
    if (!clkFixtureList_) return;
    clkFixtureList_->clear();
    connect(clkFixtureList_->addAction(QStringLiteral("Fixture List")), &QAction::triggered, this,
            [] { fixtureCommands::clkFixture_Click(0); });
    const ChannelModel& m = shell().state;
    for (int32_t f = 1; f <= m.fixtureCount && f < m.fixtureName.size(); ++f)
        connect(clkFixtureList_->addAction(m.fixtureName[f]), &QAction::triggered, this,
                [f] { fixtureCommands::clkFixture_Click(f); });
}

void PaletteProgrammer::detach(frmPalettes& window) {
    if (window_ != &window) return;
    shell().support().wheelUnHook(&window);
    qApp->removeEventFilter(this);
    if (frmProperties* picker = loadedForm<frmProperties>()) picker->hide();
    // The wheels go before their engines (they let go of them as they go);
    // the other widgets are the window's children and go with it.
    clearWheels();
    pad_->pageShown = false;
    pad_->markers.clear();
    joystick_ = nullptr;
    macroView_ = nullptr;
    macro_.markers.clear();
    clkFixtureList_ = nullptr;
    strip_ = nullptr;
    pctColorPalette_ = nullptr;
    modeButton_ = nullptr;
    whiteAmber_ = nullptr;
    window_ = nullptr;
}

Wheel* PaletteProgrammer::wheelWidget(int index) const {
    return index >= 1 && size_t(index) <= wheels_.size() ? wheels_[size_t(index) - 1] : nullptr;
}

bool PaletteProgrammer::fadersShown() const { return window_ && window_->markedTab() == frmPalettes::fadersTab; }

// ---- The Faders page ---------------------------------------------------------------------------------

void PaletteProgrammer::clearWheels() {
    for (QLabel* l : bankNumbers_) delete l;
    bankNumbers_.clear();
    for (Wheel* w : wheels_) delete w;
    wheels_.clear();
    bank_.clear();
}

void PaletteProgrammer::showFaders() {
    if (!window_) return;
    Shell& s = shell();
    s.presetsPaletteWindow().showActiveWheels(QString());
    buildAttributeWheels();
    s.presetsRecall().setFilenameToLoadPresets(QStringLiteral("Faders"));
    updateDMXValueDisplay(true);
    strip_->showEncoderBank(false);
}

void PaletteProgrammer::buildAttributeWheels() {
    if (!window_) return;
    window_->scroll->verticalScrollBar()->setValue(0);
    clearWheels();
    bank_.buildAttributeWheels();
    std::vector<int32_t> widths;
    int32_t height = 0;
    for (int i = 1; i <= bank_.count(); ++i) {
        auto* w = new Wheel(*bank_.wheel(i), window_->page);
        wheels_.push_back(w);
        w->hide();
        widths.push_back(w->widthTwips());
        height = std::max(height, w->heightTwips());
    }
    const std::vector<WheelBank::Place> places = WheelBank::placeWheels(widths, height, window_->pageWidthTwips());
    QRect extent;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        Wheel* w = wheels_[i];
        w->setGeometry(px(places[i].left), px(places[i].top), px(widths[i]), px(height));
        w->show();
        extent = extent.united(w->geometry());
    }
    const QSize viewport = window_->scroll->viewport()->size();
    window_->page->resize(std::max(extent.right() + 20, viewport.width()),
                          std::max(extent.bottom() + 20, viewport.height()));
    // A new selection keeps the wing's bank numbered.
    placeBankNumbers();
}

void PaletteProgrammer::openRangePicker(int index) {
    const Wheel* w = wheelWidget(index);
    if (!w) return;
    // Under the wheel, on the screen.
    const QPoint at = w->mapToGlobal(QPoint(0, w->height()));
    form<frmProperties>().openFor(bank_, index, at);
}

void PaletteProgrammer::updateDMXValueDisplay(bool firstTime) {
    if (joystickShown()) {
        // The markers follow the live levels; only those that moved are repainted.
        pad_->loadAllSelectedFixturePositions(false);
        joystick_->frmJoystick->sync();
    }
    // The strip shows the selection's levels whoever set them; it is redrawn
    // only when one of them moved.
    if (strip_ && strip_->isVisible() && strip_->bank.followLevels()) strip_->refresh();
    if (!fadersShown()) return;
    bank_.updateDMXValueDisplay(firstTime);
}

// ---- The control wing --------------------------------------------------------------------------------

void PaletteProgrammer::wingEncoderStep(int encoder, int direction, bool shift) {
    if (!strip_ || !strip_->bank.wingStep(encoder, direction, shift)) return;
    strip_->refresh();
}

void PaletteProgrammer::wingWheelKey(int wheel, int direction) {
    AttributeWheel* w = bank_.wheel(wheel);
    if (!w) return;
    if (direction < 0) {
        w->decreaseValue();
    } else if (direction > 0) {
        w->increaseValue();
    } else {
        // One key through three stops: half, full, then off and free.
        const int32_t v = w->myValue();
        if (v < 127) {
            w->updateValue(127);
        } else if (v < 255) {
            w->updateValue(255);
        } else {
            w->updateValue(0);
            w->releaseValue();
        }
    }
}

void PaletteProgrammer::labelWingFaderBank(int firstWheel) {
    bankFirstWheel_ = firstWheel;
    placeBankNumbers();
    for (int i = 1; i <= bank_.count(); ++i) bank_.wheel(i)->refreshMe();
}

void PaletteProgrammer::placeBankNumbers() {
    for (QLabel* l : bankNumbers_) delete l;
    bankNumbers_.clear();
    if (!window_ || bankFirstWheel_ < 1) return;
    for (int t = 1; t <= 8; ++t) {
        const Wheel* w = wheelWidget(bankFirstWheel_ + t - 1);
        if (!w) break;
        auto* l = new QLabel(QString::number(t), window_->page);
        l->setObjectName(QStringLiteral("bankNumber%1").arg(t));
        l->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 9pt; }"));
        l->adjustSize();
        // Centred under its wheel, in the gap before the next row.
        l->move(w->x() + w->width() / 2 - l->width() / 2, w->y() + w->height() + 2);
        l->show();
        bankNumbers_.push_back(l);
    }
}

// ---- The Joystick page --------------------------------------------------------------------------------

bool PaletteProgrammer::joystickShown() const {
    return window_ && joystick_ && window_->markedTab() == joystickTab && joystick_->isVisible();
}

void PaletteProgrammer::showJoystick() {
    if (!window_ || !joystick_) return;
    Shell& s = shell();
    s.presetsPaletteWindow().showActiveWheels(QStringLiteral("joystick"));
    // The create button makes a position preset: its face says so, as the
    // other special pages' create buttons name what they make.
    window_->createNew->showCaption(QStringLiteral("Create New Position Preset"));
    window_->createNew->setToolTip(QStringLiteral("Create New Position Preset"));
    window_->createNew->show();
    s.presetsRecall().setFilenameToLoadPresets(QStringLiteral("Position"));
    joystick_->layoutFor(window_->size());
    joystick_->move(window_->createNew->geometry().right() + 10, 4);
    joystick_->show();
    const QSize pad = joystick_->frmJoystick->size();
    pad_->setPadSize(pad.width() * JoystickPad::twipsPerPixel, pad.height() * JoystickPad::twipsPerPixel);
    pad_->pageShown = true;
    pad_->loadAllSelectedFixturePositions(true);
    pad_->centreCross();
    s.effectsFxTool().setShapeCenter(127, 127);
    pad_->showFixtureCenter(lastSelectedFixture());
    joystick_->refresh();
    QWidget* page = window_->page;
    page->resize(std::max(page->width(), joystick_->geometry().right() + 10),
                 std::max(page->height(), joystick_->geometry().bottom() + 10));
}

// ---- The M FX page's movement-macro panel -----------------------------------------------------------------

bool PaletteProgrammer::macroPanelShown() const {
    return window_ && macroView_ && window_->markedTab() == movementsTab && macroView_->isVisible();
}

void PaletteProgrammer::showMacroPanel() {
    // Under the page's shape buttons, at the left.
    QRect extent = window_->createNew->geometry();
    for (const PaletteButton* b : window_->presetButtons)
        if (b->isVisible()) extent = extent.united(b->geometry());
    macroView_->adjustSize();
    macroView_->move(window_->createNew->x(), extent.bottom() + 12);
    macroView_->refresh();
    macroView_->show();
    QWidget* page = window_->page;
    page->resize(std::max(page->width(), macroView_->geometry().right() + 10),
                 std::max(page->height(), macroView_->geometry().bottom() + 10));
}

void PaletteProgrammer::positionFixtureMFX(int pan, int tilt, int index) {
    // The dots keep where the macros put the heads while another page is
    // shown, so the panel shows them there when it comes back (a stopped
    // macro's head included); only the shown panel is repainted.
    macro_.positionFixtureMFX(pan, tilt, index);
    if (macroPanelShown()) macroView_->frmShapeDisplay->sync(index);
}

void PaletteProgrammer::setShapeSpeed(int value) {
    if (!macroPanelShown()) return;
    macro_.setSpeed(value);
    macroView_->refresh();
}

void PaletteProgrammer::shapeStarting(int stepShift) {
    shapes_->txtStepShift = QString::number(stepShift);
    shapes_->sizeX = shapes_->sizeY = 255;
    if (!joystick_) return;
    // Shown only: the panel's own handlers would rebuild its shape now.
    const QSignalBlocker x(joystick_->sizeX), y(joystick_->sizeY), shift(joystick_->txtStepShift);
    joystick_->sizeX->setValue(255);
    joystick_->sizeY->setValue(255);
    joystick_->txtStepShift->setText(shapes_->txtStepShift);
}

void PaletteProgrammer::shapeStarted(const QString& eventName) {
    shapes_->shapeCaption = eventName;
    if (joystick_) joystick_->refresh();
}

// ---- Pages -------------------------------------------------------------------------------------------

void PaletteProgrammer::pageCleared() {
    clearWheels();
    pad_->pageShown = false;
    pad_->markers.clear();
    if (joystick_) joystick_->hide();
    if (macroView_) macroView_->hide();
    if (pctColorPalette_) pctColorPalette_->hide();
    if (modeButton_) modeButton_->hide();
}

void PaletteProgrammer::pageBuilt() {
    if (!window_) return;
    const int tab = window_->markedTab();
    layoutColourPalettes();
    if (tab == joystickTab) showJoystick();
    if (tab == movementsTab) showMacroPanel();
    if (tab < 0 || stripHidden(tab)) {
        strip_->showEncoderBank(false);
        return;
    }
    strip_->assignAndMap(QLatin1String(palettePage::tabs()[size_t(tab)].control));
    strip_->showEncoderBank(true);
}

void PaletteProgrammer::selectionChanged() {
    if (!window_) return;
    if (fadersShown() && window_->isVisible()) buildAttributeWheels();
    if (joystickShown()) {
        pad_->loadAllSelectedFixturePositions(true);
        joystick_->refresh();
    }
    // A head no longer selected loses its dot, whichever page is shown.
    macro_.dropUnselected();
    if (macroPanelShown()) macroView_->frmShapeDisplay->sync();
    if (strip_->isVisible()) {
        strip_->bank.mapEncoderChannels();
        strip_->refresh();
    }
}

// ---- The colour picture ------------------------------------------------------------------------------

void PaletteProgrammer::btnChangeColorMode_Click() {
    colorMode = colourPictures::nextMode(colorMode);
    modeButton_->setText(colourPictures::caption(colorMode));
    layoutColourPalettes();
}

void PaletteProgrammer::layoutColourPalettes() {
    if (!window_) return;
    if (window_->markedTab() != 0) {
        modeButton_->hide();
        pctColorPalette_->hide();
        return;
    }
    // A strip in the row of the create-new button, from just right of it to
    // 2500 twips short of the page's width, the mode button at its right end.
    const int32_t bLeft = palettePage::templateLeft, bTop = palettePage::templateTop, b = palettePage::buttonSize;
    const int32_t width = std::max<int32_t>(window_->pageWidthTwips() - 2500, 1500);
    const QRect picture(px(bLeft + b + 100), px(bTop - 50), px(width + 10), px(b + 100 + 30));
    pctColorPalette_->setGeometry(picture);
    pctColorPalette_->setMode(colorMode);
    pctColorPalette_->show();
    const int buttonWidth = std::max(px(800), modeButton_->sizeHint().width());
    modeButton_->setGeometry(picture.right() + 1 + px(100), picture.top(), buttonWidth, picture.height());
    modeButton_->show();
    QWidget* page = window_->page;
    if (page->width() < modeButton_->geometry().right() + 10)
        page->resize(modeButton_->geometry().right() + 10, page->height());
}

// ---- The mouse wheel ---------------------------------------------------------------------------------

void PaletteProgrammer::stampControl(const QWidget* control) {
    if (!window_ || !control) return;
    const QPoint corner = control->mapTo(window_, QPoint(0, 0));
    localX = corner.x() + 1;
    localY = corner.y() + 1;
}

bool PaletteProgrammer::pointInControl(const QWidget* control) const {
    const QRect r(control->mapTo(window_, QPoint(0, 0)), control->size());
    return r.left() < localX && localX < r.left() + r.width() && r.top() < localY && localY < r.top() + r.height();
}

bool PaletteProgrammer::mouseWheel(int keys, int rotation) {
    if (!window_) return false;
    bool taken = false;
    auto encoder = [&](int e) {
        QWidget* knob = strip_->oneWheel[size_t(e)];
        if (!knob->isVisible() || !strip_->isVisible() || !pointInControl(knob)) return;
        strip_->bank.encoderLastDelta = rotation;
        strip_->oneWheel_MouseMove(e, keys);
        taken = true;
    };
    // The window's own controls first (the first encoder, the fine-adjust
    // slider), then those made at run time (the other encoders, the wheels).
    encoder(0);
    // A notch on a shape-size slider is a whole drag of one step: press,
    // move, release, so the shape is rebuilt as the mouse would rebuild it.
    if (joystick_) {
        const std::pair<QSlider*, ShapePanel::Axis> sizes[] = {{joystick_->sizeX, ShapePanel::axisX},
                                                                   {joystick_->sizeY, ShapePanel::axisY}};
        for (const auto& [slider, axis] : sizes) {
            if (!slider->isVisible() || !pointInControl(slider)) continue;
            {
                const QSignalBlocker quiet(slider);
                slider->setValue(slider->value() + (rotation > 0 ? 1 : -1));
            }
            shapes_->sizeMouseDown(axis);
            shapes_->sizeScroll(axis, slider->value());
            shapes_->sizeMouseUp(axis);
            return true;
        }
    }
    QSlider* adjust = window_->vsldrAdjust;
    if (adjust->isVisible() && pointInControl(adjust)) {
        adjust->setValue(adjust->value() + (rotation > 0 ? 1 : -1));
        return true;
    }
    for (int e = 1; e < 11; ++e) encoder(e);
    for (Wheel* w : wheels_) {
        if (!w->isVisible()) continue;
        bank_.stepWheelUnderPointer(rotation);
        return true;
    }
    // A notch no control takes scrolls the page, as the wheel does over any
    // page; the window keeps its title.
    if (!taken) {
        QScrollBar* bar = window_->scroll->verticalScrollBar();
        const int lines = QApplication::wheelScrollLines() * bar->singleStep();
        bar->setValue(bar->value() - int(std::lround(double(rotation) / 120.0 * lines)));
    }
    return false;
}

void PaletteProgrammer::mouseWheel(int32_t& MouseKeys, int32_t& Rotation, int32_t& Xpos, int32_t& Ypos) {
    (void)Xpos, (void)Ypos; // the dispatch goes by the pointer stamp
    mouseWheel(int(MouseKeys), int(Rotation));
}

bool PaletteProgrammer::eventFilter(QObject* watched, QEvent* event) {
    if (!window_ || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != window_ && !window_->isAncestorOf(widget)) return false;
    // The window hears no selection change while it is hidden (playback
    // mode): shown again, the pad's markers are built for the heads now
    // selected, or each would stand on another head than the one a grab
    // aims, and the macro panel's dots of heads no longer selected go.
    if (widget == window_ && event->type() == QEvent::Show) {
        if (joystickShown()) {
            pad_->loadAllSelectedFixturePositions(true);
            joystick_->refresh();
        }
        macro_.dropUnselected();
        if (macroPanelShown()) macroView_->frmShapeDisplay->sync();
    }
    if (event->type() == QEvent::MouseMove) {
        if (widget == window_->vsldrAdjust || (joystick_ && (widget == joystick_->sizeX || widget == joystick_->sizeY)) ||
            (macroView_ && (widget == macroView_->sldrOffset || widget == macroView_->sldrSizeX ||
                            widget == macroView_->sldrSizeY || widget == macroView_->sldrSpeed)))
            stampControl(widget);
        else if (widget == window_ || widget == window_->page)
            stampControl(window_->scroll->verticalScrollBar());
    }
    return false;
}

void attachLiveControls(Shell& s) {
    if (auto* service = dynamic_cast<PaletteWindowService*>(&s.presetsPaletteWindow()))
        service->setLiveControls(std::make_unique<PaletteProgrammer>());
}
