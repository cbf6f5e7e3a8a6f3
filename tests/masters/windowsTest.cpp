// The master windows offscreen: the top bar switches modes and layers, and
// the group submasters, the playback faders and the master fade-out move a
// running playback's levels out of a USB-to-DMX interface.

#include "mastersFixture.h"

#include "masters/ui/MasterFader.h"
#include "masters/ui/Submaster.h"
#include "masters/ui/frmPageSubmasters.h"
#include "masters/ui/frmTop.h"
#include "masters/ui/mastersConsole.h"
#include "masters/ui/mastersWidgets.h"
#include "output/DmxOutput.h"
#include "platform/safeFile.h"
#include "playback/playbackFrame.h"
#include "playback/sequenceFile.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/consoleService.h"
#include "shell/services/patchService.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakeFtdiPort.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <functional>

namespace {

// The console's own registration: the masters with their windows.
MastersEngine& consoleMasters() {
    registerMasters(shell());
    return mastersEngine();
}

class MasterWindows : public ::testing::Test {
protected:
    TestShell t;
    MastersEngine& m = consoleMasters();
    FakeFtdiDevice* port = nullptr;

    // Playback 1 holds channel 1 (fixture 1's dimmer) at 200; the refresh
    // tick sends it to a fake interface.
    void runPlayback() {
        ChannelModel& s = shell().state;
        s.channelType[1] = QStringLiteral("dimmer");
        s.channelIsIntensity[1] = 1;
        s.fixtureCount = 1;
        s.fixtureDimmerChannel[1] = 1;
        PlaybackFrame& frame = playbackFrame();
        frame.HiResTimer1().setInterval(50);
        auto& ftdi = static_cast<FakeFtdiDriver&>(*shell().ftdi());
        port = &ftdi.attach();
        const char record[] = "0001";
        std::copy(record, record + 4, port->userArea.begin());
        shell().engine<DmxOutput>().clkCorvellDmxDongle_Click();
        sequenceFile::SequenceFileData d = sequenceFile::SequenceFileData::sized(1, 1);
        d.levels[0][0] = char(200);
        d.masks[0].bytes[0] = char(255);
        d.masks[0].triggerText = QStringLiteral("0");
        const QString file = QDir(t.folder()).filePath("Hold.YSQ");
        ASSERT_TRUE(safeFile::writeWhole(file, sequenceFile::encode(d)));
        int32_t doc = 1;
        ASSERT_EQ(frame.loadSequenceInDoc(doc, file, true, false, 100), 1);
        frame.playLoadedSequence(1, false, false, false);
        ASSERT_EQ(sent(), 200);
    }
    // Channel 1 as the interface last received it, after one refresh tick.
    int sent() {
        static_cast<FakeTickTimer&>(playbackFrame().HiResTimer1()).fire(true);
        const auto frames = port->frames();
        return frames.empty() ? -1 : frames.back()[3];
    }
};

} // namespace

TEST_F(MasterWindows, topBarSwitchesModesAndLayers) {
    shell().state.viewNames[1] = QStringLiteral("Stage");
    shell().masters().showTopBar();
    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->cmdBlackOut->isVisible());
    top->cmdProgramingMode->click();
    EXPECT_TRUE(shell().masters().programingMode());
    EXPECT_TRUE(top->cmdLayers[1]->isVisible());
    EXPECT_EQ(top->cmdLayers[1]->text(), QStringLiteral("Stage"));
    EXPECT_FALSE(top->cmdReleasePage->isVisible());
    EXPECT_FALSE(top->lblDateTime->isVisible());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(top->cmdLayers[1], &release);
    EXPECT_EQ(m.top.shownLayer, QStringLiteral("Stage"));
    EXPECT_EQ(m.top.currentLayer, 1);
    top->cmdPlaybackMode->click();
    EXPECT_FALSE(shell().masters().programingMode());
    EXPECT_FALSE(top->cmdLayers[0]->isVisible());
    EXPECT_TRUE(top->cmdReleasePage->isVisible());
    top->cmdBlackOut->click();
    EXPECT_TRUE(shell().masters().returnGrandBlackoutState());
    EXPECT_EQ(top->cmdBlackOut->text(), QStringLiteral("BLACKOUT"));
}

