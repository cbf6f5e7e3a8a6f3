// Input held while the console waits for an answer: kept in order while a
// question is open or pending events are let through, every kind in one
// queue, handed on from the timer once the wait is over, in turns that stop
// at their time budget, and bounded when a flood comes while a question
// stays open.

#include "platform/eventLoop.h"
#include "shell/inputHold.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace {

QStringList warnings;
void listen(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) warnings << text;
}

struct Held {
    TestShell t;
    std::vector<int> handled;
    // Each handled item moves the clock on by this much.
    int64_t msPerItem = 0;
    // Runs as each held item is handed on.
    std::function<void(int)> onItem;
    InputHold<int> hold{"presses", [this](InputHold<int>& h) {
                            int item = 0;
                            while (h.next(item)) {
                                handled.push_back(item);
                                t.clock().ms += msPerItem;
                                if (onItem) onItem(item);
                            }
                        }};
    // Items arriving while one question is open.
    void duringQuestion(std::function<void()> meanwhile) {
        t.prompts().whileOpen = std::move(meanwhile);
        t.get().prompts().messageBox(QStringLiteral("Replace?"), msgBox::YesNo);
        t.prompts().whileOpen = nullptr;
    }
    // Input as a source hands it in: handled now unless it is to wait.
    void arrive(int item) {
        if (!hold.keep(item)) handled.push_back(item);
    }
    // The hold's timer, as the event loop fires it.
    void fire() {
        for (FakeTickTimer* timer : t.timers().created)
            if (timer->interval() == HeldInput::checkIntervalMs) timer->fire();
    }
};

} // namespace

TEST(InputHold, inputWaitsForTheAnswerAndThenComesInOrder) {
    Held h;
    h.arrive(1);
    EXPECT_EQ(h.handled, std::vector<int>{1}) << "nothing waits: at once";

    // Two presses while a question is open, one after it: all three in order.
    h.duringQuestion([&] {
        h.arrive(2);
        h.arrive(3);
        h.fire(); // the timer fires inside the question's loop: it waits on
    });
    h.arrive(4);
    EXPECT_EQ(h.handled, std::vector<int>{1});
    EXPECT_EQ(h.hold.waiting(), 3u);
    h.fire();
    EXPECT_EQ(h.handled, (std::vector<int>{1, 2, 3, 4}));

    // Pending events let through in the middle of a piece of work hold it too.
    h.t.get().doEventsRunning = true;
    h.arrive(5);
    h.fire();
    h.t.get().doEventsRunning = false;
    EXPECT_EQ(h.hold.waiting(), 1u);
    h.fire();
    EXPECT_EQ(h.handled.back(), 5);
    EXPECT_EQ(h.hold.waiting(), 0u);
}

// A nested loop of the desktop's own (a dialog or a menu) is a wait too.
TEST(InputHold, aNestedEventLoopHoldsInput) {
    struct Nested final : EventLoop {
        void processPendingEvents() override {}
        bool insideNestedLoop() const override { return nested; }
        bool nested = true;
    };
    Held h;
    auto owned = std::make_unique<Nested>();
    Nested& loop = *owned;
    h.t.get().platform().eventLoop = std::move(owned);
    h.arrive(1);
    EXPECT_TRUE(h.handled.empty());
    loop.nested = false;
    h.fire();
    EXPECT_EQ(h.handled, std::vector<int>{1});
}

// What waits is handed on a turn at a time: a turn ends at its time budget
// and the next timer event goes on, so a long wait's backlog never holds up
// the refresh tick. A handed-on press that asks a question of its own holds
// the rest again.
TEST(InputHold, theBacklogGoesInTurnsAndWaitsAgainForANewQuestion) {
    Held h;
    h.duringQuestion([&] {
        for (int i = 1; i <= 10; ++i) h.arrive(i);
    });
    h.msPerItem = 1;
    h.fire();
    EXPECT_EQ(h.handled.size(), size_t(HeldInput::turnBudgetMs));
    h.fire();
    EXPECT_EQ(h.handled.size(), size_t(2 * HeldInput::turnBudgetMs));
    h.msPerItem = 0;
    h.fire();
    EXPECT_EQ(h.handled.size(), 10u);

    // The first handed-on press asks: the next is not taken before its
    // answer, also when the timer fires inside that question's loop.
    h.handled.clear();
    h.duringQuestion([&] {
        for (int i = 1; i <= 3; ++i) h.arrive(i);
    });
    h.onItem = [&](int item) {
        if (item == 1)
            h.duringQuestion([&] {
                h.fire();
                EXPECT_EQ(h.handled, std::vector<int>{1}) << "handed on under the question";
            });
    };
    h.fire();
    EXPECT_EQ(h.handled, (std::vector<int>{1, 2, 3}));
}

