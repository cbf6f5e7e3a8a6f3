/*
 * Fades the fixtures' dimmer channels by scaling remembered levels with a fader from 0 to 100. The
 * button handler starts or cancels the timer, each tick moves a fractional level, and setFader()
 * takes its rounded value and has rescale() write the channel outputs. Outputs are computed from
 * the memory, not from the previous output, so repeated scaling does not add up. Blackout is
 * switched on when a fade down ends and off before a fade up starts.
 */
#include "masters/masterFadeOut.h"

#include "masters/mastersEngine.h"
#include "platform/tickTimer.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

#include <algorithm>
#include <cmath>

namespace {
const QString timeSection = QStringLiteral("MasterTime");

int32_t clampedSetting(const QString& text, int32_t lo, int32_t hi) {
    bool ok = false;
    const int32_t v = text.trimmed().toInt(&ok);
    // Text that is no number gives the lower bound, while a number outside the range goes to the
    // nearer bound: 75 in 0 to 59 becomes 59.
    return ok ? std::clamp(v, lo, hi) : lo;
}
} // namespace

MasterFadeOut::MasterFadeOut(MastersEngine& m) : masters(m), fadeTimer(shell().timers().create()) {
    fadeTimer->setInterval(50);
    fadeTimer->setEnabled(false);
    fadeTimer->onTick = [this] { tick(); };
}

MasterFadeOut::~MasterFadeOut() {
    if (fadeTimer) fadeTimer->setEnabled(false);
}

void MasterFadeOut::sizeMemory() {
    // Channels count from 1, so entry 0 is spare. Growing keeps the stored levels and starts new
    // entries at 0.
    memory.resize(size_t(std::max(shell().state.totalChannels, 0) + 1), 0);
}

void MasterFadeOut::load() {
    sizeMemory();
    const QString ini = shell().iniFile();
    seconds = clampedSetting(miscGlobalFunctions::readIniValue(ini, timeSection, QStringLiteral("Second"),
                                                               QStringLiteral("1")), 0, 59);
    const QString h = miscGlobalFunctions::readIniValue(ini, timeSection, QStringLiteral("MiliSecond"), QStringLiteral("1"));
    hundredths = clampedSetting(h.right(2), 0, 99);
    channelFunction = QStringLiteral("dimmer");
    level = float(fader);
    recompute = true;
    loaded = true;
}

void MasterFadeOut::unload() {
    fadeTimer->setEnabled(false);
    auto& mem = shell().state.masterFaderMemory;
    // 100 means unscaled, so no channel keeps a reduced master value after unloading.
    std::fill(mem.begin(), mem.end(), 100);
    if (masters.blackoutOn) masters.lblBlackout_Click();
    loaded = false;
}

void MasterFadeOut::activate() {
    // fadedOut stays set until the fader is back at 100. A snapshot taken before that would
    // replace the remembered levels with zeros or scaled values.
    if (fadedOut) return;
    sizeMemory();
    const auto& out = shell().state.channelOutput;
    for (size_t c = 1; c < memory.size() && c < out.size(); ++c) memory[c] = out[c];
}

void MasterFadeOut::setMyValuemem(int32_t value, int32_t channel) {
    sizeMemory();
    if (channel >= 1 && size_t(channel) < memory.size()) memory[size_t(channel)] = value;
}

void MasterFadeOut::setStepValueMemories(int32_t totalChannels, const std::vector<int32_t>& channels,
                                         const std::vector<int16_t>& levels) {
    sizeMemory();
    const int32_t last = std::min(totalChannels, int32_t(memory.size()) - 1);
    // Channels the step does not name drop to 0; where a channel is named twice, the later level
    // wins.
    if (last >= 1) std::fill(memory.begin() + 1, memory.begin() + last + 1, 0);
    for (size_t i = 0; i < channels.size() && i < levels.size(); ++i)
        if (channels[i] >= 1 && channels[i] <= last) memory[size_t(channels[i])] = levels[i];
}

void MasterFadeOut::setChannelFunction(const QString& f) { channelFunction = f; }

