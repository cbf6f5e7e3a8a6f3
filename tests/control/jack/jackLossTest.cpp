// What the console's JACK client loses, told to the operator: events that
// are no whole short message are dropped and counted (never completed with
// made-up bytes), and cycles the server reports late while notes come
// on a connected input are told once per burst, as the notes the port
// carried meanwhile may be lost. A raw device of our own writes any bytes onto the
// server, and a client whose cycle sleeps past the period makes the server
// run late. The process thread's standing among the machine's threads is
// taken in its first cycle, and where the system refuses it the log says
// so.

#include "control/controlEngine.h"
#include "platform/jackMidi.h"
#include "platform/midiPorts.h"
#include "jackSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <jack/thread.h>
#include <linux/capability.h>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using jackSupport::Warnings;
using jackSupport::waitUntilFor;

// A JACK client of the test's own on libjack: its port "out" sends any
// bytes it is given as one event each, and while `stall` is set its cycle
// sleeps two periods, so the server runs late.
class RawDevice {
public:
    RawDevice() {
        ring = jack_ringbuffer_create(1 << 14);
        joined = jackSupport::joinSoon(why, [this](std::string& reason) { return join(reason); });
    }
    ~RawDevice() {
        if (client) jack_client_close(client);
        jack_ringbuffer_free(ring);
    }
    void send(const std::vector<uint8_t>& bytes) {
        Event e{uint8_t(bytes.size()), {}};
        std::copy(bytes.begin(), bytes.end(), e.bytes);
        jack_ringbuffer_write(ring, reinterpret_cast<const char*>(&e), sizeof e);
    }
    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    bool joined = false;
    std::string why; // why it did not join
    std::atomic<bool> stall{false};
    std::chrono::microseconds period{0};

private:
    struct Event {
        uint8_t size;
        uint8_t bytes[8];
    };
    bool join(std::string& reason) {
        if (client) jack_client_close(client); // a try before that was refused part way
        jack_status_t status{};
        client = jack_client_open("Raw Device", JackNoStartServer, &status);
        if (!client) {
            reason = jackSupport::refusedJoin(status);
            return false;
        }
        port = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client, &RawDevice::process, this);
        period = std::chrono::microseconds(int64_t(jack_get_buffer_size(client)) * 1000000 /
                                           std::max<jack_nframes_t>(1, jack_get_sample_rate(client)));
        if (port && jack_activate(client) == 0) return true;
        reason = port ? "the raw device could not be activated" : "the raw device's port could not be made";
        return false;
    }
    static int process(jack_nframes_t frames, void* arg) {
        auto* d = static_cast<RawDevice*>(arg);
        void* buffer = jack_port_get_buffer(d->port, frames);
        jack_midi_clear_buffer(buffer);
        Event e;
        jack_nframes_t at = 0;
        while (at < frames && jack_ringbuffer_read(d->ring, reinterpret_cast<char*>(&e), sizeof e) == sizeof e)
            jack_midi_event_write(buffer, at++, e.bytes, e.size);
        if (d->stall) std::this_thread::sleep_for(2 * d->period);
        return 0;
    }
    jack_ringbuffer_t* ring = nullptr;
};

// While it lives, a cycle of the device's sleeps two periods about every
// three periods.
class StallNowAndThen {
public:
    explicit StallNowAndThen(RawDevice& d) : device(d) {}
    ~StallNowAndThen() {
        stalling = false;
        thread.join();
    }
    StallNowAndThen(const StallNowAndThen&) = delete;
    StallNowAndThen& operator=(const StallNowAndThen&) = delete;

private:
    RawDevice& device;
    std::atomic<bool> stalling{true};
    std::thread thread{[this] {
        while (stalling) {
            device.stall = true;
            std::this_thread::sleep_for(device.period);
            device.stall = false;
            std::this_thread::sleep_for(2 * device.period);
        }
    }};
};

// The console's own client, with what it hands on.
struct Console {
    Console()
        : jack([this](const MidiMessage& m) {
              std::lock_guard lock(guard);
              heard.push_back(m);
          }) {
        joined = jackSupport::openSoon(jack, why);
    }
    std::vector<MidiMessage> taken() {
        std::lock_guard lock(guard);
        return heard;
    }
    std::mutex guard;
    std::vector<MidiMessage> heard;
    bool joined = false;
    std::string why; // why it did not join
    JackMidiClient jack;
};

} // namespace

