// Page management and button files: duplicate, rename and delete pages with
// their assignments; delete, rename, copy and move buttons with their
// companion files.

#include "platform/prompts.h"
#include "presets/presetsEngine.h"
#include "shell/channelModel.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/patchModel.h"
#include "shell/services/controlService.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/shortcutsTestSupport.h"
#include "shortcuts/ui/shortcutsServiceImpl.h"
#include "show/showEngine.h"
#include "show/showTestSupport.h"

#include <QFileInfo>
#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// A binding is kept here in both directions, under a section named after the key and under one
// named after the button or page. The tests look at both sides because a rename or delete has to
// change them together.
QString keyboardIni(PagesShell& t) { return t.showFolder() + "/keyboardShortcuts.ini"; }
// A missing entry reads as an empty string, so the checks against "" below mean that the entry is
// gone or blank.
QString read(const QString& file, const QString& section, const QString& key) {
    return miscGlobalFunctions::readIniValue(file, section, key, QString());
}
// Key K presses button on page, both ways; key P selects the page.
void assignKey(PagesShell& t, const QString& key, const QString& page, const QString& button) {
    // With K, Intro and Chase this gives section K the entries Intro=Chase and ChaseTrigger=0, and
    // section Chase the entry Intro=K. The trigger entry is named after the button, not the page,
    // which decides which kind of rename has to move it.
    miscGlobalFunctions::writeIniValue(keyboardIni(t), key, page, button);
    miscGlobalFunctions::writeIniValue(keyboardIni(t), key, button + "Trigger", QStringLiteral("0"));
    miscGlobalFunctions::writeIniValue(keyboardIni(t), button, page, key);
}
// The way back is stored in a section named after the page, under an entry of the same name: P and
// Intro give PageName=Intro in section P and Intro=P in section Intro.
void assignPageKey(PagesShell& t, const QString& key, const QString& page) {
    miscGlobalFunctions::writeIniValue(keyboardIni(t), key, "PageName", page);
    miscGlobalFunctions::writeIniValue(keyboardIni(t), page, page, key);
}
bool exists(const QString& path) { return QFileInfo::exists(path); }

TEST(PageManagement, DuplicateCopiesFilesButNoAssignment) {
    PagesShell t;
    t.put("Intro", "Chase.YSQ");
    t.put("Intro", "pageSetting.ini", "[Chase]\r\nx=600\r\n");
    assignKey(t, "K", "Intro", "Chase");
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    ASSERT_TRUE(pages.start());
    // Duplicate works on the current page, which after start is Intro, the one page there is.
    pages.clkDuplicatePage_Click();
    EXPECT_EQ(pages.pages, (QStringList{"Intro", "Intro Copy"}));
    EXPECT_TRUE(exists(t.showFolder() + "/Intro Copy/Chase.YSQ"));
    EXPECT_TRUE(exists(t.showFolder() + "/Intro Copy/pageSetting.ini"));
    // Both the files and the settings are copied, but key K stays with the original's button.
    EXPECT_EQ(t.get().control().getMyKeyboardShortcut("Intro Copy", "Chase"), "");
    EXPECT_EQ(pages.currentPage, "Intro");
    // The original is still current, so the second duplicate aims at "Intro Copy" again. That name
    // is now taken, and the answer is a message instead of another page.
    pages.clkDuplicatePage_Click();
    EXPECT_TRUE(t.prompts().messages.last().startsWith("Error Duplicating Page:"));
}

// The page Intro with a button Chase on key K and its own key P.
class AssignedPage : public ::testing::Test {
protected:
    // Files and bindings are written before start, which reads the show's pages. A failed
    // assertion here also keeps the test body from running on a half-built page.
    void SetUp() override {
        t.put("Intro", "Chase.YSQ");
        assignKey(t, "K", "Intro", "Chase");
        assignPageKey(t, "P", "Intro");
        ASSERT_TRUE(pages.start());
    }
    // Members are constructed in the order they are declared, so the shell must stay above the
    // reference that is taken from it.
    PagesShell t;
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
};

