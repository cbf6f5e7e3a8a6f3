// The playback engine, levels: dimmer and grand master, blackout, colour
// mixers, the main-window display.

#include "playback/playbackEngine.h"

#include "playback/playbackEngineDetail.h"

#include "profiles/ClsFixture.h"
#include "platform/prompts.h"
#include "playback/channelClaim.h"
#include "playback/sequenceFileIo.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/audioService.h"
#include "shell/services/controlService.h"
#include "shell/services/effectsService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/matrixService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

using namespace playbackEngineDetail;

// ---- Dimmer and grand master ---------------------------------------------------------------

void PlaybackEngine::sliderDimmer_Scroll() {
    state.intensityFactor = computeIntensityFactor();
    if (isCurrentPlayback()) {
        shell().mainWindowDisplays().mainDimmerSlider(state.sliderDimmer);
    }
}

void PlaybackEngine::changeDimmerValue(int32_t theValue) {
    state.sliderDimmer = int16_t(std::clamp(theValue, -32768, 32767));
    sliderDimmer_Scroll();
    displayChanged();
}

void PlaybackEngine::setTheSliderValue(int32_t theValue) {
    state.sliderDimmer = int16_t(std::clamp(theValue, -32768, 32767));
    displayChanged();
    if (state.currentStep == 0) {
        state.intensityFactor = computeIntensityFactor();
        return;
    }
    applyIntensityFactor();
}

void PlaybackEngine::changeGrandMaster() { applyIntensityFactor(); }

void PlaybackEngine::applyIntensityFactor() {
    state.intensityFactor = computeIntensityFactor();
    // A release's levels go out as they are: its fade runs from the look on
    // stage, the dimmer it was released under in it, and its tick writes
    // them unscaled. Rewritten at the new factor they were dimmed twice (or
    // put out at 0 %), and the release's next tick wrote them back in one
    // frame (0 -> 224).
    if (!state.releasing()) {
        state.rewriteFactor = state.intensityFactor;
        rewriteDimmedChannels();
    }
    updateColorMixers();
}

void PlaybackEngine::rewriteDimmedChannels() {
    ChannelModel& m = sizedModel();
    const int16_t me = ownNumber();
    // The level the look stands at, as its tick, B/O off and a release begun
    // from it take it (whole, or the target its fade reached), at the new
    // factor: the fraction its fade stood at put a channel a level off what
    // the same look gave at B/O off (79.5 at 79 %: 63 where 62).
    const LevelWriter gives = levelWriter(false);
    const double factor = double(state.intensityFactor);
    const auto dimmed = [&](int32_t c) { return clampLevel(roundHalfEven(double(gives.wholeAt(c, factor)) * factor)); };
    const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureDimmerChannel.size()) - 1);
    for (int32_t f = 1; f <= fixtures; ++f) {
        if (applyDimmerToColourChannels(f, dimmed)) continue;
        const int32_t d = m.fixtureDimmerChannel[size_t(f)];
        if (d > 0 && d <= m.totalChannels && m.channelOwner[size_t(d)] == me && !m.channelHold[size_t(d)])
            m.channelOutput[size_t(d)] = dimmed(d);
    }
}