// The status line a one-console start writes on the bar is printed in grey
// and bold, apart from the bar's own captions.
TEST_F(MasterWindows, theStatusLineOnTheTopBarIsGreyAndBold) {
    shell().masters().showTopBar();
    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);
    m.showTopBarText(QStringLiteral("VarnelDMX Software 0.1.0 || Show Name: Club"));
    QApplication::processEvents();
    const auto* line = top->findChild<QLabel*>(QStringLiteral("statusText"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisibleTo(top));
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_TRUE(line->font().bold());
    EXPECT_FALSE(top->cmdBlackOut->font().bold()) << "only the status line";
}

// The top bar's close box is its Exit button: the frame is asked to close,
// with the quit's questions, and the bar stays, whatever their answer. Hidden,
// nothing could show the bar again.
TEST_F(MasterWindows, theTopBarsCloseBoxAsksTheFrameToCloseAndTheBarStays) {
    struct Frame final : QWidget {
        int asked = 0;
        void closeEvent(QCloseEvent* e) override {
            ++asked;
            e->ignore(); // the operator answered No
        }
    } frame;
    frame.setObjectName(QStringLiteral("frmPlayBackManager"));
    frame.show();
    shell().masters().showTopBar();
    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->close());
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(frame.asked, 1);
}

TEST_F(MasterWindows, groupSubmastersGrandMasterAndBlackoutMoveTheOutput) {
    runPlayback();
    shell().masters().showPageSubmasters();
    frmPageSubmasters* w = loadedForm<frmPageSubmasters>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Group Submaster"));
    w->sldrGrandMaster->setValue(50);
    EXPECT_EQ(sent(), 100);
    w->sldrGrandMaster->setValue(0);
    EXPECT_EQ(sent(), 0);
    w->sldrGrandMaster->setValue(100);
    EXPECT_EQ(sent(), 200);
    // Strips follow the pages' groups.
    shell().masters().loadNewSubmaster(1, 0xFF, QStringLiteral("Front"));
    shell().masters().showAllSubmasters();
    EXPECT_TRUE(w->strips[1].go->isVisible());
    EXPECT_FALSE(w->strips[2].go->isVisible());
}

TEST_F(MasterWindows, playbackFaderSetsThePlaybacksDimmer) {
    runPlayback();
    shell().masters().showPlaybackFaders();
    Submaster* w = loadedForm<Submaster>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->strips.count(1));
    // The strip's caption until its fader moves, then the value and " %".
    EXPECT_EQ(w->strips[1].percent->text(), QStringLiteral("100%"));
    w->strips[1].fader->setValue(25);
    EXPECT_EQ(sent(), 50);
    EXPECT_EQ(w->strips[1].percent->text(), QStringLiteral("25 %"));
    w->strips[1].fader->setValue(100);
    EXPECT_EQ(w->strips[1].percent->text(), QStringLiteral("100 %"));
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(loadedForm<Submaster>(), w); // closing only hides it
}

// Applying a fader sets the dimmer from the value it holds; even at 0 it
// only dims, it stops nothing (only the operator's drag does).
TEST_F(MasterWindows, applyingAPlaybackFaderSetsTheDimmerFromItsValue) {
    runPlayback();
    ASSERT_TRUE(m.playbackFaders.count(1));
    m.playbackFaders[1].fader = 25;
    EXPECT_EQ(sent(), 200); // held, not yet applied
    shell().masters().applyPlaybackFader(1);
    EXPECT_EQ(sent(), 50);
    const bool running = playbackFrame().getChaserFlag(1);
    m.playbackFaders[1].fader = 0;
    shell().masters().applyPlaybackFader(1);
    EXPECT_EQ(sent(), 0);
    EXPECT_EQ(playbackFrame().getChaserFlag(1), running);
    EXPECT_FALSE(m.playbackFaders[1].stoppedByFader);
    shell().masters().applyPlaybackFader(7); // no such strip: nothing happens
    EXPECT_EQ(sent(), 0);
}

