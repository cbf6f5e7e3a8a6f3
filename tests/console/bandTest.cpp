// The console band on the main window, over a fake playback set: what the
// band itself decides (displays, the lock, pressed faces, the time-box entry,
// the step-name box's hold on the keys, its menus, its layout).

#include "console/console.h"
#include "console/consoleFakes.h"
#include "console/ui/ConsoleBand.h"
#include "console/ui/consoleMainWindowService.h"
#include "shell/services/effectsService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/shortcutsService.h"
#include "shell/ui/Main.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"
#include "support/layoutCheck.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Stands in for the effects service and notes the calls as text. A bool prints as 1 or 0, so a
// strobe key held and let go reads strobe(1), strobe(0).
class FakeEffects : public EffectsService {
public:
    QStringList calls;
    void showShapeBrowser(bool append) override { calls << QStringLiteral("browser(%1)").arg(append); }
    void strobeChaseButton(bool down) override { calls << QStringLiteral("strobe(%1)").arg(down); }
};

// The members are initialised in the order they are written: the shell first, then the three
// fakes, then the console engine. Keep that order, so the fakes are already in the shell when the
// engine is asked for.
struct BandDesk {
    TestShell ts;
    FakePlaybacks& pb = ts.get().provide<PlaybackService>(std::make_unique<FakePlaybacks>());
    FakeSelection& sel = ts.get().provide<PatchService>(std::make_unique<FakeSelection>());
    FakeEffects& effects = ts.get().provide<EffectsService>(std::make_unique<FakeEffects>());
    Console& console = ts.get().engine<Console>();
    ConsoleBand* band = nullptr;

    // The document count and the current playback are set before the band is attached, so it
    // starts on playback 2 of 3. The main window is loaded but not shown here; a test that needs
    // real widths calls show() itself.
    BandDesk() {
        ts.get().state.resize(64);
        pb.documents = 3;
        ts.get().state.currentPlayback = 2;
        attachConsoleBand(ts.get());
        band = ConsoleBand::shown();
    }
    // A destructor's body runs before the members are destroyed, so the main window and its band
    // are unloaded while the shell, the fakes and the engine still exist.
    ~BandDesk() { unloadForm<Main>(); }
    MainWindowService& main() { return ts.get().mainWindow(); }
};

// Separators are left out, so the index of a text here can differ from the index of its action in
// the menu.
QStringList entryTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) out << wholeCaptions::shownText(a->text());
    return out;
}

// Gives null when no title matches, and also when the matching entry carries no submenu, so a
// caller checks the result before using it.
QMenu* barMenu(Main& m, const QString& title) {
    for (QAction* a : m.menuBar()->actions())
        if (wholeCaptions::shownText(a->text()) == title) return a->menu();
    return nullptr;
}

} // namespace

TEST(ConsoleBand, sitsOnTheMainWindowAndTakesItsDisplays) {
    BandDesk d;
    ASSERT_NE(d.band, nullptr);
    EXPECT_EQ(d.band->parentWidget(), loadedForm<Main>());
    EXPECT_TRUE(d.main().hasFadeTimeBoxes());
    // The time boxes start as the operator expects and read back what the playbacks write.
    const char* initial[6] = {"1.0", "1.0", "0", "0", "0", "0"};
    // The message carries the box index, which tells the six boxes apart when one of them starts
    // with another text.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.main().mainFadeTimeText(i), QString::fromLatin1(initial[i])) << i;
    d.main().setMainFadeTimeText(2, QStringLiteral("0.5"));
    EXPECT_EQ(d.band->txtfadeTime[2]->text(), QStringLiteral("0.5"));
    // There are six boxes, 0 to 5. Index 6 is the first one past the end and must read as an empty
    // text instead of reaching beyond the array.
    EXPECT_EQ(d.main().mainFadeTimeText(6), QString());

    d.main().mainCommandCaption(QStringLiteral("Command"));
    d.main().mainBpmCaption(QStringLiteral(" 120 BPM"));
    d.main().updateSequenceDetails(QStringLiteral("Scene 4"));
    EXPECT_EQ(d.band->cmdShowProperties->text(), QStringLiteral("Command"));
    EXPECT_EQ(d.band->cmdBPM->text(), QStringLiteral(" 120 BPM"));
    EXPECT_EQ(d.band->txtSequenceDetails->text(), QStringLiteral("Scene 4"));

    // One call moves three things together: the slider, the percentage in the label and the
    // slider's face. At 100 each colour byte of the face is 0xFA; the drag test below covers the
    // other end, where 0 gives a black face.
    d.main().mainDimmerSlider(100);
    EXPECT_EQ(d.band->sldrDimmer->value(), 100);
    EXPECT_EQ(d.band->lblPlaybackDimmer->text(), QStringLiteral("Playback Dimmer: 100%"));
    EXPECT_EQ(ConsoleBand::faceColour(d.band->sldrDimmer), 0xFAFAFA);
    // A dimmer shown from the playback is not sent back to it.
    EXPECT_TRUE(d.pb.calls.filter(QStringLiteral("setDimmer")).isEmpty());

    d.main().mainAutoFollowColour(0);
    EXPECT_EQ(ConsoleBand::faceColour(d.band->cmdAutoFollow), 0);
    // The blackout colour is more than paint: a face of 0 must also set the latch in the console's
    // run controls, which is what is read here.
    d.main().mainBlackOutColour(0);
    EXPECT_TRUE(d.console.run.blackoutLatched);
}