TEST(JackMidiLosses, incompleteAndStrayBytesAreDroppedCountedAndReported) {
    Warnings warnings;
    RawDevice device;
    Console console;
    ASSERT_TRUE(device.joined && console.joined) << device.why << console.why;
    QString error;
    ASSERT_TRUE(console.jack.connectInput(QStringLiteral("Raw Device:out"), error)) << error.toStdString();
    const std::vector<std::vector<uint8_t>> sent = {
        {0x90},                         // cut off: no note-off for note 0
        {0x90, 0x40},                   // cut off: no note-on with velocity 0
        {0xE0, 0x01},                   // cut off: no pitch bend fully down
        {0xB0},                         // cut off: no controller 0 at 0
        {0x90, 0x3C, 0x64, 0x3D, 0x64}, // running status
        {0x40},                         // a stray data byte
        {0xF0, 0x7E, 0x7F, 0xF7},       // system exclusive
        {0xF4},                         // undefined
        {0xFE},                         // active sensing: left out, nothing lost
        {0x90, 0x3C, 0x64},             // the one whole note
    };
    for (const auto& bytes : sent) device.send(bytes);
    ASSERT_TRUE(waitUntilFor(5000, [&] { return !console.taken().empty(); }));
    waitUntilFor(200, [] { return false; });
    const std::vector<MidiMessage> taken = console.taken();
    ASSERT_EQ(taken.size(), 1u) << "a message no device sent was made up, first " << int(taken[0].status) << " "
                                << int(taken[0].data1) << " " << int(taken[0].data2);
    EXPECT_EQ(taken[0].status, 0x90);
    EXPECT_EQ(taken[0].data1, 0x3C);
    EXPECT_EQ(taken[0].data2, 0x64);
    const JackMidiClient::Counts c = console.jack.counts();
    EXPECT_EQ(c.cutOff, 4u);
    EXPECT_EQ(c.strayData, 2u);
    EXPECT_EQ(c.systemExclusive, 1u);
    EXPECT_EQ(c.undefinedStatus, 1u);
    // Told with the other losses.
    EXPECT_TRUE(waitUntilFor(2000, [] {
        return !Warnings::containing(QStringLiteral("8 messages lost so far")).isEmpty();
    })) << Warnings::containing(QStringLiteral("JACK MIDI")).join('\n').toStdString();
    const QString told = Warnings::containing(QStringLiteral("8 messages lost so far")).value(0);
    for (const char* part : {"4 cut off", "2 stray data bytes or running status", "1 system exclusive", "1 undefined"})
        EXPECT_TRUE(told.contains(QLatin1String(part))) << part << " in " << told.toStdString();
}

