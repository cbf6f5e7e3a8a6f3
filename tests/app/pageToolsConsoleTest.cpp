// The page tools and the fixture clipboard on the running console, reached
// as the operator reaches them: the layout window's fixture menu copies one
// head's levels and pastes them onto another, the top bar's "Group Buttons"
// and a drag on the page draw a button group that its edge then widens and
// "Reset Page" forgets, the group menu starts a new button, and a drive
// plugged in offers the restore of a show.

#include "app/console.h"
#include "runningDesk.h"
#include "masters/ui/frmTop.h"
#include "output/DmxOutput.h"
#include "patch/ui/fixture.h"
#include "patch/ui/fixtureIconWidget.h"
#include "patch/ui/layoutWindowService.h"
#include "platform/deviceArrival.h"
#include "playback/playbackFrame.h"
#include "profiles/ClsFixture.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutFiles.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "show/ui/frmDriveDir.h"
#include "support/fakeDeviceArrival.h"
#include "support/fakeFileSystem.h"
#include "support/fakePlatform.h"
#include "support/mouseInput.h"
#include "support/ui/frmStartWizard.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using mouseInput::send;

namespace {

// The cast is unchecked, so this holds only for a desk whose prompts are a FakePrompts. The tests
// queue answers, colours, names and files on it before the action that asks for them.
FakePrompts& promptsOf(Shell& s) { return static_cast<FakePrompts&>(s.prompts()); }

// The next pop-up menu: the entries of its submenu, and the one chosen there.
std::shared_ptr<QStringList> chooseInSubmenu(const QString& submenu, const QString& entry) {
    // Shared with the timer's lambda, which fills the list after this function has returned. The
    // caller reads it once the menu has been handled.
    auto offered = std::make_shared<QStringList>();
    // A zero timer fires from the event loop that runs while the menu is up, so this must be
    // called before the click that opens the menu.
    QTimer::singleShot(0, [offered, submenu, entry] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu up the list stays empty, and a caller comparing the entries fails there
        // instead of crashing.
        if (!menu) return;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            if (wholeCaptions::shownText(a->text()) != submenu || !a->menu()) continue;
            for (QAction* e : a->menu()->actions()) {
                *offered << wholeCaptions::shownText(e->text());
                if (wholeCaptions::shownText(e->text()) == entry) chosen = e;
            }
        }
        // The menu is closed before the entry is triggered, so a prompt or window the entry opens
        // does not come up under an active popup. The submenu itself is never opened; its action
        // is triggered directly.
        menu->close();
        if (chosen) chosen->trigger();
    });
    return offered;
}

// The next pop-up menu's entry with this caption is chosen, as the keyboard chooses it.
void chooseInPopup(const QString& entry) {
    // Queued ahead of the menu like chooseInSubmenu, but it picks a top-level entry and goes
    // through the menu's own key handling rather than triggering the action.
    QTimer::singleShot(0, [entry] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions())
            if (wholeCaptions::shownText(a->text()) == entry) chosen = a;
        if (chosen) menu->setActiveAction(chosen);
        // Return takes the active entry. When no caption matched, Escape closes the menu instead,
        // so the test goes on to fail at its checks and does not hang in an open popup.
        QKeyEvent key(QEvent::KeyPress, chosen ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(menu, &key);
    });
}

// Takes an absolute channel, not one counted from the head's start. The match is by lower-case
// prefix after trimming, so a longer type that begins with "pan" or "tilt" counts too.
bool panOrTilt(const ChannelModel& m, int32_t ch) {
    const QString type = m.channelType[ch].trimmed();
    return type.startsWith(QLatin1String("pan")) || type.startsWith(QLatin1String("tilt"));
}

} // namespace