TEST_F(AssignedPage, RenameFitsTheNameAndCarriesPageAndButtonKeys) {
    // Answers are queued before the click, because the click asks for the name while it runs. The
    // dot and the slash in this one come out as a comma and an ampersand.
    t.prompts().inputs.push_back("Act 1.2/Encore");
    pages.clkRenamePage_Click();
    EXPECT_EQ(pages.pages, QStringList{"Act 1,2&Encore"});
    EXPECT_EQ(pages.currentPage, "Act 1,2&Encore");
    EXPECT_EQ(pages.currentPageButtonCount, 1);
    // In the key's section the entry named after the page has to move to the new name, and the old
    // entry must go, or K would still point at a page that no longer exists. ChaseTrigger stays as
    // it was, since the button kept its name.
    EXPECT_EQ(read(keyboardIni(t), "K", "Act 1,2&Encore"), "Chase");
    EXPECT_EQ(read(keyboardIni(t), "K", "ChaseTrigger"), "0");
    EXPECT_EQ(read(keyboardIni(t), "K", "Intro"), "");
    // The caption is the page name followed by its key in brackets, so it also shows that the page
    // key was found under the new name.
    EXPECT_EQ(pages.tabCaption(1), "Act 1,2&Encore(P)");
    EXPECT_EQ(read(keyboardIni(t), "P", "PageName"), "Act 1,2&Encore");
}

TEST(PageManagement, RenameOntoAnExistingPageOrWithNoAnswerChangesNothing) {
    // The null string stands for a question that got no answer. Each answer gets a fresh shell, so
    // one case cannot lean on what the other left behind.
    for (const QString& answer : {QStringLiteral("Other"), QString()}) {
        PagesShell t;
        t.put("Intro", "Chase.YSQ");
        t.page("Other");
        ShortcutPages& pages = t.get().engine<ShortcutPages>();
        ASSERT_TRUE(pages.start());
        t.prompts().inputs.push_back(answer);
        pages.clkRenamePage_Click();
        EXPECT_EQ(pages.pages, (QStringList{"Intro", "Other"}));
        EXPECT_TRUE(exists(t.showFolder() + "/Intro/Chase.YSQ"));
        // The question itself is recorded as a message. Finding it alone shows that neither a
        // taken name nor a missing answer adds an error message.
        EXPECT_EQ(t.prompts().messages, QStringList{"Please Enter New Name For Page"});
    }
}

