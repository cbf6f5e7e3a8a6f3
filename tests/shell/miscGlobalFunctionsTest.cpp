/*
 * Exercises the shell's global helpers: splitting and replacing text, naming channels, rotating
 * points, reading and writing ini values, copying folders, showing status text and running pending
 * events. Tests that depend on shell state build a TestShell first, and the helpers then find its
 * folder, platform, prompts and services without being handed them; the plain text and number
 * helpers are called without one. Several tests are sequences rather than separate checks.
 * Tokenizer cursors, ini contents, the copied count and recorded prompts carry over from one
 * statement to the next, so reordering the calls changes the expected values.
 */
#include "platform/eventLoop.h"
#include "platform/privateProfile.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/newDoEvents.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "support/fakeFileWriter.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace miscGlobalFunctions;

// ---- Tokenizers

TEST(NextToken, IndexThenRunningScanThenReset) {
    TestShell t;
    const QString text = QStringLiteral("a,b,c");
    // An index above 0 picks that field, counted from 1, and leaves the cursor behind it. Index 0
    // then takes whatever field comes next, which is why "c" follows "b" here.
    EXPECT_EQ(nextToken(text, 2, ","), QStringLiteral("b"));
    EXPECT_EQ(nextToken(text, 0, ","), QStringLiteral("c"));
    EXPECT_EQ(nextToken(text, 0, ","), QString()); // past the last field: the cursor resets
    EXPECT_EQ(nextToken(text, 0, ","), QStringLiteral("a"));
    EXPECT_EQ(nextToken(text, 0, ","), QStringLiteral("b"));
}

TEST(NextToken, FieldsBeyondTheEnd) {
    TestShell t;
    EXPECT_EQ(nextToken("a,b", 5, ","), QString());
    // The trailing delimiter opens a third field with nothing in it, so an empty field and a
    // missing one give the same result.
    EXPECT_EQ(nextToken("a,b,", 3, ","), QString());
    EXPECT_EQ(nextToken("a,b,", 2, ","), QStringLiteral("b"));
    EXPECT_EQ(nextToken("", 1, ","), QString());
    EXPECT_EQ(nextToken("a,b", -1, ","), QString());
    EXPECT_EQ(nextToken("a,b", 100000, ","), QString()); // beyond the 16-bit range: no endless count
}

TEST(NextToken, LastFieldOfTheLongestTextIsNotLost) {
    TestShell t;
    // 32,767 characters, the longest text the scan takes: the position after
    // the last field lies beyond the 16-bit range.
    const QString text = QString(32765, QLatin1Char('x')) + QStringLiteral(",y");
    EXPECT_EQ(nextToken(text, 2, ","), QStringLiteral("y"));
    // Asking for field 1 restarts from the beginning although the cursor stood at the end, and it
    // sets up the running scan that follows.
    EXPECT_EQ(nextToken(text, 1, ",").size(), 32765);
    EXPECT_EQ(nextToken(text, 0, ","), QStringLiteral("y"));
    EXPECT_EQ(nextToken(text, 0, ","), QString()); // the scan ends and resets
    EXPECT_EQ(nextToken(text, 0, ",").size(), 32765);
    // With 32,768 characters even the first field is refused: the limit applies to the whole text,
    // not to the position of the field asked for.
    EXPECT_EQ(nextToken(text + QLatin1Char('z'), 1, ","), QString()); // one longer: beyond the limit
}

TEST(NextToken, QuotedPartKeepsItsDelimiter) {
    TestShell t;
    const QString text = QStringLiteral("one,\"two, half\",three");
    // The comma between the quotes does not split the field, and the quotes themselves are dropped
    // from the result. Counting plain commas would give "two as field 2 and make "three" the
    // fourth.
    EXPECT_EQ(nextToken(text, 2, ",", "\""), QStringLiteral("two, half"));
    EXPECT_EQ(nextToken(text, 3, ",", "\""), QStringLiteral("three"));
    EXPECT_EQ(nextToken(text, 1, ",", "\""), QStringLiteral("one"));
    EXPECT_EQ(nextToken(text, 0, ",", "\""), QStringLiteral("two, half"));
}

TEST(NextToken, MultiCharacterDelimiterAndItsLengthFromTheScanStart) {
    TestShell t;
    EXPECT_EQ(nextToken("ab::cd::ef", 2, "::"), QStringLiteral("cd"));
    EXPECT_EQ(nextToken("ab::cd::ef", 0, "::"), QStringLiteral("ef"));
    // A running scan keeps the delimiter length it started with.
    EXPECT_EQ(nextToken("x,,y,,z", 1, ",,"), QStringLiteral("x"));
    // After "x" the scan skips the stored two characters and lands on "y". Skipping one, the
    // length of the delimiter passed now, would land on the second comma and give an empty field.
    EXPECT_EQ(nextToken("x,,y,,z", 0, ","), QStringLiteral("y"));
}

