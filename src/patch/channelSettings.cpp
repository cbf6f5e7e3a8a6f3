/*
 * Reads and changes the per-channel arrays in shell().state, which are indexed directly by channel
 * number. Each write passes valid() first, and text also passes number(), so a refused entry
 * leaves the stored value untouched. The text setters report a refusal with false, while the flag
 * setters skip an invalid channel silently.
 */
#include "patch/channelSettings.h"

#include "shell/numberText.h"
#include "shell/roleResolution.h"
#include "shell/shell.h"

#include <cmath>
#include <optional>
#include <vector>

namespace channelSettings {

namespace {

// Channels count from 1, so element 0 of the arrays is not a channel.
bool valid(int32_t c) { return c >= 1 && c <= shell().state.totalChannels; }

std::optional<int16_t> number(const QString& text) {
    if (!numberText::isNumber(text)) return std::nullopt;
    return numberText::toInt16(numberText::leadingValue(text));
}

void setFlag(TruthArray& a, int32_t c, bool on) {
    if (valid(c)) a[size_t(c)] = on ? 1 : 0;
}

} // namespace

// An invalid channel yields the default Settings, all flags off and all numbers 0.
Settings read(int32_t c) {
    Settings s;
    if (!valid(c)) return s;
    const ChannelModel& m = shell().state;
    const size_t i = size_t(c);
    s.fade = m.channelFades[i];
    s.invert = m.channelInvert[i];
    s.sync = m.channelSyncFlags[i];
    s.dmxPilot = m.channelDmxPilotFlags[i];
    s.intensity = m.channelIsIntensity[i];
    s.syncGroup = m.channelSyncGroups[i];
    s.pilotStep = m.channelDmxPilotSteps[i];
    s.low = m.channelLowLimits[i];
    s.high = m.channelHighLimits[i];
    return s;
}

QStringList followers(int32_t c) {
    const ChannelModel& m = shell().state;
    QStringList out;
    // A channel follows c only with its sync flag on; a group number kept while the flag is off
    // does not count.
    for (int32_t i = 1; i <= m.totalChannels; ++i)
        if (m.channelSyncGroups[size_t(i)] == c && m.channelSyncFlags[size_t(i)]) out << QString::number(i);
    if (out.isEmpty()) out << QStringLiteral("None");
    return out;
}

void setFade(int32_t c, bool on) { setFlag(shell().state.channelFades, c, on); }
void setInvert(int32_t c, bool on) { setFlag(shell().state.channelInvert, c, on); }
void setDmxPilot(int32_t c, bool on) { setFlag(shell().state.channelDmxPilotFlags, c, on); }

void setSync(int32_t c, bool on) {
    setFlag(shell().state.channelSyncFlags, c, on);
    // The flag has to be stored first, so that the search for the leaders sees the new state.
    if (valid(c)) roleResolution::findSyncChannels();
}

bool setSyncGroup(int32_t c, const QString& text) {
    const std::optional<int16_t> v = number(text);
    if (!valid(c) || !v) return false;
    shell().state.channelSyncGroups[size_t(c)] = *v;
    return true;
}

namespace {

bool setLimit(std::vector<int16_t>& limits, int32_t c, const QString& text) {
    const std::optional<int16_t> v = number(text);
    if (!valid(c) || !v || *v < 0 || *v > 255) return false;
    limits[size_t(c)] = *v;
    return true;
}

} // namespace

bool setLowLimit(int32_t c, const QString& text) { return setLimit(shell().state.channelLowLimits, c, text); }
bool setHighLimit(int32_t c, const QString& text) { return setLimit(shell().state.channelHighLimits, c, text); }

bool setPilotStep(int32_t c, const QString& text) {
    const std::optional<int16_t> v = number(text);
    // The bound is fetched on each call, so it follows the current playbacks. If it is 9, then 9
    // is accepted while 10 and 0 are refused.
    const int32_t max = channelModel::checkForLargestChaser();
    if (!valid(c) || !v || *v <= 0 || *v > max) return false;
    shell().state.channelDmxPilotSteps[size_t(c)] = *v;
    return true;
}

} // namespace channelSettings
