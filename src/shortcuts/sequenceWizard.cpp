/*
 * Runs a numbered state machine: cmdNext_Click and cmdBack_Click move wizardStep, and
 * showWizardStep does that step's work and sets the captions, texts and visibility flags kept for
 * the window. The work goes to whatever playback is current, and takeFreePlayback chooses it, so
 * steps 1 and 2 belong before the steps that light fixtures or record. turnOnLights and the
 * selection tests read the patch and the fixture profiles, counting fixtures and channels from 1.
 * Values normally pass through claim, which writes live output, owner and stored step together;
 * centring pan and tilt does its own writes.
 */
#include "shortcuts/sequenceWizard.h"

#include "profiles/ClsFixture.h"
#include "shell/channelModel.h"
#include "shell/services/audioService.h"
#include "shell/services/consoleService.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"
#include "platform/prompts.h"
#include "shortcuts/stepCommands.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

// Stands as the first instruction because step 0 sets no text of its own; the first Next replaces
// it with groupText.
const QString SequenceWizard::welcomeText =
    QStringLiteral("Welcome to the Sequence Wizard. This Wizard will take you through the steps of creating a "
                   "sequence for playback during a show. Follow the steps and see how easy it is to create a custom "
                   "sequence.") +
    QString(63, QLatin1Char(' ')) + QStringLiteral("Press The NEXT Button to Start.");
const QString SequenceWizard::groupText =
    QStringLiteral("Please select the Fixture Group from the Group Palette (on the top left corner of your screen) "
                   "you would like to create a new sequence for.");
const QString SequenceWizard::lightsText =
    QStringLiteral(" Brumal is trying to open the shutter of all selected fixtures and turn up the dimmer. If the "
                   "lights did not respond please use the shutter and beam presets or Faders to turn on the fixtures "
                   "then press next.");
const QString SequenceWizard::colourText =
    QStringLiteral("From the Palette select the COLOR you would like the beam to be for the new sequence then press "
                   "Next. If you do not want to select a color Press Next");
const QString SequenceWizard::goboText =
    QStringLiteral("From the Palette select the GOBO you would like the beam to be for the new sequence then press "
                   "Next. If you do not want to select a gobo Press Next");
const QString SequenceWizard::fadeText =
    QStringLiteral("Please Set Fadetime for the sequence you would like to create using the fader below. Keep in "
                   "mind this fadetime can be over-riden at anytime during playback. Advanced users may also set "
                   "gobo rotation, Prism settings and any other settings desired from the faders on the Pallete "
                   "above.");
const QString SequenceWizard::shapeText =
    QStringLiteral("From the Shape Palette select the Shape for the movement of the new Sequence. You can also "
                   "change the offset per fixture for that shape with the up and down buttons below each Shape "
                   "Preset. If your fixture does not have pan and tilt just press any shape to continue.");
const QString SequenceWizard::rgbText =
    QStringLiteral("From the Palette Select the RGB Macro of the new Sequence. If your fixture does not have RGB "
                   "channels just press any RGB Macro.");
const QString SequenceWizard::playingText =
    QStringLiteral("The sequence is now playing back. You can preview the sequence if fixtures are connected with "
                   "the USB to DMX hardware or in the 3d Visualizer window. Would you like to save the Sequence as a "
                   "Button for recall later.");