// Covers both directions of the dimmer. Going from playback to band must not call setDimmer, or
// showing a value would write it back; going from slider to playback must.
TEST(ConsoleBand, theDimmerShownIsTheCurrentPlaybacksAndADragSetsIt) {
    BandDesk d;
    d.pb.dimmer[3] = 70;
    // Writing the state alone tells the band nothing. The call on the next line is what makes it
    // read the dimmer of the new current playback, 70 for playback 3.
    d.ts.get().state.currentPlayback = 3;
    d.main().returnSequenceNameForCurrentChaser();
    EXPECT_EQ(d.band->sldrDimmer->value(), 70);
    EXPECT_EQ(d.band->lblPlaybackDimmer->text(), QStringLiteral("Playback Dimmer: 70%"));
    EXPECT_TRUE(d.pb.calls.filter(QStringLiteral("setDimmer")).isEmpty());
    // setValue emits valueChanged just as a drag does, so this stands for the operator's hand. The
    // slider was at 70, so 0 is a real change and the signal is sent.
    d.band->sldrDimmer->setValue(0);
    EXPECT_EQ(d.pb.dimmer[3], 0);
    EXPECT_EQ(ConsoleBand::faceColour(d.band->sldrDimmer), 0);
    EXPECT_EQ(d.band->lblPlaybackDimmer->text(), QStringLiteral("Playback Dimmer: 0%"));
}

