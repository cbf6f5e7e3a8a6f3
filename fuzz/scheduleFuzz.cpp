// A schedule (.YSC) of any bytes. Read and written it reads back the same
// rows; loaded into the scheduler it shows those rows. Started and run on
// the clock for half a minute, whatever its rows hold, it never edits its
// own rows (short of a row that loads another schedule). A schedule of only
// "Stop Playback" rows on relative times runs each row exactly once, at the
// first tick at or after its start, rows due at one tick in grid order.
#include "fuzzSupport.h"

#include "scheduler/scheduleFixture.h"
#include "scheduler/scheduleFile.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace {

constexpr int tickMs = 71;
constexpr int runTicks = 420; // about half a minute

// The "stop n" calls a plain relative schedule must give, in order; nothing
// when the rows are not all such rows.
std::optional<QStringList> plainRelativeCalls(const std::vector<scheduleFile::Row>& rows) {
    struct Due {
        int64_t tick;
        size_t row;
        QString call;
    };
    std::vector<Due> due;
    for (size_t r = 0; r < rows.size(); ++r) {
        const scheduleFile::Row& row = rows[r];
        if (row[scheduleText::eventType] != QLatin1String("Stop Playback") ||
            row[scheduleText::trigger] != QLatin1String("Relative Time"))
            return std::nullopt;
        const QString start = row[scheduleText::start].trimmed();
        const std::optional<double> ms = ScheduleEngine::startMilliseconds(start);
        if (start.size() < 6 || !ms || *ms > double(tickMs) * (runTicks - 1)) return std::nullopt;
        // Digits alone, as the scheduler takes a playback number: a text the
        // conversion would cut short (at a NUL character) names none there.
        const QString typed = row[scheduleText::playback].trimmed();
        if (typed.isEmpty() || !std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        bool whole = false;
        const int playback = typed.toInt(&whole);
        if (!whole || playback < 1 || playback > 99) return std::nullopt;
        due.push_back({std::max<int64_t>(1, int64_t(std::ceil(*ms / tickMs))), r, QStringLiteral("stop %1").arg(playback)});
    }
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.tick < b.tick; });
    QStringList calls;
    for (const Due& d : due) calls << d.call;
    return calls;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::shell();
    static scheduleTest::Fixture f;
    const QByteArray bytes = fuzz::bytes(data, size);

    const std::optional<std::vector<scheduleFile::Row>> rows = scheduleFile::decode(bytes);
    if (rows) {
        const std::optional<std::vector<scheduleFile::Row>> back = scheduleFile::decode(scheduleFile::encode(*rows));
        fuzz::check(back && *back == *rows, "a schedule reads back as it was written");
    }

    // A fresh scheduler for every input: stopped, empty, nothing recorded.
    f.engine.Command2_Click(1);
    f.engine.clearScheduler();
    f.playbacks.calls.clear();
    f.t.prompts().messages.clear();
    const QString path = QDir(f.t.folder()).filePath(QStringLiteral("Fuzz.YSC"));
    if (!writeWholeFile(path, bytes)) return 0;
    f.engine.loadschedule(path);
    if (!rows) return 0;
    fuzz::check(f.engine.eventRows() == *rows, "a loaded schedule shows its rows");

    f.start();
    for (int tick = 0; tick < runTicks; ++tick) f.tick(tickMs);
    const bool loadsAnother = std::any_of(rows->begin(), rows->end(), [](const scheduleFile::Row& r) {
        return r[scheduleText::eventType].trimmed() == QLatin1String("Load Schedule");
    });
    if (!loadsAnother) fuzz::check(f.engine.eventRows() == *rows, "running a schedule leaves its rows as they are");
    if (const std::optional<QStringList> calls = plainRelativeCalls(*rows))
        fuzz::check(f.playbacks.calls == *calls, "each relative row runs once, when due, in grid order");
    return 0;
}
