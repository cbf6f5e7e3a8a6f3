#include "platform/paths.h"
#include "platform/privateProfile.h"
#include "platform/readBatch.h"
#include "support/fakePlatform.h"
#include "support/fileWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>

namespace {

class PrivateProfile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("ylc.ini")); }
};

struct ReadCase {
    const char* what;
    QByteArray content; // nullptr-like empty: no file
    const char* section;
    const char* key;
    QString expected;
};

} // namespace

TEST_F(PrivateProfile, ReadRules) {
    const QByteArray longValue(300, 'x');
    const ReadCase cases[] = {
        {"plain", "[Main]\r\nKey=Value\r\n", "Main", "Key", "Value"},
        {"names without regard to case", "[MAIN]\r\nKEY=v\r\n", "main", "key", "v"},
        {"first section and key win", "[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n", "A", "k", "1"},
        {"blanks around names and values", "  [ Main ]  \r\n  Key  =  some value  \r\n", "Main", "Key", "some value"},
        {"inner blanks of a section name count", "[PlayBack 3]\r\nk=1\r\n[PlayBack  3]\r\nk=2\r\n", "playback  3", "k", "2"},
        {"key of another section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "A", "y", "dflt"},
        {"missing section", "[A]\r\nx=1\r\n", "B", "x", "dflt"},
        {"empty value is not the default", "[A]\r\nk=\r\n", "A", "k", ""},
        {"comment lines are no keys", "[A]\r\n;k=1\r\nk=2\r\n", "A", "k", "2"},
        {"LF-only lines", "[A]\nk=v\n", "A", "k", "v"},
        {"value cut to 254", "[A]\r\nk=" + longValue + "\r\n", "A", "k", QString(254, QLatin1Char('x'))},
        {"Windows-1252 on disk", "[A]\r\nk=caf\xe9 \x80\r\n", "A", "k", QStringLiteral("caf\u00e9 \u20ac")},
    };
    for (const ReadCase& c : cases) {
        ASSERT_TRUE(writeWholeFile(file(), c.content));
        EXPECT_EQ(privateProfile::getString(file(), QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                            QStringLiteral("dflt")),
                  c.expected)
            << c.what;
    }
}

TEST_F(PrivateProfile, MissingFileAndLongDefaultGiveTheDefaultCut) {
    EXPECT_EQ(privateProfile::getString(file(), "A", "k", "d"), QStringLiteral("d"));
    EXPECT_EQ(privateProfile::getString(file(), "A", "k", QString(300, QLatin1Char('d'))).size(), 254);
    EXPECT_FALSE(QFile::exists(file()));
}

namespace {
struct WriteCase {
    const char* what;
    QByteArray before; // empty: no file
    const char* section;
    std::optional<QString> key, value;
    QByteArray after; // empty: no file afterwards
};
} // namespace

TEST_F(PrivateProfile, WriteRules) {
    const WriteCase cases[] = {
        {"created on the first write", "", "A", "k", "v", "[A]\r\nk=v\r\n"},
        {"value replaced in place, everything else kept",
         "; top\r\n[A]\r\nx=1\r\nK=old\r\ny=2\r\n", "a", "k", "new", "; top\r\n[A]\r\nx=1\r\nK=new\r\ny=2\r\n"},
        {"new key at the end of its section", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "k", "v",
         "[A]\r\nx=1\r\nk=v\r\n\r\n[B]\r\ny=2\r\n"},
        {"new section at the end of the file", "[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"only the first of two equal sections", "[A]\r\nk=1\r\n[a]\r\nk=2\r\n", "A", "k", "3",
         "[A]\r\nk=3\r\n[a]\r\nk=2\r\n"},
        {"section names keep inner blanks", "[PlayBack 3]\r\nk=1\r\n", "PlayBack  3", "k", "2",
         "[PlayBack 3]\r\nk=1\r\n[PlayBack  3]\r\nk=2\r\n"},
        {"no value removes the key", "[A]\r\nx=1\r\nk=2\r\n", "A", "k", std::nullopt, "[A]\r\nx=1\r\n"},
        {"no key removes the section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[C]\r\nz=3\r\n", "B", std::nullopt,
         std::nullopt, "[A]\r\nx=1\r\n[C]\r\nz=3\r\n"},
        {"removing a key takes its duplicates too", "[A]\r\nk=1\r\nx=1\r\nK=2\r\n[B]\r\nk=3\r\n", "a", "k",
         std::nullopt, "[A]\r\nx=1\r\n[B]\r\nk=3\r\n"},
        {"removing a section takes its duplicates too", "[A]\r\nk=1\r\n[B]\r\ny=2\r\n[a]\r\nk=2\r\n", "A",
         std::nullopt, std::nullopt, "[B]\r\ny=2\r\n"},
        {"removing from a missing file creates nothing", "", "A", "k", std::nullopt, ""},
        {"the value that stands leaves the file untouched", "[A]\nk=v\n", "a", "k", "v", "[A]\nk=v\n"},
        {"line breaks become blanks", "", "A", "k", QStringLiteral("a\r\nb"), "[A]\r\nk=a  b\r\n"},
        {"Windows-1252 on disk, undefined bytes kept", "[A]\r\nraw=\x81\x8d\r\n", "A", "k",
         QStringLiteral("\u00e9\u20ac"), "[A]\r\nraw=\x81\x8d\r\nk=\xe9\x80\r\n"},
    };
    for (const WriteCase& c : cases) {
        QFile::remove(file());
        if (!c.before.isEmpty()) { ASSERT_TRUE(writeWholeFile(file(), c.before)); }
        EXPECT_TRUE(privateProfile::writeString(file(), QString::fromLatin1(c.section), c.key, c.value)) << c.what;
        EXPECT_EQ(QFile::exists(file()), !c.after.isEmpty()) << c.what;
        EXPECT_EQ(readWholeFile(file()), c.after) << c.what;
    }
}

TEST_F(PrivateProfile, WrittenValueReadsBack) {
    ASSERT_TRUE(privateProfile::writeString(file(), "PlayBack  1", "Name", "  Intro  "));
    EXPECT_EQ(privateProfile::getString(file(), "playback  1", "NAME", ""), QStringLiteral("Intro"));
    EXPECT_EQ(privateProfile::sectionNames(file()), QStringList{QStringLiteral("PlayBack  1")});
}

TEST_F(PrivateProfile, NamesThatCannotBeReadBackAreRefused) {
    const QByteArray before = "[A]\r\nk=1\r\n";
    ASSERT_TRUE(writeWholeFile(file(), before));
    for (const char* key : {"a=b", "", ";x", "[x"})
        EXPECT_FALSE(privateProfile::writeString(file(), "A", QString::fromLatin1(key), "v")) << key;
    EXPECT_FALSE(privateProfile::writeString(file(), "A]", "k", "v"));
    EXPECT_EQ(readWholeFile(file()), before);
    // What the console checks before a typed name becomes a section or key.
    const struct {
        const char* name;
        bool key, section;
    } names[] = {{"Intro", true, true}, {"a=b", false, true}, {"x]", true, false}, {" ;x", false, true},
                 {"[x", false, true},   {"", false, false},   {" \t\r\n", false, false}, {"a;b[c", true, true},
                 {"Caf\u00e9 \u201e1\u201c", true, true}, // Windows-1252 has them
                 {"\u03a9mega", false, false}, {"Cha\u0084se", false, false}};
    for (const auto& n : names) {
        EXPECT_EQ(privateProfile::isStorableKey(QString::fromUtf8(n.name)), n.key) << n.name;
        EXPECT_EQ(privateProfile::isStorableSection(QString::fromUtf8(n.name)), n.section) << n.name;
    }
    // Such a name is refused by the writer, not written as "?".
    EXPECT_FALSE(privateProfile::writeString(file(), QString::fromUtf8("\u03a9mega"), "k", "v"));
    EXPECT_FALSE(privateProfile::writeString(file(), "A", QString::fromUtf8("\u03a9mega"), "v"));
    EXPECT_EQ(readWholeFile(file()), before);
}

TEST_F(PrivateProfile, UnreadableFileIsNotReplaced) {
    // What no permission lets anyone read, root included: a folder where the
    // file is expected, and a file whose bytes fail to come (a link to the
    // process's own memory, whose first page is never mapped).
    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    const QString failing = dir.filePath(QStringLiteral("failing.ini"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), failing));
    for (const QString& path : {folder, failing}) {
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        EXPECT_FALSE(privateProfile::writeString(path, "A", "k", "2")) << path.toStdString();
        EXPECT_FALSE(privateProfile::writeString(path, "A", "k", std::nullopt)) << path.toStdString();
        privateProfile::Document d;
        EXPECT_FALSE(d.load(path)) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir()) << "the folder keeps what it holds";
    EXPECT_TRUE(QFileInfo(failing).isSymLink()) << "the link is not replaced by a file";
    EXPECT_EQ(QFileInfo(failing).symLinkTarget(), QStringLiteral("/proc/self/mem"));
}