TEST(NextToken, TheTwoCursorsAreIndependent) {
    TestShell t;
    const QString outer = QStringLiteral("1;2;3"), inner = QStringLiteral("a,b");
    EXPECT_EQ(nextToken(outer, 1, ";"), QStringLiteral("1"));
    EXPECT_EQ(nextTokenAlt(inner, 1, ","), QStringLiteral("a"));
    // Goes on with "2" although the other cursor moved in between. An outer loop over one text can
    // therefore run an inner scan of another, provided that the two use different functions.
    EXPECT_EQ(nextToken(outer, 0, ";"), QStringLiteral("2"));
    EXPECT_EQ(nextTokenAlt(inner, 0, ","), QStringLiteral("b"));
    EXPECT_EQ(nextToken(outer, 0, ";"), QStringLiteral("3"));
    // The same cursor used for another text continues from its position.
    EXPECT_EQ(nextToken(outer, 1, ";"), QStringLiteral("1"));
    // Reading "1" and its delimiter left the cursor at the third character, so the scan of
    // "abcd;e" starts at the c. Begin a new text with an index above 0 to avoid this.
    EXPECT_EQ(nextToken(QStringLiteral("abcd;e"), 0, ";"), QStringLiteral("cd"));
}

// ---- Text helpers

TEST(ReplaceText, Modes) {
    // Mode 1 looks for the whole search text in exact case, and mode 2 ignores case. Mode -1 takes
    // the search text as a set of single characters: "<>" replaces both signs in "a<b>c" although
    // they do not stand side by side. Mode -2 ignores case as well. An empty search text matches
    // nothing and leaves the text as it is.
    struct Case {
        const char *text, *find, *replacement;
        int mode;
        const char* expected;
        bool replaced;
    } cases[] = {
        {"aaa", "a", "aa", 1, "aaaaaa", true}, // never searches its own insertions
        {"aaa", "a", "aa", 0, "aaaaaa", true},
        {"Abc abc", "abc", "x", 1, "Abc x", true},
        {"Abc abc", "ABC", "x", 2, "x x", true},
        {"a<b>c", "<>", "_", -1, "a_b_c", true},
        {"aXbx", "x", "-", -2, "a-b-", true},
        {"abc", "z", "y", 1, "abc", false},
        {"abc", "", "y", 1, "abc", false},
        {"a\"b\"", "\"", "", 1, "ab", true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that forgets to write the flag
        // fails the check.
        bool replaced = !c.replaced;
        EXPECT_EQ(replaceText(c.text, c.find, c.replacement, c.mode, &replaced), QString::fromLatin1(c.expected))
            << c.text << " / " << c.find << " mode " << c.mode;
        EXPECT_EQ(replaced, c.replaced) << c.text << " / " << c.find;
    }
}

TEST(EscapeFileName, ReplacesInTheCallersTextAndTrimsTheResult) {
    QString name = QStringLiteral(" a<b>c:d/e\\f|g?h*i ");
    EXPECT_EQ(escapeFileName(name), QStringLiteral("a{b}c;d+e]f!g&h@i"));
    EXPECT_EQ(name, QStringLiteral(" a{b}c;d+e]f!g&h@i "));
}

// Universes hold 512 channels, and both numbers count from 1. The division has to work on channel
// - 1: 1024 gives 1023 / 512 = 1 remainder 511, hence U:2 CH:512, where dividing 1024 itself would
// give the third universe.
TEST(UniverseChannelText, UniverseAndChannelWithin) {
    EXPECT_EQ(universeChannelText(1), QStringLiteral("U:1 CH:1"));
    EXPECT_EQ(universeChannelText(512), QStringLiteral("U:1 CH:512"));
    EXPECT_EQ(universeChannelText(513), QStringLiteral("U:2 CH:1"));
    EXPECT_EQ(universeChannelText(1024), QStringLiteral("U:2 CH:512"));
}

TEST(RotatePoint, QuarterTurnsAndRounding) {
    // One centre value serves both axes. The point (110, 100) lies 10 to the right of (100, 100),
    // and a positive quarter turn takes it to (100, 110): x is dx * cos - dy * sin and y is dx *
    // sin + dy * cos, each plus the centre.
    const float quarter = 1.5707963f;
    EXPECT_EQ(rotatePointX(110, 100, 100, quarter), 100);
    EXPECT_EQ(rotatePointY(110, 100, 100, quarter), 110);
    EXPECT_EQ(rotatePointX(100, 110, 100, quarter), 90);
    EXPECT_EQ(rotatePointX(5, 7, 0, 0.0f), 5);
    EXPECT_EQ(rotatePointY(5, 7, 0, 0.0f), 7);
    // Rounded to the nearest integer, not cut: 10 * cos(0.5) = 8.78.
    EXPECT_EQ(rotatePointX(10, 0, 0, 0.5f), 9);
    EXPECT_EQ(rotatePointY(10, 0, 0, -0.5f), -5); // -4.79
}

TEST(RotatePoint, LeavingTheSixteenBitRangeIsAnOverflow) {
    // The difference alone, 32000 + 32000 = 64000, exceeds 32767, so this throws even with an
    // angle of 0.
    EXPECT_THROW(rotatePointX(32000, 0, -32000, 0.0f), std::overflow_error); // x - centre
    EXPECT_THROW(rotatePointY(32767, 32767, 0, 0.78539816f), std::overflow_error); // result 46340
    // The same point and angle are fine for x: its two products, about 23170 each, cancel out, so
    // there is no overflow to report.
    EXPECT_EQ(rotatePointX(32767, 32767, 0, 0.78539816f), 0);
}

TEST(TrimControlChars, StripsCodesUpTo32) {
    EXPECT_EQ(trimControlChars(QStringLiteral(" \t\r\n")), QString());
    // The length of 8 takes in the written NUL and the literal's own terminator, which would
    // otherwise end the text early. Both are stripped with the tab, while the space between a and
    // b is inside the text and stays.
    EXPECT_EQ(trimControlChars(QString::fromLatin1("\x01 a b\t\0", 8)), QStringLiteral("a b"));
}

// ---- Files

TEST(FileExistsAndIsDirectory, FilesFoldersAndMissingNames) {
    TestShell t;
    const QString folder = t.folder();
    // Zero bytes long, so existence must not be judged by size or content.
    ASSERT_TRUE(writeWholeFile(folder + QStringLiteral("/Empty.txt"), {}));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Images")));
    EXPECT_TRUE(FileExists(folder + QStringLiteral("/Empty.txt")));
    EXPECT_TRUE(FileExists(folder + QStringLiteral("\\empty.TXT"))); // stored form, other case
    EXPECT_FALSE(FileExists(folder + QStringLiteral("/Missing.txt")));
    // The two checks exclude each other: a folder is no file here, and a file is no directory
    // below.
    EXPECT_FALSE(FileExists(folder + QStringLiteral("/Images")));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_TRUE(isDirectory(folder + QStringLiteral("\\images")));
    EXPECT_FALSE(isDirectory(folder + QStringLiteral("/Empty.txt")));
    EXPECT_FALSE(isDirectory(folder + QStringLiteral("/Missing")));
}

TEST(IniValues, ReadCutsAndWriteJoinsLineBreaks) {
    TestShell t;
    const QString ini = t.get().iniFile();
    writeIniValue(ini, "Main", "Text", QStringLiteral("a\r\nb"));
    // CR and LF each become one space, hence two between a and b. A raw line break would end the
    // value and turn the rest into a line of its own.
    EXPECT_EQ(readWholeFile(ini), QByteArray("[Main]\r\nText=a  b\r\n"));
    writeIniValue(ini, "Main", "Long", QString(300, QLatin1Char('z')));
    // Reading returns at most 254 of the 300 characters, and it finds section and key whatever
    // their case.
    EXPECT_EQ(readIniValue(ini, "main", "long", "d"), QString(254, QLatin1Char('z')));
    EXPECT_EQ(readIniValue(ini, "Main", "Missing", "d"), QStringLiteral("d"));
    // A missing value deletes the key, so the next read falls back to its default.
    writeIniValue(ini, "Main", "Text", std::nullopt);
    EXPECT_EQ(readIniValue(ini, "Main", "Text", "gone"), QStringLiteral("gone"));
    // A missing key deletes the whole section, including the Long entry that is still in it.
    writeIniValue(ini, "Main", std::nullopt, std::nullopt);
    EXPECT_TRUE(privateProfile::sectionNames(ini).isEmpty());
}

TEST(IniValues, TruthValues) {
    EXPECT_EQ(truthText(true), QStringLiteral("True"));
    EXPECT_EQ(truthText(false), QStringLiteral("False"));
    EXPECT_EQ(truthFromText("True"), true);
    EXPECT_EQ(truthFromText("false"), false);
    EXPECT_EQ(truthFromText("0"), false);
    // Numbers count as true unless they are zero. Text that is neither a number nor a truth word
    // gives no value, so the caller can tell it from false.
    EXPECT_EQ(truthFromText("-1"), true);
    EXPECT_EQ(truthFromText("maybe"), std::nullopt);
}

TEST(CopyFolderFiles, CopiesPlainFilesOverwritingAndReportsFailures) {
    TestShell t;
    QDir root(t.folder());
    ASSERT_TRUE(root.mkpath(QStringLiteral("Src/Sub")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("Dst")));
    ASSERT_TRUE(writeWholeFile(root.filePath(QStringLiteral("Src/a.YSQ")), "new a"));
    ASSERT_TRUE(writeWholeFile(root.filePath(QStringLiteral("Src/b")), "b"));
    ASSERT_TRUE(writeWholeFile(root.filePath(QStringLiteral("Src/.hidden")), "h"));
    // Longer than the new content, so a copy that overwrote without shortening the file would
    // leave old bytes at the end.
    ASSERT_TRUE(writeWholeFile(root.filePath(QStringLiteral("Dst/a.YSQ")), "old a, longer"));
    ASSERT_TRUE(writeWholeFile(root.filePath(QStringLiteral("Dst/B")), "old b")); // the same name in another case
    int copied = -1;
    // The source is spelled in another case and the target ends in a backslash; both must still be
    // resolved to the real folders.
    copyFolderFiles(root.filePath(QStringLiteral("src")), root.filePath(QStringLiteral("Dst")) + QLatin1Char('\\'), copied);
    EXPECT_EQ(copied, 2);
    EXPECT_EQ(readWholeFile(root.filePath(QStringLiteral("Dst/a.YSQ"))), QByteArray("new a"));
    EXPECT_EQ(readWholeFile(root.filePath(QStringLiteral("Dst/B"))), QByteArray("b"));
    // Relies on a file system that tells case apart, where a second file b could appear beside B.
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("Dst/b"))));
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("Dst/.hidden"))));
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("Dst/Sub"))));
    EXPECT_EQ(QDir(root.filePath(QStringLiteral("Dst"))).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
              (QStringList{QStringLiteral("a.YSQ"), QStringLiteral("B")})); // no copy left half-way
    EXPECT_TRUE(t.prompts().messages.isEmpty());

    // A target that is no folder: every file fails, is reported, and the copy goes on.
    copyFolderFiles(root.filePath(QStringLiteral("Src")), root.filePath(QStringLiteral("Dst/a.YSQ")), copied);
    // The count starts again at 0 for each call; it still held 2 from the copy above.
    EXPECT_EQ(copied, 0);
    EXPECT_EQ(t.prompts().messages, (QStringList{QStringLiteral("Error copying file a.YSQ"), QStringLiteral("Error copying file b")}));
    EXPECT_EQ(t.prompts().beeps, 2);
}

