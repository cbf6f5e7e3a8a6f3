// docs/architecture.md's services table is the one place that says which
// services the running program still answers with their base ("nothing
// there"); the running wiring must agree with it, row by row.

#include "app/console.h"
#include "runningDesk.h"
#include "support/fakePlatform.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The table's rows: service name -> its "in the running program" cell.
QMap<QString, QString> servicesTable() {
    QFile doc(QStringLiteral(VARNEL_SOURCE_DIR "/docs/architecture.md"));
    EXPECT_TRUE(doc.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> rows;
    static const QRegularExpression row(QStringLiteral("^\\| `(\\w+Service)` \\|.*\\| ([^|]+) \\|\\s*$"));
    for (const QString& line : QString::fromUtf8(doc.readAll()).split(QLatin1Char('\n'))) {
        const auto m = row.match(line);
        if (m.hasMatch()) rows.insert(m.captured(1), m.captured(2).trimmed());
    }
    return rows;
}

} // namespace

TEST(Console, theServicesTableSaysWhichServicesAreStillAtTheirBase) {
    QTemporaryDir dir;
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Table.YCF")));
    Shell& s = c->shell();
    QMap<QString, bool> running;
    for (const runningDesk::RegisteredService& r : runningDesk::registeredServices(s))
        running.insert(r.name, *r.registered == *r.base);
    const QMap<QString, QString> table = servicesTable();
    // Every service has its row, and the table names no service that is gone.
    EXPECT_EQ(QStringList(table.keys()).join(' ').toStdString(), QStringList(running.keys()).join(' ').toStdString());
    for (auto it = running.cbegin(); it != running.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // A cell that starts with "base" says the whole service is at its
        // base; any other cell names a registered implementation (parts of
        // it may still answer with the base, as the cell says).
        const bool saysBase = table.value(it.key()).startsWith(QLatin1String("base"));
        EXPECT_EQ(saysBase, it.value()) << table.value(it.key()).toStdString();
    }
}
