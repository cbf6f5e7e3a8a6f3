// The visualizer window and its dialogs offscreen, over a recording control.
#include "visualizerRig.h"

#include "support/recordingVisualizerFactory.h"
#include "shell/services/visualizerService.h"
#include "shell/ui/windowRegistry.h"
#include "visualizer/ui/frmInsertObject.h"
#include "visualizer/ui/pellamVisualizerForm.h"
#include "visualizer/ui/roomSize.h"
#include "visualizer/ui/visualizerServiceImpl.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

namespace {

// Each test gets its own show, shell and control factory. The window builds its control through
// the factory, so assertions read control() here and not the rig's own control member, which
// belongs to the rig's separate engine.
class VisualizerWindow : public ::testing::Test {
protected:
    VisualizerRig rig;
    // Declared after rig because its initializer needs the rig's shell. Members are built before
    // SetUp runs, so the recording factory is in place by the time the visualizer is registered.
    RecordingVisualizerFactory& controls = recordVisualizerControls(rig.ts.get());

    void SetUp() override { registerVisualizer(rig.ts.get()); }
    // Goes through the service, as a caller in the program would, and then looks the form up. The
    // reference is good until that window is unloaded or rebuilt; after that, call open() again.
    pellamVisualizerForm& open() {
        rig.ts.get().visualizer().showVisualizer();
        return form<pellamVisualizerForm>();
    }
    // Asks the factory on each call, so a test that reopens or rebuilds the window reads the
    // current control. There must have been an open() first, since the pointer is dereferenced
    // unchecked.
    RecordingVisualizer& control() { return *controls.control(); }
    // Delivers press and release synchronously, straight to the given widget. A line edit inserts
    // the event's text and not its key code, so digits need the text argument, while Return,
    // Delete and Escape work without it.
    static void key(QWidget* to, int qtKey, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(to, &release);
    }
};

TEST_F(VisualizerWindow, OpensWithTheSceneBuiltAndTheDefaultTicks) {
    pellamVisualizerForm& w = open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "VarnelDMX 3D Visualizer");
    EXPECT_EQ(control().callsOf("addFixture").size(), 6);
    EXPECT_TRUE(control().calls.contains("setShadows 0"));
    EXPECT_TRUE(w.beamQualityItem(VisualizerEngine::Quality::normal)->isChecked());
    EXPECT_TRUE(w.fogItem(0)->isChecked());
    EXPECT_TRUE(w.clkShadowsOff->isChecked());
    EXPECT_FALSE(w.clkViewMode->isChecked());
    EXPECT_FALSE(w.frm3DCoordinates->isVisible());
    // Commands move their ticks.
    w.beamQualityItem(VisualizerEngine::Quality::high)->trigger();
    EXPECT_TRUE(w.beamQualityItem(VisualizerEngine::Quality::high)->isChecked());
    EXPECT_FALSE(w.beamQualityItem(VisualizerEngine::Quality::normal)->isChecked());
    EXPECT_TRUE(control().calls.contains("setBeamQuality 1 18"));
    // The first fog item is the one ticked at opening; the third sets the factor to 1.
    w.fogItem(2)->trigger();
    EXPECT_FLOAT_EQ(w.engine().fogDensityFactor, 1.0f);
    w.clkViewMode->trigger();
    EXPECT_EQ(w.clkViewMode->text(), "Virtual View Mode");
    w.viewItem("Isometric Side")->trigger();
    EXPECT_EQ(control().scene.viewRotationY, 25);
    w.clkEditMode->trigger();
    EXPECT_TRUE(w.frm3DCoordinates->isVisible());
}

TEST_F(VisualizerWindow, UnloadWritesTheSceneBackAndReopeningRebuilds) {
    open();
    // Moves the fixture in the control alone, so the show can learn of it only when the window
    // unloads. Elevation is held in hundredths: 6.5 is written back as 650, and reopening turns
    // 650 into 6.5 again.
    control().setPositionY(4, 6.5f);
    rig.ts.get().visualizer().unloadVisualizer();
    EXPECT_EQ(loadedForm<pellamVisualizerForm>(), nullptr);
    EXPECT_EQ(rig.m.fixtureElevation[4], 650);
    open();
    EXPECT_FLOAT_EQ(control().scene.fixtures[4].y, 6.5f);
}