// The number before the colon decides the size, not the length of the chase: 999:1200 keeps 10
// points although the count is above a thousand, and 1000:1200 drops to 8. The last case has no
// colon and comes after the small one, so it also proves that the size goes back up.
TEST(ConsoleBand, stepNumberTakesTheSmallerTypeFromStepOneThousand) {
    BandDesk d;
    struct Case {
        const char* text;
        int points;
    } cases[] = {{"999:1200", 10}, {"1000:1200", 8}, {"0", 10}};
    for (const Case& c : cases) {
        d.main().mainStepNumber(QString::fromLatin1(c.text), 65280);
        EXPECT_EQ(d.band->stepNumber->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(d.band->stepNumber->font().pointSize(), c.points) << c.text;
    }
    // 65280 is 0x00FF00, pure green. The colour handed over with the text is also kept in the run
    // controls.
    EXPECT_EQ(d.console.run.stepNumberColour, 65280);
}

TEST(ConsoleBand, progressBarsNeverGetAZeroMaximumAndStayInRange) {
    BandDesk d;
    // A QProgressBar whose minimum and maximum are both 0 turns into a busy indicator, so a fade
    // of no length has to end up with a maximum of 1.
    d.main().mainProgressMaximum(2, 0.0f);
    EXPECT_EQ(d.band->pBar[2]->maximum(), 1);
    // The maximum goes first because the value is held against it. 20.4 becomes 20, and 99 becomes
    // 41. QProgressBar ignores a value outside its range, so without the clamp the bar would stay
    // at 20.
    d.main().mainProgressMaximum(0, 41.0f);
    d.main().mainProgressValue(0, 20.4f);
    EXPECT_EQ(d.band->pBar[0]->value(), 20);
    d.main().mainProgressValue(0, 99.0f);
    EXPECT_EQ(d.band->pBar[0]->value(), 41);
    // The follow progress has a call of its own and lands on the last bar, index 4.
    d.main().mainFollowProgress(55);
    EXPECT_EQ(d.band->pBar[4]->value(), 55);
    // Bars outside 0..4 are no bars.
    d.main().mainProgressValue(7, 3.0f);
    // No expectation follows these two calls. They pass an index above and one below the array,
    // and the test is that both return without harm to it.
    d.main().mainProgressMaximum(-1, 3.0f);
}

// The lock is checked from both sides, in what the service reports and in the widgets themselves,
// and then taken off again to see that the word goes with it.
TEST(ConsoleBand, lockDisablesTheProgrammingButtonsAndPrintsLocked) {
    BandDesk d;
    EXPECT_TRUE(d.main().mainProgrammingEnabled());
    d.main().setMainProgrammingLocked(true);
    EXPECT_FALSE(d.main().mainProgrammingEnabled());
    EXPECT_EQ(d.band->lblLocked->text(), QStringLiteral("LOCKED"));
    // The element type is spelled out so that buttons of different widget classes can stand in one
    // list. The object name in the message tells which button stayed enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{d.band->BTON, d.band->BT_OFf, d.band->cmdPause,
                                                      d.band->cmdAutoFollow, d.band->cmdSaveChanges, d.band->StepFoward,
                                                      d.band->StepPrevious, d.band->bt_store,
                                                      d.band->cmdRecordAndAddScene, d.band->cmdSceneList,
                                                      d.band->cmdEdit, d.band->cmdShowProperties, d.band->cmdCreateNew[1]})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The playback choice, the lock itself and NEW stay usable.
    EXPECT_TRUE(d.band->cmdOveride->isEnabled());
    EXPECT_TRUE(d.band->cmdAllPlaybacks->isEnabled());
    EXPECT_TRUE(d.band->cmdCreateNew[0]->isEnabled());
    d.main().setMainProgrammingLocked(false);
    EXPECT_TRUE(d.main().mainProgrammingEnabled());
    EXPECT_EQ(d.band->lblLocked->text(), QString());
}

TEST(ConsoleBand, aPressedButtonIsWhiteUntilLetGo) {
    BandDesk d;
    // The button gets a grey of its own first, so that the face coming back after the press can be
    // told from a default one.
    ConsoleBand::paint(d.band->cmdCreateNew[1], 0x404040);
    // The signals are sent by hand, in the order Qt sends them for a real click, because click()
    // would run through all three and leave no moment to look at the white face.
    emit d.band->cmdCreateNew[1]->pressed();
    EXPECT_EQ(ConsoleBand::faceColour(d.band->cmdCreateNew[1]), 0xFFFFFF);
    emit d.band->cmdCreateNew[1]->released();
    emit d.band->cmdCreateNew[1]->clicked();
    EXPECT_EQ(ConsoleBand::faceColour(d.band->cmdCreateNew[1]), 0x404040);
    // The three signals together run the action once, on playback 2, which the desk made current.
    EXPECT_EQ(d.pb.calls.filter(QStringLiteral("fadeOut(2)")).size(), 1);
}

// The wing's console keys press the band's buttons as the mouse does:
// white while the key is down, the face it had once let go.
TEST(ConsoleBand, aWingKeyHoldsItsBandButtonWhiteWhileItIsDown) {
    // Answers yes to both questions, which sets the console up for a wing in programming mode;
    // under that condition the notes below are expected to press band buttons.
    struct Wing final : MastersService {
        bool tessalyControlWing() override { return true; }
        bool programingMode() override { return true; }
    };
    BandDesk d;
    d.ts.get().provide<MastersService>(std::make_unique<Wing>());
    // Ties a note number to the button it must press. The numbers are not a closed run: 39 and 41
    // have no row here.
    const struct {
        int note;
        QPushButton* button;
    } keys[] = {{34, d.band->BTON},           {35, d.band->cmdPause},        {36, d.band->BT_OFf},
                {37, d.band->StepPrevious},   {38, d.band->StepFoward},      {40, d.band->cmdCreateNew[2]},
                {42, d.band->cmdRecordAndAddScene}, {43, d.band->cmdCreateNew[0]}, {44, d.band->cmdCreateNew[1]}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.note);
        // Painted afresh in each round, so the face expected after the release does not depend on
        // what the actions of earlier keys have painted.
        ConsoleBand::paint(k.button, 0x404040);
        // The last argument tells down from up: 127 presses the key and 0 lets it go. The face is
        // read between the two calls.
        d.console.recieveMidiNote(QString::number(k.note), QStringLiteral("1"), QStringLiteral("127"));
        EXPECT_EQ(ConsoleBand::faceColour(k.button), 0xFFFFFF);
        d.console.recieveMidiNote(QString::number(k.note), QStringLiteral("1"), QStringLiteral("0"));
        EXPECT_EQ(ConsoleBand::faceColour(k.button), 0x404040);
    }
    // A face the key's own action painted while it was down (the pause's red)
    // is the one kept.
    ConsoleBand::paint(d.band->cmdPause, 8421504);
    // The face before the press is 8421504, which is 0x808080. While the key is down the pause
    // paints 255, and the release must leave 255. Putting back the face remembered at the press
    // would wipe out the colour the action has just set.
    d.console.recieveMidiNote(QStringLiteral("35"), QStringLiteral("1"), QStringLiteral("127"));
    d.main().mainPauseColour(255);
    d.console.recieveMidiNote(QStringLiteral("35"), QStringLiteral("1"), QStringLiteral("0"));
    EXPECT_EQ(ConsoleBand::faceColour(d.band->cmdPause), 255);
}

