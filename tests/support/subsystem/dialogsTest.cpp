// The text-entry and confirmation dialogs, the start wizard chooser and the
// shut-down command.

#include "platform/prompts.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/settingsKeys.h"
#include "show/showEngine.h"
#include "support/ReBoot.h"
#include "support/confirmActions.h"
#include "support/fakePlatform.h"
#include "support/fakeSystemPower.h"
#include "support/layoutCheck.h"
#include "support/ui/Dialog.h"
#include "support/ui/DialogConfirm.h"
#include "support/ui/frmStartWizard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Stands in for the patch page: it notes each rename and also writes the name into the model, so a
// later name in the same test is compared with the changed list.
class RecordingPatch final : public PatchService {
public:
    bool renameFixture(int32_t fixture, const QString& name) override {
        renamed.append(QString::number(fixture) + QLatin1Char('=') + name);
        shell().state.fixtureName[fixture] = name;
        return true;
    }
    QStringList renamed;
};

// Writes the calls that reach the playback page into one list, so a test can check their order as
// well as their number.
class RecordingPlayback final : public PlaybackService {
public:
    // The door: an offer first (goOn: the operator's answer lets it go on), then the clear.
    bool letGoOfPlaybacks(int32_t p, UnsavedSteps how) override {
        // With goOn false the offer is still noted but no clear follows, which is how a test tells
        // a cancelled offer from one never made.
        if (how == UnsavedSteps::offer) calls.append(QStringLiteral("offer %1").arg(p));
        if (!goOn) return false;
        calls.append(QStringLiteral("clear %1").arg(p));
        return true;
    }
    bool goOn = true;
    void hidePlayback(int32_t p) override { calls.append(QStringLiteral("hide %1").arg(p)); }
    void refreshShortcuts(int32_t p, bool all) override { calls.append(QStringLiteral("refresh %1 %2").arg(p).arg(all)); }
    QStringList calls;
};

// Makes the file with its folders and the single byte "x" in it; an existing file is cut to that.
// Tests later read the "x" back to see that a file was left alone.
bool touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

// Types a name and presses OK (or Enter); true when the dialog closed.
bool enter(Dialog& d, const QString& typed, bool withEnter = false) {
    // One dialog serves many attempts. Without the reset an earlier Accepted would still stand,
    // and a refused name would count as taken.
    d.setResult(0);
    d.Text1->setText(typed);
    if (withEnter) emit d.Text1->returnPressed();
    else d.OKButton_Click();
    return d.result() == QDialog::Accepted;
}

// Typed names go through Enter, so this also covers the box's returnPressed connection. Fixtures
// are counted from 1: with fixtureCount 2 the names in use are at 1 and 2.
TEST(TextEntry, fixtureNamesMustBeUniqueAfterTrimmingButCaseCounts) {
    TestShell t;
    ChannelModel& m = t.get().state;
    m.fixtureCount = 2;
    m.fixtureName[1] = QStringLiteral("Spot 1");
    m.fixtureName[2] = QStringLiteral("Wash");
    auto& patch = t.get().provide<PatchService>(std::make_unique<RecordingPatch>());
    Dialog d;
    textEntry::Request r;
    r.dialogMode = QStringLiteral("Spot 1");
    r.fixture = 1;
    d.setUp(r, QStringLiteral("Change Fixture Name"), QStringLiteral("Please enter new name for fixture"),
            QStringLiteral("Spot 1"));
    struct Case { const char* typed; bool closes; };
    // The fixture's own present name is refused like another's. " Wash " collides once its blanks
    // are gone, "   " is no name, and "wash" differs from "Wash" by case alone and is taken.
    const Case cases[] = {{"Spot 1", false}, {" Wash ", false}, {"   ", false}, {"wash", true}};
    for (const Case& c : cases) EXPECT_EQ(enter(d, QString::fromLatin1(c.typed), true), c.closes) << c.typed;
    // Only the last case reached the service; the three refused ones left no rename behind.
    EXPECT_EQ(patch.renamed, QStringList{QStringLiteral("1=wash")});
    // Two of the three refusals are for duplicates, so exactly two such messages are expected.
    EXPECT_EQ(t.prompts().messages.count(textEntry::duplicateFixtureName), 2);
    EXPECT_TRUE(m.showChanged);
}

