/*
 * Drives the preferences window and the drive window through their real widgets and handlers, with
 * fakes behind them. Each test builds a TestShell, provides the services it fakes, puts settings
 * or folders in place, and only then gets the window with form<T>(). Clicks and text go in through
 * the widgets. Results are read back from the window, from settingsKeys, from the fakes or from
 * disk. provide() takes ownership of a fake and returns a reference, which is how a test can still
 * set up or inspect it afterwards.
 */
#include "shell/services/controlService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/playbackService.h"
#include "shell/services/showService.h"
#include "shell/settingsKeys.h"
#include "shell/ui/windowRegistry.h"
#include "show/ui/Options.h"
#include "show/ui/frmDriveDir.h"
#include "support/fakeFileSystem.h"
#include "support/fakePlatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Holds the interval in memory, so a test can read what the window set. The start value of 37 ms
// is what the rate list must turn into its first checked row.
struct FakeTick : PlaybackService {
    int interval = 37;
    int32_t refreshIntervalMs() const override { return interval; }
    void setRefreshIntervalMs(int32_t ms) override { interval = ms; }
};

// External control with the inputs listed and the one connected.
struct ConnectedMidi : ControlService {
    // Leaves out the first entry, which in this test is the "Disable MIDI Input" choice and not a
    // device: {disabled, wing, keys} gives {wing, keys}. On an empty list mid(1) is empty too.
    QStringList midiInputDevices() override { return shown.inputs.mid(1); }
    MidiShown midiShown() override { return shown; }
    MidiShown shown;
};

