/*
 * Exercises the shape browser through the effects engine, from listing and drawing shape files to
 * loading them into the console and writing preview bitmaps. Most tests build a Browser, which
 * sets up a shell with a recording console and fills a Shapes folder with sound, damaged and
 * foreign files. Opening the form or asking for previews reads that folder, and the outcome is
 * checked in the form's widgets, the console's records or the Images/Shapes folder. The engine and
 * the browser are attached before the effects service is called. Start-up previews are a posted
 * background job, which the tests run or wait for themselves.
 */
#include "effects/effectsEngine.h"
#include "effects/shapePreview.h"
#include "effects/ui/dialogFileShapes.h"
#include "platform/byteRecord.h"
#include "shell/services/consoleService.h"
#include "shell/services/patchService.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"
#include "support/layoutCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

// The console as the browser calls it: every shape load and GO recorded.
struct RecordingConsole : ConsoleService {
    struct Load {
        bool append;
        QString path;
    };
    std::vector<Load> loads;
    std::vector<int32_t> played;
    bool answer = true;
    bool ShapeGenerator(bool append, const QString& file, int32_t x, int32_t y, int32_t cx, int32_t cy) override {
        // The bitwise or is zero only when all four numbers are zero, so one check covers position
        // and size.
        EXPECT_EQ(x | y | cx | cy, 0);
        loads.push_back({append, file});
        return answer;
    }
    void play(int32_t playback, bool fromChaser) override {
        EXPECT_TRUE(fromChaser);
        played.push_back(playback);
    }
};

// Builds a file as a step count, pan and tilt pairs and zero bytes at the end. The count is
// written as given, not taken from the pairs, so a test can make the two disagree. A sound file of
// n steps has 2 + 4n + 3 bytes: 21 for four steps.
QByteArray shapeBytes(int16_t count, const std::vector<std::pair<int16_t, int16_t>>& steps, int trailer = 3) {
    ByteWriter w;
    w.i16(count);
    for (auto [pan, tilt] : steps) {
        w.i16(pan);
        w.i16(tilt);
    }
    QByteArray b = w.bytes();
    b.append(QByteArray(trailer, '\0'));
    return b;
}

struct Browser {
    TestShell ts;
    // The shell owns the console; the reference is kept to read its records and to set its answer.
    // It has to follow ts, since members are initialised in the order they are declared.
    RecordingConsole& console = ts.get().provide<ConsoleService>(std::make_unique<RecordingConsole>());
    QString shapes = ts.folder() + QStringLiteral("/Shapes/");
    Browser() {
        QDir(ts.folder()).mkpath(QStringLiteral("Shapes"));
        ts.get().engine<EffectsEngine>();
        attachShapeBrowser(ts.get());
        // A sound four-step shape: pan 10, 20, 30, 40, tilt 50.
        write("circle.YSH", shapeBytes(4, {{10, 50}, {20, 50}, {30, 50}, {40, 50}}));
        write("lower.ysh", shapeBytes(4, {{10, 50}, {20, 50}, {30, 50}, {40, 50}}));
        write("short.YSH", shapeBytes(5, {{1, 1}, {2, 2}})); // says 5 steps, holds 2
        write("empty.YSH", shapeBytes(0, {}));
        write("notes.txt", "not a shape");
    }
    // A failed write is reported as a test failure but leaves only this helper, because
    // ASSERT_TRUE returns from the function it stands in.
    void write(const QString& name, const QByteArray& bytes) { ASSERT_TRUE(writeWholeFile(shapes + name, bytes)); }
    // Gives null for a name that is not listed, which is how a test shows that a file was left
    // out.
    QListWidgetItem* item(dialogFileShapes& w, const QString& name) {
        const auto found = w.File1->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
};

} // namespace

