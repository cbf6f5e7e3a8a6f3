/*
 * Provides a colour box, the palette strip image and a list that accepts dropped files. The
 * widgets decide nothing about the events: they pass them to callbacks, and an unset callback is
 * skipped.
 */
#include "matrix/ui/matrixWidgets.h"

#include "matrix/modGradient.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <QUrl>

ColourBox::ColourBox(QWidget* parent, const char* name, const QString& tip) : QFrame(parent) {
    setObjectName(QString::fromLatin1(name));
    setFrameShape(QFrame::Box);
    setMinimumSize(24, 18);
    // Makes Qt fill the box with the palette's Window colour, which is what setColour() changes.
    setAutoFillBackground(true);
    if (!tip.isEmpty()) setToolTip(tip);
}

void ColourBox::setColour(int32_t colour) {
    if (colour == value) return;
    value = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(modGradient::toPixel(colour)));
    setPalette(p);
}

void ColourBox::setPicture(const QImage& p) {
    picture = p;
    // The frame's width is added on both sides so that the contents area holds the whole picture.
    setMinimumSize(p.size() + QSize(2 * frameWidth(), 2 * frameWidth()));
    update();
}

void ColourBox::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (picture.isNull()) return;
    QPainter p(this);
    p.drawImage(contentsRect().topLeft(), picture);
}

// The lowest 15 rows, or all of them in a shorter strip, carry the full hue, and the rows above
// fade. At the default height of 29, rows 0 to 13 fade: row 0 is white, row 7 is halfway, and row
// 14 is the first full one.
QImage colourStrip(int width, int height) {
    QImage strip(width, height, QImage::Format_RGB32);
    const int full = std::min(15, height), fading = height - full;
    for (int x = 0; x < width; ++x) {
        // Hue falls from 360 (red) through magenta, blue, cyan, green and yellow to 0 (red).
        const QColor hue =
            QColor::fromHsvF(std::clamp(1.0 - double(x) / std::max(1, width - 1), 0.0, 0.9999), 1, 1).toRgb();
        const int r = hue.red(), g = hue.green(), b = hue.blue();
        for (int y = 0; y < height; ++y) {
            // The comparison also guards the division: without fading rows it is never true.
            const double toWhite = y < fading ? 1.0 - double(y) / fading : 0.0;
            strip.setPixel(x, y, qRgb(int(r + (255 - r) * toWhite), int(g + (255 - g) * toWhite),
                                      int(b + (255 - b) * toWhite)));
        }
    }
    return strip;
}

void ColourBox::mousePressEvent(QMouseEvent* e) {
    if (pressed) pressed(e);
}

void ColourBox::mouseMoveEvent(QMouseEvent* e) {
    if (moved) moved(e);
}

void ColourBox::mouseReleaseEvent(QMouseEvent* e) {
    if (released) released(e);
    // Runs after the released callback and only if the button is let go inside the box, so
    // dragging off it cancels the click.
    if (clicked && rect().contains(e->position().toPoint())) clicked(e);
}

PictureList::PictureList(QWidget* parent, const char* name) : QListWidget(parent) {
    setObjectName(QString::fromLatin1(name));
    setViewMode(QListView::IconMode);
    setIconSize(QSize(50, 50));
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setMinimumHeight(70); // a row of pictures
}

// The base class is not asked, so whether a drag is accepted depends only on its carrying URLs.
void PictureList::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void PictureList::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void PictureList::dropEvent(QDropEvent* e) {
    QStringList files;
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    e->acceptProposedAction();
    // URLs that are not local files are left out, so the callback can receive an empty list.
    // Adding items is left to the owner.
    if (dropped) dropped(files);
}

void PictureList::mousePressEvent(QMouseEvent* e) {
    // The base class goes first so that it has handled the press on the item before the menu
    // opens.
    QListWidget::mousePressEvent(e);
    if (e->button() == Qt::RightButton && menuRequested) menuRequested(e->globalPosition().toPoint());
}
