/*
 * Checks the helpers that settle how data is stored and found: numbers and text turned into bytes
 * and back, and stored paths matched to names on the disk. The tests share no state and can run in
 * any order. The case-matching test builds a temporary folder, since it needs real names to match
 * against.
 */
#include "platform/byteRecord.h"
#include "platform/paths.h"
#include "platform/text1252.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ByteRecord, FieldsAreLittleEndianAndReadBack) {
    ByteWriter w;
    w.i16(-2);
    w.i32(0x01020304);
    w.truth(true);
    w.truth(false);
    w.f32(1.5f);
    w.fixedText(QStringLiteral("ab\u00e9"), 5);
    w.fixedText(QStringLiteral("toolong"), 3);
    // -2 gives fe ff; a truth value takes two bytes, all ones for true; the three characters of
    // the first text are padded with two spaces to 5, and the second text is cut to 3.
    const QByteArray expected = QByteArray::fromHex("feff" "04030201" "ffff" "0000" "0000c03f") + "ab\xe9  " + "too";
    ASSERT_EQ(w.bytes(), expected);

    ByteReader r(w.bytes());
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.i32(), 0x01020304);
    EXPECT_TRUE(r.truth());
    EXPECT_FALSE(r.truth());
    EXPECT_EQ(r.f32(), 1.5f);
    EXPECT_EQ(r.fixedText(5), QStringLiteral("ab\u00e9  "));
    EXPECT_EQ(r.fixedText(3), QStringLiteral("too"));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0);
}

TEST(ByteRecord, ReadingPastTheEndYieldsZeroAndClearsOk) {
    ByteReader r(QByteArray("\x01\x02\x03", 3)); // a temporary: the reader keeps its own copy
    EXPECT_EQ(r.i16(), 0x0201);
    // One byte is left where four are needed: the result is 0, not a value made from the part.
    EXPECT_EQ(r.i32(), 0);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.u8(), 0); // stays failed, even where a byte is left
    EXPECT_TRUE(r.raw(1).isEmpty());

    ByteReader s(QByteArray(4, 'x'));
    s.skip(-1);
    EXPECT_FALSE(s.ok());
    ByteReader t(QByteArray(4, 'x'));
    t.seek(5);
    EXPECT_FALSE(t.ok());
}

TEST(Text1252, EveryByteSurvivesDecodeAndEncode) {
    QByteArray all;
    // This includes bytes to which windows-1252 assigns no character, such as 0x81; they too must
    // come back unchanged.
    for (int b = 0; b < 256; ++b) all.append(char(b));
    EXPECT_EQ(text1252::encode(text1252::decode(all)), all);
    EXPECT_EQ(text1252::decode("\x80\x9f"), QStringLiteral("\u20ac\u0178"));
    // A character outside the code page is lost as a single question mark.
    EXPECT_EQ(text1252::encode(QStringLiteral("\u4e2d")), QByteArray("?"));
}

TEST(Paths, RealPathMatchesExistingNamesWithoutRegardToCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Images/Icons")));
    ASSERT_TRUE(writeWholeFile(dir.filePath(QStringLiteral("Images/Icons/Spot.bmp")), {}));

    // The spelling of each name comes from the disk, and the backslashes become slashes.
    EXPECT_EQ(paths::realPath(dir.path() + QStringLiteral("\\images\\ICONS\\spot.BMP")),
              dir.filePath(QStringLiteral("Images/Icons/Spot.bmp")));
    // Components that do not exist yet are kept as given, below the matched part.
    EXPECT_EQ(paths::realPath(dir.path() + QStringLiteral("\\IMAGES\\New\\a.bmp")),
              dir.filePath(QStringLiteral("Images/New/a.bmp")));
    EXPECT_EQ(paths::joinStored(QStringLiteral("C:\\Shows"), QStringLiteral("a.YCF")), QStringLiteral("C:\\Shows\\a.YCF"));
    EXPECT_EQ(paths::joinStored(QStringLiteral("C:\\Shows\\"), QStringLiteral("a.YCF")), QStringLiteral("C:\\Shows\\a.YCF"));
}

// Inside a folder means below it: the folder itself is not, nor a sibling
// whose name begins with the folder's (the show "Club2" beside "Club").
TEST(Paths, APathIsInsideAFolderOnlyBelowIt) {
    // The last path begins with the folder's text, but its ".." leads out to Club2, so comparing
    // the beginnings alone would give the wrong answer.
    const struct {
        const char* path;
        const char* folder;
        bool inside;
    } cases[] = {
        {"/shows/Club/shortcutsStatus.ini", "/shows/Club", true},
        {"/shows/Club/Main/A.YSQ", "/shows/Club/", true},
        {"/shows/Club2/shortcutsStatus.ini", "/shows/Club", false},
        {"/shows/Club", "/shows/Club", false},
        {"/shows/Club/../Club2/shortcutsStatus.ini", "/shows/Club", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paths::isInside(QString::fromUtf8(c.path), QString::fromUtf8(c.folder)), c.inside) << c.path << " in " << c.folder;
}