TEST_F(VisualizerWindow, TheChooserAndATypedCoordinateMoveTheFixture) {
    pellamVisualizerForm& w = open();
    w.clkEditMode->trigger();
    QMenu* list = w.cmdFixtureList->menu();
    // The signal is emitted by hand so that the list is filled without a popup opening. It must
    // come before the actions are counted.
    emit list->aboutToShow();
    ASSERT_EQ(list->actions().size(), 6);
    // Actions count from 0 and fixtures from 1, so index 2 is fixture 3. The button's text then
    // comes from the recording layout's fixtureIconName.
    list->actions()[2]->trigger();
    EXPECT_EQ(w.cmdFixtureList->text(), "Fixture 3");
    EXPECT_TRUE(w.coordinateText[1]->isVisible());
    w.coordinateText[2]->setText("4.5");
    w.coordinateText[2]->setFocus();
    // Return commits the typed value. Box 2 is z, and the move also reaches the plan: the rig
    // placed icon 3 at 1600 + 200 * 3 = 2200, and z = 4.5 takes it to 2500.
    key(w.coordinateText[2], Qt::Key_Return);
    EXPECT_FLOAT_EQ(control().scene.fixtures[3].z, 4.5f);
    EXPECT_EQ(rig.m.fixtureIconTop[3], 2500);
    w.udCoordiantes_UpClick(2);
    EXPECT_EQ(w.coordinateText[2]->text(), "5");
}

TEST_F(VisualizerWindow, DeleteAsksAndRemovesTheEditedObject) {
    rig.modelFile("3dObjects/a.3ds");
    // Two objects share one model file, so removing one has to leave the other in the list. The
    // stored path starts with a backslash and is relative to the program folder, where modelFile
    // has just made the file.
    for (int k = 0; k < 2; ++k) {
        clsThreeDObject o;
        o.fileNamePath = QStringLiteral("\\3dObjects\\a.3ds");
        o.ScaleX = o.ScaleY = o.Scalez = 100;
        rig.m.tables.objectList.push_back(o);
    }
    pellamVisualizerForm& w = open();
    // The operator's move of object 1 comes before the key, and the prompt below names that
    // object.
    control().moveObjectByOperator(1, 1, 2, 3, 0, 0, 0);
    // Answers are used in order: the first Delete is refused and leaves both objects, the second
    // is confirmed and leaves one.
    rig.ts.prompts().answers = {msgBox::No, msgBox::Yes};
    w.controlWidget()->setFocus();
    key(w.controlWidget(), Qt::Key_Delete);
    EXPECT_EQ(rig.m.tables.objectList.size(), 2u);
    key(w.controlWidget(), Qt::Key_Delete);
    // This list constructor makes two equal strings, one for each press. The refused delete
    // therefore left object 1 as the one being edited.
    EXPECT_EQ(rig.ts.prompts().messages,
              QStringList(2, "Are you sure you would like to delete object 1"));
    EXPECT_EQ(rig.m.tables.objectList.size(), 1u);
    ASSERT_NE(w.deleteStatus(), nullptr);
    EXPECT_FALSE(w.deleteStatus()->isVisible());
}

TEST_F(VisualizerWindow, RoomSizeOkAppliesTheSizeAndRebuildsTheWindow) {
    pellamVisualizerForm& w = open();
    w.roomSizeClick->trigger();
    roomSize* dialog = w.roomSizeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->txtroomWidth->text(), "20");
    EXPECT_EQ(dialog->lstWalls->item(0)->text(), "Cieling");
    // The texture button with nothing selected only asks for a selection.
    dialog->cmdSelectTexture_Click();
    EXPECT_EQ(rig.ts.prompts().messages, QStringList({"Please Select at least One Item in the listbox Above"}));
    EXPECT_TRUE(rig.ts.prompts().fileRequests.empty());
    // Row 5 is the floor. The chosen texture is in the show at once, before OK is pressed, and the
    // ceiling of row 0 stays empty.
    dialog->lstWalls->setCurrentRow(5);
    rig.ts.prompts().files = {QStringLiteral("/textures/Wood.bmp")};
    dialog->cmdSelectTexture_Click();
    EXPECT_EQ(rig.m.tables.wallTextures.floor, "/textures/Wood.bmp");
    EXPECT_TRUE(rig.m.tables.wallTextures.ceiling.isEmpty());

    // A QPointer turns null when its object is destroyed, which shows that the old window really
    // went and was not just resized.
    const QPointer<pellamVisualizerForm> before(&w);
    dialog->txtroomWidth->setText("25");
    dialog->OKButton_Click();
    EXPECT_EQ(rig.m.tables.roomWidth, 25);
    EXPECT_TRUE(rig.m.showChanged);
    // The rebuild needs the event loop to run. From here on w and dialog belong to the old window
    // and must not be used.
    QApplication::processEvents();
    EXPECT_TRUE(before.isNull());
    ASSERT_NE(loadedForm<pellamVisualizerForm>(), nullptr);
    EXPECT_TRUE(control().calls.contains("setRoomWidth 25"));
    EXPECT_TRUE(control().calls.contains("loadTexture /textures/Wood.bmp"));
}