TEST(PageManagement, NamesTheShowsSettingsCannotKeepAreRefusedForNewAndRenamedPages) {
    // These names hold an equals sign or a closing bracket, or begin with a semicolon or an
    // opening bracket. Such characters have a meaning of their own in an ini file, where page
    // names serve as section and entry names.
    for (const QString& answer : {QStringLiteral("A=B"), QStringLiteral("Act]"), QStringLiteral(";Act"), QStringLiteral("[Act")}) {
        SCOPED_TRACE(answer.toStdString());
        PagesShell t;
        t.put("Intro", "Chase.YSQ");
        ShortcutPages& pages = t.get().engine<ShortcutPages>();
        ASSERT_TRUE(pages.start());
        t.prompts().inputs.push_back(answer);
        pages.clkRenamePage_Click();
        // The prefixes here and below are the program's exact texts, spelling included. They tell
        // which of the two paths refused the name, while the reason after the prefix begins alike
        // in both.
        EXPECT_TRUE(t.prompts().messages.last().startsWith("Error Renameing Page: The name")) << t.prompts().messages.last().toStdString();
        t.prompts().inputs.push_back(answer);
        // Tab 0 asks for a new page, while tabs from 1 upward select existing ones. The answer is
        // queued again because the rename used up the first.
        pages.cmdPages_Click(0);
        EXPECT_TRUE(t.prompts().messages.last().startsWith("CmdPAges:The name")) << t.prompts().messages.last().toStdString();
        EXPECT_EQ(pages.pages, QStringList{"Intro"});
        // The folder is checked besides the list, so that a refused name cannot leave an empty
        // directory that a later load would take for a page.
        EXPECT_EQ(QDir(t.showFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Intro"});
    }
}

TEST_F(AssignedPage, DeleteRemovesButtonAssignmentsButKeepsThePageKey) {
    // This is the answer to the question whether the page should really go.
    t.prompts().answers.push_back(msgBox::Yes);
    pages.deleteCurrentPage();
    EXPECT_FALSE(exists(t.showFolder() + "/Intro"));
    // Intro was the only page, so deleting it leaves a fresh "Page 1", and the show is not left
    // without a page to stand on.
    EXPECT_EQ(pages.pages, QStringList{"Page 1"});
    EXPECT_EQ(pages.currentPage, "Page 1");
    EXPECT_EQ(read(keyboardIni(t), "K", "Intro"), "");
    EXPECT_EQ(read(keyboardIni(t), "Chase", "Intro"), "");
    // The button's entries are gone in both directions, but the page's own section still names P.
    EXPECT_EQ(read(keyboardIni(t), "Intro", "Intro"), "P");
}

TEST(PageManagement, DeleteAllPagesEmptiesTheNewShowsOwnFolder) {
    PagesShell t;
    t.put("Old show page", "A.YSQ");
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    // Start runs while the old show is current, so the tabs hold "Old show page". Only then does
    // the show name change, which makes the tabs and the folder to be emptied disagree.
    ASSERT_TRUE(pages.start());
    // The new show's folder holds pages the tabs do not name.
    t.get().state.showName = "Fresh";
    QDir(t.folder()).mkpath("Sequences/Fresh/Stale");
    writeWholeFile(t.folder() + "/Sequences/Fresh/Stale/X.YSQ", "x");
    writeWholeFile(t.folder() + "/Sequences/Fresh/shortcutsStatus.ini", "x");
    QStringList trashed;
    pages.trash = [&](const QString& path) {
        trashed << QFileInfo(path).fileName();
        return QDir(path).exists() ? QDir(path).removeRecursively() : QFile::remove(path);
    };
    pages.deleteAllPages();
    trashed.sort();
    // X.YSQ is not in the list because its folder was handed over as one item. The list is sorted
    // first, so the test does not depend on the order of deletion.
    EXPECT_EQ(trashed, (QStringList{"Stale", "shortcutsStatus.ini"}));
    EXPECT_EQ(pages.pages, QStringList{"Page 1"});
    // The shell's show folder still means the folder of the show it began with, not that of Fresh.
    EXPECT_TRUE(exists(t.showFolder() + "/Old show page/A.YSQ")); // the previous show is untouched
}

// Deleting every page sends them to the desktop's trash, whole, with the
// place each came from. A test run has a trash of its own, inside its
// temporary folders (tests/support/testMain.cpp), not in the folder it runs
// from or the user's.
TEST(PageManagement, DeletedPagesGoToTheDesktopsTrash) {
    PagesShell t;
    t.put("Main", "A.YSQ", "a");
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    ASSERT_TRUE(pages.start());
    pages.deleteAllPages();
    EXPECT_FALSE(exists(t.showFolder() + "/Main"));
    // A desktop trash keeps the items under files and a record for each under info. With the
    // variable unset this path would be "/Trash" and the next assertion would stop the test.
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
    ASSERT_TRUE(trash.startsWith(QDir::tempPath() + "/")) << trash.toStdString();
    // The sequence lies below Main in the trash, so the folder went there as one item, and a
    // single info record holds the path it came from.
    EXPECT_EQ(readWholeFile(trash + "/files/Main/A.YSQ"), "a");
    EXPECT_TRUE(readWholeFile(trash + "/info/Main.trashinfo").contains("Path=" + QFile::encodeName(t.showFolder() + "/Main")))
        << readWholeFile(trash + "/info/Main.trashinfo").toStdString();
}

// New Show on a program folder of three shows, each with three buttons on
// Page 1 (their places and states) and the presets the preset engine made
// for its rig: the fresh folder's own newConfiguration and Club, in
// Configurations, and Gig, whose file is kept in a folder of its own. Its
// name not given (Cancel in "Name and Save Show/Configuration File"), no
// file of any show is touched, whatever the show being left is named, and
// the page shown stays; named, New Show empties only the folders of the name
// given. A name one of them holds, given in another folder or in another
// letter case, is refused and asked for again: the new show's pages and
// presets are emptied under its name in the program folder, where the look-
// ups match any case, so that show's would go.
TEST(PageManagement, NewShowLeavesThePagesOfEveryShowButItsOwnOnTheDisk) {
    // This list and the next run in parallel: the place of a name here finds its file there, so an
    // entry added to one needs its partner at the same place in the other.
    const QStringList shows = {QStringLiteral("newConfiguration"), QStringLiteral("Club"), QStringLiteral("Gig")};
    const QStringList showFiles = {QStringLiteral("/Configurations/newConfiguration.YCF"),
                                   QStringLiteral("/Configurations/Club.YCF"), QStringLiteral("/Elsewhere/Gig.YCF")};
    // One way of leaving a show: the show that is current, the answers given to the file dialog in
    // turn, the show name expected afterwards, and how many of the answers are refused.
    struct Case {
        const char* leaving;
        QStringList answers; // below the program folder; empty: the dialog cancelled
        const char* showAfter;
        int refused;
    };
    // In the fifth case, Club is left. "Elsewhere/club" and "Configurations/CLUB" both match Club
    // apart from case and are refused, then Premiere is taken: three dialogs, two refusals, and
    // Premiere is the current show. Where the last answer is empty the dialog is cancelled, and
    // the show being left stays current.
    const Case cases[] = {
        {"newConfiguration", {""}, "newConfiguration", 0},
        {"Club", {""}, "Club", 0},
        {"newConfiguration", {"Configurations/Premiere"}, "Premiere", 0},
        {"newConfiguration", {"Elsewhere/Club", ""}, "newConfiguration", 1},
        {"Club", {"Elsewhere/club", "Configurations/CLUB", "Configurations/Premiere"}, "Premiere", 2},
        {"newConfiguration", {"Configurations/gig", "Elsewhere/GIG.ycf", ""}, "newConfiguration", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.leaving) + " left, named " +
                     c.answers.join(QStringLiteral(", then ")).toStdString());
        PagesShell t;
        registerShortcuts(t.get());
        ChannelModel& m = t.get().state;
        auto& presets = t.get().provide<PresetsService>(std::make_unique<PresetsEngine>());
        ShowEngine show;
        patchFixtures(m, 1, QStringLiteral("Spot"),
                      {QStringLiteral("shutter"), QStringLiteral("dimmer"), QStringLiteral("red"),
                       QStringLiteral("green"), QStringLiteral("blue")},
                      1, 2);
        // The name given to this range matters further down, where each show must have a Strobe
        // preset beside Open in its Shutter folder.
        m.lightClass(1).setProperties(2, 2, QStringLiteral("Strobe")); // the shutter's second range
        m.lightClass(1).setFrom(2, 2, 128);
        m.lightClass(1).setToo(2, 2, 255);
        patchModel::refreshLoadedFixtureTypes();
        // Gig is saved into this folder, so it has to exist before the loop over the shows.
        ASSERT_TRUE(QDir(t.folder()).mkpath(QStringLiteral("Elsewhere")));
        for (const QString& name : shows) {
            // The show is saved before it has pages: a save under a name
            // that has pages asks before it replaces them.
            const QString file = t.folder() + showFiles[shows.indexOf(name)];
            // The two shows in Configurations are saved under the file name set in the model, with
            // no dialog answer. Gig goes through the file dialog, which is how its file comes to
            // lie in another folder.
            if (file.contains(QStringLiteral("/Configurations/"))) {
                m.showFileName = name + QStringLiteral(".YCF");
                ASSERT_TRUE(show.saveConfiguration(false, false, false));
            } else {
                t.prompts().files.push_back(file);
                ASSERT_TRUE(show.saveConfiguration(true, true, false));
            }
            const QString folder = t.folder() + QStringLiteral("/Sequences/") + name;
            // The three buttons are written straight to the disk as sequence files. With the page
            // settings and the status file that makes five files below Sequences for each show.
            for (const char* button : {"Look 1", "Look 2", "Look 3"})
                ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Page 1")) &&
                            writeWholeFile(folder + QStringLiteral("/Page 1/") + QLatin1String(button) + QStringLiteral(".YSQ"),
                                           PagesShell::sequenceBytes(1, 1)));
            writeWholeFile(folder + QStringLiteral("/Page 1/pageSetting.ini"), "[Look 1]\r\nx=600\r\ny=300\r\n");
            writeWholeFile(folder + QStringLiteral("/shortcutsStatus.ini"), "[Page 1]\r\nLook 1=on\r\n");
            // The presets go under the name of the current show, so this has to run after the save
            // that made the show current and before the next pass changes it.
            presets.regeneratePalettes();
        }
        // The loop leaves Gig current, so the show this case starts from is made current again.
        // This happens before the first snapshot, and what the save writes is therefore not
        // counted as a change.
        m.showFileName = QLatin1String(c.leaving) + QStringLiteral(".YCF");
        ASSERT_TRUE(show.saveConfiguration(false, false, false));
        ShortcutPages& pages = t.get().engine<ShortcutPages>();
        ASSERT_TRUE(pages.start());
        // Three buttons prove that the page of the show being left is loaded. The comparison after
        // the cancel rests on this number.
        ASSERT_EQ(pages.currentPageButtonCount, 3);
        // Every file of the three shows, with its bytes: the show files,
        // the pages and the presets.
        const auto files = [&] {
            // The map's keys are paths below the program folder, such as "/Sequences/Club/Page
            // 1/Look 1.YSQ". Two snapshots can then be compared by key, whatever order the
            // directory walk returns.
            std::map<QString, QByteArray> all;
            for (const QString& file : showFiles) all[file] = readWholeFile(t.folder() + file);
            for (const QString& name : shows)
                for (const char* kept : {"/Sequences/", "/Palettes/"}) {
                    // Hidden files are asked for explicitly, since the walk would otherwise skip
                    // them and a change to one would go unnoticed.
                    QDirIterator it(t.folder() + QLatin1String(kept) + name, QDir::Files | QDir::Hidden,
                                    QDirIterator::Subdirectories);
                    while (it.hasNext()) {
                        const QString path = it.next();
                        all[path.mid(t.folder().size())] = readWholeFile(path);
                    }
                }
            return all;
        };
        const std::map<QString, QByteArray> before = files();
        // Without the presets on the disk the later comparison would pass while proving nothing
        // about them, so their presence is asserted first.
        for (const QString& name : shows)
            for (const char* preset : {"Open", "Strobe"})
                ASSERT_EQ(before.count(QStringLiteral("/Palettes/%1/Shutter/%2.USF").arg(name, QLatin1String(preset))),
                          1u)
                    << name.toStdString() << " " << preset;
        // For each show there are five files below Sequences and two presets, and each has its
        // show file: 3 * 7 + 3 = 24.
        ASSERT_EQ(before.size(), 3u * (5u + 2u) + 3u) << "each show's pages, presets and file";

        // Saving Gig has already used the file dialog, so the requests and messages of the setup
        // are dropped before New Show's own are counted.
        t.prompts().fileRequests.clear();
        t.prompts().messages.clear();
        // An empty answer is passed on as it is. Prefixed with the program folder it would be a
        // path and no longer a cancelled dialog.
        for (const QString& answer : c.answers)
            t.prompts().files.push_back(answer.isEmpty() ? answer : t.folder() + QLatin1Char('/') + answer);
        show.startNewShow();
        // One dialog for each answer means that a refusal asks again and that nothing is asked
        // after an accepted name or a cancel.
        EXPECT_EQ(t.prompts().fileRequests.size(), size_t(c.answers.size()));
        for (const FileDialogRequest& asked : t.prompts().fileRequests)
            EXPECT_EQ(asked.title, QStringLiteral("Name and Save Show/Configuration File"));
        const std::map<QString, QByteArray> after = files();
        for (const auto& [file, bytes] : before) {
            const auto now = after.find(file);
            EXPECT_TRUE(now != after.end() && now->second == bytes) << file.toStdString() << " changed";
        }
        // The loop above finds files lost or changed, and the equal size rules out files added to
        // the three shows. Premiere's own folders are outside the snapshot and do not count.
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(t.prompts().messages.size(), c.refused) << t.prompts().messages.join('|').toStdString();
        for (const QString& said : t.prompts().messages)
            EXPECT_TRUE(said.startsWith(QStringLiteral("A show named ")) &&
                        said.endsWith(QStringLiteral("Please give the new show a name of its own.")))
                << said.toStdString();
        EXPECT_EQ(m.showName, QLatin1String(c.showAfter));
        // A refused name can still end in a cancel, so the last answer decides the outcome and not
        // the number of refusals.
        const bool cancelled = c.answers.last().isEmpty();
        // The page is called "Page 1" in both outcomes, so the button count is what tells the old
        // page from the new empty one.
        EXPECT_EQ(pages.currentPageButtonCount, cancelled ? 3 : 0);
        EXPECT_EQ(pages.pages, QStringList{QStringLiteral("Page 1")});
    }
}