// Each stall of the input while notes come is told once, in one line
// giving the time the mark shows and the cycles missed while notes came;
// stalls while nothing comes lose nothing and are not told at all, nor do
// they move the mark. The cycles one stall misses come less than a second
// apart, and are one line.
TEST(JackMidiLosses, eachStallWhileNotesCameIsToldOnceAtTheTimeTheMarkShows) {
    Warnings warnings;
    RawDevice device;
    Console console;
    ASSERT_TRUE(device.joined && console.joined) << device.why << console.why;
    const QString late = QStringLiteral("JACK MIDI input ran late at ");
    QString error;
    ASSERT_TRUE(console.jack.connectInput(QStringLiteral("Raw Device:out"), error)) << error.toStdString();
    // Joining and activating may make cycles late, and a stalled cycle
    // leaves some after it: before each stall, wait until a second and a
    // half passes without one (and the stall before was told), so what
    // comes next is a stall of its own.
    auto settle = [&] {
        uint64_t before = console.jack.counts().late;
        QElapsedTimer quiet;
        quiet.start();
        return waitUntilFor(20000, [&] {
            const uint64_t now = console.jack.counts().late;
            if (now != before) {
                before = now;
                quiet.restart();
            }
            return quiet.elapsed() > 1500;
        });
    };
    int key = 0, told = 0;
    for (const bool notes : {false, true, true, false, true}) {
        SCOPED_TRACE(notes ? "notes sent meanwhile" : "no notes");
        ASSERT_TRUE(settle()) << "the server never settled";
        Warnings::clear();
        const JackMidiClient::Counts before = console.jack.counts();
        const int64_t markBefore = console.jack.lastLateInput();
        // Cycles of the device's stalled for six periods, each late cycle
        // well within a second of the one before; keys pressed and released
        // meanwhile, or none.
        device.stall = true;
        QElapsedTimer stalled;
        stalled.start();
        while (stalled.elapsed() < 6 * device.period.count() / 1000) {
            if (notes) {
                device.send({0x90, uint8_t(key % 128), 100});
                device.send({0x80, uint8_t(key++ % 128), 0});
            }
            waitUntilFor(50, [] { return false; });
        }
        device.stall = false;
        // Told once the stall is over: a second without another.
        waitUntilFor(notes ? 5000 : 2500, [&] { return !Warnings::containing(late).isEmpty(); });
        waitUntilFor(1500, [] { return false; });
        const JackMidiClient::Counts after = console.jack.counts();
        EXPECT_GE(after.late, before.late + 2) << "the server did not run late";
        const QStringList lines = Warnings::containing(late);
        if (!notes) {
            EXPECT_EQ(after.lateInputCycles, before.lateInputCycles);
            EXPECT_EQ(console.jack.lastLateInput(), markBefore) << "the mark moved for a stall with no notes";
            EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
            continue;
        }
        EXPECT_GT(after.received, before.received);
        ASSERT_GT(after.lateInputCycles, before.lateInputCycles) << "no cycle missed while notes came";
        ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        ++told;
        // The line gives the mark's time and the cycles this stall missed.
        const QString mark = QDateTime::fromMSecsSinceEpoch(console.jack.lastLateInput()).toString(QStringLiteral("HH:mm:ss"));
        EXPECT_GT(console.jack.lastLateInput(), markBefore);
        EXPECT_TRUE(lines[0].startsWith(late + mark + QStringLiteral(": ") +
                                        QString::number(after.lateInputCycles - before.lateInputCycles) +
                                        QStringLiteral(" cycles missed while notes came")))
            << lines[0].toStdString() << " where the mark says " << mark.toStdString();
    }
    EXPECT_EQ(told, 3);
}

// Late cycles while no input is connected lose nothing and are not told;
// nor do they start a burst that would keep quiet the late cycles that come
// once an input is connected, though they come less than a second apart
// all the while. When a cycle last ran late is kept for the operator.
TEST(JackMidiLosses, lateCyclesBeforeTheInputConnectsAreNotToldNorKeepTheNextQuiet) {
    Warnings warnings;
    RawDevice device;
    Console console;
    ASSERT_TRUE(device.joined && console.joined) << device.why << console.why;
    Warnings::clear(); // what tests before this one logged
    const QString late = QStringLiteral("JACK MIDI input ran late");
    const int64_t started = QDateTime::currentMSecsSinceEpoch();
    // A stalled cycle about every three periods (well under a second on
    // periods of 170 ms), from before the input connects until the end.
    auto staller = std::make_unique<StallNowAndThen>(device);
    const uint64_t lateBefore = console.jack.counts().late;
    EXPECT_TRUE(waitUntilFor(15000, [&] { return console.jack.counts().late >= lateBefore + 3; }))
        << "the server did not run late";
    EXPECT_TRUE(Warnings::containing(late).isEmpty())
        << "late cycles told while no input was connected: " << Warnings::containing(late).join('\n').toStdString();
    QString error;
    ASSERT_TRUE(console.jack.connectInput(QStringLiteral("Raw Device:out"), error)) << error.toStdString();
    // Keys pressed and released: late cycles while nothing comes are not told.
    int key = 0;
    EXPECT_TRUE(waitUntilFor(10000, [&] {
        device.send({0x90, uint8_t(key % 128), 100});
        device.send({0x80, uint8_t(key++ % 128), 0});
        waitUntilFor(100, [] { return false; });
        return !Warnings::containing(late).isEmpty();
    })) << "the late cycles after the input connected were never told";
    staller.reset();
    EXPECT_GE(console.jack.lastLate(), started);
    EXPECT_LE(console.jack.lastLate(), QDateTime::currentMSecsSinceEpoch());
}

