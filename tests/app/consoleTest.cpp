// The console as the program starts it: the wiring of src/app on a temporary
// program folder, its windows opened from the menus and the toolbar.

#include "app/console.h"
#include "console/ui/ConsoleBand.h"
#include "runningDesk.h"
#include "control/ui/frmDmxInput.h"
#include "shell/services/dmxInputService.h"
#include "shell/services/webRemoteService.h"
#include "audio/ui/BeatDetect.h"
#include "effects/ui/dialogFileShapes.h"
#include "effects/ui/ShapeGeneratorWin.h"
#include "effects/ui/frmEditStrobeChannels.h"
#include "effects/ui/frmFogControl.h"
#include "visualizer/ui/pellamVisualizerForm.h"
#include "shell/ui/programWindows.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/userModes.h"
#include "patch/ui/frmPatchDetails.h"
#include "matrix/ui/frmBrumalMatrix.h"
#include "masters/ui/MasterFader.h"
#include "effects/ui/frmStrobe.h"
#include "shell/services/audioService.h"
#include "shell/ui/windowPlaces.h"
#include "effects/ui/frmRGBEditor.h"
#include "masters/ui/Submaster.h"
#include "masters/ui/frmTop.h"
#include "patch/ui/NewWhat.h"
#include "output/ui/Dmxrecord.h"
#include "output/ui/frmDmxTiming.h"
#include "platform/backgroundWork.h"
#include "platform/artNetSender.h"
#include "platform/clock.h"
#include "platform/deviceArrival.h"
#include "platform/fileSystem.h"
#include "platform/ftdiPort.h"
#include "platform/midiPorts.h"
#include "platform/monitors.h"
#include "platform/portIo.h"
#include "platform/tickTimer.h"
#include "platform/waveInput.h"
#include "platform/httpDownload.h"
#include "platform/systemPower.h"
#include "output/ui/frmDmxOutDisplay.h"
#include "patch/layoutEngine.h"
#include "patch/ui/FixtureList.h"
#include "patch/popupAnswer.h"
#include "patch/ui/fixture.h"
#include "patch/ui/fixtureIconWidget.h"
#include "patch/ui/frmFixtureProperties.h"
#include "patch/ui/layoutWindowService.h"
#include "playback/playbackEngine.h"
#include "playback/ui/frmPlayBackControl.h"
#include "playback/ui/frmPlayBackManager.h"
#include "presets/ui/frmAddPreset.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/frmShowPresetData.h"
#include "profiles/ui/Light_Editor.h"
#include "scheduler/ui/Scheduler.h"
#include "scheduler/ui/frmTimeLine.h"
#include "scheduler/ui/frmMediaPlayer.h"
#include "shell/services/consoleService.h"
#include "shell/services/effectsService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/matrixService.h"
#include "shell/services/outputService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/profilesService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/services/supportService.h"
#include "platform/prompts.h"
#include "shell/programVersion.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmKeyPad.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "shortcuts/ui/masterShortcutWindows.h"
#include "shortcuts/ui/sequenceProperties.h"
#include "show/ui/Options.h"
#include "show/ui/frmBackupRestore.h"
#include "support/fakePlatform.h"
#include "support/fakeMidiPorts.h"
#include "support/fakeSystemPower.h"
#include "support/ui/Dialog.h"
#include "support/ui/DialogConfirm.h"
#include "support/ui/frmStartWizard.h"
#include "shortcuts/ui/frmSequenceWizard.h"
#include "show/showTestSupport.h"
#include "support/layoutCheck.h"
#include "shell/ui/firstStartScreen.h"
#include "shell/ui/windowFunctions.h"
#include "platform/placementStore.h"
#include "shell/settingsKeys.h"

#include <QTextBrowser>
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QHash>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include "support/fakeArtNet.h"

#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <typeinfo>
#include <unistd.h>

namespace {

// The running console on a temporary program folder, with the shared
// scripted services (tests/app/runningDesk.h): the operator's questions
// scripted (a modal box would wait for ever offscreen), timers that tick and a
// clock that moves only when a test says so, and no devices of the computer.
struct RunningConsole {
    QTemporaryDir dir;
    std::unique_ptr<console::Desk> c;
    explicit RunningConsole(PlatformServices services = runningDesk::scriptedServices()) {
        EXPECT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
        c = std::make_unique<console::Desk>(dir.path(), std::move(services));
        c->start();
        QApplication::processEvents();
    }
    FakePrompts& prompts() { return static_cast<FakePrompts&>(c->shell().prompts()); }
};

template <typename S> bool registered(Shell& s) { return typeid(s.service<S>()) != typeid(S); }

QList<QWidget*> visibleWindows() {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) out << w;
    return out;
}

// The frame shown with playback 1's window in it.
frmPlayBackControl* showPlaybackWindow1(Shell& s) {
    auto& frame = form<frmPlayBackManager>();
    frame.show();
    s.playback().clkAddPlaybackControl(1, false, true, false);
    return frame.playbackWindow(1);
}

} // namespace

TEST(Console, registersTheServicesOfEveryBuiltSubsystem) {
    RunningConsole r;
    Shell& s = r.c->shell();
    EXPECT_TRUE(registered<MainWindowService>(s));
    EXPECT_TRUE(registered<OutputService>(s));
    EXPECT_TRUE(registered<PlaybackService>(s));
    EXPECT_TRUE(registered<EffectsService>(s));
    EXPECT_TRUE(registered<ShowService>(s));
    EXPECT_TRUE(registered<ShortcutsService>(s));
    EXPECT_TRUE(registered<ProfilesService>(s));
    EXPECT_TRUE(registered<MatrixService>(s));
    EXPECT_TRUE(registered<PresetsService>(s));
    EXPECT_TRUE(registered<DmxInputService>(s));
    EXPECT_TRUE(registered<WebRemoteService>(s));
    EXPECT_TRUE(s.output().hasWindows());
    EXPECT_TRUE(s.effects().hasFogWindow());
}

namespace {

// The lines a window shows: its title, its visible labels, buttons and group
// titles, the rows of its lists and tables and the entries of its menus.
QStringList linesShown(QWidget* w) {
    QStringList out{w->windowTitle()};
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w)) out << l->text();
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(w)) out << b->text();
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        if (g->isVisibleTo(w)) out << g->title();
    for (QListWidget* list : w->findChildren<QListWidget*>())
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    for (QTableWidget* t : w->findChildren<QTableWidget*>()) {
        for (int c = 0; c < t->columnCount(); ++c)
            if (t->horizontalHeaderItem(c)) out << t->horizontalHeaderItem(c)->text();
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (t->item(r, c)) out << t->item(r, c)->text();
    }
    for (QMenuBar* bar : w->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions()) out << a->text();
    for (QMenu* m : w->findChildren<QMenu*>())
        for (QAction* a : m->actions()) out << a->text();
    return out;
}

// What one menu entry must do. An entry opens a window of its own, named by
// its class, that shows a given line; or it opens none and asks for a file
// (the dialog's title), asks or tells the operator something (the message),
// or opens a page of the desktop.
struct MenuRow {
    enum Kind { Opens, AsksForFile, Says, HandsToDesktop };
    QString entry;
    Kind kind = Opens;
    QString expected; // the line shown, the dialog's title or the message
    std::function<QWidget*()> window{};
    int answer = msgBox::Cancel; // the answer to a question, so nothing is done
};

template <typename W> MenuRow opens(const char* entry, const char* line) {
    return {QString::fromUtf8(entry), MenuRow::Opens, QString::fromUtf8(line),
            [] { return static_cast<QWidget*>(loadedForm<W>()); }};
}
MenuRow opens(const char* entry, const char* line, std::function<QWidget*()> window) {
    return {QString::fromUtf8(entry), MenuRow::Opens, QString::fromUtf8(line), std::move(window)};
}
MenuRow asksForFile(const char* entry, const char* title) {
    return {QString::fromUtf8(entry), MenuRow::AsksForFile, QString::fromUtf8(title)};
}
MenuRow says(const char* entry, const char* message, int answer = msgBox::Cancel) {
    return {QString::fromUtf8(entry), MenuRow::Says, QString::fromUtf8(message), {}, answer};
}
// The entry hands a file of the program folder (its path relative to it) to the desktop.
MenuRow handsToDesktop(const char* entry, const char* file) {
    return {QString::fromUtf8(entry), MenuRow::HandsToDesktop, QString::fromUtf8(file)};
}

// The windows that stand over the top bar or the console band on purpose,
// by class, with the reason their own placing rule gives for it. None does
// at present: the rules that put windows there (the palette under the top
// bar, the fog and audio trigger windows at the screen's top) were mended to
// stand under the band. A new one needs its row and reason here.
const QHash<QString, QString>& placedOverTheBars() {
    static const QHash<QString, QString> placed;
    return placed;
}

std::string rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A window as the operator finds it: inside the screen's available area,
// clear of the top bar and the console band (unless its place is theirs by
// purpose), and nothing in it cut.
void expectSeenWhole(QWidget* w, const QString& how) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = w->frameGeometry();
    const QString name = QString::fromLatin1(w->metaObject()->className());
    const std::string where = how.toStdString() + " (" + name.toStdString() + " at " + rectText(frame) + ")";
    EXPECT_TRUE(area.contains(frame)) << where << " is not inside the screen " << rectText(area);
    for (const char* bar : {"frmTop", "Main"}) {
        const QWidget* b = miscGlobalFunctions::topLevelWindow(QString::fromLatin1(bar));
        if (b && b != w && b->isVisible() && !placedOverTheBars().contains(name)) {
            EXPECT_FALSE(frame.intersects(b->frameGeometry())) << where << " covers " << bar;
        }
    }
    EXPECT_EQ(layoutCheck::problems(*w).join(QLatin1Char('\n')).toStdString(), "") << where;
}

// One of the top bar's pop-up menus by its title.
QMenu* topBarMenu(const QString& title) {
    if (frmTop* top = loadedForm<frmTop>())
        for (QMenu* m : top->findChildren<QMenu*>())
            if (m->title() == title) return m;
    return nullptr;
}

// The menus an operator reaches: the main window's menu bar and the top
// bar's pop-up menus.
QList<QMenu*> consoleMenus(Main& main) {
    QList<QMenu*> out;
    for (QAction* top : main.menuBar()->actions())
        if (top->menu()) out << top->menu();
    for (const char* title : {"Patch Menu", "Help Menu"})
        if (QMenu* m = topBarMenu(QString::fromUtf8(title))) out << m;
    return out;
}

} // namespace