TEST_F(MasterWindows, masterFadeOutFadesTheDimmerToBlackAndBack) {
    runPlayback();
    shell().masters().masterFaderSetMyValuemem(200, 1);
    shell().masters().showMasterFadeOut();
    MasterFader* w = loadedForm<MasterFader>();
    ASSERT_NE(w, nullptr);
    w->seconds->setValue(0);
    w->hundredths->setValue(50);
    w->cmdFadeOut->click();
    EXPECT_EQ(w->cmdFadeOut->text(), QStringLiteral("Cancel"));
    auto& timer = static_cast<FakeTickTimer&>(m.fadeOut.timer());
    timer.fire();
    EXPECT_EQ(w->sldrDimmer->value(), 90);
    EXPECT_EQ(shell().state.channelOutput[1], 180);
    for (int i = 0; i < 9; ++i) timer.fire();
    EXPECT_EQ(w->cmdFadeOut->text(), QStringLiteral("Fade Up"));
    EXPECT_TRUE(shell().masters().returnGrandBlackoutState());
    EXPECT_EQ(sent(), 0);
    w->cmdFadeOut->click();
    EXPECT_FALSE(shell().masters().returnGrandBlackoutState());
    for (int i = 0; i < 10; ++i) timer.fire();
    EXPECT_EQ(w->sldrDimmer->value(), 100);
    EXPECT_EQ(shell().state.channelOutput[1], 200);
}

// Dual view puts the button pages on the second monitor under the top bar,
// 0.98 of its width and 0.675 of the height below the bar, and the
// submasters under them.
TEST_F(MasterWindows, dualViewPutsThePagesAndTheSubmastersOnTheSecondMonitor) {
    auto& pages = shell().provide<ShortcutsService>(std::make_unique<RecordingPages>());
    static_cast<FakeMonitors&>(*shell().monitors()).rects.push_back(QRect(1920, 0, 1280, 1024));
    miscGlobalFunctions::writeIniValue(shell().iniFile(), "DualView", "Enabled", QStringLiteral("True"));
    shell().masters().showTopBar();
    const int bar = loadedForm<frmTop>()->frameGeometry().height();
    shell().masters().cmdProgramingMode_Click();
    frmPageSubmasters* w = loadedForm<frmPageSubmasters>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry().x(), 1920);
    EXPECT_EQ(w->width(), int(1280 * 0.98));
    const int pagesHeight = int(std::nearbyint((1024.0 * 15 - bar * 15) * 0.675)) / 15;
    EXPECT_EQ(pages.pagesPlaced, QRect(1920, bar, int(1280 * 0.98), pagesHeight));
    EXPECT_GE(w->geometry().y(), pages.pagesPlaced.bottom()) << "the submasters under the pages";
    EXPECT_FALSE(loadedForm<frmTop>()->cmdPlaybackMode->isEnabled());
}