TEST(ShapeBrowser, ListsTheShapeFilesWithPicturesOnlyForSoundUpperCaseOnes) {
    Browser b;
    b.ts.get().effects().showShapeBrowser(false);
    dialogFileShapes* w = loadedForm<dialogFileShapes>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Load New Shape"));
    // The four .YSH and .ysh files are listed whatever the case of the extension; notes.txt is
    // not.
    ASSERT_EQ(w->File1->count(), 4);
    EXPECT_EQ(w->File1->item(0)->text(), QStringLiteral("circle.YSH")); // sorted without regard to case
    EXPECT_FALSE(b.item(*w, "circle.YSH")->icon().isNull());
    for (const char* unseen : {"lower.ysh", "short.YSH", "empty.YSH"})
        EXPECT_TRUE(b.item(*w, unseen)->icon().isNull()) << unseen;
    // A damaged file stays in the list without a picture, and its tooltip is then filled.
    EXPECT_FALSE(b.item(*w, "short.YSH")->toolTip().isEmpty());
    EXPECT_EQ(b.item(*w, "notes.txt"), nullptr);
}

TEST(ShapeBrowser, DrawsTheChosenPathAndRefusesDamagedFiles) {
    Browser b;
    dialogFileShapes& w = form<dialogFileShapes>();
    ASSERT_TRUE(w.selectFile(QStringLiteral("circle.YSH")));
    const auto& drawn = w.Picture1->shape();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].x, 2450); // (255 - 10) x 10 twips
    // Tilt is turned round like pan: (255 - 50) x 10 = 2050.
    EXPECT_EQ(drawn[0].y, 2050);
    EXPECT_EQ(drawn[3].x, 2150);
    // A lower-case extension is listed but not drawn: the last drawing stays.
    ASSERT_TRUE(w.selectFile(QStringLiteral("lower.ysh")));
    EXPECT_EQ(w.Picture1->shape().size(), 4u);
    for (const char* damaged : {"short.YSH", "empty.YSH"}) {
        // Choosing a damaged file still succeeds as a selection. Unlike the lower-case file it
        // clears the drawing and puts a text in the status label.
        ASSERT_TRUE(w.selectFile(QString::fromLatin1(damaged)));
        EXPECT_TRUE(w.Picture1->shape().empty()) << damaged;
        EXPECT_FALSE(w.lblStatus->text().isEmpty()) << damaged;
    }
}

TEST(ShapeBrowser, ReadsNoFileLargerThanAnyStepCountAllows) {
    Browser b;
    // 32767 is the largest step count an int16_t can hold, so no sound file is longer than 5 + 4 x
    // 32767 = 131073 bytes. This one is 4096 bytes longer than that.
    QByteArray huge = shapeBytes(32767, {});
    huge.resize(5 + 4 * 32767 + 4096);
    b.write("huge.YSH", huge);
    // One step makes 2 + 4 + 3 = 9 bytes; the longer trailer makes it 15.
    b.write("long.YSH", shapeBytes(1, {{0, 0}}, 9)); // a sound step count, then too many bytes
    // One point is put in beforehand, so that a refused load which cleared or filled the list
    // would show.
    std::vector<shapePreview::Point> steps{{1, 1}};
    QString why;
    for (const char* name : {"huge.YSH", "long.YSH", "missing.YSH"}) {
        EXPECT_FALSE(shapePreview::loadPreviewShape(b.shapes + name, steps, &why)) << name;
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(steps.size(), 1u) << "a refused file changes nothing";
    }
}

