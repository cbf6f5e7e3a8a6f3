// An input chosen in Settings and saved whose port, or whose JACK server,
// is not there as MIDI opens (a keyboard's bridge or the server started
// after the console, a device plugged in later): the console says it waits
// (the top bar's mark and the log, once), shows nothing as chosen meanwhile,
// connects the input by itself as soon as the port comes, and reads every
// note sent after, each once and in order. On the server withJack.sh starts
// (the server test kills it first and starts it again after the console).

#include "control/controlEngine.h"
#include "platform/midiPorts.h"
#include "shell/miscGlobalFunctions.h"
#include "../controlFakes.h"
#include "jackSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <string>

namespace {

using jackSupport::JackDevice;
using jackSupport::Warnings;
using jackSupport::waitUntilFor;

const QString notThereYet = QStringLiteral("is not there yet");

// The console's external control on the system's ports, its main window's
// receiver recording every note that reaches it.
struct Console {
    explicit Console(TestShell& t) { jackSupport::clubOnRealMidi(t); }
    FakeConsole& notes = shell().provide<ConsoleService>(std::make_unique<FakeConsole>());
    ControlEngine& control = shell().provide<ControlService>(std::make_unique<ControlEngine>());
    // The input chosen in Settings and saved, then MIDI opened as at the start.
    void start(const QString& saved) {
        miscGlobalFunctions::writeIniValue(shell().iniFile(), QStringLiteral("Midi Input Device"),
                                           QStringLiteral("Device Name"), saved);
        control.initMidi();
    }
    QString connected() {
        const ControlService::MidiShown m = control.midiShown();
        return m.chosen > 0 ? m.inputs.value(m.chosen) : QString();
    }
};

// Note-ons numbered 0..count-1 (key i % 128, velocity 1 + i / 128) sent from
// the device; each reached the console once, in order.
testing::AssertionResult everyNoteCame(Console& console, JackDevice& keys, int count) {
    console.notes.calls.clear();
    for (int i = 0; i < count; ++i)
        if (!keys.send({0x90, uint8_t(i % 128), uint8_t(1 + i / 128)}))
            return testing::AssertionFailure() << "the device's queue refused note " << i;
    jackSupport::arrivedWhileComing([&] { return console.notes.calls.size(); }, uint64_t(count));
    waitUntilFor(200, [] { return false; });
    QStringList expected;
    for (int i = 0; i < count; ++i) expected << QStringLiteral("main %1 1 %2").arg(i % 128).arg(1 + i / 128);
    if (console.notes.calls == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << console.notes.calls.size() << " of " << count
                                       << " notes came, or not each once in order";
}

// Runs withJack.sh's server script ("kill" or "start").
bool server(const char* what) {
    const QString script = qEnvironmentVariable("JACK_TEST_SERVER");
    return !script.isEmpty() && QProcess::execute(script, {QString::fromLatin1(what)}) == 0;
}

} // namespace

TEST(JackAwait, aSavedInputWhosePortComesAfterTheStartIsConnectedWhenItComes) {
    for (const int laterMs : {1000, 5000}) {
        SCOPED_TRACE(std::to_string(laterMs) + " ms after the start");
        Warnings warnings;
        Warnings::clear();
        TestShell t;
        Console console(t);
        const QString port = QStringLiteral("Later Keys %1:keys").arg(laterMs);
        console.start(port);
        // Waiting, and saying so: nothing shown as chosen meanwhile.
        EXPECT_EQ(console.connected(), QString());
        EXPECT_EQ(console.control.midiShown().inputState, QStringLiteral("input not there yet"));
        EXPECT_EQ(Warnings::containing(notThereYet).size(), 1)
            << Warnings::containing(QStringLiteral("MIDI")).join('\n').toStdString();
        // MIDI opened again meanwhile, as a device plugged in opens it.
        waitUntilFor(laterMs / 2, [] { return false; });
        console.control.initMidi();
        waitUntilFor(laterMs / 2, [] { return false; });
        EXPECT_EQ(console.connected(), QString());

        JackDevice keys(qPrintable(port.section(QLatin1Char(':'), 0, 0)), "keys", "unused");
        ASSERT_TRUE(keys.joined) << keys.why;
        EXPECT_TRUE(waitUntilFor(10000, [&] { return console.connected() == port; }))
            << "not connected; shown: " << console.control.midiShown().inputState.toStdString();
        EXPECT_EQ(console.control.midiShown().inputState, QString());
        EXPECT_EQ(Warnings::containing(port + QStringLiteral(" is there; the input is connected")).size(), 1)
            << Warnings::containing(QStringLiteral("MIDI")).join('\n').toStdString();
        EXPECT_EQ(Warnings::containing(notThereYet).size(), 1) << "the wait was told more than once";
        EXPECT_TRUE(everyNoteCame(console, keys, 300));
        console.control.closeMIDI();
    }
}

// The server started after the console (a console started at boot before
// the studio's server): joined as soon as it is there, and the input
// connected once its port comes.
TEST(JackAwaitServer, aSavedInputIsConnectedWhenTheServerStartsAfterTheConsole) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("JACK_TEST_SERVER")) << "run through tests/control/withJack.sh";
    ASSERT_TRUE(server("kill"));
    Warnings warnings;
    Warnings::clear();
    TestShell t;
    Console console(t);
    const QString port = QStringLiteral("Boot Keys:keys");
    console.start(port);
    EXPECT_EQ(console.connected(), QString());
    EXPECT_EQ(console.control.midiShown().inputState, QStringLiteral("input not there yet"));
    EXPECT_EQ(Warnings::containing(notThereYet).size(), 1);
    // The console has looked for the server, and found none, before it starts.
    waitUntilFor(5000, [] { return false; });
    ASSERT_TRUE(server("start"));
    JackDevice keys("Boot Keys", "keys", "unused");
    ASSERT_TRUE(keys.joined) << keys.why;
    EXPECT_TRUE(waitUntilFor(20000, [&] { return console.connected() == port; }))
        << "not connected; " << Warnings::containing(QStringLiteral("MIDI")).join('\n').toStdString();
    EXPECT_EQ(Warnings::containing(QStringLiteral("joined the JACK server, which started after")).size(), 1)
        << Warnings::containing(QStringLiteral("MIDI")).join('\n').toStdString();
    EXPECT_EQ(console.control.midiShown().inputState, QString());
    EXPECT_TRUE(everyNoteCame(console, keys, 300));
    console.control.closeMIDI();
}