// A new show holds no room size (0 each way); the view draws its room 20
// units each way, and the dialog reads the size drawn, not the 0.
TEST_F(VisualizerWindow, RoomSizeReadsTheSizeTheViewDrawsForANewShow) {
    // Replaces the rig's 20, 10 and 30 before the window opens, so that the view starts without a
    // size.
    rig.m.tables.roomWidth = 0, rig.m.tables.roomHeight = 0, rig.m.tables.roomDepth = 0;
    pellamVisualizerForm& w = open();
    w.roomSizeClick->trigger();
    roomSize* dialog = w.roomSizeDialog();
    ASSERT_NE(dialog, nullptr);
    const QString drawn = QString::number(PellamVisualizer::defaultRoomSize);
    EXPECT_EQ(dialog->txtroomWidth->text(), drawn);
    EXPECT_EQ(dialog->txtRoomDepth->text(), drawn);
    EXPECT_EQ(dialog->txtRoomHeigth->text(), drawn);
    // The show keeps what it held until the operator presses OK.
    EXPECT_EQ(rig.m.tables.roomWidth, 0);
    dialog->OKButton_Click();
    EXPECT_EQ(rig.m.tables.roomWidth, PellamVisualizer::defaultRoomSize);
    EXPECT_EQ(rig.m.tables.roomDepth, PellamVisualizer::defaultRoomSize);
    EXPECT_EQ(rig.m.tables.roomHeight, PellamVisualizer::defaultRoomSize);
}

// A number typed and then cancelled (Cancel, Escape or the close box) is
// gone at the next opening: the boxes show the room's size again, and OK
// there keeps the room as it is.
TEST_F(VisualizerWindow, RoomSizeLeftWithoutOkOpensAgainOnTheRoomsSize) {
    enum class Leave { cancelButton, escape, closeBox };
    const struct {
        const char* road;
        Leave leave;
    } cases[] = {{"Cancel", Leave::cancelButton}, {"Escape", Leave::escape}, {"the close box", Leave::closeBox}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        // Set afresh for each way of leaving, and with open() inside the loop, because the OK at
        // the end of a pass replaces the window.
        rig.m.tables.roomWidth = 20, rig.m.tables.roomHeight = 20, rig.m.tables.roomDepth = 20;
        pellamVisualizerForm& w = open();
        w.roomSizeClick->trigger();
        roomSize* dialog = w.roomSizeDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        dialog->txtroomWidth->setFocus();
        // With the old text selected, the typed 5 replaces "20" and the 0 follows it, giving "50".
        // Without the selection the digits would be added to the 20.
        dialog->txtroomWidth->selectAll();
        key(dialog->txtroomWidth, Qt::Key_5, QStringLiteral("5"));
        key(dialog->txtroomWidth, Qt::Key_0, QStringLiteral("0"));
        ASSERT_EQ(dialog->txtroomWidth->text(), "50");
        switch (c.leave) {
        case Leave::cancelButton: {
            auto* box = dialog->findChild<QDialogButtonBox*>();
            ASSERT_NE(box, nullptr);
            box->button(QDialogButtonBox::Cancel)->click();
            break;
        }
        // The line edit has no use for Escape, so the event passes up to the dialog.
        case Leave::escape: key(dialog->txtroomWidth, Qt::Key_Escape); break;
        case Leave::closeBox: dialog->close(); break;
        }
        QApplication::processEvents();
        // Holds whether leaving destroyed the dialog or merely hid it, which is why the pointer is
        // fetched again below.
        EXPECT_FALSE(w.roomSizeDialog() && w.roomSizeDialog()->isVisible());
        EXPECT_EQ(rig.m.tables.roomWidth, 20);

        w.roomSizeClick->trigger();
        dialog = w.roomSizeDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->txtroomWidth->text(), "20");
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(rig.m.tables.roomWidth, 20);
        QApplication::processEvents(); // the window is rebuilt
    }
}

