#pragma once
// Captions shown whole and readable whatever the font and the background: a
// window's own menu bar with every entry in sight (none behind the bar's
// overflow button), a wrapped text as high as its lines need (a window's
// least height does not follow the lines of a wrapped text by itself), a
// caption shown as written where Qt would take its "&" for a mnemonic, and a
// text colour that stands out from the background it is drawn on.

#include <QColor>
#include <QString>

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

// The caption for a menu entry, button, check box or tab that shows `text`
// as written: each "&" doubled, so none marks a mnemonic and none is lost.
QString asWritten(const QString& text);

// What the operator reads of a caption: "&&" shows as "&", a single "&"
// (a mnemonic's mark) not at all.
QString shownText(const QString& caption);

// The text colour for `background`: `preferred` when it stands out enough
// from it (a contrast ratio of 3 or more), else black or white, whichever
// stands out more (by the background's luminance).
QColor readableOn(const QColor& background, const QColor& preferred = QColor());

} // namespace wholeCaptions