// Works on two heads of one profile: levels are set on the first, copied, and pasted onto the
// second without movement, then the sequence entries are tried. The scene paste is checked channel
// by channel, the sequence paste only by the question it asks.
TEST(PageToolsConsole, theLayoutsFixtureMenuCopiesAHeadsLevelsAndPastesThemOntoAnother) {
    QTemporaryDir dir;
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Copy.YCF")));
    Shell& s = c->shell();
    ChannelModel& m = s.state;
    // Only the first head's number comes back; the second is reached as first + 1 throughout.
    const int32_t first = runningDesk::patchShipped(s, QStringLiteral("Moving Head Spot.fix"), 20, 2);
    // Playback 1 holds a recorded step, where the pastes go.
    s.playback().clkAddPlaybackControl(1, false, true, false);
    m.currentPlayback = 1;
    s.playback().pressRecord(1, true);
    ASSERT_GE(s.playback().thecurrentStep(1), 1);
    // Side by side, not one over the other.
    for (int32_t i = 0; i < 2; ++i) {
        m.fixtureIconTop[size_t(first + i)] = 600;
        m.fixtureIconLeft[size_t(first + i)] = 600 + 3000 * i;
    }
    s.patch().showLayoutWindow();
    auto* patch = dynamic_cast<LayoutWindowService*>(&s.patch());
    ASSERT_NE(patch, nullptr);
    patch->layoutWindow().resize(900, 700); // room for both at full scale
    // Lets the resize reach the window before the fixtures are laid out in it.
    QApplication::processEvents();
    s.patch().layoutFixtures(1, m.fixtureCount, false);
    QApplication::processEvents();
    ASSERT_NE(patch->layoutWindow().iconWidget(first), nullptr);
    ASSERT_NE(patch->layoutWindow().iconWidget(first + 1), nullptr);
    // popUp clicks the centre of an icon, so overlapping icons could send the click to the wrong
    // head.
    ASSERT_FALSE(patch->layoutWindow().iconWidget(first)->geometry().intersects(
        patch->layoutWindow().iconWidget(first + 1)->geometry()));
    auto popUp = [&](int32_t f, const QString& submenu, const QString& entry) {
        FixtureIconWidget* icon = patch->layoutWindow().iconWidget(f);
        if (!icon) return QStringList{};
        const QPoint at = icon->geometry().center();
        // Has to come before the clicks: the right press or release opens the menu, and the list
        // is read as soon as the last click returns.
        auto offered = chooseInSubmenu(submenu, entry);
        for (auto [type, button] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                    std::pair{QEvent::MouseButtonRelease, Qt::LeftButton},
                                    std::pair{QEvent::MouseButtonPress, Qt::RightButton},
                                    std::pair{QEvent::MouseButtonRelease, Qt::RightButton}})
            send(patch->layoutWindow().surface(), type, button, at);
        return *offered;
    };

    const int32_t from = m.fixtureStartChannel[size_t(first)], to = m.fixtureStartChannel[size_t(first + 1)];
    // Both heads share the profile, so the first one's channel count serves for the second as
    // well.
    const int32_t count = m.lightClass(m.fixtureLightClass[size_t(first)]).ChannelsUsed;
    int32_t movements = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Each source channel gets its own non-zero level (10, 11, 12 and so on) and the target
        // starts at 0, so a skipped channel and one pasted from the wrong place both show.
        m.channelOutput[size_t(from + i)] = 10 + i;
        m.channelOutput[size_t(to + i)] = 0;
        movements += panOrTilt(m, from + i) ? 1 : 0;
    }
    // Without a movement channel the paste "w/o Pan&Tilt" could not be told from the plain one.
    ASSERT_GT(movements, 0) << "the head has pan and tilt channels";

    EXPECT_EQ(popUp(first, "Copy", "Copy Fixture Scene"),
              (QStringList{"Copy Fixture Scene", "Copy Fixture Sequence"}));
    EXPECT_EQ(popUp(first + 1, "Paste", "Paste Fixture Scene w/o Pan&Tilt"),
              (QStringList{"Paste Fixture Scene", "Paste Fixture Scene w/o Pan&Tilt", "Paste Fixture Sequence",
                           "Paste Fixture Sequence w/o Pan/Tilt"}));
    // The fourth channel, for example, must read 13 on the second head, or still 0 if it is a pan
    // or tilt channel.
    for (int32_t i = 0; i < count; ++i)
        EXPECT_EQ(m.channelOutput[size_t(to + i)], panOrTilt(m, to + i) ? 0 : 10 + i) << "channel " << i + 1;

    // The sequence paste asks where the copied steps start.
    popUp(first, "Copy", "Copy Fixture Sequence");
    // Queued before the paste, because the question comes up while the menu entry is being carried
    // out.
    promptsOf(s).answers.push_back(msgBox::No);
    popUp(first + 1, "Paste", "Paste Fixture Sequence");
    EXPECT_TRUE(promptsOf(s).messages.contains("Would you like to paste Sequence starting on current step?"))
        << promptsOf(s).messages.join('|').toStdString();
}