// Two pages that both hold a button Chase with a companion events file, each with different
// contents, so a test can tell from the bytes which page a file came from. Chase on Main also has
// a stored position and key K.
class ButtonFiles : public ::testing::Test {
protected:
    void SetUp() override {
        t.put("Main", "Chase.YSQ", "chase");
        t.put("Main", "Chase.UQF", "events");
        t.put("Main", "Other.YSQ", "other");
        t.put("Second", "Chase.YSQ", "old chase");
        t.put("Second", "Chase.UQF", "old events");
        t.put("Main", "pageSetting.ini", "[Chase]\r\nx=600\r\ny=300\r\n");
        assignKey(t, "K", "Main", "Chase");
        ASSERT_TRUE(pages.start());
        // The button commands act on the current name and index, which a click would have set.
        // Button numbers start at 1, and Chase comes before Other on Main, so the two values must
        // agree as they do here.
        pages.currentButtonName = "Chase";
        pages.currentButtonIndex = 1;
    }
    QString mainFile(const QString& name) const { return t.showFolder() + "/Main/" + name; }
    PagesShell t;
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
};

TEST_F(ButtonFiles, DeleteKeepsEverythingWhenTheTrashRefuses) {
    // A result of false means that the item could not be moved to the trash.
    pages.trash = [](const QString&) { return false; };
    // The question is answered with Yes, so it is the trash and not the user that stops the
    // deletion. The companion, the position and the key must then outlive the attempt, or the
    // button would remain without them.
    t.prompts().answers.push_back(msgBox::Yes);
    pages.clkDeleteShortcut_Click();
    EXPECT_TRUE(exists(mainFile("Chase.YSQ")));
    EXPECT_TRUE(exists(mainFile("Chase.UQF")));
    EXPECT_EQ(read(mainFile("pageSetting.ini"), "Chase", "x"), "600");
    EXPECT_EQ(read(keyboardIni(t), "Chase", "Main"), "K");
}

