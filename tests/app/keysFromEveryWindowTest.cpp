// A bound key works whichever console window has the focus: each window is
// opened as the operator opens it, a key is typed on a control in it, and the
// key's binding (or, unbound, the console's own key) takes effect.

#include "app/console.h"
#include "runningDesk.h"
#include "audio/ui/BeatDetect.h"
#include "effects/ui/frmFogControl.h"
#include "effects/ui/frmStrobe.h"
#include "masters/ui/frmPageSubmasters.h"
#include "masters/ui/frmTop.h"
#include "patch/ui/fixture.h"
#include "patch/ui/layoutWindowService.h"
#include "playback/ui/frmPlayBackControl.h"
#include "playback/ui/frmPlayBackManager.h"
#include "presets/ui/frmPalettes.h"
#include "scheduler/ui/frmMediaPlayer.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutFiles.h"
#include "shortcuts/shortcutPages.h"
#include "support/fakePlatform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

void type(QWidget* on, int qtKey, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(on, &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(on, &up);
}

// A control of the window that takes the focus, as the operator leaves it
// there after a click; the window itself when it has none.
QWidget* focusedControl(QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window) && b->focusPolicy() != Qt::NoFocus) return b;
    return window;
}

} // namespace

TEST(KeysFromEveryWindow, aBoundKeyTakesEffectWhicheverWindowHasTheFocus) {
    QTemporaryDir dir;
    std::unique_ptr<console::Desk> desk =
        runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Configurations/Keys.YCF")));
    ASSERT_NE(desk, nullptr);
    Shell& s = desk->shell();
    Main& main = desk->mainWindow();
    // Two pages; J shows the second.
    ASSERT_FALSE(runningDesk::showFirstPage(s).isEmpty());
    ASSERT_TRUE(QDir().mkpath(QDir(shortcutFiles::showFolder()).filePath(QStringLiteral("Two"))));
    s.shortcuts().loadPageButtons();
    ASSERT_EQ(s.shortcuts().pageNames().size(), 2);
    miscGlobalFunctions::writeIniValue(shortcutFiles::showFolder() + QStringLiteral("/keyboardShortcuts.ini"),
                                       QStringLiteral("J"), QStringLiteral("PageName"), QStringLiteral("Two"));
    auto& layout = dynamic_cast<LayoutWindowService&>(s.patch());

    struct Row {
        const char* window;
        std::function<QWidget*()> open; // as the operator opens it
    };
    auto fromMenu = [&main](const char* entry, std::function<QWidget*()> window) {
        return [&main, entry, window] {
            QAction* a = main.menuEntry(QString::fromUtf8(entry));
            if (!a) return static_cast<QWidget*>(nullptr);
            a->trigger();
            QApplication::processEvents();
            return window();
        };
    };
    const Row rows[] = {
        {"top bar", [] { return static_cast<QWidget*>(loadedForm<frmTop>()); }},
        // Shown with the button groups of the page.
        {"page submasters",
         [&s] {
             s.masters().showPageSubmasters();
             return static_cast<QWidget*>(loadedForm<frmPageSubmasters>());
         }},
        {"palette", fromMenu("Palettes", [] { return static_cast<QWidget*>(loadedForm<frmPalettes>()); })},
        {"strobe", fromMenu("Strobe Controller", [] { return static_cast<QWidget*>(loadedForm<frmStrobe>()); })},
        {"fog", fromMenu("Fog Controller", [] { return static_cast<QWidget*>(loadedForm<frmFogControl>()); })},
        {"main window", [&main] { return static_cast<QWidget*>(&main); }},
        {"fixture layout",
         fromMenu("Fixture Layout", [&layout] { return static_cast<QWidget*>(layout.loadedLayoutWindow()); })},
        {"audio trigger", fromMenu("Audio Trigger", [] { return static_cast<QWidget*>(loadedForm<BeatDetect>()); })},
        {"media player", fromMenu("Media Player", [] { return static_cast<QWidget*>(loadedForm<frmMediaPlayer>()); })},
        {"playback window",
         [&s] {
             s.playback().clkAddPlaybackControl(1, false, true, false);
             return static_cast<QWidget*>(form<frmPlayBackManager>().playbackWindow(1));
         }},
    };
    for (const Row& row : rows) {
        s.shortcuts().showPage(1);
        ASSERT_NE(s.shortcuts().currentPage(), QStringLiteral("Two"));
        QWidget* window = row.open();
        ASSERT_NE(window, nullptr) << row.window;
        window->show();
        type(focusedControl(window), Qt::Key_J, QStringLiteral("j"));
        EXPECT_EQ(s.shortcuts().currentPage(), QStringLiteral("Two")) << row.window;
    }

    // A key without a binding goes on to the console's own keys: Delete
    // switches the grand blackout, typed in the top bar or in the strobe window.
    for (QWidget* window : {static_cast<QWidget*>(loadedForm<frmTop>()), static_cast<QWidget*>(loadedForm<frmStrobe>())}) {
        const bool before = s.masters().returnGrandBlackoutState();
        type(focusedControl(window), Qt::Key_Delete, QString());
        EXPECT_NE(s.masters().returnGrandBlackoutState(), before) << window->objectName().toStdString();
    }
}
