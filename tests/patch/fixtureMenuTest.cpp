// The layout window's fixture menu "Edit Current Fixture" and the fixture
// properties window it opens, offscreen with the real profile editor.
#include "patch/fixtureMenu.h"
#include "patch/layoutEngine.h"
#include "patch/ui/NewWhat.h"
#include "patch/ui/PROPTYPE.h"
#include "patch/ui/fixture.h"
#include "patch/ui/fixtureIconWidget.h"
#include "patch/ui/frmFixtureProperties.h"
#include "patch/ui/layoutWindowService.h"
#include "profiles/ClsFixture.h"
#include "profiles/profileEditorSession.h"
#include "profiles/ui/Light_Editor.h"
#include "profiles/ui/profilesServiceImpl.h"
#include "layoutRig.h"
#include "popupAnswer.h"
#include "shell/services/patchService.h"
#include "shell/services/supportService.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"

#include <QApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The operator's answers in the text-entry dialog: the fixture it was
// opened for, renamed through the patch; an empty answer is a Cancel.
struct TypedFixtureNames : SupportService {
    // The fixture is noted before the answer is looked at, so a cancelled question still shows up
    // in asked. With no answer left the name is empty and the patch is not called; takeFirst must
    // not run on an empty list, hence the check.
    bool renameFixture(int32_t fixture) override {
        asked.push_back(fixture);
        const QString name = answers.empty() ? QString() : answers.takeFirst();
        return !name.isEmpty() && shell().patch().renameFixture(fixture, name);
    }
    std::vector<int32_t> asked;
    QStringList answers;
};

