#include "programmer/fixtureCommands.h"

#include "platform/prompts.h"
#include "profiles/ClsFixture.h"
#include "shell/channelModel.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"

namespace {

int32_t fixtureCount() {
    const ChannelModel& m = shell().state;
    return std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureStartChannel.size()) - 1);
}

const ClsFixture* profileOf(int32_t f) {
    const ChannelModel& m = shell().state;
    const int32_t slot = size_t(f) < m.fixtureLightClass.size() ? m.fixtureLightClass[size_t(f)] : 0;
    if (slot < 1 || size_t(slot) >= m.lightClasses.size()) return nullptr;
    return m.lightClasses[size_t(slot)].get();
}

// The fixture's channels inside the show, with its profile; empty without one.
template <typename Visit> void forEachChannel(int32_t f, Visit visit) {
    const ChannelModel& m = shell().state;
    const ClsFixture* p = profileOf(f);
    if (!p) return;
    const int32_t start = m.fixtureStartChannel[size_t(f)];
    for (int32_t c = std::max(start, 1); c <= std::min<int32_t>(start + p->ChannelsUsed - 1, m.totalChannels); ++c)
        visit(c);
}

} // namespace

namespace fixtureCommands {

void lampOnOff(const QString& command) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    for (int32_t f = 1; f <= fixtureCount(); ++f) {
        if (!s.patchSelection().isSelected(f)) continue;
        const ClsFixture* p = profileOf(f);
        if (!p) continue;
        const int32_t start = m.fixtureStartChannel[size_t(f)];
        // Column j holds the ranges of the fixture's channel j - 1; only the first 36 ranges are looked at.
        for (int32_t j = 1; j <= std::min<int32_t>(p->ChannelsUsed + 1, ClsFixture::maxChannels); ++j) {
            const int32_t ch = start + j - 2;
            if (ch < 1 || ch > m.totalChannels) continue;
            for (int k = 1; k <= 36; ++k) {
                const QString& label = p->properties(k, j);
                if (label.isEmpty()) continue;
                const int32_t owner = m.channelOwner[size_t(ch)];
                if (owner != m.currentPlayback && owner != 0) continue;
                if (label.toLower() != command) continue;
                if (!channelModel::checkPriorities(ch)) continue;
                m.channelOutput[size_t(ch)] = std::clamp<int32_t>(p->from(k, j), 0, 255);
                channelModel::takeChannelLive(ch, m.currentPlayback);
                s.playbackRecording().adjustPlayBackValuesInRealTime(m.currentPlayback, ch, m.channelOutput[size_t(ch)]);
            }
        }
    }
}

void LampOn_Click() { lampOnOff(QStringLiteral("lamp on")); }

void LampOff_Click() {
    const int answer = shell().prompts().messageBox(
        QStringLiteral("Are you sure you would like to Lamp Off Selected Fixtures, you will not be able to re-strike "
                       "them for at least 5 minutes?"),
        msgBox::YesNo);
    if (answer == msgBox::Yes) lampOnOff(QStringLiteral("lamp off"));
}

void Init_Click() {
    Shell& s = shell();
    int32_t current = s.state.currentPlayback;
    s.playbackRecording().setPlaybackAlias(QStringLiteral("Init"), current, QStringLiteral("Init"));
    s.shortcutsWizards().turnOnLights(false);
}

void releaseToInit(const std::function<void()>& colourMixers) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    // B/O is a mask over a look that runs on: the Release frees beneath it
    // what it frees without it. Left held by the blackout, those channels
    // stayed the look's, and B/O off lit them where the same road without
    // the B/O had put them to rest (0 -> 142 after a step forward).
    for (int32_t f = 1; f <= fixtureCount(); ++f)
        if (s.patchSelection().isSelected(f))
            forEachChannel(f, [&s](int32_t c) { s.playbackTransport().letGoOfDarkHold(c, true); });
    for (int32_t f = 1; f <= fixtureCount(); ++f) {
        if (!s.patchSelection().isSelected(f)) continue;
        forEachChannel(f, [&m](int32_t c) {
            if (m.channelHold[size_t(c)]) return;
            const QString& type = m.channelType[c];
            m.channelOutput[size_t(c)] = type == QLatin1String("pan") || type == QLatin1String("tilt") ? 128 : 0;
            m.channelTouched[size_t(c)] = 0;
        });
    }
    // The mixers still see the channels their playbacks own.
    s.playbackTransport().updatePlaybacksColorMixers(m.currentPlayback);
    if (colourMixers) colourMixers();
    std::vector<int32_t> freed;
    for (int32_t f = 1; f <= fixtureCount(); ++f) {
        if (!s.patchSelection().isSelected(f)) continue;
        forEachChannel(f, [&m, &freed](int32_t c) {
            if (m.channelHold[size_t(c)]) return;
            m.channelOwner[size_t(c)] = 0;
            freed.push_back(c);
        });
    }
    // A look left with nothing on stage has gone: its button reads off and
    // its press plays it again. And at rest they are no look's: lit again by
    // the pages' re-claim at some other look's press or release end, they
    // cut up to that look.
    if (!freed.empty()) s.playbackTransport().stopLooksLeftDark(freed, true);
}

void btnReleaseToInit_Click(const std::function<void()>& colourMixers) {
    releaseToInit(colourMixers);
    shell().shortcutsWizards().turnOnLights(true);
}

void clkFixture_Click(int32_t index) {
    Shell& s = shell();
    if (index < 0 || index > fixtureCount()) return;
    // Item k stands for fixture k; the first item, "Fixture List", for none.
    if (index == 0)
        s.patchSelection().selectFixtures({}, false);
    else
        s.patchSelection().selectFixtures({index}, false); // replaces whatever was selected
}

} // namespace fixtureCommands
