#pragma once
// The channel model: the per-channel, per-fixture and per-view arrays that
// every subsystem reads and writes in place, and the main window's step
// tables for playbacks 1 to 8. All per-channel and per-fixture arrays share
// one upper bound, totalChannels; index 0 is unused (channelHold uses it).
// Every parallel array is also listed once in shell/channelArrays.h, which
// says what resize, clear, load, move and removal do with it.

#include "shell/showTables.h"
#include "shell/trackedArray.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class ClsFixture;

using TruthArray = std::vector<uint8_t>; // 1 = true, 0 = false (stored as -1/0 in files)

struct DeskStepTables {
    // [playback 1..8][step]; names use steps 1..n, the others 0..n.
    std::vector<std::vector<QString>> stepNames;
    std::vector<std::vector<float>> spareTime, fadeUp, fadeDown, delayUp, delayDown, follow;
    std::vector<std::vector<int32_t>> nextScene;
    std::vector<std::vector<uint8_t>> flag;
};

struct ChannelModel {
    ChannelModel();
    ~ChannelModel();
    ChannelModel(const ChannelModel&) = delete;
    ChannelModel& operator=(const ChannelModel&) = delete;

    int32_t totalChannels = 0;

    // Per channel, 1..totalChannels.
    std::vector<int32_t> channelOutput, channelLastSent, channelLastSimulated;
    TruthArray channelInvert;
    // Counts its changes: a playback gathers the channels it owns again only when some owner changed.
    TrackedArray<int16_t> channelOwner;
    QStringList channelType, channelFixtureLabel, channelProfileName;
    std::vector<int16_t> channelFixture;
    TruthArray channelIsIntensity, channelFades, channelTouched;
    TruthArray channelHold; // 0..totalChannels
    TruthArray channelBlackoutHold;
    std::vector<int16_t> channelLowLimits, channelHighLimits;
    TruthArray channelSyncFlags;
    std::vector<int16_t> channelSyncGroups;
    TruthArray channelDmxPilotFlags;
    std::vector<int16_t> channelDmxPilotSteps;
    TruthArray channelStrobeIntensityFlags, channelStrobeRateFlags;
    std::vector<int32_t> channelStrobeLow, channelStrobeHigh, channelStrobeSavedLevel;
    TruthArray channelStrobeState;
    // The strobe tool uses the channel's strobe range.
    TruthArray channelStrobeRangeFlags;
    std::vector<int32_t> channelLevelSnapshot;
    // channelExtraText: the show file's reserved texts, kept as read.
    QStringList channelMixedColour, channelExtraText;
    std::vector<int32_t> sceneClipboard, masterFaderMemory, submasterMemory;
    QStringList masterShortcutFiles, dmxPilotShortcutFiles;
    // The sequence MASTER button n files (its entry n + 1), trimmed; empty
    // for a button without one or outside the table.
    QString masterShortcutEntry(int32_t button) const;

    // Per fixture, 1..fixtureCount (sized 1..totalChannels).
    int32_t fixtureCount = 0;
    std::vector<int16_t> fixtureStartChannel, fixtureLightClass;
    QStringList fixtureName;
    std::vector<int32_t> fixtureIconTop, fixtureIconLeft;
    TruthArray fixtureIconMoving;
    QStringList fixtureView, fixtureMatrixMarker, fixtureMatrixName;
    std::vector<int32_t> fixtureMatrixColumn, fixtureMatrixRow;
    std::vector<int16_t> fixturePanChannel, fixturePanFineChannel, fixtureTiltChannel, fixtureTiltFineChannel;
    std::vector<int16_t> fixtureDimmerChannel, fixtureFogChannel, fixtureHazeFanChannel;
    std::vector<int32_t> fixtureShutterChannel, fixtureGoboRotationChannel;
    TruthArray fixtureIsColourMixer;
    std::vector<int16_t> fixtureAreaMaxX, fixtureAreaMaxY, fixtureAreaMinX, fixtureAreaMinY;
    // fixtureElevation: height in the 3D room in hundredths, 0 = not set.
    std::vector<int32_t> fixtureRotationX, fixtureRotationY, fixtureRotationZ, fixtureElevation;
    std::vector<float> fixtureGoboAngle;