const uint8_t* PlaybackEngine::dimmerRewriteMask(const ChannelModel& m) const {
    // The channels rewriteDimmedChannels writes, had the playback owned
    // every channel: a fixture's colour channels where its profile has no
    // dimmer and names some, else its dimmer channel.
    dimmerRewriteCoverage.assign(size_t(std::max(m.totalChannels, 0)) + 1, 0);
    const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureDimmerChannel.size()) - 1);
    auto mark = [&](int32_t c) {
        if (c >= 1 && c <= m.totalChannels) dimmerRewriteCoverage[size_t(c)] = 1;
    };
    for (int32_t f = 1; f <= fixtures; ++f) {
        bool colours = false;
        const int32_t p = size_t(f) < m.fixtureLightClass.size() ? m.fixtureLightClass[size_t(f)] : 0;
        if (p >= 1 && size_t(p) < m.lightClasses.size() && m.lightClasses[size_t(p)] &&
            m.lightClasses[size_t(p)]->dimmmerChannel() == 0) {
            const ClsFixture& profile = *m.lightClasses[size_t(p)];
            const int32_t offset = m.fixtureStartChannel[size_t(f)] - 1;
            const bool rgb = profile.rgbFixture();
            const std::array<int32_t, 12> roles{
                rgb ? profile.redChannel() : 0,   rgb ? profile.blueChannel() : 0, rgb ? profile.greenChannel() : 0,
                profile.redChannel1(),            profile.blueChannel1(),          profile.greenChannel1().value_or(0),
                profile.redChannel2(),            profile.blueChannel2(),          profile.greenChannel2().value_or(0),
                profile.redChannel3(),            profile.blueChannel3(),          profile.greenChannel3().value_or(0)};
            for (const int32_t role : roles)
                if (role >= 1) {
                    mark(role + offset);
                    colours = true;
                }
        }
        if (!colours) mark(m.fixtureDimmerChannel[size_t(f)]);
    }
    return dimmerRewriteCoverage.data();
}

bool PlaybackEngine::applyDimmerToColourChannels(int32_t fixture, const std::function<int32_t(int32_t)>& dimmed) {
    ChannelModel& m = model();
    if (fixture < 1 || size_t(fixture) >= m.fixtureLightClass.size()) return false;
    const int32_t p = m.fixtureLightClass[size_t(fixture)];
    if (p < 1 || size_t(p) >= m.lightClasses.size()) return false;
    const ClsFixture& profile = m.lightClass(p);
    const int32_t offset = m.fixtureStartChannel[size_t(fixture)] - 1;
    if (profile.dimmmerChannel() != 0) return false;
    const int16_t me = int16_t(state.myPlaybackNumber);
    bool result = false;
    auto rescale = [&](int32_t role) {
        if (role < 1) return true;
        const int32_t c = role + offset;
        // A role that lands outside the channels ends the rewrite here.
        if (c < 1 || c > m.totalChannels) return false;
        if (m.channelOwner[size_t(c)] == me && !m.channelHold[size_t(c)]) {
            m.channelOutput[size_t(c)] = dimmed(c);
            result = true;
        }
        return true;
    };
    if (profile.rgbFixture()) {
        for (const int32_t role : {profile.redChannel(), profile.blueChannel(), profile.greenChannel()})
            if (!rescale(role)) return result;
    }
    for (const int32_t role :
         {profile.redChannel1(), profile.blueChannel1(), profile.greenChannel1().value_or(0), profile.redChannel2(),
          profile.blueChannel2(), profile.greenChannel2().value_or(0), profile.redChannel3(), profile.blueChannel3(),
          profile.greenChannel3().value_or(0)})
        if (!rescale(role)) return result;
    return result;
}

// ---- Blackout ---------------------------------------------------------------------------------

namespace {

// The channels a fixture's blackout acts on, each given to `take` in turn
// until it answers false: its shutter channel alone, or, without one, every
// channel of its profile but pan, tilt, their fine channels and the two
// strobe types. Channels outside the show are left out and counted in
// `outside`.
template <typename Take> void forEachBlackoutChannel(const ChannelModel& m, int32_t f, int32_t& outside, Take&& take) {
    auto valid = [&m](int32_t c) { return c >= 1 && c <= m.totalChannels; };
    const int32_t shutter = size_t(f) < m.fixtureShutterChannel.size() ? m.fixtureShutterChannel[size_t(f)] : 0;
    if (shutter >= 1) {
        if (valid(shutter)) take(shutter);
        else ++outside;
        return;
    }
    const int32_t p = m.fixtureLightClass[size_t(f)];
    if (p < 1 || size_t(p) >= m.lightClasses.size() || !m.lightClasses[size_t(p)]) return;
    const int32_t first = m.fixtureStartChannel[size_t(f)];
    const int32_t used = m.lightClasses[size_t(p)]->ChannelsUsed;
    for (int32_t c = first; c < first + used; ++c) {
        if (!valid(c)) {
            ++outside;
            continue;
        }
        if (c == m.fixturePanChannel[size_t(f)] || c == m.fixturePanFineChannel[size_t(f)] ||
            c == m.fixtureTiltChannel[size_t(f)] || c == m.fixtureTiltFineChannel[size_t(f)])
            continue;
        const QString type = m.channelType.at(c).toLower();
        if (type == QLatin1String("strobe intensity") || type == QLatin1String("strobe rate")) continue;
        if (!take(c)) return;
    }
}

std::vector<int32_t> blackoutChannelsOf(const ChannelModel& m, int32_t f, int32_t& outside) {
    std::vector<int32_t> list;
    forEachBlackoutChannel(m, f, outside, [&list](int32_t c) {
        list.push_back(c);
        return true;
    });
    return list;
}

} // namespace

