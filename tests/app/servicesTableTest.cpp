// docs/architecture.md's services table is the one place that says which
// services the running program still answers with their base ("nothing
// there"); the running wiring must agree with it, row by row.

#include "app/console.h"
#include "runningDesk.h"
#include "shell/services/audioService.h"
#include "shell/services/consoleService.h"
#include "shell/services/controlService.h"
#include "shell/services/dmxInputService.h"
#include "shell/services/effectsService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/matrixService.h"
#include "shell/services/outputService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/profilesService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/services/supportService.h"
#include "shell/services/visualizerService.h"
#include "shell/services/webRemoteService.h"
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

template <typename S> bool atBase(Shell& s) { return typeid(s.service<S>()) == typeid(S); }

} // namespace

TEST(Console, theServicesTableSaysWhichServicesAreStillAtTheirBase) {
    QTemporaryDir dir;
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Table.YCF")));
    Shell& s = c->shell();
    const QMap<QString, bool> running = {
        {QStringLiteral("AudioService"), atBase<AudioService>(s)},
        {QStringLiteral("ConsoleService"), atBase<ConsoleService>(s)},
        {QStringLiteral("ControlService"), atBase<ControlService>(s)},
        {QStringLiteral("DmxInputService"), atBase<DmxInputService>(s)},
        {QStringLiteral("EffectsService"), atBase<EffectsService>(s)},
        {QStringLiteral("MainWindowService"), atBase<MainWindowService>(s)},
        {QStringLiteral("MastersService"), atBase<MastersService>(s)},
        {QStringLiteral("MatrixService"), atBase<MatrixService>(s)},
        {QStringLiteral("OutputService"), atBase<OutputService>(s)},
        {QStringLiteral("PatchService"), atBase<PatchService>(s)},
        {QStringLiteral("PlaybackService"), atBase<PlaybackService>(s)},
        {QStringLiteral("PresetsService"), atBase<PresetsService>(s)},
        {QStringLiteral("ProfilesService"), atBase<ProfilesService>(s)},
        {QStringLiteral("SchedulerService"), atBase<SchedulerService>(s)},
        {QStringLiteral("ShortcutsService"), atBase<ShortcutsService>(s)},
        {QStringLiteral("ShowService"), atBase<ShowService>(s)},
        {QStringLiteral("SupportService"), atBase<SupportService>(s)},
        {QStringLiteral("VisualizerService"), atBase<VisualizerService>(s)},
        {QStringLiteral("WebRemoteService"), atBase<WebRemoteService>(s)},
    };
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