TEST_F(PrivateProfile, NamesWithLineBreaksReadBackUnderTheSameNames) {
    const struct {
        QString section, key;
    } cases[] = {
        {QStringLiteral("Play\nBack"), QStringLiteral("Na\r\nme")},
        {QStringLiteral("Main"), QStringLiteral("two\rlines")},
        {QStringLiteral("\nLead"), QStringLiteral("Key\n")},
    };
    for (const auto& c : cases) {
        QFile::remove(file());
        ASSERT_TRUE(privateProfile::writeString(file(), c.section, c.key, "value")) << c.key.toStdString();
        EXPECT_EQ(privateProfile::getString(file(), c.section, c.key, "dflt"), QStringLiteral("value"))
            << c.key.toStdString();
        // The file itself keeps one entry on one line.
        EXPECT_EQ(readWholeFile(file()).count("\r\n"), 2) << c.key.toStdString();
    }
}

TEST_F(PrivateProfile, RemovingThousandsOfCopiesLeavesNoneAndKeepsTheRest) {
    // Hand-edited or damaged files may repeat a key or a section many times;
    // every copy goes, every other line stays in its place.
    QByteArray before = "; kept\r\n[A]\r\n";
    QByteArray keysGone = before;
    for (int i = 0; i < 8000; ++i) {
        before += "k=" + QByteArray::number(i) + "\r\nother" + QByteArray::number(i) + "=1\r\n";
        keysGone += "other" + QByteArray::number(i) + "=1\r\n";
    }
    QByteArray sectionsGone = "; kept\r\n";
    QByteArray tail;
    for (int i = 0; i < 8000; ++i) {
        tail += "[b]\r\nx=" + QByteArray::number(i) + "\r\n[C" + QByteArray::number(i) + "]\r\ny=1\r\n";
        sectionsGone += "[C" + QByteArray::number(i) + "]\r\ny=1\r\n";
    }
    before += tail;
    keysGone += tail;

    ASSERT_TRUE(writeWholeFile(file(), before));
    ASSERT_TRUE(privateProfile::writeString(file(), "a", "K", std::nullopt));
    EXPECT_EQ(readWholeFile(file()), keysGone);
    EXPECT_EQ(privateProfile::getString(file(), "A", "k", "gone"), QStringLiteral("gone"));

    ASSERT_TRUE(privateProfile::writeString(file(), "A", std::nullopt, std::nullopt));
    ASSERT_TRUE(privateProfile::writeString(file(), "B", std::nullopt, std::nullopt));
    EXPECT_EQ(readWholeFile(file()), sectionsGone);
    EXPECT_EQ(privateProfile::getString(file(), "b", "x", "gone"), QStringLiteral("gone"));
}

