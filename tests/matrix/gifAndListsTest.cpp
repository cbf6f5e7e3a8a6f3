// Animated GIFs split into frames and sampled at the matrix's size, and the
// image and GIF folders behind the matrix window's two picture lists.

#include "gifMaker.h"
#include "matrix/animatedGif.h"
#include "matrix/brumalMatrixEngine.h"
#include "matrix/matrixEngine.h"
#include "matrixTestSupport.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"
#include "support/fileWatch.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <map>
#include <gtest/gtest.h>

using namespace matrixTest;

namespace {

constexpr int32_t red = 255, green = 65280, blue = 16711680;

struct Window {
    TestShell t;
    BrumalMatrixEngine* engine;
    Window() {
        t.get().provide<PlaybackService>(std::make_unique<RecordingPlayback>());
        makeShow(t.get().state);
        engine = &t.get().engine<MatrixEngine>().brumal();
        engine->text.backgroundColour = 0;
    }
    QString gifFolder() const { return t.folder() + QStringLiteral("/images/MatrixGIFs/"); }
    QString imageFolder() const { return t.folder() + QStringLiteral("/images/MatrixImages/"); }
    void size(int w, int h) {
        engine->txtX = QString::number(w);
        engine->txtY = QString::number(h);
        engine->resizeMatrix();
    }
    // The colour of pixel (x, y) of frame k of the working animation.
    int32_t pixel(int32_t k, int32_t x, int32_t y) const {
        const FrameRef f = engine->workingAnimation->GetFrame(k);
        return f ? f->GetColor(x + y * engine->currentAnimation->Width()) : -1;
    }
};

QByteArray redGreenBlue(const gifMaker::Options& o = {}) {
    return gifMaker::make({gifMaker::solid(4, 4, 1), gifMaker::solid(4, 4, 2), gifMaker::solid(4, 4, 3)}, o);
}

bool write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    return writeWholeFile(path, bytes);
}

// A picture file of exactly `bytes` bytes (a PNG with padding after its end).
QByteArray pngOfSize(qsizetype bytes) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    out.append(QByteArray(bytes - out.size(), '\0'));
    return out;
}

} // namespace

TEST(AnimatedGif, aLoopingGifOfThreeFramesGivesThreeMatrixFramesInOrder) {
    Window w;
    w.size(4, 2);
    const QString file = w.gifFolder() + QStringLiteral("rgb.gif");
    ASSERT_TRUE(write(file, redGreenBlue()));
    ASSERT_EQ(animatedGif::pieces(redGreenBlue()).size(), 3u);

    w.engine->splitAnimatedGif(file);
    EXPECT_EQ(w.engine->AnimatedGIF.size(), 3u);
    EXPECT_EQ(w.engine->TxtNroFrames, QStringLiteral("2"));
    w.engine->buildGifFrames();
    ASSERT_EQ(w.engine->workingAnimation->Count(), 3);
    EXPECT_EQ(w.engine->effectAnimation->Count(), 3);
    const int32_t expected[] = {red, green, blue};
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(w.pixel(k, 0, 0), expected[k]) << k;
        EXPECT_EQ(w.pixel(k, 3, 1), expected[k]) << k;
        EXPECT_EQ(w.engine->workingAnimation->GetFrame(k), w.engine->effectAnimation->GetFrame(k));
    }
    EXPECT_EQ(w.engine->workingAnimation->GetFrame(0)->Name, QStringLiteral("GIF 1 Frame "));
    EXPECT_TRUE(w.t.prompts().messages.isEmpty()) << w.t.prompts().messages.join(QLatin1Char('\n')).toStdString();
}

TEST(AnimatedGif, filesTheSeparatorDoesNotSplitCleanlyAreReadFrameByFrame) {
    // Without a looping extension the first frame follows the colour table
    // directly (no block end before it); a comment may carry the bytes of a
    // graphic control extension. Either way the frames are still the file's
    // three, in order.
    gifMaker::Options noBlockEnd;
    noBlockEnd.loop = false;
    gifMaker::Options comment;
    comment.commentAfterFirstFrame = QByteArray("\x00\x21\xF9", 3);
    for (const gifMaker::Options& o : {noBlockEnd, comment}) {
        Window w;
        w.size(2, 2);
        const QString file = w.gifFolder() + QStringLiteral("odd.gif");
        ASSERT_TRUE(write(file, redGreenBlue(o)));
        w.engine->splitAnimatedGif(file);
        w.engine->buildGifFrames();
        ASSERT_EQ(w.engine->workingAnimation->Count(), 3);
        EXPECT_EQ(w.pixel(0, 1, 1), red);
        EXPECT_EQ(w.pixel(1, 1, 1), green);
        EXPECT_EQ(w.pixel(2, 1, 1), blue);
    }
}

