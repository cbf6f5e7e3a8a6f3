/*
 * Ties eleven encoders to channel types and passes their values to the matching channels of the
 * selected fixtures. assignEncoderNames sets the names for a tab, then mapEncoderChannels reads
 * the levels into tags; an encoder with an empty tag refuses drags, wing steps and double-clicks.
 * A gesture changes the tag first and then the channels, either to one common value or, with
 * shift, by steps that grow from channel to channel. Both ways take a channel for a playback
 * before writing it, and end with the colour mixers and auto record.
 */
#include "programmer/encoderBank.h"

#include "profiles/ClsFixture.h"
#include "shell/channelModel.h"
#include "shell/numberText.h"
#include "shell/services/consoleService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

#include <cmath>

namespace {

struct Category {
    const char* tab;
    std::array<const char*, 11> names;
};

// Encoders 0..10 per category page; 8 is always empty, 9 and 10 pan and tilt.
constexpr std::array<Category, 7> categories = {{
    {"cmdColor", {"red", "green", "blue", "color", "color1", "white", "white1", "amber", "", "pan", "tilt"}},
    {"cmdGobo",
     {"gobo", "gobo1", "gobo2", "focus", "zoom", "gobo rotation", "gobo1 rotation", "gobo2 rotation", "", "pan", "tilt"}},
    {"cmdShutter", {"shutter", "strobe rate", "strobe intensity", "focus", "zoom", "dimmer", "", "", "", "pan", "tilt"}},
    {"cmdBeam", {"dimmer", "prism", "prism rotate", "focus", "zoom", "iris", "frost", "effects wheel", "", "pan", "tilt"}},
    {"cmdFunction", {"control", "color function", "", "focus", "zoom", "", "", "", "", "pan", "tilt"}},
    {"cmdRotation",
     {"prism rotate", "effects rotate", "rotating gobo", "focus", "zoom", "gobo rotation", "gobo1 rotation",
      "gobo2 rotation", "", "pan", "tilt"}},
    {"cmdSpeed", {"mspeed", "", "", "focus", "zoom", "", "", "", "", "pan", "tilt"}},
}};

// Numbers below 1 are no fixture and are turned away before the patch selection is asked.
bool selectedFixture(int32_t f) { return f >= 1 && shell().patchSelection().isSelected(f); }

} // namespace

bool EncoderBank::assignEncoderNames(const QString& markedTab) {
    for (const Category& c : categories) {
        if (markedTab != QLatin1String(c.tab)) continue;
        for (int e = 0; e < count; ++e) encoderNames[size_t(e)] = QLatin1String(c.names[size_t(e)]);
        const bool colour = markedTab == QLatin1String("cmdColor");
        // Tabs other than cmdColor must clear these three, or a cyan left from the Color page
        // would go on matching cyan channels there.
        encoderAltNames[0] = colour ? QStringLiteral("cyan") : QString();
        encoderAltNames[1] = colour ? QStringLiteral("magenta") : QString();
        encoderAltNames[2] = colour ? QStringLiteral("yellow") : QString();
        return true;
    }
    return false;
}

void EncoderBank::mapEncoderChannels() {
    ChannelModel& m = shell().state;
    std::array<bool, count> mapped{};
    // Fixtures count from 1, so the table's last usable index is its size less one; the smaller
    // bound keeps the light class lookup inside it.
    const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureLightClass.size()) - 1);
    for (int32_t f = 1; f <= fixtures; ++f) {
        if (!selectedFixture(f)) continue;
        const int32_t slot = m.fixtureLightClass[size_t(f)];
        if (slot < 1 || size_t(slot) >= m.lightClasses.size() || !m.lightClasses[size_t(slot)]) continue;
        const int32_t used = std::clamp<int32_t>(m.lightClasses[size_t(slot)]->ChannelsUsed, 0, ClsFixture::maxChannels);
        for (int32_t j = 1; j <= used; ++j) {
            // j counts from 1: a fixture starting at channel 101 has its third channel at 101 + 3
            // - 1 = 103.
            const int32_t ch = m.fixtureStartChannel[size_t(f)] + j - 1;
            if (ch < 1 || ch > m.totalChannels) continue;
            const QString t = numberText::trimBlanks(m.channelType[ch]);
            // Unused encoders have empty names, so a channel without a type would match them and
            // give them a value.
            if (t.isEmpty()) continue;
            for (int e = 0; e < count; ++e) {
                if (t == numberText::trimBlanks(encoderNames[size_t(e)])) {
                    tags[size_t(e)] = QString::number(m.channelOutput[size_t(ch)]);
                    mapped[size_t(e)] = true;
                    encoderCmyMode = false;
                }
                if (t == numberText::trimBlanks(encoderAltNames[size_t(e)])) {
                    tags[size_t(e)] = QString::number(m.channelOutput[size_t(ch)]);
                    mapped[size_t(e)] = true;
                    encoderCmyMode = true;
                }
            }
        }
    }
    // Clearing waits until the fixtures are read; an encoder that found no channel goes empty,
    // which locks it against the gestures.
    for (int e = 0; e < count; ++e)
        if (!mapped[size_t(e)]) tags[size_t(e)].clear();
}

