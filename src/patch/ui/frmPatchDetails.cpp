/*
 * Lists the patch in a table with one row per fixture, lets the operator toggle inversion or
 * remove a fixture there, and prints the table over as many pages as it needs. Table row r stands
 * for fixture r + 1, and the handlers rely on that to find the fixture. Edits go to the model
 * first, and fillPatchGrid() then rebuilds the table from it. Printing takes its texts and column
 * widths from the table on screen, so it prints what was last filled in.
 */
#include "patch/ui/frmPatchDetails.h"

#include "patch/fixtureRemoval.h"
#include "patch/patchList.h"
#include "platform/prompts.h"
#include "shell/services/patchService.h"
#include "shell/shell.h"
#include "shell/ui/tableColumns.h"
#include "shell/ui/twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QTableWidget>

namespace {
// Twips to the pixels of the screen (15 twips a pixel).
using twips::px;
} // namespace

frmPatchDetails::frmPatchDetails(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmPatchDetails"));
    setWindowTitle(QStringLiteral("Patch List"));
    msflexgrindPatchList = new QTableWidget(this);
    msflexgrindPatchList->setFont(QFont(QStringLiteral("Arial"), 9));
    // Cells cannot be typed into; their text changes only when fillPatchGrid() runs.
    msflexgrindPatchList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msflexgrindPatchList->setSelectionBehavior(QAbstractItemView::SelectItems);
    msflexgrindPatchList->verticalHeader()->hide();
    msflexgrindPatchList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter() see the Delete key before the table handles it.
    msflexgrindPatchList->installEventFilter(this);
    setCentralWidget(msflexgrindPatchList);
    tableColumns::keepFitted(msflexgrindPatchList, [](int c) {
        // Columns beyond the list of widths get 0 instead of a read past its end.
        return c < int(patchList::columnWidths.size()) ? px(patchList::columnWidths[size_t(c)]) : 0;
    });
    clkPrint = menuBar()->addAction(QStringLiteral("Print Patch"), this, [this] { clkPrint_Click(); });
    auto* removeMenu = new QMenu(QStringLiteral("remove"), this);
    clkRemoveFixture = removeMenu->addAction(QStringLiteral("Remove Fixture"), this, [this] { removeFixtureFromPatch(); });
    // The position arrives in viewport coordinates, so the viewport maps it to the screen. It only
    // places the menu; the command acts on the table's current row.
    connect(msflexgrindPatchList, &QTableWidget::customContextMenuRequested, this,
            [this, removeMenu](const QPoint& at) { removeMenu->popup(msflexgrindPatchList->viewport()->mapToGlobal(at)); });
    connect(msflexgrindPatchList, &QTableWidget::cellClicked, this,
            [this](int row, int column) { msflexgrindPatchList_Click(row, column); });
    fillPatchGrid();
}

frmPatchDetails::~frmPatchDetails() = default;

// Rebuilds everything from the model, and needs the shell to exist already, as the constructor
// calls it.
void frmPatchDetails::fillPatchGrid() {
    const ChannelModel& m = shell().state;
    QTableWidget* g = msflexgrindPatchList;
    // clear() drops the header labels and the selection along with the items, so the headers are
    // set again below.
    g->clear();
    g->setColumnCount(int(patchList::headers.size()));
    g->setHorizontalHeaderLabels(patchList::headers);
    g->setRowCount(m.fixtureCount);
    for (int32_t f = 1; f <= m.fixtureCount; ++f) {
        const QStringList cells = patchList::row(f);
        for (int c = 0; c < cells.size(); ++c) g->setItem(f - 1, c, new QTableWidgetItem(cells[c]));
    }
    // 10450 by 5440 twips is about 697 by 363 pixels. Each refill sets this size again, not just
    // the first one.
    resize(px(10450), px(4590 + 850));
}

// Every click selects the row's fixture; only columns 4 and 5, counted from 0, also toggle an
// inversion.
void frmPatchDetails::msflexgrindPatchList_Click(int row, int column) {
    const int32_t f = row + 1;
    shell().patchSelection().selectFixtures({f}, false);
    if (column == 4 || column == 5) {
        patchList::toggleInversion(f, column);
        fillPatchGrid();
        // The refill has cleared the current cell. Setting it again lets a following Delete still
        // find this row.
        msflexgrindPatchList->setCurrentCell(row, column);
    }
}

// Reached from both the context menu and the Delete key.
void frmPatchDetails::removeFixtureFromPatch() {
    ChannelModel& m = shell().state;
    const int32_t f = msflexgrindPatchList->currentRow() + 1;
    // Without a current cell currentRow() is -1, so f is 0 and nothing is asked or removed.
    if (f < 1 || f > m.fixtureCount) return;
    if (shell().prompts().messageBox(QStringLiteral("Are You Sure you want to remove:") + m.fixtureName[f] +
                                         QStringLiteral(" From Patch"),
                                     msgBox::YesNoCancel) != msgBox::Yes)
        return;
    // The fixture the question named is the one removed.
    fixtureRemoval::removeFixtures({f});
    fillPatchGrid();
}