TEST_F(ButtonFiles, DeleteRemovesFilesPositionAndKeyOnceTheSequenceIsGone) {
    QStringList trashed;
    pages.trash = [&](const QString& path) {
        trashed << QFileInfo(path).fileName();
        return QFile::remove(path);
    };
    t.prompts().answers.push_back(msgBox::Yes);
    pages.clkDeleteShortcut_Click();
    // Only the sequence passes through the trash. The companion file is gone as well, but it was
    // removed without being handed over.
    EXPECT_EQ(trashed, QStringList{"Chase.YSQ"});
    EXPECT_FALSE(exists(mainFile("Chase.UQF")));
    EXPECT_EQ(read(mainFile("pageSetting.ini"), "Chase", "x"), "");
    EXPECT_EQ(read(keyboardIni(t), "K", "Main"), "");
    // Other is still on the page, and the count follows the deletion without a new start.
    EXPECT_EQ(pages.currentPageButtonCount, 1);
}

TEST_F(ButtonFiles, RenameMovesCompanionPositionAndKeyAndRefusesUnfitNames) {
    struct Case { QString answer; QString problemStart; };
    // Each name is refused for a reason of its own. "3", for one, would share its section in
    // pageSetting.ini with the third group, as groups are kept there under their numbers, and
    // "Other" already exists on the page.
    for (const Case& c : {Case{"3", "Error Renaming Button:"}, Case{"ReleaseorStack", "Error Renaming Button:"},
                          Case{"Other", "Error Renaming Button:"}, Case{"C:evil", "Error Renaming Button:"},
                          // The button's states, timers and keys could not be kept under these.
                          Case{"A=B", "Error Renaming Button:The name \"A=B\" cannot hold"},
                          Case{"X]", "Error Renaming Button:The name \"X]\" cannot hold"},
                          Case{";X", "Error Renaming Button:"}, Case{"[X", "Error Renaming Button:"},
                          Case{QString::fromUtf8("\u03a9mega"), "Error Renaming Button:The name \"\u03a9mega\" holds a character"},
                          // Keys are kept under sections named after them, and a
                          // binding of key "a" would overwrite button "A"'s.
                          Case{"A", "Error Renaming Button:The name \"A\" would be read as a key"},
                          Case{"spacebar", "Error Renaming Button:The name \"spacebar\" would be read as a key"}}) {
        t.prompts().inputs.push_back(c.answer);
        // The selection is set again for each name, so that each attempt starts from Chase
        // whatever the one before did to it.
        pages.currentButtonName = "Chase";
        pages.clkRenameShortcut_Click();
        EXPECT_TRUE(t.prompts().messages.last().startsWith(c.problemStart)) << c.answer.toStdString();
        EXPECT_TRUE(exists(mainFile("Chase.YSQ"))) << c.answer.toStdString();
    }
    pages.currentButtonName = "Chase";
    // Playback 3 is made to hold the file about to be renamed. It has to be cleared, because the
    // path it was loaded from no longer exists afterwards.
    t.playback->loaded[3] = mainFile("Chase.YSQ");
    // Both dots and the slash are replaced, giving ",,&Up,Beat". The answer thus becomes a plain
    // file name in the page's folder and does not lead to the folder above.
    t.prompts().inputs.push_back("../Up.Beat");
    pages.clkRenameShortcut_Click();
    EXPECT_TRUE(exists(mainFile(",,&Up,Beat.YSQ")));
    EXPECT_TRUE(exists(mainFile(",,&Up,Beat.UQF")));
    EXPECT_FALSE(exists(mainFile("Chase.YSQ")));
    EXPECT_EQ(t.playback->cleared, std::vector<int32_t>{3});
    EXPECT_EQ(read(mainFile("pageSetting.ini"), ",,&Up,Beat", "x"), "600");
    EXPECT_EQ(read(keyboardIni(t), ",,&Up,Beat", "Main"), "K");
    EXPECT_EQ(read(keyboardIni(t), "K", "Main"), ",,&Up,Beat");
}

