// The control wing on the running console. On the Joystick page: the wing's
// page key opens the page (in programming mode) and lights its lamps, the
// init key opens the heads, the cursor keys step them, a strip key starts a
// circle and the init key with shift releases them, each seen at a
// USB-to-DMX interface. On the button pages: a newly saved button is offered
// to the wing, and the fader it is bound to places it in its column. While
// a handler asks a question (the save, the assignment dialog, a button whose
// file fails) or builds a page, the wing's keys, a bound key and the remote
// wait for it to finish and come after, in the order they came.

#include "app/console.h"
#include "runningDesk.h"
#include "console/ui/ConsoleBand.h"
#include "control/clsWebServer.h"
#include "control/shortcutAssignments.h"
#include "control/ui/frmAssignKeyboardShortcut.h"
#include "masters/ui/frmTop.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "programmer/ui/joystickPage.h"
#include "programmer/ui/paletteProgrammer.h"
#include "shell/inputHold.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/services/webRemoteService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/sequenceProperties.h"
#include "support/fakeFtdiPort.h"
#include "support/fakeMidiPorts.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

// The running console with a control wing plugged in and its show saved.
struct WingConsole {
    QTemporaryDir dir;
    FakeMidiPorts* ports = nullptr;
    std::unique_ptr<console::Desk> c;

    WingConsole() {
        EXPECT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
        PlatformServices services = runningDesk::scriptedServices();
        auto midi = std::make_unique<FakeMidiPorts>();
        ports = midi.get();
        ports->inputs = ports->outputs = QStringList{QStringLiteral("Tessaly Control Wing")};
        services.midi = std::move(midi);
        c = std::make_unique<console::Desk>(dir.path(), std::move(services));
        c->start();
        QApplication::processEvents();
        Shell& s = c->shell();
        prompts().files.push_back(dir.filePath(QStringLiteral("Wing.YCF")));
        EXPECT_TRUE(s.show().saveConfiguration(false, true, false)) << prompts().messages.join('|').toStdString();
        // The start-up found the wing and opened its keys and lamps.
        EXPECT_EQ(ports->openIn, QStringLiteral("Tessaly Control Wing"));
        EXPECT_EQ(ports->openOut, QStringLiteral("Tessaly Control Wing"));
        EXPECT_TRUE(s.control().controlWingAttached());
    }
    Shell& shell() { return c->shell(); }
    FakePrompts& prompts() { return static_cast<FakePrompts&>(c->shell().prompts()); }
    void send(int status, int data1, int data2) {
        ports->receive(uint8_t(status), uint8_t(data1), uint8_t(data2));
        QApplication::processEvents();
    }
};

} // namespace

