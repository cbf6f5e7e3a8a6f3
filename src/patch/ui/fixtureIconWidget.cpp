/*
 * Paints one fixture icon from state it holds by reference, and shortens the fixture's name until
 * it fits the label. sync() takes position, visibility, tooltip and pictures from the icon, while
 * paintEvent() reads colours, dimmer value and part rectangles directly from it at paint time.
 * After the icon changes, sync() is what moves the widget and schedules the repaint. The label
 * text goes from typeNames() through wordsSharedWithOtherTypes() to fixtureLabelText(), measured
 * in the same font that paints it.
 */
#include "patch/ui/fixtureIconWidget.h"

#include "patch/FixtureIcon.h"
#include "patch/layoutEngine.h"
#include "profiles/ClsFixture.h"
#include "shell/shell.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/twips.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>

namespace {
using twips::px;
// The lowest byte is red and the third is blue: 0x0080FF gives red 255, green 128, blue 0.
QColor bgr(int colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }
// A part's twips as widget pixels. The floor of one pixel keeps a very small part from becoming an
// empty rectangle.
QRect partRect(const FixtureIcon& ic, int part) {
    const auto& g = ic.parts[size_t(part)];
    return QRect(px(g.left), px(g.top), std::max(1, px(g.width)), std::max(1, px(g.height)));
}
} // namespace

// Keeps a reference to the icon, not a copy, so the icon must outlive the widget.
FixtureIconWidget::FixtureIconWidget(QWidget* parent, FixtureIcon& i) : QWidget(parent), icon(i) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("Flable%1").arg(i.index()));
    sync();
}

QString FixtureIconWidget::toolTipAt(QPoint local) const {
    using P = FixtureIcon;
    // Topmost first: the dimmer label and the gobo lie over the colour
    // swatch, which (a shape) has no tooltip of its own.
    static const struct {
        int part;
        const char* tip;
    } tips[] = {{P::lblIntensity, "Fixture Intensity"},
                {P::imgGobo, "Current Gobo"},
                {P::lblFixtureName, "FixtureName"},
                {P::imgFixtureIcon, "Fixture"}};
    // The first shown part that contains the point wins, so the order of the table decides where
    // parts overlap.
    for (const auto& t : tips)
        if (icon.parts[size_t(t.part)].visible && partRect(icon, t.part).contains(local))
            return QString::fromLatin1(t.tip);
    return icon.toolTip;
}

void FixtureIconWidget::sync() {
    setGeometry(px(icon.Left), px(icon.Top), std::max(1, px(icon.Width)), std::max(1, px(icon.Height)));
    setToolTip(icon.toolTip);
    // The path last loaded is remembered, so repeated calls do not read the file again. A file
    // that changes under the same path is therefore not picked up.
    if (loadedIcon != icon.iconPath) {
        loadedIcon = icon.iconPath;
        picture = loadedIcon.isEmpty() ? QPixmap() : QPixmap(loadedIcon);
    }
    if (loadedGobo != icon.goboPath) {
        loadedGobo = icon.goboPath;
        gobo = loadedGobo.isEmpty() ? QPixmap() : QPixmap(loadedGobo);
    }
    setVisible(icon.Visible);
    update();
}

// Compares word by word from the start, ignoring case, and keeps the longest run over the types.
// "Alpha Spot 3" against the type "Alpha Wash" gives "Alpha ", while the type "Alpha Spot" is
// skipped because the name begins with it.
QString wordsSharedWithOtherTypes(const QString& name, const QStringList& typeNames) {
    const QStringList words = name.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qsizetype longest = 0;
    for (const QString& type : typeNames) {
        const QString t = type.trimmed();
        // The name's own type, and a type named as the name begins, share no
        // maker with it: they are the name.
        if (t.isEmpty() || name.trimmed().startsWith(t, Qt::CaseInsensitive)) continue;
        const QStringList other = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The name's last word never counts as shared, so something is left to show. An empty name
        // gives a bound of -1 and the loop does not run.
        qsizetype n = 0;
        while (n < words.size() - 1 && n < other.size() && words[n].compare(other[n], Qt::CaseInsensitive) == 0) ++n;
        longest = std::max(longest, n);
    }
    // The words come from the name itself, in its own case, because fixtureLabelText() looks for
    // them with a case-sensitive match.
    return longest ? words.mid(0, longest).join(QLatin1Char(' ')) + QLatin1Char(' ') : QString();
}

