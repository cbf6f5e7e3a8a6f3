// The playback window opens offscreen, mirrors its engine and drives it.

#include "engineFixture.h"

#include "playback/ui/frmPlayBackControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QCoreApplication>
#include <QMouseEvent>

using namespace engineTest;

namespace {

class WindowTest : public EngineTest {};

TEST_F(WindowTest, ButtonsDriveTheEngineAndControlsMirrorIt) {
    load({{10}, {20}, {30}}, 0.5f, 0.5f);
    frmPlayBackControl w(eng);
    w.show();
    w.cmdGo->click();
    EXPECT_TRUE(eng.state.running());
    ticks(1);
    EXPECT_EQ(w.lblStepNumber->text(), QStringLiteral("1:3"));
    EXPECT_EQ(w.pbFadeIn->maximum(), 10);

    w.cmdFoward->click();
    EXPECT_EQ(eng.state.currentStep, 2);
    EXPECT_EQ(w.lblStepNumber->text(), QStringLiteral("2:3"));

    w.optMode[1]->click();
    EXPECT_EQ(eng.getTriggerType(), 3);
    eng.setTriggerType(1);
    EXPECT_TRUE(w.optMode[0]->isChecked());

    w.sliderDimmer->setValue(40); // an operator's drag
    EXPECT_EQ(eng.getDimmerValue(), 40);
    eng.setTheSliderValue(70); // set from code: mirrored, not fed back
    EXPECT_EQ(w.sliderDimmer->value(), 70);

    w.cmdClear->click();
    EXPECT_EQ(w.lblStepNumber->text(), QStringLiteral("0"));
    EXPECT_EQ(w.sliderDimmer->value(), 100);
}

TEST_F(WindowTest, SequenceGridShowsSteps) {
    load({{10}, {20}}, 1.5f, 2.0f);
    eng.state.sceneNames[1] = QStringLiteral("Warm");
    eng.state.nextScenes[2] = 1;
    eng.state.followTimes[2] = 12.25f;
    eng.state.stepCommands[2] = QStringLiteral(" 4 ,3");
    frmPlayBackControl w(eng);
    const QTableWidget* g = w.msfgSequenceDetail;
    ASSERT_EQ(g->rowCount(), 3);
    auto cell = [g](int r, int c) { return g->item(r, c)->text(); };
    EXPECT_EQ(cell(0, 0), QStringLiteral("Step"));
    EXPECT_EQ(cell(0, 8), QStringLiteral("Command"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("[1] Warm"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("2"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("01.5"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("02.0"));
    EXPECT_EQ(cell(2, 6), QStringLiteral("1"));
    EXPECT_EQ(cell(2, 7), QStringLiteral("12.25"));
    EXPECT_EQ(cell(2, 8), QStringLiteral("Goto Step"));
    EXPECT_EQ(cell(1, 8), QString());
}

// The beat box's right button holds the playback while it is down and
// starts it on to its next step when let go, running or paused before: a
// playback it starts runs as one GO started, so when it later stands at a
// stop step the band's PAUSE stays off (nobody paused it).
TEST_F(WindowTest, RightButtonOnBeatHoldsThenAdvances) {
    const struct {
        const char* road;
        bool pausedBefore; // the Pause toggle stopped it first
    } cases[] = {{"running", false}, {"paused by its Pause", true}};
    playbackTest::FakeMainWindow& band = playbackTest::fake<MainWindowService, playbackTest::FakeMainWindow>();
    m.currentPlayback = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        load({{10}, {20}, {30}}, 0.5f, 0.5f);
        eng.state.stepStops.assign(eng.state.stepStops.size(), 0);
        eng.state.stepStops[3] = 1; // step 3 stops the playback
        frmPlayBackControl w(eng);
        w.show();
        eng.state.currentStep = 1;
        eng.state.setRunning(true);
        if (c.pausedBefore) eng.cmdPause_Click();
        auto send = [&](QEvent::Type type) {
            const QPointF at(2, 2);
            QMouseEvent e(type, at, w.cmbBeatSync->mapToGlobal(at), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w.cmbBeatSync, &e);
        };
        send(QEvent::MouseButtonPress);
        EXPECT_FALSE(eng.state.running());
        send(QEvent::MouseButtonRelease);
        EXPECT_TRUE(eng.state.running());
        EXPECT_EQ(eng.state.currentStep, 2);
        EXPECT_EQ(band.pause, 8421504) << "the band's PAUSE is off as it runs again";
        for (int i = 0; i < 40 && eng.state.running(); ++i) ticks(1);
        EXPECT_FALSE(eng.state.running()) << "stopped at step 3";
        EXPECT_EQ(eng.state.currentStep, 3);
        eng.showPauseOnMain();
        EXPECT_EQ(band.pause, 8421504) << "the band's PAUSE is off";
    }
}

TEST_F(WindowTest, fadeSlidersCrossfadeByHandAndTheCommandCellCanBeSelected) {
    load({{0}, {200}}, 1.0f, 1.0f);
    frmPlayBackControl w(eng);
    w.show();
    startStep(1, 2);
    w.refreshFromEngine();
    ASSERT_EQ(w.pbFadeIn->maximum(), 20);
    w.pbFadeIn->setSliderDown(true); // the operator drags it to the end
    w.pbFadeIn->setSliderPosition(20);
    w.pbFadeIn->setSliderDown(false);
    EXPECT_FALSE(eng.state.running());
    EXPECT_EQ(out(dim1), 200);
    eng.state.currentStep = 2;
    ASSERT_TRUE(eng.hasView());
    eng.view().showEditCommandDialog();
    EXPECT_EQ(w.msfgSequenceDetail->currentRow(), 2);
    EXPECT_EQ(w.msfgSequenceDetail->currentColumn(), 8);
}

// REC records the owned channels over the current step and moves on; REC +
// adds a step after the last. The grid shows the new step at once.
TEST_F(WindowTest, recButtonsRecordIntoThisPlayback) {
    load({{10}, {20}});
    frmPlayBackControl w(eng);
    eng.state.currentStep = 2;
    m.channelOutput[dim1] = 77;
    w.cmdRecordAndAddScene->click();
    EXPECT_EQ(eng.state.stepCount, 3);
    EXPECT_EQ(eng.state.currentStep, 3);
    EXPECT_EQ(eng.state.stepValues(dim1, 3), 77);
    EXPECT_EQ(w.msfgSequenceDetail->rowCount(), 4);
    EXPECT_EQ(w.msfgSequenceDetail->item(3, 1)->text(), QStringLiteral("[3] Scene 3"));
    eng.state.currentStep = 1;
    m.channelOutput[dim1] = 55;
    w.cmdRecordScene->click();
    EXPECT_EQ(eng.state.stepValues(dim1, 1), 55);
    EXPECT_EQ(eng.state.stepCount, 3);
    EXPECT_EQ(eng.state.currentStep, 2);
}

// The delay sliders are dragged like the fade sliders: the playback stops
// and the delay count takes the slider's ticks.
TEST_F(WindowTest, delaySlidersAreDraggedByHand) {
    load({{0}, {200}});
    frmPlayBackControl w(eng);
    startStep(1, 2);
    eng.state.pbDelayInMax = eng.state.pbDelayOutMax = 20;
    w.refreshFromEngine();
    struct Drag {
        QSlider* slider;
        int32_t PlaybackState::*count;
    };
    for (const Drag& d : {Drag{w.pbDelayIn, &PlaybackState::delayUpCount}, Drag{w.pbDelayOut, &PlaybackState::delayDownCount}}) {
        eng.state.setRunning(true);
        ASSERT_TRUE(d.slider->isEnabled());
        d.slider->setSliderDown(true);
        d.slider->setSliderPosition(8);
        d.slider->setSliderDown(false);
        EXPECT_FALSE(eng.state.running()) << d.slider->objectName().toStdString();
        EXPECT_EQ(eng.state.*d.count, 8) << d.slider->objectName().toStdString();
        EXPECT_EQ(d.slider->value(), 8);
    }
}

} // namespace