TEST(JoystickWingConsole, TheWingOpensThePadStepsTheHeadsAndReleasesThem) {
    WingConsole wing;
    console::Desk& c = *wing.c;
    Shell& s = wing.shell();
    FakeMidiPorts& ports = *wing.ports;
    FakePrompts& prompts = wing.prompts();

    const int32_t head = runningDesk::patchShipped(s, QStringLiteral("Moving Head Spot.fix"), 20, 2);
    prompts.messages.clear(); // the patch's own questions and notes
    s.playback().clkAddPlaybackControl(1, false, true, false);
    s.state.currentPlayback = 1;
    s.patch().selectFixtures({head, head + 1}, false);
    FakeFtdiDevice& port = runningDesk::attachInterface(s);
    const int32_t pan1 = s.state.fixturePanChannel[size_t(head)], pan2 = s.state.fixturePanChannel[size_t(head + 1)];
    const int32_t dimmer = s.state.fixtureDimmerChannel[size_t(head)];
    ASSERT_GT(pan1, 0);
    ASSERT_GT(dimmer, 0);

    QAction* entry = c.mainWindow().menuEntry(QStringLiteral("Palettes"));
    ASSERT_TRUE(entry && entry->isEnabled());
    entry->trigger();
    QApplication::processEvents();
    frmPalettes& palette = *loadedForm<frmPalettes>();
    auto& live = *static_cast<PaletteProgrammer*>(dynamic_cast<PaletteWindowService&>(s.presets()).liveControls());
    auto key = [&](int note, int velocity = 127) { wing.send(0x90, note, velocity); };

    // Page key 28: programming mode, the Joystick page, its key and the pad's lamps lit.
    ports.sent.clear();
    key(28);
    key(28, 0);
    EXPECT_TRUE(s.masters().programingMode());
    ASSERT_EQ(palette.markedTab(), frmPalettes::joystickTab);
    ASSERT_TRUE(live.joystickShown());
    for (const char* lamp : {"90 1C 7F", "91 5D 7F", "91 60 7F", "91 34 7F"}) EXPECT_TRUE(ports.sentText().contains(QLatin1String(lamp))) << lamp;

    // The init key opens the heads.
    key(33);
    key(33, 0);
    runningDesk::runTicks(s, 2);
    EXPECT_EQ(runningDesk::lastLevel(port, dimmer), 255);

    // Two presses of the left cursor key at the step 255: the first fills the
    // fine channel, the second carries one level into pan, on both heads.
    const int before = runningDesk::lastLevel(port, pan1);
    ASSERT_LT(before, 255);
    key(91);
    key(91);
    runningDesk::runTicks(s, 2);
    EXPECT_EQ(runningDesk::lastLevel(port, pan1), before + 1);
    EXPECT_EQ(runningDesk::lastLevel(port, pan2), runningDesk::lastLevel(port, pan1));

    // Strip 5's next key, let through by the repeat filter on its third press: a circle runs.
    for (int i = 0; i < 3; ++i) key(71);
    EXPECT_EQ(live.joystick()->lstPrecaluculatedShapes->text(), "Circle");
    EXPECT_TRUE(s.playback().getChaserFlag(1));

    // Shift and init: the heads' pan to the middle and the dimmers closed at the interface.
    s.playback().stopLoadedSequence(1);
    key(47);
    key(33);
    key(33, 0);
    key(47, 0);
    runningDesk::runTicks(s, 2);
    EXPECT_EQ(runningDesk::lastLevel(port, pan1), 128);
    EXPECT_EQ(runningDesk::lastLevel(port, dimmer), 0);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
}

TEST(WingConsole, ANewButtonIsOfferedToTheWingAndItsFaderPlacesIt) {
    WingConsole wing;
    Shell& s = wing.shell();
    ASSERT_FALSE(runningDesk::showFirstPage(s).isEmpty());

    // One look recorded and saved as the new button "Look".
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    ASSERT_TRUE(runningDesk::fileLookAsButton(*band, 1, QStringLiteral("Look"), {200}));
    QApplication::processEvents();

    // The wing is offered: the assignment dialog waits for a wing control.
    frmAssignKeyboardShortcut* dialog = loadedForm<frmAssignKeyboardShortcut>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->lblSequenceName->text(), "Look");
    ShortcutPages& pages = s.engine<ShortcutPages>();
    const int32_t index = pages.buttonIndex(QStringLiteral("Look"));
    ASSERT_GT(index, 0);
    EXPECT_EQ(pages.buttons[size_t(index)].top, pages.windowHeight - 1200) << "a new button's place";

    // Strip 3's fader moved: bound to F::3, the button stands in that fader's column.
    wing.send(0xB0, 58, 64);
    EXPECT_EQ(s.control().getMyKeyboardShortcut(s.shortcuts().currentPage(), QStringLiteral("Look")), "58,33");
    const frmAssignKeyboardShortcut* after = loadedForm<frmAssignKeyboardShortcut>();
    EXPECT_TRUE(!after || !after->isVisible()) << "the dialog closes once bound";
    const PageButton& placed = pages.buttons[size_t(pages.buttonIndex(QStringLiteral("Look")))];
    EXPECT_EQ(placed.top, pages.windowHeight - 2400);
    EXPECT_EQ(placed.left, (pages.buttonWidth + 70) * 3 - 100);
    EXPECT_TRUE(wing.prompts().messages.isEmpty()) << wing.prompts().messages.join('|').toStdString();
}

