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

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <atomic>
#include <jack/jack.h>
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

// How many times the console's MIDI reader threads went to sleep and were
// woken so far (their voluntary context switches).
uint64_t readerWakes() {
    uint64_t wakes = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (!name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != "jackMidiReader") continue;
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(task));
        if (!status.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:")) wakes += line.mid(24).trimmed().toULongLong();
    }
    return wakes;
}

// Counts the late cycles the server reports meanwhile: each wakes the
// console's reader too, to mark the time.
struct LateCycles {
    LateCycles() {
        jack = jack_client_open("Late Count", JackNoStartServer, nullptr);
        ok = jack && jack_set_xrun_callback(jack, &LateCycles::late, this) == 0 && jack_activate(jack) == 0;
    }
    ~LateCycles() {
        if (jack) jack_client_close(jack);
    }
    LateCycles(const LateCycles&) = delete;
    LateCycles& operator=(const LateCycles&) = delete;
    static int late(void* arg) {
        static_cast<LateCycles*>(arg)->count.fetch_add(1);
        return 0;
    }
    jack_client_t* jack = nullptr;
    bool ok = false;
    std::atomic<uint64_t> count{0};
};

} // namespace

// A saved input whose device stays away (unplugged for the night) keeps the
// console idle: its port is looked for as the server makes ports, not by
// waking again and again meanwhile.
TEST(JackAwait, theReaderSleepsWhileASavedInputsPortIsNotThere) {
    Warnings warnings;
    TestShell t;
    Console console(t);
    console.start(QStringLiteral("Away Keys:keys"));
    ASSERT_EQ(console.control.midiShown().inputState, QStringLiteral("input not there yet"));
    LateCycles late;
    ASSERT_TRUE(late.ok);
    waitUntilFor(500, [] { return false; });
    const uint64_t before = readerWakes(), lateBefore = late.count;
    ASSERT_GT(before, 0U) << "no reader thread of the console's found";
    waitUntilFor(4000, [] { return false; });
    // A look at the most meanwhile, besides a wake at each late cycle.
    EXPECT_LE(readerWakes() - before, 1 + (late.count - lateBefore));
    EXPECT_EQ(console.connected(), QString());
    console.control.closeMIDI();
}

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
