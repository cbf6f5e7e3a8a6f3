#include "support/layoutCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QTabBar>
#include <QTableView>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <cstdlib>
#include <functional>

namespace layoutCheck {

namespace {

QString nameOf(const QWidget* w) {
    const QString name = w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + (name.isEmpty() ? QString() : "#" + name);
}

bool shown(const QWidget* w) { return w->isVisible() && w->width() > 0 && w->height() > 0; }

// The space a control gives its text.
int roomForText(const QWidget* w) {
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const int indicator = w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                              w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        return w->width() - indicator;
    }
    if (qobject_cast<const QPushButton*>(w)) return w->width() - 4;
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->contentsRect().width();
    return w->width();
}

// Qt's own shortening of a text that does not fit.
constexpr QChar ellipsis(u'\u2026');

// A text shown in `room` pixels with the widget's font; a finding when it
// does not fit or was shortened.
void checkFits(const QWidget* w, const QString& what, const QString& text, int room, QStringList& out) {
    if (text.trimmed().isEmpty()) return;
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, QFontMetrics(w->font()).horizontalAdvance(line));
    if (widest > room)
        out << QStringLiteral("%1 cuts its %2 \"%3\" (%4 px wide, room %5 px)")
                   .arg(nameOf(w), what, text)
                   .arg(widest)
                   .arg(room);
    else if (text.contains(ellipsis))
        out << QStringLiteral("%1 shortens its %2 \"%3\"").arg(nameOf(w), what, text);
}

// The tabs of a tab bar: each whole, its caption with the room the style
// gives it.
void checkTabs(const QTabBar* bar, QStringList& out) {
    const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i)) continue;
        const QRect r = bar->tabRect(i);
        if (!bar->rect().contains(r))
            out << QStringLiteral("%1 hides part of its tab \"%2\"").arg(nameOf(bar), bar->tabText(i));
        QString text = bar->tabText(i);
        text.remove(QLatin1Char('&'));
        const int icon = bar->tabIcon(i).isNull() ? 0 : bar->iconSize().width() + 4;
        checkFits(bar, QStringLiteral("tab"), text, r.width() - padding - icon, out);
    }
}

// The column headers and the cells in sight of a list or table.
void checkItems(const QAbstractItemView* view, QStringList& out) {
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    const int cellMargin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    if (auto* table = qobject_cast<const QTableView*>(view)) {
        const QHeaderView* header = table->horizontalHeader();
        const int headerMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        if (header->isVisible())
            for (int c = 0; c < model->columnCount(); ++c) {
                if (header->isSectionHidden(c) || header->sectionSize(c) == 0) continue;
                checkFits(header, QStringLiteral("column header"),
                          model->headerData(c, Qt::Horizontal).toString(), header->sectionSize(c) - headerMargin, out);
            }
    }
    const QRect seen = view->viewport()->rect();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const QRect cell = view->visualRect(index);
            if (!cell.isValid() || !seen.intersects(cell)) continue;
            if (!model->data(index, Qt::DecorationRole).isNull() || model->data(index, Qt::CheckStateRole).isValid())
                continue;
            const QString text = model->data(index, Qt::DisplayRole).toString();
            // A view that wraps its cells' text shows it whole over the lines
            // the cell's height holds, each word within the cell's width.
            if (view->property("wordWrap").toBool()) {
                const QRect needed = QFontMetrics(view->font()).boundingRect(
                    QRect(0, 0, cell.width() - cellMargin, 100000), Qt::TextWordWrap, text);
                if (needed.height() <= cell.height() && needed.width() <= cell.width() - cellMargin) continue;
            }
            checkFits(view, QStringLiteral("cell"), text, cell.width() - cellMargin, out);
        }
}

void checkText(const QWidget* w, QStringList& out) {
    if (auto* bar = qobject_cast<const QTabBar*>(w)) {
        checkTabs(bar, out);
        return;
    }
    if (auto* view = qobject_cast<const QAbstractItemView*>(w)) {
        checkItems(view, out);
        return;
    }
    // A menu or tool bar too narrow for its entries shows the rest behind a
    // button of its own.
    if (qobject_cast<const QMenuBar*>(w) || qobject_cast<const QToolBar*>(w)) {
        for (const QObject* o : w->children())
            if (auto* more = qobject_cast<const QToolButton*>(o);
                more && more->isVisible() && o->objectName().endsWith(QLatin1String("_ext_button")))
                out << QStringLiteral("%1 hides entries behind its overflow button").arg(nameOf(w));
        return;
    }
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (!l->pixmap().isNull()) return;
        // A wrapped text needs its lines' height.
        if (l->wordWrap()) {
            const int needed = l->heightForWidth(l->width());
            if (!l->text().trimmed().isEmpty() && needed > l->height())
                out << QStringLiteral("%1 cuts the lines of \"%2\" (%3 px high, room %4 px)")
                           .arg(nameOf(w), l->text())
                           .arg(needed)
                           .arg(l->height());
            return;
        }
        if (l->textFormat() == Qt::RichText) return;
        text = l->text();
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (auto* t = qobject_cast<const QToolButton*>(w); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
        text = b->text();
    } else {
        return;
    }
    text.remove(QLatin1Char('&'));
    checkFits(w, QStringLiteral("text"), text, roomForText(w), out);
}

