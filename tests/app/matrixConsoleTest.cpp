// The pixel matrix window in the running console: a patched 8 x 8 RGB
// matrix, a gradient effect sent to the current playback and played at a
// fake USB-to-DMX interface.

#include "app/console.h"
#include "runningDesk.h"
#include "console/ui/ConsoleBand.h"
#include "matrix/matrixEngine.h"
#include "matrix/matrixPixels.h"
#include "matrix/ui/frmBrumalMatrix.h"
#include "matrix/ui/frmMatrixAddressing.h"
#include "output/DmxOutput.h"
#include "platform/artNetSender.h"
#include "platform/clock.h"
#include "platform/deviceArrival.h"
#include "platform/fileSystem.h"
#include "platform/ftdiPort.h"
#include "platform/midiPorts.h"
#include "platform/monitors.h"
#include "platform/portIo.h"
#include "platform/tickTimer.h"
#include "playback/playbackFrame.h"
#include "presets/ui/frmPalettes.h"
#include "profiles/ClsFixture.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"
#include "support/layoutCheck.h"
#include "matrix/gifMaker.h"
#include "matrix/ui/matrixWidgets.h"
#include "matrix/ui/gradientBar.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSpinBox>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A matrix of RGB pixels (dimmer, red, green, blue) from channel 1, 8 x 8 unless told.
void patchStage(ChannelModel& m, int columns = 8, int rows = 8) {
    ClsFixture& p = m.lightClass(1);
    p.taken = true;
    p.Name = QStringLiteral("Pixel");
    p.ChannelsUsed = 4;
    const QString types[] = {QStringLiteral("dimmer"), QStringLiteral("red"), QStringLiteral("green"),
                             QStringLiteral("blue")};
    for (int c = 1; c <= 4; ++c) p.setChannel_prop(c, types[c - 1]);
    p.setRedChannel(2);
    p.setGreenChannel(3);
    p.setBlueChannel(4);
    m.lightClassCount = std::max(m.lightClassCount, 1);
    for (int n = 0; n < columns * rows; ++n) {
        const int32_t f = ++m.fixtureCount;
        const int32_t start = 1 + 4 * n;
        for (int c = 0; c < 4; ++c) m.channelType[start + c] = types[c];
        m.fixtureStartChannel[size_t(f)] = int16_t(start);
        m.fixtureLightClass[size_t(f)] = 1;
        m.fixtureName[f] = QStringLiteral("Pixel %1").arg(n + 1);
        m.fixtureView[f] = QStringLiteral("Stage");
        m.fixtureMatrixMarker[f] = matrixPixels::marker;
        m.fixtureMatrixName[f] = QStringLiteral("Stage");
        m.fixtureMatrixColumn[size_t(f)] = n % columns + 1;
        m.fixtureMatrixRow[size_t(f)] = n / columns + 1;
    }
}

// A release of the left button in the middle of a widget.
void releaseOn(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Files dropped from the desktop onto a list.
void dropOn(QListWidget* list, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files) urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
}

// Opens the matrix window from the main window's menu and chooses the one
// patched matrix, "Stage", from its drop-down; the console's fade times go
// to 0 so steps show without fades. Null (and a failure) when it cannot.
frmBrumalMatrix* openOnStage(console::Desk& c) {
    Main& main = c.mainWindow();
    main.updateMenuStates();
    QAction* entry = main.menuEntry(QStringLiteral("Brumal Matrix "));
    if (!entry || !entry->isEnabled()) {
        ADD_FAILURE() << "the menu entry is missing or disabled";
        return nullptr;
    }
    entry->trigger();
    QApplication::processEvents();
    frmBrumalMatrix* window = loadedForm<frmBrumalMatrix>();
    if (!window || !window->isVisible()) {
        ADD_FAILURE() << "the window did not open";
        return nullptr;
    }
    QMenu* matrices = window->cmboMatrixList->menu();
    emit matrices->aboutToShow();
    if (matrices->actions().size() != 1) {
        ADD_FAILURE() << matrices->actions().size() << " matrices listed";
        return nullptr;
    }
    matrices->actions().front()->trigger();
    EXPECT_EQ(window->cmboMatrixList->text(), QStringLiteral("Stage"));
    for (QLineEdit* box : ConsoleBand::shown()->txtfadeTime) box->setText(QStringLiteral("0"));
    return window;
}

// A fresh stage's matrix window, opened as openOnStage does, on its colour page.
frmBrumalMatrix* openColourPageOnStage(console::Desk& c) {
    patchStage(c.shell().state);
    frmBrumalMatrix* window = openOnStage(c);
    if (!window) return nullptr;
    window->cmdColor->click();
    QApplication::processEvents();
    return window;
}

} // namespace