// A MIDI binding follows its button and page to their new names with the
// channel a message must carry and the button's bump trigger; a binding
// written before the channel entry existed gains it.
TEST_F(ButtonFiles, RenamesCarryMidiBindingsWithTheirChannelAndTrigger) {
    const QString midi = t.showFolder() + "/MIDIShortcuts.ini";
    // No Channel entry is written in either section, which makes both bindings old ones. The part
    // after the comma is the channel that the renames must add: 1 for "60,1" and 33 for "48,33".
    miscGlobalFunctions::writeIniValue(midi, "60,1", "Main", "Other");
    miscGlobalFunctions::writeIniValue(midi, "60,1", "OtherTrigger", "0");
    miscGlobalFunctions::writeIniValue(midi, "Other", "Main", "60,1");
    miscGlobalFunctions::writeIniValue(midi, "48,33", "PageName", "Main");
    miscGlobalFunctions::writeIniValue(midi, "Main", "Main", "48,33");
    // Other is the second button on Main. Name and index are changed together, since the fixture
    // had selected Chase.
    pages.currentButtonName = "Other";
    pages.currentButtonIndex = 2;
    t.prompts().inputs.push_back("Strobe");
    pages.clkRenameShortcut_Click();
    EXPECT_EQ(read(midi, "60,1", "Main"), "Strobe");
    // The trigger entry carries the button's name, so it has to be renamed along with the value
    // that names the button.
    EXPECT_EQ(read(midi, "60,1", "StrobeTrigger"), "0");
    EXPECT_EQ(read(midi, "60,1", "Channel"), "1");
    EXPECT_EQ(read(midi, "Strobe", "Main"), "60,1");
    EXPECT_EQ(read(midi, "Other", "Main"), "");

    // The page rename runs on the bindings the button rename has just written, so the two must
    // also work one after the other.
    t.prompts().inputs.push_back("Act");
    pages.clkRenamePage_Click();
    ASSERT_EQ(pages.currentPage, "Act");
    EXPECT_EQ(read(midi, "48,33", "PageName"), "Act");
    EXPECT_EQ(read(midi, "48,33", "Channel"), "33");
    EXPECT_EQ(read(midi, "Act", "Act"), "48,33");
    // Only the entry named after the page moves this time. StrobeTrigger depends on the button
    // alone and stays in place.
    EXPECT_EQ(read(midi, "60,1", "Act"), "Strobe");
    EXPECT_EQ(read(midi, "60,1", "StrobeTrigger"), "0");
}

