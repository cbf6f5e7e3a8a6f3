// A DMX input profile (.YDI) of any bytes, and input levels from the same
// bytes. A profile read and written reads back the same rows; loaded, it
// shows them. Applied to the input levels (processDmxInput), it moves an
// output channel only through a "Patch 1 To 1" row and only to one of the
// input levels, and it calls only the scheduler events its rows name (or
// their stop), on the rows' own targets or the level read.
#include "fuzzSupport.h"

#include "control/dmxInput.h"
#include "shell/services/schedulerService.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <algorithm>
#include <set>

namespace {

struct Call {
    QString event, playback, target;
};

class EventRecorder final : public SchedulerService {
public:
    void callEvent(const QString& eventName, const QString& playback, const QString& file) override {
        calls.push_back({eventName, playback, file});
    }
    std::vector<Call> calls;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TestShell& t = fuzz::shell();
    static EventRecorder& events = t.get().provide<SchedulerService>(std::make_unique<EventRecorder>());
    ChannelModel& m = t.get().state;
    if (m.totalChannels != 1024) {
        m.totalChannels = 1024;
        m.resize(1024);
    }
    DmxInput& input = t.get().engine<DmxInput>();
    const QByteArray bytes = fuzz::bytes(data, size);

    const std::optional<std::vector<dmxInputProfile::Row>> rows = dmxInputProfile::decode(bytes);
    if (rows) {
        const auto back = dmxInputProfile::decode(dmxInputProfile::encode(*rows));
        fuzz::check(back && *back == *rows, "a profile reads back as it was written");
    }
    const QString path = QDir(t.folder()).filePath(QStringLiteral("Fuzz.YDI"));
    if (!writeWholeFile(path, bytes)) return 0;
    input.clearAll();
    const bool loaded = input.loadDmxInputProfile(path);
    fuzz::check(loaded == rows.has_value(), "a profile loads exactly when it reads");
    if (!loaded) return 0;
    fuzz::check(input.rows == *rows, "a loaded profile shows its rows");

    // Input levels from the bytes; outputs start dark.
    std::set<int32_t> inputLevels;
    for (int32_t k = 1; k <= DmxInput::inputChannels; ++k) {
        const int32_t level = size ? data[size_t(k) % size] : 0;
        input.dmxInputLevels[size_t(k)] = level;
        inputLevels.insert(level);
    }
    std::fill(m.channelOutput.begin(), m.channelOutput.end(), 0);
    events.calls.clear();
    input.processDmxInput();

    const bool patches = std::any_of(rows->begin(), rows->end(), [](const dmxInputProfile::Row& r) {
        return r.cells[0] == QLatin1String("Patch 1 To 1");
    });
    for (size_t c = 0; c < m.channelOutput.size(); ++c) {
        const int32_t level = m.channelOutput[c];
        if (level == 0) continue;
        fuzz::check(patches, "only a patch row moves an output channel");
        fuzz::check(inputLevels.count(level) > 0, "an output channel takes an input level");
    }
    const std::set<QString> offered = {QStringLiteral("Start Media File"), QStringLiteral("Stop Media File"),
                                       QStringLiteral("Sequence Shortcut"), QStringLiteral("Stop Sequence Shortcut"),
                                       QStringLiteral("Submaster"), QStringLiteral("Sub & Go")};
    for (const Call& call : events.calls) {
        fuzz::check(offered.count(call.event) > 0, "only the table's events are called");
        const bool rowTarget = std::any_of(rows->begin(), rows->end(),
                                           [&](const dmxInputProfile::Row& r) { return r.cells[1] == call.target; });
        bool number = false;
        const int level = call.target.toInt(&number);
        fuzz::check(rowTarget || (number && inputLevels.count(level) > 0), "an event is called on its row's target or the level");
    }
    return 0;
}
