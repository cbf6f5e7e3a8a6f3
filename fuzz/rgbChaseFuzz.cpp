// An RGB chase profile (.YCP) of any bytes, recalled as the palette's RGB
// page recalls it (executeRGBProfile) onto an additive, a subtractive and a
// multi-cell fixture. A profile read and written reads back the same. A
// profile the reader refuses is told and writes no step; one it takes
// writes exactly its steps, and each value written is the matching part of
// one of the profile's colours (the chase only rotates the colour list):
// red, green, blue and their cells, white as the smallest part, amber as
// red, cyan, magenta and yellow as 255 minus red, green and blue.
#include "fuzzSupport.h"

#include "console/consoleFakes.h"
#include "effects/effectsDesks.h"
#include "effects/rgbChase.h"
#include "effects/rgbChaseFile.h"
#include "platform/safeFile.h"
#include "profiles/ClsFixture.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

constexpr int32_t channels = 32;

// The playback's steps in a flat table (the chase writes and reads tens of
// thousands of them): -1 where nothing was written.
struct ChaseSteps : FakePlaybacks {
    std::vector<int32_t> table;
    int32_t highestStep = 0;
    bool recieveChaserValueData(int32_t ch, int32_t s, int32_t v, int32_t p) override {
        if (p != 1 || s < 1 || s > rgbChaseFile::maxSteps || ch < 1 || ch >= channels) {
            stray = true;
            return true;
        }
        if (table.size() < size_t(s + 1) * channels) table.resize(size_t(s + 1) * channels, -1);
        table[size_t(s) * channels + size_t(ch)] = v;
        highestStep = std::max(highestStep, s);
        return true;
    }
    int32_t sendChaserValueFromPlayback(int32_t ch, int32_t s, int32_t p) override {
        const size_t at = size_t(s) * channels + size_t(ch);
        return p == 1 && s >= 0 && ch >= 0 && ch < channels && at < table.size() && table[at] >= 0 ? table[at] : 0;
    }
    void clear() {
        std::fill(table.begin(), table.begin() + std::min(table.size(), size_t(highestStep + 1) * channels), -1);
        highestStep = 0;
        stray = false;
    }
    bool stray = false; // a value outside the first playback's steps and channels
};

// Fixture 1: red, green, blue, dimmer, white, amber at 1; 2: cyan, magenta,
// yellow at 7; 3: red, green, blue and three cells at 10.
struct ColourDesk {
    ChaseSteps& pb;
    FakeSelection& sel;
    ChannelModel& m;
    // The part of a colour each channel must show, by channel.
    std::map<int32_t, std::function<int(int32_t)>> part;

    explicit ColourDesk(Shell& s)
        : pb(s.provide<PlaybackService>(std::make_unique<ChaseSteps>())),
          sel(s.provide<PatchService>(std::make_unique<FakeSelection>())), m(s.state) {
        m.resize(32);
        ClsFixture& rgb = profile(1, {"red", "green", "blue", "dimmer", "white", "amber"});
        rgb.setRgbFixture(true);
        profile(2, {"cyan", "magenta", "yellow"}).setCmyFixture(true);
        ClsFixture& cells = profile(3, {"red", "green", "blue", "red1", "green1", "blue1", "red2", "green2", "blue2",
                                        "red3", "green3", "blue3"});
        cells.setRgbFixture(true);
        cells.setRgbMulti(true);
        place(1, 1, 1);
        place(2, 2, 7);
        place(3, 3, 10);
        m.fixtureCount = 3;
        m.currentPlayback = 1;
        sel.selected = {1, 2, 3};
        const auto R = [](int32_t c) { return c & 0xFF; };
        const auto G = [](int32_t c) { return (c >> 8) & 0xFF; };
        const auto B = [](int32_t c) { return (c >> 16) & 0xFF; };
        for (int32_t start : {1, 10}) {
            part[start] = R;
            part[start + 1] = G;
            part[start + 2] = B;
        }
        part[5] = [=](int32_t c) { return std::min({R(c), G(c), B(c)}); };
        part[6] = R;
        part[7] = [=](int32_t c) { return 255 - R(c); };
        part[8] = [=](int32_t c) { return 255 - G(c); };
        part[9] = [=](int32_t c) { return 255 - B(c); };
        for (int32_t cell = 0; cell < 3; ++cell) {
            part[13 + 3 * cell] = R;
            part[14 + 3 * cell] = G;
            part[15 + 3 * cell] = B;
        }
    }
    ClsFixture& profile(int k, const std::vector<const char*>& types) {
        return effectsDesks::colourProfile(m, k, types);
    }
    void place(int f, int cls, int start) { effectsDesks::placeColourMixer(m, f, cls, start); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TestShell& t = fuzz::shell();
    static ColourDesk d(t.get());
    const QByteArray bytes = fuzz::bytes(data, size);

    // Read over a fresh chase's steps and offsets, as the chase reads a file:
    // an empty file (an empty list) keeps them.
    const RgbChase fresh;
    const rgbChaseFile::Profile before{{}, fresh.steps, fresh.phaseOffset, fresh.fixtureOffset};
    rgbChaseFile::Profile profile = before;
    const bool read = rgbChaseFile::decode(bytes, profile);
    if (read) {
        rgbChaseFile::Profile back = before;
        fuzz::check(rgbChaseFile::decode(rgbChaseFile::encode(profile), back), "a written profile reads");
        fuzz::check(back.colours == profile.colours && back.steps == profile.steps &&
                        back.phaseOffset == profile.phaseOffset && back.fixtureOffset == profile.fixtureOffset,
                    "a profile reads back as it was written");
    }

    const QString path = RgbChase::profileFolder() + QStringLiteral("/Fuzz.YCP");
    QDir().mkpath(RgbChase::profileFolder());
    if (!safeFile::writeWhole(path, bytes)) return 0;
    RgbChase& chase = t.get().engine<RgbChase>();
    chase = RgbChase();
    d.pb.clear();
    d.pb.steps.clear();
    d.pb.runningSet.clear(); // a running playback would give the chase its own step count
    t.prompts().messages.clear();
    chase.executeRGBProfile(path);

    fuzz::check(!d.pb.stray, "only the first playback's steps and the fixtures' channels are written");
    if (!read) {
        fuzz::check(d.pb.highestStep == 0, "a refused profile writes no step");
        fuzz::check(t.prompts().messages.size() == 1 && t.prompts().messages[0].startsWith(QStringLiteral("openRGBShortcut:")),
                    "a refused profile is told");
        return 0;
    }
    if (profile.steps < 1) {
        fuzz::check(d.pb.highestStep == 0, "a chase without steps writes none");
        return 0;
    }
    fuzz::check(d.pb.steps[1] == profile.steps, "the playback holds the profile's steps");
    std::map<int32_t, std::set<int>> allowed; // by channel
    // An empty list leaves every colour at 0 (black).
    const std::vector<int32_t> colours = profile.colours.empty() ? std::vector<int32_t>{0} : profile.colours;
    for (const auto& [channel, of] : d.part)
        for (const int32_t colour : colours) allowed[channel].insert(of(colour));
    fuzz::check(d.pb.highestStep <= profile.steps, "only the chase's steps are written");
    for (int32_t step = 1; step <= d.pb.highestStep; ++step)
        for (int32_t channel = 1; channel < channels; ++channel) {
            const int32_t level = d.pb.table[size_t(step) * channels + size_t(channel)];
            if (level < 0) continue;
            const auto it = allowed.find(channel);
            fuzz::check(it != allowed.end() && it->second.count(level) > 0,
                        "each value is the matching part of one of the profile's colours");
        }
    return 0;
}