TEST_F(ButtonFiles, SamePageCopiesTakeTheFirstFreeNumber) {
    // There is one answer for each copy. No keeps the original, so the button is copied and not
    // moved.
    t.prompts().answers = {msgBox::No, msgBox::No};
    ASSERT_TRUE(pages.copyMoveButton("Main", "Chase", "Main"));
    ASSERT_TRUE(pages.copyMoveButton("Main", "Chase", "Main"));
    // Numbering starts at 2, as the original counts as the first. With "Chase 2" taken, the second
    // copy becomes "Chase 3", and the companion file gets the same number.
    EXPECT_EQ(readWholeFile(mainFile("Chase 2.YSQ")), "chase");
    EXPECT_EQ(readWholeFile(mainFile("Chase 3.UQF")), "events");
    EXPECT_TRUE(exists(mainFile("Chase.YSQ")));
    EXPECT_EQ(pages.currentButtonName, "Chase 3");
    EXPECT_TRUE(pages.flashButton);
    // The copy does not inherit the original's stored 600. It is placed like a new button, and x
    // holds the distance from the top, hence the window height.
    EXPECT_EQ(read(mainFile("pageSetting.ini"), "Chase 3", "x"), QString::number(pages.windowHeight - 1200));
}

// A page named by a number is a page like any other: it is offered as the
// target of a copy and takes the button.
TEST_F(ButtonFiles, APageNamedByANumberTakesACopy) {
    t.page("12");
    // The page was added after start, so the list of pages has to be read again before it can be a
    // target.
    pages.loadPageButtons();
    ASSERT_TRUE(pages.pages.contains("12"));
    t.prompts().answers = {msgBox::No};
    ASSERT_TRUE(pages.copyMoveButton("Main", "Chase", "12"));
    EXPECT_EQ(readWholeFile(t.showFolder() + "/12/Chase.YSQ"), "chase");
    EXPECT_EQ(pages.currentPage, "12");
}

