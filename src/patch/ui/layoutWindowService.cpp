#include "patch/ui/layoutWindowService.h"
#include "patch/ui/patchWindowService.h"

#include "patch/layoutEngine.h"
#include "patch/ui/FixtureList.h"
#include "patch/ui/fixture.h"
#include "patch/ui/groupMenu.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/shell.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowPlaces.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {
// An unloaded window may be the one whose handler is running (the fixture
// list's Delete key removes fixtures, which rebuilds the list): it goes
// once control is back in the event loop, hidden until then.
template <class W> void unloadLater(std::unique_ptr<W>& window) {
    if (!window) return;
    W* w = window.release();
    w->hide();
    w->deleteLater();
}
} // namespace

// Keeps both windows in step with the engine.
struct LayoutWindowService::Views : LayoutView {
    std::unique_ptr<fixture> layout;
    std::unique_ptr<FixtureList> list;
    void iconsChanged() override {
        if (layout) layout->syncIcons(false);
    }
    void listChanged() override {
        if (list) list->syncFromEngine();
    }
    void popupFixtureMenu(double x, double y) override {
        if (layout) layout->popupFixtureMenu(x, y);
    }
    void popupGroupMenu(double x, double y) override {
        if (layout) layout->popupGroupMenu(x, y);
    }
};

LayoutWindowService::LayoutWindowService() : views(std::make_unique<Views>()) { layoutEngine().view = views.get(); }

LayoutWindowService::~LayoutWindowService() {
    if (hasShell())
        if (LayoutEngine* e = shell().loadedEngine<LayoutEngine>(); e && e->view == views.get()) e->view = nullptr;
}

fixture& LayoutWindowService::layoutWindow() {
    if (!views->layout) views->layout = std::make_unique<fixture>(layoutEngine());
    return *views->layout;
}

FixtureList& LayoutWindowService::fixtureList() {
    if (!views->list) {
        views->list = std::make_unique<FixtureList>(layoutEngine());
        // Beneath the layout window, from its right half, a quarter of the screen wide.
        const fixture& l = layoutWindow();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect g = screen->availableGeometry();
            views->list->setGeometry(l.x() + l.width() / 2, l.y() + l.frameGeometry().height() + g.height() / 200,
                                     g.width() / 4 - 4, g.height() * 12 / 100);
        }
    }
    return *views->list;
}

fixture* LayoutWindowService::loadedLayoutWindow() const { return views->layout.get(); }
FixtureList* LayoutWindowService::loadedFixtureList() const { return views->list.get(); }

void LayoutWindowService::showLayoutWindow() {
    layoutEngine().setSimulationEnabled(true);
    fixture& w = layoutWindow();
    // Shown first: a layout made anew (a show load makes one) takes, as it
    // shows, the place the one before it had; the palette and the band
    // then hold it clear of them as they hold any layout.
    w.show();
    // Beside the palette, which programming mode shows at the screen's left:
    // a palette wider than its column pushes the layout's left edge over
    // rather than covering its first icons.
    const QWidget* palette = miscGlobalFunctions::topLevelWindow(QStringLiteral("frmPalettes"));
    if (palette && palette->isVisible()) {
        const QRect beside = windowPlaces::frameOf(palette), frame = windowPlaces::frameOf(&w);
        if (frame.intersects(beside) && frame.left() > beside.left() && frame.right() > beside.right() + 1)
            w.setGeometry(w.geometry().adjusted(beside.right() + 1 - frame.left(), 0, 0, 0));
    }
    // Arranged beside the frame while hidden, before the window manager
    // framed it, its client area stands below the band but its title bar
    // over the band's bottom: the frame is brought below the band (shorter
    // by the bar) so the band raised never hides the bar it is dragged by.
    const QRect room = windowPlaces::toolArea();
    if (w.y() >= room.top() && windowPlaces::frameOf(&w).top() < room.top()) {
        windowPlaces::moveFrame(&w, QPoint(windowPlaces::frameOf(&w).left(), room.top()));
        windowPlaces::holdInside(&w, room);
    }
    w.raise();
    w.activateWindow();
}

void LayoutWindowService::hideLayoutWindow() {
    if (views->layout) views->layout->hide();
}

void LayoutWindowService::showFixtureList() {
    // A list loaded now is filled from the fixture names as they are.
    if (!views->list) layoutEngine().loadFixtureList();
    fixtureList().show();
}

void LayoutWindowService::hideFixtureList() {
    if (views->list) views->list->hide();
}

void LayoutWindowService::unloadFixtureList() {
    if (FixtureList* w = views->list.get()) {
        // Its place is kept unless it was parked off screen.
        if (!(w->x() * 15 == 45000 && w->y() * 15 == 45000))
            miscGlobalFunctions::windowPlacement(w, QStringLiteral("SET"));
        unloadLater(views->list);
    }
    LayoutPatchService::unloadFixtureList();
}

void LayoutWindowService::reloadFixtureList() {
    const bool shown = views->list && views->list->isVisible();
    const QRect place = shown ? views->list->geometry() : QRect();
    unloadFixtureList();
    if (!shown) return;
    showFixtureList();
    // A reload (a patch, a removal) keeps the list where the operator sees
    // it; a new list's own place is beneath the layout, which is off the
    // screen when the layout fills the height below the console. Placed
    // after the rules for a shown window ran, it is held on the screen here.
    // Its names never widen it (they wrap), so it keeps its width too.
    views->list->setGeometry(place);
    windowPlaces::holdInside(views->list.get(), windowPlaces::availableArea());
}

void LayoutWindowService::unloadLayoutWindow() {
    unloadLater(views->layout);
    LayoutPatchService::unloadLayoutWindow();
}

void LayoutWindowService::reloadLayoutWindow() {
    unloadLayoutWindow();
    fixture& w = layoutWindow();
    w.show();
    w.raise();
}

void LayoutWindowService::refreshIcons() {
    LayoutPatchService::refreshIcons();
    if (views->layout) views->layout->syncIcons(true);
}

LayoutWindowService& startLayoutWindows(Shell& s) {
    // The service registered early (the profile editor may already use it)
    // is taken over; otherwise one is registered now.
    auto* registered = dynamic_cast<LayoutWindowService*>(&s.patch());
    LayoutWindowService& service =
        registered ? *registered : s.provide<PatchService>(std::make_unique<PatchWindowService>());
    layoutEngine().layoutWholeShow();
    // The layout and the fixture list are tool windows shown at start-up.
    service.showLayoutWindow();
    service.showFixtureList();
    return service;
}

void LayoutWindowService::popupGroupMenuAtPointer() { groupMenu::popup(nullptr, QCursor::pos()); }

// Asked from the layout window's fixture menu, so the window is there.
void LayoutWindowService::changeTextBackColor() {
    if (fixture* w = loadedLayoutWindow()) w->changeTextBackground_Click();
}

// Twips, as the windows placed beside the layout expect.
std::pair<int32_t, int32_t> LayoutWindowService::layoutWindowTopLeft() {
    const QPoint at = layoutWindow().pos();
    return {at.y() * 15, at.x() * 15};
}
