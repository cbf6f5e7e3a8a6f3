#include "shell/ui/tableColumns.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

namespace tableColumns {

namespace {

// Refits a grid's columns; a change of its cells is answered once the
// changes of the moment are done (a grid is often filled cell by cell).
class Fitter final : public QObject {
public:
    Fitter(QTableWidget* grid, std::function<int(int)> design)
        : QObject(grid), grid(grid), viewport(grid->viewport()), design(std::move(design)) {
        // The grid's font; its viewport's size (a share of it may be the design).
        grid->installEventFilter(this);
        viewport->installEventFilter(this);
        QAbstractItemModel* model = grid->model();
        connect(model, &QAbstractItemModel::dataChanged, this, &Fitter::later);
        connect(model, &QAbstractItemModel::rowsInserted, this, &Fitter::later);
        connect(model, &QAbstractItemModel::columnsInserted, this, &Fitter::later);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &Fitter::later);
        connect(model, &QAbstractItemModel::modelReset, this, &Fitter::later);
        now();
    }

    void now() {
        pending = false;
        for (int c = 0; c < grid->columnCount(); ++c) fitColumn(grid, c, design(c));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Pointers compared only: the events of a grid being destroyed come here too.
        if ((watched == grid && event->type() == QEvent::FontChange) ||
            (watched == viewport && event->type() == QEvent::Resize))
            now();
        return false;
    }

private:
    void later() {
        if (pending) return;
        pending = true;
        QTimer::singleShot(0, this, [this] {
            if (pending) now();
        });
    }

    QTableWidget* grid;
    QObject* viewport;
    std::function<int(int)> design;
    bool pending = false;
};

} // namespace

void fitColumn(QTableWidget* grid, int column, int width) {
    int needed = 0;
    const QHeaderView* header = grid->horizontalHeader();
    if (const QTableWidgetItem* heading = grid->horizontalHeaderItem(column); heading && !header->isHidden()) {
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
        needed = QFontMetrics(header->font()).horizontalAdvance(heading->text()) + margin;
    }
    const QFontMetrics cells(grid->font());
    // The room a cell keeps beside its text (the focus frame's and the text's margins).
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 2;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (const QTableWidgetItem* item = grid->item(r, column))
            needed = std::max(needed, cells.horizontalAdvance(item->text()) + margin);
    const int fitted = std::max(width, needed);
    if (grid->columnWidth(column) != fitted) grid->setColumnWidth(column, fitted);
}

void keepFitted(QTableWidget* grid, std::function<int(int column)> design) { new Fitter(grid, std::move(design)); }

} // namespace tableColumns