namespace {

// Looked up on each call and not kept, because takeFreePlayback can change the current playback in
// the middle of a step and the work after it must land on the new one.
int32_t current() { return shell().state.currentPlayback; }

// The profile of fixture f; null for a fixture outside the patch or on an empty slot.
const ClsFixture* profileOf(int32_t f) {
    const ChannelModel& m = shell().state;
    // Fixtures count from 1. The size test guards the index below in case the class list is
    // shorter than the fixture count.
    if (f < 1 || f > m.fixtureCount || size_t(f) >= m.fixtureLightClass.size()) return nullptr;
    return m.profileInSlot(m.fixtureLightClass[size_t(f)]);
}

// Fixtures without a profile are passed over, and an empty selection gives false. Once one fixture
// has matched, the test is not run again.
template <typename Test> bool anySelected(Test test) {
    Shell& s = shell();
    bool any = false;
    for (int32_t f = 1; f <= s.state.fixtureCount; ++f)
        if (s.patchSelection().isSelected(f))
            if (const ClsFixture* p = profileOf(f)) any = any || test(*p);
    return any;
}

// Valid channels are 1..totalChannels, so a 0, which marks a fixture lacking that function, is
// refused as well. turnOnLights catches the exception and shows it as a message.
void requireChannel(int32_t ch) {
    if (ch < 1 || ch > shell().state.totalChannels)
        throw std::out_of_range("channel " + std::to_string(ch) + " is outside the patch");
}

// The channel takes the value for the current playback, live and in its stored step.
void claim(int32_t ch, int32_t v) {
    // Checked ahead of the three writes, so a channel outside the patch throws before output,
    // owner or stored step has changed.
    requireChannel(ch);
    ChannelModel& m = shell().state;
    m.channelOutput[size_t(ch)] = v;
    m.channelOwner[size_t(ch)] = int16_t(current());
    shell().playbackRecording().adjustPlayBackValuesInRealTime(current(), ch, v);
}

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t roundHalfEven(double v) { return int32_t(std::nearbyint(v)); }

} // namespace

// ---- Steps ----------------------------------------------------------------------------------------

void SequenceWizard::formLoad() {
    // Leaves the wizard at step 0, which has no case in showWizardStep; a playback is first taken
    // when Next moves on to step 1.
    Shell& s = shell();
    s.mastersTopBar().cmdProgramingMode_Click();
    wizardStep = 0;
    s.audio().stopBeatEmulation();
}

void SequenceWizard::recieveStateChange(int32_t state) {
    // Jumps without checking that earlier steps ran. After a jump to 1 the wizard stands at 2,
    // because step 1 moves itself on.
    wizardStep = state;
    showWizardStep();
}

// A step's work is done again whenever it is shown, also on the way back, so it has to bear
// repeating; that is why the recording calls first ask whether the playback has steps.
void SequenceWizard::showWizardStep() {
    Shell& s = shell();
    PlaybackFrameControl& frameControl = s.playbackFrameControl();
    PlaybackRecording& recording = s.playbackRecording();
    PlaybackTransport& transport = s.playbackTransport();
    PresetsPaletteWindow& palette = s.presetsPaletteWindow();
    switch (wizardStep) {
    case 1:
        // Step 1 shows nothing of its own. It puts back the captions that step 8 changes, takes a
        // playback and runs step 2 through the nested call.
        nextCaption = QStringLiteral("Next");
        backCaption = QStringLiteral("Back");
        takeFreePlayback();
        wizardStep = 2;
        showWizardStep();
        break;
    case 2:
        // Steps nobody saved on the current playback are kept in view: the
        // wizard goes on on a free playback.
        if (!transport.letGoOfPlaybacks(current(), UnsavedSteps::keep)) takeFreePlayback();
        instructions = groupText;
        palette.cmdGroups_Click();
        break;
    case 3:
        turnOnLights(false);
        instructions = lightsText;
        palette.cmdUser_Click();
        break;
    case 4:
        instructions = colourText;
        palette.cmdColor_Click();
        break;
    case 5:
        // Hidden here as well as in step 7, because Back from the fade step arrives at this one.
        fadeTimeControlsVisible = false;
        instructions = goboText;
        palette.cmdGobo_Click();
        break;
    case 6:
        instructions = fadeText;
        palette.cmdUser_Click();
        fadeTimeControlsVisible = true;
        // Sends the slider's standing value at once, so the playback gets a fade time even when
        // the operator never touches the fader.
        HSlider1_Change();
        break;
    case 7:
        fadeTimeControlsVisible = false;
        // Pan is asked about first, so a selection with both movement and RGB fixtures is offered
        // shapes. With neither, the instruction text of the step before stays.
        if (selectionHasPanTilt()) {
            instructions = shapeText;
            palette.cmdMovements_Click();
        } else if (selectionHasRgbFixture()) {
            instructions = rgbText;
            palette.cmdRGB_Click();
        } else if (frameControl.getMaxSteps(current()) == 0) {
            // Nothing moves: the live look is the sequence's one step.
            recording.pressRecord(current(), true);
        }
        break;
    case 8:
        // Catches a step 7 that ended with nothing recorded: the live look becomes the single
        // step, so there is something to play. A playback that already has steps gets no extra
        // one.
        if (frameControl.getMaxSteps(current()) == 0) recording.pressRecord(current(), true);
        instructions = playingText;
        // These captions also serve as state: step 9 runs only under "Save", and cmdBack_Click
        // starts over only under "Retry". Changing the wording here means changing those
        // comparisons too.
        nextCaption = QStringLiteral("Save");
        backCaption = QStringLiteral("Retry");
        addMediaVisible = fadeScenesVisible = true;
        fadeTimeControlsVisible = true;
        break;
    case 9: {
        if (nextCaption != QLatin1String("Save")) break;
        fadeTimeControlsVisible = false;
        s.shortcutsWizards().showSequenceProperties(current());
        // Set back after the dialog call, so a later Next goes to step 2 and chooses fixtures
        // again instead of counting on past 9.
        wizardStep = 1;
        s.shortcutsPages().setFlashButton();
        if (closeWindow) closeWindow();
        break;
    }
    default: break;
    }
}