// Every menu entry, walked as the operator finds it, opens the window it
// names and that window shows its own content, on the screen, clear of the
// top bar and the console band and with nothing cut; an entry that opens no
// window asks or says what it does. An enabled entry without a row fails: a
// new entry needs its row here. The console runs on the fake timers and
// clock, on a screen of 1366x768 and once more of 1920x1080 (tests/app).
TEST(Console, everyMenuEntryOpensItsOwnWindow) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(screen.width(), 1366) << "run through ctest: the console needs a screen of 1366x768 at least";
    ASSERT_GE(screen.height(), 768) << "run through ctest: the console needs a screen of 1366x768 at least";
    RunningConsole r;
    Shell& s = r.c->shell();
    Main& main = r.c->mainWindow();
    patchFixtures(s.state, s.state.lightClassCount + 1, QStringLiteral("Menu Par"),
                  {QStringLiteral("dimmer"), QStringLiteral("red")}, 1, 1);
    s.patch().layoutFixtures(1, s.state.fixtureCount, false);
    // No interface is open: the timing editor says why it cannot open. It
    // opens once one is.
    main.updateMenuStates();
    EXPECT_FALSE(main.menuEntry(QStringLiteral("DMX512 Timing"))->isEnabled());
    EXPECT_EQ(main.menuEntry(QStringLiteral("DMX512 Timing"))->toolTip(), QStringLiteral("No DMX interface is open"));
    runningDesk::attachInterface(s);
    main.updateMenuStates();
    auto& patch = dynamic_cast<LayoutWindowService&>(s.patch());

    const std::vector<MenuRow> rows = {
        // File
        asksForFile("Load Configuration", "Load Show / Configuration"),
        asksForFile("Save Configuration", "Name and Save Show/Configuration File"),
        opens<DialogConfirm>("Clear Configuration / Start New Show",
                             "Are you sure you want to Clear Loaded Configuration/Show and Start a New "
                             "Configuration/Show?"),
        says("Backup Current configuration", "Backup was successful.  Refer to help file to restore back ups."),
        says("Shut Down Computer", "ARE YOU SURE YOU WANT TO SHUT DOWN THE COMPUTER?", msgBox::No),
        asksForFile("Save Workspace", "Save Workspace"),
        asksForFile("Load Workspace", "Load Workspace"),
        opens<About>("Credits", "Copyright (C) the VarnelDMX developers. All rights reserved."),
        // Preferences
        opens<Options>("Main Desk", "Change Password"),
        opens<DialogConfirm>("Reset Strobe Minimums",
                             "Are you sure you want to reset both Intensity and Rate Minimums to 0"),
        // Advanced
        opens<frmDmxOutDisplay>("Dmx Output Window", "100"),
        opens<NewWhat>("DMX Channel Configuration", "Change Start Channel!"),
        opens<frmPatchDetails>("Patch List", "Menu Par 1"),
        opens<frmDmxTiming>("DMX512 Timing", "Use DMX Standard Default Settings"),
        opens<Dmxrecord>("DMX Record", "Start Recording"),
        opens<frmRGBEditor>("L.E.D. / RGB Editor", "Create Chase"),
        opens<frmBrumalMatrix>("Brumal Matrix ", "Select Matrix Here"),
        opens<ShapeGeneratorWin>("Advanced FX Tool", "Channel Chase EFX"),
        opens<Scheduler>("TimeLine Button Scheduler", "Relative Time:"),
        // It asks for the schedule it shows; cancelled, it shows none.
        opens<frmTimeLine>("TimeLine Editor", "Brumal Timeline Show Tool"),
        says("Assign Schedule Shortcut", "Schedule shortcut number (1 to 256)"),
        // Windows
        opens<Light_Editor>("Fixture Editor", "Test Fixture Profile"),
        opens("Fixture List", "Menu Par 1", [&patch] { return static_cast<QWidget*>(patch.loadedFixtureList()); }),
        opens("Fixture Layout", "Matrix", [&patch] { return static_cast<QWidget*>(patch.loadedLayoutWindow()); }),
        opens<frmPalettes>("Palettes", "Create New  Preset"),
        opens<frmSequenceShortcuts>("Sequence Shortcuts", "Add New Page"),
        opens<Shortcuts>("Master Sequence Shortcuts", "Sequence 1"),
        opens<ShortcutsDefined>("Keyboard Shortcut List", "A = Strobe All"),
        opens<Submaster>("Playback Submasters", "100%"),
        opens<MasterFader>("Grand Master", "Fade Out"),
        opens<frmFogControl>("Fog Controller", "Fog/Haze Controller"),
        opens<frmStrobe>("Strobe Controller", "Strobe Control"),
        opens<frmDmxInput>("DMX Input", "Start DMX Input"),
        // Borderless and black until a file plays: its pop-up menu is what it shows.
        opens<frmMediaPlayer>("Media Player", "Close Video Window"),
        opens<BeatDetect>("Audio Trigger", "Start Audio In"),
        opens<pellamVisualizerForm>("3D Viewer", "Room View and Fixture Positions"),
        opens<frmSequenceWizard>("Sequence Wizard", "~Sequence Wizard~"),
        // Sequence
        opens<DialogConfirm>("Clear Sequence / New Sequence ",
                             "Are you sure you want to clear Loaded Sequence and Release Current Playback?"),
        opens<sequenceProperties>("Save Sequence", "~Save Sequence Button~"),
        opens<sequenceProperties>("Save Sequence and View Sequence Information", "~Save Sequence Button~"),
        // Shapes
        asksForFile("Save current fixtures shape", "Save Sequence File"),
        opens<dialogFileShapes>("Apply saved shape to Selected Fixtures ( append to last step )",
                                "Apply Selected Shape"),
        opens<dialogFileShapes>("Apply saved shape to Selected fixtures ( start at current step )",
                                "Apply Selected Shape"),
        // The top bar's patch and help menus
        opens<Light_Editor>("Load / Patch New Fixture", "Test Fixture Profile"),
        opens<Light_Editor>("Edit Fixture", "Test Fixture Profile"),
        opens<Light_Editor>("Create New Fixture Profile", "Test Fixture Profile"),
        says("Product Website (Requires Internet Connection)", "No product website is set: ylc.ini [Update] Location."),
        handsToDesktop("Help", "Help/Help.htm"),
        says("Check For Update", "No update server is set: ylc.ini [Update] Location."),
    };

    // The loaded playbacks are listed by their captions: two shown, the
    // second in front; choosing the first brings it forward.
    frmPlayBackControl* first = showPlaybackWindow1(s);
    ASSERT_NE(first, nullptr);
    s.playback().clkAddPlaybackControl(2, false, true, false);
    auto& frame = form<frmPlayBackManager>();
    frame.mdiArea()->setActiveSubWindow(frame.subWindowOf(2));

    QStringList walked;
    for (QMenu* menu : consoleMenus(main)) {
        emit menu->aboutToShow(); // lists what is loaded, enables what can run
        for (QAction* entry : runningDesk::menuEntries(menu)) {
            const QString caption = entry->text();
            if (!entry->isEnabled()) {
                EXPECT_FALSE(entry->toolTip().isEmpty()) << caption.toStdString() << " is disabled without a reason";
                continue;
            }
            const auto* owner = qobject_cast<QMenu*>(entry->parent());
            if (owner && owner->title() == QStringLiteral("Loaded Playbacks")) {
                if (entry->data().toInt() != 1) continue;
                entry->trigger();
                EXPECT_EQ(frame.mdiArea()->activeSubWindow(), frame.subWindowOf(1)) << caption.toStdString();
                walked << QStringLiteral("Loaded Playbacks");
                continue;
            }
            walked << caption;
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const MenuRow& m) { return m.entry == caption; });
            if (row == rows.end()) {
                ADD_FAILURE() << "the menu entry \"" << caption.toStdString()
                              << "\" has no row: name the window it opens and a line it shows";
                continue;
            }
            // Tool windows shown by the start-up or the entries before are put
            // away first, so each entry has to show its own; the top bar, the
            // band and the frame stay, as they do for the operator.
            for (QWidget* w : visibleWindows())
                if (w != &main && w != &r.c->frame() && w != loadedForm<frmTop>()) w->hide();
            const QList<QWidget*> before = visibleWindows();
            const qsizetype messages = r.prompts().messages.size();
            const size_t files = r.prompts().fileRequests.size();
            const qsizetype handedOver = r.prompts().opened.size();
            r.prompts().answers.push_back(row->answer);
            entry->trigger();
            QApplication::processEvents();
            r.prompts().answers.clear();
            switch (row->kind) {
            case MenuRow::Opens: {
                QWidget* w = row->window();
                if (!w) {
                    ADD_FAILURE() << caption.toStdString() << " loaded no window of its class";
                    break;
                }
                EXPECT_TRUE(w->isVisible() && !before.contains(w)) << caption.toStdString() << " did not show it";
                EXPECT_TRUE(linesShown(w).contains(row->expected))
                    << caption.toStdString() << " shows " << linesShown(w).join(QLatin1Char('|')).toStdString();
                expectSeenWhole(w, caption);
                break;
            }
            case MenuRow::AsksForFile:
                ASSERT_EQ(r.prompts().fileRequests.size(), files + 1) << caption.toStdString();
                EXPECT_EQ(r.prompts().fileRequests.back().title, row->expected) << caption.toStdString();
                break;
            case MenuRow::Says:
                ASSERT_GT(r.prompts().messages.size(), messages) << caption.toStdString() << " said nothing";
                EXPECT_TRUE(r.prompts().messages[messages].startsWith(row->expected))
                    << caption.toStdString() << " said " << r.prompts().messages[messages].toStdString();
                break;
            case MenuRow::HandsToDesktop:
                ASSERT_EQ(r.prompts().opened.size(), handedOver + 1)
                    << caption.toStdString() << " said " << r.prompts().messages.mid(messages).join('|').toStdString();
                EXPECT_EQ(r.prompts().opened.back(), QUrl::fromLocalFile(r.dir.filePath(row->expected)));
                EXPECT_EQ(r.prompts().messages.size(), messages) << caption.toStdString();
                break;
            }
        }
    }
    // The dialogs the walked windows open, placed and captioned the same way:
    // each is checked once it is up (inside its own loop when it is modal)
    // and closed again.
    auto actionOf = [](QWidget* w, const QString& caption) -> QAction* {
        for (QMenu* m : w->findChildren<QMenu*>())
            for (QAction* a : m->actions())
                if (a->text() == caption) return a;
        return nullptr;
    };
    struct DialogRow {
        const char* name;
        std::function<void()> open;
        std::function<QWidget*()> dialog;
    };
    const DialogRow dialogs[] = {
        {"Create New Preset (the palette's Preset Menu)",
         [&] {
             s.presets().showPalettes();
             if (QAction* a = actionOf(loadedForm<frmPalettes>(),
                                      QStringLiteral("Add Preset on Current Palette From CURRENT Look")))
                 a->trigger();
         },
         [] { return static_cast<QWidget*>(loadedForm<frmAddPreset>()); }},
        {"text entry (a playback's Rename/Name Playback Alias)",
         [&] {
             if (QAction* a = actionOf(first, QStringLiteral("Rename/Name Playback Alias"))) a->trigger();
         },
         [] { return static_cast<QWidget*>(loadedForm<Dialog>()); }},
        {"confirmation (Clear Configuration / Start New Show)",
         [&] { main.menuEntry(QStringLiteral("Clear Configuration / Start New Show"))->trigger(); },
         [] { return static_cast<QWidget*>(loadedForm<DialogConfirm>()); }},
    };
    for (const DialogRow& d : dialogs) {
        for (QWidget* w : visibleWindows())
            if (w != &main && w != &r.c->frame() && w != loadedForm<frmTop>()) w->hide();
        bool seen = false;
        auto check = [&d, &seen] {
            QWidget* w = d.dialog();
            if (seen || !w || !w->isVisible()) return;
            seen = true;
            expectSeenWhole(w, QString::fromUtf8(d.name));
            w->close();
        };
        QTimer::singleShot(0, check); // a modal dialog's own loop runs it
        d.open();
        QApplication::processEvents();
        check();
        EXPECT_TRUE(seen) << d.name << " did not open";
    }

    // Every row names an entry the menus hold, and the loaded playbacks were there.
    for (const MenuRow& row : rows)
        EXPECT_TRUE(walked.contains(row.entry)) << "no menu entry \"" << row.entry.toStdString() << "\"";
    EXPECT_TRUE(walked.contains(QStringLiteral("Loaded Playbacks")));
    // The show dialog starts in the shows' own folder.
    const auto load = std::find_if(r.prompts().fileRequests.begin(), r.prompts().fileRequests.end(),
                                   [](const FileDialogRequest& q) { return q.title == "Load Show / Configuration"; });
    ASSERT_NE(load, r.prompts().fileRequests.end());
    EXPECT_EQ(QDir(load->folder).canonicalPath(), QDir(r.dir.filePath(QStringLiteral("Configurations"))).canonicalPath());
    // Nothing reached the computer's power.
    EXPECT_TRUE(static_cast<FakeSystemPower&>(*s.power()).requests.empty());
}

