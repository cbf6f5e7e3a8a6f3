#pragma once
// An up-down pair of small arrow buttons stacked no taller than a text box
// beside them, as a spin box shows its arrows.

#include <QString>

class QToolButton;
class QWidget;

namespace upDownArrows {

// The pair in a widget of its own: pair[0] up, pair[1] down, named
// `name` + "Up" / "Down" when a name is given.
QWidget* make(QWidget* parent, QToolButton* (&pair)[2], const QString& name = QString());

} // namespace upDownArrows
