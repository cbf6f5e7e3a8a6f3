#pragma once
// A stand-in for the desktop's opener (xdg-open) for tests that hand the
// console's pages to the desktop: a shell script of the given body, first on
// the PATH while it lives, so it answers as the real one would (exit 3: no
// program takes the address; a running child: a browser has the page).

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    ~StandInOpener() { qputenv("PATH", path); }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

private:
    QTemporaryDir bin;
    QByteArray path;
};
