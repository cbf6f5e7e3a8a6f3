/*
 * Hosts the 3D control in a window with menus and a panel of coordinate boxes, and leaves the
 * decisions to a VisualizerEngine. Menu picks, typed text, arrow clicks and keys are passed to the
 * engine; engineChanged brings its state back by setting check marks, captions, visibility and box
 * texts. The widgets must exist before the engine is given this window as its view, and the
 * dialogs must be gone before the engine is destroyed. Keys are caught by an event filter on the
 * whole application and also forwarded to the main window as shortcuts.
 */
#include "visualizer/ui/pellamVisualizerForm.h"

#include "platform/prompts.h"
#include "platform/ui/keyCodes.h"
#include "shell/services/mainWindowService.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowRegistry.h"
#include "visualizer/ui/frmInsertObject.h"
#include "visualizer/ui/roomSize.h"
#include "visualizer/ui/visualizerControls.h"
#include "shell/ui/twips.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


// A menu caption and the three angles handed, in this order, to the engine's fixedView.
struct FixedView {
    const char* caption;
    float a, b, c;
};
// The captions are also the keys viewItem searches by, so changing one changes what its callers
// must ask for.
constexpr FixedView fixedViews[] = {
    {"Front", 0, 0, 0},    {"Back", 0, 180, 0},  {"Left", 0, 90, 0},           {"Right", 0, -90, 0},
    {"Top", 90, 0, 0},     {"Bottom", -90, 0, 0}, {"Isometric Top", 15, 10, 10}, {"Isometric Side", 5, 25, 5},
};

// The order is the box index used throughout: 0 to 2 are the positions, 3 to 5 the rotations. Box
// 6, the text line above them, has no caption.
const char* const boxCaptions[6] = {
    " X Pos     (click moves L&R)", "Y Pos (click moves Up&Dn)",        "Z Pos  (click + Shift)",
    "X Rot   (L+R click moves Up&Dn)", "Y Rot (L + R click moves L&R)", "Z Rot  ( L+R click + Shiftl)",
};

// A submenu of three exclusive, checkable choices; picking one hands its
// value to `choose`.
template <typename Value, typename Choose>
std::array<QAction*, 3> addChoices(QMenu* parent, const char* title, QObject* owner,
                                   const std::pair<const char*, Value> (&choices)[3], Choose choose) {
    QMenu* menu = parent->addMenu(QString::fromLatin1(title));
    // An action group is exclusive by default, so checking one choice unchecks the others.
    auto* group = new QActionGroup(owner);
    std::array<QAction*, 3> actions{};
    for (size_t k = 0; k < 3; ++k) {
        QAction* a = menu->addAction(QString::fromLatin1(choices[k].first));
        a->setCheckable(true);
        group->addAction(a);
        const Value v = choices[k].second;
        // The value and the callback are copied into the lambda because it runs long after this
        // function has returned. The signal is triggered, not toggled, so setChecked from
        // engineChanged does not call the engine back.
        QObject::connect(a, &QAction::triggered, owner, [choose, v] { choose(v); });
        actions[k] = a;
    }
    return actions;
}

} // namespace

// A small tool window with a fixed text; deleteEditedObject shows it while the engine removes an
// object.
frmObjectDeleteStatus::frmObjectDeleteStatus(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("frmObjectDeleteStatus"));
    setWindowTitle(QStringLiteral("Object Deleted Processing"));
    auto* layout = new QVBoxLayout(this);
    auto* lblStatus = new QLabel(QStringLiteral("Object Deletion in Progress"), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setStyleSheet(QStringLiteral("QLabel#lblStatus { color: red; }"));
    layout->addWidget(lblStatus);
}

