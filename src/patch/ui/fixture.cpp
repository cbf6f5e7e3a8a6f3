/*
 * Shows the layout engine's state as a window and feeds the operator's input back to it. The
 * canvas turns mouse positions and its own size into twips for the engine, and paints the
 * background, the matrix and the rubber band from engine fields. The fixture icons are child
 * widgets kept in a map by number; syncIcons makes that map follow the engine's icons. Menu
 * commands act on the engine, the prompts or the shell's services, and the background name, label
 * colours and on-top choice are kept in the ini file. Closing or hiding through the menu also
 * stops the simulation.
 */
#include "patch/ui/fixture.h"

#include "platform/ui/keyCodes.h"
#include "patch/fixtureMenu.h"
#include "patch/layoutEngine.h"
#include "patch/ui/fixtureIconWidget.h"
#include "patch/ui/groupMenu.h"
#include "platform/prompts.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/consoleService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/matrixService.h"
#include "shell/services/patchService.h"
#include "shell/services/mastersService.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/shortcutKeys.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowMenu.h"
#include "shell/ui/twips.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QToolTip>
#include <QHelpEvent>
#include <QScreen>

namespace {
// The lowest byte is red, so 255 gives pure red and 0xFF0000 pure blue.
QColor bgr(int colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }
const QString section = QStringLiteral("Fixture Window");
// Names the one button that caused a press or release; a button other than these three gives 0.
int buttonOf(Qt::MouseButton b) { return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0; }
// Adds up all the buttons held during a move, so left and right together give 3.
int buttonsOf(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}
} // namespace