// Playback names follow other rules than fixture names: blanks count, nothing is trimmed, and the
// only limit is the number of slots.
TEST(TextEntry, aPlaybackIsNamedWithinTheNamesTheShowKeeps) {
    TestShell t;
    ChannelModel& m = t.get().state;
    Dialog d;
    textEntry::Request r;
    r.playback = 3;
    d.setUp(r, QString(), QString(), QString());
    // An empty box names nothing: the dialog waits, and says nothing.
    EXPECT_FALSE(enter(d, QString()));
    EXPECT_TRUE(t.prompts().messages.isEmpty());
    EXPECT_FALSE(m.showChanged);
    // Any other text is the name as typed, blanks and all.
    EXPECT_TRUE(enter(d, QStringLiteral("   ")));
    // Playbacks count from 1 and the list from 0, so playback 3 is entry 2.
    EXPECT_EQ(m.tables.playbackNames[2], QStringLiteral("   "));
    EXPECT_TRUE(m.showChanged);
    EXPECT_TRUE(enter(d, QStringLiteral("Intro ")));
    EXPECT_EQ(m.tables.playbackNames[2], QStringLiteral("Intro "));
    // Playback 9 has no name slot: refused with the reason, nothing written.
    r.playback = 9;
    d.setUp(r, QString(), QString(), QString());
    EXPECT_FALSE(enter(d, QStringLiteral("Late")));
    EXPECT_EQ(d.lblProblem->text(), QStringLiteral("Only playbacks 1 to 8 can be named."));
    // The list still has its eight entries: the refused name must not have made it grow.
    EXPECT_EQ(m.tables.playbackNames.size(), 8);
}

// A sequence is a .YSQ file and may have a .UQF file of the same base name beside it; a rename has
// to move both or neither. Intro has both here, and Finale is the name already taken.
TEST(TextEntry, aSequenceRenameStaysInItsFolderAndNeverReplacesAFile) {
    TestShell t;
    auto& playback = t.get().provide<PlaybackService>(std::make_unique<RecordingPlayback>());
    const QString folder = QDir(t.folder()).filePath(QStringLiteral("Sequences/Club"));
    ASSERT_TRUE(touch(folder + QStringLiteral("/Intro.YSQ")));
    ASSERT_TRUE(touch(folder + QStringLiteral("/Intro.UQF")));
    ASSERT_TRUE(touch(folder + QStringLiteral("/Finale.YSQ")));
    Dialog d;
    textEntry::Request r;
    r.dialogMode = textEntry::renameSequenceOnPlayback;
    r.originalName = QStringLiteral("Club\\Intro.YSQ");
    d.setUp(r, QString(), QString(), textEntry::sequenceBaseName(r.originalName));
    EXPECT_EQ(d.Text1->text(), QStringLiteral("Intro"));
    // One name in use, then a bare "..", ways out of the folder with either slash, a name with a
    // subfolder, and blanks. Both slashes are tried because show files write paths with
    // backslashes while the disk here uses forward ones.
    const char* refused[] = {"Finale", "..", "..\\..\\Out", "../Out", "Sub/Name", "  "};
    for (const char* typed : refused) EXPECT_FALSE(enter(d, QString::fromLatin1(typed))) << typed;
    EXPECT_TRUE(playback.calls.isEmpty());
    // entryList sorts by name, so the whole folder can be compared at once: a file moved, lost or
    // added by a refused attempt would show.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"Finale.YSQ", "Intro.UQF", "Intro.YSQ"}));
    // From Sequences/Club, "..\..\Out" leads to the test's own folder, so a file or folder that
    // escaped there would begin with Out.
    EXPECT_EQ(QDir(t.folder()).entryList({QStringLiteral("Out*")}, QDir::Files | QDir::Dirs), QStringList());

    // The blanks around the name are dropped here, unlike in a playback's name, and the .UQF file
    // has followed the .YSQ file.
    EXPECT_TRUE(enter(d, QStringLiteral(" Opener ")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"Finale.YSQ", "Opener.UQF", "Opener.YSQ"}));
    // The bool is written as 1, so this is a single refreshShortcuts(1, true). The refused
    // attempts before it asked for no refresh.
    EXPECT_EQ(playback.calls, QStringList{QStringLiteral("refresh 1 1")});
    // The source is gone now: a second rename of it is refused.
    EXPECT_FALSE(enter(d, QStringLiteral("Again")));
    // The request still names the old file, and the refusal tells the operator which one is
    // missing.
    EXPECT_TRUE(d.lblProblem->text().contains(QStringLiteral("Intro.YSQ")));
}