bool EncoderBank::followLevels() {
    const std::array<QString, count> before = tags;
    const bool cmyBefore = encoderCmyMode;
    mapEncoderChannels();
    // The mode counts as a change of its own because captionOf depends on it even when the values
    // stay equal.
    return tags != before || encoderCmyMode != cmyBefore;
}

QString EncoderBank::captionOf(int e) const {
    if (e < 0 || e >= count) return {};
    return e < 3 && encoderCmyMode ? encoderAltNames[size_t(e)] : encoderNames[size_t(e)];
}

QStringList EncoderBank::captionLines(const QString& name) {
    // The name gobo rotation has 13 characters and gives gobo and rotation, while focus stays
    // whole. A long name of one word gets an empty second line.
    if (name.size() < 10) return {name};
    const QStringList words = name.split(QLatin1Char(' '));
    return {words.value(0), words.value(1)};
}

void EncoderBank::showEncoderBank() {
    boxVisible = false;
    boxTag.clear();
}

bool EncoderBank::matches(int32_t c, int e) const {
    ChannelModel& m = shell().state;
    if (e < 0 || e >= count || c < 1 || c > m.totalChannels) return false;
    const QString t = numberText::trimBlanks(m.channelType[c]);
    if (t.isEmpty()) return false;
    if (t != numberText::trimBlanks(encoderNames[size_t(e)]) && t != numberText::trimBlanks(encoderAltNames[size_t(e)]))
        return false;
    return selectedFixture(m.channelFixture[size_t(c)]);
}

int32_t EncoderBank::valueOf(int index) const {
    // Callers check the index first. Halves round to the even neighbour.
    return int32_t(std::nearbyint(numberText::leadingValue(tags[size_t(index)])));
}

void EncoderBank::oneWheel_MouseDown(int index, double y) {
    (void)index;
    encoderDownY = int32_t(std::nearbyint(y));
}

bool EncoderBank::oneWheel_MouseMove(int index, int button, int shift, double x, double y) {
    (void)x;
    if (index < 0 || index >= count || tags[size_t(index)].isEmpty()) return false;
    if (button != 1) return true;
    // Only the change since the last event sets the direction, and its size does not matter. With
    // the button pressed at y 100 and the last delta at 0, a move to 97 gives -3 and one step up;
    // a jump on to 80 gives -20 and again just one.
    const int32_t delta = int32_t(std::nearbyint(y)) - encoderDownY;
    const int32_t value = valueOf(index);
    if (delta < encoderLastDelta) {
        // At 255 neither the tag nor the fanned channels move on, but the delta is still stored
        // and finishStep still runs.
        if (value + 1 < 256) {
            tags[size_t(index)] = QString::number(value + 1);
            if (shift != 0) stepEncoderChannels(index, 1);
        }
    } else if (delta > encoderLastDelta) {
        if (value - 1 >= 0) {
            tags[size_t(index)] = QString::number(value - 1);
            if (shift != 0) stepEncoderChannels(index, -1);
        }
    }
    encoderLastDelta = delta;
    finishStep(index, shift != 0);
    return true;
}

bool EncoderBank::wingStep(int index, int direction, bool shift) {
    if (index < 0 || index >= count || tags[size_t(index)].isEmpty()) return false;
    // A direction of 0 counts as up here. At 255 the next value would be 256, so the step is
    // refused before anything is written.
    const int32_t value = valueOf(index) + (direction < 0 ? -1 : 1);
    if (value < 0 || value > 255) return false;
    // One key press is one step: the drag's pointer comparison is not made
    // again, or a stale drag would add or take back a step.
    tags[size_t(index)] = QString::number(value);
    if (shift) stepEncoderChannels(index, direction < 0 ? -1 : 1);
    finishStep(index, shift);
    return true;
}

