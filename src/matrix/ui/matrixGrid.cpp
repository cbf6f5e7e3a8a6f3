/*
 * Draws a grid of cells supplied by its owner through callbacks and reports the mouse back
 * relative to the picture's corner. picture() sets the layout from the columns, rows and gap,
 * while the size of a drawn cell comes from the owner, who has to derive it from that picture for
 * the two to agree. An unset callback counts as zero or is skipped.
 */
#include "matrix/ui/matrixGrid.h"

#include "matrix/modGradient.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

MatrixGrid::MatrixGrid(QWidget* parent) : QWidget(parent) {
    setMinimumSize(160, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// With a gap of 2, 4 by 2 cells in 160 by 160 pixels allow sides of 38 and 78; 38 wins, giving a
// picture of 160 by 80 placed 40 pixels down. The lower limit of 0 applies when the gaps alone
// exceed the widget. An empty grid yields the whole widget.
QRectF MatrixGrid::picture() const {
    const int32_t nx = columns ? columns() : 0, ny = rows ? rows() : 0;
    const double g = gap ? gap() : 0;
    if (nx <= 0 || ny <= 0) return QRectF(rect());
    // Square cells: the side the narrower direction allows.
    const double side = std::max(0.0, std::min((width() - g * nx) / nx, (height() - g * ny) / ny));
    const QSizeF size((side + g) * nx, (side + g) * ny);
    return QRectF(QPointF(std::floor((width() - size.width()) / 2), std::floor((height() - size.height()) / 2)), size);
}

void MatrixGrid::refit() {
    const QSizeF size = picture().size();
    if (size == told) return;
    // Stored before the callback, so an owner that calls refit() from it does not loop.
    told = size;
    if (resized) resized(size);
}

QRectF MatrixGrid::cellRect(int32_t x, int32_t y) const { return cellRect(x, y, picture().topLeft()); }

QRectF MatrixGrid::cellRect(int32_t x, int32_t y, QPointF origin) const {
    const float w = cellWidth ? cellWidth() : 0, h = cellHeight ? cellHeight() : 0, g = gap ? gap() : 0;
    return QRectF((g + w) * x, (h + g) * y, w, h).translated(origin);
}

// Rounds outwards and adds a pixel on each side, so that fractional cell edges are repainted too.
void MatrixGrid::updateCell(int32_t x, int32_t y) { update(cellRect(x, y).toAlignedRect().adjusted(-1, -1, 1, 1)); }

void MatrixGrid::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // The widget is marked opaque, so Qt clears nothing beforehand and this fill must cover the
    // whole exposed area.
    p.fillRect(e->rect(), Qt::black);
    if (!columns || !rows || !cell) return;
    const int32_t nx = columns(), ny = rows();
    // Multiplied in 64 bits so that large sides cannot overflow. Above 131068 cells the grid stays
    // black.
    if (nx <= 0 || ny <= 0 || nx * int64_t(ny) > 32767 * 4) return;
    QFont small = font();
    small.setPointSizeF(5);
    p.setFont(small);
    const QPointF origin = picture().topLeft(); // once, not for every cell
    for (int32_t y = 0; y < ny; ++y)
        for (int32_t x = 0; x < nx; ++x) {
            const QRectF box = cellRect(x, y, origin);
            // Skipping here saves the owner's cell callback for cells outside the exposed area,
            // which keeps updateCell() cheap.
            if (!box.intersects(e->rect())) continue;
            const Cell c = cell(x, y);
            if (c.colour >= 0) p.fillRect(box, QColor::fromRgb(modGradient::toPixel(c.colour)));
            if (!c.text.isEmpty()) {
                p.setPen(Qt::white);
                p.drawText(box, Qt::AlignLeft | Qt::AlignTop, c.text);
            }
        }
}

void MatrixGrid::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    refit();
}

void MatrixGrid::mousePressEvent(QMouseEvent* e) {
    if (pressed) pressed((e->position() - picture().topLeft()).toPoint());
}

void MatrixGrid::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF at = e->position() - picture().topLeft();
    // Both callbacks run if set, this one first; it gets whole pixels, the other the exact
    // position and the button.
    if (released) released(at.toPoint());
    if (releasedButton) releasedButton(at, e->button());
}

void MatrixGrid::mouseMoveEvent(QMouseEvent* e) {
    if (moved && e->buttons() != Qt::NoButton) moved(e->position() - picture().topLeft(), e->buttons());
}