pellamVisualizerForm::pellamVisualizerForm() {
    setObjectName(QStringLiteral("pellamVisualizerForm"));
    setWindowIcon(QApplication::windowIcon());
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    // The factory gives two views of one thing: the widget to put in the layout and the interface
    // the engine drives.
    std::tie(controlView, control) = shell().engine<VisualizerControls>().factory->create(central);
    controlView->setObjectName(QStringLiteral("PellamVisualizer1"));
    layout->addWidget(controlView, 1);
    frm3DCoordinates = buildPanel();
    layout->addWidget(frm3DCoordinates);
    setCentralWidget(central);
    buildMenus();
    resize(800, 600);
    // Key preview: the window sees every key first.
    qApp->installEventFilter(this);

    // Made after the panel and menus, so an engineChanged call that arrives through the view finds
    // its widgets in place.
    engine_ = std::make_unique<VisualizerEngine>(*control);
    engine_->setView(this);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        engine_->screenWidth = screen->geometry().width() * twips::perPixel;
    // The screen width, converted from pixels to twips, is set before the load so that it is
    // already there when the load runs.
    engine_->Form_Load();
    // Kept above the others from the start: a flag set after the stored place
    // would move the window's frame, not its client area, to that place.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("GET"));
    setWindowTitle(QStringLiteral("VarnelDMX 3D Visualizer"));
    // Brings the menus and the panel in line with the state the load left behind.
    engineChanged();
}

pellamVisualizerForm::~pellamVisualizerForm() {
    // Removed first, so no key event reaches a window that is being taken apart.
    qApp->removeEventFilter(this);
    // The flag keeps the engine's unload and the saving of the window's place from running a
    // second time.
    if (!unloaded) {
        unloaded = true;
        engine_->Form_Unload();
        miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"));
    }
    // The insert dialog holds a reference to the engine, so it has to go before engine_ does. The
    // view is cleared next, so the engine cannot call into this window while it is destroyed.
    insert_.reset();
    roomSize_.reset();
    engine_->setView(nullptr);
    engine_.reset();
}

void pellamVisualizerForm::buildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* rendering = bar->addMenu(QStringLiteral("Rendering Properties"));
    const std::pair<const char*, VisualizerEngine::Quality> qualities[] = {
        {"Normal Beam Quality (Low CPU Video Card )", VisualizerEngine::Quality::normal},
        {"Medium Beam Quality (Average CPU Video Card )", VisualizerEngine::Quality::medium},
        {"High Detail Beam Quality ( Fast CPU Video Card  )", VisualizerEngine::Quality::high},
    };
    quality = addChoices(rendering, "Beam Quality", this, qualities,
                         [this](VisualizerEngine::Quality q) { engine_->chooseBeamQuality(q); });
    // Each factor must fall in its own band in engineChanged, which splits at 0.5 and 0.9; a new
    // value on the wrong side of a limit would check another item.
    const std::pair<const char*, float> factors[] = {
        {"Low Fog Density", 0.45f}, {"Medium Fog Density", 0.65f}, {"Dense Fog", 1.0f}};
    fog = addChoices(rendering, "Fog Density", this, factors, [this](float f) { engine_->chooseFogDensity(f); });
    QMenu* shadows = rendering->addMenu(QStringLiteral("Shadows"));
    clkShadowsOn = shadows->addAction(QStringLiteral("Shadows On"));
    clkShadowsOff = shadows->addAction(QStringLiteral("Shadows Off"));
    // These two have no action group. engineChanged sets them as opposites from shadowsOn, so that
    // call is what keeps them exclusive.
    for (QAction* a : {clkShadowsOn, clkShadowsOff}) a->setCheckable(true);
    connect(clkShadowsOn, &QAction::triggered, this, [this] { engine_->chooseShadows(true); });
    connect(clkShadowsOff, &QAction::triggered, this, [this] { engine_->chooseShadows(false); });

    QMenu* room = bar->addMenu(QStringLiteral("Room View and Fixture Positions"));
    clkEditMode = room->addAction(QStringLiteral("Edit Fixtures and Object Positions"));
    clkEditMode->setCheckable(true);
    connect(clkEditMode, &QAction::triggered, this, [this] { engine_->clkEditMode_Click(); });
    clkViewMode = room->addAction(QStringLiteral("Normal View Mode"));
    clkViewMode->setCheckable(true);
    connect(clkViewMode, &QAction::triggered, this, [this] { engine_->clkViewMode_Click(); });
    QMenu* orientation = room->addMenu(QStringLiteral("View Orientation"));
    for (const FixedView& v : fixedViews) {
        QAction* a = orientation->addAction(QString::fromLatin1(v.caption));
        // The view is captured by value, so each action carries its own angles.
        connect(a, &QAction::triggered, this, [this, v] { engine_->fixedView(v.a, v.b, v.c); });
        views.push_back(a);
    }
    // Not added to views, so viewItem does not find it.
    autoRotate = orientation->addAction(QStringLiteral("Auto Rotation"));
    connect(autoRotate, &QAction::triggered, this, [this] { engine_->autoRotate_Click(); });
    roomSizeClick = room->addAction(QStringLiteral("RoomSize And Walls"));
    connect(roomSizeClick, &QAction::triggered, this, &pellamVisualizerForm::showRoomSize);

    QMenu* insert = bar->addMenu(QStringLiteral("Insert 3DS Object"));
    loadNewObjectClick = insert->addAction(QStringLiteral("Load New Object"));
    connect(loadNewObjectClick, &QAction::triggered, this, &pellamVisualizerForm::showInsertObject);
}