void PlaybackEngine::blackOutMyControlledShutters(bool forceStartState, bool theBlackoutState,
                                                            bool byPassValues, bool bypassSwitch, bool recordToggle) {
    PlaybackState& st = state;
    ChannelModel& m = sizedModel();
    if (!bypassSwitch) {
        if (forceStartState) st.blackoutOff = theBlackoutState;
        // A toggle is recorded under the name of what it did: the schedule
        // plays "Blackout Playback" as a blackout and "Restore Blackout" as
        // a restore, so the replay does what the operator did.
        QString eventType;
        if (!st.blackoutOff) {
            cmdBlackOutColour = blackOutNormal;
            st.blackoutOff = true;
            eventType = QStringLiteral("Restore Blackout");
        } else {
            cmdBlackOutColour = blackOutHeld;
            st.blackoutOff = false;
            eventType = QStringLiteral("Blackout Playback");
        }
        if (recordToggle && shell().scheduler().schedulerRecording())
            shell().scheduler().recordPlaybackEvent(st.myPlaybackNumber, eventType);
    }
    const int16_t me = int16_t(st.myPlaybackNumber);
    // The frame answers for the first window with this number; a playback
    // the frame does not list answers for itself.
    const int32_t listed = shell().playbackQueries().reportPlayBackPriority(me);
    const int32_t ownerPriority = listed > 0 ? listed : st.myPriority;
    const bool blackingOut = !st.blackoutOff;
    if (!blackingOut) st.blackedOutInRelease = false;
    else if (!bypassSwitch && st.releasing()) st.blackedOutInRelease = true;
    int32_t outside = 0;
    // The blackout is a mask over whatever the playback does: its levels run
    // on beneath it (its fades, steps and release move them, liftMasks), and
    // only the output is held dark. B/O off shows what it gives at that
    // moment, the one answer its own writes give (levelWriter), playing,
    // paused, fading, releasing or stopped.
    const LevelWriter gives = levelWriter(false);
    if (!blackingOut) st.forgetDarkened();
    const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureLightClass.size()) - 1);
    for (int32_t f = 1; f <= fixtures; ++f) {
        const bool shutterOnly = size_t(f) < m.fixtureShutterChannel.size() && m.fixtureShutterChannel[size_t(f)] >= 1;
        for (const int32_t c : blackoutChannelsOf(m, f, outside)) {
            if (m.channelOwner[size_t(c)] != me) continue;
            if (blackingOut) {
                if (!m.channelBlackoutHold[size_t(c)]) st.heldBeforeBlackout[size_t(c)] = m.channelHold[size_t(c)];
                // A shutter that something else holds (the strobe, say) stays as it is.
                if (shutterOnly && m.channelHold[size_t(c)] && !m.channelBlackoutHold[size_t(c)]) continue;
                if (ownerPriority == 10) continue;
                // What stands on its channel is its own: where the wire shows
                // other than its levels give (set live, or recorded by REC +,
                // which moves on without writing levels), its level there
                // becomes the look on stage, and B/O off gives that back.
                // (Not where the wire shows the blackout of a look beneath.)
                if (!m.channelBlackoutHold[size_t(c)] && m.channelOutput[size_t(c)] != gives(c) && !st.showsAMaskOn(c)) {
                    const double f = m.channelIsIntensity[size_t(c)] ? gives.writtenFactor(c) : 1.0;
                    if (f > 0) st.currentLevels[size_t(c)] = float(double(m.channelOutput[size_t(c)]) / f);
                }
                m.channelHold[size_t(c)] = 1;
                if (shutterOnly) m.channelTouched[size_t(c)] = 0;
                m.channelOutput[size_t(c)] = 0;
                m.channelBlackoutHold[size_t(c)] = 1;
                st.markDarkened(c);
            } else if (m.channelBlackoutHold[size_t(c)]) {
                // byPassValues leaves the channel dark, its hold given back.
                // Over another look's blackout it shows that dark again.
                const int32_t overAMask = st.shownOverAMask(c);
                if (!byPassValues) m.channelOutput[size_t(c)] = overAMask >= 0 ? overAMask : gives(c);
                m.channelBlackoutHold[size_t(c)] = 0;
                m.channelHold[size_t(c)] = st.heldBeforeBlackout[size_t(c)];
            }
        }
    }
    // The band's B/O reads the state the playback is in now (black: blacked
    // out): the window's face before the toggle gave the same on a plain
    // toggle, but the opposite where a load, a re-claim or the grand
    // blackout forced the state it already had.
    constexpr int32_t bandBlack = 0, bandWhite = 0xFFFFFF;
    if (isCurrentPlayback()) shell().mainWindowDisplays().mainBlackOutColour(blackedOut() ? bandBlack : bandWhite);
    if (!blackingOut) blackoutEnds();
    updateColorMixers();
    displayChanged();
    if (outside > 0)
        reportError(QStringLiteral(" Error in blackout: ") + QString::number(outside) +
                    QStringLiteral(" fixture channel(s) lie outside the show and were left alone"));
}