QString fixtureLabelText(const QString& name, const QFontMetrics& metrics, int width, const QString& shared) {
    QString whole = name.trimmed();
    if (metrics.horizontalAdvance(whole) <= width) return whole;
    // What the types share tells nothing apart: it goes first.
    if (!shared.isEmpty() && whole.startsWith(shared) && whole.size() > shared.size()) whole = whole.mid(shared.size());
    if (metrics.horizontalAdvance(whole) <= width) return whole;
    const qsizetype space = whole.lastIndexOf(QLatin1Char(' '));
    bool numbered = false;
    // Only the flag matters here, not the number. A name without a blank, such as "12", does not
    // count as numbered.
    if (space > 0) whole.mid(space + 1).toInt(&numbered);
    if (!numbered) return metrics.elidedText(whole, Qt::ElideRight, width);
    const QString number = whole.mid(space); // with its blank
    const int room = width - metrics.horizontalAdvance(number);
    // With no room for more than the ellipsis, the number stands alone: "Spot 12" becomes "12".
    if (room <= metrics.horizontalAdvance(QChar(0x2026))) return number.trimmed();
    return metrics.elidedText(whole.left(space), Qt::ElideRight, room) + number;
}

// Slots count from 1, and those without a profile are passed over. Without a shell the list is
// empty, so no words are taken as shared.
QStringList FixtureIconWidget::typeNames() {
    QStringList out;
    if (!hasShell()) return out;
    const ChannelModel& m = shell().state;
    for (int32_t k = 1; k <= m.lightClassCount; ++k)
        if (const ClsFixture* type = m.profileInSlot(k)) out << type->Name;
    return out;
}

QFont FixtureIconWidget::labelFont() const {
    QFont font = this->font();
    font.setPointSizeF(icon.labelFontSize);
    return font;
}

QString FixtureIconWidget::shownLabel() const {
    const QRect r = partRect(icon, FixtureIcon::lblFixtureName);
    return fixtureLabelText(icon.myFixtureName, QFontMetrics(labelFont()), r.width(),
                            wordsSharedWithOtherTypes(icon.myFixtureName, typeNames()));
}

// Paints from back to front: background, swatch, picture, gobo, the two labels, and the frame last
// so that no part covers it.
void FixtureIconWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), bgr(icon.controlBack));
    using P = FixtureIcon;
    if (icon.parts[P::lblColor].visible) p.fillRect(partRect(icon, P::lblColor), bgr(icon.swatchColour));
    if (icon.parts[P::imgFixtureIcon].visible) {
        // A null picture means no path or a file that did not load; grey then marks the place.
        if (!picture.isNull()) p.drawPixmap(partRect(icon, P::imgFixtureIcon), picture);
        else p.fillRect(partRect(icon, P::imgFixtureIcon), QColor(96, 96, 96));
    }
    if (icon.parts[P::imgGobo].visible && !gobo.isNull()) p.drawPixmap(partRect(icon, P::imgGobo), gobo);
    p.setFont(labelFont());
    if (icon.parts[P::lblIntensity].visible) {
        const QRect r = partRect(icon, P::lblIntensity);
        const int v = icon.dimmerValue;
        p.fillRect(r, QColor(v, v, v));
        // Text contrasts with the grey of the dimmer level: a value of 200 gets black, 128 still
        // gets white.
        p.setPen(v > 128 ? Qt::black : Qt::white);
        p.drawText(r, Qt::AlignCenter, icon.dimmerCaption);
    }
    if (icon.parts[P::lblFixtureName].visible) {
        const QRect r = partRect(icon, P::lblFixtureName);
        p.fillRect(r, bgr(icon.labelBack));
        // The chosen text colour, unless it would not read on this back
        // colour. A selected label's red takes white: the small name's thin
        // dark strokes blend into the red, and read as red on red.
        const QColor chosen = hasShell() ? bgr(layoutEngine().labelForeColour()) : QColor(Qt::black);
        p.setPen(icon.labelBack == FixtureIcon::selectedLabel ? QColor(Qt::white)
                                                              : wholeCaptions::readableOn(bgr(icon.labelBack), chosen));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, shownLabel());
    }
    p.setPen(QPen(bgr(icon.borderColour), 2));
    p.setBrush(Qt::NoBrush);
    // An outline comes out larger than its rectangle by the pen's width, so the right and bottom
    // edges are pulled in by one pixel.
    p.drawRect(partRect(icon, P::Shape1).adjusted(0, 0, -1, -1));
}
