#pragma once
// Captions shown whole whatever the font: a window's own menu bar with every
// entry in sight (none behind the bar's overflow button), and a wrapped text
// as high as its lines need (a window's least height does not follow the
// lines of a wrapped text by itself).

class QLabel;
class QMenuBar;
class QWidget;

namespace wholeCaptions {

// Keeps the window at least as wide as the bar's entries need: now, and
// whenever the bar's entries or font change.
void keepMenuBar(QWidget* window, QMenuBar* bar);

// Keeps a wrapped label at least as high as its lines need at its width:
// now, and whenever its font, text or width change.
void keepWrappedLines(QLabel* label);

} // namespace wholeCaptions