TEST(WingConsole, TheTopBarShowsTheOpenInputTheLastNoteAndTheTimeCode) {
    WingConsole wing;
    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->isVisible());
    ASSERT_EQ(top->cmbMidiList->count(), 2);
    EXPECT_EQ(top->cmbMidiList->itemText(0), "Disable MIDI Input");
    EXPECT_EQ(top->cmbMidiList->currentText(), "Tessaly Control Wing");
    // Nothing stands where no time code or note came yet.
    EXPECT_EQ(top->txtMidiTimeIn->text(), "");
    EXPECT_TRUE(top->lblMidiNote->isHidden());
    EXPECT_EQ(top->cmdTop[8]->text(), "Settings");

    // Beside the input, each message's note and velocity; Settings keeps its name.
    wing.send(0x90, 60, 100);
    EXPECT_EQ(top->lblMidiNote->text(), "60:100");
    EXPECT_TRUE(top->lblMidiNote->isVisible());
    wing.send(0xB0, 7, 0);
    EXPECT_EQ(top->lblMidiNote->text(), "7:0");
    EXPECT_EQ(top->cmdTop[8]->text(), "Settings");
    // Time code 01:02:03 frame 4 at 25 frames, quarter frame by quarter frame.
    for (int q : {0x04, 0x10, 0x23, 0x30, 0x42, 0x50, 0x61, 0x72}) wing.send(0xF1, q, 0);
    EXPECT_EQ(top->txtMidiTimeIn->text(), "01:02:03.04");
    EXPECT_EQ(top->lblMidiNote->text(), "7:0") << "time code is no note";

    // Beside the input's name, what it lost and whether its server is
    // there, as its ports tell it (without a message); nothing while all
    // is well.
    EXPECT_TRUE(top->lblMidiState->isHidden());
    top->resize(1364, top->height()); // across a 1366-pixel screen, where a mark has its room
    wing.ports->reportChanged(MidiInputReport{2, QDateTime::currentMSecsSinceEpoch(), 0, 0, 5, true});
    QApplication::processEvents();
    EXPECT_TRUE(top->lblMidiState->isVisible());
    EXPECT_TRUE(top->lblMidiState->text().startsWith("JACK gone, 2 lost at ")) << top->lblMidiState->text().toStdString();
    EXPECT_TRUE(top->lblMidiState->toolTip().contains("2 messages lost on their way or damaged"));
    wing.ports->reportChanged(MidiInputReport{});
    QApplication::processEvents();
    EXPECT_TRUE(top->lblMidiState->isHidden());

    // Another input chosen in Settings and opened: the list follows.
    Shell& s = wing.shell();
    miscGlobalFunctions::writeIniValue(s.iniFile(), QStringLiteral("Midi Input Device"), QStringLiteral("Device Name"),
                                       QStringLiteral("Keys"));
    wing.ports->inputs = QStringList{QStringLiteral("Keys"), QStringLiteral("Tessaly Control Wing")};
    s.control().closeMIDI();
    s.control().initMidi();
    ASSERT_EQ(top->cmbMidiList->count(), 3);
    EXPECT_EQ(top->cmbMidiList->currentText(), "Keys");
    EXPECT_EQ(wing.ports->openIn, "Keys");
}

// ---- Input while the console asks ----------------------------------------------------------
//
// A handler that asks the operator a question (or lets pending events
// through while it builds a page) waits inside a loop that goes on taking
// events. The wing's next note, a key or a press of the remote that reaches
// the same handler then waits for the answer, and comes once it is given.