// The window's surface: background, matrix picture, rubber band; the icons
// are its children. Positions reach the engine in twips.
class fixtureCanvas : public QWidget {
public:
    explicit fixtureCanvas(fixture& w) : QWidget(&w), window(w) {
        setObjectName(QStringLiteral("layoutSurface"));
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking, Qt sends move events only while a button is held, so the engine's
        // Form_MouseMove sees drags and not plain hovering.
        setMouseTracking(false);
    }

protected:
    // Painted from back to front: grey ground, picture, matrix, band. The icons are child widgets,
    // so they appear above all of it, the band included.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x40, 0x40, 0x40));
        // The picture is stretched to the whole surface, without keeping its proportions.
        if (!window.backgroundPicture.isNull()) p.drawPixmap(rect(), window.backgroundPicture);
        const LayoutEngine& e = window.engine;
        if (e.pctMatrixVisible) {
            const QRect pic(e.pctMatrix.left / twips::perPixel, e.pctMatrix.top / twips::perPixel,
                            e.pctMatrix.width / twips::perPixel, e.pctMatrix.height / twips::perPixel);
            p.fillRect(pic, Qt::black);
            // Cell positions are relative to the matrix picture. The division to pixels drops the
            // remainder, so a cell smaller than one pixel would come out as 0 wide; the minimum of
            // 1 keeps it visible.
            for (const auto& c : e.matrixCells)
                p.fillRect(QRect(pic.left() + c.left / twips::perPixel, pic.top() + c.top / twips::perPixel,
                                 std::max(1, c.width / twips::perPixel), std::max(1, c.height / twips::perPixel)),
                           bgr(c.colour));
        }
        if (e.bandShown) {
            p.setPen(QPen(Qt::white, 1, Qt::DotLine));
            // XOR with white inverts what lies below, so the band shows on dark and light grounds
            // alike: the grey 0x40 becomes 0xBF.
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            // A drag up or to the left puts the second corner before the first; normalized() turns
            // the negative width or height into a proper rectangle.
            p.drawRect(QRectF(QPointF(e.bandX1, e.bandY1) / twips::perPixel, QPointF(e.bandX2, e.bandY2) / twips::perPixel)
                           .normalized());
        }
    }
    // The engine gets the new size first, because setFixturePosition then runs with these bounds.
    void resizeEvent(QResizeEvent*) override {
        window.engine.windowWidth = width() * twips::perPixel;
        window.engine.windowHeight = height() * twips::perPixel;
        window.engine.setFixturePosition();
    }
    void mousePressEvent(QMouseEvent* e) override {
        const QPointF t = e->position() * twips::perPixel;
        // A right press on the visible matrix opens its menu and the engine does not see that
        // press. Other buttons, and right presses beside the matrix, go on to the engine.
        if (window.engine.pctMatrixVisible && e->button() == Qt::RightButton) {
            const auto& m = window.engine.pctMatrix;
            if (QRectF(m.left, m.top, m.width, m.height).contains(t)) {
                popupMatrixMenu(e->globalPosition().toPoint());
                return;
            }
        }
        window.engine.Form_MouseDown(buttonOf(e->button()), keyCodes::shiftState(e->modifiers()), t.x(), t.y());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPointF t = e->position() * twips::perPixel;
        window.engine.Form_MouseMove(buttonsOf(e->buttons()), keyCodes::shiftState(e->modifiers()), t.x(), t.y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const QPointF t = e->position() * twips::perPixel;
        window.engine.Form_MouseUp(buttonOf(e->button()), keyCodes::shiftState(e->modifiers()), t.x(), t.y());
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { window.engine.Form_DblClick(); }
    // The icons let the mouse through to the surface, so their tooltips are
    // asked for here: the part under the pointer names itself.
    bool event(QEvent* e) override {
        if (e->type() != QEvent::ToolTip) return QWidget::event(e);
        auto* help = static_cast<QHelpEvent*>(e);
        // Goes from the highest icon number down, so where icons overlap the higher number is
        // asked first.
        for (auto it = window.icons.rbegin(); it != window.icons.rend(); ++it) {
            const FixtureIconWidget* w = it->second;
            if (!w->isVisible() || !w->geometry().contains(help->pos())) continue;
            // The icon expects a position relative to its own corner, while the event carries one
            // relative to the canvas.
            const QString tip = w->toolTipAt(help->pos() - w->pos());
            if (!tip.isEmpty()) {
                // The icon's rectangle limits the tip: it disappears once the pointer leaves that
                // area.
                QToolTip::showText(help->globalPos(), tip, this, w->geometry());
                return true;
            }
            // The first visible icon under the pointer decides. If it has no tip at this spot, the
            // icons below it are not asked and an open tip is hidden.
            break;
        }
        QToolTip::hideText();
        e->ignore();
        return true;
    }

private:
    void popupMatrixMenu(const QPoint& at) {
        QMenu menu(this);
        // The layer is read when the entry is chosen, not when the menu is built.
        menu.addAction(QStringLiteral("Edit Matrix"), [] {
            shell().matrix().setMatrixName(layoutEngine().currentFixtureLayer);
            shell().matrix().showMatrixAddressing();
        });
        menu.addAction(QStringLiteral("Delete Matrix"), [] {
            shell().mainWindowProgramming().removeMatrix(layoutEngine().currentFixtureLayer);
            shell().mastersTopBar().refreshCurrentLayer();
        });
        // exec returns only after the menu has closed, so the menu can live on the stack.
        menu.exec(at);
    }
    fixture& window;
};

fixture::fixture(LayoutEngine& e) : engine(e) {
    setObjectName(QStringLiteral("fixture"));
    // Bound keys work while this window has the focus.
    shortcutKeys::passKeysOf(*this);
    setWindowTitle(QStringLiteral(" Fixture Layout"));
    canvas = new fixtureCanvas(*this);
    setCentralWidget(canvas);

    QMenu* menu = menuBar()->addMenu(QStringLiteral("Menu"));
    menu->addAction(QStringLiteral("Show Beams Only"));
    menu->addAction(QStringLiteral("Show Beams and Gobos"));
    menu->addAction(QStringLiteral("Background"), this, &fixture::background_Click);
    menu->addAction(QStringLiteral("Clear Background Image"), this, &fixture::clearbackground_Click);
    menu->addAction(QStringLiteral("Change Text Background "), this, &fixture::changeTextBackground_Click);
    menu->addAction(QStringLiteral("Change Text Color"), this, &fixture::changeTextColor_Click);
    menu->addAction(QStringLiteral("Close Window"), this, &fixture::CloseWindow_Click);
    groupMenu::addCommands(menuBar()->addMenu(QStringLiteral("Groups")), this, QStringLiteral("Create New Group"));
    QMenu* windowMenu = menuBar()->addMenu(QStringLiteral("Window"));
    onTopAction = windowMenu->addAction(QStringLiteral("Keep Window On Top"), this, &fixture::setwindowontopmenu_Click);
    onTopAction->setCheckable(true);
    QMenu* matrix = menuBar()->addMenu(QStringLiteral("Matrix"));
    matrix->addAction(QStringLiteral("Edit Matrix"), [] {
        shell().matrix().setMatrixName(layoutEngine().currentFixtureLayer);
        shell().matrix().showMatrixAddressing();
    });
    matrix->addAction(QStringLiteral("Delete Matrix"), [] {
        shell().mainWindowProgramming().removeMatrix(layoutEngine().currentFixtureLayer);
        shell().mastersTopBar().refreshCurrentLayer();
    });

    // Load: the simulation runs when there is a rig, on-top setting,
    // placement in the right half of the screen.
    Shell& s = shell();
    engine.setSimulationEnabled(s.state.fixtureCount > 0);
    // A missing entry counts as False, and the case of the stored word does not matter.
    engine.keepOnTop = miscGlobalFunctions::readIniValue(s.iniFile(), section, QStringLiteral("On Top"),
                                                         QStringLiteral("False"))
                           .compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
    onTopAction->setChecked(engine.keepOnTop);
    // Set while the window is still hidden. On a visible window Qt would hide it when the flag
    // changes, which is why setwindowontopmenu_Click goes another way.
    setWindowFlag(Qt::WindowStaysOnTopHint, engine.keepOnTop);
    // Without a primary screen the window keeps its default size and place, and the engine its
    // earlier screen size.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        engine.screenWidth = g.width() * twips::perPixel;
        engine.screenHeight = g.height() * twips::perPixel;
        // The right half at the screen's top; move() places the frame, so
        // the title bar stays on the screen (setGeometry would put the
        // client area there and the title bar above the top edge).
        resize(g.width() / 2 - 100 / twips::perPixel, g.height() / 2);
        // On a screen 1920 wide that starts at 0, the left edge goes to 960.
        move(g.left() + g.width() / 2, g.top());
    }
    const QString picture = miscGlobalFunctions::readIniValue(s.iniFile(), section, QStringLiteral("Filename"), QString());
    // False marks a load at start: a picture that cannot be read is passed over without a message,
    // the window is not resized and the ini entry is not rewritten.
    if (!picture.isEmpty()) loadBackground(picture, false);
    // A full pass, so that icons the engine already holds get their widgets whether or not they
    // are listed as dirty.
    syncIcons(true);
}

