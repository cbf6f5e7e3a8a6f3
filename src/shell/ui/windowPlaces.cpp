#include "shell/ui/windowPlaces.h"

#include "shell/shell.h"
#include "shell/ui/firstStartScreen.h"
#include "shell/ui/windowFunctions.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <algorithm>
#include <map>
#include <vector>

namespace windowPlaces {

namespace {

// Set on a window the rules placed in the tool area: its place is stored
// under this name whenever it is hidden (the value; the window may be
// half destroyed by then, its class name gone).
constexpr char rememberedAs[] = "varnelPlaceStoredAs";

// Set on a window given its default place before it was shown.
constexpr char centreWhenShown[] = "varnelPlaceCentreWhenShown";

// Set on a window of the console's own screen once it has been shown.
constexpr char shownOnce[] = "varnelScreenWindowShown";

struct PendingRule {
    QPointer<QWidget> window;
    std::function<void()> place;
};

// What runs the start-up's arrangement of the console's screen, while it
// is pending, and the rules to apply again once it is done.
QPointer<QObject> arrangementPending;
std::vector<PendingRule> rulesAfterArrangement;

// Questions being shown, and the window each is placed over. Both are
// followed: a question destroyed before it settled matches no window made
// later where it was.
struct Settling {
    QPointer<QWidget> question, over;
};
std::vector<Settling> settling;

void stopSettling(const QWidget* w) {
    std::erase_if(settling, [w](const Settling& s) { return !s.question || s.question == w; });
}

const Settling* settlingOf(const QWidget* w) {
    const auto it = std::find_if(settling.begin(), settling.end(), [w](const Settling& s) { return s.question == w; });
    return it == settling.end() ? nullptr : &*it;
}

// The window the operator last worked in (the last activated one that is no
// question): a question asked right after another one closed, when no
// window is active, belongs to it.
QPointer<QWidget> lastWorkedIn;

// The least size a window's layout and its own minimum allow (frame not included).
QSize leastSize(const QWidget* w) { return w->minimumSize().expandedTo(w->minimumSizeHint()); }

// The windows the start-up arranges side by side (the frame among them,
// which restores its own place): the rules only keep them on the screen.
bool screenWindow(const QWidget* w) { return firstStartScreen::screenWindows().contains(w->objectName()); }

bool placeable(const QWidget* w) {
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
        break;
    default:
        return false; // menus, tool tips, the splash, the desktop
    }
    return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// A window shown before the window manager has framed it is placed with
// the frame of a console window already framed, or with none when nothing
// is framed yet (early in the start). Its own frame may differ, and a window
// held against the screen's edge would then leave it by the difference
// (its bottom border, or its title bar with the window manager pushing it
// down): once its own frame is known, and the window stands where it was
// placed, it is kept on the screen again. While it is being framed Qt may
// put the window elsewhere for a moment (the screen's corner); a window
// moved since, by that or by its own rule, is left alone. The watch ends
// when the place is checked, when the window is hidden, or after a few
// seconds.
void keepOnScreenOnceFramed(QWidget* w) {
    if (!ownFrameMargins(w).isNull()) return;
    auto* watch = new QTimer(w);
    watch->setInterval(25);
    QObject::connect(watch, &QTimer::timeout, w, [w, watch, placed = w->geometry().topLeft(), reads = 0]() mutable {
        const bool framed = !ownFrameMargins(w).isNull() && w->geometry().topLeft() == placed;
        if (framed || !w->isVisible() || ++reads > 200) {
            watch->stop();
            watch->deleteLater();
            if (framed && w->isVisible()) keepOnScreen(w);
        }
    });
    watch->start();
}

bool question(const QWidget* w) { return qobject_cast<const QDialog*>(w) || w->isModal(); }

// The window a dialog belongs to: its parent's, else, for a question that
// waits for its answer, the one the operator works in when it is asked;
// none for another dialog of no window (it opens in the tool area).
QWidget* askingWindow(const QWidget* w) {
    if (QWidget* parent = w->parentWidget()) return parent->window();
    if (!w->isModal()) return nullptr;
    QWidget* active = QApplication::activeWindow();
    if (active && active != w && active->isVisible() && !active->isModal()) return active;
    return lastWorkedIn && lastWorkedIn != w && lastWorkedIn->isVisible() ? lastWorkedIn.data() : nullptr;
}

void opening(QWidget* w) {
    if (w->property(centreWhenShown).toBool()) {
        w->setProperty(centreWhenShown, QVariant());
        centreInToolArea(w);
    } else if (!w->testAttribute(Qt::WA_Moved)) {
        // A question opens over the window that asks; another window where
        // the operator left it, or in the middle of the room the first time.
        if (question(w)) {
            QWidget* over = askingWindow(w);
            placeOver(w, over);
            // A message box takes its size while it is shown, after this:
            // it is placed again at that size before it is seen.
            stopSettling(w);
            settling.push_back({w, over});
            QTimer::singleShot(0, w, [w] { stopSettling(w); });
        } else {
            const QString name = miscGlobalFunctions::placementName(w);
            w->setProperty(rememberedAs, name);
            miscGlobalFunctions::windowPlacement(w, QStringLiteral("GET"), QString(), name);
            // A stored place off the screen's left or top leaves it unmoved.
            if (!w->testAttribute(Qt::WA_Moved)) centreInToolArea(w);
        }
    }
    keepOnScreen(w);
    keepOnScreenOnceFramed(w);
}

void closing(QWidget* w) {
    const QVariant name = w->property(rememberedAs);
    if (!name.isValid() || !hasShell()) return;
    miscGlobalFunctions::windowPlacement(w, QStringLiteral("SET"), QString(), name.toString());
}

class PlaceKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Resize && type != QEvent::WindowActivate)
            return false;
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (type == QEvent::WindowActivate) {
            if (w->isWindow() && !w->isModal()) lastWorkedIn = w;
            return false;
        }
        if (type == QEvent::Resize) {
            if (const Settling* s = settlingOf(w)) placeOver(w, s->over);
            return false;
        }
        if (type == QEvent::Hide) stopSettling(w);
        if (!w->isWindow() || !placeable(w)) return false;
        if (screenWindow(w)) {
            if (type == QEvent::Show)
                openingOnScreen(w);
            else if (!arrangementPending)
                screenPlaces[w->objectName()] = w->geometry();
        } else if (type == QEvent::Show) {
            opening(w);
        } else {
            closing(w);
        }
        return false;
    }

