// The console's own file dialogs as they open: every column of the folder's
// list shows its text whole.

#include "platform/ui/qtPrompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// What is cut in the dialog's list: each cell of the size, type and date
// columns, and each heading, whose text is wider than its column; and the
// columns together when they are wider than the list shows.
QStringList cutColumns(QFileDialog& d) {
    auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = d.findChild<QFileSystemModel*>();
    if (!view || !model) return {QStringLiteral("no list of files")};
    const QHeaderView* header = view->header();
    const QModelIndex folder = view->rootIndex();
    const QFontMetrics cells = view->fontMetrics();
    // The room a cell keeps beside its text.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    QStringList cut;
    if (model->rowCount(folder) == 0) cut << QStringLiteral("the folder is not listed yet");
    int total = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const int width = header->sectionSize(c);
        total += width;
        if (header->sectionSizeHint(c) > width)
            cut << QStringLiteral("heading %1 in %2 px").arg(model->headerData(c, Qt::Horizontal).toString()).arg(width);
        if (c == 0) continue; // the names take the room left
        for (int r = 0; r < model->rowCount(folder); ++r) {
            const QString text = model->index(r, c, folder).data().toString();
            if (cells.horizontalAdvance(text) + margin > width)
                cut << QStringLiteral("\"%1\" in %2 px").arg(text).arg(width);
        }
    }
    if (total > view->viewport()->width())
        cut << QStringLiteral("columns of %1 px in a list of %2 px").arg(total).arg(view->viewport()->width());
    return cut;
}

} // namespace

// Shows of some hundred KiB, as a saved show is, in the folder the Save As
// and Open dialogs open on: sizes and dates shown whole, not "212...KiB".
TEST(QtPrompts, fileDialogsShowTheirColumnsWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"Summer Show.YCF", "Club Night.YCF", "Theatre Act 2.YCF"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(217000, 'x'));
    }
    QtPrompts prompts;
    const FileDialogRequest request{QStringLiteral("Name and Save Show/Configuration File"), dir.path(), {},
                                    QStringLiteral("Shows (*.YCF)")};
    for (const bool saving : {true, false}) {
        QStringList cut{QStringLiteral("no dialog")};
        QTimer look;
        QElapsedTimer since;
        // The list is filled after the dialog opens: it is read until it is
        // whole, or as it stands after a while.
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            if (!since.isValid()) since.start();
            cut = cutColumns(*d);
            if (cut.isEmpty() || since.elapsed() > 3000) d->reject();
        });
        look.start(20);
        if (saving) prompts.saveFileName(request);
        else prompts.openFileName(request);
        EXPECT_EQ(cut.join(QLatin1Char('\n')).toStdString(), "") << (saving ? "save" : "open");
    }
}
