// The QML the console ships, in a QML engine as the console loads it, on a
// real X server (the test command starts Xvfb):
//  - every QML file in the console's resources compiles, and the 3D view
//    builds its scene, without a word from the engine (an error, or a
//    warning that leaves part of a view blank);
//  - every QML module the engine reads from the disk on the way belongs to a
//    package that tools/deps.sh installs. A module that is on this machine
//    only by chance (installed by hand) lets the first check pass here while
//    a fresh machine set up by deps.sh lacks it; this check fails here too.

#include "visualizer/ui/quickVisualizer.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct EngineWords {
    QStringList files;    // the shipped QML files loaded
    QStringList problems; // warnings and errors, from the engine or Qt
    QStringList qmldirs;  // module folders the engine read from the disk
};

// The engine speaks from its loader and render threads as well as from this
// one: what is heard goes through one lock, and nothing is kept once the
// test stopped listening (a late word from a thread found a list gone and
// crashed the run on a loaded machine).
QMutex hearing;
EngineWords* heard = nullptr;
QtMessageHandler previousHandler = nullptr;

void listen(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    QMutexLocker lock(&hearing);
    if (!heard) {
        lock.unlock();
        if (previousHandler) previousHandler(type, context, text);
        return;
    }
    if (qstrcmp(context.category, "qt.qml.import") == 0) {
        static const QRegularExpression onDisk(QStringLiteral("(?:loaded|found at) \"(/[^\"]+/qmldir)\""));
        if (const auto m = onDisk.match(text); m.hasMatch() && !heard->qmldirs.contains(m.captured(1)))
            heard->qmldirs << m.captured(1);
        return;
    }
    // A shared-memory segment the X server could not give (seen on a loaded
    // machine): the picture goes over the socket instead, nothing of the QML.
    const bool noSharedSegment = text.startsWith(QLatin1String("xcb_shm_create_segment() failed"));
    if (type != QtDebugMsg && type != QtInfoMsg && !noSharedSegment) heard->problems << text;
    lock.unlock();
    previousHandler(type, context, text);
}

// Loads every shipped QML file, then the 3D view's scene as the view builds it.
EngineWords loadShippedQml() {
    EngineWords words;
    const auto note = [&words](QStringList EngineWords::*list, const QString& text) {
        QMutexLocker lock(&hearing);
        (words.*list) << text;
    };
    {
        QMutexLocker lock(&hearing);
        heard = &words;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.import.debug=true"));
    previousHandler = qInstallMessageHandler(listen);
    QuickVisualizer::registerTypes();
    QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.startsWith(QLatin1String(":/qt-project.org/"))) continue; // Qt's own
        note(&EngineWords::files, file);
        QQmlEngine engine;
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + file), QQmlComponent::PreferSynchronous);
        if (!component.isReady()) note(&EngineWords::problems, file + QStringLiteral(": ") + component.errorString());
    }
    {
        // Shown until it draws the room: what the engine says while it
        // makes the scene and draws its first frames is heard too.
        QuickVisualizer view;
        view.resize(320, 240);
        view.show();
        QElapsedTimer t;
        t.start();
        while (view.loading() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (view.loading() || !view.notice().isEmpty())
            note(&EngineWords::problems, QStringLiteral("the 3D view's scene did not load: ") + view.notice());
    }
    QLoggingCategory::setFilterRules(QString());
    {
        QMutexLocker lock(&hearing);
        heard = nullptr;
    }
    qInstallMessageHandler(previousHandler);
    return words;
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

TEST(ShippedQml, everyFileLoadsWithoutAWordFromTheEngine) {
    const EngineWords words = loadShippedQml();
    EXPECT_TRUE(words.files.contains(QStringLiteral(":/visualizer/scene.qml"))) << words.files.join(' ').toStdString();
    EXPECT_TRUE(words.problems.isEmpty()) << words.problems.join(QLatin1Char('\n')).toStdString();
}

TEST(ShippedQml, theModulesItReadsFromTheDiskComeFromPackagesDepsInstalls) {
    const EngineWords words = loadShippedQml();
    ASSERT_TRUE(words.problems.isEmpty()) << words.problems.join(QLatin1Char('\n')).toStdString();
    // The scene imports Qt Quick 3D, which no library of ours carries.
    ASSERT_FALSE(words.qmldirs.isEmpty()) << "the engine's account of its imports was not heard";
    const QStringList installed =
        run(QStringLiteral("bash"), {QStringLiteral(VARNEL_SOURCE_DIR "/tools/deps.sh"), QStringLiteral("--list")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_TRUE(installed.contains(QStringLiteral("qt6-declarative-dev"))) << "tools/deps.sh --list printed nothing useful";
    for (const QString& qmldir : words.qmldirs) {
        // "qml6-module-qtquick3d:amd64: /usr/lib/.../qmldir"
        const QString owner = run(QStringLiteral("dpkg-query"), {QStringLiteral("-S"), qmldir}).section(QLatin1Char(':'), 0, 0);
        EXPECT_FALSE(owner.isEmpty()) << qmldir.toStdString() << " belongs to no package: installed by hand?";
        if (!owner.isEmpty()) {
            EXPECT_TRUE(installed.contains(owner))
                << qmldir.toStdString() << " comes from " << owner.toStdString() << ", which tools/deps.sh does not install";
        }
    }
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