fixture::~fixture() = default;

QWidget* fixture::surface() const { return canvas; }

// Gives null for a number that has no widget yet.
FixtureIconWidget* fixture::iconWidget(int f) const {
    const auto it = icons.find(f);
    return it == icons.end() ? nullptr : it->second;
}

void fixture::syncIcons(bool all) {
    // Widgets follow the engine's icon array.
    for (auto it = icons.begin(); it != icons.end();) {
        // The count is one past the last valid number: with a count of 5, icons 1 to 4 stay and a
        // widget numbered 5 is deleted. Deleting it also takes it off the canvas, and erase
        // returns the next position so the loop can go on.
        if (it->first >= engine.iconCount()) {
            delete it->second;
            it = icons.erase(it);
        } else {
            ++it;
        }
    }
    auto syncOne = [this](int i) {
        FixtureIcon* ic = engine.icon(i);
        // A number without an icon is skipped, so a stale entry in the dirty list does no harm
        // here.
        if (!ic) return;
        ic->dirty = false;
        auto found = icons.find(i);
        // The widget is created on first need with the canvas as parent, and reused on later
        // passes.
        if (found == icons.end()) found = icons.emplace(i, new FixtureIconWidget(canvas, *ic)).first;
        found->second->sync();
    };
    if (all) {
        for (int i = 1; i < engine.iconCount(); ++i) syncOne(i);
    } else {
        for (int i : engine.dirtyIcons) syncOne(i);
    }
    // Emptied after both kinds of pass, and only once the loop over this same list has ended.
    engine.dirtyIcons.clear();
    canvas->update();
}