QFrame* pellamVisualizerForm::buildPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("frm3DCoordinates"));
    auto* grid = new QGridLayout(panel);
    // A read-only line across the full width. It is left out of fixtureControls, so it stays
    // visible when the boxes below are hidden.
    coordinateText[6] = new QLineEdit(QStringLiteral("Text1"), panel);
    coordinateText[6]->setObjectName(QStringLiteral("coordinateText6"));
    coordinateText[6]->setReadOnly(true);
    coordinateText[6]->setStyleSheet(
        QStringLiteral("QLineEdit#coordinateText6 { color: white; background-color: #404040; }"));
    grid->addWidget(coordinateText[6], 0, 0, 1, 8);
    for (int i = 0; i < 6; ++i) {
        // Two blocks of three rows, four columns each: box 4 (Y rotation) lands in row 1 + 4 % 3 =
        // 2, starting at column 4.
        const int row = 1 + i % 3, column = i < 3 ? 0 : 4;
        auto* label = new QLabel(QString::fromLatin1(boxCaptions[i]), panel);
        auto* box = new QLineEdit(QStringLiteral("1"), panel);
        box->setObjectName(QStringLiteral("coordinateText%1").arg(i));
        box->setToolTip(QStringLiteral(
            "Enter Coordinates directly to change positons and press enter for the value to take effect."));
        // textEdited fires for typing only, not for setText, so the texts written by syncBoxes are
        // not sent back to the engine.
        connect(box, &QLineEdit::textEdited, this,
                [this, i](const QString& t) { engine_->coordinateText[size_t(i)] = t; });
        box->installEventFilter(this);
        coordinateText[size_t(i)] = box;
        auto* up = new QToolButton(panel);
        up->setArrowType(Qt::UpArrow);
        up->setObjectName(QStringLiteral("udCoordiantesUp%1").arg(i));
        auto* down = new QToolButton(panel);
        down->setArrowType(Qt::DownArrow);
        down->setObjectName(QStringLiteral("udCoordiantesDown%1").arg(i));
        connect(up, &QToolButton::clicked, this, [this, i] { udCoordiantes_UpClick(i); });
        connect(down, &QToolButton::clicked, this, [this, i] { udCoordiantes_DownClick(i); });
        // Label, box and arrows are collected together so engineChanged can show or hide them as
        // one set.
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(box), static_cast<QWidget*>(up),
                           static_cast<QWidget*>(down)})
            fixtureControls.push_back(w);
        grid->addWidget(label, row, column);
        grid->addWidget(box, row, column + 1);
        grid->addWidget(up, row, column + 2);
        grid->addWidget(down, row, column + 3);
    }
    cmdFixtureList = new QToolButton(panel);
    cmdFixtureList->setObjectName(QStringLiteral("cmdFixtureList"));
    cmdFixtureList->setText(QStringLiteral("Select Fixture To Move"));
    cmdFixtureList->setPopupMode(QToolButton::InstantPopup);
    auto* list = new QMenu(cmdFixtureList);
    cmdFixtureList->setMenu(list);
    // The list is asked for anew at each opening, so it follows the fixtures and objects the
    // engine knows at that moment.
    connect(list, &QMenu::aboutToShow, this, [this, list] {
        list->clear();
        const QStringList items = engine_->cmdFixtureList_Dropdown();
        // Item numbers start at 1 for the engine: the first entry sends 1, not 0.
        for (int k = 0; k < items.size(); ++k)
            connect(list->addAction(items[k]), &QAction::triggered, this, [this, k] { cmdFixtureList_MenuClick(k + 1); });
    });
    grid->addWidget(cmdFixtureList, 4, 0, 1, 8);
    // Hidden until engineChanged finds the engine in edit mode.
    panel->hide();
    return panel;
}

