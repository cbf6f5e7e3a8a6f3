// MIDI set-up and the dispatch of every message: the device chosen, the
// receivers' order, the echo to the wing, the GO keys 20 ms later and time
// code kept apart.

#include "controlFixture.h"

#include "control/webRemote.h"
#include "shell/miscGlobalFunctions.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {
QString savedDevice() {
    return miscGlobalFunctions::readIniValue(shell().iniFile(), QStringLiteral("Midi Input Device"),
                                             QStringLiteral("Device Name"), QStringLiteral("(none)"));
}
} // namespace

using MidiSetUp = ControlTest;

TEST_F(MidiSetUp, theChosenInputOpensAndTheWingIsFoundByItsOutput) {
    struct Case {
        QStringList inputs, outputs;
        QString saved;
        QString opened, savedAfter;
        bool wing;
    };
    const QString wingName = QStringLiteral("Tessaly Control Wing");
    const QString keys = QStringLiteral("Keys");
    const Case cases[] = {
        // No MIDI at all: nothing opens, nothing is said.
        {{}, {}, {}, {}, QStringLiteral("(none)"), false},
        // Disabled, but the wing is there: its input opens and becomes the choice.
        {{keys, wingName}, {wingName}, QStringLiteral("Disable MIDI Input"), wingName, wingName, true},
        // A keyboard chosen; the wing's output is found whatever the input.
        {{keys, wingName}, {QStringLiteral("USB Audio Device")}, keys, keys, keys, true},
        // The saved device is not plugged in: nothing opens, the name stays for next time.
        {{keys}, {wingName}, QStringLiteral("Gone"), {}, QStringLiteral("Gone"), false},
        // An ALSA device plugged back in at another sequencer address is the
        // one chosen; its port under its own address comes first; another
        // port of the same device is not it.
        {{QStringLiteral("Midi Through:Midi Through Port-0 14:0"), QStringLiteral("nanoKEY2:nanoKEY2 MIDI 1 28:0")},
         {},
         QStringLiteral("nanoKEY2:nanoKEY2 MIDI 1 24:0"),
         QStringLiteral("nanoKEY2:nanoKEY2 MIDI 1 28:0"),
         QStringLiteral("nanoKEY2:nanoKEY2 MIDI 1 28:0"),
         false},
        {{QStringLiteral("nanoKEY2:nanoKEY2 MIDI 1 28:0"), QStringLiteral("nanoKEY2:nanoKEY2 MIDI 1 24:0")},
         {},
         QStringLiteral("nanoKEY2:nanoKEY2 MIDI 1 24:0"),
         QStringLiteral("nanoKEY2:nanoKEY2 MIDI 1 24:0"),
         QStringLiteral("nanoKEY2:nanoKEY2 MIDI 1 24:0"),
         false},
        {{QStringLiteral("nanoKEY2:nanoKEY2 MIDI 2 24:1")},
         {},
         QStringLiteral("nanoKEY2:nanoKEY2 MIDI 1 24:0"),
         {},
         QStringLiteral("nanoKEY2:nanoKEY2 MIDI 1 24:0"),
         false},
    };
    for (const Case& c : cases) {
        TestShell fresh;
        ControlEngine& e = shell().provide<ControlService>(std::make_unique<ControlEngine>());
        auto& p = static_cast<FakeMidiPorts&>(*shell().midi());
        p.inputs = c.inputs;
        p.outputs = c.outputs;
        if (!c.saved.isEmpty()) setIni(c.saved);
        e.initMidi();
        EXPECT_EQ(e.cmbMidiList, QStringList{QStringLiteral("Disable MIDI Input")} + c.inputs);
        EXPECT_EQ(p.openIn, c.opened) << qPrintable(c.saved);
        EXPECT_EQ(savedDevice(), c.savedAfter) << qPrintable(c.saved);
        EXPECT_EQ(e.controlWingAttached(), c.wing) << qPrintable(c.saved);
        EXPECT_TRUE(static_cast<FakePrompts&>(shell().prompts()).messages.isEmpty());
    }
}