void PlaybackEngine::maskLiftedBeneath(int32_t n) {
    PlaybackState& st = state;
    if (st.overMasks.empty()) return;
    ChannelModel& m = model();
    std::optional<LevelWriter> holds;
    st.overMasks.eraseIf([&](const PlaybackState::OverMask& o) {
        if (o.maskedBy != n) return false;
        if (showsOwnLevel(m, o.channel)) showHeldOverLiftedMask(m, o, holds);
        return true;
    });
}

void PlaybackEngine::blackoutEnds() {
    state.blackoutOff = true;
    // Its B/O's face reads the state at once, however the blackout went: a
    // clear left it lit over a playback no longer blacked out until the
    // next toggle, and the band naming it read the same.
    if (cmdBlackOutColour == blackOutHeld) {
        cmdBlackOutColour = blackOutNormal;
        if (isCurrentPlayback()) shell().mainWindowDisplays().mainBlackOutColour(0xFFFFFF);
        displayChanged();
    }
    shell().playbackTransport().maskLifted(state.myPlaybackNumber);
}

bool PlaybackEngine::showsOwnLevel(const ChannelModel& m, int32_t c) const {
    const size_t i = size_t(c);
    return c >= 1 && c <= m.totalChannels && m.channelOwner[i] == ownNumber() && !m.channelHold[i] &&
           !m.channelTouched[i];
}

void PlaybackEngine::showHeldOverLiftedMask(ChannelModel& m, const PlaybackState::OverMask& o,
                                            std::optional<LevelWriter>& holds) const {
    // A fade shows what its tick wrote from its levels (a level above full,
    // as a look pressed at a dimmer holds, goes out as the tick writes it);
    // a held release what it holds.
    if (o.dark != 0.0f) {
        m.channelOutput[size_t(o.channel)] = o.wire;
        return;
    }
    if (!holds) holds = levelWriter(false);
    m.channelOutput[size_t(o.channel)] = (*holds)(o.channel);
}