// The scheduler opens under the button pages, from the main window's left
// edge, 100 twips narrower than the screen and 0.23 of it high; pages down
// to the screen's bottom would put it below the screen, so it is held on
// the screen, clear of the top bar and the band.
TEST(Console, theSchedulerOpensUnderTheButtonPagesHeldOnTheScreen) {
    RunningConsole r(runningDesk::scriptedServices());
    Shell& s = r.c->shell();
    s.shortcuts().showShortcutPages();
    QApplication::processEvents();
    QWidget* pages = miscGlobalFunctions::topLevelWindow(QStringLiteral("frmSequenceShortcuts"));
    ASSERT_TRUE(pages && pages->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(pages->frameGeometry().bottom(), QGuiApplication::primaryScreen()->availableGeometry().bottom())
        << "the first screen puts the pages down to the bottom";
    // Opened twice: the second time it is shown already and only placed again.
    for (int i = 0; i < 2; ++i) r.c->mainWindow().menuEntry(QStringLiteral("TimeLine Button Scheduler"))->trigger();
    QApplication::processEvents();
    Scheduler* w = loadedForm<Scheduler>();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->width(), (screen.width() * 15 - 100) / 15);
    EXPECT_EQ(w->height(), std::max(int(screen.height() * 15 * 0.23) / 15, w->minimumSizeHint().height()));
    EXPECT_NEAR(w->frameGeometry().left(), r.c->mainWindow().frameGeometry().left(), 2) << "the main window's left";
    expectSeenWhole(w, QStringLiteral("TimeLine Button Scheduler"));
}

// A tool window without a place of its own opens clear of the top bar and
// the band, and after the operator moved and closed it, it comes back where
// it was left, unloaded in between or not.
TEST(Console, aToolWindowComesBackWhereTheOperatorLeftIt) {
    RunningConsole r(runningDesk::scriptedServices());
    Main& main = r.c->mainWindow();
    main.updateMenuStates();
    QAction* entry = main.menuEntry(QStringLiteral("Dmx Output Window"));
    ASSERT_TRUE(entry && entry->isEnabled());
    entry->trigger();
    QApplication::processEvents();
    frmDmxOutDisplay* w = loadedForm<frmDmxOutDisplay>();
    ASSERT_TRUE(w && w->isVisible());
    expectSeenWhole(w, QStringLiteral("Dmx Output Window"));
    const QPoint left = w->pos() + QPoint(-40, 25);
    w->move(left);
    w->close();
    unloadForm<frmDmxOutDisplay>();
    entry->trigger();
    QApplication::processEvents();
    w = loadedForm<frmDmxOutDisplay>();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->pos(), left);
}

// One version everywhere, the project's: the caption once the interfaces
// are open, the About box and the splash.
TEST(Console, theCaptionsAndTheAboutBoxShowTheOneVersionOfTheBuild) {
    RunningConsole r(runningDesk::scriptedServices());
    Shell& s = r.c->shell();
    runningDesk::attachInterface(s);
    QApplication::processEvents();
    const QString version = QStringLiteral(VARNEL_PROJECT_VERSION);
    EXPECT_TRUE(r.c->frame().windowTitle().contains(QLatin1Char(' ') + version + QStringLiteral(" || ")))
        << r.c->frame().windowTitle().toStdString();
    s.mainWindow().showAbout();
    ASSERT_NE(loadedForm<About>(), nullptr);
    EXPECT_EQ(loadedForm<About>()->lblVersion->text(), QStringLiteral("Version ") + version);
    EXPECT_EQ(form<frmSplash>().lblVersion->text(), QStringLiteral("Version ") + version);
    unloadForm<frmSplash>();
}

// The main window's and the frame's captions name the show in force, each
// in its own words, after a save under a name, a load and a new show.
TEST(Console, theCaptionsNameTheShowInForce) {
    PlatformServices services = runningDesk::scriptedServices();
    services.artNet = std::make_unique<FakeArtNetLayer>();
    RunningConsole r(std::move(services));
    Shell& s = r.c->shell();
    Main* main = loadedForm<Main>();
    ASSERT_NE(main, nullptr);
    s.output().openDmxInterfaces(); // as the start-up does, with no interface there
    const QString version = programVersion::text();
    auto captions = [&] { return (main->windowTitle() + QStringLiteral(" / ") + r.c->frame().windowTitle()).toStdString(); };
    auto both = [](const QString& band, const QString& frame) { return (band + QStringLiteral(" / ") + frame).toStdString(); };
    const QString noOutput = QStringLiteral("VarnelDMX Software No DMX Output ") + version + QStringLiteral(" || Show Name: ");
    const QString saved = QStringLiteral("VarnelDMX Software ") + version + QStringLiteral(" || Show Name: ");

    const QString roads = r.dir.filePath(QStringLiteral("Configurations/Roads.YCF"));
    const QString other = r.dir.filePath(QStringLiteral("Configurations/Other.YCF"));
    for (const QString& file : {roads, other}) {
        r.prompts().files.push_back(file);
        ASSERT_TRUE(s.show().saveConfiguration(false, true, false));
    }
    EXPECT_EQ(captions(), both(noOutput + QStringLiteral("Other"), saved + QStringLiteral("Other")));
    ASSERT_TRUE(s.show().loadTheConfiguration(false, roads));
    EXPECT_EQ(captions(), both(noOutput + QStringLiteral("Roads"), saved + QStringLiteral("Roads")));

    // A new show through its question, named in its save.
    s.support().confirmNewShow();
    DialogConfirm* confirm = loadedForm<DialogConfirm>();
    ASSERT_NE(confirm, nullptr);
    r.prompts().files.push_back(r.dir.filePath(QStringLiteral("Configurations/Premiere.YCF")));
    confirm->OKButton->click();
    EXPECT_EQ(captions(), both(noOutput + QStringLiteral("Premiere"),
                               QStringLiteral("VarnelDMX DMX Software ") + version +
                                   QStringLiteral(" || Show Name: Premiere")));

    // While Art-Net sends with no interface, both say so after a save under
    // a name and a load.
    s.output().setArtNetOutput(true);
    ASSERT_TRUE(s.output().artNetRunning()) << r.prompts().messages.join('|').toStdString();
    const QString artNet = QStringLiteral("Art-Net Output ") + version + QStringLiteral(" || Show Name: ");
    r.prompts().files.push_back(r.dir.filePath(QStringLiteral("Configurations/Third.YCF")));
    ASSERT_TRUE(s.show().saveConfiguration(false, true, false));
    EXPECT_EQ(captions(), both(QStringLiteral("VarnelDMX Software ") + artNet + QStringLiteral("Third"),
                               QStringLiteral("VarnelDMX Software ") + artNet + QStringLiteral("Third")));
    ASSERT_TRUE(s.show().loadTheConfiguration(false, roads));
    EXPECT_EQ(captions(), both(QStringLiteral("VarnelDMX Software ") + artNet + QStringLiteral("Roads"),
                               QStringLiteral("VarnelDMX Software ") + artNet + QStringLiteral("Roads")));
    s.output().setArtNetOutput(false);
}

TEST(Console, toolbarButtonsHavePicturesAndOpenTheirWindows) {
    RunningConsole r;
    frmPlayBackManager& frame = r.c->frame();
    ASSERT_TRUE(frame.isVisible());
    for (int index = 1; index <= 21; ++index) {
        if (index == 19) continue; // the spacer
        QAction* button = frame.toolbarButton(index);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull()) << index;
        if (!button->isEnabled()) {
            EXPECT_TRUE(button->toolTip().endsWith(QStringLiteral("(Not available yet)")));
        }
    }
    struct Case {
        int button;
        std::function<QWidget*()> window;
    };
    const Case cases[] = {
        {4, [] { return static_cast<QWidget*>(loadedForm<Light_Editor>()); }},
        {5, [] { return static_cast<QWidget*>(loadedForm<Main>()); }},
        {9, [] { return static_cast<QWidget*>(loadedForm<Shortcuts>()); }},
        {11, [] { return static_cast<QWidget*>(loadedForm<frmFogControl>()); }},
        {16, [] { return static_cast<QWidget*>(loadedForm<BeatDetect>()); }},
        {7, [] { return static_cast<QWidget*>(loadedForm<ShapeGeneratorWin>()); }},
        {8, [] { return static_cast<QWidget*>(loadedForm<frmPalettes>()); }},
        {12, [] { return static_cast<QWidget*>(loadedForm<Scheduler>()); }},
        {15, [] { return static_cast<QWidget*>(loadedForm<frmMediaPlayer>()); }},
        {18, [] { return static_cast<QWidget*>(loadedForm<frmSequenceWizard>()); }},
    };
    for (const Case& c : cases) {
        QAction* button = frame.toolbarButton(c.button);
        ASSERT_TRUE(button->isEnabled()) << c.button;
        button->trigger();
        QApplication::processEvents();
        ASSERT_NE(c.window(), nullptr) << c.button;
        EXPECT_TRUE(c.window()->isVisible()) << c.button;
    }
    // Buttons 9, 11 and 16 record the opened window.
    const QString ini = r.c->shell().iniFile();
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Shortcuts=True")));
    EXPECT_TRUE(text.contains(QStringLiteral("frmFogControl=True")));
    EXPECT_TRUE(text.contains(QStringLiteral("AudioTrigger=True")));
    // The 3D viewer is built.
    EXPECT_TRUE(frame.toolbarButton(17)->isEnabled());
}