TEST_F(MidiSetUp, aWingWhosePortsDoNotOpenIsStillTheWingAndItsNameIsSaved) {
    const QString wingName = QStringLiteral("Tessaly Control Wing");
    ports.inputs = ports.outputs = ports.refused = QStringList{wingName};
    setIni(QStringLiteral("Disable MIDI Input"));
    control.initMidi();
    EXPECT_TRUE(ports.openIn.isEmpty());
    EXPECT_TRUE(ports.openOut.isEmpty());
    EXPECT_TRUE(control.controlWingAttached());
    EXPECT_EQ(savedDevice(), wingName);
    EXPECT_TRUE(static_cast<FakePrompts&>(shell().prompts()).messages.isEmpty());
}

namespace {
// The warnings logged while it lives.
struct LoggedWarnings {
    LoggedWarnings() {
        seen().clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) seen() << text;
        });
    }
    ~LoggedWarnings() { qInstallMessageHandler(previous); }
    static QStringList& seen() {
        static QStringList s;
        return s;
    }
    QtMessageHandler previous = nullptr;
};
} // namespace

// An input chosen in Settings that is not there as MIDI opens (its device
// or program not started yet), or that is listed but does not open, is
// waited for: nothing shows as chosen (the top bar's list, MIDI Settings),
// the mark says the input is not there yet and names it in its tooltip, and
// the log says so once however often MIDI opens again meanwhile (each
// device plugged in opens it). Once its port comes it is connected, listed
// and shown as chosen, the mark goes, its notes are taken, and the wing's
// output is opened behind it where one is listed. Without a choice (the
// wing's input looked for) or with input disabled, nothing waits.
TEST_F(MidiSetUp, aChosenInputNotThereIsWaitedForAndShownOnceItComes) {
    const QString late = QStringLiteral("Late Keys:keys");
    const QString disabled = QStringLiteral("Disable MIDI Input");
    const QString wingOut = QStringLiteral("Tessaly Control Wing:lamps");
    struct Case {
        const char* what;
        QString saved;
        QStringList listed, refused, outputs;
        bool waits;
    };
    const Case cases[] = {
        {"not listed", late, {QStringLiteral("Other:out")}, {}, {}, true},
        {"not listed, the wing's output listed", late, {QStringLiteral("Other:out")}, {}, {wingOut}, true},
        {"listed, but it did not open", late, {late}, {late}, {}, true},
        {"nothing chosen, no wing", QString(), {QStringLiteral("Other:out")}, {}, {}, false},
        {"input disabled", disabled, {QStringLiteral("Other:out")}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestShell fresh;
        ControlEngine& e = shell().provide<ControlService>(std::make_unique<ControlEngine>());
        auto& p = static_cast<FakeMidiPorts&>(*shell().midi());
        int shown = 0;
        e.setMidiDisplay([&] { ++shown; });
        p.inputs = c.listed;
        p.refused = c.refused;
        p.outputs = c.outputs;
        if (!c.saved.isEmpty()) setIni(c.saved);
        LoggedWarnings warnings;
        for (int opening = 0; opening < 3; ++opening) e.initMidi();
        const ControlService::MidiShown waiting = e.midiShown();
        EXPECT_EQ(waiting.chosen, 0);
        EXPECT_TRUE(p.openIn.isEmpty());
        EXPECT_TRUE(p.openOut.isEmpty());
        EXPECT_EQ(p.awaitedIn, c.waits ? late : QString());
        EXPECT_EQ(waiting.inputState, c.waits ? QStringLiteral("input not there yet") : QString());
        EXPECT_EQ(waiting.inputDetail.contains(late), c.waits) << waiting.inputDetail.toStdString();
        EXPECT_EQ(LoggedWarnings::seen().filter(QStringLiteral("is not there yet")).size(), c.waits ? 1 : 0)
            << LoggedWarnings::seen().join('\n').toStdString();
        if (!c.waits) continue;
        EXPECT_EQ(savedDevice(), late) << "the choice was not kept";

        p.refused.clear();
        const int before = shown;
        p.portCame(late);
        QCoreApplication::processEvents(); // the display follows after the tick's work
        EXPECT_GT(shown, before) << "the display did not follow";
        const ControlService::MidiShown connected = e.midiShown();
        ASSERT_GT(connected.chosen, 0);
        EXPECT_EQ(connected.inputs.value(connected.chosen), late);
        EXPECT_EQ(connected.inputs.count(late), 1);
        EXPECT_EQ(connected.inputState, QString());
        EXPECT_EQ(p.openOut, c.outputs.value(0));
        EXPECT_EQ(e.controlWingAttached(), !c.outputs.isEmpty());
        p.receive(0x90, 60, 100);
        EXPECT_EQ(e.noteCaption(), QStringLiteral("60:100"));
        // MIDI opened again: still the input chosen, nothing waits.
        e.initMidi();
        EXPECT_EQ(e.midiShown().inputs.value(e.midiShown().chosen), late);
        EXPECT_TRUE(p.awaitedIn.isEmpty());
        EXPECT_EQ(LoggedWarnings::seen().filter(QStringLiteral("is not there yet")).size(), 1);
    }
}

TEST_F(MidiSetUp, theWingStaysAttachedWhenALaterSetUpFindsNone) {
    attachWing();
    ports.outputs.clear();
    control.initMidi();
    EXPECT_TRUE(control.controlWingAttached());
}

// Beside the input's name the top bar marks how many messages of the
// operator's input were lost, and when last, when the input last ran late
// while notes came (in words: how many notes went with it no one can
// tell), and whether its server and its port are there, each in words in the mark's
// tooltip; it follows the ports' report, which changes without a message
// arriving, and marks nothing without an input, nor while none of these
// happened (messages left out or taken once only lose nothing).
TEST_F(MidiSetUp, theInputsLossesAndItsServerAreShownBesideItsName) {
    int shown = 0;
    control.setMidiDisplay([&] { ++shown; });
    ports.reportChanged(MidiInputReport{3, 0, 0, 0, 0, false});
    EXPECT_EQ(control.midiShown().inputState, QString()) << "no input is open";
    openKeyboard();
    const int64_t lost = QDateTime(QDate(2026, 12, 14), QTime(1, 34, 10)).toMSecsSinceEpoch();
    const int64_t late = QDateTime(QDate(2026, 12, 14), QTime(21, 58, 20)).toMSecsSinceEpoch();
    struct Case {
        MidiInputReport report;
        const char* mark;
        QStringList detail;
    };
    const Case cases[] = {
        {{}, "", {}},
        {{0, 0, 0, 7, 51, false},
         "",
         {"7 system exclusive or undefined messages left out", "51 messages of cycles presented again taken once only"}},
        {{3, lost, 0, 0, 0, false}, "3 lost at 01:34:10", {"3 messages lost on their way or damaged, the last at 01:34:10"}},
        {{0, 0, late, 0, 0, false},
         "input ran late at 21:58:20",
         {"the input ran late while notes came, last at 21:58:20", "notes sent then may be lost"}},
        {{2, lost, late, 0, 5, false},
         "2 lost at 01:34:10, input ran late at 21:58:20",
         {"2 messages lost", "the input ran late while notes came", "5 messages of cycles presented again"}},
        {{0, 0, 0, 0, 0, true}, "JACK gone", {"JACK server gone, waiting for it to come back"}},
        {{1, lost, 0, 0, 0, true}, "JACK gone, 1 lost at 01:34:10", {"1 messages lost", "JACK server gone"}},
        {{0, 0, late, 0, 0, false, true},
         "input gone, input ran late at 21:58:20",
         {"The input's port went away, waiting for it to come back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        const int before = shown;
        ports.reportChanged(c.report);
        EXPECT_GT(shown, before) << "the display did not follow";
        const ControlService::MidiShown m = control.midiShown();
        EXPECT_EQ(m.inputState, QString::fromLatin1(c.mark));
        for (const QString& words : c.detail) EXPECT_TRUE(m.inputDetail.contains(words)) << m.inputDetail.toStdString();
    }
    control.setMidiDisplay({});
}

using Dispatch = ControlTest;

TEST_F(Dispatch, anUnhandledMessageVisitsEveryReceiverInOrder) {
    openKeyboard();
    note(60, 100);
    EXPECT_EQ(palette.calls, QStringList{QStringLiteral("palette 1 60 100")});
    EXPECT_EQ(masters.calls.mid(0, 2),
              (QStringList{QStringLiteral("submasters 60 1 100"), QStringLiteral("topbar 1 60 100")}));
    EXPECT_EQ(console.calls, QStringList{QStringLiteral("main 60 1 100")});
    EXPECT_EQ(control.noteCaption(), QStringLiteral("60:100"));
}

TEST_F(Dispatch, theFirstReceiverThatHandlesStopsTheChain) {
    openKeyboard();
    palette.handles = true;
    controller(7, 127);
    EXPECT_EQ(palette.calls, QStringList{QStringLiteral("palette 33 7 127")});
    EXPECT_TRUE(masters.calls.filter(QStringLiteral("submasters")).isEmpty());
    palette.handles = false;
    masters.handles << QStringLiteral("submasters");
    note(60, 1);
    EXPECT_TRUE(console.calls.isEmpty());
    EXPECT_TRUE(masters.calls.filter(QStringLiteral("topbar")).isEmpty());
}

TEST_F(Dispatch, theWingGetsBackItsOwnKeysOnly) {
    attachWing();
    note(50, 127);
    note(32, 127);
    note(96, 127);
    controller(50, 127);
    send(0x80, 50, 64); // a note-off is channel -15, not 1
    send(0x90, 50, 0xB5); // no MIDI message carries such a velocity
    EXPECT_EQ(sent(), QStringList{QStringLiteral("90 32 7F")});
}

// While the assignment dialog is shown it hands the receivers channel 1 for
// every message but a controller, and 2 under the wing's shift: the echo
// follows the channel handed on.
TEST_F(Dispatch, theEchoFollowsTheChannelTheAssignmentDialogHandsOn) {
    auto w = std::make_unique<FakeControlWindows>();
    FakeControlWindows* windows = w.get();
    control.setWindows(std::move(w));
    attachWing();
    control.assignShortcut(QStringLiteral("Strobe"), QStringLiteral("keyboard"));
    ASSERT_TRUE(windows->shown);
    send(0x80, 50, 64); // a note-off, handed on as channel 1
    note(47, 127);      // the wing's shift: it and what follows go on as channel 2
    note(50, 127);
    EXPECT_EQ(sent(), QStringList{QStringLiteral("80 32 40")});
}

TEST_F(Dispatch, everyGoTimerSeesTheLatestMessage) {
    openKeyboard();
    auto& timers = static_cast<FakeTimerFactory&>(shell().timers());
    const size_t before = timers.created.size();
    note(49, 100);
    note(54, 90);
    ASSERT_EQ(timers.created.size(), before + 2);
    EXPECT_EQ(control.pendingGoTimers(), 2u);
    EXPECT_TRUE(masters.calls.filter(QStringLiteral("go-key")).isEmpty()) << "not before 20 ms";
    EXPECT_EQ(timers.created[before]->interval(), 20);
    timers.created[before]->fire();
    timers.created[before + 1]->fire();
    timers.created[before + 1]->fire(); // a one-shot: fires once
    EXPECT_EQ(masters.calls.filter(QStringLiteral("go-key")),
              (QStringList{QStringLiteral("go-key 54 1 90"), QStringLiteral("go-key 54 1 90")}));
    EXPECT_EQ(control.pendingGoTimers(), 0u);
}

// A burst's presses come as a few timer events, not one per note: the
// messages of one turn share a timer, which presses GO once for each.
TEST_F(Dispatch, theGoPressesOfOneTurnShareATimerAndEachFires) {
    openKeyboard();
    auto& timers = static_cast<FakeTimerFactory&>(shell().timers());
    const size_t before = timers.created.size();
    ports.receive(MidiBatch{{0x90, 49, 100}, {0x90, 54, 90}, {0x90, 54, 80}});
    ASSERT_EQ(timers.created.size(), before + 1);
    EXPECT_EQ(control.pendingGoTimers(), 3u);
    note(59, 70); // the next turn arms a timer of its own
    ASSERT_EQ(timers.created.size(), before + 2);
    timers.created[before]->fire();
    EXPECT_EQ(masters.calls.filter(QStringLiteral("go-key")), QStringList(3, QStringLiteral("go-key 59 1 70")));
    EXPECT_EQ(control.pendingGoTimers(), 1u);
    timers.created[before + 1]->fire();
    EXPECT_EQ(masters.calls.filter(QStringLiteral("go-key")).size(), 4);
    EXPECT_EQ(control.pendingGoTimers(), 0u);
}

TEST_F(Dispatch, timeCodeIsReadAndNeverDispatched) {
    openKeyboard();
    EXPECT_TRUE(control.timeCode().isEmpty());
    for (int q : {0x04, 0x10, 0x23, 0x30, 0x42, 0x50, 0x61, 0x72}) send(0xF1, q, 0);
    EXPECT_EQ(control.timeCode(), QStringLiteral("01:02:03.04"));
    EXPECT_EQ(control.timeCodeRate(), QStringLiteral("SMPTE 25"));
    EXPECT_TRUE(palette.calls.isEmpty());
    EXPECT_EQ(control.pendingGoTimers(), 0u);
}

TEST_F(Dispatch, theSchedulersTimeCodeSourceOpensByDeviceNumber) {
    ports.inputs = QStringList{QStringLiteral("Keys"), QStringLiteral("Clock")};
    EXPECT_FALSE(control.openTimeCodeInput(2));
    EXPECT_FALSE(control.openTimeCodeInput(-1));
    ASSERT_TRUE(control.openTimeCodeInput(1));
    EXPECT_EQ(ports.openIn, QStringLiteral("Clock"));
    for (int q : {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x76}) send(0xF1, q, 0);
    note(60, 100); // the clock's notes are not the console's
    EXPECT_EQ(control.timeCode(), QStringLiteral("00:00:00.00"));
    EXPECT_EQ(control.timeCodeRate(), QStringLiteral("SMPTE 30(Non-Drop)"));
    EXPECT_TRUE(palette.calls.isEmpty());
    control.closeTimeCodeInput();
    EXPECT_TRUE(ports.openIn.isEmpty());
}

TEST_F(Dispatch, wingLampsGoOutOnlyWithAWing) {
    openKeyboard();
    control.sendWingNoteOn(0, 45, 64);
    EXPECT_TRUE(ports.sent.empty());
    attachWing();
    control.sendWingNoteOn(0, 45, 64);
    control.sendWingNoteOff(1, 119, 0);
    control.switchWingButton(QStringLiteral("autogo"), false);
    control.switchWingButton(QStringLiteral("other"), true);
    EXPECT_EQ(sent(), (QStringList{QStringLiteral("90 2D 40"), QStringLiteral("81 77 00"), QStringLiteral("80 2D 40")}));
}

TEST_F(Dispatch, showingAPageLightsItsKeyAndDarkensThePauseLamps) {
    attachWing();
    control.pageShown(8); // a page past the six keys: 98..103 all dark
    const QStringList s = sent();
    EXPECT_EQ(s.size(), 8 + 6 + 1);
    EXPECT_EQ(s.first(), QStringLiteral("81 34 00"));
    EXPECT_TRUE(s.contains(QStringLiteral("80 62 00")));
    EXPECT_EQ(s.last(), QStringLiteral("90 69 7F"));
}

// While the console waits for an answer, a note, a key or a press of the
// remote would enter the handlers again under the one that asked: they
// (time code aside, which only shows) wait for the answer in one queue, and
// come in the order they came once it is given, whatever their kinds; input
// that comes while they still wait queues behind them. The GO presses take
// their place by the time they fall due, 20 ms after their message, as they
// would have had nothing waited, each reading the latest message by then.
// What an input closed meanwhile left waiting never comes, GO presses
// included.
TEST_F(Dispatch, heldInputOfEveryKindComesInTheOrderItCame) {
    openKeyboard();
    WebRemote remote;
    QStringList all;
    console.journal = masters.journal = pages.journal = &all;
    auto handed = [&] {
        QStringList seen;
        for (const QString& call : all)
            if (!call.startsWith(QLatin1String("submasters")) && !call.startsWith(QLatin1String("topbar")))
                seen << call;
        return seen;
    };
    auto& timers = static_cast<FakeTimerFactory&>(shell().timers());
    auto handOnHeld = [&] {
        for (FakeTickTimer* timer : timers.alive())
            if (timer->interval() == HeldInput::checkIntervalMs) timer->fire();
    };
    int64_t& ms = t.clock().ms;
    note(49, 100); // its GO falls due at 20, while the question waits
    FakeTickTimer* go = timers.created.back();
    ms = 2;
    t.prompts().whileOpen = [&] {
        ms = 5;
        note(60, 1);
        ms = 6;
        control.shortcutKeyDown(121, 0);
        ms = 7;
        remote.ButtonPressed(1, 3, QString());
        ms = 8;
        control.shortcutKeyUp(121, 0);
        ms = 9;
        note(61, 2);
        for (int q : {0x04, 0x10, 0x23, 0x30, 0x42, 0x50, 0x61, 0x72}) send(0xF1, q, 0);
        ms = 20;
        go->fire();
    };
    shell().prompts().messageBox(QStringLiteral("Replace?"), msgBox::YesNo);
    t.prompts().whileOpen = nullptr;
    EXPECT_EQ(control.timeCode(), QStringLiteral("01:02:03.04"));
    ms = 30;
    note(62, 3); // after the answer, while the others wait: behind them
    ms = 31;
    control.shortcutKeyDown(122, 0);
    EXPECT_EQ(handed(), QStringList{QStringLiteral("main 49 1 100")});
    EXPECT_EQ(control.heldInput(), 6u);
    EXPECT_EQ(remote.heldPresses(), 1u);

    ms = 40;
    handOnHeld();
    EXPECT_EQ(handed(), (QStringList{QStringLiteral("main 49 1 100"), QStringLiteral("main 60 1 1"),
                                     QStringLiteral("console down 121 0"), QStringLiteral("web 1 3"),
                                     QStringLiteral("console up 121 0"), QStringLiteral("main 61 1 2"),
                                     QStringLiteral("go-key 61 1 2"), QStringLiteral("go-key 61 1 2"),
                                     QStringLiteral("go-key 61 1 2"), QStringLiteral("main 62 1 3"),
                                     QStringLiteral("console down 122 0")}))
        << handed().join('|').toStdString();
    EXPECT_EQ(control.heldInput(), 0u);
    EXPECT_EQ(remote.heldPresses(), 0u);

    // The last held message's GO press is due at 50: a note before then is
    // handled at once, and the press reads it.
    all.clear();
    ms = 45;
    note(63, 4);
    EXPECT_EQ(handed(), QStringList{QStringLiteral("main 63 1 4")});
    ms = 50;
    handOnHeld();
    EXPECT_EQ(handed(), (QStringList{QStringLiteral("main 63 1 4"), QStringLiteral("go-key 63 1 4")}));

    all.clear();
    t.prompts().whileOpen = [&] { note(64, 5); };
    shell().prompts().messageBox(QStringLiteral("Replace?"), msgBox::YesNo);
    t.prompts().whileOpen = nullptr;
    control.closeMIDI();
    EXPECT_EQ(control.heldInput(), 0u) << "the closed input's messages are gone";
    EXPECT_EQ(shell().engine<HeldInput>().waiting(), 0u) << "and their GO presses with them";
    ms = 100;
    handOnHeld();
    EXPECT_TRUE(handed().isEmpty()) << handed().join('|').toStdString();
}