void PlaybackEngine::appendDarkChannels(std::vector<int32_t>& into) const {
    if (!blackedOut()) return;
    const ChannelModel& m = model();
    for (const int32_t c : state.darkenedChannels)
        if (darkensOwn(m, c)) into.push_back(c);
}

bool PlaybackEngine::darkensOwn(const ChannelModel& m, int32_t c) const {
    const size_t i = size_t(c);
    if (!blackedOut() || c < 1 || c > m.totalChannels || i >= m.channelBlackoutHold.size()) return false;
    // Held by the blackout alone (one held before by something else, the
    // strobe say, keeps that hold, and its levels stood still then).
    return m.channelOwner[i] == ownNumber() && m.channelBlackoutHold[i] && m.channelHold[i] && !state.heldBeforeBlackout[i];
}

void PlaybackEngine::liftMasks() {
    if (maskLift.depth++ > 0) return;
    maskLift.channels.clear();
    maskLift.lifted = &maskLift.channels;
    if (tickLookups.frame && !tickLookups.anyDark) return; // the frame found no blackout this period
    if (tickLookups.frame && tickLookups.dark) maskLift.lifted = tickLookups.dark;
    else if (attachedHost) attachedHost->darkChannels(maskLift.channels);
    else appendDarkChannels(maskLift.channels);
    ChannelModel& m = model();
    for (const int32_t c : *maskLift.lifted) m.channelHold[size_t(c)] = 0;
}

void PlaybackEngine::restoreMasks() {
    if (--maskLift.depth > 0) return;
    ChannelModel& m = model();
    if (maskLift.lifted)
        for (const int32_t c : *maskLift.lifted) {
            if (size_t(c) >= m.channelHold.size()) continue;
            // Still dark, whatever was written beneath it meanwhile.
            if (!m.channelBlackoutHold[size_t(c)]) continue;
            m.channelHold[size_t(c)] = 1;
            m.channelOutput[size_t(c)] = 0;
        }
    maskLift.channels.clear();
    maskLift.lifted = nullptr;
}

const uint8_t* PlaybackEngine::blackoutMask(const ChannelModel& m) const {
    // Sized once for the show's channels: the same size is assigned again
    // without a new allocation.
    blackoutCoverage.assign(size_t(std::max(m.totalChannels, 0)) + 1, 0);
    if (state.myPriority == 10) return blackoutCoverage.data(); // its blackout holds nothing
    const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureLightClass.size()) - 1);
    int32_t outside = 0;
    for (int32_t f = 1; f <= fixtures; ++f)
        forEachBlackoutChannel(m, f, outside, [this](int32_t c) {
            blackoutCoverage[size_t(c)] = 1;
            return true;
        });
    return blackoutCoverage.data();
}

bool PlaybackEngine::blackoutCovers(const ChannelModel& m, int32_t channel) const {
    if (state.myPriority == 10) return false; // its blackout holds nothing
    const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureLightClass.size()) - 1);
    int32_t outside = 0;
    for (int32_t f = 1; f <= fixtures; ++f) {
        // Only a fixture whose channels span it is walked.
        const int32_t first = m.fixtureStartChannel[size_t(f)];
        if (channel < first || channel - first >= ClsFixture::maxChannels) {
            if (size_t(f) >= m.fixtureShutterChannel.size() || m.fixtureShutterChannel[size_t(f)] != channel) continue;
        }
        bool covered = false;
        forEachBlackoutChannel(m, f, outside, [&](int32_t c) {
            covered = c == channel;
            return !covered;
        });
        if (covered) return true;
    }
    return false;
}

// ---- Colour mixers ------------------------------------------------------------------------------

