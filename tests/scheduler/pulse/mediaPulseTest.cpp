// The media players for real: Qt Multimedia plays a WAV file the test
// writes into a private PulseAudio server's null sink, whose monitor the test
// records (the tone reached the server), the media clock follows its
// position and a Media Time row fires at its time; a page button's release
// stops the tone its sequence started; a connection to the server closes
// under its loop's lock. withPulseAudio.sh starts the server.
// Without a sound server (withoutSoundServer.sh) the file plays without
// sound and the operator is told so once, instead of a crash.

#include "../scheduleFixture.h"
#include "platform/clock.h"
#include "platform/mediaPlayer.h"
#include "scheduler/eventEngine.h"
#include "scheduler/mediaWindowEngine.h"
#include "shortcuts/pressDesk.h"
#include "support/fakePlatform.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <pulse/context.h>
#include <pulse/thread-mainloop.h>
#include <thread>

using scheduleTest::Fixture;

namespace {
using namespace std::chrono_literals;

// Seconds of a 440 Hz tone as a 16-bit mono WAV file at 22050 samples a second.
bool writeWav(const QString& path, double seconds) {
    const int rate = 22050;
    const auto samples = uint32_t(seconds * rate);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << uint32_t(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << uint32_t(16) << uint16_t(1) << uint16_t(1) << uint32_t(rate) << uint32_t(rate * 2) << uint16_t(2)
        << uint16_t(16);
    out.writeRawData("data", 4);
    out << uint32_t(samples * 2);
    for (uint32_t n = 0; n < samples; ++n) out << int16_t(std::lround(8000 * std::sin(2 * M_PI * 440 * n / rate)));
    return f.error() == QFile::NoError;
}
// What the server's null sink played, recorded from its monitor as 16-bit
// mono at 22050 samples a second: the tenths of a second that were loud, and
// the zero crossings a second in the loudest tenth (880 for a 440 Hz tone).
struct Heard {
    int loudTenths = 0;
    int crossingsPerSecond = 0;
};
Heard listenTo(const QByteArray& raw) {
    Heard h;
    const auto* samples = reinterpret_cast<const int16_t*>(raw.constData());
    const qsizetype count = raw.size() / 2, tenth = 2205;
    double loudest = 0;
    for (qsizetype start = 0; start + tenth <= count; start += tenth) {
        double sum = 0;
        int crossings = 0;
        for (qsizetype i = start; i < start + tenth; ++i) {
            sum += double(samples[i]) * samples[i];
            if (i > start && (samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
        }
        const double rms = std::sqrt(sum / double(tenth));
        if (rms > 200) ++h.loudTenths;
        if (rms > loudest) loudest = rms, h.crossingsPerSecond = crossings * 10;
    }
    return h;
}
// The schedule with the media window's real players on the real clock.
struct RealPlayers {
    Fixture f;
    bool real = [] {
        shell().platform().media = std::make_unique<QtMediaPlayerFactory>();
        shell().platform().clock = std::make_unique<SystemClock>();
        shell().platform().timers = std::make_unique<QtTimerFactory>();
        return true;
    }();
    MediaWindowEngine media;
    ScheduleEngine engine;
    RealPlayers() { engine.setMedia(&media); }
    // A tone of that many seconds as a WAV file in the program folder; its path.
    QString tone(double seconds) {
        const QString wav = f.t.folder() + QStringLiteral("/tone.wav");
        return writeWav(wav, seconds) ? wav : QString();
    }
};
} // namespace

TEST(MediaPulse, aWavPlaysAndAMediaTimeRowFiresAtItsTime) {
    ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run through withPulseAudio.sh";
    RealPlayers r;
    const QString wav = r.tone(3.0);
    ASSERT_FALSE(wav.isEmpty());
    r.engine.setEventRows({{"Start Media File", wav, "Relative Time", "", "00:00:00.00", "", ""},
                         {"Stop Playback", "", "Media Time", "", "00:00:01.50", "", "7"}});
    // The null sink's monitor, recorded while the file plays.
    QProcess monitor;
    monitor.start(QStringLiteral("parec"), {QStringLiteral("--device=varnel_null.monitor"), QStringLiteral("--format=s16le"),
                                            QStringLiteral("--rate=22050"), QStringLiteral("--channels=1")});
    ASSERT_TRUE(monitor.waitForStarted(10000)) << "parec: " << monitor.errorString().toStdString();
    QByteArray recorded;
    QObject::connect(&monitor, &QProcess::readyReadStandardOutput, &monitor,
                     [&] { recorded += monitor.readAllStandardOutput(); });
    r.engine.Command2_Click(0);

    QElapsedTimer clock;
    clock.start();
    double positionAtRow = -1, firstPosition = -1;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        MediaPlayer* p = r.media.player(1);
        if (firstPosition < 0 && p && p->currentPosition() > 0) firstPosition = p->currentPosition();
        if (positionAtRow < 0 && r.f.playbacks.calls.contains(QStringLiteral("stop 7"))) {
            positionAtRow = p->currentPosition();
            loop.quit();
        }
        if (clock.elapsed() > 8000) loop.quit();
    });
    poll.start(10);
    loop.exec();
    EXPECT_EQ(r.engine.activeMediaPlayer, 1);
    EXPECT_EQ(r.media.player(1)->url(), wav);
    EXPECT_GT(firstPosition, 0.0) << "the position advances";
    ASSERT_GE(positionAtRow, 0.0) << "the Media Time row fired";
    EXPECT_GE(positionAtRow, 1.5);
    EXPECT_LT(positionAtRow, 1.5 + 0.5) << "within a few ticks of its time";
    r.engine.Command2_Click(1);
    EXPECT_NE(r.media.player(1)->playState(), MediaPlayer::playing);
    monitor.terminate();
    ASSERT_TRUE(monitor.waitForFinished(10000));
    recorded += monitor.readAllStandardOutput();
    // The tone reached the server: at least half a second of it, at its pitch.
    const Heard heard = listenTo(recorded);
    EXPECT_GE(heard.loudTenths, 5) << recorded.size() << " bytes recorded";
    EXPECT_NEAR(heard.crossingsPerSecond, 880, 90);
    EXPECT_TRUE(r.f.t.prompts().messages.isEmpty()) << r.f.t.prompts().messages.join('|').toStdString();
}

TEST(MediaWithoutASoundServer, aMediaFilePlaysWithoutSoundAndTheOperatorIsToldOnce) {
    const QByteArray server = qgetenv("PULSE_SERVER");
    ASSERT_TRUE(server.startsWith("unix:") && !QFileInfo::exists(QString::fromLocal8Bit(server.mid(5))))
        << "run through withoutSoundServer.sh";
    RealPlayers r;
    const QString wav = r.tone(1.0);
    ASSERT_FALSE(wav.isEmpty());
    // Two rows start the file, one after the other.
    r.engine.setEventRows({{"Start Media File", wav, "Relative Time", "", "00:00:00.00", "", ""},
                         {"Start Media File", wav, "Relative Time", "", "00:00:00.30", "", ""}});
    r.engine.Command2_Click(0);
    QEventLoop loop;
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
    // The file plays, silently, on the player the last row started.
    MediaPlayer* playing = r.media.player(r.engine.activeMediaPlayer);
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->url(), wav);
    EXPECT_EQ(playing->playState(), MediaPlayer::playing);
    ASSERT_EQ(r.f.t.prompts().messages.size(), 1) << r.f.t.prompts().messages.join('|').toStdString();
    EXPECT_EQ(r.f.t.prompts().messages.front(),
              QStringLiteral("No sound device is available (is a sound server running?): tone.wav plays without sound."));
    r.engine.Command2_Click(1);
}

