// docs/architecture.md's services table is the one place that says which
// services the running program still answers with their base ("nothing
// there"); the running wiring must agree with it, row by row. Below it, read
// from the sources: a service past forty methods is split by concern, and
// code outside a split service's own subsystem holds one of its concerns.

#include "app/console.h"
#include "runningDesk.h"
#include "sourceReading.h"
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

// A service stays small enough to hold in mind: past this many methods it is
// split into narrow concern interfaces that the whole service inherits.
constexpr qsizetype mostMethods = 40;

using sourceReading::ClassDecl;

// The classes the service headers declare, by name.
QMultiHash<QString, ClassDecl> serviceClasses(const QMap<QString, QString>& files) {
    QMultiHash<QString, ClassDecl> classes;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (it.key().startsWith(QLatin1String("shell/services/")) && it.key().endsWith(QLatin1String(".h")))
            sourceReading::readClasses(it.value(), classes);
    return classes;
}

QString lowerFirst(const QString& name) { return name.left(1).toLower() + name.mid(1); }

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

// A split service declares nothing of its own: each method lives in exactly
// one concern, named after the service ("PlaybackQueries" of
// "PlaybackService"), and the shell hands each concern out by an accessor
// named after it (shell().playbackQueries()).
TEST(Services, aServicePastFortyMethodsIsSplitByConcern) {
    const QMap<QString, QString> files = sourceReading::sourceFiles();
    const QMultiHash<QString, ClassDecl> classes = serviceClasses(files);
    const QString shellHeader = files.value(QStringLiteral("shell/shell.h"));
    ASSERT_TRUE(classes.contains(QStringLiteral("PlaybackService"))) << "the service headers were not read";
    for (const QString& service : classes.uniqueKeys()) {
        if (!service.endsWith(QLatin1String("Service"))) continue;
        SCOPED_TRACE(service.toStdString());
        const ClassDecl whole = classes.value(service);
        if (whole.bases.isEmpty()) {
            EXPECT_LE(whole.methods.size(), mostMethods) << "split it by concern";
            continue;
        }
        EXPECT_EQ(whole.methods.join(' ').toStdString(), "") << "a split service declares its methods in its concerns";
        const QString prefix = service.chopped(int(QStringLiteral("Service").size()));
        QMap<QString, QString> concernOf;
        for (const QString& concern : whole.bases) {
            SCOPED_TRACE(concern.toStdString());
            EXPECT_TRUE(concern.startsWith(prefix)) << "a concern is named after its service";
            ASSERT_TRUE(classes.contains(concern)) << "a concern is declared beside its service";
            const QStringList methods = classes.value(concern).methods;
            EXPECT_LE(methods.size(), mostMethods);
            for (const QString& m : methods) {
                if (concernOf.value(m, concern) != concern)
                    ADD_FAILURE() << m.toStdString() << " is in " << concernOf.value(m).toStdString() << " too";
                concernOf.insert(m, concern);
            }
            const QRegularExpression accessor(QStringLiteral("\\b%1\\s*&\\s*%2\\s*\\(\\s*\\)\\s*;").arg(concern, lowerFirst(concern)));
            EXPECT_TRUE(shellHeader.contains(accessor)) << "shell.h declares no " << lowerFirst(concern).toStdString() << "()";
        }
    }
}