// On a server that does not wait for late clients, a device whose cycles
// run late makes the cycles after it skip periods: the console's input ran
// late while notes came. How many notes went with the skipped periods the
// console cannot know (the device may have sent none then), so its mark
// says when the input ran late and counts none of them lost. What it counts
// lost is only what it read and could not take: on a loaded machine the late
// device may clear its port while the console reads it, and those events
// are lost for real.
TEST(JackMidiLosses, cyclesSkippedWhileNotesCameAreToldAsRunningLateNotCountedAsLostNotes) {
    Warnings warnings;
    Warnings::clear();
    TestShell t;
    jackSupport::clubOnRealMidi(t);
    ControlEngine& control = shell().provide<ControlService>(std::make_unique<ControlEngine>());
    RawDevice device;
    ASSERT_TRUE(device.joined) << device.why;
    // A client of the console's kind beside it, to know the periods were skipped.
    jackSupport::JackDevice witness("Late Witness", "unused", "hears");
    QString error;
    ASSERT_TRUE(witness.joined) << witness.why;
    ASSERT_TRUE(witness.jack.connectInput(QStringLiteral("Raw Device:out"), error)) << error.toStdString();
    jackSupport::openJackInput(control, QStringLiteral("Raw Device:out"));
    ASSERT_EQ(control.cmbMidiList.value(control.selectedInput), QStringLiteral("Raw Device:out"));
    ASSERT_EQ(control.midiShown().inputState, QString());
    // A note every 50 ms for three seconds, while a cycle of the device's
    // sleeps two periods now and then.
    auto staller = std::make_unique<StallNowAndThen>(device);
    for (int i = 0; i < 60; ++i) {
        const MidiMessage m = jackSupport::numberedNote(i);
        device.send({m.status, m.data1, m.data2});
        waitUntilFor(50, [] { return false; });
    }
    staller.reset();
    ASSERT_TRUE(waitUntilFor(3000, [&] { return witness.jack.counts().lateInputCycles > 0; }))
        << "the server skipped no period while notes came";
    EXPECT_TRUE(waitUntilFor(3000, [&] { return !control.midiShown().inputState.isEmpty(); }));
    const ControlService::MidiShown shown = control.midiShown();
    const MidiInputReport report = shell().platform().midi->inputReport();
    ASSERT_NE(report.ranLate, 0);
    const QString ranLate = QStringLiteral("input ran late at ") +
                            QDateTime::fromMSecsSinceEpoch(report.ranLate).toString(QStringLiteral("HH:mm:ss"));
    EXPECT_TRUE(shown.inputState.endsWith(ranLate)) << shown.inputState.toStdString();
    if (report.lost == 0) {
        EXPECT_EQ(shown.inputState, ranLate);
    } else {
        // Every message counted lost was one the console read unwhole,
        // none a skipped cycle's.
        const QString told = QStringLiteral("JACK MIDI input: %1 messages lost so far (0 behind a full queue, %1 "
                                            "unreadable, 0 lost before they reached the port, 0 cut off, 0 stray")
                                 .arg(report.lost);
        EXPECT_TRUE(waitUntilFor(3000, [&] { return !Warnings::containing(told).isEmpty(); }))
            << report.lost << " lost: " << Warnings::containing(QStringLiteral("lost so far")).join('\n').toStdString();
        EXPECT_TRUE(shown.inputState.startsWith(QStringLiteral("%1 lost at ").arg(report.lost)))
            << shown.inputState.toStdString();
    }
    EXPECT_TRUE(shown.inputDetail.contains(QStringLiteral("notes sent then may be lost")))
        << shown.inputDetail.toStdString();
    control.closeMIDI();
}

// On a real-time server the console's process thread runs a step above an
// ordinary client's, below the server's own threads: where they share a
// core, it reads its cycle first, before a stall lets the sender write the
// next one over it.
TEST(JackRealTime, theConsoleReadsItsCycleAheadOfTheOtherClientsOnItsCore) {
    jackSupport::JackDevice console("Real Time Console", "out", "in");
    ASSERT_TRUE(console.joined) << console.why;
    // Counted on the client's process thread until the client is closed:
    // made before the closing, so it outlives it.
    std::atomic<int> cycles{0};
    jack_client_t* other = nullptr;
    std::string why;
    jackSupport::joinSoon(why, [&other](std::string& reason) {
        jack_status_t status{};
        other = jack_client_open("Ordinary Client", JackNoStartServer, &status);
        if (!other) reason = jackSupport::refusedJoin(status);
        return other != nullptr;
    });
    ASSERT_NE(other, nullptr) << why;
    const std::unique_ptr<jack_client_t, int (*)(jack_client_t*)> closing(other, &jack_client_close);
    ASSERT_EQ(jack_set_process_callback(
                  other,
                  [](jack_nframes_t, void* arg) {
                      static_cast<std::atomic<int>*>(arg)->fetch_add(1);
                      return 0;
                  },
                  &cycles),
              0);
    ASSERT_EQ(jack_activate(other), 0);
    ASSERT_TRUE(jack_is_realtime(other)) << "run with JACK_TEST_MODE=realtime";
    // libjack sets an ordinary client's priority in its first cycle.
    ASSERT_TRUE(waitUntilFor(5000, [&] { return cycles > 0 && console.jack.processPriority() >= 0; }));
    int policy = 0;
    sched_param ordinary{};
    ASSERT_EQ(pthread_getschedparam(jack_client_thread_id(other), &policy, &ordinary), 0);
    ASSERT_EQ(policy, SCHED_FIFO);
    EXPECT_EQ(console.jack.processPriority(), ordinary.sched_priority + 1);
    EXPECT_LE(console.jack.processPriority(), jack_client_max_real_time_priority(other));
}