// A flood while a question stays open is bounded: what the hold cannot keep
// is dropped and said once on the log when the rest has been handed on.
TEST(InputHold, aFloodBeyondWhatIsKeptIsDroppedAndLogged) {
    Held h;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(listen);
    h.duringQuestion([&] {
        for (size_t i = 0; i < HeldInput::kept + 5; ++i) h.arrive(int(i));
    });
    EXPECT_EQ(h.hold.waiting(), HeldInput::kept);
    h.fire();
    qInstallMessageHandler(previous);
    ASSERT_EQ(h.handled.size(), HeldInput::kept);
    EXPECT_EQ(h.handled.front(), 0);
    EXPECT_EQ(h.handled.back(), int(HeldInput::kept) - 1);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("5 presses came while the console waited"))) << warnings[0].toStdString();
}

namespace {

// Notes, their GO presses and keys, as their sources hand them in, each
// kind with its own handler writing what it handles into one list.
struct MixedKinds {
    TestShell t;
    std::vector<std::string> seen;
    InputHold<int> notes{"notes", [this](InputHold<int>& h) { handOn(h, "note "); }};
    InputHold<int> gos{"GO presses", [this](InputHold<int>& h) { handOn(h, "GO "); }};
    std::unique_ptr<InputHold<int>> keys = std::make_unique<InputHold<int>>(
        "keys", [this](InputHold<int>& h) { handOn(h, "key "); });
    void handOn(InputHold<int>& h, const std::string& kind) {
        int item = 0;
        while (h.next(item)) seen.push_back(kind + std::to_string(item));
    }
    void note(int n) {
        if (!notes.keep(n)) seen.push_back("note " + std::to_string(n));
    }
    void key(int k) {
        if (!keys->keep(k)) seen.push_back("key " + std::to_string(k));
    }
    // A GO press of a note, due 20 ms after it came.
    void go(int n) {
        if (!gos.keepDue(n, t.clock().ms + 20)) seen.push_back("GO " + std::to_string(n));
    }
    void duringQuestion(const std::function<void()>& meanwhile) {
        t.prompts().whileOpen = meanwhile;
        t.get().prompts().messageBox(QStringLiteral("Replace?"), msgBox::YesNo);
        t.prompts().whileOpen = nullptr;
    }
    void fire() {
        for (FakeTickTimer* timer : t.timers().created)
            if (timer->interval() == HeldInput::checkIntervalMs) timer->fire();
    }
};

using Seen = std::vector<std::string>;

} // namespace

// Every kind waits in one queue: a key that comes after two held notes
// waits behind them though the question has its answer, and each item is
// handled by its own kind. A kind whose input is closed, or that goes,
// takes what waits of it along and leaves the others in order.
TEST(InputHold, everyKindComesInTheOrderItCame) {
    MixedKinds k;
    k.key(1);
    k.duringQuestion([&] {
        k.note(1);
        k.note(2);
    });
    k.key(2);
    k.note(3);
    EXPECT_EQ(k.seen, Seen{"key 1"});
    EXPECT_EQ(k.notes.waiting(), 3u);
    EXPECT_EQ(k.keys->waiting(), 1u);
    k.fire();
    EXPECT_EQ(k.seen, (Seen{"key 1", "note 1", "note 2", "key 2", "note 3"}));
    EXPECT_EQ(k.t.get().engine<HeldInput>().waiting(), 0u);

    k.seen.clear();
    k.duringQuestion([&] {
        k.note(4);
        k.key(3);
        k.note(5);
        k.key(4);
    });
    k.notes.clear();
    k.key(5);
    EXPECT_EQ(k.keys->waiting(), 3u);
    k.fire();
    EXPECT_EQ(k.seen, (Seen{"key 3", "key 4", "key 5"}));

    k.seen.clear();
    k.duringQuestion([&] {
        k.key(6);
        k.note(6);
    });
    k.keys.reset();
    k.fire();
    EXPECT_EQ(k.seen, Seen{"note 6"});
}

// An item due later than it is kept (a note's GO press, 20 ms after the
// note) takes its place by that time: after what came by then, before what
// came later. Due only after the wait is over, it holds up nothing that
// comes before it falls due.
TEST(InputHold, anItemDueLaterTakesItsPlaceByTheTimeItFallsDue) {
    MixedKinds k;
    int64_t& ms = k.t.clock().ms;
    k.duringQuestion([&] {
        k.note(1);
        k.go(1); // due at 20
        ms = 5;
        k.key(1);
        ms = 25;
        k.key(2);
    });
    k.fire();
    EXPECT_EQ(k.seen, (Seen{"note 1", "key 1", "GO 1", "key 2"}));

    k.seen.clear();
    ms = 100;
    k.duringQuestion([&] {
        k.note(2);
        k.go(2); // due at 120
    });
    ms = 105;
    k.fire();
    EXPECT_EQ(k.seen, Seen{"note 2"}) << "the GO press is not due yet";
    ms = 110;
    k.key(3);
    EXPECT_EQ(k.seen, (Seen{"note 2", "key 3"})) << "came before the GO press fell due: at once";
    ms = 121;
    k.key(4);
    EXPECT_EQ(k.seen, (Seen{"note 2", "key 3"})) << "came after it fell due: behind it";
    k.fire();
    EXPECT_EQ(k.seen, (Seen{"note 2", "key 3", "GO 2", "key 4"}));
}