private:
    // A show load or New Show unloads the layout, the pages and the fixture
    // list and makes them anew, their own rules at their making putting them
    // anywhere (the layout at the screen's top, over the top bar): a window
    // of the console's own screen made anew once the start has arranged that
    // screen comes back where the one before it was last seen (the client
    // area, as it is kept when hidden, or unloaded while shown), or, when
    // none was, takes its share of the screen as the start would arrange it.
    void openingOnScreen(QWidget* w) {
        const bool fresh = !w->property(shownOnce).toBool();
        w->setProperty(shownOnce, true);
        if (fresh && !arrangementPending) {
            if (const auto last = screenPlaces.find(w->objectName()); last != screenPlaces.end())
                w->setGeometry(last->second);
            else
                firstStartScreen::placeInShare(w, availableArea());
        }
        holdInside(w, availableArea());
    }

    // Where each window of the console's own screen was last seen, by name.
    std::map<QString, QRect> screenPlaces;
};

} // namespace

QRect availableArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
}

namespace {

// The available area below the bars named, where they stand in the upper
// part of the screen (a band moved to the bottom leaves the room above
// it); the whole area when that would leave less than a third of it.
QRect areaBelow(const QStringList& bars) {
    const QRect area = availableArea();
    int top = area.top();
    for (const QString& name : bars) {
        const QWidget* w = miscGlobalFunctions::topLevelWindow(name);
        if (!w || !w->isVisible()) continue;
        const QRect f = frameOf(w);
        if (f.intersects(area) && f.top() < area.top() + area.height() / 3) top = std::max(top, f.bottom() + 1);
    }
    const QRect room(area.left(), top, area.width(), area.bottom() - top + 1);
    return room.height() * 3 < area.height() ? area : room;
}

} // namespace