TEST(MatrixConsole, aGradientSentToThePlaybackReachesTheInterfacePixelByPixel) {
    QTemporaryDir dir;
    const auto running = runningDesk::startFresh(dir.path());
    console::Desk& c = *running;
    Shell& s = c.shell();
    FakeFtdiDevice& port = runningDesk::attachInterface(s);
    patchStage(s.state);

    // From the main window's menu, on the matrix from the drop-down, then a gradient.
    frmBrumalMatrix* window = openOnStage(c);
    ASSERT_NE(window, nullptr);
    for (int points : {9, 14})
        EXPECT_EQ(layoutCheck::problemsAtFontSize(*window, points).join(QLatin1Char('\n')).toStdString(), "")
            << points << " pt";
    EXPECT_EQ(window->txtX->text(), QStringLiteral("8"));
    window->cmdColor->click();
    window->cmdOption->click();
    const int32_t playback = s.state.currentPlayback;
    ASSERT_EQ(s.playback().getMaxSteps(playback), 10) << "one step per frame";

    // GO, and the ticks send step 1: the crossfade into it the send began
    // (over a time of 0, which plays as one second) runs on to it.
    window->cmdPlay->click();
    for (int t = 0; t < 40 && s.playbackQueries().returnCurrentStep(playback) != 1; ++t) runningDesk::runTicks(s, 1);
    ASSERT_EQ(s.playbackQueries().returnCurrentStep(playback), 1);
    QApplication::processEvents();
    const auto frames = port.frames();
    ASSERT_FALSE(frames.empty());
    auto level = [&](int channel) { return int(frames.back()[size_t(2 + channel)]); };
    for (int row = 0; row < 8; ++row) {
        const int left = 1 + 4 * (row * 8), right = 1 + 4 * (row * 8 + 7);
        EXPECT_GT(level(left + 1), 200) << "row " << row << ": red on the left";
        EXPECT_LT(level(left + 3), 60) << "row " << row;
        EXPECT_GT(level(right + 3), 200) << "row " << row << ": blue on the right";
        EXPECT_LT(level(right + 1), 60) << "row " << row;
    }
    // The grid shows the pixels while the window is open.
    EXPECT_NE(window->engine().cellColour(0, 0), -1);

    // Edit Matrix opens the addressing window on the same matrix.
    window->cmdEditMatrix->click();
    QApplication::processEvents();
    frmMatrixAddressing* addressing = loadedForm<frmMatrixAddressing>();
    ASSERT_NE(addressing, nullptr);
    EXPECT_TRUE(addressing->isVisible());
    EXPECT_EQ(addressing->lblMatrixName->text(), QStringLiteral("Stage"));
    for (int points : {9, 14})
        EXPECT_EQ(layoutCheck::problemsAtFontSize(*addressing, points).join(QLatin1Char('\n')).toStdString(), "")
            << points << " pt";
}