namespace {

// The ids of this process's threads.
std::vector<pid_t> threadIds() {
    std::vector<pid_t> ids;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ids.push_back(pid_t(task.toInt()));
    return ids;
}

// The nice value of each thread of this process.
std::vector<int> threadNices() {
    std::vector<int> nices;
    for (const pid_t task : threadIds()) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // After the name in brackets: the state, then the 4th to 19th fields.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 16) nices.push_back(fields[16].toInt());
    }
    return nices;
}

// While it lives, the calling thread, and the threads it starts meanwhile,
// may not raise a priority, as a user without the right: the capability is
// left out of the thread's own (capabilities are each thread's) and the
// process's allowance for lowering nice values is none.
class WithoutTheRightToRaisePriority {
public:
    WithoutTheRightToRaisePriority() {
        getrlimit(RLIMIT_NICE, &allowance);
        rlimit none = allowance;
        none.rlim_cur = 0;
        __user_cap_data_struct less[2] = {};
        done = setrlimit(RLIMIT_NICE, &none) == 0 && syscall(SYS_capget, &header, held) == 0;
        std::copy(held, held + 2, less);
        less[CAP_TO_INDEX(CAP_SYS_NICE)].effective &= ~CAP_TO_MASK(CAP_SYS_NICE);
        done = done && syscall(SYS_capset, &header, less) == 0;
    }
    ~WithoutTheRightToRaisePriority() {
        syscall(SYS_capset, &header, held);
        setrlimit(RLIMIT_NICE, &allowance);
    }
    WithoutTheRightToRaisePriority(const WithoutTheRightToRaisePriority&) = delete;
    WithoutTheRightToRaisePriority& operator=(const WithoutTheRightToRaisePriority&) = delete;
    bool done = false;

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct held[2] = {};
    rlimit allowance{};
};

} // namespace

// Without real-time scheduling the processor is shared by weight: the
// console's process thread runs five nice steps above its other threads,
// so that it still reads its cycle before other clients' threads that woke
// with it.
TEST(JackNotRealTime, theConsolesProcessThreadRunsNiceStepsAboveItsOtherThreads) {
    jackSupport::JackDevice console("Nice Console", "out", "in");
    ASSERT_TRUE(console.joined) << console.why;
    ASSERT_TRUE(waitUntilFor(5000, [&] { return console.jack.processPriority() >= 0; }));
    ASSERT_EQ(console.jack.processPriority(), 0) << "run on a server that is not real-time";
    errno = 0;
    const int ours = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    const std::vector<int> nices = threadNices();
    EXPECT_EQ(std::count(nices.begin(), nices.end(), ours - 5), 1) << "nice values: " << ::testing::PrintToString(nices);
    EXPECT_EQ(std::count_if(nices.begin(), nices.end(), [&](int n) { return n < ours - 5; }), 0);
}