// A show copied while the file writer still holds a button state: the copy
// takes the state handed in, not the older one on the disk, and a
// replacement under way in the folder (the writer's temporary) is neither
// copied nor reported as a file that failed to copy.
TEST(CopyFolderFiles, TakesWhatTheFileWriterHoldsAndSkipsItsTemporaries) {
    TestShell t;
    // The assignment hands the fake to the platform and yields the owning pointer, so writer is
    // just a reference into it and is valid as long as the platform keeps that object.
    auto& writer = static_cast<FakeFileWriter&>(*(t.get().platform().fileWriter = std::make_unique<FakeFileWriter>()));
    QDir root(t.folder());
    ASSERT_TRUE(root.mkpath(QStringLiteral("Src")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("Dst")));
    const QString states = root.filePath(QStringLiteral("Src/shortcutsStatus.ini"));
    ASSERT_TRUE(writeWholeFile(states, "[Look]\nState=off\n"));
    ASSERT_TRUE(writeWholeFile(root.filePath(QStringLiteral("Src/.shortcutsStatus.ini.~vdmxsave.AbC123")), "[Look]\nSta"));
    ASSERT_TRUE(writeWholeFile(root.filePath(QStringLiteral("Src/a.YSQ")), "a"));
    // The disk now says off and the writer on, so the copied content shows which of the two was
    // used.
    writer.write(states, "[Look]\nState=on\n");
    int copied = -1;
    copyFolderFiles(root.filePath(QStringLiteral("Src")), root.filePath(QStringLiteral("Dst")), copied);
    EXPECT_EQ(copied, 2);
    EXPECT_EQ(readWholeFile(root.filePath(QStringLiteral("Dst/shortcutsStatus.ini"))), QByteArray("[Look]\nState=on\n"));
    EXPECT_EQ(readWholeFile(root.filePath(QStringLiteral("Dst/a.YSQ"))), QByteArray("a"));
    // Hidden files are listed too; otherwise a copied temporary, whose name starts with a dot,
    // would go unnoticed.
    EXPECT_EQ(QDir(root.filePath(QStringLiteral("Dst"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("a.YSQ"), QStringLiteral("shortcutsStatus.ini")}));
    EXPECT_TRUE(t.prompts().messages.isEmpty()) << t.prompts().messages.join(QLatin1Char('|')).toStdString();
}

TEST(ShellFileOperation, MovesToTheTrashOrLeavesTheFile) {
    TestShell t;
    const QString trashHome = t.folder() + QStringLiteral("/home-data");
    ASSERT_TRUE(QDir().mkpath(trashHome));
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    // On desktops that follow the XDG convention the user's trash lies below this folder, so the
    // test file does not end up in the real one.
    qputenv("XDG_DATA_HOME", trashHome.toLocal8Bit());
    const QString file = t.folder() + QStringLiteral("/Old.YSQ");
    ASSERT_TRUE(writeWholeFile(file, "x"));
    const bool moved = shellFileOperation(file, nullptr, true);
    // Either the file is in a trash now, or (no trash on this system) it is untouched.
    EXPECT_EQ(QFile::exists(file), !moved);
    EXPECT_FALSE(shellFileOperation(t.folder() + QStringLiteral("/Missing.YSQ"), nullptr, true));
    // A null array means that the variable was not set at all. It is then removed again, because
    // setting it to an empty text would be a different state.
    if (oldXdg.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", oldXdg);
}

// ---- Windows

TEST(ShowStatusText, FrameCaptionOrTopBarInOneConsoleMode) {
    TestShell t;
    showStatusText("no frame yet"); // no frame: nothing happens
    struct Frame : PlaybackService {
        QString caption;
        void setFrameCaption(const QString& text) override { caption = text; }
    };
    struct TopBar : MastersService {
        QString text;
        void showTopBarText(const QString& t) override { text = t; }
    };
    struct MainWindow : MainWindowService {
        bool oneConsoleMode = false;
        bool oneConsole() override { return oneConsoleMode; }
    };
    // The services are handed over to the shell, so the test watches their texts through
    // references. They stay valid while the shell keeps the services.
    const QString& caption = t.get().provide<PlaybackService>(std::make_unique<Frame>()).caption;
    const QString& topBar = t.get().provide<MastersService>(std::make_unique<TopBar>()).text;
    MainWindow& main = t.get().provide<MainWindowService>(std::make_unique<MainWindow>());
    showStatusText(QStringLiteral("Show: Club"));
    EXPECT_EQ(caption, QStringLiteral("Show: Club"));
    EXPECT_EQ(topBar, QString());

    // Switched on the object already provided, so the next call must ask for the mode again
    // instead of remembering it.
    main.oneConsoleMode = true;
    showStatusText(QStringLiteral("Show: Gala"));
    EXPECT_EQ(topBar, QStringLiteral("Show: Gala"));
    EXPECT_EQ(caption, QStringLiteral("Show: Club")); // the frame has no caption in that mode
}

TEST(DoEventsIfPending, RunsPendingEventsButNeverInsideItself) {
    TestShell t;
    newDoEvents::doEventsIfPending(); // no event loop: nothing to run
    // Calls back into doEventsIfPending from within a pass, as a handler might. Without the
    // doEventsRunning guard this would recurse without end; with it the inner call returns at once
    // and passes stays at 1.
    struct Loop : EventLoop {
        int passes = 0;
        bool throws = false;
        void processPendingEvents() override {
            if (throws) throw std::runtime_error("handler failed");
            ++passes;
            EXPECT_TRUE(shell().doEventsRunning);
            newDoEvents::doEventsIfPending(); // an event handler asking again
        }
    };
    auto owned = std::make_unique<Loop>();
    // Taken before the move below, after which owned is empty.
    Loop& loop = *owned;
    t.get().platform().eventLoop = std::move(owned);
    const int& passes = loop.passes;
    newDoEvents::doEventsIfPending();
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(t.get().doEventsRunning);

    loop.throws = true;
    EXPECT_THROW(newDoEvents::doEventsIfPending(), std::runtime_error);
    // The flag has to be cleared when a handler throws as well. If it stayed set, later calls
    // would take themselves for nested ones and run no events.
    EXPECT_FALSE(t.get().doEventsRunning);
}