// Takes a canvas position in twips. The menu is built anew on each call, so its ticks and enabled
// entries reflect the state at that moment.
void fixture::popupFixtureMenu(double x, double y) {
    const FixtureMenuState state = fixtureMenu::editfixture_Click(engine, engine.spotlightChecked);
    // The menu state may carry a changed spotlight flag; it is written back so that the engine and
    // the tick below agree.
    engine.spotlightChecked = state.spotlightChecked;
    QMenu menu(QStringLiteral("Edit Current Fixture"), this);
    menu.addAction(QStringLiteral("Rename Fixture"), this,
                   [this] { fixtureMenu::renamefixture_Click(engine, engine.currentFixtureNumber); });
    menu.addAction(QStringLiteral("View/Edit Start Channel"), this,
                   [this] { shell().patchWindowCommands().showFixtureProperties(engine.currentFixtureNumber); });
    menu.addAction(QStringLiteral("Edit Fixture Definition"), this,
                   [this] { fixtureMenu::clkEditFixtureDefinition_Click(engine.currentFixtureNumber); });
    QMenu* views = menu.addMenu(QStringLiteral("Change Fixture View/Layer"));
    for (const auto& v : state.views) {
        // Each entry keeps its own copy of the caption. After the layer has changed, the icons are
        // positioned again.
        QAction* a = views->addAction(v.caption, this, [this, caption = v.caption] {
            fixtureMenu::clkLayerList_Click(engine, caption);
            engine.setFixturePosition();
        });
        a->setCheckable(true);
        a->setChecked(v.ticked);
    }
    QAction* solo = menu.addAction(QStringLiteral("SOLO/Spotlight Mode"), this, [this] { engine.spotlightModeClick(); });
    solo->setCheckable(true);
    solo->setChecked(state.spotlightChecked);
    // The flag belongs to the window, not to a fixture, so the tick stays the same whichever
    // fixture the menu is opened on.
    QAction* joy = menu.addAction(QStringLiteral("Enable Joystick"), this, [this] { joystick = !joystick; });
    joy->setCheckable(true);
    joy->setChecked(joystick);
    // The channel settings of the fixture's first channel, opened afresh and modal.
    menu.addAction(QStringLiteral("View Properties for Current Channel"), this,
                   [this] { shell().patchWindowCommands().showChannelSettings(engine.currentStartChannel, true); });
    // The console's fixture clipboard: this fixture's levels, live or in every
    // step, pasted onto another fixture of the same profile.
    using ConsoleCommand = void (ConsoleService::*)();
    // Turns pairs of caption and ConsoleService method into menu entries. The console is fetched
    // from the shell when an entry is chosen.
    const auto addCommands = [this](QMenu* into, std::initializer_list<std::pair<const char*, ConsoleCommand>> entries) {
        // A named copy for the lambda: clang does not capture structured bindings.
        for (const auto& entry : entries) {
            const ConsoleCommand command = entry.second;
            into->addAction(wholeCaptions::asWritten(QString::fromLatin1(entry.first)), this, [command] { (shell().console().*command)(); });
        }
    };
    addCommands(menu.addMenu(QStringLiteral("Copy")),
                {{"Copy Fixture Scene", &ConsoleService::copyfixturescene_Click},
                 {"Copy Fixture Sequence", &ConsoleService::copyfixturesequence_Click}});
    addCommands(menu.addMenu(QStringLiteral("Paste")),
                {{"Paste Fixture Scene", &ConsoleService::pastefixturescene_Click},
                 {"Paste Fixture Scene w/o Pan&Tilt", &ConsoleService::pastefixscenewopanandtilt_Click},
                 {"Paste Fixture Sequence", &ConsoleService::pastefixturesequence_Click},
                 {"Paste Fixture Sequence w/o Pan/Tilt", &ConsoleService::pastefixseqwopanandtilt_Click}});
    // The main window's own fixture commands: "Strobe Settings" and "Change Text BackColor".
    windowMenuUi::fillEditFixtureMenu(&menu);
    // Asked once for this opening of the menu, and applied to both remove entries.
    const bool canRemove = shell().mainWindowProgramming().canRemoveFixtures();
    QAction* removeMatrix = menu.addAction(QStringLiteral("Remove This MATRIX"), this,
                                           [name = state.matrixToDelete] { shell().mainWindowProgramming().removeMatrix(name); });
    QAction* removeFixtures = menu.addAction(QStringLiteral("Remove Currently Selected Fixture(s)"), this,
                                             [] { shell().mainWindowProgramming().removeSelectedFixtures(); });
    // Just one of the two entries is shown: the matrix one when state.pixel is set, otherwise the
    // one for the selected fixtures.
    removeMatrix->setVisible(state.pixel);
    removeFixtures->setVisible(!state.pixel);
    removeMatrix->setEnabled(canRemove);
    removeFixtures->setEnabled(canRemove);
    // The twips are cut to whole numbers and divided into canvas pixels, then mapped to the
    // screen, where exec expects its position.
    menu.exec(canvas->mapToGlobal(QPoint(int(x) / twips::perPixel, int(y) / twips::perPixel)));
}