// Builds one mouse event by hand and delivers it at once, so its handlers have run when the call
// returns. A release reports no button as held, while a press or double click reports its own
// button, as Qt does for real input.
void mouse(QWidget& w, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void click(QWidget& w, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(2, 2)) {
    mouse(w, QEvent::MouseButtonPress, button, at);
    mouse(w, QEvent::MouseButtonRelease, button, at);
}

// Three fixtures on a real layout window: number 1 uses Dim on channel 1, numbers 2 and 3 share
// Wash and start at 20 and 532. Channel 532 is channel 20 of universe 2 (532 - 512), so both Wash
// fixtures show the same start channel and differ by universe.
struct FixtureMenu : ::testing::Test {
    TestShell t;
    // Points to the service that startLayoutWindows returns by reference; the fixture does not own
    // it, and it is null until SetUp has run.
    LayoutWindowService* service = nullptr;
    LayoutEngine& layout = layoutEngine();
    ChannelModel& m = shell().state;
    int wash = 0;
    void SetUp() override {
        const int dim = layoutRig::addProfile(QStringLiteral("Dim"), {QStringLiteral("dimmer")});
        wash = layoutRig::addProfile(QStringLiteral("Wash"),
                                     {QStringLiteral("dimmer"), QStringLiteral("red"), QStringLiteral("green")});
        layoutRig::addFixture(dim, 1, 300, 300);
        layoutRig::addFixture(wash, 20, 1500, 300);
        layoutRig::addFixture(wash, 532, 2700, 1800);
        // The profile forms are registered with the shell so that the menu's definition entry has
        // an editor to open.
        registerProfiles(shell());
        service = &startLayoutWindows(shell());
        service->layoutWindow().resize(380, 300);
        // Lets the pending resize and layout events run, since the tests read icon positions
        // straight away.
        QApplication::processEvents();
    }
    QWidget& surface() { return *service->layoutWindow().surface(); }
    // geometry() is relative to the icon's parent, and the tests use the point as a position on
    // the surface, which receives the mouse events.
    QPoint centreOf(int f) { return service->layoutWindow().iconWidget(f)->geometry().center(); }
    // Pops the fixture menu up on fixture f and chooses the entry.
    std::shared_ptr<PopupSeen> choose(int f, const QString& entry) {
        // The answer has to be armed before the right click, because the popup waits for a choice
        // once it is open. The left click before it makes fixture f the current one, which the
        // menu then acts on.
        auto seen = answerNextPopup(entry);
        mouse(surface(), QEvent::MouseButtonPress, Qt::LeftButton, centreOf(f));
        mouse(surface(), QEvent::MouseButtonRelease, Qt::LeftButton, centreOf(f));
        mouse(surface(), QEvent::MouseButtonPress, Qt::RightButton, centreOf(f));
        mouse(surface(), QEvent::MouseButtonRelease, Qt::RightButton, centreOf(f));
        return seen;
    }
    // Null means either that the form was never loaded or that it is hidden; looking it up does
    // not create it.
    frmFixtureProperties* shownProperties() {
        auto* w = loadedForm<frmFixtureProperties>();
        return w && w->isVisible() ? w : nullptr;
    }
    Light_Editor* shownEditor() {
        auto* w = loadedForm<Light_Editor>();
        return w && w->isVisible() ? w : nullptr;
    }
};

// Follows the entry from the popup to the window: the texts must describe fixture 2, and the
// window must stand directly left of the layout with its top level with the icon.
TEST_F(FixtureMenu, startChannelEntryOpensThePropertiesBesideTheLayoutLevelWithTheIcon) {
    auto seen = choose(2, QStringLiteral("View/Edit Start Channel"));
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->captions.mid(0, 3),
              (QStringList{"Rename Fixture", "View/Edit Start Channel", "Edit Fixture Definition"}));
    EXPECT_FALSE(seen->disabled.contains(QStringLiteral("View/Edit Start Channel")));
    EXPECT_FALSE(seen->disabled.contains(QStringLiteral("Edit Fixture Definition")));

    frmFixtureProperties* p = shownProperties();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lblFixturealias->text(), QStringLiteral("Fixture Name: Fixture 2"));
    EXPECT_EQ(p->lblFixtureName->text(), QStringLiteral("Profile Definition: Wash"));
    EXPECT_EQ(p->lblStartChannel->text(), QStringLiteral("Start Channel: 20   Universe: 1"));
    EXPECT_EQ(p->lblFixtureChannelsUsed->text(), QStringLiteral("Channels Used:  3"));
    const QRect layoutFrame = service->layoutWindow().frameGeometry();
    // Without enough room on the left the window would be placed elsewhere and the next check
    // would mean nothing, so the test stops here.
    ASSERT_GE(layoutFrame.left(), p->frameGeometry().width()) << "the test's screen leaves room on the left";
    // QRect::right() is the last pixel inside the frame, so one more is the first pixel outside
    // it: the two frames touch without a gap or an overlap.
    EXPECT_EQ(p->frameGeometry().right() + 1, layoutFrame.left());
    EXPECT_EQ(p->frameGeometry().top(), service->layoutWindow().iconWidget(2)->mapToGlobal(QPoint(0, 0)).y());
}

TEST_F(FixtureMenu, theCurrentChannelsPropertiesOpenModalForTheFixturesStartChannel) {
    // The window is modal: the operator's close is waited for.
    QString caption;
    bool modal = false;
    // The modal window keeps choose() from returning, so nothing after that call could close it.
    // The timer fires inside the window's own event loop, reads what is to be checked and presses
    // Close.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        PROPTYPE* w = loadedForm<PROPTYPE>();
        // The poll may fire before the window is up; it then simply waits for the next tick.
        if (!w || !w->isVisible()) return;
        caption = w->windowTitle();
        modal = w->isModal();
        w->cmdClose->click();
    });
    poll.start(10);
    auto seen = choose(2, QStringLiteral("View Properties for Current Channel"));
    // The callback refers to local variables, so it is stopped as soon as the window is done.
    poll.stop();
    ASSERT_TRUE(seen->shown);
    EXPECT_TRUE(seen->captions.contains(QStringLiteral("View Properties for Current Channel")));
    // Fixture 2 starts at channel 20, and that number is the window's title.
    EXPECT_EQ(caption, QStringLiteral("20"));
    EXPECT_TRUE(modal);
}