// The tool windows the toolbar opens stand above the others from then on;
// the fixture editor, opened to work in beside them, does not.
TEST(Console, theToolbarsToolWindowsStayAboveTheOthers) {
    RunningConsole r;
    frmPlayBackManager& frame = r.c->frame();
    const struct {
        int button;
        const char* window;
        bool onTop;
    } cases[] = {{6, "FixtureList", true}, {8, "frmPalettes", true}, {9, "Shortcuts", true},
                 {10, "Submaster", true},  {11, "frmFogControl", true}, {16, "BeatDetect", true},
                 {20, "MasterFader", true}, {4, "Light_Editor", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QAction* button = frame.toolbarButton(c.button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->trigger();
        QApplication::processEvents();
        const QWidget* w = miscGlobalFunctions::topLevelWindow(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
    }
}

// On the first start's new show, opening a window from the toolbar and
// closing it again changes nothing of the show, so the quit asks no save
// question for it; the fixture editor alone marks the show as changed when
// it opens, whatever it is then used for.
TEST(Console, openingAndClosingToolbarWindowsLeavesTheShowUnchanged) {
    RunningConsole r;
    Shell& s = r.c->shell();
    frmPlayBackManager& frame = r.c->frame();
    ASSERT_FALSE(s.state.showChanged) << "the first start's new show";
    const struct {
        int button;
        bool marks;
    } cases[] = {{6, false},  {7, false},  {8, false},  {9, false},  {10, false}, {11, false}, {12, false},
                 {14, false}, {15, false}, {16, false}, {17, false}, {18, false}, {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        s.state.showChanged = false;
        const QList<QWidget*> before = visibleWindows();
        QAction* button = frame.toolbarButton(c.button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->trigger();
        QApplication::processEvents();
        const bool opened = s.state.showChanged;
        for (QWidget* w : visibleWindows())
            if (!before.contains(w)) w->close();
        QApplication::processEvents();
        EXPECT_EQ(opened, c.marks) << "opened";
        EXPECT_EQ(s.state.showChanged, c.marks) << "closed";
    }
}

TEST(Console, showCommandsReachTheShow) {
    RunningConsole r;
    Main& main = r.c->mainWindow();
    main.updateMenuStates();
    const QString file = r.dir.filePath(QStringLiteral("menu.ycf"));
    const size_t asked = r.prompts().fileRequests.size(); // the start-up may have asked for a show
    r.prompts().files.push_back(file);
    main.menuEntry(QStringLiteral("Save Configuration"))->trigger();
    EXPECT_TRUE(QFile::exists(file)) << r.prompts().messages.join(QLatin1Char('|')).toStdString();
    // A cancelled open dialog loads nothing.
    main.menuEntry(QStringLiteral("Load Configuration"))->trigger();
    EXPECT_EQ(r.prompts().fileRequests.size(), asked + 2);
    EXPECT_EQ(r.c->shell().show().showFileName(), QStringLiteral("menu.ycf"));
}

TEST(Console, aLoadedShowReplacesTheIconsAndTheFixtureList) {
    RunningConsole r;
    Shell& s = r.c->shell();
    ChannelModel& m = s.state;
    const QStringList par{QStringLiteral("dimmer"), QStringLiteral("red"), QStringLiteral("green"),
                          QStringLiteral("blue")};
    patchFixtures(m, 1, QStringLiteral("Par"), par, 1, 3);
    const QString file = r.dir.filePath(QStringLiteral("small.YCF"));
    r.prompts().files.push_back(file);
    ASSERT_TRUE(s.show().saveConfiguration(false, true, false))
        << r.prompts().messages.join(QLatin1Char('|')).toStdString();
    // A larger rig on the layout and in the list before the load.
    patchFixtures(m, 2, QStringLiteral("Dim"), {QStringLiteral("dimmer")}, 100, 5);
    s.patch().layoutFixtures(1, m.fixtureCount, false);
    s.patch().reloadFixtureList();
    ASSERT_EQ(layoutEngine().iconCount(), 9);
    form<frmShowPresetData>().show(); // the old show's preset data

    ASSERT_TRUE(s.show().loadTheConfiguration(false, file));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m.fixtureCount, 3);
    EXPECT_EQ(layoutEngine().iconCount(), 4);
    EXPECT_EQ(s.patch().fixtureIconName(3), QStringLiteral("Par 3"));
    auto* patch = dynamic_cast<LayoutWindowService*>(&s.patch());
    ASSERT_NE(patch, nullptr);
    ASSERT_NE(patch->loadedFixtureList(), nullptr);
    EXPECT_EQ(patch->loadedFixtureList()->List1->count(), 3);
    ASSERT_NE(patch->loadedLayoutWindow(), nullptr);
    EXPECT_TRUE(patch->loadedLayoutWindow()->isVisible()); // programming mode after a load
    EXPECT_EQ(loadedForm<frmShowPresetData>(), nullptr);
}

// A show load makes the group menu again: no group of the loaded show is
// ticked, though the group ticked before had the same number.
TEST(Console, aLoadedShowTicksNoGroup) {
    RunningConsole r;
    Shell& s = r.c->shell();
    ChannelModel& m = s.state;
    patchFixtures(m, 1, QStringLiteral("Dim"), {QStringLiteral("dimmer")}, 1, 2);
    m.tables.groupNames[0] = QStringLiteral("Left");
    m.tables.groupMembers[0] = QStringLiteral("1,");
    m.tables.groupNames[1] = QStringLiteral("Right");
    m.tables.groupMembers[1] = QStringLiteral("2,");
    const QString file = r.dir.filePath(QStringLiteral("groups.YCF"));
    r.prompts().files.push_back(file);
    ASSERT_TRUE(s.show().saveConfiguration(false, true, false));
    s.patchGroups().selectGroup(2, false);
    ASSERT_EQ(s.patchGroups().tickedGroup(), 2);

    ASSERT_TRUE(s.show().loadTheConfiguration(false, file));
    EXPECT_EQ(s.patchGroups().tickedGroup(), 0);
}

TEST(Console, openedWindowsKeepTheirControlsApart) {
    RunningConsole r;
    Shell& s = r.c->shell();
    s.output().showOutputMonitor();
    s.output().showDmxRecord();
    s.effects().showFogControl();
    s.shortcuts().showShortcutPages();
    s.shortcuts().showMasterShortcuts();
    s.shortcuts().showKeyList();
    s.profiles().showProfileEditor();
    // The timing editor of an interface that is not open shows its last times.
    form<frmDmxTiming>().show();
    // The profile editor with a channel picked: its range editor is shown.
    Light_Editor& editor = *loadedForm<Light_Editor>();
    editor.New_fixture_Click();
    editor.txtFields[0]->setText(QStringLiteral("4"));
    editor.LoadLightGrid_Click(1);
    ASSERT_TRUE(editor.rangeEditor->isVisible());
    ASSERT_TRUE(editor.List1->isVisible());
    QApplication::processEvents();

    // A playback window of the frame.
    s.playback().clkAddPlaybackControl(1, false, true, false);
    QApplication::processEvents();
    const auto playbackWindows = r.c->frame().findChildren<frmPlayBackControl*>();
    ASSERT_FALSE(playbackWindows.isEmpty());
    // The top bar, and the playback faders with the strip of that playback.
    s.masters().showPlaybackFaders();
    ASSERT_NE(loadedForm<Submaster>(), nullptr);
    ASSERT_FALSE(loadedForm<Submaster>()->strips.empty());

    const std::vector<QWidget*> windows{loadedForm<frmDmxOutDisplay>(), loadedForm<Dmxrecord>(),
                                        loadedForm<frmFogControl>(),    loadedForm<frmSequenceShortcuts>(),
                                        loadedForm<Shortcuts>(),        loadedForm<ShortcutsDefined>(),
                                        loadedForm<frmDmxTiming>(),     &editor,
                                        &r.c->frame(),                  &r.c->mainWindow(),
                                        playbackWindows.front(),        loadedForm<frmTop>(),
                                        loadedForm<Submaster>()};
    for (QWidget* w : windows)
        for (int points : {9, 14}) {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(layoutCheck::problemsAtFontSize(*w, points).join(QLatin1Char('\n')).toStdString(), "")
                << w->metaObject()->className() << " at " << points << " pt";
        }
    // The range editor stays clear of the channel grid.
    const QRect grid = editor.LoadLightGrid->geometry();
    for (QWidget* w : std::initializer_list<QWidget*>{editor.from, editor.too, editor.values, editor.List1})
        EXPECT_FALSE(QRect(w->mapTo(editor.centralWidget(), QPoint(0, 0)), w->size()).intersects(grid));
}

// The fog and audio trigger windows stand on the strobe window's row whether
// or not the strobe window was opened: opening one makes the strobe window,
// not shown, where its own rule puts it (here under the fixture list, low on
// the screen), and follows it as far as the screen allows; neither opens at
// the top of the tool area.
TEST(Console, theFogAndAudioTriggerWindowsStandOnTheStrobeWindowsRow) {
    RunningConsole r;
    Shell& s = r.c->shell();
    s.patchLayout().showFixtureList();
    QApplication::processEvents();
    s.effects().showFogControl();
    s.audio().showAudioTrigger();
    QApplication::processEvents();
    const frmStrobe* strobe = loadedForm<frmStrobe>();
    ASSERT_NE(strobe, nullptr) << "the strobe window was not made";
    EXPECT_FALSE(strobe->isVisible());
    const int row = windowPlaces::frameOf(strobe).top();
    EXPECT_GT(row, windowPlaces::toolArea().top());
    for (const QWidget* w : {static_cast<const QWidget*>(loadedForm<frmFogControl>()),
                             static_cast<const QWidget*>(loadedForm<BeatDetect>())}) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
        // Taller than the room under the row, it stands as low as the screen allows.
        const QRect f = windowPlaces::frameOf(w);
        EXPECT_EQ(f.top(), std::min(row, windowPlaces::availableArea().bottom() + 1 - f.height()))
            << w->metaObject()->className();
    }
}

// Programming mode puts the fixture list away and shows the palette and the
// layout side by side, clear of the top bar and the band (GO and REC in
// sight), the palette half the screen high where the room under the band
// holds that; playback mode leaves the list put away until the operator
// shows it again, and it comes back to its place.
TEST(Console, theTopBarsModesKeepTheBandInSightAndPutTheFixtureListAway) {
    RunningConsole r;
    Shell& s = r.c->shell();
    auto* patch = dynamic_cast<LayoutWindowService*>(&s.patch());
    ASSERT_NE(patch, nullptr);
    s.patch().showFixtureList();
    ASSERT_TRUE(patch->loadedFixtureList()->isVisible());
    const QRect listPlace = patch->loadedFixtureList()->frameGeometry();
    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);
    top->cmdProgramingMode->click();
    QApplication::processEvents();
    ASSERT_NE(patch->loadedFixtureList(), nullptr); // hidden, not unloaded
    EXPECT_FALSE(patch->loadedFixtureList()->isVisible());
    EXPECT_TRUE(patch->loadedLayoutWindow()->isVisible());
    frmPalettes* palette = loadedForm<frmPalettes>();
    ASSERT_TRUE(palette && palette->isVisible());
    ConsoleBand* band = ConsoleBand::shown();
    ASSERT_NE(band, nullptr);
    for (QPushButton* b : {band->BTON, band->bt_store}) { // GO and REC
        const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
        EXPECT_FALSE(palette->frameGeometry().intersects(onScreen)) << b->text().toStdString();
        EXPECT_FALSE(patch->loadedLayoutWindow()->frameGeometry().intersects(onScreen)) << b->text().toStdString();
    }
    expectSeenWhole(palette, QStringLiteral("Programming Mode"));
    const QRect area = windowPlaces::availableArea();
    const int room = area.bottom() - r.c->mainWindow().frameGeometry().bottom();
    ASSERT_GT(room, area.height() / 2) << "the room under the band holds half the screen";
    EXPECT_EQ(palette->frameGeometry().height(), area.height() / 2);
    EXPECT_FALSE(palette->frameGeometry().intersects(patch->loadedLayoutWindow()->frameGeometry()))
        << "the palette and the layout side by side: " << rectText(palette->frameGeometry()) << " and " << rectText(patch->loadedLayoutWindow()->frameGeometry());

    top->cmdPlaybackMode->click();
    QApplication::processEvents();
    EXPECT_FALSE(palette->isVisible());
    ASSERT_NE(patch->loadedFixtureList(), nullptr);
    EXPECT_FALSE(patch->loadedFixtureList()->isVisible());
    s.patch().showFixtureList();
    QApplication::processEvents();
    EXPECT_TRUE(patch->loadedFixtureList()->isVisible());
    EXPECT_EQ(patch->loadedFixtureList()->frameGeometry(), listPlace);
}

// After the first start's Cancel the show has no page shown; "Add New Page"
// named "Main" makes the page, shows it, and marks its tab (outlined), so
// the operator sees which page a saved button goes to.
TEST(Console, theFirstPageAddedAfterTheFirstStartIsMarked) {
    RunningConsole r;
    Shell& s = r.c->shell();
    ASSERT_EQ(s.state.showName, QStringLiteral("newConfiguration"));
    s.shortcuts().showShortcutPages();
    QApplication::processEvents();
    auto* pages = loadedForm<frmSequenceShortcuts>();
    ASSERT_NE(pages, nullptr);
    auto* add = pages->findChild<QPushButton*>(QStringLiteral("cmdPages0"));
    ASSERT_NE(add, nullptr);
    r.prompts().inputs = {QStringLiteral("Main")};
    add->click();
    QApplication::processEvents();
    ShortcutPages& e = s.engine<ShortcutPages>();
    ASSERT_TRUE(e.pages.contains(QStringLiteral("Main"))) << r.prompts().messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(e.currentPage, QStringLiteral("Main"));
    const int tab = int(e.pages.indexOf(QStringLiteral("Main"))) + 1;
    EXPECT_EQ(e.selectedTab, tab);
    auto* mainTab = pages->findChild<QPushButton*>(QStringLiteral("cmdPages%1").arg(tab));
    ASSERT_NE(mainTab, nullptr);
    EXPECT_TRUE(mainTab->styleSheet().contains(QStringLiteral("border"))) << mainTab->styleSheet().toStdString();
}

TEST(Console, aFirstStartOpensOnTheConsoleWithItsWindowsSideBySide) {
    RunningConsole r;
    // The show dialog first, in the shows' own folder; cancelled (a fresh
    // program folder holds no show), the console opens on a new show with a
    // name. No tool window piled on top: the four windows of the console's
    // screen, and the layout's fixture list only when it was open.
    ASSERT_EQ(r.prompts().fileRequests.size(), 1u);
    EXPECT_EQ(r.prompts().fileRequests[0].title, QStringLiteral("Load Show / Configuration"));
    EXPECT_EQ(QDir(r.prompts().fileRequests[0].folder).canonicalPath(),
              QDir(r.dir.filePath(QStringLiteral("Configurations"))).canonicalPath());
    EXPECT_EQ(r.c->shell().state.showName, QStringLiteral("newConfiguration"));
    EXPECT_TRUE(firstStartScreen::neverPlaced());
    for (const char* tool : {"frmFogControl", "frmPalettes", "frmStrobe", "BeatDetect"})
        for (QWidget* w : visibleWindows()) EXPECT_NE(w->objectName(), QString::fromLatin1(tool));
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}) {
        const QRect area(QPoint(0, 0), size);
        firstStartScreen::arrange(area);
        QApplication::processEvents(); // the layouts take the new sizes
        std::vector<QWidget*> shown;
        for (const QString& name : firstStartScreen::screenWindows()) {
            QWidget* found = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == name && w->isVisible()) found = w;
            if (!found) continue; // the layout or the pages, by mode
            shown.push_back(found);
            EXPECT_TRUE(area.contains(found->frameGeometry())) << name.toStdString() << " at " << size.width();
        }
        ASSERT_GE(shown.size(), 4u); // top bar, console band, frame, and the layout or the pages
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE(shown[a]->frameGeometry().intersects(shown[b]->frameGeometry()))
                    << shown[a]->objectName().toStdString() << " covers " << shown[b]->objectName().toStdString()
                    << " at " << size.width();
        for (QWidget* w : shown)
            EXPECT_EQ(layoutCheck::problems(*w).join(QLatin1Char('\n')).toStdString(), "")
                << w->objectName().toStdString() << " at " << size.width();
    }
    // A tool window open at the quit comes back at the next start.
    ASSERT_NE(r.c->shell().state.showFileName, QString());
    r.c->shell().effects().showFogControl();
    firstStartScreen::rememberToolWindows();
    EXPECT_EQ(settingsKeys::read(settingsKeys::windowsFogControl), QStringLiteral("True"));
    EXPECT_EQ(settingsKeys::read(settingsKeys::windowsPalettes), QStringLiteral("False"));
}