bool frmPatchDetails::eventFilter(QObject* watched, QEvent* event) {
    if (watched == msflexgrindPatchList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeFixtureFromPatch();
        // Delete ends here and does not reach the table as well.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmPatchDetails::clkPrint_Click() {
    // Override cursors stack, so this call must be matched by the restore below. printGrid() also
    // returns normally when the printer cannot be opened, so the restore is reached then too.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPrinter printer(QPrinter::HighResolution);
    // Must come before printGrid(), which takes the page bounds from the printer's layout.
    printer.setPageOrientation(QPageLayout::Landscape);
    printGrid(printer);
    QApplication::restoreOverrideCursor();
}

// Draws the grid page by page and returns the header line of each page, in order. The list is
// empty when painting cannot begin.
QStringList frmPatchDetails::printGrid(QPrinter& printer) {
    QStringList headers;
    QPainter painter;
    if (!painter.begin(&printer)) {
        shell().prompts().messageBox(QStringLiteral("Printer error"));
        return headers;
    }
    // The page in twips: the bounds keep half an inch (and more on the right) clear.
    const double scale = printer.resolution() / 1440.0;
    // There are 1440 twips to an inch. At 1200 dots per inch the scale is 0.833, and a printable
    // width of 12000 dots becomes 14400 twips.
    painter.scale(scale, scale);
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const double W = area.width() / scale, H = area.height() / scale;
    const double left = 720, top = 720, right = W - 1080, bottom = H - 720, headerRight = W - 360;
    QFont font(msflexgrindPatchList->font().family(), msflexgrindPatchList->font().pointSize());
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QTableWidget* g = msflexgrindPatchList;
    std::vector<double> rowHeights, columnWidths;
    const double rowHeight = 15.0 * (g->verticalHeader()->defaultSectionSize());
    // Runs to rowCount() inclusive, because row 0 of the print is the header line and the table's
    // rows follow from 1.
    for (int r = 0; r <= g->rowCount(); ++r) rowHeights.push_back(rowHeight);
    // Screen pixels to twips: a column 80 pixels wide takes 1200.
    for (int c = 0; c < g->columnCount(); ++c) columnWidths.push_back(15.0 * g->columnWidth(c));
    // Print row 3 reads table row 2. A cell without an item prints as empty text.
    auto cell = [&](int row, int column) {
        if (row == 0) return patchList::headers.value(column);
        const auto* item = g->item(row - 1, column);
        return item ? item->text() : QString();
    };
    const auto pages = patchList::paginate(rowHeights, columnWidths, top, bottom, left, right);
    const QFontMetricsF metrics(font, &printer);
    for (size_t i = 0; i < pages.size(); ++i) {
        const patchList::Page& p = pages[i];
        // begin() has already opened the first page, so a new one is started only from the second
        // on.
        if (i > 0) printer.newPage();
        const QString header = patchList::pageHeader(shell().state.showFileName, p.rowBand, p.columnBand);
        const double headerWidth = metrics.horizontalAdvance(header) / scale;
        painter.drawText(QPointF(headerRight - headerWidth, top - 120), header);
        headers << header;
        double xRight = left;
        // Each column takes its width plus 120 twips of padding. Columns of 1200 and 900 from 720
        // end at 3060. The same 120 must be used wherever x advances, or lines and text drift
        // apart.
        for (int c = p.firstColumn; c <= p.lastColumn; ++c) xRight += columnWidths[size_t(c)] + 120;
        double y = top;
        for (int r = p.firstRow; r <= p.lastRow; ++r) {
            double x = left;
            painter.drawLine(QPointF(left, y), QPointF(xRight, y));
            for (int c = p.firstColumn; c <= p.lastColumn; ++c) {
                // The text sits 60 twips in from the column line and 30 below the row line, half
                // of the padding added to each step.
                painter.drawText(QRectF(x + 60, y + 30, columnWidths[size_t(c)], rowHeights[size_t(r)]),
                                 Qt::AlignLeft | Qt::AlignTop, cell(r, c));
                x += columnWidths[size_t(c)] + 120;
            }
            y += rowHeights[size_t(r)] + 60;
        }
        // Closes the last row. The column lines follow only now, because y has just reached the
        // bottom of the rows printed on this page.
        painter.drawLine(QPointF(left, y), QPointF(xRight, y));
        double x = left;
        for (int c = p.firstColumn; c <= p.lastColumn; ++c) {
            painter.drawLine(QPointF(x, top), QPointF(x, y));
            x += columnWidths[size_t(c)] + 120;
        }
        // The loop draws the left edge of each column, so the right edge of the last one is drawn
        // separately.
        painter.drawLine(QPointF(xRight, top), QPointF(xRight, y));
    }
    painter.end();
    return headers;
}
