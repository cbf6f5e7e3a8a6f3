// The live recall of a preset onto the selected fixtures.

#include "presets/clsPalettePreset.h"

#include "platform/prompts.h"
#include "presets/presetEventFile.h"
#include "presets/presetFile.h"
#include "profiles/ClsFixture.h"
#include "shell/channelModel.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/consoleService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A colour number given in place of a preset name: plain decimal digits,
// with an optional sign, within 32 bits.
std::optional<int32_t> colourNumber(const QString& name) {
    bool ok = false;
    const int32_t v = name.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    // toInt skips blanks around a number, so this loop is what turns down a name such as " 255".
    for (const QChar c : name)
        if (!c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('+')) return std::nullopt;
    return v;
}

} // namespace

// Puts one level on a channel for the current playback and returns whether it was taken. The
// channel must be a valid index, as it is used unchecked in the state arrays.
bool clsPalettePreset::setChannelLive(int32_t channel, int32_t level, bool presetChannel) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    // A refusal here leaves output, playback and touched mark unchanged; executePreset relies on
    // the false result to decide whether a fixture's colour is done.
    if (!channelModel::checkPriorities(channel)) return false;
    const int32_t current = m.currentPlayback;
    m.channelOutput[size_t(channel)] = std::clamp(level, 0, 255);
    channelModel::takeChannelLive(channel, current);
    s.playbackRecording().adjustPlayBackValuesInRealTime(current, channel, level);
    // The touched mark is set only for channels from preset records, outside the palette's live
    // mode, and when the current playback has its chaser flag.
    if (presetChannel && !s.presetsPaletteWindow().paletteLiveMode() && s.playbackQueries().getChaserFlag(current))
        m.channelTouched[size_t(channel)] = 1;
    return true;
}