namespace {

// What the console's questions saw: the most of them open at once, and
// whether the input sent again from inside the first was handled meanwhile.
struct Reentry {
    int deepest = 0;
    bool sent = false;
    // Sends `again` from inside the first question asked; records how deep
    // the questions went.
    void arm(WingConsole& wing, std::function<void()> again) {
        wing.prompts().whileOpen = [this, &wing, again = std::move(again)] {
            deepest = std::max(deepest, wing.shell().prompts().questionsOpen());
            if (sent) return;
            sent = true;
            again();
        };
    }
};

// The held input's turn, as the event loop gives it once the wait is over.
void handOnHeldInput(Shell& s) {
    QApplication::processEvents();
    for (FakeTickTimer* timer : static_cast<FakeTimerFactory&>(s.timers()).alive())
        if (timer->enabled() && timer->interval() == HeldInput::checkIntervalMs) timer->fire();
    QApplication::processEvents();
}

// A button "Look" filed on the first page with the console band.
int32_t fileLook(WingConsole& wing) {
    Shell& s = wing.shell();
    EXPECT_FALSE(runningDesk::showFirstPage(s).isEmpty());
    ConsoleBand* band = ConsoleBand::shown();
    EXPECT_NE(band, nullptr);
    if (!band || !runningDesk::fileLookAsButton(*band, 1, QStringLiteral("Look"), {200})) return 0;
    QApplication::processEvents();
    unloadForm<frmAssignKeyboardShortcut>(); // the wing's offer, not taken
    return s.engine<ShortcutPages>().buttonIndex(QStringLiteral("Look"));
}

// Binds the key K to "Look" and the wing's note 5 to `noteButton`, releases
// every look (the buttons are off) with page 1 shown, and damages the file
// of "Look" since it was filed; the messages so far are forgotten.
void bindLookAndDamageIt(WingConsole& wing, const QString& noteButton) {
    Shell& s = wing.shell();
    const QString page = s.shortcuts().currentPage();
    shortcutAssignments::assignKey(page, QStringLiteral("Look"), QStringLiteral("K"), true);
    shortcutAssignments::midiAssign(page, QString(), noteButton, QStringLiteral("1"), QStringLiteral("5"), true);
    ConsoleBand::shown()->cmdCreateNew[2]->click();
    runningDesk::runTicks(s, 20);
    s.shortcuts().showPage(1);
    ASSERT_TRUE(writeWholeFile(s.programPath(QStringLiteral("Sequences\\") + s.state.showName + QLatin1Char('\\') +
                                             page + QStringLiteral("\\Look.YSQ")),
                               QByteArray("damaged")));
    wing.prompts().messages.clear();
}

} // namespace

// The wing's save key pressed again while the save asks whether to replace
// the button: the properties window it saves from stays the one saving (it
// was unloaded under the save, and freed memory written), and the second
// press opens the window again only after the answer.
TEST(WingConsole, theSaveKeyPressedWhileTheSaveAsksWaitsForTheAnswer) {
    WingConsole wing;
    Shell& s = wing.shell();
    ASSERT_GT(fileLook(wing), 0);
    auto save = [&] {
        wing.send(0x90, 39, 127);
        wing.send(0x90, 39, 0);
    };
    save(); // opens Sequence Properties on the playback of "Look"
    sequenceProperties* properties = loadedForm<sequenceProperties>();
    ASSERT_TRUE(properties && properties->isVisible());
    wing.prompts().messages.clear();

    Reentry reentry;
    sequenceProperties* seen = nullptr;
    reentry.arm(wing, [&] {
        save();
        seen = loadedForm<sequenceProperties>();
    });
    save(); // saves under the same name: "replace?" (answered No)
    wing.prompts().whileOpen = nullptr;
    ASSERT_EQ(wing.prompts().messages.filter(QStringLiteral("Button Name Already Exists")).size(), 1)
        << wing.prompts().messages.join('|').toStdString();
    EXPECT_EQ(reentry.deepest, 1);
    EXPECT_EQ(seen, properties) << "the window asking was unloaded under it";

    handOnHeldInput(s);
    const sequenceProperties* reopened = loadedForm<sequenceProperties>();
    EXPECT_TRUE(reopened && reopened->isVisible()) << "the held press opens the window again";
}