// An RGB par and a moving head, both of the shipped "Generic" types, patched
// from their profiles: the layout's labels tell them apart, each with its
// number whole.
TEST(Console, theLayoutTellsFixturesOfTwoTypesApart) {
    QTemporaryDir dir;
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Configurations/Rig.YCF")));
    Shell& s = c->shell();
    const int32_t par = runningDesk::patchShipped(s, QStringLiteral("RGB Par.fix"), 1, 1);
    const int32_t head = runningDesk::patchShipped(s, QStringLiteral("Moving Head Spot.fix"), 20, 1);
    ASSERT_GT(par, 0);
    ASSERT_GT(head, 0);
    auto& patch = dynamic_cast<LayoutWindowService&>(s.patch());
    s.patch().showLayoutWindow();
    QApplication::processEvents();
    fixture& layout = patch.layoutWindow();
    ASSERT_NE(layout.iconWidget(par), nullptr);
    ASSERT_NE(layout.iconWidget(head), nullptr);
    const QString parLabel = layout.iconWidget(par)->shownLabel();
    const QString headLabel = layout.iconWidget(head)->shownLabel();
    ASSERT_TRUE(s.state.fixtureName[par].startsWith(QStringLiteral("Generic ")));
    ASSERT_TRUE(s.state.fixtureName[head].startsWith(QStringLiteral("Generic ")));
    EXPECT_NE(parLabel, headLabel);
    for (const auto& [f, label] : {std::pair{par, parLabel}, std::pair{head, headLabel}}) {
        const QString name = s.state.fixtureName[f];
        const QString number = name.mid(name.lastIndexOf(QLatin1Char(' ')));
        EXPECT_TRUE(label.endsWith(number)) << label.toStdString() << " for " << name.toStdString();
        EXPECT_FALSE(label.startsWith(QStringLiteral("Generi"))) << label.toStdString() << ": the shared maker goes first";
    }
}

TEST(Console, aLaterStartPutsTheWindowsWithoutAStoredPlaceBesideTheFrame) {
    // Only the frame goes back to a stored place by itself; the top bar, the
    // console band and the button pages would open at their defaults, on top
    // of one another, unless the start arranges them around it.
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    auto start = [&dir](std::unique_ptr<PlacementStore> store) {
        PlatformServices services = runningDesk::scriptedServices(); // fake timers: no start-up pause races the check
        services.placement = std::move(store);
        auto c = std::make_unique<console::Desk>(dir.path(), std::move(services));
        c->start();
        QApplication::processEvents();
        return c;
    };
    QString framePlace;
    QPoint frameAt;
    {
        auto c = start(std::make_unique<FakePlacementStore>());
        // As the frame stores it: its client area, in twips.
        const QWidget& f = c->frame();
        frameAt = f.pos();
        const QRect g = f.geometry();
        framePlace = QStringLiteral("%1,%2,%3,%4").arg(g.x() * 15).arg(g.y() * 15).arg(g.width() * 15).arg(g.height() * 15);
    }
    auto store = std::make_unique<FakePlacementStore>();
    store->values[QStringLiteral("varneldmx/Startup/frmPlayBackManager")] = framePlace;
    auto c = start(std::move(store));
    ASSERT_FALSE(firstStartScreen::neverPlaced());
    EXPECT_EQ(c->frame().pos(), frameAt);
    // The test screen is narrower than the top bar needs, so only the
    // covering is checked here; the first-start test checks the fit on real
    // screen sizes.
    std::vector<QWidget*> shown;
    for (const QString& name : firstStartScreen::screenWindows())
        if (QWidget* w = miscGlobalFunctions::topLevelWindow(name); w && w->isVisible()) shown.push_back(w);
    ASSERT_GE(shown.size(), 4u); // top bar, console band, frame, button pages
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t k = i + 1; k < shown.size(); ++k)
            EXPECT_FALSE(shown[i]->frameGeometry().intersects(shown[k]->frameGeometry()))
                << shown[i]->objectName().toStdString() << " covers " << shown[k]->objectName().toStdString();
    }
}

