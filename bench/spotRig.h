#pragma once
// A show of identical spots for the benchmarks that stream or draw a large
// rig: profile slot 1 "Spot" with the given channel types (colour ranges on
// its fifth channel, gobo pictures on its sixth, sixteen of each), patched
// one fixture after another from channel 1 over as many universes as needed.

#include "profiles/ClsFixture.h"
#include "shell/channelModel.h"
#include "shell/shell.h"

#include <QString>
#include <array>

template <size_t channelsEach>
ClsFixture& buildSpotRig(int fixtures, const std::array<const char*, channelsEach>& types) {
    ChannelModel& m = shell().state;
    const int universes = int((size_t(fixtures) * channelsEach + 511) / 512);
    m.totalChannels = 512 * universes;
    m.resize(m.totalChannels);
    m.lightClassCount = 1;
    ClsFixture& p = m.lightClass(1);
    p.Name = QStringLiteral("Spot");
    p.ChannelsUsed = int32_t(channelsEach);
    for (size_t c = 1; c <= channelsEach; ++c) p.setChannel_prop(int(c), QString::fromLatin1(types[c - 1]));
    // A channel's ranges are kept one slot past it.
    for (int k = 1; k <= 16; ++k) {
        p.setFrom(k, 6, int16_t(16 * (k - 1)));
        p.setToo(k, 6, int16_t(16 * k - 1));
        p.setProperties(k, 6, QString::number(0x10101 * k * 15));
        p.setFrom(k, 7, int16_t(16 * (k - 1)));
        p.setToo(k, 7, int16_t(16 * k - 1));
        p.setProperties(k, 7, QStringLiteral("gobo%1.bmp").arg(k));
    }
    for (int f = 1; f <= fixtures; ++f) {
        m.fixtureCount = f;
        m.fixtureStartChannel[size_t(f)] = int16_t(1 + int(channelsEach) * (f - 1));
        m.fixtureLightClass[size_t(f)] = 1;
    }
    return p;
}