QRect toolArea() { return areaBelow(firstStartScreen::barWindows()); }

QRect belowTopBar() { return areaBelow({firstStartScreen::barWindows().front()}); }

QMargins marginsAround(const QRect& frame, const QRect& client) {
    const QMargins m(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                     frame.bottom() - client.bottom());
    // While the window manager is framing a window (shown, or shown again
    // after it was hidden), Qt may read the new frame's size before the
    // client stands in it: the client at the frame's corner, the frame all
    // below and right of it, or still a 1x1 pixel stub. Qt keeps that until
    // the window next moves. Taken as the frame, it would put a window a
    // title bar too high, or a list twice its width: such a frame counts as
    // not known yet, as does one that lies inside its client.
    if ((m.left() == 0 && m.top() == 0) || m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0) return {};
    return m;
}

namespace {
std::function<QRect(const QWidget*)> frameReadInstead;
} // namespace

FrameReading::FrameReading(std::function<QRect(const QWidget*)> read) { frameReadInstead = std::move(read); }
FrameReading::~FrameReading() { frameReadInstead = nullptr; }

QMargins ownFrameMargins(const QWidget* w) {
    if (frameReadInstead) return marginsAround(frameReadInstead(w), w->geometry());
    // Read from the window itself, which takes the frame anew whenever the
    // window manager tells it changed. The widget keeps what it read at its
    // last move: on a busy machine that may be a frame read halfway through
    // the framing, and a window that stays put would never show its frame.
    if (const QWindow* window = w->windowHandle()) return marginsAround(window->frameGeometry(), window->geometry());
    return marginsAround(w->frameGeometry(), w->geometry());
}

QMargins frameMargins(const QWidget* w) {
    if (const QMargins own = ownFrameMargins(w); !own.isNull()) return own;
    for (const QString& name : firstStartScreen::barWindows())
        if (const QWidget* shown = miscGlobalFunctions::topLevelWindow(name); shown && shown->isVisible())
            if (const QMargins its = ownFrameMargins(shown); !its.isNull()) return its;
    return {};
}

QRect frameOf(const QWidget* w) { return w->geometry().marginsAdded(frameMargins(w)); }

void moveFrame(QWidget* w, QPoint topLeft) {
    // The client area is placed, never the frame: Qt takes a frame's place
    // for the client's while the window manager has not framed the window
    // yet (it is only shown), and the window would stand a title bar too high.
    const QMargins m = frameMargins(w);
    w->setGeometry(QRect(topLeft + QPoint(m.left(), m.top()), w->size()));
}

void holdInside(QWidget* w, const QRect& area) {
    const QMargins m = frameMargins(w);
    const QRect room = area.marginsRemoved(m);
    const QSize least = leastSize(w);
    const QSize size = w->size().boundedTo(room.size()).expandedTo(least);
    if (size != w->size()) w->resize(size);
    const QRect frame = QRect(w->geometry().topLeft(), size).marginsAdded(m);
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (QPoint(x, y) != frame.topLeft()) moveFrame(w, QPoint(x, y));
}

namespace {

// The top-left corner of a frame of `size` centred on `r`.
QPoint centredOn(const QRect& r, QSize size) {
    return {r.left() + (r.width() - size.width()) / 2, r.top() + (r.height() - size.height()) / 2};
}

// Holds a window inside the tool area where it fits there at its least size
// and `intoTheRoom` (or it stands in the room already), else below the top
// bar: a window over the band, or taller than the room, had better cover
// the band than the top bar; the top bar only where it does not fit below
// it either.
void holdOnScreen(QWidget* w, bool intoTheRoom) {
    const QMargins m = frameMargins(w);
    const QSize least = leastSize(w).grownBy(m);
    const auto fits = [&least](const QRect& r) { return least.width() <= r.width() && least.height() <= r.height(); };
    const QRect room = toolArea();
    if (fits(room) && (intoTheRoom || frameOf(w).top() >= room.top())) {
        holdInside(w, room);
        return;
    }
    const QRect clear = belowTopBar();
    holdInside(w, fits(clear) ? clear : availableArea());
}

} // namespace