TEST(Console, theTopBarsPatchMenuStartsInTheProfileEditor) {
    // Patching needs a profile first: the entry opens the profile editor,
    // never the patch window on its own.
    RunningConsole r;
    QMenu* patchMenu = topBarMenu(QStringLiteral("Patch Menu"));
    ASSERT_NE(patchMenu, nullptr);
    QStringList captions;
    for (QAction* a : patchMenu->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Load / Patch New Fixture", "Edit Fixture", "Create New Fixture Profile"}));
    patchMenu->actions().front()->trigger();
    ASSERT_NE(loadedForm<Light_Editor>(), nullptr);
    EXPECT_TRUE(loadedForm<Light_Editor>()->isVisible());
    EXPECT_EQ(loadedForm<NewWhat>(), nullptr);
}

TEST(Console, theTopBarsHelpMenuHandsTheSiteAndThePageToTheDesktop) {
    RunningConsole r;
    QMenu* helpMenu = topBarMenu(QStringLiteral("Help Menu"));
    ASSERT_NE(helpMenu, nullptr);
    QHash<QString, QAction*> entry;
    QStringList captions;
    for (QAction* a : helpMenu->actions()) {
        captions << a->text();
        entry.insert(a->text(), a);
    }
    EXPECT_EQ(captions, (QStringList{"Product Website (Requires Internet Connection)", "Help", "Credits",
                                     "Check For Update"}));
    // The site is the host the updates come from; only an https one is opened.
    const struct {
        const char* location;
        const char* opened; // empty: refused with a message
    } sites[] = {
        {"https://127.0.0.1:8443/varneldmx/updates/", "https://127.0.0.1:8443/"},
        {"http://127.0.0.1/updates/", ""},
        {"", ""},
    };
    for (const auto& site : sites) {
        settingsKeys::write(settingsKeys::updateLocation, QString::fromUtf8(site.location));
        r.prompts().opened.clear();
        const qsizetype messages = r.prompts().messages.size();
        entry.value(QStringLiteral("Product Website (Requires Internet Connection)"))->trigger();
        if (*site.opened) {
            ASSERT_EQ(r.prompts().opened.size(), 1) << site.location;
            EXPECT_EQ(r.prompts().opened.front(), QUrl(QString::fromUtf8(site.opened)));
            EXPECT_EQ(r.prompts().messages.size(), messages);
        } else {
            EXPECT_TRUE(r.prompts().opened.isEmpty()) << site.location;
            ASSERT_EQ(r.prompts().messages.size(), messages + 1) << site.location;
            EXPECT_EQ(r.prompts().messages.back(), "No product website is set: ylc.ini [Update] Location.");
        }
    }
    // The shipped help page, seeded into the program folder, goes to the desktop.
    const QString page = r.dir.filePath(QStringLiteral("Help/Help.htm"));
    QFile seeded(page), shipped(QStringLiteral(VARNEL_RESOURCES_DIR "/Help/Help.htm"));
    ASSERT_TRUE(seeded.open(QIODevice::ReadOnly)) << "the first start seeds the help page";
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(seeded.readAll(), shipped.readAll());
    seeded.close();
    r.prompts().opened.clear();
    const qsizetype messages = r.prompts().messages.size();
    entry.value(QStringLiteral("Help"))->trigger();
    ASSERT_EQ(r.prompts().opened.size(), 1);
    EXPECT_EQ(r.prompts().opened.front(), QUrl::fromLocalFile(page));
    EXPECT_EQ(r.prompts().messages.size(), messages);
    EXPECT_EQ(loadedForm<HelpPage>(), nullptr) << "the console showed a page the desktop took";
    // No browser takes it: the console shows the page itself.
    r.prompts().refuseOpening = true;
    entry.value(QStringLiteral("Help"))->trigger();
    r.prompts().refuseOpening = false;
    ASSERT_NE(loadedForm<HelpPage>(), nullptr);
    EXPECT_TRUE(loadedForm<HelpPage>()->isVisible());
    EXPECT_EQ(loadedForm<HelpPage>()->page->source(), QUrl::fromLocalFile(page));
    EXPECT_TRUE(loadedForm<HelpPage>()->page->toPlainText().contains(QStringLiteral("VarnelDMX")));
    // The page's own window keeps no style sheet margins: the links to the
    // sections stand apart by what is written between them.
    EXPECT_TRUE(loadedForm<HelpPage>()->page->toPlainText().contains(QStringLiteral("First start \u00b7 Patching")))
        << "the section links run together";
    EXPECT_EQ(r.prompts().messages.size(), messages);
    r.prompts().opened.clear();
    // A page the operator deleted is named, not handed over.
    ASSERT_TRUE(QFile::remove(page));
    entry.value(QStringLiteral("Help"))->trigger();
    EXPECT_TRUE(r.prompts().opened.isEmpty());
    ASSERT_EQ(r.prompts().messages.size(), messages + 1);
    EXPECT_EQ(r.prompts().messages.back(), QStringLiteral("The help page is not installed: ") + page);
    // Credits shows the About window.
    entry.value(QStringLiteral("Credits"))->trigger();
    ASSERT_NE(loadedForm<About>(), nullptr);
    EXPECT_TRUE(loadedForm<About>()->isVisible());
}

// The top bar's Save and Load tell first how shows move between computers:
// a notice, shown as information, not as an error; then the save goes ahead.
TEST(Console, theTopBarsSaveAndLoadNoticesAreInformation) {
    RunningConsole r;
    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(QDir(r.dir.path()).mkpath(QStringLiteral("Configurations")));
    const QString file = r.dir.filePath(QStringLiteral("Configurations/Noticed.YCF"));
    struct Case {
        int button;
        const char* notice;
    } cases[] = {{4, "This function is only meant for saving a show to THIS Computer."},
                 {3, "This function is only meant for loading a show from THIS Computer."}};
    for (const Case& c : cases) {
        const size_t before = r.prompts().messageButtons.size();
        r.prompts().files.push_back(file);
        top->cmdTop[c.button]->click();
        ASSERT_GT(r.prompts().messageButtons.size(), before) << c.button;
        EXPECT_TRUE(r.prompts().messages[qsizetype(before)].startsWith(QString::fromUtf8(c.notice)));
        const int icon = r.prompts().messageButtons[before] & 0x70;
        EXPECT_EQ(icon, msgBox::Information) << c.notice;
    }
    EXPECT_TRUE(QFile::exists(file)) << r.prompts().messages.join(QLatin1Char('|')).toStdString();
}

// Every menu path the shipped help page names ("Windows > Palettes",
// "Patch > ..." for the top bar's Patch button) is one the running console has.
TEST(Console, theMenuPathsTheHelpPageNamesAreTheConsolesOwn) {
    RunningConsole r;
    Main& main = r.c->mainWindow();
    QFile file(r.dir.filePath(QStringLiteral("Help/Help.htm")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    // The menus by the name the operator knows them: the menu bar's titles,
    // and the top bar's buttons that pop a menu.
    QHash<QString, QMenu*> roots;
    for (QAction* top : main.menuBar()->actions())
        if (top->menu()) roots.insert(top->text(), top->menu());
    roots.insert(QStringLiteral("Patch"), topBarMenu(QStringLiteral("Patch Menu")));
    roots.insert(QStringLiteral("Help"), topBarMenu(QStringLiteral("Help Menu")));
    const QRegularExpression named(QStringLiteral("<span class=\"menu\">(.*?)</span>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    int paths = 0;
    for (auto it = named.globalMatch(page); it.hasNext(); ++paths) {
        const QString path = it.next().captured(1).simplified().replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        const QStringList parts = path.split(QStringLiteral(" > "));
        QMenu* menu = roots.value(parts.front());
        QAction* found = nullptr;
        for (qsizetype i = 1; menu && i < parts.size(); ++i) {
            emit menu->aboutToShow();
            found = nullptr;
            for (QAction* a : menu->actions())
                if (a->text().trimmed() == parts[i]) found = a;
            menu = found && i + 1 < parts.size() ? found->menu() : nullptr;
        }
        EXPECT_TRUE(found && parts.size() > 1) << "the help page names \"" << path.toStdString()
                                               << "\", which no menu holds";
    }
    EXPECT_GE(paths, 5);
}

TEST(Console, topBarBackupAndSettingsOpenTheShowWindows) {
    RunningConsole r;
    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(loadedForm<frmBackupRestore>(), nullptr);
    top->cmdTop[7]->click(); // "BackUp"
    ASSERT_NE(loadedForm<frmBackupRestore>(), nullptr);
    EXPECT_TRUE(loadedForm<frmBackupRestore>()->isVisible());

    // "Settings" answers a left press alone, each time with a fresh window.
    auto press = [top](Qt::MouseButton button) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), top->cmdTop[8]->mapToGlobal(QPointF(2, 2)), button,
                      button, Qt::NoModifier);
        QApplication::sendEvent(top->cmdTop[8], &e);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(2, 2), top->cmdTop[8]->mapToGlobal(QPointF(2, 2)), button,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(top->cmdTop[8], &up);
    };
    press(Qt::RightButton);
    EXPECT_EQ(loadedForm<Options>(), nullptr);
    press(Qt::LeftButton);
    QPointer<Options> first = loadedForm<Options>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
    press(Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    ASSERT_NE(loadedForm<Options>(), nullptr);
    EXPECT_TRUE(loadedForm<Options>()->isVisible());
}

TEST(Console, unusableProgramFolderEndsTheProgram) {
    QTemporaryDir dir;
    const QString plainFile = dir.filePath(QStringLiteral("plain"));
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        QString folder;
        QString reason;
    };
    // Permission bits do not stop root; the process file system takes no
    // new file from anyone.
    const std::vector<Case> cases{{plainFile, QStringLiteral("it is a file, not a folder")},
                                  {plainFile + QStringLiteral("/below"), QStringLiteral("could not be created")},
                                  {QStringLiteral("/proc"), QStringLiteral("it is not writable")}};
    for (const Case& c : cases) {
        QProcess p;
        p.start(QStringLiteral(VARNEL_APP_EXECUTABLE),
                {QStringLiteral("--program-folder"), c.folder, QStringLiteral("--quit-after"), QStringLiteral("100")});
        ASSERT_TRUE(p.waitForFinished(30000)) << c.folder.toStdString();
        EXPECT_NE(p.exitCode(), 0) << c.folder.toStdString();
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_TRUE(err.contains(c.folder)) << err.toStdString();
        EXPECT_TRUE(err.contains(c.reason)) << err.toStdString();
    }
}

// A first start whose chosen show cannot be read: the load says why, and the
// console opens on the new empty show a Cancel gives (a show with a name,
// the start-up show from then on), where it went on with a show of no name,
// whose button pages had no folder. The unreadable file is left as it was.
TEST(Console, aFirstStartWhoseChosenShowCannotBeReadOpensOnANewEmptyShow) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    const QString broken = dir.filePath(QStringLiteral("Configurations/Broken.YCF"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(broken).path()));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a show");
    }
    PlatformServices services = runningDesk::scriptedServices();
    auto& prompts = static_cast<FakePrompts&>(*services.prompts);
    prompts.files.push_back(broken); // the operator picks it in the first start's dialog
    auto c = std::make_unique<console::Desk>(dir.path(), std::move(services));
    c->start();
    QApplication::processEvents();
    Shell& s = c->shell();
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].title, QStringLiteral("Load Show / Configuration"));
    ASSERT_EQ(prompts.messages.size(), 1) << prompts.messages.join('|').toStdString();
    EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("Error loading Configuration File ")))
        << prompts.messages[0].toStdString();
    EXPECT_EQ(s.state.showName, QStringLiteral("newConfiguration"));
    EXPECT_EQ(s.state.showFileName, QStringLiteral("newConfiguration.YCF"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Configurations/newConfiguration.YCF"))));
    EXPECT_EQ(settingsKeys::read(settingsKeys::startupFile), QStringLiteral("newConfiguration.YCF"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a show"));
}

// A start whose shapes lack their previews: the running console draws them on
// its worker thread, the start going on at once.
TEST(Console, startUpDrawsMissingShapePreviewsOnItsWorker) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    QDir previews(dir.path() + QStringLiteral("/Images/Shapes"));
    const QStringList shipped = previews.entryList(QDir::Files);
    ASSERT_EQ(shipped.size(), 5);
    for (const QString& f : shipped) ASSERT_TRUE(previews.remove(f));
    auto c = std::make_unique<console::Desk>(dir.path(), runningDesk::scriptedServices());
    EXPECT_NE(dynamic_cast<ThreadedBackgroundWork*>(c->shell().backgroundWork()), nullptr);
    c->start();
    QElapsedTimer waited;
    waited.start();
    while (previews.entryList(QDir::Files).size() < shipped.size() && waited.elapsed() < 30000) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_EQ(previews.entryList(QDir::Files), shipped);
}

// The stored-shapes browser and the Sequence Properties dialog as the running
// program reaches them: through the effects, console and pages services.
TEST(Console, shapeBrowserAndSequencePropertiesAreReachable) {
    RunningConsole r;
    Shell& s = r.c->shell();
    QDir(r.dir.path()).mkpath(QStringLiteral("Shapes"));
    // Two steps: pan 10 then 20, tilt 50; then the shift steps and group size.
    ASSERT_TRUE(writeWholeFile(r.dir.path() + QStringLiteral("/Shapes/Swing.YSH"),
                               QByteArray::fromHex("0200" "0a003200" "14003200" "00" "0000")));
    s.effects().showShapeBrowser(true);
    dialogFileShapes* browser = loadedForm<dialogFileShapes>();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(browser->myAppend);
    ASSERT_TRUE(browser->selectFile(QStringLiteral("Swing.YSH")));
    EXPECT_EQ(browser->Picture1->shape().size(), 2u);
    // No fixture is selected: the console's own message, nothing loaded.
    browser->btnOk->click();
    EXPECT_TRUE(r.prompts().messages.contains(
        QStringLiteral(" No fixtures are Selected,Please select Fixtures Using the Fixture List")));
    s.effects().updateShapePictures();
    EXPECT_TRUE(QFileInfo::exists(r.dir.path() + QStringLiteral("/Images/Shapes/Swing.bmp")));

    s.console().SaveSeq_Click();
    const sequenceProperties* dialog = loadedForm<sequenceProperties>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(s.shortcuts().sequencePropertiesVisible());
}

TEST(Console, aKeyTypedInAPlaybackWindowReachesTheConsolesKeys) {
    RunningConsole r;
    Shell& s = r.c->shell();
    frmPlayBackControl* w = showPlaybackWindow1(s);
    ASSERT_NE(w, nullptr);
    const bool before = s.masters().returnGrandBlackoutState();
    // Delete is the console's blackout key.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier), up(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
    EXPECT_NE(s.masters().returnGrandBlackoutState(), before);
}

// A playback window hidden while it is the active one, maximized (a look's
// release ended in it), stays out of sight as the operator maximizes the
// windows in view one after the other, and leaves the activation: before,
// it came up over the last one and took the click meant for its Pause.
TEST(Console, aPlaybackWindowHiddenMaximizedStaysOutOfSightAndInactive) {
    RunningConsole r;
    Shell& s = r.c->shell();
    ASSERT_NE(showPlaybackWindow1(s), nullptr);
    s.playback().clkAddPlaybackControl(2, false, true, false);
    s.playback().clkAddPlaybackControl(3, false, true, false);
    auto& frame = form<frmPlayBackManager>();
    QMdiSubWindow* hidden = frame.subWindowOf(3);
    ASSERT_TRUE(frame.subWindowOf(1) && frame.subWindowOf(2) && hidden);
    frame.mdiArea()->setActiveSubWindow(hidden);
    hidden->showMaximized();
    QApplication::processEvents();
    s.playbackViews().hidePlayback(3);
    QApplication::processEvents();
    ASSERT_FALSE(hidden->isVisible());
    EXPECT_NE(frame.mdiArea()->activeSubWindow(), hidden);
    for (int32_t n : {1, 2}) frame.subWindowOf(n)->showMaximized();
    QApplication::processEvents();
    EXPECT_FALSE(hidden->isVisible());
    QPushButton* pause = frame.playbackWindow(2)->cmdPause;
    EXPECT_EQ(frame.childAt(pause->mapTo(&frame, pause->rect().center())), pause);
}

TEST(Console, aTimeTypedOnTheKeypadFromAPlaybackGridBecomesTheCurrentStepsFadeUp) {
    RunningConsole r;
    frmPlayBackControl* w = showPlaybackWindow1(r.c->shell());
    ASSERT_NE(w, nullptr);
    auto& frame = form<frmPlayBackManager>();
    PlaybackEngine& e = w->engine();
    int32_t steps = 3;
    e.setMaxSequenceSteps(steps);
    e.state.currentStep = 2;
    w->displaySequenceData();
    frame.mdiArea()->setActiveSubWindow(frame.subWindowOf(1));
    w->msfgSequenceDetail_Click(2, 2, QPoint(100, 120));
    frmKeyPad* keypad = loadedForm<frmKeyPad>();
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(keypad->frameGeometry().topLeft(), QPoint(100, 120));
    const qsizetype shownBefore = r.prompts().messages.size(); // start-up may have said something
    for (int button : {2, 10, 1, 4}) keypad->cmdButton[size_t(button)]->click(); // 3.25
    keypad->cmdEnter->click();
    EXPECT_EQ(r.prompts().messages.size(), shownBefore);
    EXPECT_FLOAT_EQ(e.state.fadeUpTimes[2], 3.25f);
    EXPECT_FLOAT_EQ(e.state.sequenceFadeUpTimes[2], 3.25f);
    EXPECT_EQ(w->msfgSequenceDetail->item(2, 2)->text(), QStringLiteral("3.25"));
}

TEST(Console, theLayoutsFixtureMenuOpensThePropertiesTheProfileEditorTheStrobeSettingsAndTheLabelColour) {
    RunningConsole r;
    Shell& s = r.c->shell();
    ChannelModel& m = s.state;
    const int slot = m.lightClassCount + 1;
    const int f = m.fixtureCount + 1;
    patchFixtures(m, slot, QStringLiteral("Menu Par"), {QStringLiteral("dimmer"), QStringLiteral("red")}, 400, 1);
    s.patch().layoutFixtures(1, m.fixtureCount, false);
    s.patch().showLayoutWindow();
    auto* patch = dynamic_cast<LayoutWindowService*>(&s.patch());
    ASSERT_NE(patch, nullptr);
    fixture& layout = patch->layoutWindow();
    QApplication::processEvents();
    ASSERT_NE(layout.iconWidget(f), nullptr);
    const QPoint at = layout.iconWidget(f)->geometry().center();
    auto popUpAndChoose = [&](const QString& entry) {
        answerNextPopup(entry);
        for (auto [type, button] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                    std::pair{QEvent::MouseButtonRelease, Qt::LeftButton},
                                    std::pair{QEvent::MouseButtonPress, Qt::RightButton},
                                    std::pair{QEvent::MouseButtonRelease, Qt::RightButton}}) {
            QMouseEvent e(type, QPointF(at), layout.surface()->mapToGlobal(QPointF(at)), button,
                          type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(layout.surface(), &e);
        }
    };
    popUpAndChoose(QStringLiteral("View/Edit Start Channel"));
    frmFixtureProperties* properties = loadedForm<frmFixtureProperties>();
    ASSERT_NE(properties, nullptr);
    EXPECT_TRUE(properties->isVisible());
    EXPECT_EQ(properties->lblFixtureName->text(), QStringLiteral("Profile Definition: Menu Par"));

    popUpAndChoose(QStringLiteral("Edit Fixture Definition"));
    Light_Editor* editor = loadedForm<Light_Editor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->txtFields[1]->text(), QStringLiteral("Menu Par"));

    // The strobe channels of the picked fixture, at the layout window's corner.
    m.channelStrobeIntensityFlags[size_t(400)] = 1;
    layout.move(90, windowPlaces::toolArea().top() + 20);
    popUpAndChoose(QStringLiteral("Strobe Settings"));
    frmEditStrobeChannels* strobe = loadedForm<frmEditStrobeChannels>();
    ASSERT_NE(strobe, nullptr);
    EXPECT_TRUE(strobe->isVisible());
    EXPECT_EQ(strobe->windowTitle(), QStringLiteral("Strobe Properties For Fixture"));
    EXPECT_EQ(strobe->pos(), layout.pos());
    EXPECT_EQ(strobe->intensityChannels, std::vector<int32_t>{400});
    EXPECT_TRUE(strobe->rateChannels.empty());

    // The labels' back colour: asked for, kept for the next start.
    r.prompts().colours.push_back(0x00FF00);
    popUpAndChoose(QStringLiteral("Change Text BackColor"));
    EXPECT_TRUE(r.prompts().colours.empty()) << "no colour was asked for";
    EXPECT_EQ(miscGlobalFunctions::readIniValue(s.iniFile(), QStringLiteral("Fixture Window"),
                                                QStringLiteral("BackColor"), QString()),
              QStringLiteral("65280"));
}

TEST(Console, theFixtureListsDeleteKeyAndTheLayoutsMatrixDeleteRemoveFixtures) {
    RunningConsole r;
    Shell& s = r.c->shell();
    ChannelModel& m = s.state;
    patchFixtures(m, m.lightClassCount + 1, QStringLiteral("Del Par"), {QStringLiteral("dimmer")}, 300, 3);
    const int32_t patched = m.fixtureCount;
    for (int32_t f = patched - 1; f <= patched; ++f) {
        m.fixtureMatrixMarker[f] = QStringLiteral("YesMatrix");
        m.fixtureMatrixName[f] = QStringLiteral("Wall");
    }
    s.patch().layoutFixtures(1, patched, false);
    s.patch().showFixtureList();
    auto* patch = dynamic_cast<LayoutWindowService*>(&s.patch());
    ASSERT_NE(patch, nullptr);
    ASSERT_NE(patch->loadedFixtureList(), nullptr);
    // The layout's menu offers removal in programming; the user modes lock it.
    EXPECT_TRUE(s.mainWindow().canRemoveFixtures());

    // Delete in the fixture list asks and removes the selected fixture; the
    // list made again for the smaller patch stays where the old one was.
    const QRect listPlace(40, 50, 300, 200);
    patch->loadedFixtureList()->setGeometry(listPlace);
    s.patch().selectFixtures({patched - 2}, false);
    r.prompts().answers.push_back(msgBox::Yes);
    const qsizetype messages = r.prompts().messages.size();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(patch->loadedFixtureList()->List1, &del);
    ASSERT_GT(r.prompts().messages.size(), messages);
    EXPECT_TRUE(r.prompts().messages[messages].startsWith(
        QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENTLY SELECTED FIXTURE(s): ")));
    EXPECT_EQ(m.fixtureCount, patched - 1);
    ASSERT_NE(patch->loadedFixtureList(), nullptr);
    EXPECT_EQ(patch->loadedFixtureList()->geometry(), listPlace);

    // The layout window's "Delete Matrix" removes the matrix's pixels.
    s.patch().showLayoutWindow();
    QAction* deleteMatrix = nullptr;
    for (QAction* top : patch->layoutWindow().menuBar()->actions())
        if (top->menu() && top->text() == QStringLiteral("Matrix"))
            for (QAction* a : top->menu()->actions())
                if (a->text() == QStringLiteral("Delete Matrix")) deleteMatrix = a;
    ASSERT_NE(deleteMatrix, nullptr);
    layoutEngine().currentFixtureLayer = QStringLiteral("Wall");
    r.prompts().answers.push_back(msgBox::Yes);
    deleteMatrix->trigger();
    EXPECT_EQ(r.prompts().messages.back(), QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENT MATRIX: Wall"));
    EXPECT_EQ(m.fixtureCount, patched - 3);

    s.engine<UserModes>().userMode = UserModes::userOnly;
    s.engine<UserModes>().applyUserMode();
    EXPECT_FALSE(s.mainWindow().canRemoveFixtures());
}

TEST(Console, aHeldIconFollowsThePointerOnlyOutsideUserOnlyMode) {
    RunningConsole r;
    Shell& s = r.c->shell();
    ChannelModel& m = s.state;
    patchFixtures(m, m.lightClassCount + 1, QStringLiteral("Drag Par"), {QStringLiteral("dimmer")}, 300, 1);
    s.patch().layoutFixtures(1, m.fixtureCount, false);
    LayoutEngine& layout = layoutEngine();
    FixtureIcon& icon = *layout.icon(m.fixtureCount);
    for (const QString& mode : {QString(), UserModes::userOnly}) {
        s.engine<UserModes>().userMode = mode;
        const int32_t left = icon.Left, top = icon.Top;
        layout.Form_MouseDown(1, 0, left + 10, top + 10);
        layout.pressTicks = 5; // held long enough to drag
        layout.Form_MouseMove(1, 0, left + 1010, top + 510);
        EXPECT_EQ(icon.Left, mode.isEmpty() ? left + 1000 : left) << mode.toStdString();
        layout.Form_MouseUp(1, 0, left + 1010, top + 510);
    }
}

// Answers the text-entry dialog once it is up (it is modal): types the name
// and presses OK.
static void answerTextEntry(const QString& name) {
    QTimer::singleShot(0, [name] {
        Dialog* d = loadedForm<Dialog>();
        ASSERT_NE(d, nullptr);
        d->Text1->setText(name);
        d->OKButton->click();
        // A refused name would keep it open: Cancel, so the test goes on.
        if (d->isVisible()) d->CancelButton->click();
    });
}

TEST(Console, aNewShowIsConfirmedInTheDialogAndSavedUnderItsNewName) {
    RunningConsole r;
    Main& main = r.c->mainWindow();
    main.updateMenuStates();
    main.menuEntry(QStringLiteral("Clear Configuration / Start New Show"))->trigger();
    DialogConfirm* confirm = loadedForm<DialogConfirm>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->isVisible());
    EXPECT_EQ(confirm->Dialoglabel->text(), QStringLiteral("Are you sure you want to Clear Loaded Configuration/Show "
                                                           "and Start a New Configuration/Show?"));
    ASSERT_TRUE(QDir(r.dir.path()).mkpath(QStringLiteral("Configurations")));
    const QString file = r.dir.filePath(QStringLiteral("Configurations/Premiere.YCF"));
    r.prompts().files.push_back(file);
    confirm->OKButton->click();
    EXPECT_FALSE(confirm->isVisible());
    EXPECT_TRUE(QFile::exists(file)) << r.prompts().messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.c->shell().show().showFileName(), QStringLiteral("Premiere.YCF"));
    EXPECT_EQ(r.c->shell().state.totalChannels, 512);
}

TEST(Console, playbacksAndSequencesAreRenamedThroughTheTextEntryDialog) {
    RunningConsole r;
    Shell& s = r.c->shell();
    frmPlayBackControl* w = showPlaybackWindow1(s);
    ASSERT_NE(w, nullptr);
    QAction* alias = nullptr;
    for (QAction* a : w->clkMenu->actions())
        if (a->text() == QStringLiteral("Rename/Name Playback Alias")) alias = a;
    ASSERT_NE(alias, nullptr);
    answerTextEntry(QStringLiteral("Opening"));
    alias->trigger();
    EXPECT_EQ(s.state.tables.playbackNames[0], QStringLiteral("Opening"));
    // A sequence loaded into the named playback carries the name in its caption.
    const QString sequence = s.programPath(QStringLiteral("Sequences\\Named.YSQ"));
    s.playback().pressRecord(1, true);
    r.prompts().files.push_back(sequence);
    ASSERT_TRUE(s.playback().saveTheSequence(1, true)) << r.prompts().messages.join('|').toStdString();
    int32_t doc = 1;
    ASSERT_EQ(s.playback().loadSequenceInDoc(doc, sequence, true, false, 100), 1);
    const auto captions = s.playback().visiblePlaybackCaptions();
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), std::make_pair(1, QStringLiteral("Named  ( Playback 1)'Opening'")));

    const QString folder = r.dir.filePath(QStringLiteral("Sequences/Club"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeWholeFile(folder + QStringLiteral("/Intro.YSQ"), QByteArray("seq")));
    answerTextEntry(QStringLiteral("Walk In"));
    EXPECT_TRUE(s.support().renamePlaybackSequence(QStringLiteral("Club\\Intro.YSQ")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Walk In.YSQ")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Intro.YSQ")));
}