// Every road into programming mode places the windows for the second
// monitor: the top bar's button, the wing's programming controllers, its
// layer keys and "Delete View" alike.
TEST_F(MasterWindows, everyRoadIntoProgrammingModePlacesTheWindowsForDualView) {
    static_cast<FakeMonitors&>(*shell().monitors()).rects.push_back(QRect(1920, 0, 1280, 1024));
    miscGlobalFunctions::writeIniValue(shell().iniFile(), "DualView", "Enabled", QStringLiteral("True"));
    ControlEngine& control = shell().provide<ControlService>(std::make_unique<ControlEngine>());
    auto& ports = static_cast<FakeMidiPorts&>(*shell().midi());
    ports.inputs = ports.outputs = QStringList{QStringLiteral("Tessaly Control Wing")};
    miscGlobalFunctions::writeIniValue(shell().iniFile(), QStringLiteral("Midi Input Device"),
                                       QStringLiteral("Device Name"), QStringLiteral("Tessaly Control Wing"));
    control.initMidi();
    ASSERT_TRUE(control.controlWingAttached());
    shell().state.viewNames[1] = QStringLiteral("Stage");
    shell().masters().showTopBar();
    shell().masters().showPageSubmasters();
    frmPageSubmasters* w = loadedForm<frmPageSubmasters>();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* road;
        std::function<void()> enter;
    } roads[] = {
        {"wing controller 20", [&ports] { ports.receive(176, 20, 64); }},
        {"wing layer key 107", [&ports] { ports.receive(144, 107, 100); }},
        {"Delete View", [this] {
             m.top.menuLayer = 1;
             m.top.clkDeleterLayer_Click();
         }},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        m.top.programingMode = false;
        w->setGeometry(0, 0, 400, 200);
        r.enter();
        EXPECT_TRUE(shell().masters().programingMode());
        EXPECT_EQ(w->geometry().x(), 1920) << "on the second monitor";
        EXPECT_EQ(w->width(), int(1280 * 0.98));
    }
}

// A strip's GO, previous and next are white while held and take the group's
// colour back when let go; its group fader is grey by its level, black at 0,
// as the grand master is.
TEST_F(MasterWindows, aStripsButtonsAreWhiteWhileHeldAndItsFaderGreyByItsLevel) {
    shell().masters().showPageSubmasters();
    frmPageSubmasters* w = loadedForm<frmPageSubmasters>();
    ASSERT_NE(w, nullptr);
    shell().masters().loadNewSubmaster(1, 0x00FF00, QStringLiteral("Front"));
    shell().masters().showAllSubmasters();
    frmPageSubmasters::Strip& s = w->strips[1];
    const QPoint inside(3, 3);
    for (QPushButton* b : {s.go, s.previous, s.next}) {
        SCOPED_TRACE(b->objectName().toStdString());
        QMouseEvent press(QEvent::MouseButtonPress, inside, b->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(b, &press);
        QApplication::processEvents(); // the window follows the engine after the press
        EXPECT_TRUE(b->styleSheet().contains(QStringLiteral("background-color: #ffffff"))) << b->styleSheet().toStdString();
        QMouseEvent release(QEvent::MouseButtonRelease, inside, b->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(b, &release);
        QApplication::processEvents();
        EXPECT_TRUE(b->styleSheet().contains(QStringLiteral("background-color: #00ff00"))) << b->styleSheet().toStdString();
    }
    for (const auto& [level, grey] : {std::pair{40, "#646464"}, {0, "#000000"}, {100, "#fafafa"}}) {
        shell().masters().setGroupSubmaster(1, level);
        QApplication::processEvents();
        EXPECT_TRUE(s.fader->styleSheet().contains(QStringLiteral("background-color: ") + QLatin1String(grey)))
            << level << " " << s.fader->styleSheet().toStdString();
    }
}

// A click on a strip's group picture opens the time keypad for that strip's
// crossfade time at the strip's place: at the picture's left, at the
// window's top.
TEST_F(MasterWindows, theCrossfadeKeypadOpensAtTheStripsPictureAtTheWindowsTop) {
    auto& pages = shell().provide<ShortcutsService>(std::make_unique<RecordingPages>());
    shell().masters().showPageSubmasters();
    frmPageSubmasters* w = loadedForm<frmPageSubmasters>();
    ASSERT_NE(w, nullptr);
    w->move(30, 400);
    for (int k = 1; k <= 3; ++k) shell().masters().loadNewSubmaster(k, 0x00FF00, QStringLiteral("G%1").arg(k));
    shell().masters().showAllSubmasters();
    QApplication::processEvents();
    QWidget* picture = w->strips[3].name;
    ASSERT_TRUE(picture->isVisible());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), picture->mapToGlobal(QPointF(2, 2)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &release);
    EXPECT_EQ(pages.calls.value(0), QStringLiteral("keypad crossFade 3"));
    EXPECT_EQ(pages.keypadAt, QPoint(picture->mapToGlobal(QPoint(0, 0)).x(), w->frameGeometry().top()));
}

// Keys typed in the playback faders window and the master fade-out window
// go to the console's own keys (Delete, Space, Pause ...), press and
// release, whichever of their controls has the focus.
TEST_F(MasterWindows, keysOfTheFaderWindowsGoToTheConsolesKeys) {
    struct ConsoleKeys final : ConsoleService {
        void Keyshortcuts(int32_t code, int32_t shift) override { keys << QStringLiteral("down %1 %2").arg(code).arg(shift); }
        void keyshortcutsup(int32_t code, int32_t shift) override { keys << QStringLiteral("up %1 %2").arg(code).arg(shift); }
        QStringList keys;
    };
    auto& console = shell().provide<ConsoleService>(std::make_unique<ConsoleKeys>());
    runPlayback();
    shell().masters().showPlaybackFaders();
    shell().masters().showMasterFadeOut();
    const struct {
        const char* window;
        QWidget* control;
    } rows[] = {{"Submaster", loadedForm<Submaster>()->strips[1].go},
                {"MasterFader", loadedForm<MasterFader>()->cmdFadeOut}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.window);
        console.keys.clear();
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Delete, Qt::ShiftModifier);
            QApplication::sendEvent(r.control, &key);
        }
        EXPECT_EQ(console.keys, (QStringList{"down 46 1", "up 46 1"}));
    }
}