// Notes each sequence whose playbacks the rename asks to have checked again.
class RecoloursMaster final : public ShortcutsService {
public:
    void checkActivePlaybacks(const QString& sequence) override { recoloured << sequence; }
    QStringList recoloured;
};

// The MASTER button's sequence keeps its folders; a taken name, a name that
// leaves the Sequences folder or a folder that is not there is refused with
// the reason and changes nothing. Every button of the file follows it.
TEST(TextEntry, aMasterSequenceRenameMovesTheFileAndEveryButtonOfItButNeverOntoAnother) {
    TestShell t;
    auto& master = t.get().provide<ShortcutsService>(std::make_unique<RecoloursMaster>());
    ChannelModel& m = t.get().state;
    const QString folder = QDir(t.folder()).filePath(QStringLiteral("Sequences/Club/Main"));
    ASSERT_TRUE(touch(folder + QStringLiteral("/Intro.YSQ")));
    ASSERT_TRUE(touch(folder + QStringLiteral("/Intro.UQF")));
    ASSERT_TRUE(touch(folder + QStringLiteral("/Finale.YSQ")));
    // A button's file is one entry past its number: button 7 is entry 8 and button 3 is entry 4.
    m.masterShortcutFiles = QStringList(600, QString());
    m.masterShortcutFiles[8] = QStringLiteral("Club\\Main\\Intro.YSQ"); // button 7
    // A second button with the same file, which must follow the rename, and below it a button with
    // another file, which must not.
    m.masterShortcutFiles[13] = QStringLiteral("Club\\Main\\Intro.YSQ");
    m.masterShortcutFiles[9] = QStringLiteral("Club\\Main\\Finale.YSQ");
    // A copy that stays as it is when the model's list changes, so it can show later that no
    // refusal touched an entry.
    const QStringList before = m.masterShortcutFiles;
    Dialog d;
    textEntry::Request r;
    r.dialogMode = textEntry::renameSequence;
    r.masterButton = 7;
    d.setUp(r, QString(), QString(), textEntry::masterSequenceText(m.masterShortcutFiles[8]));
    EXPECT_EQ(d.Text1->text(), QStringLiteral("Club\\Main\\Intro"));
    struct Refusal { const char* typed; const char* why; };
    // Either slash is accepted and the answer always uses backslashes, so the first two cases give
    // the same text. A ".." is refused in the middle of a name as well as at its start, and a
    // folder that does not exist is reported, not created.
    const Refusal refusals[] = {
        {"Club\\Main\\Finale", "A sequence named Club\\Main\\Finale already exists."},
        {"Club/Main/Finale", "A sequence named Club\\Main\\Finale already exists."},
        {"..\\..\\Out", "A sequence name is a name below the Sequences folder, without \"..\" or \":\"."},
        {"Club\\..\\..\\Out", "A sequence name is a name below the Sequences folder, without \"..\" or \":\"."},
        {"C:\\Out", "A sequence name is a name below the Sequences folder, without \"..\" or \":\"."},
        {"Club\\Gone\\Intro", "There is no folder Club\\Gone in Sequences."},
        {"   ", "Please enter a name."},
    };
    for (const Refusal& c : refusals) {
        EXPECT_FALSE(enter(d, QString::fromLatin1(c.typed))) << c.typed;
        EXPECT_EQ(d.lblProblem->text(), QString::fromLatin1(c.why)) << c.typed;
        // Each reason has to appear twice: in the dialog's own label and as a message.
        EXPECT_EQ(t.prompts().messages.last(), QString::fromLatin1(c.why)) << c.typed;
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"Finale.YSQ", "Intro.UQF", "Intro.YSQ"}));
    EXPECT_EQ(m.masterShortcutFiles, before);
    EXPECT_FALSE(m.showChanged);
    EXPECT_TRUE(master.recoloured.isEmpty());

    // A blank inside the name is kept, and the text is typed without the extension, which the
    // stored entries get back.
    EXPECT_TRUE(enter(d, QStringLiteral("Club\\Main\\Walk In")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"Finale.YSQ", "Walk In.UQF", "Walk In.YSQ"}));
    EXPECT_EQ(m.masterShortcutFiles[8], QStringLiteral("Club\\Main\\Walk In.YSQ"));
    EXPECT_EQ(m.masterShortcutFiles[13], QStringLiteral("Club\\Main\\Walk In.YSQ"));
    EXPECT_EQ(m.masterShortcutFiles[9], QStringLiteral("Club\\Main\\Finale.YSQ"));
    EXPECT_TRUE(m.showChanged);
    // Two buttons hold the file, yet the check is asked for once, with the new name.
    EXPECT_EQ(master.recoloured, QStringList{QStringLiteral("Club\\Main\\Walk In.YSQ")});
    // A button that holds nothing has nothing to rename.
    r.masterButton = 3;
    d.setUp(r, QString(), QString(), QString());
    EXPECT_FALSE(enter(d, QStringLiteral("Any")));
    EXPECT_EQ(d.lblProblem->text(), QStringLiteral("The MASTER button holds no sequence any more."));
    // An entry from a hostile show file that leads out of the Sequences
    // folder renames nothing there.
    const QString outside = QDir(t.folder()).filePath(QStringLiteral("Outside.YSQ"));
    ASSERT_TRUE(touch(outside));
    // Both entries lead from Sequences to the same file in the test's folder, the second by way of
    // Club. The typed name is a good one, with its folder there and the name free, so only the
    // source can cause the refusal. The dialog is not set up again between entries: it has to read
    // the button's entry at the moment of OK.
    for (const char* entry : {"..\\Outside.YSQ", "Club/../../Outside.YSQ"}) {
        m.masterShortcutFiles[4] = QString::fromLatin1(entry); // button 3
        EXPECT_FALSE(enter(d, QStringLiteral("Club\\Main\\Moved"))) << entry;
        EXPECT_TRUE(d.lblProblem->text().endsWith(QStringLiteral("is not a name below the Sequences folder."))) << entry;
        EXPECT_TRUE(QFileInfo::exists(outside)) << entry;
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Moved.YSQ"))) << entry;
    }
}