// MIDI Settings' button names the input connected, not the one saved: a
// saved input not connected yet (waited for) shows on it as nothing chosen.
TEST(OptionsWindow, MidiSettingsShowTheInputConnectedNotTheOneSaved) {
    const QString disabled = QStringLiteral("Disable MIDI Input");
    const QString keys = QStringLiteral("Late Keys:keys"), wing = QStringLiteral("Tessaly Control Wing:in");
    struct Case {
        const char* what;
        QString saved;
        int chosen; // in the list [disabled, wing, keys]
        QString caption;
    };
    // The second and fourth cases both have index 0 chosen and differ only in the saved name. The
    // caption therefore can't come from the index alone: 0 reads as disabled only when disabling
    // is what was saved.
    const Case cases[] = {
        {"saved and connected", keys, 2, keys},
        {"saved, not connected yet", keys, 0, QStringLiteral("Midi In Device List")},
        {"nothing saved, the wing connected", QString(), 1, wing},
        {"input disabled", disabled, 0, disabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestShell t;
        auto& control = t.get().provide<ControlService>(std::make_unique<ConnectedMidi>());
        control.shown.inputs = {disabled, wing, keys};
        control.shown.chosen = c.chosen;
        // For the case with nothing saved the key is not written at all, which is not the same as
        // storing an empty name.
        if (!c.saved.isEmpty()) settingsKeys::write(settingsKeys::midiDeviceName, c.saved);
        Options& w = form<Options>();
        w.show();
        w.cmdMidi->click();
        EXPECT_EQ(w.cmdSelectMidi->text(), c.caption);
        // The window is unloaded while this case's shell still exists; the next round builds a new
        // shell and asks for the form again.
        unloadForm<Options>();
    }
}

TEST(OptionsWindow, ShowsTheStoredSettingsAndWritesBackWhatChanges) {
    TestShell t;
    auto& tick = t.get().provide<PlaybackService>(std::make_unique<FakeTick>());
    ASSERT_TRUE(writeWholeFile(t.get().iniFile(), "[DualView]\r\nEnabled=True\r\n[InterfaceType]\r\noneConsole=true\r\n"
                                                  "[Webserver]\r\nPort=8123\r\nEnabled=False\r\n"
                                                  "[Status]\r\ncurrentMode=User Only\r\n"));
    Options& w = form<Options>();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(w.panels->currentWidget(), w.FrmPasswords);
    EXPECT_EQ(w.markOf(w.cmdPassword), Options::shownMark);
    EXPECT_EQ(w.cmbSelectMode->currentText(), QStringLiteral("User Only"));
    // 37 ms shows as 27 Hz.
    ASSERT_EQ(w.List1->count(), 6);
    // Comparing the two truths checks both directions: the 27 Hz row must be checked and the other
    // five must not be. 1000 / 37 is 27.03, hence 27.
    for (int i = 0; i < w.List1->count(); ++i)
        EXPECT_EQ(w.List1->item(i)->checkState() == Qt::Checked, w.List1->item(i)->text() == "27 Hz");
    EXPECT_EQ(w.fixitcombo->count(), 400);

    w.cmdDualView->click();
    EXPECT_EQ(w.panels->currentWidget(), w.frmDualView);
    EXPECT_EQ(w.markOf(w.cmdPassword), 0);
    EXPECT_EQ(w.markOf(w.cmdDualView), Options::shownMark);
    EXPECT_TRUE(w.chkDualView->isChecked());
    EXPECT_FALSE(w.chkConsoleOne->isChecked()); // "true" is not "True"
    // The box starts unchecked, so this click turns it on and stores "True". Had the stored "true"
    // counted as on, the same click would have turned it off.
    w.chkConsoleOne->click();
    EXPECT_EQ(settingsKeys::read(settingsKeys::oneConsole), QStringLiteral("True"));

    w.cmdRemote->click();
    EXPECT_EQ(w.txtPortNumber->text(), QStringLiteral("8123"));
    EXPECT_FALSE(w.chkEnableWebServer->isChecked());
    // Port text is stored as it changes, with no button to confirm it, but not every value gets
    // through: 9999 leaves 8123 stored, while 80 replaces it.
    w.txtPortNumber->setText(QStringLiteral("9999"));
    EXPECT_EQ(settingsKeys::read(settingsKeys::webserverPort), QStringLiteral("8123"));
    w.txtPortNumber->setText(QStringLiteral("80"));
    EXPECT_EQ(settingsKeys::read(settingsKeys::webserverPort), QStringLiteral("80"));

    w.cmdDmxRefresh->click();
    QListWidgetItem* forty = w.List1->item(5);
    w.List1->setCurrentItem(forty);
    forty->setCheckState(Qt::Checked);
    // An item view receives its mouse events on the viewport, and visualItemRect is in viewport
    // coordinates, so the centre can be used as it is. A release names the left button as its
    // cause but no longer lists it as held, hence NoButton.
    const QPointF at = w.List1->visualItemRect(forty).center();
    QMouseEvent release(QEvent::MouseButtonRelease, at, w.List1->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.List1->viewport(), &release);
    // The last row is 40 Hz, and 1000 / 40 gives 25 ms. The running service and the stored setting
    // must both get it.
    EXPECT_EQ(tick.interval, 25);
    EXPECT_EQ(settingsKeys::read(settingsKeys::dmxRefreshRate), QStringLiteral("25"));
    // Counting over all rows shows that choosing 40 Hz also cleared the 27 Hz row.
    int checked = 0;
    for (int i = 0; i < w.List1->count(); ++i) checked += w.List1->item(i)->checkState() == Qt::Checked;
    EXPECT_EQ(checked, 1);

    w.cmdHardware->click();
    EXPECT_EQ(w.panels->currentWidget(), w.frmHardware);
    EXPECT_FALSE(w.chkEnableArtNet->isChecked());
    w.cmdSetDMXTiming->click();
    EXPECT_EQ(t.prompts().messages.last(), QStringLiteral(" No Hardware Detected: No interface is selected."));

    w.cmdVideoPlayback->click();
    EXPECT_EQ(w.panels->currentWidget(), w.noPanel);
    w.cmdDone->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(DriveWindow, RestoreTurnsReadyOnlyOnAShowFolderInsideTheBackupRoot) {
    TestShell t;
    // The shell hands out its file system by the general interface, while addDrive belongs to the
    // fake. The cast holds only as long as TestShell installs a FakeFileSystem.
    auto& files = static_cast<FakeFileSystem&>(t.get().files());
    const QString drive = files.addDrive(QStringLiteral("E"));
    QDir().mkpath(drive + "/VarnelDMXBackup/Club");
    frmDriveDir& w = form<frmDriveDir>();
    w.myMode = QStringLiteral("Restore");
    w.Form_Load();
    // Stops the test here if the added drive has no button, since index 1 is used from now on.
    ASSERT_EQ(w.cmdDrive.size(), 2u);
    w.cmdDrive_Click(1);
    EXPECT_EQ(w.markOf(w.cmdDrive[1]), frmDriveDir::chosenMark);
    EXPECT_EQ(w.markOf(w.cmdOK), frmDriveDir::chosenMark);
    // The backup root itself is not a show, so OK stays merely chosen; one level down, Club makes
    // it ready and puts the folder's name on the button.
    w.setFolder(drive + "/VarnelDMXBackup");
    EXPECT_EQ(w.markOf(w.cmdOK), frmDriveDir::chosenMark);
    w.setFolder(drive + "/VarnelDMXBackup/Club");
    EXPECT_EQ(w.markOf(w.cmdOK), frmDriveDir::restoreReadyMark);
    EXPECT_EQ(w.cmdOK->text(), QStringLiteral("Restore: Club"));
    EXPECT_FALSE(w.Dir1->isEnabled());
    // Choosing the drive again undoes the ready state: OK drops back to chosen and the folder
    // list, locked while Club was selected, opens again.
    w.cmdDrive_Click(1);
    EXPECT_EQ(w.markOf(w.cmdOK), frmDriveDir::chosenMark);
    EXPECT_TRUE(w.Dir1->isEnabled());
}

struct ClubShow : ShowService {
    QString showFileName() const override { return QStringLiteral("Club.YCF"); }
    QString showName() const override { return QStringLiteral("Club"); }
};

// What the please-wait window was told.
struct WorkingWindow : MainWindowService {
    // All three calls go into one list, so their order relative to each other can be compared, not
    // just their number.
    QStringList events;
    void showWorkingDialog(const QString& caption) override { events << QStringLiteral("show ") + caption; }
    void closeWorkingDialog() override { events << QStringLiteral("close"); }
    void keepWindowOnTop(const QString& name) override { events << QStringLiteral("on top ") + name; }
};

// The drive backup tells its stages in the please-wait window, kept above
// the others, and closes it when it is done.
TEST(DriveWindow, TheBackupShowsItsStagesInThePleaseWaitWindowAboveTheOthers) {
    TestShell t;
    t.get().provide<ShowService>(std::make_unique<ClubShow>());
    auto& working = t.get().provide<MainWindowService>(std::make_unique<WorkingWindow>());
    auto& files = static_cast<FakeFileSystem&>(t.get().files());
    const QString drive = files.addDrive(QStringLiteral("E"));
    QDir().mkpath(t.folder() + "/Configurations");
    // This is the only show file the test creates. The sequence, palette and image stages are
    // still announced, and the backup still counts as successful.
    ASSERT_TRUE(writeWholeFile(t.folder() + "/Configurations/Club.YCF", "club show"));
    frmDriveDir& w = form<frmDriveDir>();
    w.myMode = QStringLiteral("Backup");
    w.Form_Load();
    w.cmdDrive_Click(1);
    w.cmdOK_Click();
    const QString onTop = QStringLiteral("on top frmWorkingDialog");
    // Each new caption is followed by its own call to keep the window on top, so four stages give
    // four pairs, and the close comes last.
    EXPECT_EQ(working.events,
              (QStringList{QStringLiteral("show Working....... Please Wait."), onTop,
                           QStringLiteral("show Backing up Sequence files Please Wait..."), onTop,
                           QStringLiteral("show Backing up Palettes Files Please Wait..."), onTop,
                           QStringLiteral("show Backing up Images Files Please Wait..."), onTop, QStringLiteral("close")}));
    EXPECT_EQ(static_cast<FakePrompts&>(t.get().prompts()).messages, QStringList{QStringLiteral("Backup was successful.")});
    EXPECT_TRUE(QFileInfo::exists(drive + "/VarnelDMXBackup/Club/Configurations/Club.YCF"));
}

} // namespace