// Where the system refuses the process thread every nice step (a user
// without the right to raise a priority, on a server that is not
// real-time), the log says so once for the join: the console reads its
// input at an ordinary client's standing; and it says how to give the right.
TEST(JackNotRealTime, aProcessThreadRefusedItsNiceStepsIsLoggedOncePerJoin) {
    Warnings warnings;
    Warnings::clear();
    errno = 0;
    const int ours = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    std::optional<WithoutTheRightToRaisePriority> ordinaryUser(std::in_place);
    ASSERT_TRUE(ordinaryUser->done) << "the right to raise a priority could not be left out";
    jackSupport::JackDevice console("Ordinary Console", "out", "in");
    ordinaryUser.reset();
    ASSERT_TRUE(console.joined) << console.why;
    ASSERT_TRUE(waitUntilFor(5000, [&] { return console.jack.processPriority() >= 0; }));
    ASSERT_EQ(console.jack.processPriority(), 0) << "run on a server that is not real-time";
    const std::vector<int> nices = threadNices();
    EXPECT_EQ(std::count_if(nices.begin(), nices.end(), [&](int n) { return n < ours; }), 0)
        << "a nice step was taken after all: " << ::testing::PrintToString(nices);
    const QString refused = QStringLiteral("could not be given a higher priority than the console's other threads");
    EXPECT_TRUE(waitUntilFor(3000, [&] { return !Warnings::containing(refused).isEmpty(); }))
        << Warnings::containing(QStringLiteral("JACK MIDI")).join('\n').toStdString();
    waitUntilFor(500, [] { return false; });
    EXPECT_EQ(Warnings::containing(refused).size(), 1) << Warnings::containing(refused).join('\n').toStdString();
    const QString told = Warnings::containing(refused).value(0);
    EXPECT_TRUE(told.contains(QStringLiteral("ordinary client's standing"))) << told.toStdString();
    // ... and how an operator gives the console the right.
    EXPECT_TRUE(told.contains(QStringLiteral("/etc/security/limits.d/audio.conf")) &&
                told.contains(QStringLiteral("group audio and log in afresh")))
        << told.toStdString();
}

// The process thread takes its real-time step itself, in its first cycle,
// before it reads that cycle's notes: a reader thread starved of the
// processor (here pinned to a core that a busy real-time thread holds)
// does not hold the step back.
TEST(JackRealTime, theStepIsTakenInTheFirstCycleThoughTheReaderIsStarved) {
    const std::vector<pid_t> before = threadIds();
    JackMidiClient console([](const MidiMessage&) {},
                           JackMidiClient::Names{QStringLiteral("Starved Console"), QStringLiteral("in"),
                                                 QStringLiteral("out")});
    std::vector<pid_t> started = threadIds();
    std::erase_if(started, [&](pid_t t) { return std::find(before.begin(), before.end(), t) != before.end(); });
    ASSERT_EQ(started.size(), 1u) << "the client's reader thread not found";
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    ASSERT_GE(CPU_COUNT(&all), 2) << "a core of its own for the busy thread is needed";
    int core = CPU_SETSIZE - 1;
    while (!CPU_ISSET(core, &all)) --core;
    cpu_set_t only, others = all;
    CPU_ZERO(&only);
    CPU_SET(core, &only);
    CPU_CLR(core, &others);
    // The busy thread holds the core for under half a second: the system
    // leaves other threads a share of a real-time thread's core only after
    // 950 ms of each second.
    std::atomic<bool> busy{true};
    std::atomic<int> spinning{0};
    std::thread hog([&] {
        sched_param p{};
        p.sched_priority = 1;
        if (pthread_setaffinity_np(pthread_self(), sizeof only, &only) != 0 ||
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) != 0) {
            spinning = -1;
            return;
        }
        spinning = 1;
        while (busy) {
        }
    });
    const auto stop = [&] {
        busy = false;
        hog.join();
    };
    while (spinning == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (spinning < 0) stop();
    ASSERT_EQ(spinning, 1) << "no real-time thread could be started";
    // The reader on the busy core; this thread, and so libjack's threads
    // started from it, on the others.
    const bool pinned = sched_setaffinity(started[0], sizeof only, &only) == 0 &&
                        pthread_setaffinity_np(pthread_self(), sizeof others, &others) == 0;
    QString error;
    const bool joined = pinned && console.open(error);
    const auto from = std::chrono::steady_clock::now();
    while (joined && console.processPriority() < 0 && std::chrono::steady_clock::now() - from < std::chrono::milliseconds(400))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int priority = console.processPriority();
    stop();
    pthread_setaffinity_np(pthread_self(), sizeof all, &all);
    ASSERT_TRUE(pinned) << "the threads could not be pinned";
    ASSERT_TRUE(joined) << error.toStdString();
    EXPECT_GT(priority, 0) << "the process thread's real-time step waited for the starved reader";
}
