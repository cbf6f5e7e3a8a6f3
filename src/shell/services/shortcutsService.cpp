#include "shell/services/shortcutsService.h"

#include "platform/prompts.h"
#include "profiles/ClsFixture.h"
#include "shell/channelModel.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/shell.h"

#include <algorithm>
#include <stdexcept>

ShortcutsService& Shell::shortcuts() { return service<ShortcutsService>(); }

void ShortcutsService::moveSequenceData(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void ShortcutsService::deleteAllPages() {}
void ShortcutsService::checkForDrive() {}
void ShortcutsService::showShortcutPages() {}
void ShortcutsService::showMasterShortcuts() {}
void ShortcutsService::showKeyList() {}

void ShortcutsService::turnOnLights(bool forceCenter) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    const int32_t notFound = -9999999;
    auto inShow = [&m](int32_t ch) { return ch >= 1 && ch <= m.totalChannels; };
    auto claim = [&](int32_t ch, int32_t v) {
        m.channelOutput[size_t(ch)] = std::clamp(v, 0, 255);
        m.channelOwner[size_t(ch)] = int16_t(m.currentPlayback);
        s.playback().adjustPlayBackValuesInRealTime(m.currentPlayback, ch, m.channelOutput[size_t(ch)]);
    };
    auto at = [](const auto& table, int32_t f) { return size_t(f) < table.size() ? int32_t(table[size_t(f)]) : 0; };
    try {
        const int32_t count = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureStartChannel.size()) - 1);
        for (int32_t f = 1; f <= count; ++f) {
            if (!s.patch().isSelected(f)) continue;
            const int32_t shutter = at(m.fixtureShutterChannel, f);
            if (inShow(shutter) && channelModel::checkPriorities(shutter)) {
                int32_t v = s.presets().returnAValueForAPropertyName(f, QStringLiteral("Open Shutter"), QStringLiteral("Shutter"));
                if (v <= 0) v = s.presets().returnAValueForAPropertyName(f, QStringLiteral("Open"), QStringLiteral("Shutter"));
                claim(shutter, v <= 0 ? 255 : v);
            }
            const int32_t dimmer = at(m.fixtureDimmerChannel, f);
            if (inShow(dimmer) && channelModel::checkPriorities(dimmer)) {
                // A later name is tried only after an earlier one was found at 0.
                int32_t v = s.presets().returnAValueForAPropertyName(f, QStringLiteral("full on"), QStringLiteral("dimmer"));
                if (v == 0) v = s.presets().returnAValueForAPropertyName(f, QStringLiteral("100%"), QStringLiteral("dimmer"));
                if (v == 0) v = s.presets().returnAValueForAPropertyName(f, QStringLiteral("100"), QStringLiteral("dimmer"));
                claim(dimmer, v <= 0 || v == notFound ? 255 : v);
            }
            const int32_t pan = at(m.fixturePanChannel, f), tilt = at(m.fixtureTiltChannel, f);
            if (inShow(pan) && inShow(tilt) &&
                (forceCenter || (m.channelOwner[size_t(pan)] == 0 && m.channelOwner[size_t(tilt)] == 0))) {
                for (const int32_t ch : {pan, tilt}) {
                    m.channelOutput[size_t(ch)] = 128;
                    if (forceCenter) s.playback().adjustPlayBackValuesInRealTime(m.currentPlayback, ch, 128);
                    m.channelOwner[size_t(ch)] = int16_t(m.currentPlayback);
                }
            }
            const int32_t slot = at(m.fixtureLightClass, f);
            if (slot < 1 || size_t(slot) >= m.lightClasses.size() || !m.lightClasses[size_t(slot)]) continue;
            const ClsFixture& p = *m.lightClasses[size_t(slot)];
            const int32_t start = at(m.fixtureStartChannel, f);
            for (int32_t c = 1; c <= std::min<int32_t>(p.ChannelsUsed, ClsFixture::maxChannels - 1); ++c) {
                const int32_t ch = start + c - 1;
                if (!inShow(ch)) continue;
                for (int r = 1; r <= 36; ++r) {
                    const QString label = p.properties(r, c + 1).toLower();
                    if (label.isEmpty()) continue;
                    const int32_t owner = m.channelOwner[size_t(ch)];
                    if (owner != m.currentPlayback && owner != 0) continue;
                    if (label != QLatin1String("init") && label != QLatin1String("allon")) continue;
                    if (channelModel::checkPriorities(ch)) claim(ch, p.from(r, c + 1));
                }
            }
        }
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("Error in turnOnLights: ") + QString::fromUtf8(e.what()));
    }
}
