#pragma once
// A large window's first paint on the X desktop writes every pixel of a
// shared-memory backing store the server has just made, and the first
// write to each of its pages is a page fault: 2.8 MB of the fixture editor
// took 70 ms of faults on the window thread in one turn (more on a busy
// machine), while the chase stood still on stage. Shown through here, the
// window's store is made at once and its pages are written a few at a
// time, one slice a turn of the event loop, so the refresh tick runs
// between them; the window paints once every page is in place.

#include <QGuiApplication>

class QWidget;

namespace firstPaint {

// Pages of the store written in one turn.
inline constexpr int pagesPerTurn = 48;

// Shows `window` (a top-level widget). A window already made shows at once,
// as does one whose updates are held by someone else; so does every window
// on a platform whose store is not shared memory with a server.
void show(QWidget* window, bool sharedStore = QGuiApplication::platformName() == QLatin1String("xcb"));

} // namespace firstPaint
