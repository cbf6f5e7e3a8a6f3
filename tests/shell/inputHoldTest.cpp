// Input held while the console waits for an answer: kept in order while a
// question is open or pending events are let through, handed on from the
// timer once the wait is over, in turns that stop at their time budget, and
// bounded when a flood comes while a question stays open.

#include "platform/eventLoop.h"
#include "shell/inputHold.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"

#include <QStringList>
#include <gtest/gtest.h>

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
            if (timer->interval() == InputHoldTurns::checkIntervalMs) timer->fire();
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
    EXPECT_EQ(h.handled.size(), size_t(InputHoldTurns::turnBudgetMs));
    h.fire();
    EXPECT_EQ(h.handled.size(), size_t(2 * InputHoldTurns::turnBudgetMs));
    h.msPerItem = 0;
    h.fire();
    EXPECT_EQ(h.handled.size(), 10u);

    // The first handed-on press asks: the next is not taken before its answer.
    h.handled.clear();
    h.duringQuestion([&] {
        for (int i = 1; i <= 3; ++i) h.arrive(i);
    });
    h.onItem = [&](int item) {
        if (item == 1) h.duringQuestion([&] { EXPECT_EQ(h.handled, std::vector<int>{1}); });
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
        for (size_t i = 0; i < InputHoldTurns::kept + 5; ++i) h.arrive(int(i));
    });
    EXPECT_EQ(h.hold.waiting(), InputHoldTurns::kept);
    h.fire();
    qInstallMessageHandler(previous);
    ASSERT_EQ(h.handled.size(), InputHoldTurns::kept);
    EXPECT_EQ(h.handled.front(), 0);
    EXPECT_EQ(h.handled.back(), int(InputHoldTurns::kept) - 1);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("5 presses came while the console waited"))) << warnings[0].toStdString();
}
