// The auto pilot on a fake clock: steps pressed by minutes and by beats,
// round and round, stopped with its button; steps recorded by the builder
// and written as an auto-pilot file.

#include "shortcuts/pressDesk.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Page "Main": A, B, C and the auto pilot "Tour" over them, every step
// releasing, waiting `minutes` or `beats`.
struct TourPage : PressDesk {
    TourPage(bool byBeats, float wait) {
        for (int i = 0; i < 3; ++i) button("Main", QString(QChar('A' + i)), 585, 30 + i * 1155);
        std::vector<multiButtons::Member> steps(3);
        for (int i = 0; i < 3; ++i) {
            steps[size_t(i)].theName = QString(QChar('A' + i));
            steps[size_t(i)].myPage = QStringLiteral("Main");
            steps[size_t(i)].releaseActive = true;
            (byBeats ? steps[size_t(i)].beatBool : steps[size_t(i)].timeBool) = true;
            (byBeats ? steps[size_t(i)].theBeat : steps[size_t(i)].theTime) = wait;
        }
        button("Main", "Tour", 3000, 30, 0, ".YTO");
        writeWholeFile(t.showFolder() + "/Main/Tour.YTO", multiButtons::encode(steps, false));
        open();
        t.clock().ms = 1000000;
    }
    QString playing() {
        QStringList on;
        for (const char* n : {"A", "B", "C"})
            if (playbackOf(n) > 0) on << n;
        return on.join(',');
    }
};

TEST(AutoPilot, MinutesModeStepsRoundAndStopsWithItsButton) {
    TourPage d(false, 2);
    d.press("Tour");
    EXPECT_EQ(d.at("Tour").tag, "auto on");
    EXPECT_EQ(d.pages->runningAutoPilotName, "Tour");
    EXPECT_TRUE(d.pages->lapseTimer().enabled());
    EXPECT_EQ(d.playing(), "A");
    EXPECT_EQ(d.pages->txtTime, "2");
    EXPECT_FALSE(d.pages->beatsMode);
    struct Tick { int64_t advance; const char* playing; int step; };
    for (const Tick& k : {Tick{119000, "A", 1}, Tick{1000, "B", 2}, Tick{120000, "C", 3}, Tick{120000, "A", 1}}) {
        d.t.clock().ms += k.advance;
        // The fades of released steps have ended by now.
        for (auto& [n, r] : d.pb->runs)
            if (r.fadingOut) d.pb->finishFade(n);
        d.pages->tmrLapse_Timer();
        // A releasing step fades the one before out.
        EXPECT_TRUE(d.playing().startsWith(k.playing)) << d.playing().toStdString();
        EXPECT_EQ(d.pages->currentStep, k.step);
    }
    d.press("Tour");
    EXPECT_EQ(d.at("Tour").tag, "auto off");
    EXPECT_FALSE(d.pages->lapseTimer().enabled());
    EXPECT_TRUE(d.pages->autoPilotSteps.empty());
}

TEST(AutoPilot, TheStepListMenuInsertsAfterTheSelectedRowAndDeletesIt) {
    TourPage d(false, 1);
    d.press("Tour");
    d.pages->pressNextAutoPilotStep(3);
    ASSERT_EQ(d.pages->currentStep, 3);
    const auto names = [&] {
        QStringList n;
        for (const SequenceRef& s : d.pages->autoPilotSteps) n << s->theName.trimmed();
        return n.join(',');
    };
    // No row chosen: said, and nothing changes.
    d.pages->selectedStepRow = -1;
    d.pages->clkDeleteAutoEvent_Click();
    EXPECT_EQ(d.t.prompts().messages.back(), "Error deleting AutoPilot sequence shortcut:no step is selected");
    EXPECT_EQ(names(), "A,B,C");
    EXPECT_EQ(d.pages->currentStep, 3);
    // Row 2 goes, and the auto pilot starts over from step 1.
    d.pages->selectedStepRow = 1;
    d.pages->clkDeleteAutoEvent_Click();
    EXPECT_EQ(names(), "A,C");
    EXPECT_EQ(d.pages->currentStep, 1);
    EXPECT_EQ(d.pages->stepLines(), (QStringList{"A  Release: True", "C  Release: True"}));
    // Insert: the operator is told to press, and the press lands after the selected row.
    d.pages->selectedStepRow = 0;
    d.pages->clkInsertAutoEvent_Click();
    EXPECT_EQ(d.t.prompts().messages.back(), "Press The Button On the Pages Above to Insert NOW");
    d.press("B");
    EXPECT_EQ(names(), "A,B,C");
    EXPECT_FALSE(d.pages->insertStepPending);
}