    // Per view.
    QStringList viewNames;

    // The show's fixture profiles, 1..lightClassCount; a null slot is empty.
    std::vector<std::unique_ptr<ClsFixture>> lightClasses;
    int32_t lightClassCount = 0;
    // The highest slot whose profile is taken; 0 when none is.
    int32_t highestLightClassInUse() const;

    // Groups, names, strobe minimums and the 3D room of the show.
    ShowTables tables;
    // The profile in slot k, creating an empty profile in an empty slot
    // (growing the table when k is beyond it). Throws for k < 1.
    ClsFixture& lightClass(int k);
    // The profile in slot k as it is: null for an empty slot or one outside
    // the table (nothing is created).
    ClsFixture* profileInSlot(int32_t k) const;

    // Steps 1 and 2 of the resize: every array to 1..n keeping contents;
    // every added channel and the last 512 channels typed "none" with fader
    // memories 100; fixtureCount kept within n.
    void resize(int32_t n);

    DeskStepTables deskStepTables;

    // The selected playback, where programming goes.
    int32_t currentPlayback = 1;

    // The MASTER buttons' size in twips, read from ylc.ini at start-up; 0
    // until then (the MASTER window then takes its own default).
    int32_t masterButtonWidth = 0, masterButtonHeight = 0;

    // The channel slot selected by the profile editor (row + 2), also used
    // by the main window and the palette window as a channel index.
    int32_t selectedChannelSlot = 0;

    // The show's names and state.
    QString showFileName, showName, currentFileName;
    bool showChanged = false;
    // A sequence was programmed or changed and not saved yet.
    bool sequenceChanged = false;
};

// Main window procedures on the channel model.
namespace channelModel {

// Unloads every playback, then resizes every per-channel, per-fixture and
// per-view array to 1..n keeping contents, resets the last 512 channels' type
// and fader memories, and has the fog window resize. Steps nobody saved are
// offered first, with the quit's question (Patch > Add Universe, where the
// operator is at the keyboard); false after a Cancel, which leaves
// everything as it was. The question comes before the refresh tick stops,
// which it does only around the change itself: the stage runs on while the
// operator reads.
bool redimForMoreUniverses(int32_t numberOfChannels);
// The resize alone, with the tick held off, for a road that has let every
// playback go through the door itself, before its own pause (a show load,
// New Show): a second offer there would ask with the stage held, and its
// answer would come too late to stop anything.
void resizeChannels(int32_t numberOfChannels);

// True when the current playback may write the channel; may switch
// currentPlayback to the channel's owner. Throws std::out_of_range for a
// channel outside 1..totalChannels.
bool checkPriorities(int32_t theChannel);

// A level set live gives the channel to `owner` (the playback the operator
// sets it for, 0 for nobody). A playback's blackout darkens that playback's
// own channels: the hold it kept on the channel for the playback that held
// it goes with the channel, unless `owner` stands blacked out itself. Kept,
// it held the new owner's channel dark to every write of its own (the grand
// master, its tick), and that owner's re-claim at another look's release
// end read it as a channel taken from a blackout and cut the level set
// live to its own at the grand master's factor (255 -> 191 at 75 %).
// A channel outside the show is left alone.
void takeChannelLive(int32_t channel, int32_t owner);
// The rule takeChannelLive keeps, for a level set live on a channel whose
// owner stays (a playback that is not running taking the level as its
// own): a blackout hold on it that is not its owner's own blackout goes.
void letLiveLevelOutOfBlackout(int32_t channel);

// The largest step count of any playback plus one; 0 with no playback.
int32_t checkForLargestChaser();

// Resizes the desk step tables to steps 0..sizeToExpand (names 1..n).
void reDimMyVariables(int32_t sizeToExpand);

} // namespace channelModel