// The clicks build on each other and their order matters: the lock is set and then taken off, a
// new sequence is begun, and the store button then changes the caption of the save button.
TEST(ConsoleBand, buttonsReachTheCurrentPlaybackAndShowTheEnginesState) {
    BandDesk d;
    d.band->BTON->click();
    EXPECT_EQ(d.pb.calls.filter(QStringLiteral("play(2)")).size(), 1);
    d.band->cmdAllPlaybacks->click();
    // The fake's default priority is 5, and it treats 10 and above as locked, so this value shows
    // that the click has locked playback 2.
    EXPECT_EQ(d.pb.priority[2], 10);
    EXPECT_EQ(ConsoleBand::faceColour(d.band->cmdAllPlaybacks), RunControls::red);
    // The second click on the same button takes the lock off, after which the caption names the
    // playback by its number.
    d.band->cmdAllPlaybacks->click();
    EXPECT_EQ(d.band->cmdAllPlaybacks->text(), QStringLiteral("Programmer - 2"));
    d.band->cmdCreateNew[0]->click();
    EXPECT_EQ(d.band->cmdAllPlaybacks->text(), QStringLiteral("New Sequence"));
    d.band->bt_store->click();
    EXPECT_EQ(d.band->cmdSaveChanges->text(), QStringLiteral("Save Changes As Button"));
}

// The trigger code 0 is Play Trigger (the playback's own codes, as sequence
// files store them): the chosen step waits for GO once it has played.
TEST(ConsoleBand, sceneListJumpsToTheChosenStepOnPlayTrigger) {
    BandDesk d;
    d.pb.steps[2] = 3;
    // The signal is sent by hand so that the menu fills without being opened on a screen. The fake
    // pads its scene names with spaces, so the plain names expected below also show that the band
    // trims them.
    emit d.band->sceneMenu->aboutToShow();
    EXPECT_EQ(entryTexts(d.band->sceneMenu),
              QStringList({QStringLiteral("Look 1"), QStringLiteral("Look 2"), QStringLiteral("Look 3")}));
    // Cleared after the menu has filled, so that the exact comparison below sees nothing but what
    // choosing an entry calls.
    d.pb.calls.clear();
    // Entries count from 0 and steps from 1: entry 1 is Look 2, hence step 2 of playback 2. The
    // jump must come before the change of mode.
    d.band->sceneMenu->actions().at(1)->trigger();
    EXPECT_EQ(d.pb.calls, QStringList({QStringLiteral("goToStep(2,2)"), QStringLiteral("mode(2,0)")}));
}

// No playback runs on a fresh desk, so the click has to end in the message.
TEST(ConsoleBand, saveMultiNeedsTwoActivePlaybacks) {
    BandDesk d;
    d.band->cmdSaveMulti->click();
    EXPECT_EQ(d.ts.prompts().messages,
              QStringList({QStringLiteral("More Than 1 Playback must be active to Save Multi button")}));
}