namespace {

// A show's MIDI assignment file, asked as the console asks for it (a stored
// path under the program folder, resolved only when read).
QString askedFor(const QTemporaryDir& dir, const QString& show) {
    return dir.filePath(QStringLiteral("Sequences\\") + show + QStringLiteral("\\MIDIShortcuts.ini"));
}
QByteArray bindingTo(const char* button) { return QByteArray("[60,1]\r\nPage 1=") + button + "\r\n"; }
QString boundIn(privateProfile::KeptDocument& kept, const QString& asked) {
    return kept.current(asked).getString(QStringLiteral("60,1"), QStringLiteral("Page 1"), {});
}
// The console's writer: into the file the path names now.
void bind(const QString& asked, const char* button) {
    ASSERT_TRUE(privateProfile::writeString(paths::realPath(asked), QStringLiteral("60,1"), QStringLiteral("Page 1"),
                                            QString::fromLatin1(button)));
}
void writeInPlace(const QString& path, const char* from, const char* to) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes.replace(from, to);
    ASSERT_TRUE(f.seek(0));
    f.write(bytes);
}

} // namespace

// Each change shows at the next look, made as soon after the look before as
// a burst of notes follows a binding: on a file system that counts whole
// seconds (see onCoarseFileTimes.sh) it lands in the same second.
TEST_F(PrivateProfile, AKeptFileIsReadAgainAtTheNextLookAfterEachChange) {
    const QString asked = askedFor(dir, QStringLiteral("Club"));
    // Folders and file made under other cases, as a show copied from
    // elsewhere may hold them.
    const QString folder = dir.filePath(QStringLiteral("sequences/club"));
    const QString lower = folder + QStringLiteral("/midishortcuts.ini");
    const QString exact = folder + QStringLiteral("/MIDIShortcuts.ini");
    privateProfile::KeptDocument kept;
    struct Change {
        const char* what;
        std::function<void()> make;
        const char* expected;
    };
    const Change changes[] = {
        {"neither the file nor its folders", [] {}, ""},
        {"its folders and the file made, under other cases", [&] {
             ASSERT_TRUE(QDir().mkpath(folder));
             ASSERT_TRUE(writeWholeFile(lower, bindingTo("Strobe")));
         }, "Strobe"},
        {"saved again, same length", [&] { bind(asked, "Smoke1"); }, "Smoke1"},
        {"written in place, same length", [&] { writeInPlace(lower, "Smoke1", "Smoke2"); }, "Smoke2"},
        {"written in place twice at once", [&] {
             writeInPlace(lower, "Smoke2", "Smoke3");
             EXPECT_EQ(boundIn(kept, asked), QStringLiteral("Smoke3"));
             writeInPlace(lower, "Smoke3", "Smoke4");
         }, "Smoke4"},
        {"the exact name made beside it", [&] { ASSERT_TRUE(writeWholeFile(exact, bindingTo("Hazer"))); }, "Hazer"},
        {"saved again, now under the exact name", [&] { bind(asked, "Laser"); }, "Laser"},
        {"the exact name removed: the other case again", [&] { ASSERT_TRUE(QFile::remove(exact)); }, "Smoke4"},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(lower)); }, ""},
        {"made again", [&] { bind(asked, "Blinder"); }, "Blinder"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        EXPECT_EQ(boundIn(kept, asked), QString::fromLatin1(c.expected));
    }
}