void SequenceWizard::cmdNext_Click() {
    // The number moves before the step runs: the first press after formLoad makes 0 into 1, and
    // step 1 leaves it at 2.
    ++wizardStep;
    showWizardStep();
}

void SequenceWizard::cmdBack_Click() {
    if (backCaption == QLatin1String("Retry")) {
        recieveStateChange(1);
        if (bringToTop) bringToTop();
        // Steps 1 and 2 do not touch these flags, so what the preview step made visible has to be
        // hidden here.
        addMediaVisible = fadeScenesVisible = false;
        fadeTimeControlsVisible = false;
        mediaLabelVisible = false;
    }
    // Back never stops at the lights step. From 4 the count falls to 3 and then to 2, the group
    // choice; from 3 it falls to 2 and then to 1, which takes a playback and returns to 2. The
    // test for 2 must come before the test for 3, or Back from 4 would run on to 1.
    if (wizardStep > 1) --wizardStep;
    if (wizardStep == 2) wizardStep = 1;
    if (wizardStep == 3) wizardStep = 2;
    showWizardStep();
}

// ---- The playback ---------------------------------------------------------------------------------

int32_t SequenceWizard::takeFreePlayback() {
    Shell& s = shell();
    PlaybackFrameControl& frameControl = s.playbackFrameControl();
    PlaybackQueries& queries = s.playbackQueries();
    PlaybackTransport& transport = s.playbackTransport();
    const int32_t count = frameControl.DocumentCount();
    int32_t taken = 0;
    // Positions and playback numbers are separate counts, so the numbers in use are gathered. The
    // loop therefore runs to the end even after a free playback is found.
    std::set<int32_t> numbers;
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t n = frameControl.playbackNumberAtPosition(i);
        if (n < 1) continue;
        numbers.insert(n);
        if (taken) continue;
        // A playback holding a sequence (a button's, loaded hidden, or one
        // being programmed) is somebody's: it is never cleared for the wizard.
        int32_t home = n;
        if (!queries.getChaserFlag(n) && frameControl.getMaxSteps(n) == 0 && queries.getCurrentSequence(n, home).isEmpty()) taken = n;
    }
    if (!taken) {
        // Starts above the count and skips numbers in use: with playbacks 1, 2 and 4 the count is
        // 3, 4 is occupied, and 5 is chosen.
        int32_t n = count + 1;
        while (numbers.count(n)) ++n;
        frameControl.clkAddPlaybackControl(n, false, false, false);
        // Searches for the new number instead of assuming the control was added; if it is absent,
        // taken stays 0 and the current playback is left as it was.
        for (int32_t i = 1; i <= frameControl.DocumentCount(); ++i)
            if (frameControl.playbackNumberAtPosition(i) == n) taken = n;
    }
    if (!taken) return 0;
    s.state.currentPlayback = taken;
    transport.letGoOfPlaybacks(taken, UnsavedSteps::keep);
    return taken;
}

// ---- The selection --------------------------------------------------------------------------------

