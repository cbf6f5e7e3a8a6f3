/*
 * Sends key codes and wing MIDI notes to the console and compares what reaches the services behind
 * it as text. The small fakes here append a word to one shared journal in call order, while other
 * playback calls land in pb.calls, so a test looks in whichever list its action reaches. KeyDesk
 * builds the shell, installs the fakes and points the journal at its own log; a test then presses
 * and compares the joined words. One desk may live at a time, because the journal is a single
 * global pointer.
 */
#include "console/console.h"
#include "console/consoleFakes.h"
#include "support/fakePlatform.h"
#include "shell/services/audioService.h"
#include "shell/services/controlService.h"
#include "shell/services/effectsService.h"
#include "shell/services/mastersService.h"
#include "shell/services/presetsService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/shortcutsService.h"

#include <gtest/gtest.h>

namespace {

// The fakes hold no link to their desk, so they reach its log through this pointer. KeyDesk sets
// it on construction and clears it on destruction; note() needs it set, so a fake may be called
// only while a desk is alive.
QStringList* journal = nullptr;
void note(const QString& s) { *journal << s; }

struct Effects : EffectsService {
    void strobeChaseButton(bool down) override { note(down ? "strobe down" : "strobe up"); }
    void pressFog() override { note("fog on"); }
    void releaseFog() override { note("fog off"); }
};
struct Audio : AudioService {
    void tapTempo() override { note("tap"); }
};
struct Masters : MastersService {
    // Both start true so that a wing note goes straight to its action; with wing false notes are
    // not handled, and with programming false the first press is spent on switching the mode.
    bool wing = true, programming = true;
    bool tessalyControlWing() override { return wing; }
    bool programingMode() override { return programming; }
    void cmdProgramingMode_Click() override {
        // The flag changes along with the journal entry, so a later programingMode() query sees
        // the switch as done.
        programming = true;
        note("programming mode");
    }
    void cmdBlackOut_Click() override { note("grand blackout"); }
    void cmdMasterPause_Click() override { note("master pause"); }
};
struct Shortcuts : ShortcutsService {
    bool dialogShown = false;
    void pressActivePageButton() override { note("page reloaded"); }
    void showSequenceProperties(int32_t p) override { note(QStringLiteral("dialog(%1)").arg(p)); }
    bool sequencePropertiesVisible() override { return dialogShown; }
    void saveSequenceProperties(const QString& name) override { note(QStringLiteral("save(%1)").arg(name)); }
    // Four buttons make the next one number 5, which is where "Sequence 5" in the save key test
    // comes from.
    int32_t currentPageButtonCount() override { return 4; }
};
struct Control : ControlService {
    void sendWingNoteOn(int32_t, int32_t n, int32_t) override { note(QStringLiteral("light on %1").arg(n)); }
    void sendWingNoteOff(int32_t, int32_t n, int32_t) override { note(QStringLiteral("light off %1").arg(n)); }
};
// These two overrides write to the journal instead of pb.calls, so fades and records keep their
// order among the wing lights noted there. The flag prints as 1 or 0: record(2,1) is
// record-and-add into playback 2.
struct Fader : FakePlaybacks {
    void setFadeTimeSliderValue(int32_t p, int32_t v) override { note(QStringLiteral("fade %1=%2").arg(p).arg(v)); }
    void pressRecord(int32_t p, bool add) override { note(QStringLiteral("record(%1,%2)").arg(p).arg(add)); }
};
struct Schedules : SchedulerService {
    void stopSchedule() override { note("schedule stopped"); }
};
struct Presets : PresetsService {
    bool addPresetShown = false;
    bool addPresetVisible() override { return addPresetShown; }
    void cmdCreatePreset_Click() override { note("create preset"); }
};

struct KeyDesk {
    QStringList log;
    // Declared before the references below, which are all taken out of it; members initialise in
    // declaration order, so moving it down would use a shell not yet built.
    TestShell ts;
    Fader& pb = ts.get().provide<PlaybackService>(std::make_unique<Fader>());
    FakeSelection& sel = ts.get().provide<PatchService>(std::make_unique<FakeSelection>());
    Masters& masters = ts.get().provide<MastersService>(std::make_unique<Masters>());
    Console& console = ts.get().engine<Console>();
    Shortcuts& pages = ts.get().provide<ShortcutsService>(std::make_unique<Shortcuts>());
    Presets& presets = ts.get().provide<PresetsService>(std::make_unique<Presets>());
    KeyDesk() {
        journal = &log;
        ts.get().provide<EffectsService>(std::make_unique<Effects>());
        ts.get().provide<AudioService>(std::make_unique<Audio>());
        ts.get().provide<ControlService>(std::make_unique<Control>());
        ts.get().provide<SchedulerService>(std::make_unique<Schedules>());
        ts.get().state.resize(16);
        // Playback 2 of 3 has a neighbour on each side, so one step up reaches the end and a
        // second one must stop there.
        pb.documents = 3;
        ts.get().state.currentPlayback = 2;
    }
    ~KeyDesk() { journal = nullptr; }
    // Passes the numbers on as text, as the console's MIDI entry takes them. In these tests
    // velocity 127 is a press and 0 a release; the result tells whether the console handled the
    // note or it is to be passed on.
    bool wing(int n, int velocity, const QString& channel = "1") {
        return console.recieveMidiNote(QString::number(n), channel, QString::number(velocity));
    }
};

TEST(ConsoleKeys, KeyTableDownAndUp) {
    const struct {
        int key, shift;
        bool up;
        // The whole journal after one key event; an empty text demands that none of the
        // journalling fakes was called.
        const char* want;
    } cases[] = {
        {32, 0, false, "strobe down"}, {35, 0, false, "tap"},           {46, 0, false, "grand blackout"},
        {45, 0, false, "fog on"},      {19, 0, false, "master pause"}, {65, 0, false, ""},
        {35, 2, false, ""},            {32, 1, false, ""},             {45, 1, true, "fog off"},
        {32, 0, true, "strobe up"},    {27, 0, true, ""},              {27, 3, true, ""},
    };
    for (const auto& c : cases) {
        // Key and shift are joined into one number, so key 35 with shift 2 shows as 352. The down
        // and up rows of key 32 both show as 320.
        SCOPED_TRACE(c.key * 10 + c.shift);
        // A new desk for each row keeps a held key of one row from silencing the next; it also
        // means the 32 release is heard without a press before it.
        KeyDesk d;
        if (c.up) d.console.keyshortcutsup(c.key, c.shift);
        else d.console.Keyshortcuts(c.key, c.shift);
        EXPECT_EQ(d.log.join(","), c.want);
    }
}

TEST(ConsoleKeys, HeldSpaceStrobesOnceAndTypingInTheNameBoxBlocksKeys) {
    KeyDesk d;
    // Three downs with no up between them stand for a held key repeating; the strobe must start on
    // the first alone.
    for (int i = 0; i < 3; ++i) d.console.Keyshortcuts(32, 0);
    d.console.keyshortcutsup(32, 0);
    EXPECT_EQ(d.log.join(","), "strobe down,strobe up");
    d.log.clear();
    // Key 46 gives "grand blackout" in the table above, so an empty journal here shows that the
    // focus flag held it back.
    d.console.keys.sequenceDetailsHasFocus = true;
    d.console.Keyshortcuts(46, 0);
    EXPECT_TRUE(d.log.isEmpty());
}

TEST(ConsoleKeys, ShiftEscClearsEveryUnlockedPlaybackAndReloadsThePage) {
    KeyDesk d;
    // 10 is the priority the lock button sets, so playback 1 counts as locked and the clear covers
    // 2 and 3 only.
    d.pb.priority[1] = 10;
    d.console.keyshortcutsup(27, 1);
    EXPECT_EQ(d.pb.calls.filter("clear").join(","), "clear(2),clear(3)");
    EXPECT_EQ(d.log.join(","), "page reloaded");
}

TEST(ControlWing, NotesMapOntoTheConsole) {
    const struct {
        int note;
        bool pressHandled, releaseHandled;
        const char* calls; // playback calls after press and release
    } cases[] = {
        {34, true, false, "play(2),mode(2,1)"}, // one GO, on the release
        {35, true, false, "pause(2)"},
        {37, true, false, "stepBackWards(2)"},
        {38, true, false, "StepFoward(2)"},
        {43, true, false, "new"},
        {44, true, false, "fadeOut(2)"},
        {45, true, false, "waitForGO(2,0)"},
        {46, false, false, ""},
        {47, false, false, ""},
        {100, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        KeyDesk d;
        EXPECT_EQ(d.wing(c.note, 127), c.pressHandled);
        // The calls are compared after both halves, so a note that acted on press and again on
        // release would show its call twice.
        EXPECT_EQ(d.wing(c.note, 0), c.releaseHandled);
        // Display refreshes are dropped so that the table names just the transport calls.
        d.pb.calls.removeAll("updateDisplayData(2)");
        EXPECT_EQ(d.pb.calls.join(","), c.calls);
    }
}

// The wing's release key is the band's STOP pressed with the left button:
// the current playback stops and a schedule timing its rows stops too.
TEST(ControlWing, TheReleaseKeyStopsTheCurrentPlaybackAndARunningSchedule) {
    KeyDesk d;
    EXPECT_TRUE(d.wing(36, 127));
    EXPECT_TRUE(d.pb.calls.contains("stop(2)")) << d.pb.calls.join(",").toStdString();
    // The stop goes to pb.calls and the schedule to the journal, so the two effects are checked in
    // different lists. Exactly one entry is wanted here and again after the release.
    EXPECT_EQ(d.log.filter("schedule stopped").size(), 1);
    EXPECT_FALSE(d.wing(36, 0));
    EXPECT_EQ(d.log.filter("schedule stopped").size(), 1) << "the release does nothing";
}

TEST(ControlWing, PlaybackSelectionStopsAtTheEnds) {
    KeyDesk d;
    EXPECT_TRUE(d.wing(116, 127));
    EXPECT_EQ(d.ts.get().state.currentPlayback, 3);
    // With no playback above 3 nothing moves, and the note is reported as not handled; 114 does
    // the same below 1.
    EXPECT_FALSE(d.wing(116, 127));
    EXPECT_EQ(d.ts.get().state.currentPlayback, 3);
    d.ts.get().state.currentPlayback = 1;
    EXPECT_FALSE(d.wing(114, 127));
    EXPECT_EQ(d.ts.get().state.currentPlayback, 1);
}

TEST(ControlWing, EncoderMovesTheFadeTimeOnlyInFadeModeAndShiftGivesItToAll) {
    KeyDesk d;
    EXPECT_FALSE(d.wing(91, 127)); // passed on while the mode is off
    EXPECT_FALSE(d.wing(115, 127));
    // The release of 115 is the handled half, and after the pair the mode is on with its light
    // lit.
    EXPECT_TRUE(d.wing(115, 0));
    EXPECT_TRUE(d.wing(91, 127));
    EXPECT_TRUE(d.wing(91, 0)); // a turn sends both: +20
    // No release follows, so 47 stays held as the shift while the encoder turns back.
    d.wing(47, 127);
    EXPECT_TRUE(d.wing(92, 127));
    // Note 91 adds 10 on each half, 0 to 10 to 20, and 92 takes 10 off again. With the shift held
    // the result is sent a second time with playback number 0, which gives it to all.
    EXPECT_EQ(d.log.join(","), "light on 115,fade 2=10,fade 2=20,fade 2=10,fade 0=10");
}

TEST(ControlWing, OtherChannelsOrNoWingAreNotHandledAndPlaybackModeSwitchesFirst) {
    KeyDesk d;
    EXPECT_FALSE(d.wing(38, 127, "2"));
    d.masters.wing = false;
    EXPECT_FALSE(d.wing(38, 127));
    EXPECT_TRUE(d.pb.calls.isEmpty());
    d.masters.wing = true;
    d.masters.programming = false;
    EXPECT_FALSE(d.wing(40, 0));
    EXPECT_TRUE(d.log.isEmpty()); // 39 and 40 never switch the mode
    // This press switches the mode yet returns false, so the return value alone does not show that
    // something happened.
    EXPECT_FALSE(d.wing(20, 127));
    EXPECT_EQ(d.log.join(","), "programming mode");
}

// The save key opens the Sequence Properties dialog; pressed again while it
// shows, it saves, naming a sequence without a file after the next button.
TEST(ControlWing, SaveKeyOpensTheDialogThenSaves) {
    const struct {
        bool shown;
        const char* file;
        const char* want;
    } cases[] = {
        {false, nullptr, "dialog(2)"},
        {true, nullptr, "save(Sequence 5)"},
        {true, "Club\\Intro.YSQ", "save()"}, // a loaded sequence keeps the dialog's name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        KeyDesk d;
        // The playback gets steps so that the rows do not depend on how an empty one is saved;
        // SaveSeq_Click records a first step into such a playback.
        d.pb.steps[2] = 3;
        d.pages.dialogShown = c.shown;
        // A null file leaves playback 2 without an entry, which is the case where the button count
        // supplies the name.
        if (c.file) d.pb.files[2] = QString::fromLatin1(c.file);
        EXPECT_TRUE(d.wing(39, 127));
        EXPECT_FALSE(d.wing(39, 0));
        EXPECT_EQ(d.log.join(","), c.want);
    }
}

// The record-and-add key records a step; while the Add Preset dialog is up
// it saves the preset instead and takes the release as well, so no step is
// recorded into the playback behind the dialog.
TEST(ControlWing, RecordKeySavesThePresetWhileTheAddPresetDialogShows) {
    const struct {
        bool shown;
        bool releaseHandled;
        const char* want;
    } cases[] = {
        {false, false, "record(2,1)"},
        {true, true, "create preset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        KeyDesk d;
        d.presets.addPresetShown = c.shown;
        EXPECT_TRUE(d.wing(42, 127));
        EXPECT_EQ(d.wing(42, 0), c.releaseHandled);
        // Compared after press and release together, so a preset created on both halves would show
        // up as two entries.
        EXPECT_EQ(d.log.join(","), c.want);
    }
}

} // namespace