TEST(AnimatedGif, aFileWithoutSeparatorIsOneFrame) {
    // A still GIF without a graphic control extension.
    QByteArray still = gifMaker::make({gifMaker::solid(3, 3, 2)}, {});
    const qsizetype gce = still.indexOf(QByteArray("\x21\xF9\x04", 3));
    still.remove(gce, 8);
    EXPECT_EQ(animatedGif::pieces(still).size(), 1u);
    Window w;
    w.size(3, 3);
    const QString file = w.gifFolder() + QStringLiteral("still.gif");
    ASSERT_TRUE(write(file, still));
    w.engine->splitAnimatedGif(file);
    EXPECT_EQ(w.engine->TxtNroFrames, QStringLiteral("0"));
    w.engine->buildGifFrames();
    ASSERT_EQ(w.engine->workingAnimation->Count(), 1);
    EXPECT_EQ(w.pixel(0, 2, 2), green);
}

TEST(AnimatedGif, aLargeGifIsScaledToTheMatrixPixelByPixel) {
    // 100 x 100: the top half red on the left and blue on the right, the bottom half green.
    const gifMaker::Frame quarters{100, 100, [](int x, int y) { return y >= 50 ? 2 : x < 50 ? 1 : 3; }};
    Window w;
    w.size(16, 8);
    const QString file = w.gifFolder() + QStringLiteral("big.gif");
    ASSERT_TRUE(write(file, gifMaker::make({quarters, gifMaker::solid(100, 100, 0)})));
    w.engine->splitAnimatedGif(file);
    w.engine->buildGifFrames();
    ASSERT_EQ(w.engine->workingAnimation->Count(), 2);
    const FrameRef first = w.engine->workingAnimation->GetFrame(0);
    EXPECT_EQ(first->Count(), 16 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(first->GetColor(x + 16 * y), y >= 4 ? green : x < 8 ? red : blue) << x << "," << y;
}

TEST(AnimatedGif, theFrameCountNeverReachesPastTheStoredFrames) {
    Window w;
    w.size(2, 2);
    // Before any GIF: the default count of 10 and an empty store build nothing.
    w.engine->buildGifFrames();
    EXPECT_EQ(w.engine->workingAnimation->Count(), 0);
    const QString file = w.gifFolder() + QStringLiteral("rgb.gif");
    ASSERT_TRUE(write(file, redGreenBlue()));
    w.engine->splitAnimatedGif(file);
    for (const char* typed : {"10", "99999999999", "1", "-4"}) {
        w.engine->TxtNroFrames = QString::fromLatin1(typed);
        w.engine->buildGifFrames();
        const int expected = QByteArray(typed) == "1" ? 2 : QByteArray(typed) == "-4" ? 0 : 3;
        EXPECT_EQ(w.engine->workingAnimation->Count(), expected) << typed;
    }
}

TEST(AnimatedGif, aMissingOrBrokenFileSaysWhyAndKeepsThePreviousFrames) {
    Window w;
    w.size(2, 2);
    const QString file = w.gifFolder() + QStringLiteral("rgb.gif");
    ASSERT_TRUE(write(file, redGreenBlue()));
    w.engine->splitAnimatedGif(file);

    w.engine->splitAnimatedGif(w.gifFolder() + QStringLiteral("gone.gif"));
    ASSERT_EQ(w.t.prompts().messages, QStringList{QStringLiteral("File not found.")});
    w.engine->buildGifFrames();
    EXPECT_EQ(w.engine->workingAnimation->Count(), 3) << "the previous GIF's frames";

    // Not a GIF at all, and a GIF declaring an enormous screen: the reason is told.
    const QString junk = w.gifFolder() + QStringLiteral("junk.gif");
    ASSERT_TRUE(write(junk, QByteArray("this is no picture")));
    gifMaker::Options huge;
    huge.screenWidth = huge.screenHeight = 60000;
    const QString giant = w.gifFolder() + QStringLiteral("giant.gif");
    ASSERT_TRUE(write(giant, redGreenBlue(huge)));
    for (const QString& f : {junk, giant}) {
        w.t.prompts().messages.clear();
        w.engine->splitAnimatedGif(f);
        ASSERT_EQ(w.t.prompts().messages.size(), 1) << f.toStdString();
        EXPECT_NE(w.t.prompts().messages.front(), QStringLiteral("File not found."));
        EXPECT_TRUE(w.t.prompts().messages.front().contains(f)) << w.t.prompts().messages.front().toStdString();
        EXPECT_EQ(w.engine->TxtNroFrames, QStringLiteral("2")) << "the count box keeps its text";
    }
    EXPECT_TRUE(w.t.prompts().messages.front().contains(QStringLiteral("too large")))
        << w.t.prompts().messages.front().toStdString();
    EXPECT_TRUE(QFile::exists(junk) && QFile::exists(giant)) << "the operator's files stay";
}

TEST(PictureLists, theImageFolderSkipsTooLargeAndUnreadableFilesAndKeepsThem) {
    Window w;
    ASSERT_TRUE(write(w.imageFolder() + QStringLiteral("a.png"), pngOfSize(49999)));
    ASSERT_TRUE(write(w.imageFolder() + QStringLiteral("b.png"), pngOfSize(50000)));
    ASSERT_TRUE(write(w.imageFolder() + QStringLiteral("c.png"), QByteArray("only words")));
    ASSERT_TRUE(write(w.imageFolder() + QStringLiteral("d.png"), pngOfSize(300)));
    w.engine->loadImageList();
    EXPECT_EQ(w.engine->ListView1, (QStringList{QStringLiteral("a.png"), QStringLiteral("d.png")}));
    EXPECT_TRUE(w.engine->gifListView.isEmpty());
    ASSERT_EQ(w.t.prompts().messages.size(), 2);
    EXPECT_EQ(w.t.prompts().messages[0], QStringLiteral(" FILE: ") + w.imageFolder() +
                                             QStringLiteral("b.png  This File Is too large, reduce resolution and then try again."));
    EXPECT_TRUE(w.t.prompts().messages[1].contains(QStringLiteral("c.png")));
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        EXPECT_TRUE(QFile::exists(w.imageFolder() + QLatin1String(name))) << name;
    EXPECT_EQ(w.engine->images.front().picture.size(), QSize(50, 50));

    // The GIF list has no size limit and empties the image list.
    ASSERT_TRUE(write(w.gifFolder() + QStringLiteral("rgb.gif"), redGreenBlue()));
    ASSERT_TRUE(write(w.gifFolder() + QStringLiteral("notes.gif"), QByteArray("words")));
    w.t.prompts().messages.clear();
    w.engine->loadGifList();
    EXPECT_EQ(w.engine->gifListView, QStringList{QStringLiteral("rgb.gif")});
    EXPECT_TRUE(w.engine->ListView1.isEmpty());
    EXPECT_EQ(w.t.prompts().messages.size(), 1);
    EXPECT_TRUE(QFile::exists(w.gifFolder() + QStringLiteral("notes.gif")));
}

// The GIF list decodes a file again when it changed, however soon after the
// listing before and at the same size (on a file system that counts whole
// seconds, see onCoarseFileTimes.sh, within the same second), and only then.
TEST(PictureLists, theGifListReadsAFileAgainWhenItChangedAndOnlyThen) {
    Window w;
    const QString path = w.gifFolder() + QStringLiteral("rgb.gif");
    const QByteArray rgb = redGreenBlue();
    ASSERT_TRUE(write(path, rgb));
    w.engine->loadGifList();
    ASSERT_EQ(w.engine->gifListView, QStringList{QStringLiteral("rgb.gif")});
    auto rewriteInPlace = [&](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    rewriteInPlace(QByteArray(rgb.size(), 'x'));
    w.engine->loadGifList();
    EXPECT_TRUE(w.engine->gifListView.isEmpty());
    rewriteInPlace(rgb);
    w.engine->loadGifList();
    EXPECT_EQ(w.engine->gifListView, QStringList{QStringLiteral("rgb.gif")});

    waitUntilTimesTell({path});
    ASSERT_FALSE(HasFatalFailure());
    w.engine->loadGifList();
    FileOpens opens({path});
    ASSERT_TRUE(opens.watching());
    w.engine->loadGifList();
    EXPECT_EQ(w.engine->gifListView, QStringList{QStringLiteral("rgb.gif")});
    EXPECT_EQ(opens.take(), 0);
}

TEST(PictureLists, anEmptyOrMissingFolderIsCreatedAndListsNothing) {
    Window w;
    w.engine->loadGifList();
    EXPECT_TRUE(QDir(w.gifFolder()).exists());
    EXPECT_TRUE(w.engine->gifListView.isEmpty() && w.engine->ListView1.isEmpty() && w.engine->images.empty());
}

TEST(PictureLists, dropsCopyTheFirstFileAndReplaceOneOfTheSameName) {
    Window w;
    QTemporaryDir desk;
    const QString one = desk.filePath(QStringLiteral("one.png")), two = desk.filePath(QStringLiteral("two.png"));
    ASSERT_TRUE(write(one, pngOfSize(400)));
    ASSERT_TRUE(write(two, pngOfSize(500)));
    w.engine->dropOnImageList({one, two, desk.filePath(QStringLiteral("three.png"))});
    EXPECT_EQ(w.engine->ListView1, QStringList{QStringLiteral("one.png")});
    EXPECT_FALSE(QFile::exists(w.imageFolder() + QStringLiteral("two.png")));

    ASSERT_TRUE(write(one, pngOfSize(600)));
    w.engine->dropOnImageList({one});
    EXPECT_EQ(QFileInfo(w.imageFolder() + QStringLiteral("one.png")).size(), 600);
    // Dropping the folder's own file keeps it.
    w.engine->dropOnImageList({w.imageFolder() + QStringLiteral("one.png")});
    EXPECT_EQ(QFileInfo(w.imageFolder() + QStringLiteral("one.png")).size(), 600);

    // A too-large image is copied, then refused by the reload; it stays in the folder.
    const QString big = desk.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(write(big, pngOfSize(60000)));
    w.engine->dropOnImageList({big});
    EXPECT_EQ(w.engine->ListView1, QStringList{QStringLiteral("one.png")});
    EXPECT_EQ(w.t.prompts().messages.size(), 1);

    w.t.prompts().messages.clear();
    w.engine->dropOnGifList({});
    ASSERT_EQ(w.t.prompts().messages.size(), 1);
    EXPECT_TRUE(w.t.prompts().messages.front().startsWith(QStringLiteral("Error in file drop: ")));
}

TEST(PictureLists, deletingRemovesTheSelectedFileOrSaysWhyNot) {
    Window w;
    ASSERT_TRUE(write(w.imageFolder() + QStringLiteral("a.png"), pngOfSize(300)));
    ASSERT_TRUE(write(w.imageFolder() + QStringLiteral("b.png"), pngOfSize(300)));
    w.engine->loadImageList();
    w.engine->clkDeleteFile(0);
    EXPECT_FALSE(QFile::exists(w.imageFolder() + QStringLiteral("a.png")));
    EXPECT_EQ(w.engine->ListView1, QStringList{QStringLiteral("b.png")});

    w.engine->clkDeleteFile(-1);
    ASSERT_EQ(w.t.prompts().messages.size(), 1);
    EXPECT_TRUE(w.t.prompts().messages.front().startsWith(QStringLiteral("error deleting file")));
    EXPECT_TRUE(QFile::exists(w.imageFolder() + QStringLiteral("b.png")));

    ASSERT_TRUE(write(w.gifFolder() + QStringLiteral("rgb.gif"), redGreenBlue()));
    w.engine->loadGifList();
    w.engine->clkDeleteGif(0);
    EXPECT_TRUE(w.engine->gifListView.isEmpty());
    EXPECT_FALSE(QFile::exists(w.gifFolder() + QStringLiteral("rgb.gif")));
}

TEST(PictureLists, choosingAPictureOrAGifBuildsItsEffect) {
    Window w;
    w.size(4, 4);
    ASSERT_TRUE(write(w.imageFolder() + QStringLiteral("a.png"), pngOfSize(300)));
    w.engine->selectEffect(BrumalMatrixEngine::Effect::Image);
    ASSERT_EQ(w.engine->ListView1.size(), 1);
    w.engine->imageItemClicked(0);
    ASSERT_EQ(w.engine->effectAnimation->Count(), 10);
    EXPECT_EQ(w.engine->effectAnimation->GetFrame(0)->GetColor(5), red);

    ASSERT_TRUE(write(w.gifFolder() + QStringLiteral("rgb.gif"), redGreenBlue()));
    w.engine->selectEffect(BrumalMatrixEngine::Effect::Gif);
    ASSERT_EQ(w.engine->gifListView.size(), 1);
    w.engine->gifItemClicked(0);
    ASSERT_EQ(w.engine->effectAnimation->Count(), 3);
    EXPECT_EQ(w.engine->effectAnimation->GetFrame(2)->GetColor(5), blue);
}

TEST(AnimatedGif, aLongHeaderBeforeManyFramesIsNotCopiedIntoEveryFrame) {
    // A long comment ahead of thousands of frames must not be repeated in
    // every frame's piece, which would multiply the file a thousandfold in
    // memory: a piece repeats only the header and screen, and the comment
    // goes with the first frame alone. The pieces are measured, not timed:
    // the decode's time limit depends on how busy the machine is.
    const auto withLongComment = [](int frameCount) {
        std::vector<gifMaker::Frame> frames;
        for (int n = 0; n < frameCount; ++n) frames.push_back(gifMaker::solid(1, 1, 1 + n % 3));
        QByteArray bytes = gifMaker::make(frames);
        QByteArray comment("\x21\xFE", 2);
        for (int block = 0; block < 1200; ++block) comment += char(255) + QByteArray(255, 'c');
        comment += char(0);
        bytes.insert(bytes.indexOf(QByteArray("\x21\xF9", 2)), comment);
        return bytes;
    };
    const QByteArray many = withLongComment(3000);
    ASSERT_GT(many.size(), 300 * 1000);
    const std::vector<QByteArray> pieces = animatedGif::pieces(many);
    ASSERT_EQ(pieces.size(), 3000u);
    EXPECT_GT(pieces[0].size(), 300 * 1000);
    qsizetype largestAfterFirst = 0;
    for (size_t k = 1; k < pieces.size(); ++k) largestAfterFirst = std::max(largestAfterFirst, pieces[k].size());
    EXPECT_LT(largestAfterFirst, 1024);

    // Through the matrix window, the frames come out whole and in order.
    Window w;
    w.size(1, 1);
    const QString file = w.gifFolder() + QStringLiteral("long.gif");
    ASSERT_TRUE(write(file, withLongComment(300)));
    w.engine->splitAnimatedGif(file);
    EXPECT_TRUE(w.t.prompts().messages.isEmpty()) << w.t.prompts().messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(w.engine->AnimatedGIF.size(), 300u);
    w.engine->buildGifFrames();
    ASSERT_EQ(w.engine->workingAnimation->Count(), 300);
    const int32_t expected[] = {red, green, blue};
    for (int32_t k : {0, 1, 2, 100, 299}) EXPECT_EQ(w.pixel(k, 0, 0), expected[k % 3]) << k;
}

TEST(AnimatedGif, aFrameReachingPastTheDeclaredScreenIsHeldToTheSizeLimit) {
    // A 2050 x 0 screen with a 0 x 9728 frame: the reader draws it on a
    // 2050 x 9728 picture, past the limit the header alone seemed to keep.
    const QByteArray bytes = QByteArray::fromBase64("R0lGODlhAggAAJEAAAAAAP8AAAD/AAAA/ywAAAAAAAAAJgAAAgM=");
    QString error;
    EXPECT_TRUE(animatedGif::decode(bytes, &error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("too large"))) << error.toStdString();
    const animatedGif::Split split = animatedGif::splitBytes(bytes);
    for (const QImage& frame : split.frames)
        EXPECT_LE(int64_t(frame.width()) * frame.height(), animatedGif::maxPicturePixels);
    EXPECT_TRUE(!split.frames.empty() || !split.error.isEmpty());
}

TEST(AnimatedGif, aScreenJustInsideTheLimitTimesManyFramesIsRefusedBeforeAnyFrameIsDecoded) {
    // 4096 x 256 pixels, just inside the picture limit, and tiny frames: each
    // frame would be decoded onto the whole screen. With and without the
    // graphic control extensions the split cuts at.
    gifMaker::Options hostile;
    hostile.screenWidth = 4096;
    hostile.screenHeight = 256;
    ASSERT_EQ(int64_t(hostile.screenWidth) * hostile.screenHeight, animatedGif::maxPicturePixels);
    const int frames = int(animatedGif::maxStoredPixels / animatedGif::maxPicturePixels) + 1;
    std::vector<gifMaker::Frame> many(size_t(frames), gifMaker::solid(1, 1, 1));
    QByteArray bare("GIF89a\x00\x10\x00\x01\x00\x00\x00", 13);
    for (int n = 0; n < frames; ++n) bare += QByteArray("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    bare += ';';
    for (const QByteArray& bytes : {gifMaker::make(many, hostile), bare}) {
        const animatedGif::Split split = animatedGif::splitBytes(bytes);
        EXPECT_TRUE(split.frames.empty()) << "nothing decoded";
        EXPECT_EQ(split.error, QStringLiteral("The GIF has too many frames to keep."));
    }
    Window w;
    w.size(2, 2);
    const QString file = w.gifFolder() + QStringLiteral("hostile.gif");
    ASSERT_TRUE(write(file, bare));
    w.engine->splitAnimatedGif(file);
    EXPECT_EQ(w.t.prompts().messages,
              QStringList{QStringLiteral("The GIF %1 could not be read: The GIF has too many frames to keep.").arg(file)});
    // The same screen with one frame is a picture like any other.
    const animatedGif::Split one = animatedGif::splitBytes(gifMaker::make({gifMaker::solid(1, 1, 1)}, hostile));
    EXPECT_TRUE(one.error.isEmpty()) << one.error.toStdString();
    EXPECT_EQ(one.frames.size(), 1u);
}

TEST(AnimatedGif, theHeaderIsReadFromTheFilesOwnFieldsBeforeAnythingIsDecoded) {
    const QByteArray rgb = redGreenBlue();
    gifMaker::Options wide;
    wide.screenWidth = 4000;
    wide.screenHeight = 4000;
    // A frame at (3000, 10) of 2000 x 5 on a 10 x 10 screen.
    QByteArray past = gifMaker::make({gifMaker::solid(2000, 5, 1)}, [] {
        gifMaker::Options o;
        o.screenWidth = o.screenHeight = 10;
        return o;
    }());
    past.replace(past.indexOf('\x2C') + 1, 4, QByteArray("\xB8\x0B\x0A\x00", 4));
    struct Case {
        const char* what;
        QByteArray bytes;
        int frames;
        QSize canvas;
        const char* refusal; // part of the reason, or empty
    };
    const std::vector<Case> cases = {
        {"three frames", rgb, 3, {4, 4}, ""},
        {"no trailer", rgb.chopped(1), 3, {4, 4}, ""},
        {"cut inside the last frame", rgb.chopped(6), 3, {4, 4}, ""},
        {"a few bytes of text", QByteArray("this is not a gif at all!!!"), 0, {}, "not a GIF"},
        {"GIF87a signature", QByteArray("GIF87a") + rgb.mid(6), 3, {4, 4}, ""},
        {"only a header", rgb.left(13), 0, {4, 4}, "no picture"},
        {"a stray byte before any frame", rgb.left(13 + 12) + "\x05" + rgb.mid(13 + 12), 0, {4, 4}, "cannot be followed"},
        {"a huge screen for a tiny frame", gifMaker::make({gifMaker::solid(1, 1, 1)}, wide), 1, {4000, 4000}, "too large"},
        {"a frame reaching past the screen", past, 1, {5000, 15}, ""},
    };
    for (const Case& c : cases) {
        const animatedGif::Header h = animatedGif::readHeader(c.bytes);
        EXPECT_EQ(h.frames, c.frames) << c.what;
        if (c.canvas.isValid()) {
            EXPECT_EQ(h.canvas, c.canvas) << c.what;
        }
        const QString why = animatedGif::refusal(h, h.frames);
        if (*c.refusal)
            EXPECT_TRUE(why.contains(QLatin1String(c.refusal))) << c.what << ": " << why.toStdString();
        else
            EXPECT_TRUE(why.isEmpty()) << c.what << ": " << why.toStdString();
    }
    // The frame reaching past the screen is within the limit: it is decoded
    // onto a picture no larger than the canvas the header gave.
    QString error;
    const QImage frame = animatedGif::decode(past, &error);
    ASSERT_FALSE(frame.isNull()) << error.toStdString();
    EXPECT_LE(frame.width(), 5000);
    EXPECT_LE(frame.height(), 15);
}

TEST(AnimatedGif, decodingStopsAtItsDeadlineAndABigFileIsNotRead) {
    // A deadline already past: the first frame is kept, the rest is not read.
    for (const gifMaker::Options& o : {gifMaker::Options{}, [] {
                                           gifMaker::Options noBlockEnd; // read frame by frame
                                           noBlockEnd.loop = false;
                                           return noBlockEnd;
                                       }()}) {
        const animatedGif::Split split = animatedGif::splitBytes(redGreenBlue(o), QDeadlineTimer(0));
        EXPECT_EQ(split.frames.size(), 1u);
        EXPECT_EQ(split.error, QStringLiteral("The GIF takes too long to read."));
    }
    Window w;
    const QString big = w.gifFolder() + QStringLiteral("big.gif");
    ASSERT_TRUE(write(big, redGreenBlue()));
    {
        QFile f(big);
        ASSERT_TRUE(f.resize(animatedGif::maxFileBytes + 1)); // a sparse tail: nothing is written
    }
    const animatedGif::Split split = animatedGif::splitFile(big);
    EXPECT_TRUE(split.frames.empty());
    EXPECT_TRUE(split.error.contains(QStringLiteral("too large"))) << split.error.toStdString();
    // A file that reports no size and never ends (a device, a kernel file):
    // no more than the limit is read.
    const animatedGif::Split endless = animatedGif::splitFile(QStringLiteral("/dev/zero"));
    EXPECT_TRUE(endless.frames.empty());
    EXPECT_TRUE(endless.error.contains(QStringLiteral("too large"))) << endless.error.toStdString();
}

TEST(PictureLists, aGifFolderOfHostileFilesRefusesEachOnItsHeaderAndListsTheRest) {
    // Each of these cost Qt's GIF reader about a second or more (a screen
    // filled for every frame), or are no GIF at all; none reaches it.
    Window w;
    const auto gif = [](int screenW, int screenH, int frameW, int frameH, int frames) {
        QByteArray out("GIF89a", 6);
        gifMaker::le16(out, screenW);
        gifMaker::le16(out, screenH);
        out.append("\x00\x00\x00", 3);
        for (int n = 0; n < frames; ++n) {
            out.append("\x21\xF9\x04\x00\x00\x00\x00\x00\x2C\x00\x00\x00\x00", 13);
            gifMaker::le16(out, frameW);
            gifMaker::le16(out, frameH);
            out.append("\x00\x02\x02\x44\x01\x00", 6);
        }
        return out + ';';
    };
    struct Hostile {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const std::vector<Hostile> hostile = {
        {"words.gif", QByteArray("this is not a gif at all!!!"), "not a GIF picture"},
        {"screen.gif", gif(4000, 4000, 1, 1, 1), "too large (4000 x 4000 pixels)"},
        {"frame.gif", gif(0, 0, 8000, 8000, 1), "too large (8000 x 8000 pixels)"},
        {"frames.gif", gif(2048, 2048, 1, 1, 4), "too large (2048 x 2048 pixels)"},
        {"blocks.gif", gif(4, 4, 1, 1, 1).left(13) + QByteArray(80, '\x07'), "cannot be followed"},
        {"png.gif", pngOfSize(300), "not a GIF picture"},
    };
    for (const Hostile& h : hostile) ASSERT_TRUE(write(w.gifFolder() + QLatin1String(h.name), h.bytes)) << h.name;
    ASSERT_TRUE(write(w.gifFolder() + QStringLiteral("rgb.gif"), redGreenBlue()));
    const QString huge = w.gifFolder() + QStringLiteral("zhuge.gif");
    ASSERT_TRUE(write(huge, redGreenBlue()));
    ASSERT_TRUE(QFile(huge).resize(animatedGif::maxFileBytes + 1));
    // A GIF among the images is held to the same header checks.
    ASSERT_TRUE(write(w.imageFolder() + QStringLiteral("screen.gif"), gif(4000, 4000, 1, 1, 1)));

    w.engine->loadGifList();
    EXPECT_EQ(w.engine->gifListView, QStringList{QStringLiteral("rgb.gif")});
    QStringList messages = w.t.prompts().messages;
    ASSERT_EQ(messages.size(), int(hostile.size()) + 1) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(messages.takeLast(), QStringLiteral(" FILE: ") + huge +
                                       QStringLiteral("  This File Is too large, reduce resolution and then try again."));
    for (const Hostile& h : hostile) {
        const QString expected = QStringLiteral(" FILE: ") + w.gifFolder() + QLatin1String(h.name) +
                                 QStringLiteral("  This File cannot be read as a picture: ");
        const bool told = std::any_of(messages.begin(), messages.end(), [&](const QString& m) {
            return m.startsWith(expected) && m.contains(QLatin1String(h.reason));
        });
        EXPECT_TRUE(told) << h.name << "\n" << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(QFile::exists(w.gifFolder() + QLatin1String(h.name))) << "the operator's file stays";
    }
    w.t.prompts().messages.clear();
    w.engine->loadImageList();
    EXPECT_TRUE(w.engine->ListView1.isEmpty());
    ASSERT_EQ(w.t.prompts().messages.size(), 1);
    EXPECT_TRUE(w.t.prompts().messages.front().contains(QStringLiteral("too large (4000 x 4000 pixels)")))
        << w.t.prompts().messages.front().toStdString();
}

namespace {

const QByteArray separatorBytes("\x00\x21\xF9", 3);

// An extension block (introducer, label) carrying `data` in one sub-block.
QByteArray extension(char label, const QByteArray& data) {
    return QByteArray("\x21", 1) + label + char(data.size()) + data + QByteArray(1, '\0');
}

// A still picture of one pixel on a 1024 x 1024 screen: the decoder draws
// the whole screen for it, so nine more frames would pass the store's limit.
QByteArray screenOf1024(const QByteArray& commentAfterTheFrame = {}) {
    gifMaker::Options o;
    o.screenWidth = o.screenHeight = 1024;
    o.commentAfterFirstFrame = commentAfterTheFrame;
    return gifMaker::make({gifMaker::solid(1, 1, 1)}, o);
}

} // namespace

TEST(AnimatedGif, theSeparatorsBytesInsideAnExtensionAreNoFrame) {
    // The bytes 00 21 F9 nine times inside a comment after the frame, a
    // comment before it and an application block: still one frame, which
    // is kept.
    const QByteArray nine = separatorBytes.repeated(9);
    const QByteArray plain = screenOf1024();
    const qsizetype firstFrame = plain.indexOf(QByteArray("\x21\xF9\x04", 3));
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"a comment after the frame", screenOf1024(nine)},
        {"a comment before the frame", QByteArray(plain).insert(firstFrame, extension('\xFE', nine))},
        {"an application block", QByteArray(plain).insert(firstFrame, extension('\xFF', "XMP DataXMP") .chopped(1) +
                                                                           char(nine.size()) + nine + '\0')},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.bytes.count(separatorBytes), 10) << c.what;
        EXPECT_EQ(animatedGif::readHeader(c.bytes).frames, 1) << c.what;
        EXPECT_EQ(animatedGif::pieces(c.bytes).size(), 1u) << c.what;
        const animatedGif::Split split = animatedGif::splitBytes(c.bytes);
        EXPECT_TRUE(split.error.isEmpty()) << c.what << ": " << split.error.toStdString();
        ASSERT_EQ(split.frames.size(), 1u) << c.what;
        EXPECT_EQ(split.frames.front().size(), QSize(1024, 1024)) << c.what;
        EXPECT_EQ(split.frames.front().pixel(0, 0), qRgb(255, 0, 0)) << c.what;
    }
    // Between frames such a comment leaves the three frames as they are.
    gifMaker::Options o;
    o.commentAfterFirstFrame = nine;
    const animatedGif::Split rgb = animatedGif::splitBytes(redGreenBlue(o));
    EXPECT_TRUE(rgb.error.isEmpty()) << rgb.error.toStdString();
    ASSERT_EQ(rgb.frames.size(), 3u);
    const QRgb expected[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(rgb.frames[k].pixel(3, 3), expected[k]) << k;
}

TEST(PictureLists, theGifListOffersExactlyTheFilesTheMatrixPlays) {
    // Every file of the GIF folder is either listed and then played without
    // a word, or left out of the list with the reason the player gives.
    Window w;
    w.size(2, 2);
    gifMaker::Options onBigScreen;
    onBigScreen.screenWidth = onBigScreen.screenHeight = 1024;
    std::map<QString, QByteArray> files = {
        {"rgb.gif", redGreenBlue()},
        {"comment.gif", screenOf1024(separatorBytes.repeated(9))},
        {"nineFrames.gif", gifMaker::make(std::vector<gifMaker::Frame>(9, gifMaker::solid(1, 1, 2)), onBigScreen)},
        {"words.gif", QByteArray("this is not a gif at all!!!")},
        {"screen.gif", gifMaker::make({gifMaker::solid(1, 1, 1)}, [] {
             gifMaker::Options o;
             o.screenWidth = o.screenHeight = 4000;
             return o;
         }())},
    };
    // The same three frames cut off at every length: inside the screen, its
    // colour table, an extension, a frame's descriptor or its data.
    const QByteArray rgb = redGreenBlue();
    for (qsizetype length = 6; length < rgb.size(); ++length)
        files[QStringLiteral("cut%1.gif").arg(length, 3, 10, QLatin1Char('0'))] = rgb.left(length);
    for (const auto& [name, bytes] : files) ASSERT_TRUE(write(w.gifFolder() + name, bytes)) << name.toStdString();

    w.engine->loadGifList();
    const QStringList listed = w.engine->gifListView;
    const QStringList refusals = w.t.prompts().messages;
    EXPECT_TRUE(listed.contains(QStringLiteral("comment.gif")));
    EXPECT_FALSE(listed.contains(QStringLiteral("nineFrames.gif")));
    EXPECT_EQ(listed.size() + refusals.size(), qsizetype(files.size()));
    for (const auto& [name, bytes] : files) {
        w.t.prompts().messages.clear();
        w.engine->AnimatedGIF.resize(1);
        w.engine->AnimatedGIF.front() = QImage();
        w.engine->splitAnimatedGif(w.gifFolder() + name);
        const bool plays = w.t.prompts().messages.isEmpty() && !w.engine->AnimatedGIF.front().isNull();
        EXPECT_EQ(listed.contains(name), plays) << name.toStdString() << ": "
                                               << w.t.prompts().messages.join(QLatin1Char('\n')).toStdString();
        if (!plays && !w.t.prompts().messages.isEmpty()) {
            // The list told the same reason the player gives.
            const QString why = w.t.prompts().messages.front().section(QStringLiteral(": "), -1);
            // A named copy for the lambda: clang does not capture structured bindings.
            const QString path = w.gifFolder() + name + QStringLiteral("  ");
            const bool told = std::any_of(refusals.begin(), refusals.end(), [&](const QString& m) {
                return m.contains(path) && m.endsWith(why);
            });
            EXPECT_TRUE(told) << name.toStdString() << ": " << why.toStdString();
        }
    }
    // A file changed since the last listing is read again: its old icon is
    // not offered for what it holds now, nor its old refusal kept.
    ASSERT_TRUE(write(w.gifFolder() + QStringLiteral("comment.gif"), files["nineFrames.gif"]));
    ASSERT_TRUE(write(w.gifFolder() + QStringLiteral("words.gif"), redGreenBlue()));
    w.t.prompts().messages.clear();
    w.engine->loadGifList();
    EXPECT_FALSE(w.engine->gifListView.contains(QStringLiteral("comment.gif")));
    EXPECT_TRUE(w.engine->gifListView.contains(QStringLiteral("words.gif")));
    EXPECT_EQ(w.engine->gifListView.size(), listed.size());
}
