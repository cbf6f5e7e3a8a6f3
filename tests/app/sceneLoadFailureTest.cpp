// The running console on a machine where a QML module the 3D view imports is
// missing (withoutQmlModule.sh hides Qt's WorkerScript module for this run):
// the 3D Viewer entry opens a window that says why in words, where the view
// would be, and the operator is told once a run, not at every opening.

#include "app/console.h"
#include "runningDesk.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"
#include "visualizer/ui/pellamVisualizerForm.h"
#include "visualizer/ui/quickVisualizer.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ConsoleVisualizerWithoutAQmlModule, opensAWindowThatSaysWhyAndTellsTheOperatorOnce) {
    ASSERT_TRUE(QuickVisualizer::sceneLoadProblem().contains(QStringLiteral("QtQml.WorkerScript")))
        << "run through withoutQmlModule.sh with the WorkerScript module hidden";
    QTemporaryDir dir;
    const auto running = runningDesk::startFresh(dir.path());
    auto& prompts = static_cast<FakePrompts&>(running->shell().prompts());
    const qsizetype before = prompts.messages.size();
    Main& main = running->mainWindow();
    const auto openView = [&] {
        unloadForm<pellamVisualizerForm>();
        main.updateMenuStates();
        QAction* entry = main.menuEntry(QStringLiteral("3D Viewer"));
        if (!entry || !entry->isEnabled()) return QStringLiteral("no 3D Viewer entry");
        entry->trigger();
        // What stands in the view's place, once the view has loaded what it
        // could (it loads beside the running console).
        QLabel* notice = nullptr;
        pellamVisualizerForm* window = nullptr;
        runningDesk::pumpUntil([&] {
            window = loadedForm<pellamVisualizerForm>();
            QWidget* view = window ? window->findChild<QWidget*>(QStringLiteral("PellamVisualizer1")) : nullptr;
            notice = view ? view->findChild<QLabel*>() : nullptr;
            return notice != nullptr;
        }, 20000);
        return notice && window->isVisible() && notice->isVisible() ? notice->text() : QStringLiteral("no notice");
    };

    const QString first = openView();
    EXPECT_TRUE(first.startsWith(QStringLiteral("The 3D view could not be loaded"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("module \"QtQml.WorkerScript\" is not installed"))) << first.toStdString();
    ASSERT_EQ(prompts.messages.size(), before + 1) << prompts.messages.join('|').toStdString();
    EXPECT_EQ(prompts.messages.back(), first);
    // Opened again: the same words in the window, no second message.
    EXPECT_EQ(openView(), first);
    EXPECT_EQ(prompts.messages.size(), before + 1);
}