// Works in two passes, then reports an event to the playback. The first pass applies the preset's
// records to selected fixtures; the second mixes a colour, when the name is a colour number, on
// selected fixtures whose colour the first did not set. A non-negative overRideValue replaces the
// levels of the first pass only. The caller's theFilename is overwritten with the reduced title.
void clsPalettePreset::executePreset(QString& theFilename, int32_t overRideValue, bool addWhiteAmber) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    theFilename = presetNames::fileTitle(libParsePath::ParsePath(theFilename, 4));
    try {
        // The file is read and checked whole before any channel moves, so a
        // damaged preset changes nothing.
        const std::optional<presetFile::PresetData> preset =
            presetFile::readFile(presetPath(currentTypeName, theFilename));
        const int32_t count = m.fixtureCount;
        // Indexed by fixture number from 1, hence the extra entry; the maximum guards against a
        // negative count.
        std::vector<uint8_t> colourDone(size_t(std::max(count, 0)) + 1, 0);
        QString fixtures;
        QString lastChannelName(128, QChar(0));
        // A missing file raises no error: the first pass is left out, and a colour number as the
        // name can still be mixed below.
        if (preset) {
            for (const presetFile::presetRecord& r : preset->records) {
                // Taken before the selection test, so the event carries the channel name of the
                // file's last record even if that record is skipped.
                lastChannelName = r.channelName;
                const int32_t f = r.fixtureNumber;
                if (f < 1 || f > count || !s.patchSelection().isSelected(f)) continue;
                const QString number = QString::number(f);
                // A fixture has a record per channel, so its number is added only the first time,
                // building a list such as "3,7,".
                if (!listContainsNumber(fixtures, number)) fixtures += number + QLatin1Char(',');
                // The outcome is read from the members lookupValue and lookupChannel, so they must
                // be used before the next lookup.
                returnAValueForAPropertyName(f, r.propertyName, r.channelName);
                if (lookupValue >= 0 && lookupChannel > 0) {
                    const bool set = setChannelLive(lookupChannel, overRideValue >= 0 ? overRideValue : lookupValue, true);
                    // Only a colour channel that was really set marks the fixture; after a refusal
                    // the colour pass still handles it.
                    if (set && isColorChannelName(r.channelName.trimmed())) colourDone[size_t(f)] = 1;
                } else if (lookupValue < 0 && channelIndex(profileOfFixture(f), r.channelName) != 0) {
                    // With a negative lookupValue the level saved in the record is used, provided
                    // the fixture's profile has a channel of that name.
                    setChannelLive(lookupChannel, overRideValue >= 0 ? overRideValue : r.savedValue, true);
                }
            }
        }

        const std::optional<int32_t> colour = colourNumber(theFilename);
        for (int32_t f = 1; f <= count; ++f) {
            if (colourDone[size_t(f)] || !s.patchSelection().isSelected(f)) continue;
            const ClsFixture* p = profileOfFixture(f);
            const bool mixer = size_t(f) < m.fixtureIsColourMixer.size() && m.fixtureIsColourMixer[size_t(f)];
            if (!mixer && !(p && p->hasWhiteOrAmber())) continue;
            // The fixture joins the event's list even when the name is no colour number and
            // nothing is mixed here.
            fixtures += QString::number(f) + QLatin1Char(',');
            if (!colour || !p) continue;
            const QString rgb = presetColours::colortorgb(*colour);
            const int32_t R = rgb.section(QLatin1Char(','), 0, 0).toInt();
            const int32_t G = rgb.section(QLatin1Char(','), 1, 1).toInt();
            const int32_t B = rgb.section(QLatin1Char(','), 2, 2).toInt();
            // White is the part common to all three colours: 255, 128, 0 gives 0, and 255, 255,
            // 255 gives 255. Amber simply follows red.
            const int32_t W = std::min({255, R, G, B});
            const int32_t A = R;
            const int32_t start = m.fixtureStartChannel[size_t(f)];
            // A role is the channel's 1-based place within the fixture, and 0 means it has none.
            // With start 101, role 3 is channel 103. Passing false keeps these channels from being
            // marked as touched.
            auto mix = [&](int32_t role, int32_t level) {
                if (role > 0) setChannelLive(start + role - 1, level, false);
            };
            // Fixtures with a colour channel, or without RGB, never reach the RGB mixing below.
            // Those with CMY get the complement: 255, 128, 0 becomes cyan 0, magenta 127 and
            // yellow 255.
            if (p->colorChannel() != 0 || !p->rgbFixture()) {
                if (p->cmyFixture()) {
                    mix(p->cyanChannel(), 255 - R);
                    mix(p->YellowChannel(), 255 - B);
                    mix(p->magentaChannel(), 255 - G);
                }
                continue;
            }
            mix(p->redChannel(), R);
            mix(p->greenChannel(), G);
            mix(p->blueChannel(), B);
            if (addWhiteAmber) {
                mix(p->whiteChannel(), W);
                mix(p->white1Channel(), W);
                mix(p->amberChannel(), A);
            }
            if (p->rgbMulti()) {
                const int32_t cells[3][3] = {{p->redChannel1(), p->greenChannel1(), p->blueChannel1()},
                                             {p->redChannel2(), p->greenChannel2(), p->blueChannel2()},
                                             {p->redChannel3(), p->greenChannel3(), p->blueChannel3()}};
                for (const auto& cell : cells) {
                    // A cell without a red channel counts as absent, and its green and blue are
                    // not looked at.
                    if (cell[0] == 0) continue;
                    mix(cell[0], R);
                    mix(cell[1], G);
                    mix(cell[2], B);
                }
            }
        }

        PlaybackFrameControl& frameControl = s.playbackFrameControl();
        PlaybackQueries& queries = s.playbackQueries();
        PlaybackTransport& transport = s.playbackTransport();
        transport.updatePlaybacksColorMixers(m.currentPlayback);
        clsEvent event;
        event.eventFixtureNumbers = fixtures;
        event.eventType = currentTypeName;
        event.eventName = theFilename;
        event.eventChannelName = lastChannelName;
        const int32_t current = m.currentPlayback;
        const int32_t maxSteps = frameControl.getMaxSteps(current);
        const int32_t cur = queries.thecurrentStep(current);
        const bool plusLast = queries.getRecordPlusLast(current);
        // The event goes to a new step when the playback has none, or when it stands on its last
        // step with record-plus-last on: at step 4 of 4 that gives 5, otherwise 4.
        event.eventStepNumber = (maxSteps == 0 || (cur == maxSteps && plusLast)) ? cur + 1 : cur;
        // Step numbers start at 1, so a playback that has steps but stands at 0 records into the
        // first.
        if (event.eventStepNumber == 0) event.eventStepNumber = 1;
        s.console().autoRecord();
        // An override of 0 still forces the preset's levels to 0 but does not set this flag; only
        // a positive one does.
        event.justDelete = overRideValue > 0;
        s.presetsEvents().sendEventToPlayback(m.currentPlayback, event);
    } catch (const std::exception& e) {
        // readFile throws for an unreadable or too short file, and control then lands here with no
        // event sent.
        s.prompts().messageBox(QStringLiteral("Error in Execute Preset:") + QString::fromStdString(e.what()));
    }
}
