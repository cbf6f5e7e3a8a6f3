#pragma once
// Column widths of the console's grids: the width a window designs for a
// column is kept, unless the column's heading or a text in it needs more,
// so no heading or cell is cut.

#include <functional>

class QTableWidget;

namespace tableColumns {

// Sets the column to `width` pixels, or to what its header text, or the
// widest text of its cells, needs when that is more.
void fitColumn(QTableWidget* grid, int column, int width);

// Fits every column of the grid to the width `design` gives it (it may
// follow the grid's size), now and from here on: when the grid's font or
// size changes, and once after its cells change.
void keepFitted(QTableWidget* grid, std::function<int(int column)> design);

} // namespace tableColumns