void keepOnScreen(QWidget* w) { holdOnScreen(w, false); }

void placeOver(QWidget* w, const QWidget* over) {
    if (!over) {
        centreInToolArea(w);
        return;
    }
    moveFrame(w, centredOn(frameOf(over), frameOf(w).size()));
    // Asked from the top bar or the band, it stands just below them.
    holdOnScreen(w, true);
}

void centreInToolArea(QWidget* w) {
    const QRect room = toolArea();
    const QPoint centred = centredOn(room, frameOf(w).size());
    moveFrame(w, QPoint(centred.x(), std::max(room.top(), centred.y())));
    keepOnScreen(w);
}

void placeByDefault(QWidget* w) {
    if (w->isVisible()) {
        centreInToolArea(w);
        return;
    }
    w->move(toolArea().topLeft());
    w->setProperty(centreWhenShown, true);
}

bool barsFramed() {
    for (const QString& name : firstStartScreen::barWindows()) {
        const QWidget* bar = miscGlobalFunctions::topLevelWindow(name);
        if (!bar || !bar->isVisible() || ownFrameMargins(bar).isNull()) return false;
    }
    return true;
}

namespace {

void placeAgain(QWidget* w, const std::function<void()>& place) {
    place();
    if (w->isVisible()) keepOnScreen(w);
}

} // namespace

void screenArrangementPending(QObject* owner) {
    arrangementPending = owner;
    rulesAfterArrangement.clear();
}

void screenArranged() {
    arrangementPending = nullptr;
    const std::vector<PendingRule> rules = std::move(rulesAfterArrangement);
    rulesAfterArrangement.clear();
    if (!barsFramed()) return;
    for (const PendingRule& r : rules)
        if (r.window) placeAgain(r.window, r.place);
}

void placeByRule(QWidget* w, const std::function<void()>& place) {
    place();
    // A window the start brings back is placed again after the screen's
    // arrangement, never before it: the fixture list its rule may read is
    // only where it stays once arranged with the bars' frames. After the
    // start the bars stand framed, or never are (no window manager): the
    // first place stands.
    if (arrangementPending) rulesAfterArrangement.push_back({w, place});
}

int leftColumnWidth(const QRect& area) { return area.width() - int(area.width() * 0.505); }

void install(QObject* owner) {
    auto* keeper = new PlaceKeeper(owner);
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(keeper);
}

namespace {

// Keeps a shown window on the screen when its own layout makes it larger:
// a window grows after it was placed (a page or a row needs more room, a
// list is rebuilt at its old place and its layout widens it), and grown
// there it would run past the screen's edge, its rows or title bar buttons
// cut. A size the console gives a window (an arrangement) is left as given.
class GrowthKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Resize || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || !w->isVisible() || !placeable(w) || availableArea().contains(frameOf(w))) return false;
        // Grown by its layout: to its least size in the way it grew.
        const auto* r = static_cast<QResizeEvent*>(e);
        const QSize least = leastSize(w), now = r->size(), before = r->oldSize();
        const bool wider = now.width() > before.width() && now.width() <= least.width();
        const bool taller = now.height() > before.height() && now.height() <= least.height();
        if (!wider && !taller) return false;
        if (screenWindow(w))
            holdInside(w, availableArea());
        else
            keepOnScreen(w);
        return false;
    }
};

} // namespace

void keepGrownWindowsOnScreen(QObject* owner) {
    auto* keeper = new GrowthKeeper(owner);
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(keeper);
}

} // namespace windowPlaces
