/*
 * Colours button faces and draws a strip's group picture: set() stores its texts and colour,
 * paintEvent() paints them, and a mouse release reports the strip's index.
 */
#include "masters/ui/mastersWidgets.h"

#include "masters/gradientCaption.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowFunctions.h"

#include <QMouseEvent>
#include <QPainter>

namespace mastersUi {
// The sheet's selector uses the object name, so the button needs one first. Colour 255 fills only
// the low byte, red, giving #ff0000.
void paintFace(QWidget* button, int32_t colour) {
    const QColor c = bgr(colour);
    const QColor text = wholeCaptions::readableOn(c);
    // The faces are painted again whenever the master section changes: a
    // sheet set again would re-polish the button for nothing.
    miscGlobalFunctions::setStyleSheetIfChanged(
        button, QStringLiteral("QPushButton#%1 { background-color: %2; color: %3; }")
                    .arg(button->objectName(), c.name(), text.name()));
}
} // namespace mastersUi

void GroupCaption::set(const QString& caption, const QString& second, int32_t endColour) {
    first = caption;
    secondText = second;
    colour = endColour;
    update();
}

void GroupCaption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int h = height();
    for (const auto& b : gradientCaption::bands(h, 0, colour))
        p.fillRect(QRect(0, b.top, width(), b.bottom - b.top), mastersUi::bgr(b.colour));
    p.setPen(Qt::white);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    auto upwards = [&](int x, int y, const QString& text) {
        p.save();
        // After the quarter turn the ascent points left, so adding it makes x the text's left
        // edge: 5 with ascent 12 puts the baseline at 17.
        p.translate(x + p.fontMetrics().ascent(), y);
        p.rotate(-90);
        p.drawText(0, 0, text);
        p.restore();
    };
    const gradientCaption::TextRows rows = gradientCaption::textRows(h);
    upwards(5, rows.caption, first);
    upwards(5, rows.second, secondText);
}

void GroupCaption::mouseReleaseEvent(QMouseEvent*) {
    // Calling an empty std::function would throw.
    if (clicked) clicked(index);
}