void PlaybackEngine::updateColorMixers() {
    ChannelModel& m = model();
    const int32_t total = m.totalChannels;
    if (m.channelMixedColour.size() < total + 1 || int32_t(m.channelOwner.size()) < total + 1) return;
    const int16_t me = int16_t(state.myPlaybackNumber);
    const double factor = state.intensityFactor;
    const int32_t fixtures = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureLightClass.size()) - 1);
    // The slot of a colour channel is its channel number + 1, which readers
    // of channelMixedColour rely on; a colour whose channels or slots fall
    // outside the show is not mixed (the other fixtures still are).
    auto usable = [total](int32_t c) { return c >= 1 && c + 1 <= total; };
    auto component = [&](int32_t c, bool subtractive) {
        const int32_t level = m.channelOutput[size_t(c)];
        return std::clamp(roundHalfEven(double(subtractive ? std::abs(255 - level) : level) * factor), 0, 255);
    };
    auto mix = [&](int32_t a, int32_t b, int32_t c, bool subtractive, std::initializer_list<int32_t> slotsOf) {
        const int32_t colour = component(a, subtractive) + 256 * component(b, subtractive) +
                               65536 * component(c, subtractive);
        const QString text = QString::number(colour);
        for (const int32_t ch : slotsOf) m.channelMixedColour[ch + 1] = text;
    };
    auto owned = [&](int32_t a, int32_t b, int32_t c) {
        return m.channelOwner[size_t(a)] == me || m.channelOwner[size_t(b)] == me || m.channelOwner[size_t(c)] == me;
    };
    auto one = [&](int32_t f) {
        const ClsFixture* slot = m.profileInSlot(m.fixtureLightClass[size_t(f)]);
        if (!slot) return;
        const ClsFixture& profile = *slot;
        if (!profile.rgbFixture() && !profile.rgbMulti() && !profile.cmyFixture()) return;
        const int32_t offset = m.fixtureStartChannel[size_t(f)] - 1;
        auto channelOf = [offset](int32_t role) { return role >= 1 ? role + offset : 0; };
        if (profile.rgbFixture()) {
            const int32_t r = channelOf(profile.redChannel()), g = channelOf(profile.greenChannel()),
                          b = channelOf(profile.blueChannel());
            if (usable(r) && usable(g) && usable(b) && (m.channelOwner[size_t(r)] == 0 || owned(r, g, b)))
                mix(r, g, b, false, {b, r, g});
        }
        if (profile.rgbMulti()) {
            const std::optional<int32_t> cells[3][3] = {
                {profile.redChannel1(), profile.greenChannel1(), profile.blueChannel1()},
                {profile.redChannel2(), profile.greenChannel2(), profile.blueChannel2()},
                {profile.redChannel3(), profile.greenChannel3(), profile.blueChannel3()}};
            for (const auto& cell : cells) {
                if (cell[0].value_or(0) == 0) continue;
                const int32_t r = channelOf(cell[0].value_or(0)), g = channelOf(cell[1].value_or(0)),
                              b = channelOf(cell[2].value_or(0));
                if (usable(r) && usable(g) && usable(b) && owned(r, g, b)) mix(r, g, b, false, {b, r, g});
            }
        }
        if (profile.cmyFixture()) {
            const int32_t c = channelOf(profile.cyanChannel()), mg = channelOf(profile.magentaChannel()),
                          y = channelOf(profile.YellowChannel());
            if (usable(c) && usable(mg) && usable(y) && owned(c, mg, y)) mix(c, mg, y, true, {c, mg, y});
        }
    };
    // Only the fixtures of the playback's channels, and the RGB fixtures
    // nobody owns, can be mixed; the others are skipped whole.
    if (gatherTickFixtures()) {
        for (const int32_t f : tickFixtures.colour) {
            if (f > fixtures) break;
            one(f);
        }
        return;
    }
    for (int32_t f = 1; f <= fixtures; ++f) one(f);
}

// ---- Main-window display and progress ------------------------------------------------------------

void PlaybackEngine::showFadetimeOnMain() {
    PlaybackState& st = state;
    if (!isCurrentPlayback()) return;
    // A go to step names the step chosen from its crossfade's start, as a
    // fade into a step names that step: the playback stands one below it
    // until the fade lands, so the band read the step it was leaving.
    const int32_t chosen = st.crossfadeChosenStep;
    const bool crossfading = st.fadeFromLiveLook && !st.releasing() && chosen >= 1 &&
                             chosen <= st.stepCount && st.nextStep == chosen;
    const int32_t named = crossfading ? chosen : st.currentStep;
    st.stepNumberText = QString::number(named) + QLatin1Char(':') + QString::number(st.stepCount);
    markDisplay(Display::fadeTimes, [this] { showFadetimeNow(); });
}

