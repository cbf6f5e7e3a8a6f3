/*
 * Shows the pictures of the media engine's two players in one window, each on its own video
 * widget, the widgets lying over each other. The engine holds the state, and mediaWindowChanged()
 * copies it into the window: which player shows, the caption, hidden or minimised. The window
 * attaches itself as the constructor's last step and detaches first in the destructor, so its
 * widgets exist for as long as it is attached. A mouse press opens the menu, and keys go to the
 * shared shortcut handling.
 */
#include "scheduler/ui/frmMediaPlayer.h"

#include "platform/mediaPlayer.h"
#include "platform/monitors.h"
#include "scheduler/schedulerSubsystem.h"
#include "shell/services/supportService.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/shortcutKeys.h"
#include "shell/ui/windowFunctions.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStackedLayout>
#include <QVideoWidget>

frmMediaPlayer::frmMediaPlayer() : engine(scheduler::mediaWindow()) {
    setObjectName(QStringLiteral("frmMediaPlayer"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("frmMediaPlayer#frmMediaPlayer { background-color: black; }"));
    // A QWidget subclass paints its style sheet background only with this attribute; without it
    // the black would be missing.
    setAttribute(Qt::WA_StyledBackground);
    MediaPlayer1 = new QVideoWidget(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    MediaPlayer2 = new QVideoWidget(this);
    MediaPlayer2->setObjectName(QStringLiteral("MediaPlayer2"));
    stack = new QStackedLayout(this);
    // StackAll leaves the visibility of both widgets to setVisible(); the default mode would show
    // just the current one.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(MediaPlayer1);
    stack->addWidget(MediaPlayer2);
    MediaPlayer1->hide();
    MediaPlayer2->hide();
    if (MediaPlayer* p = engine.player(1)) p->setVideoOutput(MediaPlayer1);
    if (MediaPlayer* p = engine.player(2)) p->setVideoOutput(MediaPlayer2);
    clkMenu = new QMenu(QStringLiteral("menu"), this);
    clkMenu->addAction(QStringLiteral("Video Options"), this, [this] { clkVideoOptions_Click(); });
    clkMenu->addAction(QStringLiteral("Close Video Window"), this, [this] {
        engine.clkCloseWindow_Click();
        hide();
    });
    clkMenu->addAction(QStringLiteral("Move Window"), this, [this] { clkMoveWindow_Click(); });
    for (QVideoWidget* v : {MediaPlayer1, MediaPlayer2}) v->installEventFilter(this);
    resize(640, 360);
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("GET"));
    Formontop::setFormOnTop(this, -1);
    engine.attach(this);
}

frmMediaPlayer::~frmMediaPlayer() {
    engine.detach(this);
    // The widgets are destroyed after this body, so the players have to let go of them first.
    if (MediaPlayer* p = engine.player(1)) p->setVideoOutput(nullptr);
    if (MediaPlayer* p = engine.player(2)) p->setVideoOutput(nullptr);
}

void frmMediaPlayer::mediaWindowChanged() {
    MediaPlayer1->setVisible(engine.playerShown[0]);
    MediaPlayer2->setVisible(engine.playerShown[1]);
    setWindowTitle(engine.caption);
    // Hidden wins over minimised: showMinimized() further down would bring the window back.
    if (!engine.visible) {
        hide();
        return;
    }
    if (!isVisible()) show();
    if (engine.minimised && !isMinimized()) showMinimized();
    else if (!engine.minimised && isMinimized()) showNormal();
}

// Centred on the chosen monitor, or covering it without a caption bar.
void frmMediaPlayer::clkVideoOptions_Click() {
    std::vector<QRect> monitors;
    if (Monitors* m = shell().monitors()) monitors = m->list();
    // The chooser also sets whether the video fills the monitor.
    const int32_t chosen = shell().support().showMonitorDialog(QStringLiteral("Choose a monitor"),
                                                               QStringLiteral("Virtual Desktop"), &engine.fullScreen);
    // Monitors count from 1, so 1 is monitors[0]; a number outside the list leaves the window
    // where it is.
    if (chosen < 1 || chosen > int32_t(monitors.size())) return;
    const QRect r = monitors[size_t(chosen - 1)];
    if (isMaximized()) showNormal();
    if (engine.fullScreen) {
        setWindowFlag(Qt::FramelessWindowHint, true);
        setGeometry(r);
    } else {
        setWindowFlag(Qt::FramelessWindowHint, false);
        // A window 640 wide on a monitor 1920 wide that starts at x 1920 goes to 1920 + (1920 -
        // 640) / 2 = 2560.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    // Changing a window flag hides the window, so it has to be shown again before its place is
    // stored.
    show();
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"));
}

// Gives the window a caption bar to drag it by; showNormal() also brings it back after the flag
// change hid it.
void frmMediaPlayer::clkMoveWindow_Click() {
    setWindowFlag(Qt::FramelessWindowHint, false);
    showNormal();
}

void frmMediaPlayer::mousePressEvent(QMouseEvent*) { clkMenu->popup(QCursor::pos()); }

void frmMediaPlayer::keyPressEvent(QKeyEvent* event) { shortcutKeys::pass(*event); }

void frmMediaPlayer::keyReleaseEvent(QKeyEvent* event) { shortcutKeys::pass(*event); }

void frmMediaPlayer::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"));
    QWidget::changeEvent(event);
}

void frmMediaPlayer::closeEvent(QCloseEvent* event) {
    if (engine.showingVideo || engine.fullScreen) miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"));
    engine.unload();
    event->accept();
}