TEST(ConsoleBand, aTimeBoxOpensTheKeypadAtTheMainWindowsLowerRightCorner) {
    BandDesk d;
    struct Keypads : ShortcutsService {
        QStringList opened;
        void showTimeKeypad(const QString& target, int32_t index, int32_t right, int32_t bottom) override {
            opened << QStringLiteral("%1,%2,%3,%4").arg(target).arg(index).arg(right).arg(bottom);
        }
    };
    // Put in after the band was built, so the click has to reach the service that is in place at
    // that moment, not one looked up earlier.
    Keypads& keypads = d.ts.get().provide<ShortcutsService>(std::make_unique<Keypads>());
    // The frame geometry counts the title bar and borders where the platform has them, so the
    // corner is that of the whole window and not of its contents.
    const QRect main = d.band->window()->frameGeometry();
    for (int box : {0, 3, 5}) {
        // A release is all that is sent, without a press before it, so the box must open the
        // keypad on the release of the left button.
        QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(d.band->txtfadeTime[size_t(box)], &click);
    }
    // QRect::right() is left + width - 1, and bottom() works the same way. A frame 1000 pixels
    // wide at x = 0 has its right at 999, and the keypad is given 956.
    const QString corner = QStringLiteral("%1,%2").arg(main.right() - 43).arg(main.bottom() - 23);
    EXPECT_EQ(keypads.opened, QStringList({"txtfadeTime,0," + corner, "txtfadeTime,3," + corner,
                                           "txtfadeTime,5," + corner}));
    // Nothing is written until the keypad's Enter.
    EXPECT_TRUE(d.ts.prompts().messages.isEmpty());
    EXPECT_TRUE(d.pb.calls.filter(QStringLiteral("SendMefadeTimeFromMain")).isEmpty());
}

TEST(ConsoleBand, keysReachTheConsoleExceptWhileAStepIsBeingNamed) {
    BandDesk d;
    Main& main = *loadedForm<Main>();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    // sendEvent hands the event straight to the window and returns once it is handled, so no real
    // keyboard focus is needed and the recorded calls can be read at once.
    QApplication::sendEvent(&main, &space);
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&main, &spaceUp);
    EXPECT_EQ(d.effects.calls, QStringList({QStringLiteral("strobe(1)"), QStringLiteral("strobe(0)")}));

    // Shift+Esc on release is CLEAR ALL.
    QKeyEvent escUp(QEvent::KeyRelease, Qt::Key_Escape, Qt::ShiftModifier);
    QApplication::sendEvent(&main, &escUp);
    // One clear for each of the desk's three playbacks. None is marked as unsaved in the fake, so
    // none would be kept back in any case.
    EXPECT_EQ(d.pb.calls.filter(QStringLiteral("clear(")).size(), 3);

    // Typing a step name: the keys stay in the box.
    QFocusEvent in(QEvent::FocusIn);
    // The focus event is made by hand, since the window is not shown and cannot take real focus.
    // Two flags must follow it, one on the form and one in the console's key handling.
    QApplication::sendEvent(d.band->txtSequenceDetails, &in);
    EXPECT_TRUE(main.sequenceDetailsHasFocus);
    EXPECT_TRUE(d.console.keys.sequenceDetailsHasFocus);
    d.effects.calls.clear();
    // The key goes to the window and not to the box, so it is the focus flag that keeps the strobe
    // from firing. The calls were cleared just before, which leaves nothing from the first half of
    // the test.
    QApplication::sendEvent(&main, &space);
    EXPECT_TRUE(d.effects.calls.isEmpty());
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(d.band->txtSequenceDetails, &out);
    EXPECT_FALSE(main.sequenceDetailsHasFocus);
    EXPECT_FALSE(d.console.keys.sequenceDetailsHasFocus);
}

// The list is compared whole, so adding, renaming or moving an entry of the menu means changing
// this test as well.
TEST(ConsoleBand, editMenuHoldsItsEntriesInOrder) {
    BandDesk d;
    EXPECT_EQ(entryTexts(d.band->editMenu),
              QStringList({QStringLiteral("Re-Create all assigned Sequences With updated Palete Preset information"),
                           QStringLiteral("Copy Scene"), QStringLiteral("Paste Scene"), QStringLiteral("Merge Scene"),
                           QStringLiteral("Insert Scene"), QStringLiteral("Insert Blackout Scene"),
                           QStringLiteral("Remove Scene"), QStringLiteral("Copy Sequence"),
                           QStringLiteral("Paste Sequence"), QStringLiteral("Show Embeded Preset Data"),
                           QStringLiteral("Merge Sequence")}));
    EXPECT_EQ(d.band->cmdEdit->menu(), d.band->editMenu);
    d.pb.calls.clear();
    // Two entries are triggered but one call is expected: Copy Scene reaches playback 2, and Merge
    // Scene must leave nothing in the record here.
    for (QAction* a : d.band->editMenu->actions())
        if (a->text() == QStringLiteral("Copy Scene") || a->text() == QStringLiteral("Merge Scene")) a->trigger();
    EXPECT_EQ(d.pb.calls, QStringList({QStringLiteral("copyscene(2)")}));
}