TEST(AutoPilot, AReleaseOfAnotherPageLeavesARunningAutoPilotRunningByName) {
    PressDesk d;
    d.button("Main", "A", 585, 30);
    std::vector<multiButtons::Member> steps(1);
    steps[0].theName = QStringLiteral("A");
    steps[0].myPage = QStringLiteral("Main");
    steps[0].releaseActive = true;
    steps[0].beatBool = true;
    steps[0].theBeat = 4;
    d.button("Main", "Tour", 3000, 30, 0, ".YTO");
    writeWholeFile(d.t.showFolder() + "/Main/Tour.YTO", multiButtons::encode(steps, false));
    d.button("Other", "X", 585, 30);
    d.open();
    d.press("Tour");
    ASSERT_EQ(d.pages->runningAutoPilotName, "Tour");
    d.pages->cmdPages_Click(int32_t(d.pages->pages.indexOf("Other")) + 1);
    // Release Page on a page without the auto pilot's button changes nothing of it.
    d.pages->releaseAllAndCreateNew(true);
    EXPECT_EQ(d.pages->runningAutoPilotName, "Tour");
    EXPECT_TRUE(d.pages->lapseTimer().enabled());
    for (int beat = 0; beat < 5; ++beat) d.pages->recieveBeat(); // the beats still move it on
    EXPECT_EQ(d.pages->currentPage, "Main");
    d.pages->cmdPages_Click(int32_t(d.pages->pages.indexOf("Main")) + 1);
    EXPECT_EQ(d.at("Tour").tag, "auto on");
}

TEST(AutoPilot, BeatsModeStepsOnTheBeatAfterTheCount) {
    TourPage d(true, 2);
    d.press("Tour");
    EXPECT_TRUE(d.pages->beatsMode);
    EXPECT_EQ(d.pages->currentStep, 1);
    d.t.get().shortcuts().recieveBeat();
    d.t.get().shortcuts().recieveBeat();
    EXPECT_EQ(d.pages->currentStep, 1);
    // Two beats counted: the lapse tick finds them due.
    d.pages->tmrLapse_Timer();
    EXPECT_EQ(d.pages->currentStep, 2);
    EXPECT_EQ(d.pages->beatCount, 0);
    for (int i = 0; i < 3; ++i) d.t.get().shortcuts().recieveBeat(); // the third beat moves on by itself
    EXPECT_EQ(d.pages->currentStep, 3);
    EXPECT_EQ(d.pages->lapseTimer().interval(), 1000);
}

// The new-button flash shares the lapse timer with the stepping.
TEST(AutoPilot, TheNewButtonAreaFlashesOnTheLapseTickWithoutPressingStoppedSteps) {
    TourPage d(false, 1);
    ShortcutPages& p = *d.pages;
    auto& lapse = static_cast<FakeTickTimer&>(p.lapseTimer());
    // A stopped auto pilot whose steps are still loaded, long overdue.
    d.press("Tour");
    p.cmdStart_Click();
    ASSERT_EQ(p.startCaption, "Start");
    ASSERT_FALSE(lapse.enabled());
    ASSERT_EQ(p.currentStep, 1);
    p.setFlashButton();
    EXPECT_TRUE(lapse.enabled());
    struct Tick { int64_t advance; int32_t colour; };
    for (const Tick& k : {Tick{300000, ShortcutPages::newButtonYellow}, Tick{100, ShortcutPages::newButtonYellow},
                          Tick{1, ShortcutPages::newButtonGrey}, Tick{250, ShortcutPages::newButtonYellow}}) {
        d.t.clock().ms += k.advance;
        lapse.fire();
        EXPECT_EQ(p.newButtonColour, k.colour) << k.advance;
    }
    EXPECT_EQ(p.currentStep, 1) << "the flash presses no step of a stopped auto pilot";
    EXPECT_EQ(d.playing(), "A");
    // Placing the button ends the flash and the tick.
    p.endFlash();
    EXPECT_EQ(p.newButtonColour, ShortcutPages::newButtonGrey);
    EXPECT_FALSE(lapse.enabled());

    // A running auto pilot goes on stepping after a flash has ended, and its
    // Stop leaves a flash running.
    p.cmdStart_Click();
    ASSERT_EQ(p.startCaption, "Stop");
    p.setFlashButton();
    p.endFlash();
    ASSERT_TRUE(lapse.enabled());
    d.t.clock().ms += 60000;
    lapse.fire();
    EXPECT_EQ(p.currentStep, 2);
    p.setFlashButton();
    p.cmdStart_Click();
    EXPECT_EQ(p.startCaption, "Start");
    EXPECT_TRUE(lapse.enabled());
    d.t.clock().ms += 600000;
    lapse.fire();
    EXPECT_EQ(p.currentStep, 2);
}

} // namespace