// The example picture beside the snap count: Shift and the left button draw
// its guide line, a left release repaints the gradient bar and hides it.
TEST(MatrixConsole, theGradientExamplePictureDrawsItsGuideLineAndRepaintsTheBar) {
    QTemporaryDir dir;
    const auto running = runningDesk::startFresh(dir.path());
    console::Desk& c = *running;
    frmBrumalMatrix* window = openColourPageOnStage(c);
    ASSERT_NE(window, nullptr);
    GradientExample* example = window->picExample;
    ASSERT_NE(example, nullptr);
    EXPECT_TRUE(example->isVisible());
    // The page still fits the smallest screen and lays out whole.
    EXPECT_LE(window->minimumSizeHint().width(), 1024);
    EXPECT_LE(window->minimumSizeHint().height(), 768);
    for (int points : {9, 14})
        EXPECT_EQ(layoutCheck::problemsAtFontSize(*window, points).join(QLatin1Char('\n')).toStdString(), "")
            << points << " pt";
    EXPECT_EQ(example->toolTip(), QStringLiteral("Drag to the left box to add to custom"));
    auto send = [example](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent ev(type, QPointF(at), example->mapToGlobal(QPointF(at)), button, held, Qt::ShiftModifier);
        QApplication::sendEvent(example, &ev);
    };
    send(QEvent::MouseButtonPress, {2, 3}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {18, 20}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(example->lnAngleVisible);
    EXPECT_EQ(example->lnAngle, QLine(2, 3, 18, 20));

    // The first stop turned blue: the bar shows it after the release.
    BrumalMatrixEngine& engine = c.shell().engine<MatrixEngine>().brumal();
    engine.gradientStops[0].color = 16711680;
    const QImage& bar = engine.editor.picGradient;
    EXPECT_NE(bar.pixel(0, bar.height() / 2), qRgb(0, 0, 255));
    send(QEvent::MouseButtonRelease, {18, 20}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(example->lnAngleVisible);
    EXPECT_EQ(bar.pixel(0, bar.height() / 2), qRgb(0, 0, 255));
}

// Entering a colour number box selects its number, so a typed one replaces
// it; the image option "Image" marks itself dark orange and leaves the
// rotation chosen as it was.
TEST(MatrixConsole, colourNumberBoxesSelectTheirNumberAndTheImageOptionOnlyMarksItself) {
    QTemporaryDir dir;
    const auto running = runningDesk::startFresh(dir.path());
    console::Desk& c = *running;
    frmBrumalMatrix* window = openColourPageOnStage(c);
    ASSERT_NE(window, nullptr);
    QLineEdit* box = window->txtColorDec[1];
    ASSERT_FALSE(box->text().isEmpty());
    box->deselect();
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(box, &in);
    QApplication::processEvents();
    EXPECT_EQ(box->selectedText(), box->text());

    window->cmdImage->click();
    QApplication::processEvents();
    ASSERT_NE(window->optColorPicture, nullptr);
    EXPECT_EQ(window->optColorPicture->text(), "Image");
    int rotation = -1;
    for (int i = 0; i < 3; ++i)
        if (window->optRotate[i]->isChecked()) rotation = i;
    const int start = c.shell().engine<MatrixEngine>().brumal().rotationStart;
    window->optColorPicture->click();
    QApplication::processEvents();
    EXPECT_TRUE(window->optColorPicture->isChecked());
    EXPECT_TRUE(window->optColorPicture->styleSheet().contains("rgb(128, 64, 0)"))
        << window->optColorPicture->styleSheet().toStdString();
    EXPECT_TRUE(rotation < 0 || window->optRotate[rotation]->isChecked());
    EXPECT_EQ(c.shell().engine<MatrixEngine>().brumal().rotationStart, start);
}

// Going from one effect page to another leaves the window no taller than
// the chosen page needs (or than it was): it used to grow by the old and the
// new page together at each change, down off the screen.
TEST(MatrixConsole, changingTheEffectPageKeepsTheWindowsHeight) {
    QTemporaryDir dir;
    const auto running = runningDesk::startFresh(dir.path());
    console::Desk& c = *running;
    patchStage(c.shell().state);
    frmBrumalMatrix* window = openOnStage(c);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    int before = window->height();
    for (QPushButton* page : {window->cmdText, window->cmdColor, window->cmdGif, window->cmdAudio, window->cmdImage,
                              window->cmdText}) {
        page->click();
        QApplication::processEvents();
        const int needed = window->minimumSizeHint().height();
        EXPECT_LE(window->height(), std::max(before, needed)) << page->text().toStdString();
        before = window->height();
    }
}

TEST(MatrixConsole, textPicturesAndGifsReachTheInterface) {
    QTemporaryDir dir, desk;
    const auto running = runningDesk::startFresh(dir.path());
    console::Desk& c = *running;
    Shell& s = c.shell();
    FakeFtdiDevice& port = runningDesk::attachInterface(s);
    patchStage(s.state, 16, 8);
    frmBrumalMatrix* window = openOnStage(c);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->txtX->text(), QStringLiteral("16"));
    const int32_t playback = s.state.currentPlayback;
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    auto pixel = [&](int x, int y) {
        const int start = 1 + 4 * (y * 16 + x);
        return std::array<int, 3>{runningDesk::lastLevel(port, start + 1), runningDesk::lastLevel(port, start + 2),
                                  runningDesk::lastLevel(port, start + 3)};
    };
    auto play = [&] {
        window->cmdStop->click();
        window->cmdPlay->click();
        runningDesk::runTicks(s, 4);
        QApplication::processEvents();
    };

    // A text on a blue background: its frames become steps, the first one all background.
    window->cmdText->click();
    ASSERT_TRUE(window->frmTextMatrix->isVisible());
    window->TxtMsg->setText(QStringLiteral("HELLO"));
    prompts.colours.push_back(16711680);
    releaseOn(window->PicBackGroundColor);
    window->cmdPreview->click();
    EXPECT_GT(s.playback().getMaxSteps(playback), 16 + 10) << "W + the text's width + 1";
    play();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{15, 7}, std::pair{7, 3}})
        EXPECT_EQ(pixel(x, y), (std::array<int, 3>{0, 0, 255})) << x << "," << y;

    // A red picture dropped on the image list and chosen.
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = desk.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(picture));
    window->cmdImage->click();
    dropOn(window->ListView1, {picture});
    ASSERT_EQ(window->ListView1->count(), 1) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->ListView1->item(0)->text(), QStringLiteral("red.png"));
    emit window->ListView1->itemClicked(window->ListView1->item(0));
    EXPECT_EQ(s.playback().getMaxSteps(playback), 10);
    play();
    EXPECT_EQ(pixel(3, 4), (std::array<int, 3>{255, 0, 0}));

    // A GIF of a green and a blue frame dropped on the GIF list and chosen.
    const QString gif = desk.filePath(QStringLiteral("two.gif"));
    ASSERT_TRUE(writeWholeFile(gif, gifMaker::make({gifMaker::solid(32, 16, 2), gifMaker::solid(32, 16, 3)})));
    window->cmdGif->click();
    ASSERT_TRUE(window->frmGif->isVisible());
    dropOn(window->gifListView, {gif});
    ASSERT_EQ(window->gifListView->count(), 1);
    emit window->gifListView->itemClicked(window->gifListView->item(0));
    EXPECT_EQ(s.playback().getMaxSteps(playback), 2);
    const int start = 1 + 4 * (2 * 16 + 9); // pixel (9, 2)
    for (int step : {1, 2})
        EXPECT_EQ((std::array<int, 3>{s.playback().sendChaserValueFromPlayback(start + 1, step, playback),
                                      s.playback().sendChaserValueFromPlayback(start + 2, step, playback),
                                      s.playback().sendChaserValueFromPlayback(start + 3, step, playback)}),
                  (step == 1 ? std::array<int, 3>{0, 255, 0} : std::array<int, 3>{0, 0, 255}))
            << "step " << step;
    play();
    EXPECT_TRUE(pixel(9, 2) == (std::array<int, 3>{0, 255, 0}) || pixel(9, 2) == (std::array<int, 3>{0, 0, 255}));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    for (int points : {9, 14})
        EXPECT_EQ(layoutCheck::problemsAtFontSize(*window, points).join(QLatin1Char('\n')).toStdString(), "")
            << points << " pt";
}