// A page button's load fails with a message; the same button pressed again
// from the same source meanwhile is pressed once the message is closed, not
// inside it (a second load and a second message under the first).
TEST(WingConsole, aPressFromANoteAKeyOrTheRemoteWaitsWhileTheSamePressAsks) {
    struct Source {
        const char* name;
        std::function<void(WingConsole&, int32_t index)> press;
    };
    const Source sources[] = {
        {"wing key", [](WingConsole& w, int32_t) { w.send(0x90, 5, 127); }},
        {"key", [](WingConsole& w, int32_t) { w.shell().control().shortcutKeyDown('K', 0); }},
        {"web remote",
         [](WingConsole& w, int32_t index) {
             dynamic_cast<WebButtonHost&>(w.shell().service<WebRemoteService>()).ButtonPressed(1, index, QString());
         }},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        WingConsole wing;
        Shell& s = wing.shell();
        const int32_t index = fileLook(wing);
        ASSERT_GT(index, 0);
        bindLookAndDamageIt(wing, QStringLiteral("Look"));
        ASSERT_EQ(s.shortcuts().buttonState(index), "off");

        Reentry reentry;
        reentry.arm(wing, [&] { source.press(wing, index); });
        source.press(wing, index);
        wing.prompts().whileOpen = nullptr;
        ASSERT_FALSE(wing.prompts().messages.isEmpty()) << "the damaged file is told";
        EXPECT_EQ(reentry.deepest, 1) << wing.prompts().messages.join('|').toStdString();
        const qsizetype told = wing.prompts().messages.size();
        handOnHeldInput(s);
        EXPECT_EQ(wing.prompts().messages.size(), told * 2) << "the second press comes after the answer";
    }
}

// A bound key whose button asks (its file fails); meanwhile the wing's key
// for a second button and the remote's press of the first; the key again
// just after the answer, while those still wait. Handed on in the order
// they came: the key that came once the question had its answer asks only
// after the second button was pressed.
TEST(WingConsole, aKeyAfterTheAnswerWaitsBehindTheNoteAndThePressThatCameDuringIt) {
    WingConsole wing;
    Shell& s = wing.shell();
    const int32_t look = fileLook(wing);
    ASSERT_GT(look, 0);
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_TRUE(runningDesk::fileLookAsButton(*band, 2, QStringLiteral("Other"), {0, 150}));
    QApplication::processEvents();
    unloadForm<frmAssignKeyboardShortcut>();
    bindLookAndDamageIt(wing, QStringLiteral("Other"));
    const int32_t other = s.engine<ShortcutPages>().buttonIndex(QStringLiteral("Other"));
    ASSERT_GT(other, 0);
    ASSERT_EQ(s.shortcuts().buttonState(other), "off");

    // The second button's state as each question is asked, and how many
    // questions were open then.
    QStringList otherWhenAsked;
    bool sent = false;
    wing.prompts().whileOpen = [&] {
        otherWhenAsked << s.shortcuts().buttonState(other) + QLatin1Char(' ') +
                              QString::number(s.prompts().questionsOpen());
        if (std::exchange(sent, true)) return;
        wing.send(0x90, 5, 127);
        dynamic_cast<WebButtonHost&>(s.service<WebRemoteService>()).ButtonPressed(1, look, QString());
    };
    s.control().shortcutKeyDown('K', 0);
    s.control().shortcutKeyDown('K', 0);
    EXPECT_EQ(otherWhenAsked, QStringList{QStringLiteral("off 1")})
        << "the second key asked at once: " << otherWhenAsked.join('|').toStdString();
    handOnHeldInput(s);
    wing.prompts().whileOpen = nullptr;
    // The remote's press of the first button asks, then the key after it.
    EXPECT_EQ(otherWhenAsked, (QStringList{QStringLiteral("off 1"), QStringLiteral("on 1"), QStringLiteral("on 1")}))
        << otherWhenAsked.join('|').toStdString();
    EXPECT_EQ(wing.prompts().messages.size(), 3) << wing.prompts().messages.join('|').toStdString();
}