void fixture::popupGroupMenu(double x, double y) {
    groupMenu::popup(this, canvas->mapToGlobal(QPoint(int(x) / twips::perPixel, int(y) / twips::perPixel)));
}

// Reads a picture by file name from the Images folder. fromMenu separates an operator's choice,
// which may show an error, resize the window and store the name, from the silent load at start.
void fixture::loadBackground(const QString& name, bool fromMenu) {
    Shell& s = shell();
    const QPixmap picture(s.programPath(QStringLiteral("Images\\") + name));
    if (picture.isNull()) {
        if (fromMenu)
            s.prompts().messageBox(QStringLiteral("File Format not recognized ") + name, msgBox::Exclamation,
                                   QStringLiteral("Error"));
        // Leaves before anything is assigned, so a failed load keeps the current picture and the
        // stored name.
        return;
    }
    backgroundPicture = picture;
    // Wider than 7680 HIMETRIC (hundredths of a millimetre at 96 dots per inch).
    const double himetricWidth = picture.width() * 2540.0 / 96.0;
    // The limit lies between 290 pixels (about 7673) and 291 (about 7699). An inch has 2540
    // HIMETRIC units or 1440 twips, a ratio of about 1.76, so dividing by 1.7 and 1.45 gives twips
    // with some room to spare: a picture of 800 by 600 asks for 12450 by 10948 twips.
    if (fromMenu && himetricWidth > 7680)
        resize(int(himetricWidth / 1.7) / twips::perPixel, int(picture.height() * 2540.0 / 96.0 / 1.45) / twips::perPixel);
    canvas->update();
    if (fromMenu) miscGlobalFunctions::writeIniValue(s.iniFile(), section, QStringLiteral("Filename"), name);
}