// While a file stays as it is it is read once, however it stands (there,
// under another case, not there, dated in the future); a binding made then
// shows at the next look, also when the file it is written to is another
// than the one read.
TEST_F(PrivateProfile, AKeptFileIsReadOnceWhileItStays) {
    const QString sequences = dir.filePath(QStringLiteral("Sequences"));
    struct Kept {
        const char* what;
        QString show, file; // the file made, if any
        privateProfile::KeptDocument kept;
    };
    Kept states[] = {
        {"dated a day ahead", "Ahead", "Ahead/MIDIShortcuts.ini", {}},
        {"there as asked", "Exact", "Exact/MIDIShortcuts.ini", {}},
        {"there under another case", "Other", "Other/midishortcuts.ini", {}},
        {"not there, its folder there", "Empty", "", {}},
        {"not there, nor its folder", "None", "", {}},
    };
    QStringList made{dir.path(), sequences};
    for (const char* show : {"Exact", "Other", "Empty", "Ahead"}) {
        ASSERT_TRUE(QDir().mkpath(sequences + QLatin1Char('/') + QLatin1String(show)));
        made << sequences + QLatin1Char('/') + QLatin1String(show);
    }
    for (const Kept& k : states) {
        if (k.file.isEmpty()) continue;
        const QString path = sequences + QLatin1Char('/') + k.file;
        ASSERT_TRUE(writeWholeFile(path, bindingTo("Old")));
        if (k.show != QLatin1String("Ahead")) {
            made << path;
            continue;
        }
        // A copy from a machine whose clock runs ahead keeps the copied
        // times. Changed before the others, it tells once they do.
        timespec ahead[2] = {};
        ahead[0].tv_nsec = UTIME_OMIT;
        clock_gettime(CLOCK_REALTIME, &ahead[1]);
        ahead[1].tv_sec += 24 * 3600;
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), ahead, 0), 0);
    }
    waitUntilTimesTell(made);
    ASSERT_FALSE(HasFatalFailure());

    for (Kept& k : states) {
        SCOPED_TRACE(k.what);
        const QString asked = askedFor(dir, k.show);
        const QString expected = k.file.isEmpty() ? QString() : QStringLiteral("Old");
        EXPECT_EQ(boundIn(k.kept, asked), expected);
        const uint64_t reads = k.kept.reads();
        for (int i = 0; i < 100; ++i) EXPECT_EQ(boundIn(k.kept, asked), expected);
        EXPECT_EQ(k.kept.reads(), reads);
    }
    // A file of the exact name made beside one under another case is the one
    // the console's writer writes from then on.
    Kept& other = states[2];
    ASSERT_TRUE(writeWholeFile(sequences + QStringLiteral("/Other/MIDIShortcuts.ini"), bindingTo("New")));
    EXPECT_EQ(boundIn(other.kept, askedFor(dir, other.show)), QStringLiteral("New"));
    for (Kept& k : states) {
        SCOPED_TRACE(k.what);
        const QString asked = askedFor(dir, k.show);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(paths::realPath(asked)).path()));
        bind(asked, "Made");
        EXPECT_EQ(boundIn(k.kept, asked), QStringLiteral("Made"));
    }
}

