/*
 * Lets the operator pick a drive or folder and runs the backup or restore on it. Form_Load builds
 * the drive buttons and opens a first folder; after that, drive clicks and double clicks in the
 * list both go through setFolder, which refills the list and, in restore mode, tests the folder
 * for a show. The result of that test is kept as the colour mark of the OK button, which
 * cmdOK_Click reads back. myMode has to be set before Form_Load, and a second Form_Load would
 * append the drive buttons again.
 */
#include "show/ui/frmDriveDir.h"

#include "output/ui/unloadOnClose.h"
#include "platform/fileSystem.h"
#include "shell/services/mainWindowService.h"
#include "shell/shell.h"
#include "show/ui/colourMark.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString restoreCaption = QStringLiteral("Find the VarnelDMXBackup folder and double click on the show Name");
const QString upEntry = QStringLiteral("..");

} // namespace

frmDriveDir::frmDriveDir(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDriveDir"));
    setWindowTitle(QStringLiteral("Select Drive for Backup Files Below"));
    driveColumn = new QVBoxLayout;
    auto* heading = new QPushButton(QStringLiteral("Select Drive"));
    heading->setObjectName(QStringLiteral("cmdDrive0"));
    // The heading takes element 0, so button n belongs to drives[n - 1].
    cmdDrive.push_back(heading);
    driveColumn->addWidget(heading);
    Dir1 = new QListWidget;
    Dir1->setObjectName(QStringLiteral("Dir1"));
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));

    auto* right = new QVBoxLayout;
    right->addWidget(Dir1, 1);
    right->addWidget(cmdOK);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(driveColumn);
    layout->addLayout(right, 1);

    connect(Dir1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The parent is worked out from the path alone: at /media/usb the ".." row opens /media.
        setFolder(item->text() == upEntry ? QFileInfo(folderPath).dir().absolutePath()
                                          : QDir(folderPath).filePath(item->text()));
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmDriveDir::cmdOK_Click);
}

int frmDriveDir::markOf(QWidget* button) const { return colourMarkOf(button); }

void frmDriveDir::setMark(QPushButton* button, int mark) { setColourMark(button, mark); }

void frmDriveDir::Form_Load() {
    drives = shell().files().drives();
    for (size_t i = 0; i < drives.size(); ++i) {
        auto* b = new QPushButton(drives[i].name);
        b->setObjectName(QStringLiteral("cmdDrive%1").arg(i + 1));
        b->setToolTip(drives[i].name);
        driveColumn->addWidget(b);
        cmdDrive.push_back(b);
        const int index = int(i + 1);
        connect(b, &QPushButton::clicked, this, [this, index] { cmdDrive_Click(index); });
    }
    driveColumn->addStretch();
    if (myMode == QLatin1String("Backup")) {
        cmdOK->setText(QStringLiteral("Backup to Selected Drive"));
        // A backup always goes to the root of a drive.
        Dir1->setEnabled(false);
    } else if (myMode == QLatin1String("Restore")) {
        cmdOK->setText(restoreCaption);
        setWindowTitle(restoreCaption);
    }
    // The program folder's drive: the volume whose root holds it most closely.
    QString start = QStringLiteral("/");
    const QString program = QDir(shell().programFolder()).absolutePath();
    for (const Drive& d : drives) {
        const QString root = QDir(d.root).absolutePath();
        // The slash is added before the prefix test so that a root /media/usb does not claim a
        // program in /media/usb2. The longest matching root wins: with roots / and /media/usb, a
        // program in /media/usb/app starts at /media/usb.
        if ((program == root || program.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'))) &&
            root.size() >= start.size())
            start = root;
    }
    // This opens the folder without marking a drive button; only a click on a drive does that.
    setFolder(start);
}

void frmDriveDir::cmdDrive_Click(int index) {
    if (index < 1 || index > int(drives.size())) return;
    setFolder(drives[size_t(index - 1)].root);
    markSelectedDrive(index);
}

void frmDriveDir::markSelectedDrive(int index) {
    for (QPushButton* b : cmdDrive) setMark(b, otherMark);
    setMark(cmdDrive[size_t(index)], chosenMark);
}

void frmDriveDir::setFolder(const QString& path) {
    folderPath = QDir(path).absolutePath();
    Dir1->clear();
    // cdUp fails at the top of the file system, so no ".." row appears there. It acts on a
    // temporary QDir and leaves folderPath as it is.
    if (QDir(folderPath).cdUp()) Dir1->addItem(upEntry);
    Dir1->addItems(QDir(folderPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    Dir1_Change();
}

// An empty name from restorableShow means the folder is not a show to restore, so OK goes back to
// the instruction text. A name arms OK and locks the list; choosing another folder then takes a
// click on a drive button, which comes through here again and unlocks the list if that root holds
// no such show.
void frmDriveDir::Dir1_Change() {
    if (myMode != QLatin1String("Restore")) return;
    const QString show = backup::restorableShow(folderPath);
    if (!show.isEmpty()) {
        cmdOK->setText(QStringLiteral("Restore: ") + show);
        setMark(cmdOK, restoreReadyMark);
        Dir1->setEnabled(false);
    } else {
        cmdOK->setText(restoreCaption);
        setMark(cmdOK, chosenMark);
        Dir1->setEnabled(true);
    }
}

void frmDriveDir::cmdOK_Click() {
    if (myMode == QLatin1String("Backup")) {
        backup::backUpToDrive(folderPath, this);
        // The list is disabled in backup mode, so folderPath was either the folder Form_Load
        // opened or the root of the drive clicked last.
        close();
    } else if (myMode == QLatin1String("Restore") && markOf(cmdOK) == restoreReadyMark) {
        backup::restore(folderPath, this);
        close();
    }
}

void frmDriveDir::backupStage(const QString& text) {
    // The please-wait window, above the others, tells the stage; it goes
    // when the work is done.
    MainWindowDisplays& displays = shell().mainWindowDisplays();
    if (text.isEmpty()) {
        displays.closeWorkingDialog();
        return;
    }
    displays.showWorkingDialog(text);
    shell().mainWindowFrame().keepWindowOnTop(QStringLiteral("frmWorkingDialog"));
}

void frmDriveDir::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    unloadAfterClose(this);
}
