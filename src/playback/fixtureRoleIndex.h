#pragma once
// Which fixtures a channel belongs to, for the two passes of a playback's
// tick that go by fixture (fine pan and tilt, colour mixing): a playback
// visits only the fixtures of its own channels instead of every fixture of
// the show. One index serves every playback; it is checked against the patch
// (the fixtures' channels and the profiles' colour roles) once per refresh
// tick by the frame, and on every use outside the tick.

#include <cstddef>
#include <cstdint>
#include <vector>

struct ChannelModel;

class FixtureRoleIndex {
public:
    // Brings the index up to date with the patch; the stamp is new when
    // anything it derives from changed.
    void refresh(const ChannelModel& m);
    uint64_t stamp() const { return builtStamp; }

    // True while the patch is known not to have changed since the last
    // refresh: set by the frame around the playbacks' tick, cleared by
    // anything in it that may run other subsystems' work.
    bool current = false;

    // The fixtures (ascending) with colour channel c; those whose coarse pan
    // or tilt is c and that have both fine channels.
    struct Range {
        const int32_t* first;
        const int32_t* last;
        const int32_t* begin() const { return first; }
        const int32_t* end() const { return last; }
    };
    Range colourFixturesOf(int32_t c) const { return rangeOf(colour, c); }
    Range fineFixturesOf(int32_t c) const { return rangeOf(fine, c); }
    // RGB fixtures and their red channel: one whose red channel nobody owns
    // is mixed by every playback.
    struct RedChannel {
        int32_t fixture, channel;
    };
    const std::vector<RedChannel>& rgbRedChannels() const { return redChannels; }

private:
    struct ByChannel {
        std::vector<int32_t> start; // channel c's fixtures: fixtures[start[c] .. start[c + 1])
        std::vector<int32_t> fixtures;
    };
    static Range rangeOf(const ByChannel& b, int32_t c) {
        if (c < 0 || size_t(c) + 1 >= b.start.size()) return {nullptr, nullptr};
        const int32_t* base = b.fixtures.data();
        return {base + b.start[size_t(c)], base + b.start[size_t(c) + 1]};
    }
    // What the index was built from, compared on every refresh.
    std::vector<int32_t> patch;
    ByChannel colour, fine;
    std::vector<RedChannel> redChannels;
    uint64_t builtStamp = 0;
    void rebuild(const ChannelModel& m);
};

// The index of the shell in use (one of its engines): a shell a test makes
// starts with an index of its own.
FixtureRoleIndex& fixtureRoleIndex();
