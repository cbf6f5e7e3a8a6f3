// A sequence's preset events (.UQF) of any bytes. Read and written they give
// the same bytes when read and written again (each event as the file held
// it). Every event applied as the console applies a playback's events
// (movement macros for "m-fx" events, on two moving heads, the shape files
// of the program folder) and ticked a while: only the heads' pan and tilt
// channels move, every level stays a DMX level (the sanitizers watch the
// numbers on the way), and the program folder keeps its files.
#include "fuzzSupport.h"

#include "console/consoleFakes.h"
#include "effects/effectsDesks.h"
#include "effects/movementMacros.h"
#include "platform/byteRecord.h"
#include "presets/presetEventFile.h"
#include "shell/services/presetsService.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QDirIterator>
#include <map>
#include <set>

namespace {

// Events a macro hands back to its playback go nowhere.
struct QuietPresets : PresetsService {
    void sendEventToPlayback(int32_t, const clsEvent&) override {}
};

struct MacroDesk {
    FakePlaybacks& pb;
    ChannelModel& m;
    // Head 1: pan 1, tilt 2; head 2: pan 4, tilt 5, fine pan 3 and fine tilt 6.
    const std::set<size_t> headChannels = {1, 2, 3, 4, 5, 6};

    explicit MacroDesk(Shell& s)
        : pb(s.provide<PlaybackService>(std::make_unique<FakePlaybacks>())), m(s.state) {
        s.provide<PresetsService>(std::make_unique<QuietPresets>());
        effectsDesks::twoMovingHeads(m, true);
        pb.currentStep[1] = 1;
        const QString shapes = s.programPath(QStringLiteral("Shapes"));
        QDir().mkpath(shapes);
        shape(shapes + QStringLiteral("/Ring.YSH"), {{10, 20}, {250, 40}, {0, 255}, {70, 80}});
        shape(shapes + QStringLiteral("/Dot.YSH"), {{128, 128}});
    }
    static void shape(const QString& path, const std::vector<std::pair<int16_t, int16_t>>& points) {
        ByteWriter w;
        w.i16(int16_t(points.size()));
        for (const auto& [pan, tilt] : points) {
            w.i16(pan);
            w.i16(tilt);
        }
        writeWholeFile(path, w.bytes());
    }
};

// Every file under a folder with its size.
std::map<QString, qint64> files(const QString& root) {
    std::map<QString, qint64> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out[path] = it.fileInfo().size();
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TestShell& t = fuzz::shell();
    static MacroDesk d(t.get());
    const QByteArray bytes = fuzz::bytes(data, size);
    constexpr int32_t steps = 64;

    const EventCollection events = presetEventFile::decode(bytes);
    const QByteArray written = presetEventFile::encode(events, steps);
    const EventCollection again = presetEventFile::decode(written);
    fuzz::check(again.size() == events.size(), "every event read is written");
    fuzz::check(presetEventFile::encode(again, steps) == written, "events read back as they were written");

    const auto before = files(t.folder());
    std::fill(d.m.channelOutput.begin(), d.m.channelOutput.end(), 0);
    d.pb.levels.clear();
    {
        MovementMacros macros;
        // A long list adds nothing but time.
        for (size_t i = 0; i < std::min<size_t>(events.size(), 8); ++i) macros.apply(events[i], 1);
        for (int tick = 0; tick < 24; ++tick) {
            macros.tick();
            for (size_t c = 0; c < d.m.channelOutput.size(); ++c) {
                const int32_t level = d.m.channelOutput[c];
                if (level != 0) fuzz::check(d.headChannels.count(c) > 0, "a macro moves only its heads' pan and tilt");
                fuzz::check(level >= 0 && level <= 255, "a macro's levels are DMX levels");
            }
        }
        macros.stopPlayback(1);
    }
    fuzz::check(files(t.folder()) == before, "applying events writes no file");
    t.prompts().messages.clear();
    return 0;
}
