#include "effects/fogControl.h"

#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/tickTimer.h"
#include "shell/settingsKeys.h"
#include "shell/shell.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

FogControl::FogControl() {
    if (!hasShell()) return;
    redimFoggers(shell().state.totalChannels);
    fogTimer = shell().timers().create();
    fogTimer->setInterval(500);
    fogTimer->setEnabled(false);
    fogTimer->onTick = [this] { tick(); };
    // The controller's start: the design positions, the next burst due now.
    setDuration(0);
    setIntensity(255);
    setFrequency(200);
}

FogControl::~FogControl() = default;

void FogControl::redimFoggers(int32_t totalNumber) {
    restore.resize(size_t(std::max<int32_t>(totalNumber, 0)) + 1, 0);
}

namespace {

std::string beyondTheShow(int32_t channel, const ChannelModel& m) {
    return "channel " + std::to_string(channel) + " is beyond the show's " + std::to_string(m.totalChannels) + " channels";
}

} // namespace

int64_t FogControl::now() const { return shell().clock().monotonicMs(); }

void FogControl::changed() {
    if (view) view->fogStateChanged();
}

void FogControl::setIntensity(int32_t v) {
    fogValue = std::clamp(v, 0, 255);
    changed();
}
void FogControl::setFan(int32_t v) {
    fanValue = std::clamp(v, 0, 255);
    changed();
}
void FogControl::setDuration(int32_t v) {
    myDuration = std::clamp(v, 0, 50);
    changed();
}
void FogControl::setFrequency(int32_t v) {
    myFrequency = std::clamp(v, 1, 2400);
    progressMaximum = myFrequency;
    nextDueMs = now();
    changed();
}

void FogControl::setIniValues() {
    setIntensity(fogValue);
    setDuration(myDuration);
    setFrequency(myFrequency);
}

QString FogControl::hitFog() {
    ChannelModel& m = shell().state;
    const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureFogChannel.size()) - 1);
    try {
        // Fog channels of every fixture first, then the haze fans.
        for (const auto& [channels, level] : {std::pair{&m.fixtureFogChannel, fogValue}, std::pair{&m.fixtureHazeFanChannel, fanValue}})
            for (int32_t i = 1; i <= fixtures; ++i) {
                const int32_t c = (*channels)[size_t(i)];
                if (c < 1) continue;
                if (c > m.totalChannels || size_t(c) >= restore.size()) throw std::out_of_range(beyondTheShow(c, m));
                restore[size_t(c)] = 0;
                m.channelOutput[size_t(c)] = level;
                m.channelTouched[size_t(c)] = 1;
            }
    } catch (const std::exception& e) {
        return QStringLiteral("Error in hitFog:") + QString::fromLocal8Bit(e.what());
    }
    return {};
}

QString FogControl::releaseFogChannels() {
    ChannelModel& m = shell().state;
    const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureFogChannel.size()) - 1);
    try {
        // A bad channel is told after the others are released, so no fog
        // machine behind it is left running.
        std::string bad;
        for (const auto* channels : {&m.fixtureFogChannel, &m.fixtureHazeFanChannel})
            for (int32_t i = 1; i <= fixtures; ++i) {
                const int32_t c = (*channels)[size_t(i)];
                if (c < 1) continue;
                if (c > m.totalChannels || size_t(c) >= restore.size()) {
                    if (bad.empty()) bad = beyondTheShow(c, m);
                    continue;
                }
                m.channelOutput[size_t(c)] = restore[size_t(c)];
                m.channelTouched[size_t(c)] = 0;
            }
        if (!bad.empty()) throw std::out_of_range(bad);
    } catch (const std::exception& e) {
        return QStringLiteral("Error in hitFog:") + QString::fromLocal8Bit(e.what());
    }
    return {};
}

void FogControl::tell(const QString& message) {
    if (message.isEmpty() || telling) return;
    telling = true;
    shell().prompts().messageBox(message);
    telling = false;
}

void FogControl::pressFog() {
    // A box shown while the button or the Insert key is held takes its
    // release: the fog machines the hit reached would stay on with nobody
    // holding them, and every new press would ask again. The hit's error is
    // told once they are let go.
    heldError = hitFog();
    fogButtonColour = red;
    changed();
}

void FogControl::releaseFog() {
    const QString hit = std::exchange(heldError, QString());
    const QString released = releaseFogChannels();
    fogButtonColour = orange;
    changed();
    tell(hit);
    tell(released);
}

bool FogControl::timerEnabled() const { return fogTimer && fogTimer->enabled(); }

void FogControl::toggleTimer() {
    if (timerEnabled()) {
        fogTimer->setEnabled(false);
        timerButtonColour = red;
        timerCaption = QStringLiteral("Enable Timed Fog / Haze");
        nextDueMs = now();
        burstEndMs = 0;
        // Disabling ends a burst under way: the fog machines do not stay on.
        if (inBurst) {
            inBurst = false;
            releaseFog();
        }
    } else {
        setDuration(myDuration);
        setIntensity(fogValue);
        setFrequency(myFrequency);
        fogTimer->setEnabled(true);
        timerCaption = QStringLiteral("Disable Timed Fog / Haze");
        timerButtonColour = green;
        nextDueMs = now();
    }
    changed();
}

void FogControl::tick() {
    try {
        const int64_t t = now();
        // The burst's state is set before any message is told: the ticks
        // that come while its box waits end the burst on time.
        if (!inBurst && t > nextDueMs) {
            const QString error = hitFog();
            nextDueMs = t + int64_t(myFrequency) * 1000;
            burstEndMs = t + int64_t(myDuration) * 1000;
            inBurst = true;
            fogButtonColour = red;
            tell(error);
        }
        if (inBurst && t > burstEndMs) {
            const QString error = releaseFogChannels();
            inBurst = false;
            // The pause counts from the end of the burst.
            nextDueMs = t + int64_t(myFrequency) * 1000;
            fogButtonColour = orange;
            tell(error);
        }
        int64_t remainingMs;
        if (!inBurst) {
            progressMaximum = myFrequency;
            remainingMs = nextDueMs - t;
        } else {
            if (progressMaximum < myDuration) progressMaximum = myDuration;
            remainingMs = burstEndMs - t;
        }
        const int64_t remaining = remainingMs / 1000;
        if (remaining >= 0 && remaining <= progressMaximum) progressValue = int32_t(remaining);
    } catch (const std::exception&) {
        tell(releaseFogChannels());
    }
    changed();
}

void FogControl::loadSettings() {
    QStringList ignored;
    fogValue = settingsKeys::readNumber(settingsKeys::fogOutput, &ignored);
    myDuration = settingsKeys::readNumber(settingsKeys::fogDuration, &ignored);
    myFrequency = settingsKeys::readNumber(settingsKeys::fogFrequency, &ignored);
    setIniValues();
}

void FogControl::saveSettings() const {
    settingsKeys::write(settingsKeys::fogOutput, QString::number(fogValue));
    settingsKeys::write(settingsKeys::fogDuration, QString::number(myDuration));
    settingsKeys::write(settingsKeys::fogFrequency, QString::number(myFrequency));
}
