/*
 * Draws the gradient editor's bar with its pointers and turns mouse input into calls on
 * BrumalMatrixEngine. The stops, snap marks and gradient image stay in the engine's editor and are
 * read afresh at each paint; the bar itself keeps only which pointer is held and which is in
 * front. A press picks a pointer, moves report its position in editor units, and the release ends
 * the hold. The example picture beside these works alone, with its own guide line and drag.
 */
#include "matrix/ui/gradientBar.h"

#include "matrix/brumalMatrixEngine.h"
#include "matrix/modGradient.h"

#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Editor positions are divided by this to get pixels and mouse positions multiplied by it: at 15
// units to a pixel, 300 units are pixel 20.
constexpr int unit = GradientEditor::unitsPerPixel;
// Pixel rows from the top: snap marks 0 to 6, pointers 8 to 26, the line at 28 and the gradient 30
// to 45. The widget's height is derived from the last two values, 30 + 16 + 2 = 48.
constexpr int markTop = 0, markBottom = 6, pointerTop = 8, pointerHeight = 19, lineY = 28, gradientTop = 30,
              gradientHeight = 16;

} // namespace

GradientBar::GradientBar(BrumalMatrixEngine& engine, QWidget* parent) : QWidget(parent), e(engine) {
    setObjectName(QStringLiteral("fraPointer"));
    setToolTip(QStringLiteral("Drag to Add Color to Color List"));
    setFixedSize(GradientEditor::barEnd / unit + 16, gradientTop + gradientHeight + 2);
}

QRect GradientBar::pointerRect(int32_t index) const {
    const GradientEditor::Pointer& p = e.editor.pointer(index);
    return QRect(p.left / unit, pointerTop, e.editor.pointerWidth / unit, pointerHeight);
}

// Searches in the reverse of the paint order, so the pointer seen on top wins. If 2 and 4 overlap,
// 4 is found unless 2 is in front. The front index is checked against the count because the number
// of pointers can change after it was stored.
int32_t GradientBar::pointerAt(QPoint point) const {
    if (front >= 1 && front <= e.editor.pointerCount() && pointerRect(front).contains(point)) return front;
    for (int32_t i = e.editor.pointerCount(); i >= 1; --i)
        if (pointerRect(i).contains(point)) return i;
    return 0;
}

void GradientBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    for (const int32_t x : e.editor.snapMarks()) p.drawLine(x / unit, markTop, x / unit, markBottom);
    p.drawLine(GradientEditor::barStart / unit, lineY, GradientEditor::barEnd / unit, lineY);
    p.drawImage(QRect(GradientEditor::barStart / unit, gradientTop, (GradientEditor::barEnd - GradientEditor::barStart) / unit,
                      gradientHeight),
                e.editor.picGradient);
    auto drawOne = [&](int32_t i) {
        const QRect r = pointerRect(i);
        const GradientEditor::Pointer& ptr = e.editor.pointer(i);
        p.fillRect(r, ptr.selectedLook ? QColor(Qt::white) : palette().color(QPalette::Button));
        p.setPen(ptr.selectedLook ? QColor(Qt::red) : palette().color(QPalette::Dark));
        // With a one-pixel pen drawRect() reaches one pixel beyond the rectangle's width and
        // height, so it is shrunk to keep the outline inside.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // The swatch, then the tip in the stop's colour.
        const QColor c = QColor::fromRgb(modGradient::toPixel(ptr.colour));
        p.fillRect(QRect(r.left() + 2, r.top() + 2, r.width() - 4, 13), c);
        p.fillRect(QRect(r.left() + 3, r.top() + 16, r.width() - 6, 3), c);
    };
    for (int32_t i = 1; i <= e.editor.pointerCount(); ++i)
        if (i != front) drawOne(i);
    // Painted last to lie over its neighbours; pointerAt() relies on this order.
    if (front >= 1 && front <= e.editor.pointerCount()) drawOne(front);
}

void GradientBar::mousePressEvent(QMouseEvent* ev) {
    const int32_t i = pointerAt(ev->position().toPoint());
    if (i == 0) return;
    // Indices start at 1, so 0 can mean that no pointer is held, which the move and release
    // handlers test for.
    pressed = i;
    if (ev->button() == Qt::LeftButton) {
        // The cursor goes 5 pixels right of the pointer's left edge.
        const QPoint global = mapToGlobal(QPoint(pointerRect(i).left() + 5, ev->position().toPoint().y()));
        QCursor::setPos(global.x(), QCursor::pos().y());
        e.pointerPressed(i, BrumalMatrixEngine::Button::Left);
        front = i;
    } else if (ev->button() == Qt::RightButton) {
        // The menu opens only if the engine returns true for this pointer and an owner has set a
        // menu.
        if (e.pointerPressed(i, BrumalMatrixEngine::Button::Right) && menu) menu->popup(ev->globalPosition().toPoint());
    }
    update();
}

void GradientBar::mouseMoveEvent(QMouseEvent* ev) {
    if (pressed == 0) return;
    // The position goes on in editor units and unclamped, and may lie outside the widget while the
    // button holds the mouse.
    e.pointerDragged(pressed, ev->position().x() * unit, ev->buttons() & Qt::LeftButton);
    update();
}

void GradientBar::mouseReleaseEvent(QMouseEvent*) {
    if (pressed == 0) return;
    pressed = 0;
    e.pointerReleased();
    update();
}

GradientExample::GradientExample(BrumalMatrixEngine& engine, QWidget* parent) : QFrame(parent), e(engine) {
    setObjectName(QStringLiteral("picExample"));
    setToolTip(QStringLiteral("Drag to the left box to add to custom"));
    setFrameShape(QFrame::Box);
    setFixedSize(24, 24);
}

void GradientExample::paintEvent(QPaintEvent* ev) {
    QFrame::paintEvent(ev);
    if (!lnAngleVisible) return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawLine(lnAngle);
}

void GradientExample::mousePressEvent(QMouseEvent* ev) {
    // Only the start point is set; the line stays hidden until a move gives it an end. The
    // modifiers must be Shift alone, so Ctrl with Shift does not count.
    if (ev->button() == Qt::LeftButton && ev->modifiers() == Qt::ShiftModifier) lnAngle.setP1(ev->position().toPoint());
}

void GradientExample::mouseMoveEvent(QMouseEvent* ev) {
    if (!(ev->buttons() & Qt::LeftButton)) return;
    // Shift is tested at each move, so letting go of it midway turns the line into a picture drag.
    if (ev->modifiers() == Qt::ShiftModifier) {
        lnAngle.setP2(ev->position().toPoint());
        lnAngleVisible = true;
        update();
        return;
    }
    // The picture is dragged as a copy that carries no files; no control takes it.
    auto* drag = new QDrag(this);
    drag->setMimeData(new QMimeData);
    // Blocks in its own event loop until the drop or cancel. Qt deletes the drag object
    // afterwards, and the drag owns its mime data.
    drag->exec(Qt::CopyAction);
}

void GradientExample::mouseReleaseEvent(QMouseEvent* ev) {
    if (ev->button() == Qt::LeftButton) {
        // The examples are painted before the callback, so the owner's repaint comes after the new
        // images.
        e.editor.PaintExamples();
        if (barRepainted) barRepainted();
    }
    lnAngleVisible = false;
    update();
}