#include "shell/services/audioService.h"

namespace {

// The audio side as the trigger settings see it.
class TriggerAudio final : public AudioService {
public:
    int taps = 0;
    bool shown = false;
    int32_t shownAt = -1;
    void tapTempo() override { ++taps; }
    bool audioTriggerVisible() override { return shown; }
    void showAudioTriggerAt(int32_t leftTwips) override {
        shown = true;
        shownAt = leftTwips;
    }
    void hideAudioTrigger() override { shown = false; }
};

TEST(AutoPilot, TapSyncTapsTheTempoAndTriggerSettingsShowsAndHidesTheTriggerWindow) {
    TourPage d(true, 32);
    TriggerAudio& audio = d.t.get().provide<AudioService>(std::make_unique<TriggerAudio>());
    ShortcutPages& p = *d.pages;
    p.cmdTap_Click();
    p.cmdTap_Click();
    EXPECT_EQ(audio.taps, 2);
    EXPECT_EQ(p.settingsCaption, "Trigger Settings");
    struct Click { bool shownAfter; const char* caption; int32_t mark; };
    for (const Click& c : {Click{true, "Press to Hide", 255}, Click{false, "Trigger Settings", 16512},
                           Click{true, "Press to Hide", 255}}) {
        p.cmdSettings_Click(4500);
        EXPECT_EQ(audio.shown, c.shownAfter);
        EXPECT_EQ(p.settingsCaption, c.caption);
        EXPECT_EQ(p.settingsMark, c.mark);
    }
    EXPECT_EQ(audio.shownAt, 4500);
    // Closed by its own window: the next click shows it again.
    audio.shown = false;
    p.cmdSettings_Click(4500);
    EXPECT_TRUE(audio.shown);
    EXPECT_EQ(p.settingsCaption, "Press to Hide");
}

TEST(AutoPilot, BuiltStepsAreWrittenAndReadBackWithTheirWaits) {
    TourPage d(false, 1);
    ShortcutPages& p = *d.pages;
    p.createNewAutoPilot(true);
    p.beatsMode = true;
    p.txtBeats = QStringLiteral("32");
    d.press("A");      // releases
    d.press("B", 700); // stacks
    p.beatsMode = false;
    p.txtTime = QStringLiteral("1.5");
    d.press("C");
    p.createNewAutoPilot(false);
    EXPECT_EQ(p.stepLines(), (QStringList{"A  Release: True", "B  Release: False", "C  Release: True"}));
    ASSERT_TRUE(p.saveAutoDMXPilot(QStringLiteral("Built"), false));
    const auto steps = multiButtons::decode(readWholeFile(d.t.showFolder() + "/Main/Built.YTO"));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_TRUE(steps[0].beatBool && !steps[0].timeBool && steps[0].theBeat == 32.0f && steps[0].releaseActive);
    EXPECT_FALSE(steps[1].releaseActive);
    EXPECT_TRUE(steps[2].timeBool && steps[2].theTime == 1.5f);
    EXPECT_EQ(steps[2].myPage.trimmed(), "Main");
    EXPECT_EQ(steps[2].kind, 0);
    // Refused names write nothing.
    EXPECT_FALSE(p.saveAutoDMXPilot(QStringLiteral("../x"), false));
}

} // namespace

#include "shell/ui/windowRegistry.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "support/mouseInput.h"