// A page key pressed again while its page is being built (the build lets
// pending events through) waits until the page stands: a second build
// inside the first would start over the buttons the first is placing.
TEST(WingConsole, aPageKeyWaitsWhileItsPageIsBuilt) {
    WingConsole wing;
    Shell& s = wing.shell();
    ASSERT_GT(fileLook(wing), 0);
    const QString darkenFirstKey = QStringLiteral("81 00 00"); // each build starts by darkening the page's lamps
    wing.ports->sent.clear();
    int buildsWhenSentAgain = -1;
    QTimer::singleShot(0, [&] {
        wing.ports->receive(0x90, 98, 0);
        buildsWhenSentAgain = int(wing.ports->sentText().count(darkenFirstKey));
    });
    wing.ports->receive(0x90, 98, 0); // the first page's key, released
    EXPECT_EQ(buildsWhenSentAgain, 1) << "sent again during the build";
    EXPECT_EQ(wing.ports->sentText().count(darkenFirstKey), 1);
    handOnHeldInput(s);
    EXPECT_EQ(wing.ports->sentText().count(darkenFirstKey), 2) << "built again after";
}

// The assignment dialog asks whether to take a key from another button; a
// wing key meanwhile would have the dialog save what it holds so far and
// close under the question, losing the key the operator answered for. It
// waits for the answer, and then saves the learnt key.
TEST(WingConsole, theAssignmentDialogLearnsNothingWhileItAsks) {
    WingConsole wing;
    Shell& s = wing.shell();
    ASSERT_GT(fileLook(wing), 0);
    const QString page = s.shortcuts().currentPage();
    shortcutAssignments::assignKey(page, QStringLiteral("Other"), QStringLiteral("K"), true);
    s.control().assignShortcut(QStringLiteral("Look"), QStringLiteral("keyboard"));
    frmAssignKeyboardShortcut* dialog = loadedForm<frmAssignKeyboardShortcut>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    wing.prompts().messages.clear();
    wing.prompts().answers.push_back(msgBox::Yes);

    Reentry reentry;
    reentry.arm(wing, [&] { wing.ports->receive(0x90, 7, 127); });
    QKeyEvent k(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QApplication::sendEvent(dialog, &k);
    wing.prompts().whileOpen = nullptr;
    ASSERT_EQ(wing.prompts().messages.filter(QStringLiteral("Would you like to overwrite")).size(), 1)
        << wing.prompts().messages.join('|').toStdString();
    QApplication::processEvents();
    ASSERT_EQ(loadedForm<frmAssignKeyboardShortcut>(), dialog) << "the dialog was closed under its question";
    EXPECT_EQ(dialog->lblKey->text(), "K");

    handOnHeldInput(s);
    EXPECT_EQ(s.control().getMyKeyboardShortcut(page, QStringLiteral("Look")), "K") << "the held wing key saves the learnt key";
}

// The wing's keys pressed fast, over and over, with Sequence Properties and
// the assignment dialog open: every key's handler (the save, the new
// playbacks, the page keys, the dialog learning a key) runs on the window
// thread, some asking a question with the next keys coming meanwhile. The
// console takes them all and closes whole (run under the sanitizers too).
TEST(WingConsole, aFastBurstOverEveryWingKeyWithTheDialogsOpenLeavesTheConsoleWhole) {
    WingConsole wing;
    Shell& s = wing.shell();
    ASSERT_GT(fileLook(wing), 0);
    wing.send(0x90, 39, 127);
    wing.send(0x90, 39, 0);
    const sequenceProperties* properties = loadedForm<sequenceProperties>();
    ASSERT_TRUE(properties && properties->isVisible());
    s.control().assignShortcut(QStringLiteral("Look"), QStringLiteral("keyboard"));
    const frmAssignKeyboardShortcut* dialog = loadedForm<frmAssignKeyboardShortcut>();
    ASSERT_TRUE(dialog && dialog->isVisible());

    // As a wing delivers them: each key pressed and let go, keys 33 to 95,
    // three times, in batches of what came together.
    MidiBatch batch;
    for (int round = 0; round < 3; ++round)
        for (uint8_t note = 33; note <= 95; ++note) {
            batch.push_back(MidiMessage{0x90, note, 127});
            batch.push_back(MidiMessage{0x90, note, 0});
            if (batch.size() >= 32) {
                wing.ports->receive(batch);
                batch.clear();
                QApplication::processEvents();
            }
        }
    wing.ports->receive(batch);
    for (int i = 0; i < 5; ++i) handOnHeldInput(s);
    EXPECT_FALSE(inputHold::consoleWaits());
    wing.c.reset(); // quits: what the keys made is torn down
}
