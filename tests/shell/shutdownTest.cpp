#include "platform/prompts.h"
#include "shell/userModes.h"
#include "shell/settingsKeys.h"
#include "shell/shutdown.h"
#include "startupFakes.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>

namespace {

struct RecordingView : ShutdownView {
    int saved = 0, ended = 0;
    void saveMainWindowState() override { ++saved; }
    void endProgram() override { ++ended; }
};

const QString showQuestion = QStringLiteral("Changes were made, Do you want to save changes");
const QString sequenceQuestion = QStringLiteral("A Sequence was created, Do you want to save sequence?");

struct Case {
    const char* name;
    const char* mode;
    bool show;
    std::vector<int32_t> unsaved; // playbacks with unsaved steps
    std::vector<int> answers;     // in the order the questions come
    bool showSaves, sequenceSaves;
    QStringList asked;
    bool ended;
    bool showAfter;
    std::vector<int32_t> saved; // the playbacks saved
};

} // namespace

TEST(Shutdown, TheQuestionsKeepEachUnsavedWorkUntilItsOwnSaveOrNo) {
    using namespace msgBox;
    const QString& confirm = shutdown::confirmText;
    const std::vector<int32_t> none, one{1}, two{2, 5};
    const std::vector<Case> cases = {
        {"nothing unsaved", "Programmer/User", false, none, {Yes}, true, true, {confirm}, true, false, none},
        {"confirmation refused", "Programmer/User", false, none, {No}, true, true, {confirm}, false, false, none},
        {"user mode never asked", "User Only", true, one, {Yes}, true, true, {confirm}, true, false, none},
        {"playback mode never asked", "Playback Only", true, one, {Yes}, true, true, {confirm}, true, false, none},
        {"show saved", "Programmer/User", true, none, {Yes, Yes}, true, true, {showQuestion, confirm}, true, false, none},
        {"show given up", "Programmer/User", true, none, {No, Yes}, true, true, {showQuestion, confirm}, true, false,
         none},
        {"show kept", "Programmer/User", true, none, {Cancel}, true, true, {showQuestion}, false, true, none},
        {"show save fails", "Programmer/User", true, one, {Yes}, false, true, {showQuestion}, false, true, none},
        {"sequence saved", "Programmer/User", false, one, {Yes, Yes}, true, true, {sequenceQuestion, confirm}, true,
         false, one},
        // Two playbacks with unsaved steps: one question, and Yes saves both.
        {"two sequences saved", "Programmer/User", false, two, {Yes, Yes}, true, true, {sequenceQuestion, confirm},
         true, false, two},
        {"sequence given up", "Programmer/User", false, one, {No, Yes}, true, true, {sequenceQuestion, confirm}, true,
         false, none},
        {"sequence kept", "Programmer/User", false, one, {Cancel}, true, true, {sequenceQuestion}, false, false, none},
        {"sequence save fails", "Programmer/User", false, one, {Yes}, true, false, {sequenceQuestion}, false, false,
         none},
        // Saving the show does not drop the new steps without their question.
        {"both saved", "Programmer/User", true, one, {Yes, Yes, Yes}, true, true, {showQuestion, sequenceQuestion, confirm},
         true, false, one},
        // A No gives the show's changes up only with the program: a quit
        // given up after it (a Cancel, a failed save, No to the last
        // question; Escape and the close box answer as Cancel and No) leaves
        // them marked, to be asked about again.
        {"show no, sequence kept", "Programmer/User", true, one, {No, Cancel}, true, true,
         {showQuestion, sequenceQuestion}, false, true, none},
        {"show no, sequence save fails", "Programmer/User", true, one, {No, Yes}, true, false,
         {showQuestion, sequenceQuestion}, false, true, none},
        {"show no, quit refused", "Programmer/User", true, none, {No, No}, true, true, {showQuestion, confirm}, false,
         true, none},
        {"show and sequence no, quit refused", "Programmer/User", true, one, {No, No, No}, true, true,
         {showQuestion, sequenceQuestion, confirm}, false, true, none},
        {"user mode, quit refused", "User Only", true, one, {No}, true, true, {confirm}, false, true, none},
        // A kept show is not cleared by saving the sequence.
        {"show kept, sequence saved", "Programmer/User", true, one, {Cancel, Yes}, true, true,
         {showQuestion, sequenceQuestion}, false, true, one},
        {"show kept, sequence given up", "Programmer/User", true, one, {Cancel, No}, true, true,
         {showQuestion, sequenceQuestion}, false, true, none},
        {"show saved, sequence save fails", "Programmer/User", true, one, {Yes, Yes}, true, false,
         {showQuestion, sequenceQuestion}, false, false, none},
    };
    for (const Case& c : cases) {
        TestShell t;
        auto& show = t.get().provide<ShowService>(std::make_unique<RecordingShow>());
        auto& playback = t.get().provide<PlaybackService>(std::make_unique<RecordingPlayback>());
        show.saveWorks = c.showSaves;
        playback.saveWorks = c.sequenceSaves;
        playback.unsaved = c.unsaved;
        t.get().engine<UserModes>().userMode = QString::fromLatin1(c.mode);
        t.get().state.showChanged = c.show;
        // The shared mark alone is no unsaved sequence: only steps are asked about.
        t.get().state.sequenceChanged = true;
        t.prompts().answers.assign(c.answers.begin(), c.answers.end());
        RecordingView view;

        EXPECT_EQ(shutdown::closeProgram(view), c.ended) << c.name;
        EXPECT_EQ(t.prompts().messages, c.asked) << c.name;
        EXPECT_EQ(view.ended, c.ended ? 1 : 0) << c.name;
        EXPECT_EQ(t.get().state.showChanged, c.showAfter) << c.name;
        EXPECT_EQ(playback.saved, c.saved) << c.name;
    }
}