void EncoderBank::finishStep(int index, bool shift) {
    Shell& s = shell();
    // With shift the channels already hold their fanned levels, and writing the tag to them would
    // make them equal again. The mixers come after the write because takeChannel may have switched
    // currentPlayback.
    if (!shift) applyEncoderValue(index);
    s.playbackTransport().updatePlaybacksColorMixers(s.state.currentPlayback);
    boxText = tags[size_t(index)];
    s.console().autoRecord();
}

void EncoderBank::takeChannel(int32_t c) {
    ChannelModel& m = shell().state;
    // An unowned channel is claimed for the current playback. An owned one keeps its owner, which
    // becomes the current playback, so the change that follows is passed on under that number. The
    // channel range must be checked before the call, as matches does.
    if (m.channelOwner[size_t(c)] == 0)
        channelModel::takeChannelLive(c, m.currentPlayback);
    else
        m.currentPlayback = m.channelOwner[size_t(c)];
}

void EncoderBank::applyEncoderValue(int index) {
    if (index < 0 || index >= count) return;
    Shell& s = shell();
    ChannelModel& m = s.state;
    const int32_t value = std::clamp(valueOf(index), 0, 255);
    for (int32_t c = 1; c <= m.totalChannels; ++c) {
        if (!matches(c, index)) continue;
        // takeChannel has to come first: it settles currentPlayback, which the last call of the
        // loop passes on.
        takeChannel(c);
        m.channelOutput[size_t(c)] = value;
        s.playbackRecording().adjustPlayBackValuesInRealTime(m.currentPlayback, c, value);
    }
}

void EncoderBank::stepEncoderChannels(int index, int direction) {
    if (index < 0 || index >= count) return;
    Shell& s = shell();
    ChannelModel& m = s.state;
    int32_t k = 0;
    for (int32_t c = 1; c <= m.totalChannels; ++c) {
        if (!matches(c, index)) continue;
        ++k;
        takeChannel(c);
        int32_t& level = m.channelOutput[size_t(c)];
        // k counts matching channels, so each further one moves by one more. Three channels at 100
        // go to 102, 103 and 104 on a step up, or to 98, 97 and 96 on a step down. Clamping
        // narrows the fan at the ends: 254 goes up to 255, and the step back gives 253.
        if (direction < 1)
            level = std::max(level - 1 - k, 0);
        else
            level = std::min(level + 1 + k, 255);
        s.playbackRecording().adjustPlayBackValuesInRealTime(m.currentPlayback, c, level);
    }
}

bool EncoderBank::oneWheel_DblClick(int index) {
    if (index < 0 || index >= count || tags[size_t(index)].isEmpty()) return false;
    // What a box still open holds is committed first; a box that is hidden
    // holds no entry (its text only mirrors the last drag), so nothing of it
    // reaches any encoder.
    if (boxVisible) commitEntry();
    // Read after the commit, which may just have changed this same encoder.
    boxText = tags[size_t(index)];
    boxTag = QString::number(index);
    boxVisible = true;
    return true;
}

void EncoderBank::txtDirectWheelValue_KeyUp(int keyCode) {
    if (keyCode == enterKey && boxVisible) commitEntry();
}

void EncoderBank::commitEntry() {
    bool ok = false;
    // boxTag is empty after showEncoderBank, so the conversion fails and nothing is written. The
    // box is hidden before the checks, so a refused entry closes it too.
    const int index = boxTag.toInt(&ok);
    boxVisible = false;
    if (!ok || index < 0 || index >= count) return;
    // Text that does not start with a number is refused: the encoder keeps its value.
    const QString text = numberText::trimBlanks(boxText);
    if (text.isEmpty() || !(text.front().isDigit() || text.front() == QLatin1Char('-') ||
                            text.front() == QLatin1Char('+') || text.front() == QLatin1Char('.')))
        return;
    const double v = numberText::leadingValue(text);
    // 300 becomes 255, -5 becomes 0 and 12.5 becomes 12, as halves go to the even number.
    tags[size_t(index)] = v < 0 ? QStringLiteral("0") : v > 255 ? QStringLiteral("255")
                                                                : QString::number(int32_t(std::nearbyint(v)));
    applyEncoderValue(index);
    Shell& s = shell();
    s.playbackTransport().updatePlaybacksColorMixers(s.state.currentPlayback);
    s.console().autoRecord();
}