// OK, labelled Browse, picks a schedule into the box and keeps the dialog;
// a cancelled choice leaves the pattern; Cancel, labelled Save, keeps the
// box's schedule as the slot's. The next use in another mode is labelled again.
TEST(TextEntry, aScheduleShortcutBrowsesForItsScheduleAndSaveKeepsIt) {
    TestShell t;
    ChannelModel& m = t.get().state;
    // Slot 5 is entry 4 of the list.
    m.tables.scheduleShortcutNames[4] = QStringLiteral("Old.YSC");
    Dialog d;
    textEntry::Request r;
    r.dialogMode = textEntry::editScheduleShortcut;
    r.slot = 5;
    d.setUp(r, QStringLiteral("Assign Schedule Shortcut"), QStringLiteral("Select Schedule"), QStringLiteral("Old.YSC"));
    EXPECT_EQ(d.OKButton->text(), QStringLiteral("Browse"));
    EXPECT_EQ(d.CancelButton->text(), QStringLiteral("Save"));
    // No file has been queued yet, so the file prompt ends as cancelled. The box then holds the
    // pattern that the prompt was opened with instead of Old.YSC.
    EXPECT_FALSE(enter(d, d.Text1->text()));
    ASSERT_EQ(t.prompts().fileRequests.size(), 1u);
    EXPECT_EQ(t.prompts().fileRequests[0].title, QStringLiteral("Select Schedule File"));
    EXPECT_EQ(t.prompts().fileRequests[0].folder, t.get().programFolder());
    EXPECT_EQ(t.prompts().fileRequests[0].fileName, QStringLiteral("*.YSC"));
    EXPECT_EQ(d.Text1->text(), QStringLiteral("*.YSC")) << "cancelled";
    // Saving the pattern keeps nothing.
    d.CancelButton->click();
    EXPECT_EQ(m.tables.scheduleShortcutNames[4], QStringLiteral("Old.YSC"));
    EXPECT_FALSE(m.showChanged);

    // Puts the old schedule back in the box, since the cancelled choice left the pattern there.
    d.setUp(r, QString(), QString(), QStringLiteral("Old.YSC"));
    const QString night = QDir(t.folder()).filePath(QStringLiteral("Night.YSC"));
    t.prompts().files.push_back(night);
    EXPECT_FALSE(enter(d, d.Text1->text())) << "Browse keeps the dialog open";
    EXPECT_EQ(d.Text1->text(), night);
    // The result must come from the next click: this button normally rejects, and here it has to
    // accept because it saves.
    d.setResult(0);
    d.CancelButton->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(m.tables.scheduleShortcutNames[4], night);
    EXPECT_TRUE(m.showChanged);
    EXPECT_TRUE(t.prompts().messages.isEmpty());

    // The same dialog object goes on to another mode, so labels left over from the schedule mode
    // would show here.
    r.dialogMode = textEntry::renameSequenceOnPlayback;
    d.setUp(r, QString(), QString(), QString());
    EXPECT_EQ(d.OKButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.CancelButton->text(), QStringLiteral("Cancel"));
}