// A page build reads each button's place and key from the same files: while
// it holds a batch, each file is read once, again after the console wrote
// anything, and from the disk once the batch is over or on another thread.
TEST_F(PrivateProfile, ABatchReadsEachFileOnceAndAgainAfterTheConsoleWrites) {
    // Written past the console's writer, as by hand.
    auto changeByHand = [this](const QByteArray& value) {
        ASSERT_TRUE(writeWholeFile(file(), "[A]\r\nk=" + value + "\r\n"));
    };
    auto read = [this] { return privateProfile::getString(file(), QStringLiteral("A"), QStringLiteral("k"), {}); };
    changeByHand("1");
    {
        const ReadBatch batch;
        EXPECT_EQ(read(), QStringLiteral("1"));
        changeByHand("2");
        EXPECT_EQ(read(), QStringLiteral("1")) << "read again within the batch";
        QString elsewhere;
        std::thread([&] { elsewhere = read(); }).join();
        EXPECT_EQ(elsewhere, QStringLiteral("2")) << "another thread reads the disk";
        {
            const ReadBatch inner;
            ASSERT_TRUE(privateProfile::writeString(file(), QStringLiteral("A"), QStringLiteral("j"), QStringLiteral("x")));
            EXPECT_EQ(read(), QStringLiteral("2")) << "the console's write is seen";
        }
        changeByHand("3");
        EXPECT_EQ(read(), QStringLiteral("2")) << "the outer batch still holds";
    }
    EXPECT_EQ(read(), QStringLiteral("3"));
}

// A question asked while a batch holds (a page build's message box) may
// wait for minutes: every read while it waits, the second as the first, and
// the reads after it go to the disk.
TEST_F(PrivateProfile, ABatchReadsTheDiskWhileAQuestionWaitsAndAfterIt) {
    FakePrompts prompts;
    auto read = [this] { return privateProfile::getString(file(), QStringLiteral("A"), QStringLiteral("k"), {}); };
    auto changeByHand = [this](const QByteArray& value) {
        ASSERT_TRUE(writeWholeFile(file(), "[A]\r\nk=" + value + "\r\n"));
    };
    changeByHand("1");
    const ReadBatch batch;
    EXPECT_EQ(read(), QStringLiteral("1"));
    changeByHand("2");
    QStringList whileAsked;
    prompts.whileOpen = [&] {
        whileAsked << read();
        changeByHand("3");
        whileAsked << read();
        changeByHand("4");
    };
    prompts.messageBox(QStringLiteral("The window is too narrow for a row of buttons."), msgBox::OKOnly, {});
    EXPECT_EQ(whileAsked, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(read(), QStringLiteral("4"));
    changeByHand("5");
    EXPECT_EQ(read(), QStringLiteral("4")) << "the batch holds again once the question has its answer";
}

// Paths are resolved once within a batch, again after a write.
TEST_F(PrivateProfile, ABatchResolvesAPathOnceAndAgainAfterTheConsoleWrites) {
    const QString asked = dir.filePath(QStringLiteral("Show/keys.ini"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("show"))));
    const ReadBatch batch;
    EXPECT_EQ(paths::realPath(asked), dir.filePath(QStringLiteral("show/keys.ini")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Show"))));
    EXPECT_EQ(paths::realPath(asked), dir.filePath(QStringLiteral("show/keys.ini")));
    ASSERT_TRUE(privateProfile::writeString(file(), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1")));
    EXPECT_EQ(paths::realPath(asked), asked);
}