TEST(ShapeBrowser, ApplyHandsTheFileToTheConsoleAndClosesUnlessKeptOpen) {
    Browser b;
    struct GroupMenuPatch : PatchService {
        int popups = 0;
        void popupGroupMenuAtPointer() override { ++popups; }
    };
    auto& patch = b.ts.get().provide<PatchService>(std::make_unique<GroupMenuPatch>());
    // The playback number the console must be told to start after a load that succeeds.
    b.ts.get().state.currentPlayback = 3;
    b.ts.get().effects().showShapeBrowser(true);
    dialogFileShapes* w = loadedForm<dialogFileShapes>();
    ASSERT_NE(w, nullptr);
    // The fixtures are chosen by group from the browser itself.
    w->selectFixtures->click();
    EXPECT_EQ(patch.popups, 1);
    // Kept open, the same form can take the three clicks on OK that follow.
    w->chkKeepWindowOpen->setChecked(true);
    // No file chosen: the console is handed the folder, refuses it and says why.
    b.console.answer = false;
    w->btnOk->click();
    ASSERT_EQ(b.console.loads.size(), 1u);
    // Canonical paths are compared, so a trailing slash or another spelling of the same folder
    // makes no difference.
    EXPECT_EQ(QFileInfo(b.console.loads[0].path).canonicalFilePath(), QFileInfo(b.shapes).canonicalFilePath());
    EXPECT_TRUE(b.console.played.empty());
    b.console.loads.clear();
    b.console.answer = true;
    ASSERT_TRUE(w->selectFile(QStringLiteral("circle.YSH")));
    w->btnOk->click();
    // The second click shows that an open browser can load the same file again; each load is
    // followed by its own GO.
    w->btnOk->click();
    ASSERT_EQ(b.console.loads.size(), 2u);
    for (const auto& load : b.console.loads) {
        EXPECT_TRUE(load.append);
        EXPECT_EQ(QFileInfo(load.path).canonicalFilePath(), QFileInfo(b.shapes + "circle.YSH").canonicalFilePath());
    }
    EXPECT_EQ(b.console.played, (std::vector<int32_t>{3, 3}));
    EXPECT_TRUE(w->isVisible());
    // A load the console refuses starts nothing; the browser closes and unloads.
    b.console.answer = false;
    w->chkKeepWindowOpen->setChecked(false);
    w->btnOk->click();
    // Still the two GOs from before: a refused load adds none.
    EXPECT_EQ(b.console.played.size(), 2u);
    EXPECT_FALSE(w->isVisible());
    // The form is hidden at once, but its unloading is looked for only after the pending events
    // have run.
    QApplication::processEvents();
    EXPECT_EQ(loadedForm<dialogFileShapes>(), nullptr);
}

TEST(ShapeBrowser, PreviewBitmapsAreRewrittenForEverySoundShape) {
    Browser b;
    const QString bitmaps = b.ts.folder() + QStringLiteral("/Images/Shapes/");
    QDir().mkpath(bitmaps);
    // The old content is no image, so the preview can be read below only if the file was really
    // replaced.
    ASSERT_TRUE(writeWholeFile(bitmaps + "circle.bmp", "stale"));
    b.ts.get().effects().updateShapePictures();
    const QImage preview(bitmaps + "circle.bmp");
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.size(), QSize(172, 172));
    const QStringList written = QDir(bitmaps).entryList(QDir::Files);
    // One bitmap for five files: lower.ysh has the lower-case extension, short.YSH and empty.YSH
    // are damaged, and notes.txt is no shape.
    EXPECT_EQ(written, QStringList{QStringLiteral("circle.bmp")});
    // Made without the browser: none is left loaded.
    EXPECT_EQ(loadedForm<dialogFileShapes>(), nullptr);
}

TEST(ShapeBrowser, AnEmptyOrMissingShapesFolderListsNothing) {
    // A bare shell is used instead of Browser, so the test makes no Shapes folder and the shell
    // keeps its own console.
    TestShell ts;
    ts.get().engine<EffectsEngine>();
    attachShapeBrowser(ts.get());
    ts.get().effects().updateShapePictures();
    ts.get().effects().showShapeBrowser(false);
    dialogFileShapes* w = loadedForm<dialogFileShapes>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->File1->count(), 0);
    w->btnOk->click(); // nothing chosen: the console refuses the folder
    EXPECT_FALSE(QDir(ts.folder() + "/Images/Shapes").exists());
}

TEST(ShapeBrowser, LayoutHoldsAtBothFontSizes) {
    Browser b;
    dialogFileShapes& w = form<dialogFileShapes>();
    // The problems are joined into one text and compared with an empty one, so a failure prints
    // the whole list for that font size.
    for (int points : {9, 14})
        EXPECT_EQ(layoutCheck::problemsAtFontSize(w, points).join(QLatin1Char('\n')).toStdString(), "")
            << points << " pt";
}