// A right press on the master fade-out window's ground pops up the fixture
// groups' menu; with Shift held, or with the left button, nothing.
TEST_F(MasterWindows, aRightPressOnTheFadeOutWindowsGroundPopsUpTheGroupMenu) {
    struct Groups final : PatchService {
        void popupGroupMenuAtPointer() override { ++popups; }
        int popups = 0;
    };
    auto& groups = shell().provide<PatchService>(std::make_unique<Groups>());
    shell().masters().showMasterFadeOut();
    MasterFader* w = loadedForm<MasterFader>();
    ASSERT_NE(w, nullptr);
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int popups;
    } cases[] = {{Qt::RightButton, Qt::NoModifier, 1}, {Qt::RightButton, Qt::ShiftModifier, 0}, {Qt::LeftButton, Qt::NoModifier, 0}};
    for (const auto& c : cases) {
        groups.popups = 0;
        const QPoint ground(w->width() - 2, w->height() - 2);
        ASSERT_EQ(w->childAt(ground), nullptr);
        QMouseEvent press(QEvent::MouseButtonPress, ground, w->mapToGlobal(ground), c.button, c.button, c.modifiers);
        QApplication::sendEvent(w, &press);
        EXPECT_EQ(groups.popups, c.popups) << int(c.button) << " " << int(c.modifiers);
    }
}

// A group strip's buttons take the colour of its group's button, any the
// operator chose: the captions read on it (black on yellow, white on blue).
TEST_F(MasterWindows, aGroupStripsCaptionsReadOnItsColour) {
    shell().masters().showPageSubmasters();
    frmPageSubmasters* w = loadedForm<frmPageSubmasters>();
    ASSERT_NE(w, nullptr);
    const struct {
        int32_t colour; // blue-green-red
        const char* text;
    } cases[] = {{0x00FFFF, "#000000"}, {0x00FF00, "#000000"}, {0xFFFF00, "#000000"}, {0xFF0000, "#ffffff"},
                 {0x404040, "#ffffff"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        shell().masters().loadNewSubmaster(1, c.colour, QStringLiteral("Front"));
        shell().masters().showAllSubmasters();
        EXPECT_TRUE(w->strips[1].go->styleSheet().contains(QStringLiteral("; color: ") + QLatin1String(c.text)))
            << w->strips[1].go->styleSheet().toStdString();
    }
}