// The whole of a split service is for the subsystem that implements it, the
// wiring (src/app) and the tests' fakes; any other code holds the concern it
// uses. Reaching the whole is calling its accessor (shell().playback()),
// holding a reference or pointer to it or asking the shell for it by type.
TEST(Services, codeOutsideItsSubsystemReachesASplitServiceByConcern) {
    const QMap<QString, QString> files = sourceReading::sourceFiles();
    const QMultiHash<QString, ClassDecl> classes = serviceClasses(files);
    // The subsystems (first folder below src/) whose classes derive from each class.
    QMultiHash<QString, QString> derivedIn;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QMultiHash<QString, ClassDecl> declared;
        sourceReading::readClasses(it.value(), declared);
        for (const ClassDecl& d : std::as_const(declared))
            for (const QString& base : d.bases) derivedIn.insert(base, it.key().section(QLatin1Char('/'), 0, 0));
    }
    QStringList reaches;
    for (const QString& service : classes.uniqueKeys()) {
        if (!service.endsWith(QLatin1String("Service")) || classes.value(service).bases.isEmpty()) continue;
        SCOPED_TRACE(service.toStdString());
        // Its accessor, as the service's source defines it.
        const QRegularExpression definition(QStringLiteral("\\b%1\\s*&\\s*Shell::(\\w+)\\s*\\(").arg(service));
        QString accessor;
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            if (it.key().startsWith(QLatin1String("shell/services/")))
                if (const auto m = definition.match(it.value()); m.hasMatch()) accessor = m.captured(1);
        const QStringList implementedIn = derivedIn.values(service);
        QSet<QString> owners(implementedIn.cbegin(), implementedIn.cend());
        ASSERT_FALSE(accessor.isEmpty()) << "no Shell accessor is defined for it";
        ASSERT_FALSE(owners.isEmpty()) << "no class under src/ implements it";
        owners.insert(QStringLiteral("app"));
        const QRegularExpression reach(QStringLiteral("(?:\\.|->)\\s*%1\\s*\\(\\s*\\)|\\b%2\\s*[&*]|\\bservice\\s*<\\s*%2\\s*>")
                                           .arg(accessor, service));
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            // shell.h declares every accessor; the service headers are the services.
            if (owners.contains(it.key().section(QLatin1Char('/'), 0, 0)) || it.key() == QLatin1String("shell/shell.h") ||
                it.key().startsWith(QLatin1String("shell/services/")))
                continue;
            for (auto m = reach.globalMatch(it.value()); m.hasNext();) {
                const auto hit = m.next();
                const int line = int(it.value().left(hit.capturedStart()).count(QLatin1Char('\n'))) + 1;
                reaches << QStringLiteral("src/%1:%2 reaches %3 whole (%4)").arg(it.key()).arg(line).arg(service, hit.captured(0));
            }
        }
    }
    EXPECT_TRUE(reaches.isEmpty()) << reaches.join(QLatin1Char('\n')).toStdString();
}

// A service is reached through its interface only: with a test's fake in
// its place, a cast to the class that registers it in the running program
// would be undefined behaviour. Narrow methods of the concerns, with their
// base answers, carry what the windows need.
TEST(Services, noCodeCastsAServiceToItsClass) {
    const QMap<QString, QString> files = sourceReading::sourceFiles();
    const QMultiHash<QString, ClassDecl> classes = serviceClasses(files);
    // The shell's accessors of the services and of their concerns (presets(), presetsRecall() ...).
    QStringList accessors;
    static const QRegularExpression accessor(QStringLiteral("\\b(\\w+)\\s*&\\s*(\\w+)\\s*\\(\\s*\\)\\s*;"));
    for (auto m = accessor.globalMatch(files.value(QStringLiteral("shell/shell.h"))); m.hasNext();) {
        const auto hit = m.next();
        if (classes.contains(hit.captured(1))) accessors << hit.captured(2);
    }
    ASSERT_TRUE(accessors.contains(QStringLiteral("presetsRecall")) && accessors.contains(QStringLiteral("control")))
        << "shell.h's accessors were not read: " << accessors.join(QLatin1Char(' ')).toStdString();
    const QRegularExpression cast(QStringLiteral("\\bstatic_cast\\s*<[^>]*>\\s*\\(\\s*&?\\s*(?:\\w+\\s*\\(\\s*\\)|\\w+)\\s*"
                                                 "(?:\\.|->)\\s*(?:%1)\\s*\\(\\s*\\)\\s*\\)")
                                      .arg(accessors.join(QLatin1Char('|'))));
    QStringList casts;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        for (auto m = cast.globalMatch(it.value()); m.hasNext();) {
            const auto hit = m.next();
            const int line = int(it.value().left(hit.capturedStart()).count(QLatin1Char('\n'))) + 1;
            casts << QStringLiteral("src/%1:%2 %3").arg(it.key()).arg(line).arg(hit.captured(0));
        }
    EXPECT_TRUE(casts.isEmpty()) << casts.join(QLatin1Char('\n')).toStdString();
}