// With the layout at the left edge of the screen there is no space beside it, so the position has
// to be brought back into the available area.
TEST_F(FixtureMenu, aPropertiesWindowWithNoRoomLeftOfTheLayoutStaysOnTheScreen) {
    service->layoutWindow().move(0, 0);
    choose(3, QStringLiteral("View/Edit Start Channel"));
    frmFixtureProperties* p = shownProperties();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lblStartChannel->text(), QStringLiteral("Start Channel: 20   Universe: 2"));
    EXPECT_TRUE(p->screen()->availableGeometry().contains(p->frameGeometry()));
}

TEST_F(FixtureMenu, editFixtureDefinitionOpensTheEditorOnThePatchedProfileItself) {
    choose(3, QStringLiteral("Edit Fixture Definition"));
    Light_Editor* editor = shownEditor();
    ASSERT_NE(editor, nullptr);
    // The addresses are compared, not the contents: the editor has to work on the model's own
    // profile, so that its edits reach the fixtures patched with it.
    EXPECT_EQ(&profileEditorSession().editedProfile(), &m.lightClass(wash));
    EXPECT_EQ(editor->txtFields[1]->text(), QStringLiteral("Wash"));
    EXPECT_EQ(editor->txtFields[0]->text(), QStringLiteral("3"));
    EXPECT_TRUE(t.prompts().messages.isEmpty()) << t.prompts().messages.join('|').toStdString();
}

TEST_F(FixtureMenu, aFixtureWithoutAProfileIsNeitherRenamedNorEdited) {
    // Profile number 0 stands for no profile. Both commands have to stop on it, the rename
    // silently and the definition entry with a message.
    m.fixtureLightClass[2] = 0;
    auto& names = t.get().provide<SupportService>(std::make_unique<TypedFixtureNames>());
    EXPECT_FALSE(fixtureMenu::renamefixture_Click(layout, 2));
    // The refusal comes before the text dialog, so the operator types nothing in vain.
    EXPECT_TRUE(names.asked.empty()) << "no name is asked for";
    fixtureMenu::clkEditFixtureDefinition_Click(2);
    ASSERT_EQ(t.prompts().messages.size(), 1);
    EXPECT_TRUE(t.prompts().messages[0].startsWith(QStringLiteral(" Error in Edit Fixture: ")));
    EXPECT_EQ(loadedForm<Light_Editor>(), nullptr);
}

// The events come in the order Qt sends them for a double click: press, release, double click,
// release. Fixture 1 or 2 being opened instead would show that the pointer's position was not
// used.
TEST_F(FixtureMenu, aDoubleClickOpensThePropertiesOfTheFixtureUnderThePointer) {
    click(surface(), Qt::LeftButton, centreOf(3));
    mouse(surface(), QEvent::MouseButtonDblClick, Qt::LeftButton, centreOf(3));
    mouse(surface(), QEvent::MouseButtonRelease, Qt::LeftButton, centreOf(3));
    EXPECT_EQ(layout.currentFixtureNumber, 3);
    frmFixtureProperties* p = shownProperties();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->myFixtureNumber, 3);
    EXPECT_EQ(p->lblFixturealias->text(), QStringLiteral("Fixture Name: Fixture 3"));
}

