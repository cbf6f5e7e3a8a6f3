// The 3D visualizer in the running console: opened from its menu entry with
// a patched show, it streams what a running sequence outputs.

#include "app/console.h"
#include "runningDesk.h"
#include "console/ui/ConsoleBand.h"
#include "playback/playbackFrame.h"
#include "platform/artNetSender.h"
#include "platform/clock.h"
#include "platform/deviceArrival.h"
#include "platform/fileSystem.h"
#include "platform/ftdiPort.h"
#include "platform/midiPorts.h"
#include "platform/monitors.h"
#include "platform/portIo.h"
#include "platform/tickTimer.h"
#include "shell/patchModel.h"
#include "shell/roleResolution.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/visualizerService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "show/showTestSupport.h"
#include "support/fakePlatform.h"
#include "support/recordingVisualizerFactory.h"
#include "visualizer/ui/pellamVisualizerForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ConsoleVisualizer, opensFromItsMenuEntryAndStreamsARunningSequence) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    console::Desk c(dir.path(), runningDesk::scriptedServices());
    c.start();
    QApplication::processEvents();
    Shell& s = c.shell();
    // Installed before the window opens, so that the control the window creates is a recorder.
    RecordingVisualizerFactory& controls = recordVisualizerControls(s);

    // Two spots: pan, tilt, dimmer on channels 1-3 and 4-6.
    ChannelModel& m = s.state;
    patchFixtures(m, 1, QStringLiteral("Spot"), {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("dimmer")},
                  1, 2);
    patchModel::fixture_layout(1, m.fixtureCount);
    roleResolution::getFixtureDimmersandFoggers();

    Main& main = c.mainWindow();
    // The patch was written straight into the model, so the menu states are refreshed before the
    // entry is tested; a disabled entry prints its tooltip as the reason.
    main.updateMenuStates();
    QAction* entry = main.menuEntry(QStringLiteral("3D Viewer"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled()) << entry->toolTip().toStdString();
    entry->trigger();
    QApplication::processEvents();
    pellamVisualizerForm* window = loadedForm<pellamVisualizerForm>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    RecordingVisualizer* control = controls.control();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->callsOf(QStringLiteral("addFixture")).size(), 2);

    // A one-step sequence on playback 1 from the band: pan 100, dimmer 200 on fixture 2.
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    while (s.playback().visiblePlaybackCaptions().size() < 1) band->cmdCreateNew[0]->click();
    // With zero times there is no fade to wait for in the ticks run below.
    for (QLineEdit* box : band->txtfadeTime) box->setText(QStringLiteral("0"));
    // Fixture 2 starts at channel 4, so 4 is its pan and 6 its dimmer.
    const int32_t levels[][2] = {{4, 100}, {6, 200}};
    for (const auto& [channel, level] : levels) {
        m.channelOwner[size_t(channel)] = int16_t(s.state.currentPlayback);
        m.channelOutput[size_t(channel)] = level;
    }
    band->cmdRecordAndAddScene->click();
    ASSERT_GE(s.playback().getMaxSteps(s.state.currentPlayback), 1);
    // Zeroed after recording, so a 200 on channel 6 later can only come from playback.
    for (const auto& [channel, level] : levels) m.channelOutput[size_t(channel)] = 0;

    // The visualizer's tick sees the cleared levels first.
    auto& timers = static_cast<FakeTimerFactory&>(s.timers());
    FakeTickTimer* visualizerTick = nullptr;
    // The visualizer's timer is recognised by its interval of 45 alone; with several matches the
    // last one created wins.
    for (FakeTickTimer* t : timers.created)
        if (t->interval() == 45) visualizerTick = t;
    ASSERT_NE(visualizerTick, nullptr);
    visualizerTick->fire();
    // Drops the calls made for the cleared levels, leaving only those caused by the sequence.
    control->calls.clear();

    // GO, and the refresh ticks play the step out.
    band->BTON->click();
    runningDesk::runTicks(s, 40);
    // Checks the desk's own output first, so a playback failure is not mistaken for a streaming
    // one.
    ASSERT_EQ(m.channelOutput[6], 200);
    visualizerTick->fire();
    // Pan level 100 arrives as 100 × 255 = 25500.
    EXPECT_TRUE(control->calls.contains(QStringLiteral("setPan 2 25500")))
        << control->calls.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(control->calls.contains(QStringLiteral("setIntensity 2 90")));
}