void PlaybackEngine::showFadetimeNow() {
    PlaybackState& st = state;
    if (!isCurrentPlayback()) return;
    const int32_t cs = st.currentStep;
    MainWindowDisplays& displays = shell().mainWindowDisplays();
    MainWindowProgramming& programming = shell().mainWindowProgramming();
    displays.mainStepNumber(st.stepNumberText, 65280);
    const bool inTables = cs > 0 && cs <= st.stepCount && cs <= st.lastStepSlot();
    if (!st.sceneJustRecorded && st.deskRow == model().currentPlayback && inTables) {
        const float times[5] = {st.fadeUpTimes[size_t(cs)], st.fadeDownTimes[size_t(cs)], st.delayUpTimes[size_t(cs)],
                                st.delayDownTimes[size_t(cs)], st.followTimes[size_t(cs)]};
        for (int32_t box = 0; box < 5; ++box) programming.setMainFadeTimeText(box, generalNumber(times[box]));
        programming.setMainFadeTimeText(5, QString::number(st.nextScenes[size_t(cs)]));
        const bool waits = st.stepStops[size_t(cs)] != 0;
        displays.mainAutoFollowColour(waits ? 0 : 255);
        shell().control().switchWingButton(QStringLiteral("autogo"), !waits);
    } else if (!st.sceneJustRecorded && st.deskRow == model().currentPlayback) {
        // No step stands (nothing played, or released): nothing runs on by
        // itself, so Auto GO shows the console's plain face, not the last
        // step's red.
        displays.mainAutoFollowColour(0x404040);
        shell().control().switchWingButton(QStringLiteral("autogo"), false);
    }
    const bool enabled = programming.mainProgrammingEnabled();
    if (st.myPriority == 10 && enabled) programming.setMainProgrammingLocked(true);
    else if (st.myPriority < 10 && !enabled) programming.setMainProgrammingLocked(false);
    const QString command = stepCommandName(cs);
    displays.mainCommandCaption(command.isEmpty() ? QStringLiteral("Command") : command);
    QString scene = st.sceneNames.value(cs).trimmed();
    if (scene.isEmpty()) scene = QStringLiteral("Scene ") + QString::number(cs);
    displays.updateSequenceDetails(scene);
    // The band's tempo button reads the window's tempo label.
    displays.mainBpmCaption(st.bpmText + QStringLiteral(" BPM"));
    shell().presetsPaletteWindow().updateCurrentActivePalettePreset();
}

void PlaybackEngine::refreshFadeProgress() {
    PlaybackState& st = state;
    st.pbFadeOutMax = st.fadeDownTicks;
    st.pbFadeInMax = st.fadeUpTicks;
    st.pbDelayOutMax = st.delayDownTicks;
    st.pbDelayOut = 0;
    st.pbDelayInMax = st.delayUpTicks;
    st.pbDelayIn = 0;
    if (!isCurrentPlayback()) return;
    markDisplay(Display::fadeProgress, [this] { showFadeProgressNow(); });
}

void PlaybackEngine::showFadeProgressNow() {
    const PlaybackState& st = state;
    if (!isCurrentPlayback()) return;
    MainWindowDisplays& main = shell().mainWindowDisplays();
    main.mainProgressValue(4, 0);
    {
        // One more than the phase's ticks, so a bar never gets a maximum of 0.
        main.mainProgressMaximum(0, st.fadeUpTicks + 1);
        main.mainProgressMaximum(1, st.fadeDownTicks + 1);
        main.mainProgressMaximum(2, st.delayUpTicks + 1);
        main.mainProgressMaximum(3, st.delayDownTicks + 1);
    }
}