// For these modes OK does nothing at all: no closing, no reason in the label and no message.
TEST(TextEntry, modesWithoutAnActionKeepTheDialogOpen) {
    TestShell t;
    Dialog d;
    for (const QString& mode : {textEntry::editMultiChasers, textEntry::renameDmxPilot}) {
        textEntry::Request r;
        r.dialogMode = mode;
        d.setUp(r, QString(), QString(), QStringLiteral("x"));
        EXPECT_FALSE(enter(d, QStringLiteral("Name"))) << mode.toStdString();
        EXPECT_TRUE(d.lblProblem->text().isEmpty());
    }
    EXPECT_TRUE(t.prompts().messages.isEmpty());
}

// The new show runs every step through the real show engine: one universe,
// no fixtures, saved under the name the operator gives.
class NewShow : public ::testing::Test {
protected:
    // Starts from a show that differs from an empty one in what the tests look at: 1024 channels,
    // two universes of 512, and one fixture. A new show that failed to reset them would be
    // noticed.
    void SetUp() override {
        show = &t.get().provide<ShowService>(std::make_unique<ShowEngine>());
        ChannelModel& m = t.get().state;
        channelModel::redimForMoreUniverses(1024);
        m.fixtureCount = 1;
        m.fixtureName[1] = QStringLiteral("Spot");
        configurations = QDir(t.folder()).filePath(QStringLiteral("Configurations"));
        // The shows are saved into this folder under the names the tests queue, so it has to exist
        // first.
        QDir().mkpath(configurations);
    }
    TestShell t;
    ShowEngine* show = nullptr;
    QString configurations;
};

TEST_F(NewShow, theConfirmationStartsAnEmptyShowUnderTheNewName) {
    DialogConfirm d;
    d.ask(confirmActions::newShowCaption, confirmActions::newShowText);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("VarnelDMX stage Lighting Controller"));
    // Queued before OK, because the button asks for the name and saves within the same call.
    t.prompts().files.push_back(configurations + QStringLiteral("/Gala.YCF"));
    d.OKButton_Click();
    const ChannelModel& m = t.get().state;
    EXPECT_FALSE(d.isVisible());
    // Down from the 1024 channels of the set-up to the one universe of a new show.
    EXPECT_EQ(m.totalChannels, 512);
    EXPECT_EQ(m.fixtureCount, 0);
    EXPECT_EQ(m.showFileName, QStringLiteral("Gala.YCF"));
    EXPECT_FALSE(m.showChanged);
    EXPECT_TRUE(QFile::exists(configurations + QStringLiteral("/Gala.YCF")));
}

TEST_F(NewShow, theNameOfAnExistingShowIsRefused) {
    const QString existing = configurations + QStringLiteral("/Club.YCF");
    ASSERT_TRUE(touch(existing));
    t.prompts().files.push_back(existing);
    // The prompt hands out the queued files in turn: the taken name first, then this one when New
    // Show asks again after its refusal.
    t.prompts().files.push_back(configurations + QStringLiteral("/Fresh.YCF"));
    EXPECT_TRUE(confirmActions::OKButton_Click(confirmActions::newShowText).close);
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The byte that touch wrote is still the whole content, so the refusal came before anything
    // was written.
    EXPECT_EQ(kept.readAll(), QByteArray("x")) << "the existing show is untouched";
    ASSERT_EQ(t.prompts().messages.size(), 1);
    EXPECT_TRUE(t.prompts().messages[0].startsWith(QStringLiteral("A show named Club already exists.")));
    EXPECT_EQ(t.get().state.showFileName, QStringLiteral("Fresh.YCF"));
}