QAction* pellamVisualizerForm::beamQualityItem(VisualizerEngine::Quality q) {
    // Index 2 takes whatever is neither normal nor medium, in the order buildMenus listed the
    // choices.
    return quality[q == VisualizerEngine::Quality::normal ? 0 : q == VisualizerEngine::Quality::medium ? 1 : 2];
}

// An index out of range goes to the nearest end: -1 gives the first item, 5 the last.
QAction* pellamVisualizerForm::fogItem(int index) { return fog[size_t(std::clamp(index, 0, 2))]; }

// Needs the exact caption and answers null when no view has it.
QAction* pellamVisualizerForm::viewItem(const QString& caption) {
    for (QAction* a : views)
        if (a->text() == caption) return a;
    return nullptr;
}

void pellamVisualizerForm::syncBoxes() {
    // Only a text that differs is written, because setText moves the cursor to the end and would
    // disturb someone typing in the box.
    for (size_t k = 0; k < 7; ++k)
        if (coordinateText[k]->text() != engine_->coordinateText[k]) coordinateText[k]->setText(engine_->coordinateText[k]);
}

void pellamVisualizerForm::engineChanged() {
    // The view can be called before engine_ has been assigned or after it is gone; there is
    // nothing to show then.
    if (!engine_) return;
    VisualizerEngine& e = *engine_;
    beamQualityItem(e.beamQuality)->setChecked(true);
    // The stored factor is mapped back to a menu item: 0.45 gives 0, 0.65 gives 1 and 1.0 gives 2.
    const int fogIndex = e.fogDensityFactor < 0.5f ? 0 : e.fogDensityFactor < 0.9f ? 1 : 2;
    fog[size_t(fogIndex)]->setChecked(true);
    clkShadowsOn->setChecked(e.shadowsOn);
    clkShadowsOff->setChecked(!e.shadowsOn);
    clkEditMode->setChecked(e.editMode);
    clkViewMode->setChecked(e.virtualViewMode);
    clkViewMode->setText(e.viewModeCaption);
    frm3DCoordinates->setVisible(e.editMode);
    for (QWidget* w : fixtureControls) w->setVisible(e.fixtureControlsVisible);
    cmdFixtureList->setText(e.fixtureListCaption);
    syncBoxes();
}

void pellamVisualizerForm::unloadAfterError(const QString& message) {
    // Reported after the tick, then the window goes.
    QTimer::singleShot(0, qApp, [message] {
        // The lambda captures the message but not this window, which may be gone when it runs; the
        // same holds for the shell.
        if (!hasShell()) return;
        shell().prompts().messageBox(message, msgBox::OKOnly, QString());
        // Asked again because the window or the whole shell may have closed while the message was
        // up.
        if (hasShell() && loadedForm<pellamVisualizerForm>()) unloadForm<pellamVisualizerForm>();
    });
}

void pellamVisualizerForm::udCoordiantes_UpClick(int index) {
    // The text on screen is copied first, so the step starts from what the box shows.
    engine_->coordinateText[size_t(index)] = coordinateText[size_t(index)]->text();
    engine_->udCoordiantes_UpClick(index);
}

void pellamVisualizerForm::udCoordiantes_DownClick(int index) {
    engine_->coordinateText[size_t(index)] = coordinateText[size_t(index)]->text();
    engine_->udCoordiantes_DownClick(index);
}

void pellamVisualizerForm::cmdFixtureList_MenuClick(int item) { engine_->cmdFixtureList_MenuClick(item); }