TEST(ConsoleBand, shapesMenuSavesAndOpensTheBrowser) {
    BandDesk d;
    QMenu* shapes = barMenu(*loadedForm<Main>(), QStringLiteral("Shapes"));
    // An assertion that ends the test, because the pointer is used on the next line. The size
    // check after it guards the three indices in the same way.
    ASSERT_NE(shapes, nullptr);
    const QList<QAction*> entries = shapes->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Save current fixtures shape"));
    // The second and third entries open the same browser and differ in the append flag, which is 1
    // for the former and 0 for the latter.
    entries[1]->trigger();
    entries[2]->trigger();
    EXPECT_EQ(d.effects.calls, QStringList({QStringLiteral("browser(1)"), QStringLiteral("browser(0)")}));
    // No fixture selected: the save asks for a file, and a cancelled dialog writes nothing.
    entries[0]->trigger();
    EXPECT_FALSE(d.ts.prompts().fileRequests.empty());
}

TEST(ConsoleBand, mainWindowWithTheBandKeepsItsControlsApart) {
    BandDesk d;
    Main& main = *loadedForm<Main>();
    // Tried at a small and a large type, since captions grow with the font and may run into their
    // neighbours. The problems are joined into one text, so a failure prints them all.
    for (int points : {9, 14})
        EXPECT_EQ(layoutCheck::problemsAtFontSize(main, points).join(QLatin1Char('\n')).toStdString(), "")
            << points << " pt";
}

// Laid across a 1024-pixel screen, the main window keeps that width with
// its controls apart and every caption whole, whatever the playbacks button
// names: a sequence name longer than the console's own captions is cut with
// "…" where the row has no room for it, the whole name heading the tooltip.
TEST(ConsoleBand, mainWindowFitsA1024PixelScreenWhateverThePlaybackIsNamed) {
    BandDesk d;
    Main& main = *loadedForm<Main>();
    // Shown for real, so that the layout runs and the widths read below are those of a laid out
    // window.
    main.show();
    const int across = 1024 - 2;
    main.resize(across, main.height());
    const QString lockTip = QStringLiteral("Place this playback in Lock Mode");
    const QString longName = QStringLiteral("8 - Saturday Night Club Tour Main Stage Wash With Movers And Pixel Bars "
                                            "Final Version For The Summer Season");
    QPushButton* named = d.band->cmdAllPlaybacks;
    // Two short captions come after the long name on purpose: a cut text or a long tooltip left
    // behind by it would fail in the next round.
    for (const QString& caption : {QStringLiteral("1"), longName, QStringLiteral("Programmer - 888"),
                                   QStringLiteral("Empty Playback")}) {
        SCOPED_TRACE(caption.toStdString());
        // The caption is written into the run controls and refresh() carries it to the button, so
        // no playback with such a name is needed.
        d.console.run.allPlaybacksCaption = caption;
        d.band->refresh();
        // Layout changes are posted as events. Without this the width would be read before a too
        // wide caption had its chance to push the window open.
        QApplication::processEvents();
        EXPECT_EQ(main.width(), across) << "the window widened (it needs " << main.minimumSizeHint().width() << ")";
        // Maps the button's right edge into window coordinates. A button running past the border
        // would otherwise go unseen while the window keeps its width.
        EXPECT_LE(named->mapTo(&main, QPoint(named->width(), 0)).x(), main.width());
        // The long name must be cut, so this round checks the ellipsis and the tooltip and then
        // skips the tests for a whole caption and a clean layout.
        if (caption == longName) {
            EXPECT_TRUE(named->text().endsWith(QChar(0x2026))) << named->text().toStdString();
            EXPECT_EQ(named->toolTip(), longName + QLatin1Char('\n') + lockTip);
            continue;
        }
        EXPECT_EQ(named->text(), caption);
        EXPECT_EQ(named->toolTip(), lockTip);
        EXPECT_EQ(layoutCheck::problems(main).join(QLatin1Char('\n')).toStdString(), "");
    }
}
