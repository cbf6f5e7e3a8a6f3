// A playback fader's drag starts and stops its playback at the bottom of its
// travel: the road from the fader strip to the playback facade.

#include "mastersFixture.h"

#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// The facade as the fader sees it: whether playback 1 runs, its priority,
// and the calls it receives. A stop leaves a locked playback (priority 10)
// running, as the playbacks do.
class FaderPlayback final : public PlaybackService {
public:
    bool getChaserFlag(int32_t p) const override { return p == 1 && running; }
    int32_t reportPlayBackPriority(int32_t) const override { return priority; }
    void setDimmerValue(int32_t value, int32_t p) override { calls << QStringLiteral("dimmer %1 %2").arg(p).arg(value); }
    void stopLoadedSequence(int32_t p) override {
        calls << QStringLiteral("stop %1").arg(p);
        if (priority < 10) running = false;
    }
    void playLoadedSequence(int32_t p, bool fadeFrom, bool autoMode, bool fromStack) override {
        calls << QStringLiteral("play %1 fadeFrom=%2 auto=%3 stack=%4").arg(p).arg(fadeFrom).arg(autoMode).arg(fromStack);
        running = true;
    }

    bool running = true;
    int32_t priority = 5;
    QStringList calls;
};

// One move of the fader, or the playback's own Stop button between moves.
struct Move {
    int value = 0;      // the fader's new value, percent
    bool dragged = true; // a drag (scroll); false: a change set from elsewhere
    bool stopButton = false; // the playback is stopped by its Stop button instead
};

struct Case {
    const char* what;
    bool running;
    int32_t priority;
    std::vector<Move> moves;
    std::vector<const char*> calls;
    bool runningAfter;
};

} // namespace

TEST(PlaybackFader, aDragStopsAndRestartsItsPlayback) {
    const std::vector<Case> cases{
        {"a drag to 0 stops the running playback; raised, it starts again fading from the live look",
         true,
         5,
         {{0}, {60}},
         {"dimmer 1 0", "stop 1", "dimmer 1 60", "play 1 fadeFrom=1 auto=0 stack=0"},
         true},
        {"raised again after its restart, it starts nothing a second time",
         true,
         5,
         {{0}, {60}, {80}},
         {"dimmer 1 0", "stop 1", "dimmer 1 60", "play 1 fadeFrom=1 auto=0 stack=0", "dimmer 1 80"},
         true},
        {"a playback stopped by its Stop button is not started by raising its fader",
         true,
         5,
         {{0, true, true}, {0}, {60}},
         {"dimmer 1 0", "dimmer 1 60"},
         false},
        {"stopped by its Stop button after the fader restarted it, it stays stopped",
         true,
         5,
         {{0}, {60}, {0, true, true}, {70}},
         {"dimmer 1 0", "stop 1", "dimmer 1 60", "play 1 fadeFrom=1 auto=0 stack=0", "dimmer 1 70"},
         false},
        {"a stopped playback dragged to 0 and up again stays stopped",
         false,
         5,
         {{0}, {60}},
         {"dimmer 1 0", "dimmer 1 60"},
         false},
        {"a locked playback (priority 10) runs on at 0 and is not started a second time",
         true,
         10,
         {{0}, {60}},
         {"dimmer 1 0", "stop 1", "dimmer 1 60"},
         true},
        {"a value set from elsewhere (not a drag) only sets the dimmer",
         true,
         5,
         {{0, false}, {60, false}},
         {"dimmer 1 0", "dimmer 1 60"},
         true},
        {"a value past the travel's ends is held to 0 and 100",
         true,
         5,
         {{-20}, {140}},
         {"dimmer 1 0", "stop 1", "dimmer 1 100", "play 1 fadeFrom=1 auto=0 stack=0"},
         true},
    };
    for (const Case& c : cases) {
        TestShell fresh;
        MastersEngine& e = shell().provide<MastersService>(std::make_unique<MastersEngine>());
        FaderPlayback& p = shell().provide<PlaybackService>(std::make_unique<FaderPlayback>());
        p.running = c.running;
        p.priority = c.priority;
        e.loadAnotherFader(1, QStringLiteral("Chase"), QStringLiteral("1"));
        for (const Move& m : c.moves) {
            if (m.stopButton) p.running = false; // the playback's own Stop, no call through the fader
            else e.playbackFaderMoved(1, m.value, m.dragged);
        }
        QStringList expected;
        for (const char* call : c.calls) expected << QString::fromLatin1(call);
        EXPECT_EQ(p.calls.join(QStringLiteral(" | ")).toStdString(), expected.join(QStringLiteral(" | ")).toStdString())
            << c.what;
        EXPECT_EQ(p.running, c.runningAfter) << c.what;
        EXPECT_EQ(e.playbackFaders.at(1).fader, std::clamp(c.moves.back().value, 0, 100)) << c.what;
    }
}

// A strip that does not exist takes no move.
TEST_F(MastersTest, aPlaybackFaderWithoutAStripReachesNoPlayback) {
    FaderPlayback& p = shell().provide<PlaybackService>(std::make_unique<FaderPlayback>());
    m.playbackFaderMoved(3, 0, true);
    EXPECT_TRUE(p.calls.isEmpty());
    EXPECT_TRUE(p.running);
}
