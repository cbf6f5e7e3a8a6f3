// The media players for real: Qt Multimedia plays a WAV file the test
// writes into a private PulseAudio server's null sink, the media clock
// follows its position and a Media Time row fires at its time; a page
// button's release stops the tone its sequence started.
// withPulseAudio.sh starts the server.

#include "../scheduleFixture.h"
#include "platform/clock.h"
#include "platform/mediaPlayer.h"
#include "scheduler/eventEngine.h"
#include "scheduler/mediaWindowEngine.h"
#include "shortcuts/pressDesk.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

using scheduleTest::Fixture;

namespace {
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
} // namespace

TEST(MediaPulse, aWavPlaysAndAMediaTimeRowFiresAtItsTime) {
    ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run through withPulseAudio.sh";
    Fixture f;
    shell().platform().media = std::make_unique<QtMediaPlayerFactory>();
    shell().platform().clock = std::make_unique<SystemClock>();
    shell().platform().timers = std::make_unique<QtTimerFactory>();
    MediaWindowEngine media;
    ScheduleEngine engine;
    engine.setMedia(&media);
    const QString wav = f.t.folder() + QStringLiteral("/tone.wav");
    ASSERT_TRUE(writeWav(wav, 3.0));
    engine.setEventRows({{"Start Media File", wav, "Relative Time", "", "00:00:00.00", "", ""},
                         {"Stop Playback", "", "Media Time", "", "00:00:01.50", "", "7"}});
    engine.Command2_Click(0);

    QElapsedTimer clock;
    clock.start();
    double positionAtRow = -1, firstPosition = -1;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        MediaPlayer* p = media.player(1);
        if (firstPosition < 0 && p && p->currentPosition() > 0) firstPosition = p->currentPosition();
        if (positionAtRow < 0 && f.playbacks.calls.contains(QStringLiteral("stop 7"))) {
            positionAtRow = p->currentPosition();
            loop.quit();
        }
        if (clock.elapsed() > 8000) loop.quit();
    });
    poll.start(10);
    loop.exec();
    EXPECT_EQ(engine.activeMediaPlayer, 1);
    EXPECT_EQ(media.player(1)->url(), wav);
    EXPECT_GT(firstPosition, 0.0) << "the position advances";
    ASSERT_GE(positionAtRow, 0.0) << "the Media Time row fired";
    EXPECT_GE(positionAtRow, 1.5);
    EXPECT_LT(positionAtRow, 1.5 + 0.5) << "within a few ticks of its time";
    engine.Command2_Click(1);
    EXPECT_NE(media.player(1)->playState(), MediaPlayer::playing);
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
