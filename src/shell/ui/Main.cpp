// The main window's frame: the menu bar's BlackOut label (the grand blackout,
// through the masters service), its place, files dropped on it (fileDrop),
// the console band the console subsystem puts in its middle, and its keys,
// which go to shell/ui/shortcutKeys as every window's do. The menus are
// mainMenus.cpp.

#include "shell/ui/Main.h"
#include "shell/ui/firstStartScreen.h"

#include "shell/fileDrop.h"
#include "shell/roleResolution.h"
#include "shell/services/consoleService.h"
#include "shell/services/mastersService.h"
#include "shell/services/supportService.h"
#include "shell/shell.h"
#include "shell/shutdown.h"
#include "shell/ui/shortcutKeys.h"
#include "shell/ui/windowFunctions.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

namespace {
class MainShutdownView final : public ShutdownView {
public:
    explicit MainShutdownView(Main& m) : main(m) {}
    void saveMainWindowState() override {
        miscGlobalFunctions::windowPlacement(&main, QStringLiteral("SET"));
        firstStartScreen::rememberToolWindows();
    }
    // exit(), not quit(): quit() first asks every window to close, and the
    // main window answers a close with the shutdown questions, so the
    // operator would be asked a second time.
    void endProgram() override { QCoreApplication::exit(0); }
    void openInstaller(const QString& path) override { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

private:
    Main& main;
};
} // namespace

Main::Main(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("VarnelDMX"));
    setAcceptDrops(true);
    resize(800, 500);
    buildMenus();
    lblBlackout = new QLabel(QStringLiteral("BlackOut"), this);
    lblBlackout->setObjectName(QStringLiteral("lblBlackout"));
    lblBlackout->setToolTip(QStringLiteral("Click here to Close all the Shutters on all Fixtures."));
    lblBlackout->setContentsMargins(8, 2, 8, 2);
    lblBlackout->installEventFilter(this);
    menuBar()->setCornerWidget(lblBlackout, Qt::TopRightCorner);
    showGrandBlackout(false);
}

void Main::showGrandBlackout(bool on) {
    grandBlackoutShown = on;
    paintBlackoutLabel(on ? QStringLiteral("rgb(255,128,0)") : QStringLiteral("white"));
}

void Main::paintBlackoutLabel(const QString& textColour) {
    // Off, the label keeps a dark ground of its own so its white text reads
    // on the light menu bar.
    lblBlackout->setStyleSheet(QStringLiteral("QLabel#lblBlackout { background-color: %1; color: %2; }")
                                   .arg(grandBlackoutShown ? QStringLiteral("rgb(192,0,0)") : QStringLiteral("rgb(64,64,64)"),
                                        textColour));
}

bool Main::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblBlackout) {
        if (event->type() == QEvent::Enter) {
            paintBlackoutLabel(QStringLiteral("rgb(0,0,255)"));
        } else if (event->type() == QEvent::MouseButtonRelease && hasShell()) {
            shell().masters().lblBlackout_Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool Main::closeProgram(const QString& startNew) {
    MainShutdownView view(*this);
    return shutdown::closeProgram(view, startNew);
}

void Main::closeEvent(QCloseEvent* event) {
    // Closing never unloads the main window by itself: the questions come first.
    event->ignore();
    closeProgram();
}

void Main::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !hasShell()) return;
    if (isActiveWindow()) {
        shell().support().unloadSplash();
        roleResolution::findSyncChannels();
    } else {
        miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"));
    }
}

void Main::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void Main::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.append(url.toLocalFile());
    event->acceptProposedAction();
    fileDrop::openDroppedFiles(paths);
}

void Main::setConsoleBand(QWidget* band) { setCentralWidget(band); }

void Main::keyPressEvent(QKeyEvent* event) {
    // A key bound on the shown page presses its button; any other goes on to
    // the console's keys.
    if (sequenceDetailsHasFocus || !shortcutKeys::pass(*event)) QMainWindow::keyPressEvent(event);
}

void Main::keyReleaseEvent(QKeyEvent* event) {
    if (sequenceDetailsHasFocus || !shortcutKeys::pass(*event)) QMainWindow::keyReleaseEvent(event);
}