// Waits (at most eight seconds) until the player's position moves past `past` seconds.
bool playsPast(MediaPlayer& p, double past) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 8000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (p.playState() == MediaPlayer::playing && p.currentPosition() > past) return true;
    }
    return false;
}

TEST(MediaPulse, releasingAPageButtonStopsTheToneItsSequenceStarted) {
    ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run through withPulseAudio.sh";
    PressDesk d;
    shell().platform().media = std::make_unique<QtMediaPlayerFactory>();
    EventEngine events;
    d.button("Main", "Intro", 585, 30);
    d.button("Main", "Wash", 585, 1185);
    d.open();
    const QString wav = d.t.folder() + QStringLiteral("/tone.wav");
    ASSERT_TRUE(writeWav(wav, 6.0));
    // Low on the faces: the presses stack.
    d.press("Intro", 1000);
    d.press("Wash", 1000);
    const int32_t p = d.playbackOf("Intro");
    ASSERT_GT(p, 0);
    // The playback entering its first step runs the step's command with its sequence file.
    shell().scheduler().readAndExecuteEventString(QStringLiteral("8,") + wav, p, d.pb->run(p).path);
    MediaPlayer* tone = scheduler::mediaWindow().player(1);
    ASSERT_NE(tone, nullptr);
    ASSERT_TRUE(playsPast(*tone, 0.3)) << "the tone plays";

    d.press("Wash");
    EXPECT_TRUE(playsPast(*tone, tone->currentPosition() + 0.2)) << "another button's release leaves it playing";
    d.press("Intro");
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000 && tone->playState() == MediaPlayer::playing)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_NE(tone->playState(), MediaPlayer::playing);
    EXPECT_TRUE(tone->url().isEmpty());
}