bool SequenceWizard::selectionHasPanTilt() {
    // Pan alone decides; tilt is not asked about, although turnOnLights centres only fixtures that
    // have both.
    return anySelected([](const ClsFixture& p) { return p.panChannel() > 0; });
}

bool SequenceWizard::selectionHasRgbFixture() {
    return anySelected([](const ClsFixture& p) { return p.rgbFixture(); });
}

int32_t SequenceWizard::rangeStart(int32_t fixture, const QString& rangeName, const QString& channelName) {
    const ClsFixture* p = profileOf(fixture);
    if (!p) return notFound;
    const QString channel = channelName.trimmed(), wanted = rangeName.trimmed();
    // Profile channel c keeps its ranges in slot c + 1; the last channel has no slot.
    const int32_t used = std::min<int32_t>(p->ChannelsUsed, ClsFixture::maxChannels - 1);
    // The first channel with the wanted type settles the answer: if it lacks the range, the result
    // is notFound even when a later channel of the same type has it.
    for (int32_t c = 1; c <= used; ++c) {
        if (p->Channel_prop(c).trimmed().compare(channel, Qt::CaseInsensitive) != 0) continue;
        for (int32_t r = 1; r <= ClsFixture::maxRanges; ++r)
            if (p->properties(r, c + 1).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return p->from(r, c + 1);
        return notFound;
    }
    return notFound;
}

void SequenceWizard::turnOnLights(bool forceCenter) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    // One try spans the whole loop, so a channel outside the patch ends the run: fixtures already
    // driven keep their values and the later ones are not reached.
    try {
        for (int32_t f = 1; f <= m.fixtureCount; ++f) {
            if (!s.patchSelection().isSelected(f)) continue;
            const int32_t shutter = size_t(f) < m.fixtureShutterChannel.size() ? m.fixtureShutterChannel[size_t(f)] : 0;
            if (shutter > 0 && channelModel::checkPriorities(shutter)) {
                int32_t v = rangeStart(f, QStringLiteral("Open Shutter"), QStringLiteral("Shutter"));
                // Both a missing range and one starting at 0 lead on to the next name. With "Open
                // Shutter" at 0 and "Open" from 20 the shutter gets 20; with neither above 0 it
                // gets 255.
                if (v <= 0) v = rangeStart(f, QStringLiteral("Open"), QStringLiteral("Shutter"));
                if (v <= 0) v = 255;
                claim(shutter, v);
            }
            const int32_t dimmer = m.fixtureDimmerChannel[size_t(f)];
            if (dimmer > 0 && channelModel::checkPriorities(dimmer)) {
                // A missing "full on" range (not found, negative) gives full at once; only a
                // "full on" range that starts at 0 sends the search on to "100%" and "100".
                int32_t v = rangeStart(f, QStringLiteral("full on"), QStringLiteral("dimmer"));
                if (v == 0) v = rangeStart(f, QStringLiteral("100%"), QStringLiteral("dimmer"));
                if (v == 0) v = rangeStart(f, QStringLiteral("100"), QStringLiteral("dimmer"));
                if (v <= 0) v = 255;
                claim(dimmer, v);
            }
            const int32_t pan = m.fixturePanChannel[size_t(f)], tilt = m.fixtureTiltChannel[size_t(f)];
            if (pan > 0 && tilt > 0) {
                requireChannel(pan);
                requireChannel(tilt);
                // Without forceCenter a head is centred only when nobody owns either channel
                // (owner 0), so a position already set stays. That centring is live only; the
                // forced one also goes into the stored step.
                if (forceCenter || (m.channelOwner[size_t(pan)] == 0 && m.channelOwner[size_t(tilt)] == 0)) {
                    m.channelOutput[size_t(pan)] = m.channelOutput[size_t(tilt)] = 128;
                    if (forceCenter) {
                        s.playbackRecording().adjustPlayBackValuesInRealTime(current(), pan, 128);
                        s.playbackRecording().adjustPlayBackValuesInRealTime(current(), tilt, 128);
                    }
                    m.channelOwner[size_t(pan)] = m.channelOwner[size_t(tilt)] = int16_t(current());
                }
            }
            // This pass comes after the shutter and dimmer, so an "init" or "allon" range on one
            // of those channels replaces the value just claimed, the owner by then being the
            // current playback.
            const ClsFixture* p = profileOf(f);
            if (!p) continue;
            // Rows past 36 are not looked at; the profile's last channel has no ranges.
            const int32_t used = std::min<int32_t>(p->ChannelsUsed, ClsFixture::maxChannels - 1);
            for (int32_t c = 1; c <= used; ++c) {
                const int32_t ch = m.fixtureStartChannel[size_t(f)] + c - 1;
                for (int32_t r = 1; r <= 36; ++r) {
                    const QString label = p->properties(r, c + 1);
                    if (label.isEmpty()) continue;
                    requireChannel(ch);
                    const int32_t owner = m.channelOwner[size_t(ch)];
                    // Channels held by another playback are left alone; free ones and the wizard's
                    // own may be taken.
                    if (owner != current() && owner != 0) continue;
                    const QString lower = label.toLower();
                    if (lower != QLatin1String("init") && lower != QLatin1String("allon")) continue;
                    // The row loop goes on after a claim, so when two rows of a channel carry
                    // these labels the later one's start value stands.
                    if (channelModel::checkPriorities(ch)) claim(ch, p->from(r, c + 1));
                }
            }
        }
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("Error in turnOnLights: ") + QString::fromUtf8(e.what()));
    }
}

