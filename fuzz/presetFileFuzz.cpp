// A preset file (.USF) of any bytes. Read, written and read again, it gives
// the same records and trailer, and a second write the same bytes. Recalled
// onto a patch of three fixtures packed end to end, the first and the last
// selected, it sets only channels that the selected fixtures' own profiles
// name with a record's channel name: never a channel of the unselected
// fixture between them, never one past a fixture's end. A file the reader
// refuses sets nothing.
#include "fuzzSupport.h"

#include "platform/safeFile.h"
#include "presets/presetDesk.h"
#include "presets/presetFile.h"

#include <set>

namespace {

// Fixture 1: a spot at 1..4; 2: an RGB par at 5..7 (not selected); 3: a
// second spot at 8..11.
struct RecallDesk : presetTest::Desk {
    RecallDesk() {
        profile(1, {{"dimmer", {}},
                    {"color", {{"White", 0, 9}, {"Red", 10, 19}, {"Blue", 20, 29}}},
                    {"pan", {{"Left", 0, 99}}},
                    {"red", {{"Red", 200, 255}}}});
        profile(2, {{"red", {}}, {"green", {}}, {"blue", {}}});
        patch(1, 1, 1);
        patch(2, 5, 2);
        patch(3, 8, 1);
        engine.currentTypeName = QStringLiteral("Color");
    }
};

bool sameRecords(const std::vector<presetFile::presetRecord>& a, const std::vector<presetFile::presetRecord>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].savedFixtureName != b[i].savedFixtureName || a[i].fixtureNumber != b[i].fixtureNumber ||
            a[i].savedValue != b[i].savedValue || a[i].savedChannel != b[i].savedChannel ||
            a[i].propertyName != b[i].propertyName || a[i].channelName != b[i].channelName)
            return false;
    return true;
}

// The channels a record may set on a selected fixture: those of the
// fixture's own channels whose type is the record's channel name.
std::set<int> channelsNamed(const RecallDesk& d, const presetFile::PresetData& preset, const std::set<int32_t>& selected) {
    std::set<int> out;
    for (const presetFile::presetRecord& r : preset.records) {
        const int32_t f = r.fixtureNumber;
        if (!selected.count(f)) continue;
        const QString wanted = r.channelName.trimmed().toLower();
        const ClsFixture& p = d.m.lightClass(d.m.fixtureLightClass[size_t(f)]);
        for (int c = 1; c <= p.ChannelsUsed; ++c)
            if (!wanted.isEmpty() && p.Channel_prop(c).trimmed().toLower() == wanted)
                out.insert(d.m.fixtureStartChannel[size_t(f)] + c - 1);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::shell();
    static RecallDesk d;
    const QByteArray bytes = fuzz::bytes(data, size);

    const std::optional<presetFile::PresetData> first = presetFile::decode(bytes);
    fuzz::check(first.has_value() == presetFile::decodeTrailer(bytes).has_value(),
                "a preset reads exactly when its trailer does");
    if (first) {
        const QByteArray written = presetFile::encode(*first);
        const std::optional<presetFile::PresetData> second = presetFile::decode(written);
        fuzz::check(second.has_value(), "a written preset reads");
        fuzz::check(sameRecords(first->records, second->records), "a preset keeps its records");
        fuzz::check(second->trailer.recordCount == int32_t(first->records.size()), "the trailer counts the records");
        fuzz::check(second->trailer.presetName ==
                        (first->trailer.presetName.isEmpty() ? QStringLiteral("renameScene") : first->trailer.presetName),
                    "a preset keeps its name");
        fuzz::check(second->trailer.fixtureList == presetFile::fitFixtureList(first->trailer.fixtureList),
                    "a preset keeps its fixture list as far as the trailer holds it");
        fuzz::check(second->trailer.visualDescription == first->trailer.visualDescription,
                    "a preset keeps its picture");
        fuzz::check(presetFile::encode(*second) == written, "a read and a write give the same bytes again");
    }

    // The recall onto the patch.
    const QString path = clsPalettePreset::presetPath(QStringLiteral("Color"), QStringLiteral("Fuzz"));
    if (!safeFile::writeWhole(path, bytes)) return 0;
    std::fill(d.m.channelOutput.begin(), d.m.channelOutput.end(), 0);
    std::fill(d.m.channelOwner.begin(), d.m.channelOwner.end(), 0);
    const std::set<int32_t> selected = {1, 3};
    d.select({1, 3});
    QString name = QStringLiteral("Fuzz");
    d.engine.executePreset(name, -1, false);
    const std::set<int> allowed = first ? channelsNamed(d, *first, selected) : std::set<int>{};
    for (int c = 0; c < int(d.m.channelOutput.size()); ++c) {
        const int level = d.m.channelOutput[size_t(c)];
        if (level == 0 && d.m.channelOwner[size_t(c)] == 0) continue;
        fuzz::check(allowed.count(c) > 0, "a recall sets only channels its records name on the selected fixtures");
        fuzz::check(level >= 0 && level <= 255, "a recalled level is a DMX level");
    }
    d.ts.prompts().messages.clear();
    d.presets.playbackInstance(1).myEventCollection->clear();
    return 0;
}
