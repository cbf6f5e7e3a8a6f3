#pragma once
// The grid picture of the matrix windows: cells of a computed width and
// height with a gap of 2 between them, each filled with its colour. Only
// changed cells are repainted. The picture is the largest area of the
// widget that holds the grid in square cells, centred in it; the rest stays
// black. Mouse positions are handed on in the picture's own coordinates.

#include <QWidget>
#include <cstdint>
#include <functional>

class MatrixGrid : public QWidget {
    Q_OBJECT
public:
    struct Cell {
        int32_t colour = -1; // -1: the background shows
        QString text;        // drawn in the cell (two lines)
    };
    // Geometry and cells come from the owner.
    std::function<int32_t()> columns, rows;
    std::function<float()> cellWidth, cellHeight, gap;
    std::function<Cell(int32_t x, int32_t y)> cell;
    // The picture's size changed (the widget's size, or the grid's columns and rows).
    std::function<void(QSizeF)> resized;
    std::function<void(QPoint)> pressed, released;
    // Pixel painting: the mouse moved with buttons held, and released with a button.
    std::function<void(QPointF, Qt::MouseButtons)> moved;
    std::function<void(QPointF, Qt::MouseButton)> releasedButton;

    explicit MatrixGrid(QWidget* parent = nullptr);
    // The box of a cell in widget pixels.
    QRectF cellRect(int32_t x, int32_t y) const;
    void updateCell(int32_t x, int32_t y);
    // The picture's place in the widget.
    QRectF picture() const;
    // Tells the owner the picture's size when it differs from the one told last.
    void refit();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    // The box of a cell, the picture's place already known.
    QRectF cellRect(int32_t x, int32_t y, QPointF origin) const;

    QSizeF told;
};