void fixture::background_Click() {
    Shell& s = shell();
    FileDialogRequest request;
    request.title = QStringLiteral("Select Background File");
    request.folder = s.programPath(QStringLiteral("Images\\"));
    request.filter = QStringLiteral("Bitmaps (*.BMP *.bmp);;JPEG (*.JPG *.jpg)");
    const QString chosen = s.prompts().openFileName(request);
    // Cuts at either kind of slash, so C:/Images/stage.bmp becomes stage.bmp; loadBackground adds
    // the Images folder again. An empty result changes nothing.
    const QString name = chosen.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    if (name.isEmpty()) return;
    loadBackground(name, true);
}

void fixture::clearbackground_Click() {
    // A null picture makes paintEvent leave the ground plain, and the empty name stored below
    // keeps the next start from loading one.
    backgroundPicture = QPixmap();
    canvas->update();
    miscGlobalFunctions::writeIniValue(shell().iniFile(), section, QStringLiteral("Filename"), QString());
}

void fixture::changeTextBackground_Click() {
    Shell& s = shell();
    const int chosen = s.prompts().chooseColour(lastColour);
    if (chosen >= 0) lastColour = chosen; // the dialog keeps its last colour
    // Red (255) and black (0) are not taken as label backgrounds. The engine falls back to
    // 16777215, which is white, and the method leaves before the ini file and the icons are
    // touched. Only red brings up the message.
    if (lastColour == 255 || lastColour == 0) {
        if (lastColour == 255) s.prompts().messageBox(QStringLiteral("Sorry this is a reserved color"));
        engine.fixtureLabelBackColor = QStringLiteral("16777215");
        return;
    }
    engine.fixtureLabelBackColor = QString::number(lastColour);
    miscGlobalFunctions::writeIniValue(s.iniFile(), section, QStringLiteral("BackColor"), engine.fixtureLabelBackColor);
    for (int i = 1; i <= s.state.fixtureCount; ++i)
        if (FixtureIcon* ic = engine.icon(i)) ic->setBackcolor(lastColour);
    // Refreshes just the icons the engine lists as dirty.
    syncIcons(false);
}

void fixture::changeTextColor_Click() {
    Shell& s = shell();
    const int chosen = s.prompts().chooseColour(lastColour);
    // lastColour is shared with changeTextBackground_Click, so each dialog opens with the colour
    // last chosen in either. A negative answer keeps it, and that colour is then stored again.
    if (chosen >= 0) lastColour = chosen;
    engine.fixtureLabelForeColor = QString::number(lastColour);
    miscGlobalFunctions::writeIniValue(s.iniFile(), section, QStringLiteral("ForeColor"), engine.fixtureLabelForeColor);
}

void fixture::CloseWindow_Click() {
    // hide() sends no close event, so the simulation has to be stopped here as well as in
    // closeEvent.
    engine.setSimulationEnabled(false);
    hide();
}

void fixture::setwindowontopmenu_Click() {
    engine.keepOnTop = !engine.keepOnTop;
    // The engine's flag decides the tick. The entry has already toggled itself on the click, and
    // this brings it back in line should the two have differed.
    onTopAction->setChecked(engine.keepOnTop);
    // Changed in place: the window stays up, where it is, as the same window.
    Formontop::setFormOnTop(this, engine.keepOnTop ? -1 : -2);
    miscGlobalFunctions::writeIniValue(shell().iniFile(), section, QStringLiteral("On Top"),
                                       engine.keepOnTop ? QStringLiteral("True") : QStringLiteral("False"));
}

void fixture::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    engine.setFixturePosition();
}

void fixture::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Qt sends this event when the window gains and when it loses activation; the check limits the
    // repositioning to the gain.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) engine.setFixturePosition();
}

void fixture::closeEvent(QCloseEvent* e) {
    // Closing only hides the window; the simulation stops with it.
    engine.setSimulationEnabled(false);
    QMainWindow::closeEvent(e);
}
