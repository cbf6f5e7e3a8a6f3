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

// The opener's process while it lives (it deletes itself once it ended).
bool openerRunning() {
    for (QProcess* p : QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly))
        if (p->state() != QProcess::NotRunning) return true;
    return false;
}

// Runs the event loop until done() holds, or a bound far beyond any machine's
// delay passes (then the expectations below say what did not come).
template <typename Done> void pumpUntil(Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Each answer the opener can give (on a loaded machine a refusal took over
// five seconds): the call returns while the opener still works, the timers
// run meanwhile, and only a refusal is reported, once, whenever it comes.
// The stand-in holds its answer until the test lets it go, so nothing here
// depends on how fast the machine is.
TEST(DesktopOpener, ARefusalIsReportedWhenItComesWithoutHoldingTheWindowThread) {
    const struct {
        const char* answer;
        bool refused;
        bool runsOn; // a browser the opener started keeps running
    } cases[] = {
        {"exit 3", true, false},        // no program takes the address
        {"exit 0", false, false},       // handed over
        {"sleep 1; exit 4", true, false}, // the browser it chose refused, late
        {"exec sleep 30", false, true}, // a browser it started runs on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        QTemporaryDir gate;
        const QString go = gate.filePath(QStringLiteral("go")), answering = gate.filePath(QStringLiteral("answering"));
        // Waits for the test's word (bounded, so a call that waited for it
        // ends, late, with the answer already given), then answers.
        const QByteArray script = "i=0; while [ ! -e '" + go.toLocal8Bit() + "' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done; touch '" +
                                  answering.toLocal8Bit() + "'; " + c.answer;
        OpenerRun opener(script.constData());
        // Kept by the report, which may come as the stand-in is stopped.
        auto refusals = std::make_shared<int>(0);
        QtPrompts prompts;
        prompts.openInDesktop(QUrl::fromLocalFile(QStringLiteral("/tmp/Help.htm")), [refusals] { ++*refusals; });
        EXPECT_FALSE(QFile::exists(answering)) << "the call waited for the opener's answer";
        EXPECT_TRUE(openerRunning());

        bool tickedWhileOpenerWorked = false;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (openerRunning() && !QFile::exists(go)) tickedWhileOpenerWorked = true;
        });
        tick.start(20);
        pumpUntil([&] { return tickedWhileOpenerWorked; });
        EXPECT_TRUE(tickedWhileOpenerWorked) << "the timers stood still while the opener worked";
        EXPECT_EQ(*refusals, 0) << "reported before the opener answered";

        ASSERT_TRUE(QFile(go).open(QIODevice::WriteOnly));
        pumpUntil([&] {
            if (c.refused) return *refusals > 0;
            return QFile::exists(answering) && (c.runsOn || !openerRunning());
        });
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(*refusals, c.refused ? 1 : 0);
        EXPECT_EQ(openerRunning(), c.runsOn);
    }
}

TEST(DesktopOpener, WhatABrowserWritesIsNotKept) {
    QTemporaryDir gate;
    const QString written = gate.filePath(QStringLiteral("written"));
    const QByteArray script =
        "head -c 2000000 /dev/zero; head -c 2000000 /dev/zero >&2; touch '" + written.toLocal8Bit() + "'; exec sleep 30";
    OpenerRun opener(script.constData());
    QtPrompts prompts;
    auto refusals = std::make_shared<int>(0);
    prompts.openInDesktop(QUrl::fromLocalFile(QStringLiteral("/tmp/Help.htm")), [refusals] { ++*refusals; });
    pumpUntil([&] { return QFile::exists(written); });
    ASSERT_TRUE(QFile::exists(written)) << "the stand-in never wrote its output";
    pump(100);
    EXPECT_EQ(*refusals, 0);
    const QList<QProcess*> running = QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(running.size(), 1);
    running[0]->setReadChannel(QProcess::StandardOutput);
    EXPECT_EQ(running[0]->bytesAvailable(), 0);
    running[0]->setReadChannel(QProcess::StandardError);
    EXPECT_EQ(running[0]->bytesAvailable(), 0);
}

} // namespace
