/*
 * Lets the operator pick a monitor from a small picture of the desktop. ShowMonitorDialog builds
 * the dialog, sets its texts and runs it; layoutDialog then draws one button per monitor, scaled
 * to its place on the desktop. A click on a button merely notes a pending choice, which OK turns
 * into the result. The full-screen choice takes another way: it is written straight through a
 * pointer the caller supplies.
 */
#include "support/ui/frmMonitor.h"

#include "shell/ui/windowFunctions.h"
#include "support/clsMonitors.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmMonitor::frmMonitor(clsMonitors& monitors, QWidget* ownerWindow)
    : QDialog(ownerWindow), cMonitorClass(monitors), owner(ownerWindow) {
    setObjectName(QStringLiteral("frmMonitor"));
    setWindowTitle(QStringLiteral("Caption"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setStyleSheet(QStringLiteral(
        "frmMonitor#frmMonitor { background-color: #404040; }"
        "QLabel#lblPrompt { color: white; }"
        "QFrame#picDesktop { background-color: black; }"
        // The monitors are teal until one is clicked, then blue, the one
        // chosen framed in white; OK and Cancel are green.
        "QPushButton[monitorState=\"none\"] { background-color: #008080; color: white; border: 1px solid black; }"
        "QPushButton[monitorState=\"other\"] { background-color: #0000FF; color: white; border: 1px solid black; }"
        "QPushButton[monitorState=\"chosen\"] { background-color: #0000FF; color: white; border: 3px solid white; }"
        "QPushButton#cmdAction0, QPushButton#cmdAction1 { background-color: #008000; color: white; "
        "border: 1px solid black; padding: 4px 12px; }"));
    picDesktop = new QFrame(this);
    picDesktop->setObjectName(QStringLiteral("picDesktop"));
    lblPrompt = new QLabel(QStringLiteral("Prompt"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setWordWrap(true);
    chkFullScreen = new QCheckBox(QStringLiteral("Playback Fullscreen"), this);
    chkFullScreen->setObjectName(QStringLiteral("chkFullScreen"));
    miscGlobalFunctions::whiteCaption(chkFullScreen);
    const char* captions[2] = {"OK", "Cancel"};
    for (int i = 0; i < 2; ++i) {
        cmdAction[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        // The names cmdAction0 and cmdAction1 are what the style sheet above selects for the green
        // buttons.
        cmdAction[i]->setObjectName(QStringLiteral("cmdAction%1").arg(i));
        connect(cmdAction[i], &QPushButton::clicked, this, [this, i] { cmdAction_Click(i); });
    }
    connect(chkFullScreen, &QCheckBox::clicked, this, &frmMonitor::chkFullScreen_Click);

    auto* text = new QVBoxLayout;
    text->addWidget(lblPrompt);
    text->addWidget(chkFullScreen);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(text, 1);
    bottom->addWidget(cmdAction[0], 0, Qt::AlignTop);
    bottom->addWidget(cmdAction[1], 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(picDesktop, 0, Qt::AlignHCenter);
    layout->addLayout(bottom);
}

void frmMonitor::setDialogCaption(const QString& CaptionString) { setWindowTitle(CaptionString); }
void frmMonitor::setPrompt(const QString& PromptString) { lblPrompt->setText(PromptString); }
// The target may be null, and then the choice is not reported. Otherwise it must stay valid while
// the dialog can be clicked.
void frmMonitor::setFullScreenTarget(bool* target) { fullScreen = target; }

void frmMonitor::layoutDialog() {
    const clsMonitors& mons = cMonitorClass;
    const int32_t desktopHeight = mons.DesktopHeight(), desktopWidth = mons.DesktopWidth();
    const int32_t desktopLeft = mons.DesktopLeft(), desktopTop = mons.DesktopTop();
    // The picture is a quarter of the width of the monitor that holds the
    // dialog (its owner's).
    const QRect here = owner ? owner->frameGeometry() : frameGeometry();
    // m stays 0 when no monitor in the list has the handle found; the width of the whole desktop
    // is used then.
    int32_t m = 0;
    const int32_t handle = mons.GetMonitorFromWindow(here, clsMonitors::defaultToPrimary);
    for (const clsMonitor& each : mons.Monitors)
        if (each.handle == handle) {
            m = each.Width;
            break;
        }
    if (m == 0) m = desktopWidth;
    const double pictureWidth = m * 0.25;
    // Only a desktop wider than it is high gets 0.5; a square or upright one gets 0.75.
    const double factor = desktopWidth > desktopHeight ? 0.5 : 0.75;
    const double pictureHeight = (double(desktopWidth / twipsPerPixel) / pictureWidth) * desktopHeight * factor;
    picDesktop->setFixedSize(qRound(pictureWidth), qRound(pictureHeight));

    // The first button is kept and reused; the others are deleted, their connections with them,
    // and made again below to suit the present number of monitors.
    for (size_t i = 1; i < cmdMonitor.size(); ++i) delete cmdMonitor[i];
    cmdMonitor.resize(std::min<size_t>(cmdMonitor.size(), 1));
    // Each monitor's button covers its place in the picture.
    const double sx = desktopWidth > 0 ? pictureWidth / desktopWidth : 0;
    // An empty desktop gives a scale of 0 instead of a division by zero.
    const double sy = desktopHeight > 0 ? pictureHeight / desktopHeight : 0;
    for (size_t i = 0; i < mons.Monitors.size(); ++i) {
        const clsMonitor& mon = mons.Monitors[i];
        if (i >= cmdMonitor.size()) {
            auto* b = new QPushButton(picDesktop);
            b->setObjectName(QStringLiteral("cmdMonitor%1").arg(i));
            // Each button's click carries its own copy of the index, as i goes on changing.
            const int index = int(i);
            connect(b, &QPushButton::clicked, this, [this, index] { cmdMonitor_Click(index); });
            cmdMonitor.push_back(b);
        }
        QPushButton* b = cmdMonitor[i];
        // Laid out afresh, nothing is chosen.
        b->setProperty("monitorState", QStringLiteral("none"));
        // Qt does not apply a style sheet again when a property changes; without this pair the
        // button would keep its old colour.
        b->style()->unpolish(b);
        b->style()->polish(b);
        // Places count from the desktop's corner, which is negative with a monitor left of the
        // primary one. With the desktop starting at -1920, 3840 wide and drawn 480 wide, the
        // monitor at 0 starts at 1920 * 0.125 = 240.
        b->setGeometry(qRound((mon.left - desktopLeft) * sx), qRound((mon.tOp - desktopTop) * sy),
                       qRound(mon.Width * sx), qRound(mon.Height * sy));
        b->setText(QStringLiteral("Monitor ") + QString::number(i + 1));
        // A button added to a picture already on screen stays hidden until it is shown explicitly.
        b->setVisible(true);
    }
    // The size must be settled first, because the centring below works from the frame's size.
    adjustSize();
    const QRect frame = frameGeometry();
    move(mons.CenterFormOnMonitor(frame.size(), owner ? std::optional<QRect>(owner->frameGeometry()) : std::nullopt));
}

// Blocks until the dialog is closed. The monitors are laid out anew at each call, so a changed
// desktop is picked up.
int32_t frmMonitor::ShowDialog() {
    layoutDialog();
    exec();
    return result_;
}

void frmMonitor::cmdMonitor_Click(int index) {
    // Counted from 1, like the button captions, which leaves 0 free to mean cancelled.
    pendingChoice = index + 1;
    // Every monitor's button turns blue; the chosen one stands out from the
    // others by its frame.
    for (size_t i = 0; i < cmdMonitor.size(); ++i) {
        cmdMonitor[i]->setProperty("monitorState", int(i) == index ? QStringLiteral("chosen") : QStringLiteral("other"));
        cmdMonitor[i]->style()->unpolish(cmdMonitor[i]);
        cmdMonitor[i]->style()->polish(cmdMonitor[i]);
    }
    // Enabled first, since a disabled button cannot take the focus.
    cmdAction[0]->setEnabled(true);
    cmdAction[0]->setFocus();
}

// Takes effect at the click, before OK, so the caller's flag follows the box while the dialog is
// still open.
void frmMonitor::chkFullScreen_Click() {
    if (fullScreen) *fullScreen = chkFullScreen->isChecked();
}

void frmMonitor::cmdAction_Click(int index) {
    if (index == 0) {
        result_ = pendingChoice;
        // Written again on OK so that the caller gets the box's state even if it was never
        // clicked.
        if (fullScreen) *fullScreen = chkFullScreen->isChecked();
        accept();
    } else {
        // A full-screen choice already made with the box stays.
        result_ = 0;
        reject();
    }
}

namespace monitorChooser {

// Returns the monitor's number from 1, or 0 after the Cancel button. The texts are set before
// ShowDialog because the prompt's length has a part in the size that is centred there. The dialog
// lives for this one call, so fullScreen is not used after it returns.
int32_t ShowMonitorDialog(clsMonitors& monitors, const QString& prompt, const QString& caption, QWidget* ownerForm,
                          bool* fullScreen) {
    frmMonitor dialog(monitors, ownerForm);
    dialog.setDialogCaption(caption);
    dialog.setPrompt(prompt);
    dialog.setFullScreenTarget(fullScreen);
    return dialog.ShowDialog();
}

} // namespace monitorChooser