TEST_F(ButtonFiles, ReplacingAButtonOnAnotherPageAsksFirstAndLeavesNoStaleEvents) {
    // With its companion gone, the source has nothing to write over the target's events file.
    // Unless the copy removes that file, the old events would stay beside the new sequence.
    QFile::remove(mainFile("Chase.UQF"));
    // This No answers the question about replacing, so the call returns false and the target keeps
    // its bytes.
    t.prompts().answers = {msgBox::No};
    EXPECT_FALSE(pages.copyMoveButton("Main", "Chase", "Second"));
    EXPECT_EQ(readWholeFile(t.showFolder() + "/Second/Chase.YSQ"), "old chase");
    // The first Yes allows the replacement, the second asks for a move, which is why the source is
    // gone at the end.
    t.prompts().answers = {msgBox::Yes, msgBox::Yes};
    pages.trash = [](const QString& path) { return QFile::remove(path); };
    ASSERT_TRUE(pages.copyMoveButton("Main", "Chase", "Second"));
    EXPECT_EQ(readWholeFile(t.showFolder() + "/Second/Chase.YSQ"), "chase");
    EXPECT_FALSE(exists(t.showFolder() + "/Second/Chase.UQF"));
    EXPECT_FALSE(exists(mainFile("Chase.YSQ"))); // moved
    EXPECT_EQ(pages.currentPage, "Second");
}

} // namespace