// OK takes the question off the screen before New Show asks its own (the
// name, the refusal of a name in use); a question OK does not know stays.
TEST_F(NewShow, theAnsweredQuestionLeavesTheScreenBeforeTheNextIsAsked) {
    ASSERT_TRUE(touch(configurations + QStringLiteral("/Club.YCF")));
    t.prompts().files.push_back(configurations + QStringLiteral("/Club.YCF"));
    t.prompts().files.push_back(configurations + QStringLiteral("/Fresh.YCF"));
    DialogConfirm d;
    d.ask(confirmActions::newShowCaption, confirmActions::newShowText);
    ASSERT_TRUE(d.isVisible());
    std::vector<bool> shownWhileAsked;
    // Runs while each prompt is open and notes whether the question is still on the screen at that
    // moment; checking after the click would only see the end state.
    t.prompts().whileOpen = [&] { shownWhileAsked.push_back(d.isVisible()); };
    d.OKButton_Click();
    ASSERT_EQ(t.prompts().messages.size(), 1) << "the refusal";
    // Compared with a list of the same length holding only false. That also holds for an empty
    // list, so the count below is needed to show that prompts were really seen.
    EXPECT_EQ(shownWhileAsked, std::vector<bool>(shownWhileAsked.size(), false));
    EXPECT_GE(shownWhileAsked.size(), 3u) << "two names and the refusal";
    EXPECT_FALSE(d.isVisible());

    // This text matches no action, so OK must leave the question where it is.
    d.ask(confirmActions::newShowCaption, QStringLiteral("A question nobody asks"));
    d.OKButton_Click();
    EXPECT_TRUE(d.isVisible());
}

TEST(Confirmation, clearingAPlaybackLeavesTheFirstCurrentAndOtherQuestionsDoNothing) {
    TestShell t;
    auto& playback = t.get().provide<PlaybackService>(std::make_unique<RecordingPlayback>());
    t.get().state.currentPlayback = 4;
    EXPECT_EQ(confirmActions::clearSequenceCaption(), QStringLiteral("Playback 4"));
    // The action is chosen by the exact text of the question: the same words in lower case match
    // nothing, so the dialog stays open and the playback is not touched.
    EXPECT_FALSE(confirmActions::OKButton_Click(confirmActions::clearSequenceText.toLower()).close);
    EXPECT_TRUE(playback.calls.isEmpty());
    EXPECT_TRUE(confirmActions::OKButton_Click(confirmActions::clearSequenceText).close);
    // All three steps name playback 4, so the current playback may change to 1 only after the last
    // of them. The order matters too: the offer has to come before the steps are gone.
    EXPECT_EQ(playback.calls, (QStringList{QStringLiteral("offer 4"), QStringLiteral("clear 4"), QStringLiteral("hide 4")}));
    EXPECT_EQ(t.get().state.currentPlayback, 1);
}

// Steps nobody saved are offered first, as the quit offers them; Cancel
// there leaves the playback as it was.
TEST(Confirmation, clearingAPlaybackWithUnsavedStepsOffersThemFirst) {
    TestShell t;
    auto& playback = t.get().provide<PlaybackService>(std::make_unique<RecordingPlayback>());
    t.get().state.currentPlayback = 4;
    // Plays the operator's Cancel in the offer of unsaved steps.
    playback.goOn = false;
    // The question closes even so, because it has been answered; only the clear, the hide and the
    // change of current playback are left out.
    EXPECT_TRUE(confirmActions::OKButton_Click(confirmActions::clearSequenceText).close);
    EXPECT_EQ(playback.calls, QStringList{QStringLiteral("offer 4")});
    EXPECT_EQ(t.get().state.currentPlayback, 4);
}