void MasterFadeOut::rescale() {
    // With any other channel function the fader still moves, but the outputs stay as they are.
    if (channelFunction.toLower() != QLatin1String("dimmer")) return;
    ChannelModel& m = shell().state;
    sizeMemory();
    const double factor = double(fader) / 100.0;
    PlaybackQueries& playback = shell().playbackQueries();
    for (int32_t f = 1; f <= m.fixtureCount && size_t(f) < m.fixtureDimmerChannel.size(); ++f) {
        const int32_t ch = m.fixtureDimmerChannel[size_t(f)];
        if (ch <= 0 || ch > m.totalChannels) continue;
        const int32_t owner = m.channelOwner[size_t(ch)];
        if (size_t(ch) < m.masterFaderMemory.size()) m.masterFaderMemory[size_t(ch)] = fader;
        // The owner's factor as it is, not rounded to 0 or 1; a free channel has none.
        const double p = double(playback.intensityFactor(owner));
        // A remembered level of 200, an owner factor of 0.5 and the fader at 50 give 0.5 * 200 *
        // 0.5 = 50.
        m.channelOutput[size_t(ch)] = int32_t(std::nearbyint(p * double(memory[size_t(ch)]) * factor));
    }
}

void MasterFadeOut::setFader(int32_t value) {
    fader = std::clamp(value, 0, 100);
    // Only the two ends change the caption, stop the timer and set fadedOut. Values between leave
    // all three alone, so "Cancel" stays up during a fade down.
    if (fader == 0) {
        caption = QStringLiteral("Fade Up");
        fadeTimer->setEnabled(false);
        fadedOut = true;
    } else if (fader == 100) {
        caption = QStringLiteral("Fade Out");
        fadeTimer->setEnabled(false);
        fadedOut = false;
    }
    rescale();
    masters.changed();
}

void MasterFadeOut::cmdFadeOut_Click() {
    recompute = true;
    if (caption == QLatin1String("Fade Out")) {
        fadeTimer->setEnabled(true);
        caption = QStringLiteral("Cancel");
        fadingUp = false;
    } else if (caption == QLatin1String("Cancel")) {
        fadeTimer->setEnabled(false);
        setFader(100);
        // setFader() does not touch level, so without this the next fade would start from where
        // the cancelled one stood.
        level = float(fader);
        caption = QStringLiteral("Fade Out");
    } else if (caption == QLatin1String("Fade Up")) {
        if (masters.blackoutOn) masters.lblBlackout_Click();
        fadeTimer->setEnabled(true);
        fadingUp = true;
    }
    masters.changed();
}

void MasterFadeOut::tick() {
    if (recompute) {
        const int32_t s = seconds, h = hundredths;
        // A tick is 50 ms, so a second has 20 ticks and a hundredth 0.2. For 2 s and 50 hundredths
        // that is 50 ticks, a step of 2; a zero time does the whole way in one tick.
        step = (s + h > 0) ? float(100.0 / (20.0 * s + 0.2 * h)) : 100.0f;
        recompute = false;
    }
    // The timer keeps running while dragging is set, so the fade goes on from the same level
    // afterwards.
    if (dragging) return;
    if (!fadingUp) {
        level -= step;
        // The last unit is skipped: a step of 3 reaches 1 after 33 ticks and ends there as 0.
        if (level <= 1.0f) {
            level = 0;
            fadeTimer->setEnabled(false);
            if (!masters.blackoutOn) masters.lblBlackout_Click();
        }
    } else {
        level += step;
        // A level landing exactly on 100 does not come in here; setFader(100) below stops the
        // timer in that case.
        if (level > 100.0f) {
            level = 100;
            fadeTimer->setEnabled(false);
        }
    }
    // Like a fader control, a value that does not change raises no change.
    const int32_t shown = int32_t(std::nearbyint(level));
    if (shown != fader) setFader(shown);
}

void MasterFadeOut::setFadeTime(int32_t s, int32_t h) {
    seconds = std::clamp(s, 0, 59);
    hundredths = std::clamp(h, 0, 99);
    recompute = true;
    const QString ini = shell().iniFile();
    miscGlobalFunctions::writeIniValue(ini, timeSection, QStringLiteral("Second"), QString::number(seconds));
    // Padded to two digits, 5 is stored as "05", which load() reads back from the last two
    // characters.
    miscGlobalFunctions::writeIniValue(ini, timeSection, QStringLiteral("MiliSecond"),
                                       QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0')));
}
