// The desktop's opener as the console hands it a page (Help, the sequence
// folder): a stand-in named xdg-open, first on the PATH, answers as the real
// one does. A refusal is reported when it comes; the call does not wait for
// it, and the console's timers (the refresh tick among them) keep running;
// what the opener writes is not kept.

#include "platform/ui/qtPrompts.h"
#include "support/standInOpener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The stand-in for one case; an opener still running (a browser has the
// page) ends with it.
struct OpenerRun : StandInOpener {
    using StandInOpener::StandInOpener;
    ~OpenerRun() {
        for (QProcess* p : QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
            p->kill();
            p->waitForFinished(2000);
            delete p;
        }
    }
};

void pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Each answer the opener can give, at once or late (on a loaded machine a
// refusal took over five seconds): the call returns at once, the timers run
// while the opener works, and only a refusal is reported, once, whenever it
// comes.
TEST(DesktopOpener, ARefusalIsReportedWhenItComesWithoutHoldingTheWindowThread) {
    const struct {
        const char* script;
        bool refused;
        int waitMs; // how long the answer is waited for
    } cases[] = {
        {"exit 3", true, 1000},            // no program takes the address
        {"sleep 0.3; exit 0", false, 1000}, // handed over
        {"sleep 3; exit 4", true, 5000},   // the browser it chose refused, late
        {"exec sleep 30", false, 3000},    // a browser it started runs on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        OpenerRun opener(c.script);
        // Kept by the report, which may come as the stand-in is stopped.
        auto refusals = std::make_shared<int>(0);
        QtPrompts prompts;
        QElapsedTimer took;
        took.start();
        prompts.openInDesktop(QUrl::fromLocalFile(QStringLiteral("/tmp/Help.htm")), [refusals] { ++*refusals; });
        EXPECT_LT(took.elapsed(), 250) << "the call waited for the opener";
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(20);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < c.waitMs && *refusals == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        pump(100);
        EXPECT_EQ(*refusals, c.refused ? 1 : 0);
        EXPECT_GE(ticks, 5) << "the timers stood still while the opener worked";
    }
}

TEST(DesktopOpener, WhatABrowserWritesIsNotKept) {
    OpenerRun opener("head -c 2000000 /dev/zero; head -c 2000000 /dev/zero >&2; exec sleep 30");
    QtPrompts prompts;
    auto refusals = std::make_shared<int>(0);
    prompts.openInDesktop(QUrl::fromLocalFile(QStringLiteral("/tmp/Help.htm")), [refusals] { ++*refusals; });
    pump(500);
    EXPECT_EQ(*refusals, 0);
    const QList<QProcess*> running = QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(running.size(), 1);
    running[0]->setReadChannel(QProcess::StandardOutput);
    EXPECT_EQ(running[0]->bytesAvailable(), 0);
    running[0]->setReadChannel(QProcess::StandardError);
    EXPECT_EQ(running[0]->bytesAvailable(), 0);
}

} // namespace