TEST(PageToolsConsole, groupButtonsThenADragOnThePageDrawAGroupItsEdgeWidensAndResetPageForgets) {
    QTemporaryDir dir;
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Groups.YCF")));
    Shell& s = c->shell();
    const QString page = runningDesk::showFirstPage(s);
    ASSERT_FALSE(page.isEmpty());
    frmTop* top = loadedForm<frmTop>();
    frmSequenceShortcuts* pages = loadedForm<frmSequenceShortcuts>();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(pages, nullptr);
    QWidget* area = pages->pageArea();
    const QString settings = shortcutFiles::pageSettingsFile(page);
    auto stored = [&](const char* key) {
        return miscGlobalFunctions::readIniValue(settings, QStringLiteral("1"), QString::fromLatin1(key), "<none>");
    };

    top->cmdCreateButtonGroup->click();
    EXPECT_EQ(top->cmdCreateButtonGroup->text(), "Click on Page");
    // The colour and the name are queued before the drag, since drawing the group asks for them.
    promptsOf(s).colours.push_back(0x0000FF);
    promptsOf(s).inputs.push_back(QStringLiteral("Reds"));
    // Pressed at (100, 60) pixels, 15 twips each, snapped to 0.04 inch: (1508, 928) twips.
    send(area, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(100, 60));
    send(area, QEvent::MouseMove, Qt::LeftButton, QPoint(200, 150));
    send(area, QEvent::MouseMove, Qt::LeftButton, QPoint(300, 200));
    send(area, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(300, 200));
    // 0.04 inch is 58 twips when rounded: 1500 goes to 26 x 58 = 1508 and 900 to 16 x 58 = 928.
    // The release point is not snapped, so the width is 300 x 15 - 1508 = 2992 and the height 200
    // x 15 - 928 = 2072.
    EXPECT_EQ(stored("left"), "1508");
    EXPECT_EQ(stored("top"), "928");
    EXPECT_EQ(stored("width"), "2992");
    EXPECT_EQ(stored("height"), "2072");
    EXPECT_EQ(stored("name"), "Reds");
    EXPECT_EQ(top->cmdCreateButtonGroup->text(), "Create Group");
    auto* shape = area->findChild<QFrame*>(QStringLiteral("shpGroup1"));
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->isVisible());
    // Twips back to pixels with the fraction dropped: 1508 / 15 gives 100, 928 / 15 gives 61, 2992
    // / 15 gives 199 and 2072 / 15 gives 138.
    EXPECT_EQ(shape->geometry(), QRect(100, 61, 199, 138));
    EXPECT_TRUE(pages->groupDimmer(1)->isVisible());
    auto* name = area->findChild<QLabel*>(QStringLiteral("lblMaster1"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Reds");

    // Its right edge, dragged further right, widens it.
    send(area, QEvent::MouseMove, Qt::NoButton, QPoint(299, 120));
    // The right edge lies at 100 + 199 = 299, and hovering there without a button already shows
    // the resize cursor.
    EXPECT_EQ(area->cursor().shape(), Qt::SizeHorCursor);
    send(area, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(299, 120));
    send(area, QEvent::MouseMove, Qt::LeftButton, QPoint(400, 120));
    send(area, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(400, 120));
    // The left edge stays at 1508, so the new width is 400 x 15 - 1508 = 4492 twips, shown as 299
    // pixels.
    EXPECT_EQ(stored("width"), "4492");
    EXPECT_EQ(shape->width(), 299);

    // "Reset Page" asks, then the page has no group.
    top->cmdResetPage->click();
    EXPECT_EQ(promptsOf(s).messages.last(),
              "Are you sure you want to clean this page. This action will reset all button positions and delete "
              "button groups.");
    EXPECT_EQ(stored("width"), "<none>");
    // The same frame is looked at again, so the reset hides it and does not delete it.
    EXPECT_FALSE(shape->isVisible());
}

TEST(PageToolsConsole, theGroupMenusCreateNewButtonOpensTheStartWizard) {
    QTemporaryDir dir;
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Wizard.YCF")));
    Shell& s = c->shell();
    ASSERT_FALSE(runningDesk::showFirstPage(s).isEmpty());
    QWidget* area = loadedForm<frmSequenceShortcuts>()->pageArea();
    // Queued first, because the context menu event below opens the menu and the choice is made
    // while it is up.
    chooseInPopup(QStringLiteral("Create New Button"));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(50, 50), area->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(area, &menu);
    const frmStartWizard* wizard = loadedForm<frmStartWizard>();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
}

// Builds its desk by hand, because the fake drives and the fake arrival notice must be among the
// services before the desk takes them over.
TEST(PageToolsConsole, aDrivePluggedInOffersTheRestoreWithoutStoppingTheOutput) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    PlatformServices services = runningDesk::scriptedServices();
    services.deviceArrival = std::make_unique<FakeDeviceArrival>();
    services.files = std::make_unique<FakeFileSystem>();
    auto c = std::make_unique<console::Desk>(dir.path(), std::move(services));
    c->start();
    QApplication::processEvents();
    Shell& s = c->shell();
    // The file name the save asks for; it must be queued before saveConfiguration.
    promptsOf(s).files.push_back(dir.filePath(QStringLiteral("Drives.YCF")));
    ASSERT_TRUE(s.show().saveConfiguration(false, true, false));
    ASSERT_FALSE(runningDesk::showFirstPage(s).isEmpty());
    auto& arrival = static_cast<FakeDeviceArrival&>(*s.deviceArrival());
    auto& files = static_cast<FakeFileSystem&>(s.files());
    auto& timers = static_cast<FakeTimerFactory&>(s.timers());
    TickTimer& tick = s.engine<PlaybackFrame>().HiResTimer1();
    ASSERT_TRUE(tick.enabled());

    files.addDrive(QStringLiteral("Stick"));
    // Timers made from here on belong to the arrival, which keeps the search below from picking up
    // an older one.
    const size_t timersBefore = timers.created.size();
    arrival.arrive(DeviceArrival::Kind::other);
    EXPECT_TRUE(tick.enabled()) << "a memory stick does not hold the output";
    // The desktop mounts the drive meanwhile.
    FakeTickTimer* wait = nullptr;
    // The wait is recognised by its interval, and the last match among the new timers is taken.
    for (size_t i = timersBefore; i < timers.created.size(); ++i)
        if (timers.created[i]->interval() == DmxOutput::arrivalDelayMs) wait = timers.created[i];
    ASSERT_NE(wait, nullptr);
    // Fired by hand, so the delay passes without the test waiting for it.
    wait->fire();
    frmDriveDir* restore = loadedForm<frmDriveDir>();
    ASSERT_NE(restore, nullptr);
    EXPECT_TRUE(restore->isVisible());
    EXPECT_EQ(restore->myMode, "Restore");
    ASSERT_EQ(restore->cmdDrive.size(), 2u); // the heading and the stick
    EXPECT_EQ(restore->cmdDrive[1]->text(), files.attached.back().name);
}