// Qt's sound engine closes its connection to the server at the end of the
// program from outside the connection's loop and without its lock; the loop's
// thread, woken meanwhile, then aborted the program inside libpulse. The
// program's wrappers close it under the loop's lock: while the connection
// is being closed, no other thread gets that lock.
TEST(MediaPulse, aConnectionClosedFromOutsideItsLoopIsClosedUnderTheLoopsLock) {
    ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run through withPulseAudio.sh";
    struct Closing {
        pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
        std::thread other;
        std::atomic<bool> otherLocked{false};
        bool checked = false, lockHeldWhileClosing = false;
    } closing;
    ASSERT_NE(closing.loop, nullptr);
    pa_context* c = pa_context_new(pa_threaded_mainloop_get_api(closing.loop), "varnel-test");
    ASSERT_NE(c, nullptr);
    pa_context_set_state_callback(
        c,
        [](pa_context* c, void* data) {
            auto& s = *static_cast<Closing*>(data);
            // Closing runs this on the thread that closes: another thread
            // asks for the loop's lock and must wait until the close is done.
            if (pa_context_get_state(c) == PA_CONTEXT_TERMINATED && !pa_threaded_mainloop_in_thread(s.loop)) {
                s.other = std::thread([&s] {
                    pa_threaded_mainloop_lock(s.loop);
                    s.otherLocked = true;
                    pa_threaded_mainloop_unlock(s.loop);
                });
                std::this_thread::sleep_for(300ms);
                s.lockHeldWhileClosing = !s.otherLocked;
                s.checked = true;
            }
            pa_threaded_mainloop_signal(s.loop, 0);
        },
        &closing);
    ASSERT_EQ(pa_threaded_mainloop_start(closing.loop), 0);
    pa_threaded_mainloop_lock(closing.loop);
    ASSERT_EQ(pa_context_connect(c, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr), 0);
    while (PA_CONTEXT_IS_GOOD(pa_context_get_state(c)) && pa_context_get_state(c) != PA_CONTEXT_READY)
        pa_threaded_mainloop_wait(closing.loop);
    const pa_context_state_t state = pa_context_get_state(c);
    pa_threaded_mainloop_unlock(closing.loop);
    ASSERT_EQ(state, PA_CONTEXT_READY);

    // As Qt's engine does at the end: no lock taken.
    pa_context_disconnect(c);
    pa_context_unref(c);
    if (closing.other.joinable()) closing.other.join();
    pa_threaded_mainloop_stop(closing.loop);
    pa_threaded_mainloop_free(closing.loop);
    ASSERT_TRUE(closing.checked);
    EXPECT_TRUE(closing.lockHeldWhileClosing);
    EXPECT_TRUE(closing.otherLocked);
}
