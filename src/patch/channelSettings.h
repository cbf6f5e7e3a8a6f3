#pragma once
// The settings of one channel that the channel settings window edits: fade,
// invert, sync flag and group, DMX-Pilot flag and scene interval, and the
// value limits. A limit is a DMX value: one outside 0..255 is refused however
// it is entered.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace channelSettings {

struct Settings {
    bool fade = false, invert = false, sync = false, dmxPilot = false, intensity = false;
    int32_t syncGroup = 0, pilotStep = 0, low = 0, high = 0;
};
// The settings of channel c (1..totalChannels).
Settings read(int32_t c);
// The channels that follow channel c, or "None".
QStringList followers(int32_t c);

void setFade(int32_t c, bool on);
void setInvert(int32_t c, bool on);
// Stores the sync flag and derives the sync leaders again.
void setSync(int32_t c, bool on);
void setDmxPilot(int32_t c, bool on);
// The sync group from its text (rounded); false when it is not a number.
bool setSyncGroup(int32_t c, const QString& text);
// One value limit from its box, stored when it is a number 0..255, however
// it was entered; false (nothing stored) otherwise.
bool setLowLimit(int32_t c, const QString& text);
bool setHighLimit(int32_t c, const QString& text);
// The scene interval: 1..the largest playback step count + 1.
bool setPilotStep(int32_t c, const QString& text);

} // namespace channelSettings