// The running console with three dimmers laid out and 3D controls that record.
struct ThreeDimmerDesk {
    // Declared first and so destroyed last: the folder outlives the desk running in it.
    QTemporaryDir dir;
    // Kept as a member because ASSERT macros cannot be used in a constructor; each test checks it
    // for an empty error text.
    QString prepared = console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path());
    console::Desk c{dir.path(), runningDesk::scriptedServices()};
    Shell& s = c.shell();
    RecordingVisualizerFactory* controls = nullptr;

    ThreeDimmerDesk() {
        c.start();
        QApplication::processEvents();
        controls = &recordVisualizerControls(s);
        ChannelModel& m = s.state;
        patchFixtures(m, 1, QStringLiteral("Dim"), {QStringLiteral("dimmer")}, 1, 3);
        patchModel::fixture_layout(1, m.fixtureCount);
        s.patch().layoutFixtures(1, m.fixtureCount, false);
    }
};

TEST(ConsoleVisualizer, anOpenVisualizerComesBackAfterFixturesAreRemoved) {
    ThreeDimmerDesk d;
    ASSERT_EQ(d.prepared, QString());
    Shell& s = d.s;
    RecordingVisualizerFactory& controls = *d.controls;
    ChannelModel& m = s.state;
    s.visualizer().showVisualizer();
    // A QPointer turns null when its window is destroyed, which tells a rebuilt window from a kept
    // one.
    const QPointer<pellamVisualizerForm> before(loadedForm<pellamVisualizerForm>());
    ASSERT_FALSE(before.isNull());

    s.patch().selectFixtures({2}, false);
    // The answer is queued before the removal that consumes it.
    static_cast<FakePrompts&>(s.prompts()).answers.push_back(msgBox::Yes);
    s.patch().removeSelectedFixtures();
    QApplication::processEvents();
    ASSERT_EQ(m.fixtureCount, 2);
    EXPECT_TRUE(before.isNull()); // rebuilt, not kept
    ASSERT_NE(loadedForm<pellamVisualizerForm>(), nullptr);
    EXPECT_TRUE(loadedForm<pellamVisualizerForm>()->isVisible());
    // Three dimmers less one leaves 2; a recorder that had kept the first window's calls would
    // count more.
    EXPECT_EQ(controls.control()->callsOf(QStringLiteral("addFixture")).size(), 2);
}

TEST(ConsoleVisualizer, aFixturePickedToMoveIsTheOneSelectedOnTheLayoutAndInTheList) {
    ThreeDimmerDesk d;
    ASSERT_EQ(d.prepared, QString());
    Shell& s = d.s;
    // Fixture 2 is left out on purpose: the pick must replace this selection, giving a count of 1,
    // not 3.
    s.patch().selectFixtures({1, 3}, false);
    s.visualizer().showVisualizer();
    pellamVisualizerForm* form = loadedForm<pellamVisualizerForm>();
    ASSERT_NE(form, nullptr);
    form->clkEditMode->trigger();

    // The chooser, as the operator opens it and picks the second fixture.
    QMenu* chooser = form->cmdFixtureList->menu();
    ASSERT_NE(chooser, nullptr);
    // The menu is never popped up here, so the signal is emitted by hand before its entries are
    // read.
    emit chooser->aboutToShow();
    ASSERT_EQ(chooser->actions().size(), 3);
    // Actions count from 0, so index 1 is fixture 2.
    chooser->actions()[1]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(s.patch().selectedFixtures(), std::vector<int32_t>{2});
    EXPECT_EQ(s.patch().returnSelectCount(), 1);
    EXPECT_EQ(s.patch().currentFixtureNumber(), 2);
}