// The viewer and the windows it opens are kept above the others from the
// moment they are shown: a window made stay-on-top once shown is hidden and
// made anew by the window system, as another window placed afresh.
TEST_F(VisualizerWindow, ItsWindowsOpenOnceAboveTheOthers) {
    struct HideCount : QObject {
        std::map<QString, int> hides; // by class name
        bool eventFilter(QObject* o, QEvent* e) override {
            // An application filter sees the events of all objects, so child widgets are left out
            // and just top-level windows are counted. Changing the window flags of a visible
            // widget hides it, which would show up here.
            if (e->type() == QEvent::Hide && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
                ++hides[QString::fromLatin1(o->metaObject()->className())];
            // False lets the event go on to its receiver, so counting does not alter how the
            // windows behave.
            return false;
        }
    } count;
    // Installed before the first window opens and removed before the checks, so hides at teardown
    // are not counted.
    qApp->installEventFilter(&count);
    pellamVisualizerForm& w = open();
    w.roomSizeClick->trigger();
    w.loadNewObjectClick->trigger();
    qApp->removeEventFilter(&count);
    for (QWidget* shown : {static_cast<QWidget*>(&w), static_cast<QWidget*>(w.roomSizeDialog()),
                           static_cast<QWidget*>(w.insertDialog())}) {
        ASSERT_NE(shown, nullptr);
        const QString name = QString::fromLatin1(shown->metaObject()->className());
        EXPECT_TRUE(shown->isVisible()) << name.toStdString();
        EXPECT_TRUE(shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << name.toStdString();
        // A class that was never hidden has no entry yet; the map's index operator then gives 0.
        EXPECT_EQ(count.hides[name], 0) << name.toStdString() << " was hidden while it opened";
    }
}

TEST_F(VisualizerWindow, InsertDialogListsModelsPreviewsAndInserts) {
    const QString file = rig.modelFile("3dObjects/Bar/stool.3DS");
    pellamVisualizerForm& w = open();
    // A known position, set before the dialog opens, because the dialog is placed 33 pixels left
    // of and above the window at that moment.
    w.move(200, 200);
    w.loadNewObjectClick->trigger();
    frmInsertObject* dialog = w.insertDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Insert .3ds Object From File");
    EXPECT_EQ(dialog->pos(), w.pos() - QPoint(33, 33));
    ASSERT_EQ(dialog->dirList->count(), 2); // ".." and "Bar"
    emit dialog->dirList->itemActivated(dialog->dirList->item(1));
    ASSERT_EQ(dialog->fl3dsFilelist->count(), 1);
    // A click on a file puts the model into the scene under the reserved preview number, apart
    // from the show's object list, which is still empty until the insert.
    emit dialog->fl3dsFilelist->itemClicked(dialog->fl3dsFilelist->item(0));
    EXPECT_EQ(control().scene.objects.count(VisualizerEngine::previewObjectNumber), 1u);
    // Both a number that is too large and an empty box fall back to "0", which the insert button
    // then refuses.
    dialog->txtScale[0]->setText("1500");
    EXPECT_EQ(dialog->txtScale[0]->text(), "0");
    dialog->txtScale[0]->setText("");
    EXPECT_EQ(dialog->txtScale[0]->text(), "0");
    // A scale of 0 is refused with a message and nothing is added.
    dialog->CmdInsertCurrentModel->click();
    EXPECT_EQ(rig.ts.prompts().messages, QStringList({"The scale of a model must be above 0."}));
    EXPECT_TRUE(rig.m.tables.objectList.empty());
    dialog->txtScale[0]->setText("50");
    // The colour has to be queued before the click that asks for it. The inserted object keeps it
    // unchanged, stores its path relative to the program folder with backslashes, and the preview
    // leaves the scene.
    rig.ts.prompts().colours = {0x0080FF};
    dialog->cmdSelectColor->click();
    dialog->CmdInsertCurrentModel->click();
    ASSERT_EQ(rig.m.tables.objectList.size(), 1u);
    EXPECT_EQ(rig.m.tables.objectList[0].fileNamePath, "\\3dObjects\\Bar\\stool.3DS");
    EXPECT_EQ(rig.m.tables.objectList[0].ObjectColor, 0x0080FF);
    EXPECT_EQ(control().scene.objects.count(VisualizerEngine::previewObjectNumber), 0u);
    Q_UNUSED(file);
}

} // namespace
