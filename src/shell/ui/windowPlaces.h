#pragma once
// Where the console's windows open on the screen. Without a window manager
// nothing but the console places a window, and a small screen has little
// room besides the top bar and the console band across its top. So every
// window the console shows lies inside the screen's available area; a
// window that has no place of its own opens in the room below the top bar
// and the band (a dialog in its middle) and, once the operator has moved
// it, comes back where it was left (the placement store).

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <functional>

class QObject;
class QWidget;

namespace windowPlaces {

// The primary screen less the desktop's panels.
QRect availableArea();

// The room for tool windows: the available area below the top bar and the
// console band while they stand across its top; the whole available area
// when that would leave less than a third of it.
QRect toolArea();

// The available area below the top bar alone, as toolArea measures it.
QRect belowTopBar();

// The frame (title bar and borders) the window system has put around the
// window so far: none before it is framed, or without a window manager.
QMargins ownFrameMargins(const QWidget* w);

// Where ownFrameMargins reads a window's frame from: the window system's
// (QWidget::frameGeometry), or while a FrameReading lives its `read`. A
// window manager frames a window a moment after it is shown, which the
// offscreen platform, framing it at once, never does: a reading that
// answers "no frame yet" (the window's own geometry) stands in for it.
// One at a time.
class FrameReading {
public:
    explicit FrameReading(std::function<QRect(const QWidget*)> read);
    ~FrameReading();
    FrameReading(const FrameReading&) = delete;
    FrameReading& operator=(const FrameReading&) = delete;
};

// The margins between a frame and the client area inside it; none while
// they are not known yet (see the .cpp).
QMargins marginsAround(const QRect& frame, const QRect& client);

// A window's frame (title bar and borders): its own once the window system
// has framed it, else that of a shown console window (none without a
// window manager).
QMargins frameMargins(const QWidget* w);

// The window's frame on the screen, as the frame margins above give it.
QRect frameOf(const QWidget* w);

// Puts a window's frame corner at `topLeft`, the frame as frameMargins gives it.
void moveFrame(QWidget* w, QPoint topLeft);

// Moves a window, and shrinks it down to its minimum size when it is larger,
// so that its frame lies inside `area`; a window larger than the area even
// at its minimum size keeps the area's top-left corner.
void holdInside(QWidget* w, const QRect& area);

// Holds a window inside the tool area when it stands in it (the top of its
// frame below the band) and fits there, else below the top bar, else, when
// it does not fit there even at its least size, inside the available area:
// a window placed clear of the top bar and the band stays clear of them,
// and no window that fits below the top bar stands over it.
void keepOnScreen(QWidget* w);

// Centres a window's frame over another's (a question over the window that
// asks), held on the screen as keepOnScreen holds it; in the tool area when
// there is none.
void placeOver(QWidget* w, const QWidget* over);

// Centres a window's frame in the tool area.
void centreInToolArea(QWidget* w);

// Gives a window its default place: centred in the tool area when it is
// shown (its size is often not settled before), at the tool area's corner
// until then.
void placeByDefault(QWidget* w);

// True when the top bar and the band are both shown and the window manager
// has framed them (their frames known).
bool barsFramed();

// Places a window by its own rule (`place`, which reads the frames of the
// windows around it) now and, for a window a start brings back before the
// top bar and the band stand framed, again once the start-up's arrangement
// of its screen is done (below), held on the screen: the rule may read the
// frames that arrangement sets.
void placeByRule(QWidget* w, const std::function<void()>& place);

// The start-up's arrangement of the console's screen (firstStartScreen) is
// pending from the first call until the second, or until `owner` (what
// runs the arrangement) goes; the second places again, in the order they
// were made, the windows placed by rule meanwhile, once the top bar and the
// band stand framed (without a window manager the first places stand).
void screenArrangementPending(QObject* owner);
void screenArranged();

// The width of the screen's left column under the band, frames included: the
// palette's in programming mode and the frame's, so the layout or the button
// pages beside it stand clear of both (a little under half the screen).
int leftColumnWidth(const QRect& area);

// From now on and while `owner` lives, every window the application shows
// follows these rules as it is shown: a window that was not placed opens in
// the tool area (a dialog over the window that asks, any other window where
// the operator last left it, stored when it is hidden), and every window is
// kept on the screen. The windows of the console's own screen (top bar, band, frame,
// layout, button pages, fixture list) are arranged by the start-up instead
// and are only kept inside the available area.
void install(QObject* owner);

// From now on and while `owner` lives, a shown window that its own layout
// makes larger past the screen's edge (a page, a row or a rebuilt list
// wider or taller than its place allows) is moved back onto it by the rules
// above: clear of the top bar and the band when it stood clear of them and
// fits there, else over them rather than off the screen.
void keepGrownWindowsOnScreen(QObject* owner);

} // namespace windowPlaces