// Start-up only asks: the check and the drawings are one job off the
// window thread, and draw only when the first shape has no preview yet.
TEST(ShapeBrowser, StartUpDrawsMissingPreviewsOffTheWindowThreadAfterItHasReturned) {
    Browser b;
    b.write("wave.YSH", shapeBytes(2, {{0, 0}, {255, 255}}));
    const QString bitmaps = b.ts.folder() + QStringLiteral("/Images/Shapes/");
    b.ts.get().effects().checkShapePreviews();
    // The start-up leaves exactly one job waiting, however many shapes there are.
    EXPECT_EQ(b.ts.background().waiting.size(), 1u);
    EXPECT_FALSE(QDir(bitmaps).exists()) << "nothing is drawn while the start-up waits";
    EXPECT_EQ(loadedForm<dialogFileShapes>(), nullptr);

    // circle, empty, lower, short, wave: only the sound upper-case ones drawn.
    EXPECT_EQ(b.ts.background().runAll(), 1);
    EXPECT_EQ(QDir(bitmaps).entryList(QDir::Files), QStringList({"circle.bmp", "wave.bmp"}));
    // The damaged files are passed over without a message, since nobody asked for the drawings.
    EXPECT_TRUE(b.ts.prompts().messages.isEmpty());

    // The next start finds the first preview and draws nothing.
    QFile::remove(bitmaps + "wave.bmp");
    b.ts.get().effects().checkShapePreviews();
    EXPECT_EQ(b.ts.background().runAll(), 1);
    EXPECT_FALSE(QFileInfo::exists(bitmaps + "wave.bmp"));
}

TEST(ShapeBrowser, StartUpWithoutShapesDrawsNothingAndSaysNothing) {
    TestShell ts;
    ts.get().engine<EffectsEngine>();
    attachShapeBrowser(ts.get());
    ts.get().effects().checkShapePreviews();
    // The job is posted even without a Shapes folder; it then finds nothing and makes no folder
    // for pictures.
    EXPECT_EQ(ts.background().runAll(), 1);
    EXPECT_TRUE(ts.prompts().messages.isEmpty());
    EXPECT_FALSE(QDir(ts.folder() + "/Images/Shapes").exists());
}

// On the console's own worker thread: every preview is drawn while the
// window thread waits for nothing.
TEST(ShapeBrowser, StartUpPreviewsAreDrawnOnTheConsolesWorker) {
    Browser b;
    for (int n = 0; n < 40; ++n)
        b.write(QStringLiteral("many%1.YSH").arg(n, 2, 10, QLatin1Char('0')), shapeBytes(2, {{0, 0}, {255, 255}}));
    const QString bitmaps = b.ts.folder() + QStringLiteral("/Images/Shapes/");
    // The worker has to be in place before anything is posted, since the waiting job and the
    // drawings must share it.
    b.ts.get().platform().background = std::make_unique<ThreadedBackgroundWork>();
    // The worker is held until the start-up has returned: a start-up that
    // waited for the drawings would return only once the hold gave up.
    std::promise<void> letGo;
    std::atomic<bool> heldUntilLetGo{false};
    // This job is posted first and blocks the worker, so the drawings queue behind it. The shared
    // future can be copied along with the job, and the time limit keeps a start-up that waits from
    // hanging the test. The flag becomes true only if the promise was kept in time.
    b.ts.get().platform().background->post([&heldUntilLetGo, done = letGo.get_future().share()](const std::atomic<bool>&) {
        heldUntilLetGo = done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    });
    b.ts.get().effects().checkShapePreviews();
    EXPECT_FALSE(QDir(bitmaps).exists()) << "drawn before the start-up went on";
    letGo.set_value();
    // The files are counted every 5 ms for at most 30 seconds. Once they are there, the job before
    // them has ended and its flag can be read.
    QElapsedTimer waited;
    waited.start();
    while (QDir(bitmaps).entryList(QDir::Files).size() < 41 && waited.elapsed() < 30000) QThread::msleep(5);
    EXPECT_TRUE(heldUntilLetGo) << "the start-up waited for the drawings";
    EXPECT_EQ(QDir(bitmaps).entryList(QDir::Files).size(), 41) << "circle and the 40 others";
}
