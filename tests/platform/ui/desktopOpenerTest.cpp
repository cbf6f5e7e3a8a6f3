// The desktop's opener as the console hands it a page (Help, the sequence
// folder): a stand-in named xdg-open, first on the PATH, answers as the real
// one does. Its answer is the result; while it runs the console's timers
// (the refresh tick among them) keep running; what it writes is not kept.

#include "platform/ui/qtPrompts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class StandInOpener {
public:
    explicit StandInOpener(const char* script) : path(qgetenv("PATH")) {
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        EXPECT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(QByteArray("#!/bin/sh\n") + script + '\n');
        opener.close();
        opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    }
    ~StandInOpener() {
        qputenv("PATH", path);
        // An opener still running (a browser has the page) ends with the test.
        for (QProcess* p : QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
            p->kill();
            p->waitForFinished(2000);
            delete p;
        }
    }

private:
    QTemporaryDir bin;
    QByteArray path;
};

void pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(DesktopOpener, ItsAnswerIsTheResultAndTheTimersRunWhileItWorks) {
    const struct {
        const char* script;
        bool opened;
        bool waits; // the opener takes a while
    } cases[] = {
        {"exit 3", false, false},            // no program takes the address
        {"sleep 0.3; exit 0", true, true},   // handed over
        {"sleep 0.3; exit 4", false, true},  // the program it chose failed
        {"exec sleep 30", true, true},       // a browser it started runs on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        StandInOpener opener(c.script);
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(20);
        QtPrompts prompts;
        EXPECT_EQ(prompts.openInDesktop(QUrl::fromLocalFile(QStringLiteral("/tmp/Help.htm"))), c.opened);
        if (c.waits) {
            EXPECT_GE(ticks, 5) << "the timers stood still while the opener worked";
        }
    }
}

TEST(DesktopOpener, WhatABrowserWritesIsNotKept) {
    StandInOpener opener("head -c 2000000 /dev/zero; head -c 2000000 /dev/zero >&2; exec sleep 30");
    QtPrompts prompts;
    ASSERT_TRUE(prompts.openInDesktop(QUrl::fromLocalFile(QStringLiteral("/tmp/Help.htm"))));
    pump(500);
    const QList<QProcess*> running = QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(running.size(), 1);
    running[0]->setReadChannel(QProcess::StandardOutput);
    EXPECT_EQ(running[0]->bytesAvailable(), 0);
    running[0]->setReadChannel(QProcess::StandardError);
    EXPECT_EQ(running[0]->bytesAvailable(), 0);
}

} // namespace