TEST(ShutDown, askedRefusedAndGranted) {
    TestShell t;
    // The test shell's power service is the fake one, and the cast relies on that without a check.
    // The reference gives access to its recorded requests and its grant switch.
    auto& power = static_cast<FakeSystemPower&>(*t.get().power());
    // The answer has to be in place before the call, which asks at once and waits for it.
    t.prompts().answers = {msgBox::No};
    EXPECT_FALSE(ReBoot::confirmAndShutDown());
    EXPECT_TRUE(power.requests.empty()) << "No asks nothing of the system";
    EXPECT_EQ(t.prompts().messages, QStringList{ReBoot::askText});

    // Refused: said, and the console keeps running.
    power.grant = false;
    t.prompts().answers = {msgBox::Yes};
    EXPECT_FALSE(ReBoot::confirmAndShutDown());
    // The only request so far is this one, since the No above made none. The list keeps growing,
    // so the granted attempt below makes it two.
    EXPECT_EQ(power.requests, std::vector<bool>{true});
    EXPECT_EQ(t.prompts().messages.last(), QStringLiteral("The computer could not be shut down: Access denied"));

    power.grant = true;
    t.prompts().answers = {msgBox::Yes};
    EXPECT_TRUE(ReBoot::confirmAndShutDown());
    EXPECT_EQ(power.requests, (std::vector<bool>{true, true}));
}

// Notes which wizard was opened and how, in order; nothing is really shown.
class RecordingShortcuts final : public ShortcutsService {
public:
    void showMultiWizard(const QString& mode) override { opened.append(QStringLiteral("multi:") + mode); }
    void showSequenceWizard(bool afresh) override { opened.append(afresh ? QStringLiteral("sequence afresh") : QStringLiteral("sequence")); }
    void showAutoPilotWizard() override { opened.append(QStringLiteral("auto pilot")); }
    QStringList opened;
};

// Counts the switches to playback mode; tests compare the running total, not the change since the
// last click.
class RecordingMasters final : public MastersService {
public:
    void cmdPlaybackMode_Click() override { ++playbackMode; }
    int playbackMode = 0;
};

TEST(StartWizard, startOpensTheChosenWizard) {
    TestShell t;
    auto& pages = t.get().provide<ShortcutsService>(std::make_unique<RecordingShortcuts>());
    auto& masters = t.get().provide<MastersService>(std::make_unique<RecordingMasters>());
    frmStartWizard w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Task"));
    // Each picture is the face of the button its row makes, as the page
    // shows it running: not an empty box.
    const char* const running[3] = {"#00a000", "#0000c0", "#0000c0"};
    // One pixel at the centre of each picture is enough to tell the running colour of its button
    // from an empty box.
    for (int i = 0; i < 3; ++i) {
        const QImage picture = w.images[i]->grab().toImage();
        EXPECT_EQ(picture.pixelColor(picture.rect().center()), QColor(QLatin1String(running[i]))) << i;
    }
    // On the dark window the chosen option's mark can be seen.
    w.show();
    // The findings are joined into one text, so a failure prints what is wrong and with which
    // controls, not just how many there were. The window is shown first because the check reads it
    // as drawn.
    EXPECT_EQ(layoutCheck::problems(w).join(QLatin1Char('\n')).toStdString(), "");
    // The first choice is the one selected at first; a picture selects its wizard.
    EXPECT_TRUE(w.optWizardType[frmStartWizard::sequenceButton]->isEnabled());
    EXPECT_TRUE(w.optWizardType[frmStartWizard::sequenceButton]->isChecked());
    // Clicking the picture has to move the choice away from the sequence wizard, or Start would
    // open that one.
    w.image_Click(frmStartWizard::multiButton);
    w.cmdStart_Click();
    EXPECT_EQ(pages.opened, QStringList{QStringLiteral("multi:")});
    // The multi wizard needs playback mode, so Start asks for it once here as well as opening the
    // wizard.
    EXPECT_EQ(masters.playbackMode, 1);
    EXPECT_FALSE(w.isVisible());
    // The auto-pilot wizard too brings the pages on screen for its buttons.
    w.image_Click(frmStartWizard::autoPilotButton);
    w.cmdStart_Click();
    // The total is now 2: one switch for the multi wizard and one for the auto pilot.
    EXPECT_EQ(masters.playbackMode, 2);
    // The sequence wizard starts afresh, and leaves the mode as it is.
    w.image_Click(frmStartWizard::sequenceButton);
    w.cmdStart_Click();
    EXPECT_EQ(pages.opened, (QStringList{QStringLiteral("multi:"), QStringLiteral("auto pilot"),
                                         QStringLiteral("sequence afresh")}));
    // Still 2: opening the sequence wizard added no switch.
    EXPECT_EQ(masters.playbackMode, 2);
}

} // namespace