// ---- Fade time, media, fade scenes ----------------------------------------------------------------

void SequenceWizard::HSlider1_Change() { shell().playbackTransport().setFadeTimeSliderValue(current(), sliderValue); }

void SequenceWizard::HSlider1_Scroll(int32_t value) {
    // Kept so that HSlider1_Change in step 6 sends the same value again. For 1000 the macro speed
    // is |20 - 100| = 80, the time 0.60 seconds and the tempo 60 / 0.601, shown as 100BPM.
    sliderValue = value;
    shell().playbackTransport().setFadeTimeSliderValue(current(), value);
    // The M FX page's macro speed follows (when that page is open): the
    // slow end of the fade is the slow end of the speed. Whole numbers,
    // halves to the even neighbour, as the slider keeps them.
    shell().presetsPaletteWindow().setShapeSpeedSlider(int32_t(std::nearbyint(std::abs(double(value) / 5000.0 * 100.0 - 100.0))));
    // The whole slider spans 3 seconds, the playback windows' own scale.
    const float seconds = float(value) * 3.0f / float(sliderMinimum);
    fadeTimeText = QString::number(double(seconds), 'f', 2) + QStringLiteral(" Seconds");
    // The added 0.001 keeps the divisor above zero for a slider value of 0.
    bpmText = QString::number(roundHalfEven(60.0 / (double(seconds) + 0.001))) + QStringLiteral("BPM");
}

void SequenceWizard::HSlider1_MouseDown() { shell().console().setMouseDownOnFade(true); }
void SequenceWizard::HSlider1_MouseUp() { shell().console().setMouseDownOnFade(false); }

void SequenceWizard::addMediaFile(const QString& path) {
    mediaLabelVisible = true;
    mediaFileName = path;
    // Four characters are no more than a dot and a three-letter extension, so such a path records
    // nothing, though the label and name above are already set.
    if (path.size() <= 4) return;
    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackRecording& recording = shell().playbackRecording();
    const QString command = stepCommands::encode(stepCommands::positionOf(8), path, QStringLiteral("100"),
                                                 QStringLiteral("Auto Insert From Wizard"));
    recording.setSceneStringLong(current(), command, 1);
    // An empty playback is given a length of one so that the command in step 1 counts as a step; a
    // longer sequence keeps its length.
    if (frameControl.getMaxSteps(current()) < 1) recording.setMaxStepsValue(current(), 1);
}

void SequenceWizard::cmdFadeScenes_Click() {
    // The button's colour is the only record of the setting: red means motion fade is on, grey
    // off. A click on red turns it grey and sends false.
    const bool off = fadeScenesColour != colourGrey;
    fadeScenesColour = off ? colourGrey : colourRed;
    shell().playbackTransport().setUseMotionfade(current(), !off);
}