namespace {

// The Beats tool shows the beats counted, written by each beat: a beat
// that moves the auto pilot on shows 0, and a step the clock presses leaves
// the count shown until the next beat.
TEST(AutoPilot, TheBeatsToolShowsTheCountEachBeatLeaves) {
    TourPage d(true, 2);
    d.t.get().shortcuts().showShortcutPages();
    frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>();
    ASSERT_NE(w, nullptr);
    auto caption = [&] {
        QApplication::processEvents();
        return w->cmdBeats->text();
    };
    EXPECT_EQ(caption(), "Beats");
    d.press("Tour");
    d.t.get().shortcuts().recieveBeat();
    d.t.get().shortcuts().recieveBeat();
    EXPECT_EQ(caption(), "Beats:2");
    d.t.get().shortcuts().recieveBeat(); // the third beat moves the auto pilot on
    EXPECT_EQ(d.pages->currentStep, 2);
    EXPECT_EQ(caption(), "Beats:0");
    d.t.get().shortcuts().recieveBeat();
    d.t.get().shortcuts().recieveBeat();
    d.pages->tmrLapse_Timer(); // due: the lapse tick presses the next step
    EXPECT_EQ(d.pages->currentStep, 3);
    EXPECT_EQ(caption(), "Beats:2") << "until the next beat";
    d.t.get().shortcuts().recieveBeat();
    EXPECT_EQ(caption(), "Beats:1");
}

TEST(AutoPilot, ThePanelShowsTheStepsAndItsStartToolStops) {
    TourPage d(false, 1);
    d.t.get().shortcuts().showShortcutPages();
    frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>();
    ASSERT_NE(w, nullptr);
    d.press("Tour");
    ASSERT_EQ(w->lstSequences->count(), 3);
    EXPECT_EQ(w->lstSequences->item(0)->text(), "A  Release: True");
    EXPECT_EQ(w->lstSequences->currentRow(), 0);
    EXPECT_EQ(w->cmdStart->text(), "Stop");
    // The lapse timer is the shell's: its tick steps on once the minute is over.
    d.t.clock().ms += 60000;
    static_cast<FakeTickTimer&>(d.pages->lapseTimer()).fire();
    EXPECT_EQ(w->lstSequences->currentRow(), 1);
    w->cmdStart->click();
    EXPECT_EQ(w->cmdStart->text(), "Start");
    EXPECT_FALSE(d.pages->lapseTimer().enabled());
    w->cmdBeats->click();
    EXPECT_TRUE(d.pages->beatsMode);
    // The arrows step their box, select its mode and give the current step the new wait.
    w->UdTimeUp->click();
    EXPECT_FALSE(d.pages->beatsMode);
    EXPECT_EQ(w->txtTime->text(), "2");
    EXPECT_EQ(d.pages->autoPilotSteps[size_t(d.pages->currentStep) - 1]->theTime, 2.0f);
    EXPECT_EQ(w->cmdStart->text(), "Save Changes");
    w->UdBeatDown->click();
    EXPECT_TRUE(d.pages->beatsMode);
    EXPECT_EQ(w->txtBeats->text(), "16");
    const struct {
        const char* text;
        bool time;
        int direction;
        const char* after;
    } steps[] = {{"10", true, 1, "10"}, {"0", true, -1, "0"}, {"4990", false, 1, "5000"},
                 {"8", false, -1, "0"},  {"x", true, 1, "1"},  {"2.5", true, 1, "3"}};
    for (const auto& c : steps)
        EXPECT_EQ(ShortcutPages::steppedInterval(c.text, c.time, c.direction), c.after) << c.text;
}

// A step inserted with "Insert Event" is saved the way the panel offers: a
// left click on a row presses that step and turns Start into "Save Changes",
// which writes the auto pilot's file with the new step.
TEST(AutoPilot, ALeftClickOnAStepRowPressesItAndOffersToSaveTheChanges) {
    TourPage d(false, 1);
    d.t.get().shortcuts().showShortcutPages();
    frmSequenceShortcuts* w = loadedForm<frmSequenceShortcuts>();
    ASSERT_NE(w, nullptr);
    w->show();
    d.press("Tour");
    d.pages->selectedStepRow = 0;
    d.pages->clkInsertAutoEvent_Click();
    d.press("C");
    QApplication::processEvents();
    ASSERT_EQ(w->lstSequences->count(), 4);
    EXPECT_EQ(w->cmdStart->text(), "Stop") << "an insertion alone changes no caption";

    QListWidgetItem* row = w->lstSequences->item(2);
    const QPoint at = w->lstSequences->visualItemRect(row).center();
    mouseInput::send(w->lstSequences->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, at);
    mouseInput::send(w->lstSequences->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, at);
    EXPECT_EQ(d.pages->currentStep, 3);
    EXPECT_TRUE(d.playing().contains("B")) << d.playing().toStdString();
    EXPECT_EQ(w->cmdStart->text(), "Save Changes");

    w->cmdStart->click();
    const auto saved = multiButtons::decode(readWholeFile(d.t.showFolder() + "/Main/Tour.YTO"));
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[1].theName.trimmed(), "C");
    EXPECT_NE(w->cmdStart->text(), "Save Changes");
}

} // namespace