TEST(Shutdown, TheInterfaceStateAndThePlaceAreKeptEvenWhenTheQuitIsRefused) {
    TestShell t;
    auto& output = t.get().provide<OutputService>(std::make_unique<RecordingOutput>());
    RecordingView view;
    for (const bool open : {true, false}) {
        output.open = open;
        t.prompts().answers = {msgBox::No};
        EXPECT_FALSE(shutdown::closeProgram(view));
        EXPECT_EQ(settingsKeys::read(settingsKeys::interfaceOn), open ? QStringLiteral("7") : QStringLiteral("0"));
    }
    EXPECT_EQ(view.saved, 2);
    EXPECT_EQ(view.ended, 0);
}

// The quit follows the mode in force, also one changed in the options
// window after the start: a console switched to "Programmer/User" asks to
// save its changes, one switched away no longer asks.
TEST(Shutdown, TheQuestionsFollowAModeChangedAfterTheStart) {
    struct Change {
        const char* from;
        const char* to;
        bool asked;
    };
    for (const Change& c : {Change{"User Only", "Programmer/User", true}, Change{"Programmer/User", "User Only", false}}) {
        TestShell t;
        t.get().provide<ShowService>(std::make_unique<RecordingShow>());
        settingsKeys::write(settingsKeys::currentMode, QString::fromLatin1(c.from));
        UserModes& modes = t.get().engine<UserModes>();
        ASSERT_EQ(modes.userMode, QString::fromLatin1(c.from));
        t.prompts().inputs.push_back(modes.passWord);
        ASSERT_TRUE(modes.changeMode(QString::fromLatin1(c.to)));
        t.get().state.showChanged = true;
        t.prompts().messages.clear();
        t.prompts().answers = {msgBox::Yes, msgBox::Yes};
        RecordingView view;
        EXPECT_TRUE(shutdown::closeProgram(view)) << c.to;
        EXPECT_EQ(t.prompts().messages.contains(showQuestion), c.asked) << c.to;
    }
}

TEST(Shutdown, AnInstallerHandOverEndsWithoutTheConfirmation) {
    TestShell t;
    RecordingView view;
    EXPECT_TRUE(shutdown::closeProgram(view, t.folder() + QStringLiteral("/no-such-installer")));
    EXPECT_EQ(t.prompts().messages, QStringList{"Shutting Down the Program for software update"});
    EXPECT_EQ(view.ended, 1);
}
