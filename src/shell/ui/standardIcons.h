#pragma once
// The application style's standard icons, looked up once a process and
// shared by every window that shows them. The first lookup searches the
// icon theme's folders (44 ms of a window's making on a loaded machine) and
// every later one decodes the icon again; a window's first opening takes
// them from here, looked up ahead as the console starts.

#include <QIcon>
#include <QStyle>
#include <initializer_list>

namespace standardIcons {
// The icon as the application's style gives it.
QIcon icon(QStyle::StandardPixmap which);
// Looks these up now, so that the windows showing them find them here.
void prepare(std::initializer_list<QStyle::StandardPixmap> which);
} // namespace standardIcons