// The palette window's Matrix tab, as a new user finds it: the matrix window
// opens on the matrix of the layout's view, above the others.
TEST(MatrixConsole, thePalettesMatrixTabOpensTheWindowOnTheLayoutsMatrix) {
    QTemporaryDir dir;
    const auto running = runningDesk::startFresh(dir.path());
    console::Desk& c = *running;
    Shell& s = c.shell();
    patchStage(s.state);
    s.patch().changeFixtureLayer(QStringLiteral("Stage"));
    ASSERT_EQ(loadedForm<frmBrumalMatrix>(), nullptr);

    c.mainWindow().menuEntry(QStringLiteral("Palettes"))->trigger();
    QApplication::processEvents();
    frmPalettes* palette = loadedForm<frmPalettes>();
    ASSERT_NE(palette, nullptr);
    runningDesk::click(palette->tabButtons[frmPalettes::matrixTab], QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(palette->markedTab(), frmPalettes::matrixTab);
    frmBrumalMatrix* window = loadedForm<frmBrumalMatrix>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->cmboMatrixList->text(), QStringLiteral("Stage"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
}

// The gradient's angle steps by 45 degrees up to 360, each step drawing the
// gradient again; the picture options' background box and the sound-to-matrix
// colour boxes ask for a colour on a click, not on a press let go elsewhere.
TEST(MatrixConsole, theAngleStepsByFortyFiveAndTheColourBoxesAskOnAClick) {
    QTemporaryDir dir;
    const auto running = runningDesk::startFresh(dir.path());
    console::Desk& c = *running;
    frmBrumalMatrix* window = openColourPageOnStage(c);
    ASSERT_NE(window, nullptr);
    BrumalMatrixEngine& e = c.shell().engine<MatrixEngine>().brumal();
    for (const char* angle : {"45", "90", "135", "180", "225", "270", "315", "360", "360"}) {
        window->upDownAngle->stepUp();
        EXPECT_EQ(e.txtGradAngle, QLatin1String(angle));
        EXPECT_EQ(e.colourMode, BrumalMatrixEngine::ColourMode::Gradient);
    }

    auto& prompts = static_cast<FakePrompts&>(c.shell().prompts());
    window->cmdImage->click();
    QApplication::processEvents();
    window->cmdAudio->click();
    QApplication::processEvents();
    auto pressAndLetGo = [](QWidget* box, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), box->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), box->mapToGlobal(QPointF(at)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &release);
    };
    for (QWidget* box : {static_cast<QWidget*>(window->PictureBackGroundColor), static_cast<QWidget*>(window->pctFrontColor),
                         static_cast<QWidget*>(window->pctBackColor)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const qsizetype asked = prompts.colourTitles.size();
        pressAndLetGo(box, QPoint(box->width() + 40, box->height() + 40));
        EXPECT_EQ(prompts.colourTitles.size(), asked) << "let go beside the box: no dialog";
        pressAndLetGo(box, QPoint(2, 2));
        EXPECT_EQ(prompts.colourTitles.size(), asked + 1) << "a click: the dialog";
    }
}