// The Advanced Tools commands on the text-entry dialog: a right-click on a
// MASTER button makes its sequence the one "Rename MASTER Sequence File"
// renames (a taken name refused with the reason, nothing changed), and
// "Assign Schedule Shortcut" asks for the slot, browses for its schedule and
// saves it.
TEST(Console, aMasterSequenceIsRenamedAndAScheduleShortcutAssignedThroughTheTextEntryDialog) {
    RunningConsole r;
    Shell& s = r.c->shell();
    Main& main = r.c->mainWindow();
    const QString folder = r.dir.filePath(QStringLiteral("Sequences/Club"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeWholeFile(folder + QStringLiteral("/Intro.YSQ"), QByteArray("seq")));
    ASSERT_TRUE(writeWholeFile(folder + QStringLiteral("/Finale.YSQ"), QByteArray("seq")));
    s.state.masterShortcutFiles[8] = QStringLiteral("Club\\Intro.YSQ"); // MASTER button 7
    main.menuEntry(QStringLiteral("Master Sequence Shortcuts"))->trigger();
    Shortcuts* master = loadedForm<Shortcuts>();
    ASSERT_NE(master, nullptr);
    master->mirror();
    QAction* rename = main.menuEntry(QStringLiteral("Rename MASTER Sequence File"));
    ASSERT_NE(rename, nullptr);
    main.updateMenuStates();
    EXPECT_FALSE(rename->isEnabled()) << "no MASTER button chosen yet";
    EXPECT_FALSE(rename->toolTip().isEmpty());

    QPushButton* button = master->ShortcutCommand(7);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(3, 3), button->mapToGlobal(QPointF(3, 3)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(button, &right);
    main.updateMenuStates();
    ASSERT_TRUE(rename->isEnabled());
    QStringList seen;
    QTimer::singleShot(0, [&seen] {
        Dialog* d = loadedForm<Dialog>();
        ASSERT_NE(d, nullptr);
        seen << d->windowTitle() << d->Label1->text() << d->Text1->text();
        d->Text1->setText(QStringLiteral("Club\\Finale"));
        d->OKButton->click();
        seen << d->lblProblem->text();
        d->Text1->setText(QStringLiteral("Club\\Walk In"));
        d->OKButton->click();
        if (d->isVisible()) d->CancelButton->click();
    });
    rename->trigger();
    EXPECT_EQ(seen, (QStringList{"Rename Sequence File", "Please enter new name for sequence", "Club\\Intro",
                                 "A sequence named Club\\Finale already exists."}));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Walk In.YSQ")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Finale.YSQ")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Intro.YSQ")));
    EXPECT_EQ(s.state.masterShortcutFiles[8], QStringLiteral("Club\\Walk In.YSQ"));
    EXPECT_EQ(button->text(), QStringLiteral("Walk In"));

    // Schedule shortcut 12: Browse picks the schedule, Save keeps it.
    const QString night = r.dir.filePath(QStringLiteral("Night.YSC"));
    r.prompts().inputs.push_back(QStringLiteral("12"));
    r.prompts().files.push_back(night);
    QTimer::singleShot(0, [&seen] {
        Dialog* d = loadedForm<Dialog>();
        ASSERT_NE(d, nullptr);
        seen = QStringList{d->windowTitle(), d->Label1->text(), d->OKButton->text(), d->CancelButton->text()};
        d->OKButton->click();
        seen << d->Text1->text();
        d->CancelButton->click();
    });
    main.menuEntry(QStringLiteral("Assign Schedule Shortcut"))->trigger();
    EXPECT_EQ(seen, (QStringList{"Assign Schedule Shortcut", "Select Schedule", "Browse", "Save", night}));
    EXPECT_EQ(s.state.tables.scheduleShortcutNames[11], night);
}

TEST(Console, theStartWizardUpdateCheckAndShutDownAreReachable) {
    RunningConsole r;
    Shell& s = r.c->shell();
    s.support().showStartWizard();
    frmStartWizard* chooser = loadedForm<frmStartWizard>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isVisible());

    frmTop* top = loadedForm<frmTop>();
    ASSERT_NE(top, nullptr);
    QAction* check = nullptr;
    for (QMenu* menu : top->findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Check For Update")) check = a;
    ASSERT_NE(check, nullptr);
    check->trigger();
    // A console asks no server until one is set.
    EXPECT_EQ(r.prompts().messages.last(), QStringLiteral("No update server is set: ylc.ini [Update] Location."));

    Main& main = r.c->mainWindow();
    main.updateMenuStates();
    QAction* shutDown = main.menuEntry(QStringLiteral("Shut Down Computer"));
    ASSERT_NE(shutDown, nullptr);
    ASSERT_TRUE(shutDown->isEnabled());
    auto& power = static_cast<FakeSystemPower&>(*s.power());
    r.prompts().answers.push_back(msgBox::No);
    shutDown->trigger();
    EXPECT_EQ(r.prompts().messages.last(), QStringLiteral("ARE YOU SURE YOU WANT TO SHUT DOWN THE COMPUTER?"));
    EXPECT_TRUE(power.requests.empty());
}
