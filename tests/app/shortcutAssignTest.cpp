// Keys and MIDI notes bound to a page button on the running console: the
// assignment dialog opens from the button's menu and from the page
// submasters' menu, learns a key and a note, and each then presses the button.

#include "app/console.h"
#include "runningDesk.h"
#include "console/ui/ConsoleBand.h"
#include "control/ui/frmAssignKeyboardShortcut.h"
#include "masters/ui/frmPageSubmasters.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/ui/Main.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "shortcuts/ui/sequenceProperties.h"
#include "support/fakeMidiPorts.h"
#include "support/fakePlatform.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using runningDesk::chooseFromNextMenu;
using runningDesk::rightClick;

namespace {
void key(QWidget* w, int qtKey, const QString& text) { runningDesk::typeKey(w, qtKey, text); }
} // namespace

// The steps share one running desk and build on each other: the look must be a button before
// anything can be bound to it, and each press is brought back to "off" before the next one expects
// "on". Moving a block means moving what it relies on too.
TEST(ShortcutAssignmentOnTheRunningConsole, aLearntKeyAndNotePressTheButton) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    PlatformServices services = runningDesk::scriptedServices();
    auto midi = std::make_unique<FakeMidiPorts>();
    // Taken before the pointer is moved away. The move hands over ownership and leaves the object
    // at its address, so this reference holds while the desk keeps its ports.
    FakeMidiPorts& ports = *midi;
    ports.inputs = QStringList{QStringLiteral("Keys")};
    services.midi = std::move(midi);
    // Declared after dir, so the desk is destroyed before its folder is removed.
    console::Desk c(dir.path(), std::move(services));
    c.start();
    QApplication::processEvents();
    Shell& s = c.shell();
    // static_cast checks nothing at run time: this holds only while scriptedServices() supplies a
    // FakePrompts.
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    QDir().mkpath(dir.filePath(QStringLiteral("Configurations")));
    // The answer is queued before the save that asks for a file name.
    prompts.files.push_back(dir.filePath(QStringLiteral("Configurations/Keys.YCF")));
    ASSERT_TRUE(s.show().saveConfiguration(false, true, false)) << prompts.messages.join('|').toStdString();
    ASSERT_FALSE(runningDesk::showFirstPage(s).isEmpty());

    // One look recorded and filed as the button "Look".
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    for (QLineEdit* box : band->txtfadeTime) box->setText(QStringLiteral("0"));
    while (s.playback().visiblePlaybackCaptions().empty()) band->cmdCreateNew[0]->click();
    // Channel 1 is written straight into the shell's state, a dimmer with its output at 200, so
    // that the record click below finds a level to take.
    s.state.channelType[1] = QStringLiteral("dimmer");
    s.state.channelFades[1] = 1;
    s.state.channelOwner[1] = 1;
    s.state.channelOutput[1] = 200;
    ASSERT_TRUE(runningDesk::choosePlayback(*band, 1));
    band->cmdRecordAndAddScene->click();
    band->cmdSaveChanges->click();
    sequenceProperties* properties = loadedForm<sequenceProperties>();
    ASSERT_NE(properties, nullptr);
    properties->optPlayStart[2]->click();
    properties->txtButtonName->setText(QStringLiteral("Look"));
    properties->saveButton->click();
    // properties points at the unloaded form from here on and must not be used again.
    unloadForm<sequenceProperties>();
    band->cmdCreateNew[2]->click();
    runningDesk::runTicks(s, 20);
    s.shortcuts().showPage(1);
    ShortcutPages& pages = s.engine<ShortcutPages>();
    const int32_t index = pages.buttonIndex(QStringLiteral("Look"));
    // A button that was found has an index above 0. Anything else stops the test before the index
    // reaches pageButton().
    ASSERT_GT(index, 0);
    frmSequenceShortcuts& window = *loadedForm<frmSequenceShortcuts>();
    // Asks the service afresh at each call, which lets the waiting loops below see the state
    // change.
    auto state = [&] { return s.shortcuts().buttonState(index); };
    ASSERT_EQ(state(), "off");

    // The button's menu opens the dialog in keyboard mode; it learns K.
    chooseFromNextMenu(QStringLiteral("Assign/Delete  Keyboard Shortcut"));
    // The menu choice is set up before the click that opens the menu, and again before each later
    // one, as it is meant for the next menu only.
    rightClick(window.pageButton(index));
    frmAssignKeyboardShortcut* dialog = loadedForm<frmAssignKeyboardShortcut>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Press The Key");
    EXPECT_EQ(dialog->lblSequenceName->text(), "Look");
    key(dialog, Qt::Key_K, QStringLiteral("k"));
    EXPECT_EQ(dialog->lblKey->text(), "K");
    dialog->cmdSaveShortcut->click();
    // Lets the dialog's closing go through before the next line looks for it.
    QApplication::processEvents();
    EXPECT_EQ(loadedForm<frmAssignKeyboardShortcut>(), nullptr) << "closed after Save";
    // The face shows the key at once, at its foot.
    QLabel* faceKey =
        window.pageButton(index)->findChild<QLabel*>(QStringLiteral("lblShortcut"), Qt::FindDirectChildrenOnly);
    // The same label is read again after the key is deleted, so the button must keep this label
    // and change its text, not build a new one.
    ASSERT_NE(faceKey, nullptr);
    EXPECT_TRUE(faceKey->isVisible());
    EXPECT_EQ(faceKey->text(), "K");

    // K typed on the pages, or on the main window, latches the button.
    key(&window, Qt::Key_K, QStringLiteral("k"));
    EXPECT_EQ(state(), "on");
    key(&c.mainWindow(), Qt::Key_K, QStringLiteral("k"));
    // Going off may take some ticks. The loop stops at the first "off" and gives up after 200, so
    // a button that stays on fails the check below and does not hang the run.
    for (int i = 0; i < 200 && state() != "off"; ++i) runningDesk::runTicks(s, 1);
    EXPECT_EQ(state(), "off");

    // A MIDI note learnt the same way presses it too.
    chooseFromNextMenu(QStringLiteral("Assign/Delete Midi Note."));
    rightClick(window.pageButton(index));
    // Looked up again because Save closed the earlier dialog and its pointer went with it.
    dialog = loadedForm<frmAssignKeyboardShortcut>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Press The MIDI Note");
    // The keyboard chosen as the options window does it.
    miscGlobalFunctions::writeIniValue(s.iniFile(), QStringLiteral("Midi Input Device"), QStringLiteral("Device Name"),
                                       QStringLiteral("Keys"));
    // The input is closed and opened again after the new device name is written, with the dialog
    // still open. The name must be one that ports.inputs offers, here "Keys".
    s.control().closeMIDI();
    s.control().initMidi();
    ASSERT_EQ(ports.openIn, QStringLiteral("Keys"));
    // 0x90 is a note-on whose low four bits, 0, give the first channel, shown to the user as 1. 60
    // is the note and 100 its velocity.
    ports.receive(0x90, 60, 100);
    EXPECT_EQ(dialog->lblNote->text(), "60");
    EXPECT_EQ(dialog->lblChannel->text(), "1");
    dialog->cmdSaveShortcut->click();
    QApplication::processEvents();
    // The note that taught the dialog was never let go, so this press must count without a release
    // before it.
    ports.receive(0x90, 60, 100);
    EXPECT_EQ(state(), "on");
    // A note-on with velocity 0 is a release in MIDI. Letting the note go turns the button off,
    // while K needed a second press.
    ports.receive(0x90, 60, 0);
    for (int i = 0; i < 200 && state() != "off"; ++i) runningDesk::runTicks(s, 1);
    EXPECT_EQ(state(), "off");

    // The key deleted in the dialog leaves the face at once; the note shows in its place.
    chooseFromNextMenu(QStringLiteral("Assign/Delete  Keyboard Shortcut"));
    rightClick(window.pageButton(index));
    dialog = loadedForm<frmAssignKeyboardShortcut>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->lblKey->text(), "K");
    dialog->cmdDeleteShortcut->click();
    QApplication::processEvents();
    // The face joins the note and channel the dialog learnt: note 60 on channel 1 gives "60,1".
    EXPECT_EQ(faceKey->text(), "60,1");

    // A second button learns note 61 the same way (the key pressed and let
    // go while the dialog listens); the very next 61 presses it, and 60
    // still presses the first.
    ASSERT_TRUE(runningDesk::fileLookAsButton(*band, 2, QStringLiteral("Other"), {0, 120}));
    band->cmdCreateNew[2]->click();
    runningDesk::runTicks(s, 20);
    // window still refers to the form found after the first showPage(), so this call must leave
    // that form loaded.
    s.shortcuts().showPage(1);
    const int32_t other = pages.buttonIndex(QStringLiteral("Other"));
    ASSERT_GT(other, 0);
    chooseFromNextMenu(QStringLiteral("Assign/Delete Midi Note."));
    rightClick(window.pageButton(other));
    dialog = loadedForm<frmAssignKeyboardShortcut>();
    ASSERT_NE(dialog, nullptr);
    ports.receive(0x90, 61, 90);
    ports.receive(0x90, 61, 0);
    EXPECT_EQ(dialog->lblNote->text(), "61");
    dialog->cmdSaveShortcut->click();
    QApplication::processEvents();
    // Note 61 went down and up while the dialog listened; neither that nor Save may press the
    // button.
    EXPECT_EQ(s.shortcuts().buttonState(other), "off");
    ports.receive(0x90, 61, 100);
    EXPECT_EQ(s.shortcuts().buttonState(other), "on") << "the very next note presses";
    ports.receive(0x90, 60, 100);
    EXPECT_EQ(state(), "on");
    for (const int n : {60, 61}) ports.receive(0x90, uint8_t(n), 0);
    for (int i = 0; i < 200 && (state() != "off" || s.shortcuts().buttonState(other) != "off"); ++i)
        runningDesk::runTicks(s, 1);
    EXPECT_EQ(s.shortcuts().buttonState(other), "off");

    // The page submasters' menu offers the grand master's MIDI note.
    s.masters().showPageSubmasters();
    auto* submasters = loadedForm<frmPageSubmasters>();
    ASSERT_NE(submasters, nullptr);
    submasters->show();
    QSlider* grand = submasters->findChild<QSlider*>(QStringLiteral("sldrGrandMaster"));
    ASSERT_NE(grand, nullptr);
    chooseFromNextMenu(QStringLiteral("Assign/Delete Midi Note"));
    // geometry() is in the coordinates of the slider's parent, so this point fits the form only
    // while the slider is its direct child. The event goes to the form, not to the slider.
    const QPoint at = grand->geometry().center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, submasters->mapToGlobal(at));
    QApplication::sendEvent(submasters, &menuEvent);
    dialog = loadedForm<frmAssignKeyboardShortcut>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->lblSequenceName->text(), "GrandMMAASSTTEERR,0");
    // 0xB0 is a control change on the first channel: controller 7, value 10. The value only has to
    // arrive for the dialog to learn the controller.
    ports.receive(0xB0, 7, 10);
    dialog->cmdSaveShortcut->click();
    QApplication::processEvents();
    // The controller's range of 0 to 127 is scaled to the master's 0 to 100, so both ends are
    // checked.
    ports.receive(0xB0, 7, 127);
    EXPECT_EQ(s.masters().grandMaster(), 100);
    ports.receive(0xB0, 7, 0);
    EXPECT_EQ(s.masters().grandMaster(), 0);
    // Messages gather over the whole run, so one shown at any earlier step fails here.
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
}