// A check box's or option button's mark is drawn in the palette's text
// colour on its box's base: the two alike, which choice is made cannot be
// seen. Taken as drawn while the control can be used (a disabled one greys
// both on purpose).
void checkMark(QWidget* w, QStringList& out) {
    if (!qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w)) return;
    w->ensurePolished();
    const QPalette colours = w->palette();
    const int mark = colours.color(QPalette::Active, QPalette::Text).lightness();
    const int box = colours.color(QPalette::Active, QPalette::Base).lightness();
    if (std::abs(mark - box) < 96)
        out << QStringLiteral("%1 draws its mark in the colour of its box").arg(nameOf(w));
}

// The window as drawn, to read the colours of captions and cells from.
struct Picture {
    QWidget* window = nullptr;
    QImage image;
};

// The part of `w`'s rectangle `r` (its own coordinates) that is in sight:
// inside its parents, in the picture's pixels.
QRect inPicture(const Picture& shot, const QWidget* w, QRect r) {
    for (const QWidget* p = w; p && p != shot.window; p = p->parentWidget()) {
        r &= p->rect();
        r.translate(p->pos());
    }
    const qreal ratio = shot.image.devicePixelRatio();
    const QRect scaled(QPoint(qRound(r.left() * ratio), qRound(r.top() * ratio)),
                       QSize(qRound(r.width() * ratio), qRound(r.height() * ratio)));
    return scaled & shot.image.rect();
}

// True when no point of the area stands out from the colour most of it
// shows (the background): a text drawn there cannot be read. An area of one
// colour from edge to edge (nothing drawn) is left to the other checks.
bool unreadable(const QImage& image, const QRect& area) {
    if (area.width() < 4 || area.height() < 4) return false;
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
    if (counts.size() < 2) return false;
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    const int back = QColor(background).lightness();
    int furthest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        furthest = std::max(furthest, std::abs(QColor(it.key()).lightness() - back));
    return furthest < 80;
}

// A caption drawn in nearly the colour behind it (a light caption on a light
// back, a dark one on a dark back), of a label, check box or option button
// as drawn in the window.
void checkCaptionColour(const Picture& shot, QWidget* w, QStringList& out) {
    QString text;
    QRect area;
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (!l->pixmap().isNull() || !l->isEnabled()) return;
        text = l->text();
        area = l->contentsRect();
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        if (!w->isEnabled()) return;
        auto* b = static_cast<QAbstractButton*>(w);
        text = b->text();
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = text;
        area = w->style()->subElementRect(
            qobject_cast<QCheckBox*>(w) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, w);
    } else {
        return;
    }
    if (text.trimmed().isEmpty()) return;
    if (unreadable(shot.image, inPicture(shot, w, area)))
        out << QStringLiteral("%1 draws its caption \"%2\" in the colour behind it").arg(nameOf(w), text);
}

// The cells in sight of a list, table or tree whose text is drawn in nearly
// the colour of the cell.
void checkItemColours(const Picture& shot, const QAbstractItemView* view, QStringList& out) {
    const QAbstractItemModel* model = view->model();
    if (!model || !view->isEnabled()) return;
    const QRect seen = view->viewport()->rect();
    QStringList found;
    std::function<void(const QModelIndex&)> rows = [&](const QModelIndex& parent) {
        for (int r = 0; r < model->rowCount(parent); ++r)
            for (int c = 0; c < model->columnCount(parent); ++c) {
                const QModelIndex index = model->index(r, c, parent);
                if (c == 0 && model->hasChildren(index)) rows(index);
                const QRect cell = view->visualRect(index) & seen;
                if (!cell.isValid() || !(model->flags(index) & Qt::ItemIsEnabled)) continue;
                const QString text = model->data(index, Qt::DisplayRole).toString();
                if (text.trimmed().isEmpty()) continue;
                if (unreadable(shot.image, inPicture(shot, view->viewport(), cell))) found << text;
            }
    };
    rows(view->rootIndex());
    if (!found.isEmpty())
        out << QStringLiteral("%1 draws the text of %2 cell(s) (\"%3\") in the colour of the cell")
                   .arg(nameOf(view))
                   .arg(found.size())
                   .arg(found.first());
}

void walk(QWidget* parent, QStringList& out, const Picture& shot) {
    QList<QWidget*> children;
    for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && shown(w)) children << w;
    for (int i = 0; i < children.size(); ++i) {
        checkText(children[i], out);
        checkMark(children[i], out);
        checkCaptionColour(shot, children[i], out);
        if (auto* view = qobject_cast<QAbstractItemView*>(children[i])) checkItemColours(shot, view, out);
        for (int j = i + 1; j < children.size(); ++j)
            if (children[i]->geometry().intersects(children[j]->geometry()))
                out << QStringLiteral("%1 overlaps %2").arg(nameOf(children[i]), nameOf(children[j]));
    }
    for (QWidget* w : children) {
        // A scroll area's viewport and bars are the area's own business.
        if (qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QAbstractScrollArea*>(parent)) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area->viewport())
                for (QObject* o : area->viewport()->children())
                    if (auto* c = qobject_cast<QWidget*>(o); c && shown(c)) walk(c, out, shot);
            continue;
        }
        walk(w, out, shot);
    }
}

} // namespace

QStringList problems(QWidget& window) {
    QStringList out;
    const Picture shot{&window, window.grab().toImage()};
    walk(&window, out, shot);
    return out;
}

QStringList problemsAtFontSize(QWidget& window, int pointSize) {
    QFont f = window.font();
    f.setPointSize(pointSize);
    window.setFont(f);
    if (!window.isVisible()) window.show();
    // Let the layouts take the new font and size.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        if (window.layout()) window.layout()->activate();
        window.adjustSize();
    }
    QApplication::processEvents();
    return problems(window);
}

} // namespace layoutCheck
