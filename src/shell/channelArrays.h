#pragma once
// Every parallel array of the channel model in one list, with what each of
// the model's bulk operations does with it. An array added to the model is
// added to the list once, and its entry has to say what every operation
// does with it:
//   resize   every array, to 1..n keeping contents (ChannelModel::resize);
//   load     the arrays a show file holds are taken from the model the file
//            was read into;
//   clear    a new show: reset to a value over every channel, or over the
//            fixtures in use only, or kept;
//   move     a fixture moved to another start channel: its channels' entries
//            go with it and the ones it leaves are reset;
//   removal  a fixture removed: its channels' entries are reset, its own
//            entries reset and/or the fixtures above shifted down.

#include "shell/channelModel.h"

#include <cstdint>

namespace channelArrays {

// What a new show does with an array.
enum class Clear {
    kept,
    allChannels,   // every entry 1..n gets the clear value
    fixturesInUse, // the entries of the fixtures in use get the clear value
    byShow,        // the show's clear empties it itself (the button tables, when no playback runs)
};

// What removing a fixture does with an array.
enum class Removal {
    kept,
    channelReset,       // the removed fixture's channels get the reset value
    fixtureReset,       // the removed fixture's entry gets the reset value
    fixtureShift,       // the entries above the removed fixture move down one
    fixtureResetShift,  // both of the above
};

template <typename Array, typename Value> struct Entry {
    Array ChannelModel::*array;
    const char* name;
    bool inShowFile;  // load
    Clear clear;
    Value clearValue;
    bool movesWithFixture; // move: carried to the new channels, the old ones get the reset value
    Removal removal;
    Value resetValue; // removal and move
};

template <typename Array, typename Value>
constexpr Entry<Array, Value> entry(Array ChannelModel::*array, const char* name, bool inShowFile, Clear clear,
                                    Value clearValue, bool moves, Removal removal, Value resetValue) {
    return {array, name, inShowFile, clear, clearValue, moves, removal, resetValue};
}

// Calls visit(entry) for every array of the model. The one list.
template <typename Visit> void forEach(Visit&& visit) {
    using I32 = std::vector<int32_t>;
    using I16 = std::vector<int16_t>;
    using F = std::vector<float>;
    const QString none = QStringLiteral("none"), zero = QStringLiteral("0"), empty;
    constexpr Clear kept = Clear::kept, all = Clear::allChannels, fixtures = Clear::fixturesInUse;
    constexpr Removal keep = Removal::kept, channel = Removal::channelReset, reset = Removal::fixtureReset,
                      shift = Removal::fixtureShift, both = Removal::fixtureResetShift;
    constexpr bool file = true, notFile = false, moves = true, stays = false;

    // Per channel.
    visit(entry<I32, int32_t>(&ChannelModel::channelOutput, "channelOutput", notFile, kept, 0, stays, keep, 0));
    visit(entry<I32, int32_t>(&ChannelModel::channelLastSent, "channelLastSent", notFile, kept, 0, stays, keep, 0));
    visit(entry<I32, int32_t>(&ChannelModel::channelLastSimulated, "channelLastSimulated", notFile, kept, 0, stays, keep, 0));
    visit(entry<TruthArray, uint8_t>(&ChannelModel::channelInvert, "channelInvert", file, all, 0, moves, keep, 0));
    visit(entry<TrackedArray<int16_t>, int16_t>(&ChannelModel::channelOwner, "channelOwner", notFile, kept, 0, stays, keep, 0));
    visit(entry<QStringList, QString>(&ChannelModel::channelType, "channelType", file, all, none, moves, channel, none));
    visit(entry<QStringList, QString>(&ChannelModel::channelFixtureLabel, "channelFixtureLabel", file, all, empty, moves, channel, empty));
    visit(entry<QStringList, QString>(&ChannelModel::channelProfileName, "channelProfileName", file, all, none, moves, channel, empty));
    visit(entry<I16, int16_t>(&ChannelModel::channelFixture, "channelFixture", notFile, kept, 0, stays, keep, 0));
    visit(entry<TruthArray, uint8_t>(&ChannelModel::channelIsIntensity, "channelIsIntensity", notFile, kept, 0, stays, keep, 0));
    visit(entry<TruthArray, uint8_t>(&ChannelModel::channelFades, "channelFades", file, all, 0, moves, channel, 0));
    visit(entry<TruthArray, uint8_t>(&ChannelModel::channelTouched, "channelTouched", notFile, kept, 0, stays, keep, 0));
    visit(entry<TruthArray, uint8_t>(&ChannelModel::channelHold, "channelHold", notFile, kept, 0, stays, keep, 0));
    visit(entry<TruthArray, uint8_t>(&ChannelModel::channelBlackoutHold, "channelBlackoutHold", notFile, kept, 0, stays, keep, 0));
    visit(entry<I16, int16_t>(&ChannelModel::channelLowLimits, "channelLowLimits", file, all, 0, moves, keep, 0));
    visit(entry<I16, int16_t>(&ChannelModel::channelHighLimits, "channelHighLimits", file, all, 0, moves, keep, 0));
    visit(entry<TruthArray, uint8_t>(&ChannelModel::channelSyncFlags, "channelSyncFlags", file, all, 0, stays, keep, 0));
    visit(entry<I16, int16_t>(&ChannelModel::channelSyncGroups, "channelSyncGroups", file, all, 1, stays, keep, 0));
    visit(entry<TruthArray, uint8_t>(&ChannelModel::channelDmxPilotFlags, "channelDmxPilotFlags", file, all, 0, moves, keep, 0));
    visit(entry<I16, int16_t>(&ChannelModel::channelDmxPilotSteps, "channelDmxPilotSteps", file, kept, 0, stays, keep, 0));
    visit(entry<TruthArray, uint8_t>(&ChannelModel::channelStrobeIntensityFlags, "channelStrobeIntensityFlags", file, all, 0, moves, channel, 0));
    visit(entry<TruthArray, uint8_t>(&ChannelModel::channelStrobeRateFlags, "channelStrobeRateFlags", file, all, 0, moves, channel, 0));
    visit(entry<I32, int32_t>(&ChannelModel::channelStrobeLow, "channelStrobeLow", file, all, 0, moves, channel, 0));
    visit(entry<I32, int32_t>(&ChannelModel::channelStrobeHigh, "channelStrobeHigh", file, kept, 0, moves, channel, 0));
    visit(entry<I32, int32_t>(&ChannelModel::channelStrobeSavedLevel, "channelStrobeSavedLevel", notFile, kept, 0, stays, keep, 0));
    visit(entry<TruthArray, uint8_t>(&ChannelModel::channelStrobeState, "channelStrobeState", notFile, kept, 0, stays, channel, 0));
    visit(entry<TruthArray, uint8_t>(&ChannelModel::channelStrobeRangeFlags, "channelStrobeRangeFlags", notFile, kept, 0, stays, keep, 0));
    visit(entry<I32, int32_t>(&ChannelModel::channelLevelSnapshot, "channelLevelSnapshot", notFile, kept, 0, stays, keep, 0));
    visit(entry<QStringList, QString>(&ChannelModel::channelMixedColour, "channelMixedColour", notFile, all, zero, stays, channel, zero));
    visit(entry<QStringList, QString>(&ChannelModel::channelExtraText, "channelExtraText", file, kept, empty, stays, keep, empty));
    visit(entry<I32, int32_t>(&ChannelModel::sceneClipboard, "sceneClipboard", notFile, kept, 0, stays, keep, 0));
    visit(entry<I32, int32_t>(&ChannelModel::masterFaderMemory, "masterFaderMemory", notFile, kept, 0, stays, keep, 0));
    visit(entry<I32, int32_t>(&ChannelModel::submasterMemory, "submasterMemory", notFile, kept, 0, stays, keep, 0));
    visit(entry<QStringList, QString>(&ChannelModel::masterShortcutFiles, "masterShortcutFiles", file, Clear::byShow, empty, stays, keep, empty));
    visit(entry<QStringList, QString>(&ChannelModel::dmxPilotShortcutFiles, "dmxPilotShortcutFiles", file, Clear::byShow, empty, stays, keep, empty));

    // Per fixture.
    visit(entry<I16, int16_t>(&ChannelModel::fixtureStartChannel, "fixtureStartChannel", notFile, kept, 0, stays, shift, 0));
    visit(entry<I16, int16_t>(&ChannelModel::fixtureLightClass, "fixtureLightClass", notFile, kept, 0, stays, keep, 0));
    visit(entry<QStringList, QString>(&ChannelModel::fixtureName, "fixtureName", file, kept, empty, stays, both, empty));
    visit(entry<I32, int32_t>(&ChannelModel::fixtureIconTop, "fixtureIconTop", file, all, 0, stays, both, 0));
    visit(entry<I32, int32_t>(&ChannelModel::fixtureIconLeft, "fixtureIconLeft", file, all, 0, stays, both, 0));
    visit(entry<TruthArray, uint8_t>(&ChannelModel::fixtureIconMoving, "fixtureIconMoving", notFile, kept, 0, stays, keep, 0));
    visit(entry<QStringList, QString>(&ChannelModel::fixtureView, "fixtureView", file, all, empty, stays, both, empty));
    visit(entry<QStringList, QString>(&ChannelModel::fixtureMatrixMarker, "fixtureMatrixMarker", file, all, empty, stays, both, empty));
    visit(entry<QStringList, QString>(&ChannelModel::fixtureMatrixName, "fixtureMatrixName", file, all, empty, stays, both, empty));
    visit(entry<I32, int32_t>(&ChannelModel::fixtureMatrixColumn, "fixtureMatrixColumn", file, all, 0, stays, both, 0));
    visit(entry<I32, int32_t>(&ChannelModel::fixtureMatrixRow, "fixtureMatrixRow", file, all, 0, stays, both, 0));
    visit(entry<I16, int16_t>(&ChannelModel::fixturePanChannel, "fixturePanChannel", notFile, fixtures, 0, stays, reset, 0));
    visit(entry<I16, int16_t>(&ChannelModel::fixturePanFineChannel, "fixturePanFineChannel", notFile, fixtures, 0, stays, reset, 0));
    visit(entry<I16, int16_t>(&ChannelModel::fixtureTiltChannel, "fixtureTiltChannel", notFile, fixtures, 0, stays, reset, 0));
    visit(entry<I16, int16_t>(&ChannelModel::fixtureTiltFineChannel, "fixtureTiltFineChannel", notFile, fixtures, 0, stays, reset, 0));
    visit(entry<I16, int16_t>(&ChannelModel::fixtureDimmerChannel, "fixtureDimmerChannel", notFile, fixtures, 0, stays, reset, 0));
    visit(entry<I16, int16_t>(&ChannelModel::fixtureFogChannel, "fixtureFogChannel", notFile, kept, 0, stays, reset, 0));
    visit(entry<I16, int16_t>(&ChannelModel::fixtureHazeFanChannel, "fixtureHazeFanChannel", notFile, kept, 0, stays, reset, 0));
    visit(entry<I32, int32_t>(&ChannelModel::fixtureShutterChannel, "fixtureShutterChannel", notFile, fixtures, 0, stays, reset, 0));
    visit(entry<I32, int32_t>(&ChannelModel::fixtureGoboRotationChannel, "fixtureGoboRotationChannel", notFile, fixtures, 0, stays, reset, 0));
    visit(entry<TruthArray, uint8_t>(&ChannelModel::fixtureIsColourMixer, "fixtureIsColourMixer", notFile, kept, 0, stays, reset, 0));
    visit(entry<I16, int16_t>(&ChannelModel::fixtureAreaMaxX, "fixtureAreaMaxX", file, fixtures, 255, stays, keep, 0));
    visit(entry<I16, int16_t>(&ChannelModel::fixtureAreaMaxY, "fixtureAreaMaxY", file, fixtures, 255, stays, keep, 0));
    visit(entry<I16, int16_t>(&ChannelModel::fixtureAreaMinX, "fixtureAreaMinX", file, fixtures, 0, stays, keep, 0));
    visit(entry<I16, int16_t>(&ChannelModel::fixtureAreaMinY, "fixtureAreaMinY", file, fixtures, 0, stays, keep, 0));
    visit(entry<I32, int32_t>(&ChannelModel::fixtureRotationX, "fixtureRotationX", file, fixtures, 0, stays, both, 0));
    visit(entry<I32, int32_t>(&ChannelModel::fixtureRotationY, "fixtureRotationY", file, fixtures, 0, stays, both, 0));
    visit(entry<I32, int32_t>(&ChannelModel::fixtureRotationZ, "fixtureRotationZ", file, fixtures, 0, stays, both, 0));
    visit(entry<I32, int32_t>(&ChannelModel::fixtureElevation, "fixtureElevation", file, fixtures, 0, stays, both, 0));
    visit(entry<F, float>(&ChannelModel::fixtureGoboAngle, "fixtureGoboAngle", notFile, fixtures, 0.0f, stays, keep, 0.0f));

    // Per view.
    visit(entry<QStringList, QString>(&ChannelModel::viewNames, "viewNames", file, all, empty, stays, keep, empty));
}

// The operations, each over the list.

// Every array to 1..n, keeping contents.
void resizeAll(ChannelModel& m, int32_t n);
// Takes the arrays a show file holds from `from` (the model the file was read into).
void takeShowFileArrays(ChannelModel& into, ChannelModel& from);
// A new show: channel (or fixture, view) entry k of every array cleared over
// all channels; entry f of those cleared over the fixtures in use.
void clearChannelEntry(ChannelModel& m, int32_t k);
void clearFixtureEntry(ChannelModel& m, int32_t f);
// A fixture's channel a moved to channel b; the channel a fixture left.
void moveChannelEntry(ChannelModel& m, int32_t a, int32_t b);
void resetLeftChannel(ChannelModel& m, int32_t a);
// A removed fixture's channel c; its own entry f; entry a taking entry b's place.
void resetRemovedChannel(ChannelModel& m, int32_t c);
void resetRemovedFixture(ChannelModel& m, int32_t f);
void shiftFixtureEntry(ChannelModel& m, int32_t a, int32_t b);

} // namespace channelArrays