void pellamVisualizerForm::showRoomSize() {
    // A dialog left by Cancel, Escape or its close box is an unloaded one:
    // the opening makes it anew, so its boxes read the room's size, never
    // the numbers typed and cancelled (which its OK would otherwise apply).
    if (roomSize_ && !roomSize_->isVisible()) roomSize_.reset();
    // A dialog that is still open is kept, with the numbers typed so far, and only raised again.
    if (!roomSize_) roomSize_ = std::make_unique<roomSize>(*this);
    Formontop::setFormOnTop(roomSize_.get(), -1);
    roomSize_->show();
}

void pellamVisualizerForm::showInsertObject() {
    // Made once and then kept, so the folder, scales and colour chosen earlier are still there at
    // the next opening.
    if (!insert_) insert_ = std::make_unique<frmInsertObject>(*engine_, this);
    constexpr int offset = 500 / twips::perPixel;
    // Placed up and to the left of this window by 500 twips; at 15 twips to a pixel that would be
    // 33 pixels.
    insert_->move(pos() - QPoint(offset, offset));
    Formontop::setFormOnTop(insert_.get(), -1);
    insert_->show();
}

void pellamVisualizerForm::Form_KeyDown(int keyCode, int shift) {
    // The main window gets the key first, so its shortcuts also work while this window has the
    // focus. Delete (46) is passed on there as well before it starts a deletion here.
    shell().mainWindowFrame().Keyshortcuts(keyCode, shift);
    if (keyCode == 46) deleteEditedObject();
}

void pellamVisualizerForm::Form_KeyUp(int keyCode, int shift) { shell().mainWindowFrame().keyshortcutsup(keyCode, shift); }

void pellamVisualizerForm::deleteEditedObject() {
    // Any answer but Yes leaves the scene alone.
    if (shell().prompts().messageBox(engine_->deleteQuestion(), msgBox::YesNo, QString()) != msgBox::Yes) return;
    // The status window appears only when an object is being edited; the engine is called below in
    // either case.
    if (engine_->editedObject > 0) {
        if (!deleteStatus_) deleteStatus_ = std::make_unique<frmObjectDeleteStatus>();
        deleteStatus_->move(pos() + QPoint(200 / twips::perPixel, 200 / twips::perPixel));
        Formontop::setFormOnTop(deleteStatus_.get(), -1);
        deleteStatus_->show();
        // Painted at once, because the deletion that follows runs in this same call and an
        // ordinary paint event would wait until it was over.
        deleteStatus_->repaint();
    }
    engine_->deleteSelectedObject();
    if (deleteStatus_) deleteStatus_->hide();
}

bool pellamVisualizerForm::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // Keys for this window or anything in it, seen once: as they reach the
    // widget that has the window's focus.
    QWidget* target = focusWidget() ? focusWidget() : this;
    // The filter sits on the application and so sees events of other windows too; those go
    // straight on.
    if (!key || watched != target) return QMainWindow::eventFilter(watched, event);
    const auto& k = static_cast<const QKeyEvent&>(*event);
    const int code = keyCodes::keyCode(k), shift = keyCodes::shiftState(k);
    if (event->type() == QEvent::KeyRelease) {
        // A release goes only to the main window's shortcuts, never to the coordinate boxes.
        Form_KeyUp(code, shift);
        return QMainWindow::eventFilter(watched, event);
    }
    Form_KeyDown(code, shift);
    for (int i = 0; i < 6; ++i) {
        if (watched != coordinateText[size_t(i)]) continue;
        const bool enter = k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter;
        // The filter runs before the box handles the key, so this is the text without the
        // character now being typed; textEdited delivers that one afterwards.
        engine_->coordinateText[size_t(i)] = coordinateText[size_t(i)]->text();
        // Return and the keypad's Enter both reach the engine as 13.
        engine_->coordinateText_KeyDown(i, enter ? 13 : code);
        // Enter is used up here, so neither the box nor its parents see it.
        if (enter) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void pellamVisualizerForm::closeEvent(QCloseEvent* event) {
    event->accept();
    // Unloading destroys this window, so it waits until the close event has returned. The checks
    // run at that later moment, when the shell or the window may already be gone.
    QTimer::singleShot(0, qApp, [] {
        if (hasShell() && loadedForm<pellamVisualizerForm>()) unloadForm<pellamVisualizerForm>();
    });
}
