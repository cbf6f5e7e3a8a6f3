#pragma once
// Patches the effect tests and fuzz targets share: colour-mixing fixtures
// for the RGB chase, and moving heads for the movement macros.

#include "profiles/ClsFixture.h"
#include "shell/channelModel.h"

#include <QLatin1String>
#include <vector>

namespace effectsDesks {

// Profile slot k with the channel types in order.
inline ClsFixture& colourProfile(ChannelModel& m, int k, const std::vector<const char*>& types) {
    ClsFixture& p = m.lightClass(k);
    p.ChannelsUsed = int16_t(types.size());
    for (size_t c = 0; c < types.size(); ++c) p.setChannel_prop(int(c) + 1, QLatin1String(types[c]));
    return p;
}

// Fixture f, a colour mixer on profile slot cls, from channel start.
inline void placeColourMixer(ChannelModel& m, int f, int cls, int start) {
    m.fixtureStartChannel[size_t(f)] = int16_t(start);
    m.fixtureLightClass[size_t(f)] = int16_t(cls);
    m.fixtureIsColourMixer[size_t(f)] = 1;
    const ClsFixture& p = m.lightClass(cls);
    for (int c = 1; c <= p.ChannelsUsed; ++c) m.channelType[start + c - 1] = p.Channel_prop(c);
}

// Two moving heads on 16 channels: head 1 pans on 1 and tilts on 2; head 2
// pans on 4 (fine 3) and tilts on 5 (fine 6 when asked).
inline void twoMovingHeads(ChannelModel& m, bool fineTilt = false) {
    m.resize(16);
    m.fixtureCount = 2;
    m.fixturePanChannel[1] = 1;
    m.fixtureTiltChannel[1] = 2;
    m.fixturePanChannel[2] = 4;
    m.fixtureTiltChannel[2] = 5;
    m.fixturePanFineChannel[2] = 3;
    if (fineTilt) m.fixtureTiltFineChannel[2] = 6;
}

} // namespace effectsDesks
