// The grid picture of the matrix windows: whatever the widget's shape, the
// grid is drawn in square cells inside it, and a press is handed on in the
// picture's own coordinates.
#include "matrix/ui/matrixGrid.h"

#include <QMouseEvent>
#include <QCoreApplication>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Grid {
    MatrixGrid grid;
    int32_t columns = 8, rows = 4;
    float gap = 2, cellWidth = 0, cellHeight = 0;
    QPoint pressedAt{-1, -1};

    Grid() {
        grid.columns = [this] { return columns; };
        grid.rows = [this] { return rows; };
        grid.gap = [this] { return gap; };
        grid.cellWidth = [this] { return cellWidth; };
        grid.cellHeight = [this] { return cellHeight; };
        grid.cell = [](int32_t, int32_t) { return MatrixGrid::Cell{255, {}}; };
        // The owner's cell size: the picture's size shared out among the cells.
        grid.resized = [this](QSizeF s) {
            cellWidth = float((s.width() - gap * columns) / columns);
            cellHeight = float((s.height() - gap * rows) / rows);
        };
        grid.pressed = [this](QPoint p) { pressedAt = p; };
    }
};

TEST(MatrixGrid, CellsAreSquareAndInsideTheWidgetWhateverItsShape) {
    struct Case {
        int width, height, columns, rows;
    };
    for (const Case c : {Case{420, 680, 8, 4}, Case{680, 200, 8, 4}, Case{300, 300, 1, 10}, Case{500, 500, 10, 10}}) {
        SCOPED_TRACE(QStringLiteral("%1x%2 grid %3x%4").arg(c.width).arg(c.height).arg(c.columns).arg(c.rows).toStdString());
        Grid g;
        g.columns = c.columns, g.rows = c.rows;
        g.grid.resize(c.width, c.height);
        g.grid.show();
        QCoreApplication::processEvents();
        EXPECT_NEAR(g.cellWidth, g.cellHeight, 0.01);
        const QRectF first = g.grid.cellRect(0, 0), last = g.grid.cellRect(c.columns - 1, c.rows - 1);
        EXPECT_NEAR(first.width(), first.height(), 0.01);
        EXPECT_TRUE(QRectF(g.grid.rect()).contains(first.united(last))) << "the whole grid is in sight";
        // As large as the widget allows: the picture spans it one way.
        const QRectF picture = g.grid.picture();
        EXPECT_TRUE(std::abs(picture.width() - c.width) < 1 || std::abs(picture.height() - c.height) < 1);

        // A press on a cell's centre reaches the owner where the owner's own
        // cell arithmetic finds that cell.
        const QPointF centre = g.grid.cellRect(c.columns - 1, c.rows - 1).center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, g.grid.mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&g.grid, &press);
        EXPECT_EQ(int(g.pressedAt.x() / (g.cellWidth + g.gap)), c.columns - 1);
        EXPECT_EQ(int(g.pressedAt.y() / (g.cellHeight + g.gap)), c.rows - 1);
    }
}

TEST(MatrixGrid, AGridOfOtherColumnsAndRowsIsRefitted) {
    Grid g;
    g.grid.resize(420, 680);
    g.grid.show();
    QCoreApplication::processEvents();
    g.columns = 2, g.rows = 6;
    g.grid.refit();
    EXPECT_NEAR(g.cellWidth, g.cellHeight, 0.01);
    // The owner's cells fill the new picture: the 8 x 4 grid's cells would
    // leave most of it empty.
    const QRectF picture = g.grid.picture();
    EXPECT_NEAR((g.cellWidth + g.gap) * float(g.columns), picture.width(), 0.01);
    EXPECT_NEAR((g.cellHeight + g.gap) * float(g.rows), picture.height(), 0.01);
}

} // namespace