// The window keeps the fixture number it was opened with. Fixture 1 is made current behind it, and
// each line clicked must still act on fixture 2.
TEST_F(FixtureMenu, thePropertiesLinesActOnTheFixtureShownWhateverIsCurrent) {
    shell().patch().showFixtureProperties(2);
    frmFixtureProperties& p = form<frmFixtureProperties>();
    click(surface(), Qt::LeftButton, centreOf(1)); // another fixture becomes current
    ASSERT_EQ(layout.currentFixtureNumber, 1);

    auto& names = t.get().provide<SupportService>(std::make_unique<TypedFixtureNames>());
    // Only one answer is queued, so the second click on the name finds none and counts as a
    // Cancel.
    names.answers = {QStringLiteral("Truss left")};
    click(*p.lblFixturealias);
    EXPECT_EQ(names.asked, std::vector<int32_t>{2});
    EXPECT_EQ(m.fixtureName[2], QStringLiteral("Truss left"));
    // The label on the fixture's channels is a copy of the name and has to follow it.
    EXPECT_EQ(m.channelFixtureLabel[20], QStringLiteral("Truss left"));
    EXPECT_EQ(m.fixtureName[1], QStringLiteral("Fixture 1"));
    EXPECT_EQ(p.lblFixturealias->text(), QStringLiteral("Fixture Name: Truss left"));

    click(*p.lblFixturealias); // cancelled: nothing changes
    EXPECT_EQ(m.fixtureName[2], QStringLiteral("Truss left"));

    click(*p.lblFixtureName);
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_EQ(&profileEditorSession().editedProfile(), &m.lightClass(wash));

    // The start channel line leads on to the patch window and hides the properties window on its
    // way.
    click(*p.lblStartChannel);
    EXPECT_FALSE(p.isVisible());
    NewWhat* patchWindow = loadedForm<NewWhat>();
    ASSERT_NE(patchWindow, nullptr);
    EXPECT_TRUE(patchWindow->isVisible());
    EXPECT_EQ(patchWindow->windowTitle(), QStringLiteral("Dmx Configuration"));
}

// Closing the window asks about a new number only after a mouse release on the spinner. The first
// half changes the value in other ways and expects silence; the second half repeats the same value
// with the release.
TEST_F(FixtureMenu, onlyAMouseReleaseOnTheSpinnerArmsTheRenumberingQuestion) {
    shell().patch().showFixtureProperties(2);
    frmFixtureProperties& p = form<frmFixtureProperties>();
    const QString name2 = m.fixtureName[2], name3 = m.fixtureName[3];
    // A number put into the spinner's text, keys included, is not applied.
    p.activateWindow();
    p.udChangeFixtureNumber->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(p.udChangeFixtureNumber->hasFocus()); // typed as the operator types: in the spinner
    p.udChangeFixtureNumber->setValue(3);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(p.udChangeFixtureNumber, &up);
    // The Up key may have moved the value, so it is set again: the window closes with 3, a real
    // change from fixture 2, and still asks nothing.
    p.udChangeFixtureNumber->setValue(3);
    p.close();
    EXPECT_TRUE(t.prompts().messages.isEmpty());
    EXPECT_EQ(m.fixtureName[2], name2);

    shell().patch().showFixtureProperties(2);
    p.udChangeFixtureNumber->setValue(3);
    // Four pixels from the right edge at half height lies in the strip with the arrows, away from
    // the text.
    const QPoint arrows(p.udChangeFixtureNumber->width() - 4, p.udChangeFixtureNumber->height() / 2);
    mouse(*p.udChangeFixtureNumber, QEvent::MouseButtonRelease, Qt::LeftButton, arrows);
    t.prompts().answers = {msgBox::Yes};
    p.close();
    ASSERT_EQ(t.prompts().messages.size(), 1);
    EXPECT_TRUE(t.prompts().messages[0].startsWith(QStringLiteral("Are you sure you would like to change")));
    // Taking a number in use swaps the two fixtures, so neither name is lost.
    EXPECT_EQ(m.fixtureName[2], name3);
    EXPECT_EQ(m.fixtureName[3], name2);
    // The first close used up the mouse release, so a second close finds nothing to ask.
    p.close(); // asked once only
    EXPECT_EQ(t.prompts().messages.size(), 1);
}

} // namespace
