// The running console on a real desktop: an X server with a window manager
// (tests/app/withWindowManager.sh starts both), as an operator always has
// one. The window manager adds title bars and borders, and it alone decides
// the stacking and the focus, so what is checked here is read back from the
// X server: a window's frame from its place and the frame extents the window
// manager sets, the stacking from _NET_CLIENT_LIST_STACKING, the focus from
// _NET_ACTIVE_WINDOW.
//
// The places checked here hold only by chance against one fault: Qt reading
// a frame the window manager is still making (the client at the frame's
// corner, or a 1x1 stub), which happens now and then on a busy machine and
// cannot be called up here. The guard against taking such a frame is the
// table of windowPlaces::marginsAround in tests/shell/windowPlacesTest.cpp.

#include "app/console.h"
#include "runningDesk.h"
#include "support/standInOpener.h"
#include "platform/placementStore.h"
#include "platform/ui/qtPrompts.h"
#include "playback/ui/frmPlayBackManager.h"
#include "effects/ui/frmRGBEditor.h"
#include "scheduler/scheduleEngine.h"
#include "platform/clock.h"
#include "platform/tickTimer.h"
#include "shell/services/mastersService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/services/supportService.h"
#include "shell/settingsKeys.h"
#include "shell/ui/Main.h"
#include "shortcuts/shortcutPages.h"
#include "support/ui/DialogConfirm.h"
#include "support/ui/frmStartWizard.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowPlaces.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"
#include "support/layoutCheck.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTextBrowser>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <unistd.h>

namespace {

using runningDesk::rectText;

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000)) ADD_FAILURE() << program.toStdString() << " did not answer";
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QString hex(quint64 id) { return QStringLiteral("0x") + QString::number(id, 16); }

// The windows a root property lists, in its order.
std::vector<quint64> rootWindows(const char* property) {
    const QString text = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(property)});
    std::vector<quint64> out;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = id.globalMatch(text.section(QLatin1Char('#'), 1)); it.hasNext();) {
        bool ok = false;
        const quint64 v = it.next().captured().toULongLong(&ok, 16);
        if (ok && v) out.push_back(v);
    }
    return out;
}

quint64 xid(const QWidget* w) { return quint64(w->winId()); }

// A window's frame on the screen as the X server has it: the client's place
// less the extents of the frame the window manager put around it. None while
// the window is not framed and mapped.
std::optional<QRect> frameOnScreen(const QWidget* w) {
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), hex(xid(w))});
    if (!info.contains(QStringLiteral("IsViewable"))) return std::nullopt;
    auto field = [&info](const char* name) {
        const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(info).captured(1).toInt();
    };
    const QRect client(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
    const QString extents = run(QStringLiteral("xprop"), {QStringLiteral("-id"), hex(xid(w)),
                                                          QStringLiteral("_NET_FRAME_EXTENTS")});
    const QStringList e = extents.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (e.size() != 4) return std::nullopt;
    // left, right, top, bottom
    return client.adjusted(-e[0].trimmed().toInt(), -e[2].trimmed().toInt(), e[1].trimmed().toInt(),
                           e[3].trimmed().toInt());
}

// The frame once the window manager has put it where it stays (the same over
// a few reads); none when the window never came up.
std::optional<QRect> settledFrame(const QWidget* w) {
    std::optional<QRect> last;
    int same = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 4000) {
        runningDesk::letRun(40);
        const std::optional<QRect> now = frameOnScreen(w);
        same = now && now == last ? same + 1 : 0;
        last = now;
        if (same >= 2) return last;
    }
    return last;
}

bool near(const QRect& a, const QRect& b) {
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 &&
           std::abs(a.right() - b.right()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1;
}

QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Where an operator finds a window: inside the screen (its title bar
// reachable), clear of the top bar and the console band when it fits below
// them at its least size (a larger one had better cover the band than leave
// the screen).
void expectReachable(const QWidget* w, const QRect& frame, const std::string& how) {
    EXPECT_TRUE(screenArea().contains(frame)) << how << " at " << rectText(frame) << " is not inside the screen";
    int below = screenArea().top();
    std::vector<std::pair<const char*, QRect>> bars;
    for (const char* bar : {"frmTop", "Main"}) {
        const QWidget* b = miscGlobalFunctions::topLevelWindow(QString::fromLatin1(bar));
        if (!b || b == w || !b->isVisible()) continue;
        if (const std::optional<QRect> f = frameOnScreen(b)) {
            bars.emplace_back(bar, *f);
            below = std::max(below, f->bottom() + 1);
        }
    }
    const int frameExtra = frame.height() - w->height();
    const int least = std::max(w->minimumHeight(), w->minimumSizeHint().height()) + frameExtra;
    if (least > screenArea().bottom() + 1 - below) return;
    for (const auto& [bar, f] : bars)
        EXPECT_FALSE(frame.intersects(f))
            << how << " at " << rectText(frame) << " covers " << bar << " at " << rectText(f);
}

// Answers every question and dialog the console raises while it runs, once
// the window manager has shown it, and records whether it stood above every
// window of the console with the focus. A question answered by `answer`
// (true when it answered) is answered so; any other is cancelled.
class QuestionWatch {
public:
    QuestionWatch() {
        timer.setInterval(40);
        QObject::connect(&timer, &QTimer::timeout, [this] { look(); });
        timer.start();
    }
    std::function<bool(QDialog&)> answer;
    QStringList seen;     // the title and text of each question, in order
    QStringList problems; // what was wrong with one

private:
    void look() {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) {
            current = nullptr;
            return;
        }
        if (d != current) {
            current = d;
            since.start();
            return;
        }
        if (busy) return;
        busy = true;
        const QString name = d->windowTitle() + QStringLiteral(": ") +
                             (qobject_cast<QMessageBox*>(d) ? qobject_cast<QMessageBox*>(d)->text() : QString());
        const std::vector<quint64> order = rootWindows("_NET_CLIENT_LIST_STACKING");
        const std::vector<quint64> active = rootWindows("_NET_ACTIVE_WINDOW");
        const bool onTop = !order.empty() && order.back() == xid(d);
        const bool focused = !active.empty() && active.front() == xid(d);
        const std::optional<QRect> frame = frameOnScreen(d);
        const bool whole = frame && screenArea().contains(*frame);
        // The window manager may take a moment; then it is a fault.
        if ((onTop && focused && whole) || since.elapsed() > 3000) {
            seen << name;
            if (!onTop) {
                QStringList above;
                for (auto it = std::find(order.begin(), order.end(), xid(d)); it != order.end(); ++it)
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->isVisible() && w != d && w->internalWinId() && xid(w) == *it)
                            above << QString::fromLatin1(w->metaObject()->className());
                problems << name + QStringLiteral(" is under ") + above.join(QLatin1Char(','));
            }
            if (!focused) problems << name + QStringLiteral(" has not the focus");
            if (!whole) problems << name + QStringLiteral(" is not on the screen");
            if (!(answer && answer(*d))) d->reject();
            current = nullptr;
        }
        busy = false;
    }

    QTimer timer;
    QDialog* current = nullptr;
    QElapsedTimer since;
    bool busy = false;
};

// The console's services on this desktop: its own questions and placement
// store, with the timers and devices of the other running-console tests.
PlatformServices desktopServices() {
    PlatformServices services = runningDesk::scriptedServices();
    services.prompts = std::make_unique<QtPrompts>();
    services.placement = std::make_unique<QtPlacementStore>();
    return services;
}

std::unique_ptr<console::Desk> startDesk(const QString& folder) {
    auto c = std::make_unique<console::Desk>(folder, desktopServices());
    c->start();
    runningDesk::letRun(300);
    return c;
}

// The operator quits the console: Yes to the quit question.
void quitAnsweringYes(QuestionWatch& questions, std::unique_ptr<console::Desk>& c) {
    questions.answer = [](QDialog& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        if (!box || !box->button(QMessageBox::Yes)) return false;
        box->button(QMessageBox::Yes)->click();
        return true;
    };
    c->mainWindow().closeProgram();
    questions.answer = nullptr;
    c.reset();
    runningDesk::letRun(100);
}

QList<QWidget*> shownWindows() {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
            out << w;
    return out;
}

const QStringList& screenWindows() {
    static const QStringList names = {QStringLiteral("frmTop"), QStringLiteral("Main"),
                                      QStringLiteral("frmPlayBackManager"), QStringLiteral("fixture"),
                                      QStringLiteral("frmSequenceShortcuts"), QStringLiteral("FixtureList")};
    return names;
}

// The frames of the shown windows named, by name.
std::map<QString, QRect> framesOf(const QStringList& names, const std::string& when) {
    std::map<QString, QRect> out;
    for (const QString& name : names) {
        const QWidget* w = miscGlobalFunctions::topLevelWindow(name);
        if (!w || !w->isVisible()) continue;
        const std::optional<QRect> f = settledFrame(w);
        if (!f) {
            ADD_FAILURE() << when << ": " << name.toStdString() << " is not on the screen";
            continue;
        }
        out[name] = *f;
    }
    return out;
}

// The frames of the console's own screen, by window name.
std::map<QString, QRect> screenFrames(const std::string& when) { return framesOf(screenWindows(), when); }

// The menu entries that open a window of their own, with the window's name.
struct Walked {
    QString entry;
    QString window;
};

// The menus an operator reaches: the main window's menu bar and the top
// bar's pop-up menus.
QList<QMenu*> consoleMenus(Main& main) {
    QList<QMenu*> out;
    for (QAction* top : main.menuBar()->actions())
        if (top->menu()) out << top->menu();
    if (QWidget* top = miscGlobalFunctions::topLevelWindow(QStringLiteral("frmTop")))
        for (QMenu* m : top->findChildren<QMenu*>())
            if (m->title() == QLatin1String("Patch Menu") || m->title() == QLatin1String("Help Menu")) out << m;
    return out;
}

QAction* entryOf(Main& main, const QString& caption) {
    for (QMenu* m : consoleMenus(main)) {
        emit m->aboutToShow(); // lists what is loaded, enables what can run
        for (QAction* a : runningDesk::menuEntries(m))
            if (a->text() == caption) return a;
    }
    return nullptr;
}

// The shown window of that name (its object name, else its class name).
QWidget* shownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && miscGlobalFunctions::placementName(w) == name) return w;
    return nullptr;
}

// The window the entry shows, or null.
QWidget* openFrom(Main& main, const QString& entry, const QString& window) {
    QAction* a = entryOf(main, entry);
    if (!a || !a->isEnabled()) return nullptr;
    a->trigger();
    runningDesk::letRun(50);
    return shownWindow(window);
}

void closeAsTheOperator(QWidget* w) {
    w->close();
    runningDesk::letRun(50);
}

// Windows whose place is not their own to keep: the console's own screen is
// arranged by the start-up, the top bar and the band never close. The help
// page comes up once the desktop's opener has answered, whenever that is
// (creditsAndHelpStandAboveTheToolWindows).
bool walkable(const QWidget* w) {
    return !screenWindows().contains(w->objectName()) && w->objectName() != QLatin1String("frmPalettes") &&
           w->objectName() != QLatin1String("HelpPage");
}

// This desktop has no browser: the desktop's opener finds none, as on a
// machine without one (its answer then is 3, "a required tool could not be
// found"). Help then shows its page in the console's own window.
void withoutBrowser() { static const StandInOpener findsNone("exit 3"); }

} // namespace

// The console started four times on one program folder: its first screen
// lies side by side, every frame inside the screen; the windows of the menu
// walk, closed and reopened, and the whole screen, at each restart, come
// back frame for frame where they were (within a pixel), their title bars
// reachable and clear of the top bar and the band.
TEST(Desktop, windowsComeBackWhereTheyWereLeft) {
    withoutBrowser();
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    QuestionWatch questions;
    std::map<QString, QRect> firstScreen;
    std::map<QString, QRect> walkedPlaces; // by window name
    std::vector<Walked> walk;
    for (int start = 0; start < 4; ++start) {
        const std::string when = "start " + std::to_string(start + 1);
        auto c = startDesk(dir.path());
        Main& main = c->mainWindow();
        const std::map<QString, QRect> frames = screenFrames(when);
        ASSERT_TRUE(frames.count(QStringLiteral("frmTop")) && frames.count(QStringLiteral("Main"))) << when;
        for (const auto& [name, f] : frames) {
            EXPECT_TRUE(screenArea().contains(f)) << when << ": " << name.toStdString() << " at " << rectText(f);
            for (const auto& [other, g] : frames)
                if (name < other) {
                    EXPECT_FALSE(f.intersects(g)) << when << ": " << name.toStdString() << " at " << rectText(f)
                                                  << " overlaps " << other.toStdString() << " at " << rectText(g);
                }
        }
        if (start == 0) {
            firstScreen = frames;
        } else {
            for (const auto& [name, f] : firstScreen) {
                const auto now = frames.find(name);
                if (now == frames.end()) {
                    ADD_FAILURE() << when << ": " << name.toStdString() << " did not come back";
                    continue;
                }
                EXPECT_TRUE(near(now->second, f)) << when << ": " << name.toStdString() << " came back at "
                                                  << rectText(now->second) << ", left at " << rectText(f);
            }
        }

        if (start == 0) {
            // A window kept above the others stays up through the walk, so
            // every question the walk raises has to stand above it.
            QWidget* output = openFrom(main, QStringLiteral("Dmx Output Window"), QStringLiteral("frmDmxOutDisplay"));
            ASSERT_NE(output, nullptr);
            ASSERT_TRUE(settledFrame(output));
            // The walk: each entry that opens a window of its own, opened and
            // reopened three times.
            for (QMenu* menu : consoleMenus(main)) {
                emit menu->aboutToShow();
                for (QAction* a : runningDesk::menuEntries(menu)) {
                    if (!a->isEnabled()) continue;
                    const QList<QWidget*> before = shownWindows();
                    a->trigger();
                    runningDesk::letRun(100);
                    for (QWidget* w : shownWindows()) {
                        if (before.contains(w) || !walkable(w) || (qobject_cast<QDialog*>(w) && w->isModal())) continue;
                        const QString name = miscGlobalFunctions::placementName(w);
                        const std::string how = a->text().toStdString() + " (" + name.toStdString() + ")";
                        const std::optional<QRect> first = settledFrame(w);
                        if (!first) {
                            ADD_FAILURE() << how << " is not on the screen: "
                                          << run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), hex(xid(w))}).toStdString()
                                          << run(QStringLiteral("xprop"), {QStringLiteral("-id"), hex(xid(w))}).toStdString();
                            continue;
                        }
                        expectReachable(w, *first, how);
                        walk.push_back({a->text(), name});
                        walkedPlaces[name] = *first;
                        closeAsTheOperator(w);
                        for (int again = 1; again <= 3; ++again) {
                            QWidget* reopened = openFrom(main, a->text(), name);
                            if (!reopened) {
                                ADD_FAILURE() << how << " did not open again";
                                break;
                            }
                            const std::optional<QRect> f = settledFrame(reopened);
                            EXPECT_TRUE(f && near(*f, *first)) << how << " reopened " << again << " time(s) at "
                                                               << (f ? rectText(*f) : "nowhere") << ", first at "
                                                               << rectText(*first);
                            closeAsTheOperator(reopened);
                        }
                    }
                    // Whatever else it showed is put away, as the operator would.
                    for (QWidget* w : shownWindows())
                        if (!before.contains(w) && walkable(w)) closeAsTheOperator(w);
                }
            }
            EXPECT_GE(walk.size(), 20u) << "the walk opened few windows";
        } else {
            // Each walked window opens where it was at the first start.
            for (const Walked& wk : walk) {
                QWidget* w = openFrom(main, wk.entry, wk.window);
                if (!w) continue;
                const std::string how = when + ": " + wk.entry.toStdString();
                const std::optional<QRect> f = settledFrame(w);
                EXPECT_TRUE(f && near(*f, walkedPlaces[wk.window]))
                    << how << " at " << (f ? rectText(*f) : "nowhere") << ", left at "
                    << rectText(walkedPlaces[wk.window]);
                if (f) expectReachable(w, *f, how);
                closeAsTheOperator(w);
            }
        }
        quitAnsweringYes(questions, c);
    }
    EXPECT_EQ(questions.problems.join(QLatin1Char('\n')).toStdString(), "");
}

// Every kind of question, and the console's own questions that used to open
// hidden, raised while the tool windows kept above the others are shown:
// each stands above every window with the focus. The wizards the start
// wizard opens stand above the button pages its switch to playback mode
// brings up.
TEST(Desktop, questionsStandAboveEveryWindowWithTheFocus) {
    withoutBrowser();
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    QuestionWatch questions;
    auto c = startDesk(dir.path());
    Shell& s = c->shell();
    Main& main = c->mainWindow();
    const std::pair<const char*, const char*> onTop[] = {{"Dmx Output Window", "frmDmxOutDisplay"},
                                                         {"TimeLine Button Scheduler", "Scheduler"},
                                                         {"Advanced FX Tool", "ShapeGeneratorWin"}};
    for (const auto& [entry, window] : onTop) {
        QWidget* w = openFrom(main, QString::fromLatin1(entry), QString::fromLatin1(window));
        ASSERT_NE(w, nullptr) << entry;
        ASSERT_TRUE(settledFrame(w)) << entry;
    }
    Prompts& p = s.prompts();
    const FileDialogRequest file{QStringLiteral("Name and Save Show/Configuration File"), dir.path(), {},
                                 QStringLiteral("Shows (*.YCF)")};
    struct Row {
        const char* name;
        std::function<void()> raise;
    };
    const Row rows[] = {
        {"message", [&] { p.messageBox(QStringLiteral("Not a numerical Value, Please Try Again")); }},
        {"question", [&] { p.messageBox(QStringLiteral("Save changes?"), msgBox::YesNoCancel | msgBox::Question); }},
        {"input box", [&] { p.inputBox(QStringLiteral("Schedule shortcut number (1 to 256)"), {}, {}); }},
        {"open file", [&] { p.openFileName(file); }},
        {"save file", [&] { p.saveFileName(file); }},
        {"colour", [&] { p.chooseColour(0xFF); }},
        {"font",
         [&] {
             FontChoice f{QStringLiteral("Sans"), 10};
             p.chooseFont(f);
         }},
        {"New Page (the pages' Add New Page)", [&] { s.engine<ShortcutPages>().cmdPages_Click(0); }},
        {"+ COLOR (the RGB editor)",
         [&] {
             QWidget* editor = openFrom(main, QStringLiteral("L.E.D. / RGB Editor"), QStringLiteral("frmRGBEditor"));
             ASSERT_NE(editor, nullptr);
             settledFrame(editor);
             static_cast<frmRGBEditor*>(editor)->cmdAddColor->click();
         }},
        {"the Scheduler's exit question",
         [&] {
             s.engine<ScheduleEngine>().scheduleEdited = true;
             if (QWidget* w = shownWindow(QStringLiteral("Scheduler"))) w->close();
         }},
    };
    for (const Row& r : rows) {
        const qsizetype before = questions.seen.size();
        r.raise();
        runningDesk::letRun(100);
        EXPECT_GT(questions.seen.size(), before) << r.name << " asked nothing";
    }
    EXPECT_EQ(questions.problems.join(QLatin1Char('\n')).toStdString(), "");

    // The start wizard's Multi and Auto Pilot wizards over the button pages.
    for (const auto& [type, wizard] : {std::pair{1, "frmMultiWizard"}, std::pair{2, "frmAutoPilotWizard"}}) {
        s.support().showStartWizard();
        runningDesk::letRun(100);
        auto* start = loadedForm<frmStartWizard>();
        ASSERT_NE(start, nullptr);
        start->optWizardType[type]->setChecked(true);
        start->cmdStart_Click();
        QWidget* w = shownWindow(QString::fromLatin1(wizard));
        QWidget* pages = shownWindow(QStringLiteral("frmSequenceShortcuts"));
        ASSERT_TRUE(w && pages) << wizard;
        settledFrame(w);
        settledFrame(pages);
        const std::vector<quint64> order = rootWindows("_NET_CLIENT_LIST_STACKING");
        const auto at = [&order](const QWidget* x) { return std::find(order.begin(), order.end(), xid(x)) - order.begin(); };
        EXPECT_GT(at(w), at(pages)) << wizard << " is under the button pages";
        w->close();
        runningDesk::letRun(50);
    }
}

// True when `w` is the highest of the console's windows in the window
// manager's stacking.
bool standsOnTop(const QWidget* w) {
    const std::vector<quint64> order = rootWindows("_NET_CLIENT_LIST_STACKING");
    return !order.empty() && order.back() == xid(w);
}

// The desktop's own opener: the PATH without the stand-ins of this run.
class RealOpener {
public:
    RealOpener() : path(qgetenv("PATH")) {
        QStringList kept;
        for (const QString& dir : QString::fromLocal8Bit(path).split(QLatin1Char(':')))
            if (!QFileInfo::exists(dir + QStringLiteral("/xdg-open")) || !dir.startsWith(QDir::tempPath())) kept << dir;
        qputenv("PATH", kept.join(QLatin1Char(':')).toLocal8Bit());
    }
    ~RealOpener() { qputenv("PATH", path); }

private:
    QByteArray path;
};

// Waits until the console shows its own help page, up to `ms`.
QWidget* helpPageWithin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (QWidget* w = shownWindow(QStringLiteral("HelpPage"))) return w;
        runningDesk::letRun(50);
    }
    return nullptr;
}

// The credits and the help page, opened while the tool windows kept above
// the others are up, stand above them all. Help shows its page in the
// console's own window whenever no browser takes it: an opener that finds
// none, one whose browser refuses late (as a browser run as root does, after
// seconds on a loaded machine), and the desktop's real opener here, where
// the only browser refuses to run as root. An opener that hands the page
// over leaves the console's window shut.
TEST(Desktop, creditsAndHelpStandAboveTheToolWindows) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    QuestionWatch questions;
    auto c = startDesk(dir.path());
    Main& main = c->mainWindow();
    for (const auto& [entry, window] : {std::pair{"Dmx Output Window", "frmDmxOutDisplay"},
                                        std::pair{"TimeLine Button Scheduler", "Scheduler"}}) {
        QWidget* w = openFrom(main, QString::fromLatin1(entry), QString::fromLatin1(window));
        ASSERT_NE(w, nullptr) << entry;
        ASSERT_TRUE(settledFrame(w)) << entry;
    }

    QWidget* about = openFrom(main, QStringLiteral("Credits"), QStringLiteral("About"));
    ASSERT_NE(about, nullptr);
    const std::optional<QRect> aboutFrame = settledFrame(about);
    ASSERT_TRUE(aboutFrame);
    EXPECT_TRUE(screenArea().contains(*aboutFrame)) << rectText(*aboutFrame);
    EXPECT_TRUE(standsOnTop(about)) << "About is under another window";
    closeAsTheOperator(about);

    QAction* help = entryOf(main, QStringLiteral("Help"));
    ASSERT_NE(help, nullptr);
    const struct {
        const char* how;
        const char* script; // null: the desktop's real opener
        bool shown;
    } cases[] = {
        {"no browser", "exit 3", true},
        {"a browser that refuses late", "sleep 4; exit 1", true},
        {"a browser that takes the page", "exit 0", false},
        {"the desktop's own opener as root", nullptr, ::geteuid() == 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.how);
        std::optional<StandInOpener> stand;
        std::optional<RealOpener> real;
        if (k.script) stand.emplace(k.script);
        else real.emplace();
        help->trigger();
        // The real opener tries the desktop's browsers in turn: on a loaded
        // machine that took half a minute.
        QWidget* page = helpPageWithin(!k.shown ? 2000 : k.script ? 20000 : 90000);
        if (!k.shown) {
            EXPECT_EQ(page, nullptr) << "the help page opened though a browser took it";
            if (page) closeAsTheOperator(page);
            continue;
        }
        ASSERT_NE(page, nullptr) << "Help showed nothing";
        const std::optional<QRect> f = settledFrame(page);
        ASSERT_TRUE(f);
        EXPECT_TRUE(screenArea().contains(*f)) << rectText(*f);
        EXPECT_TRUE(standsOnTop(page)) << "the help page is under another window";
        const auto* text = page->findChild<QTextBrowser*>(QStringLiteral("page"));
        ASSERT_NE(text, nullptr);
        EXPECT_GT(text->toPlainText().trimmed().size(), 100) << "the help page is empty";
        closeAsTheOperator(page);
    }
    EXPECT_EQ(questions.problems.join(QLatin1Char('\n')).toStdString(), "");
}

// The start wizard opens each of its three wizards with its frame's top at
// 0.45 of the screen's height, centred across it, above the other windows;
// the multi button wizard tells how to stack the buttons.
TEST(Desktop, theStartWizardsWizardsStandWhereItPutsThem) {
    withoutBrowser();
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    QuestionWatch questions;
    auto c = startDesk(dir.path());
    Shell& s = c->shell();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const auto& [type, wizard] :
         {std::pair{0, "frmSequenceWizard"}, std::pair{1, "frmMultiWizard"}, std::pair{2, "frmAutoPilotWizard"}}) {
        SCOPED_TRACE(wizard);
        s.support().showStartWizard();
        runningDesk::letRun(100);
        auto* start = loadedForm<frmStartWizard>();
        ASSERT_NE(start, nullptr);
        start->optWizardType[type]->setChecked(true);
        start->cmdStart_Click();
        runningDesk::letRun(300);
        QWidget* w = shownWindow(QString::fromLatin1(wizard));
        ASSERT_NE(w, nullptr);
        const std::optional<QRect> f = settledFrame(w);
        ASSERT_TRUE(f);
        EXPECT_NEAR(f->top(), screen.top() + int(screen.height() * 0.45), 1) << rectText(*f);
        EXPECT_NEAR(f->left(), screen.left() + (screen.width() - f->width()) / 2, 1) << rectText(*f);
        EXPECT_TRUE(standsOnTop(w)) << wizard << " is under another window";
        if (type == 1) {
            const auto* instructions = w->findChild<QLabel*>(QStringLiteral("lblInstuctions"));
            ASSERT_NE(instructions, nullptr);
            EXPECT_EQ(instructions->text().toStdString(),
                      "On the pages above press/stack all the Sequence buttons you would like to include into the "
                      "Multi Button(Hold the shift key down to stack buttons).Then Press the Save Button to save the "
                      "Multi Button.");
        }
        w->close();
        runningDesk::letRun(100);
    }
    EXPECT_EQ(questions.problems.join(QLatin1Char('\n')).toStdString(), "");
}

// The Fixture Editor opened the moment the start has shown the console's
// windows, before the window manager has framed them (so no window's frame
// is known yet), stands whole on the screen once framed: its title bar
// reachable and its bottom border on the screen, though it is taller than
// the room below the band.
TEST(Desktop, theFixtureEditorOpenedAsTheStartShowsItsWindowsStandsWholeOnTheScreen) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    QuestionWatch questions;
    auto c = std::make_unique<console::Desk>(dir.path(), desktopServices());
    c->start();
    Main& main = c->mainWindow();
    QElapsedTimer t;
    t.start();
    while (!main.isVisible() && t.elapsed() < 20000) QCoreApplication::processEvents();
    ASSERT_TRUE(main.isVisible()) << "the start showed no window";
    QAction* entry = entryOf(main, QStringLiteral("Load / Patch New Fixture"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QWidget* editor = shownWindow(QStringLiteral("Light_Editor"));
    ASSERT_NE(editor, nullptr);
    const std::optional<QRect> frame = settledFrame(editor);
    ASSERT_TRUE(frame) << "the editor is not on the screen";
    expectReachable(editor, *frame, "the Fixture Editor opened at the start");
    closeAsTheOperator(editor);
    quitAnsweringYes(questions, c);
    EXPECT_EQ(questions.problems.join(QLatin1Char('\n')).toStdString(), "");
}

namespace {

// One placement store for the starts of one test: what a start keeps, the
// next start reads.
class KeptPlaces final : public PlacementStore {
public:
    explicit KeptPlaces(FakePlacementStore& kept) : store(kept) {}
    QString get(const QString& app, const QString& section, const QString& name, bool* found) const override {
        return store.get(app, section, name, found);
    }
    bool set(const QString& app, const QString& section, const QString& name, const QString& value) override {
        return store.set(app, section, name, value);
    }

private:
    FakePlacementStore& store;
};

// The running-console tests' scripted services on this desktop, the places
// kept in `places`; with `clockRuns` the console's timers and clock run as
// on the desk, so the start-up's last steps come a second after its windows.
PlatformServices scriptedOnThisDesktop(FakePlacementStore& places, bool clockRuns) {
    PlatformServices services = runningDesk::scriptedServices();
    services.placement = std::make_unique<KeptPlaces>(places);
    if (clockRuns) {
        services.timers = std::make_unique<QtTimerFactory>();
        services.clock = std::make_unique<SystemClock>();
    }
    return services;
}

QPushButton* topBarButton(const char* name) {
    QWidget* bar = miscGlobalFunctions::topLevelWindow(QStringLiteral("frmTop"));
    return bar ? bar->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
}

// The frame of `name` among `frames` covers none of the windows named.
void expectClear(const std::map<QString, QRect>& frames, const QString& name, const QStringList& others,
                 const std::string& when) {
    ASSERT_TRUE(frames.count(name)) << when << ": " << name.toStdString() << " is not shown";
    const QRect f = frames.at(name);
    for (const QString& other : others)
        if (const auto g = frames.find(other); g != frames.end()) {
            EXPECT_FALSE(f.intersects(g->second)) << when << ": " << name.toStdString() << " at " << rectText(f)
                                                  << " covers " << other.toStdString() << " at "
                                                  << rectText(g->second);
        }
}

} // namespace

namespace {

// A start on a fresh program folder, the store holding `framePlace` for the
// frame (none when empty): at the start and once the operator has added
// pages, the console's own screen stands side by side inside the screen.
void expectSideBySide(const QString& framePlace) {
    QTemporaryDir dir;
    FakePlacementStore places;
    if (!framePlace.isEmpty()) places.values[QStringLiteral("varneldmx/Startup/frmPlayBackManager")] = framePlace;
    auto c = runningDesk::startFresh(dir.path(), scriptedOnThisDesktop(places, false));
    auto& prompts = static_cast<FakePrompts&>(c->shell().prompts());
    runningDesk::letRun(1500);
    const struct {
        const char* what;
        std::function<void()> take;
    } moments[] = {
        {"first start", [] {}},
        {"six pages and a long name",
         [&] {
             // A show's pages live beside its file: the show is saved first.
             prompts.files = {QDir(dir.path()).filePath(QStringLiteral("Configurations/club.YCF"))};
             ASSERT_TRUE(c->shell().show().saveConfiguration(false, true, false))
                 << prompts.messages.join(QLatin1Char('|')).toStdString();
             QWidget* pages = shownWindow(QStringLiteral("frmSequenceShortcuts"));
             ASSERT_NE(pages, nullptr);
             auto* add = pages->findChild<QPushButton*>(QStringLiteral("cmdPages0"));
             ASSERT_NE(add, nullptr);
             for (const char* page : {"Page 1", "Page 2", "Page 3", "Page 4", "Page 5", "Page 6",
                                      "Saturday Night Main Stage Looks"}) {
                 prompts.inputs = {QString::fromLatin1(page)};
                 add->click();
             }
             runningDesk::letRun(1000);
             ASSERT_NE(pages->findChild<QPushButton*>(QStringLiteral("cmdPages7")), nullptr)
                 << "the pages were not added: " << prompts.messages.join(QLatin1Char('|')).toStdString();
         }},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.what);
        ASSERT_NO_FATAL_FAILURE(moment.take());
        const std::map<QString, QRect> frames = screenFrames(moment.what);
        for (const QString& name : {QStringLiteral("frmTop"), QStringLiteral("Main"), QStringLiteral("frmPlayBackManager"),
                                    QStringLiteral("frmSequenceShortcuts"), QStringLiteral("FixtureList")})
            EXPECT_TRUE(frames.count(name)) << name.toStdString() << " is not shown";
        for (const auto& [name, f] : frames) {
            EXPECT_TRUE(screenArea().contains(f)) << name.toStdString() << " at " << rectText(f) << " leaves the screen "
                                                  << rectText(screenArea());
            for (const auto& [other, g] : frames)
                if (name < other) {
                    EXPECT_FALSE(f.intersects(g)) << name.toStdString() << " at " << rectText(f) << " covers "
                                                  << other.toStdString() << " at " << rectText(g);
                }
        }
        for (const char* name : {"Main", "frmSequenceShortcuts"}) {
            QWidget* w = shownWindow(QString::fromLatin1(name));
            ASSERT_NE(w, nullptr) << name;
            EXPECT_EQ(layoutCheck::problems(*w).join(QLatin1Char('\n')).toStdString(), "") << name;
        }
    }
}

} // namespace

// A first start lays the console's own screen out side by side on a 1366-
// and on a 1024-pixel screen: the top bar and the console band across it,
// below them the frame, the button pages and the fixture list, every frame
// inside the screen and none over another. The band and the pages keep
// their controls apart with every caption whole. So it stays when the
// operator saves the show and adds six pages through "Add New Page" and
// one more with a long name: the page tabs scroll in their row instead of widening the
// pages over the fixture list. So it stays, too, on a fresh program folder
// whose placement store (the desktop user's, shared by every folder) holds
// only the frame's place as a 1366-pixel screen left it: on a narrower
// screen that frame would reach over the pages beside its share.
TEST(DesktopScreen, aFirstStartsWindowsStandSideBySideInsideTheScreen) {
    const struct {
        const char* what;
        QString framePlace; // as the frame stores it: its client area in twips
    } starts[] = {
        {"nothing stored", QString()},
        {"the frame's place from a 1366-pixel screen", QStringLiteral("15,5925,10125,5520")},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.what);
        ASSERT_NO_FATAL_FAILURE(expectSideBySide(start.framePlace));
    }
}

// A show load (the top bar's Load) and New Show make the layout, the button
// pages and the fixture list anew. Each comes back where the one before it
// stood: the pages where the operator moved them, the layout (never shown
// before the first road) in its share of the screen beside the frame; none
// over the top bar or the band.
TEST(DesktopScreen, aShowLoadAndNewShowLeaveTheWindowsWhereTheyStood) {
    QTemporaryDir dir;
    FakePlacementStore places;
    auto c = runningDesk::startFresh(dir.path(), scriptedOnThisDesktop(places, false));
    Shell& s = c->shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    runningDesk::letRun(1500);
    const std::map<QString, QRect> start = screenFrames("start");
    // The operator moves the pages to the left, over the frame.
    QWidget* pages = shownWindow(QStringLiteral("frmSequenceShortcuts"));
    ASSERT_TRUE(pages && start.count(QStringLiteral("frmSequenceShortcuts")));
    windowPlaces::moveFrame(pages, QPoint(screenArea().left() + 40, start.at(QStringLiteral("frmSequenceShortcuts")).top()));
    const std::map<QString, QRect> left = screenFrames("as the operator left them");
    ASSERT_TRUE(left.count(QStringLiteral("frmSequenceShortcuts")));

    const struct {
        const char* what;
        std::function<void()> take;
    } roads[] = {
        {"Load",
         [&] {
             prompts.files = {s.programPath(QStringLiteral("Configurations\\newConfiguration.YCF"))};
             ASSERT_NE(topBarButton("cmdTop3"), nullptr);
             topBarButton("cmdTop3")->click();
         }},
        {"New Show",
         [&] {
             prompts.files = {QDir(dir.path()).filePath(QStringLiteral("Configurations/second.YCF"))};
             ASSERT_NE(topBarButton("cmdTop2"), nullptr);
             topBarButton("cmdTop2")->click();
             DialogConfirm* confirm = loadedForm<DialogConfirm>();
             ASSERT_NE(confirm, nullptr);
             confirm->OKButton->click();
         }},
    };
    std::optional<QRect> layoutBefore;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        ASSERT_NO_FATAL_FAILURE(road.take());
        // Both roads end in programming mode, the layout shown.
        QWidget* layout = shownWindow(QStringLiteral("fixture"));
        ASSERT_NE(layout, nullptr);
        const std::optional<QRect> f = settledFrame(layout);
        ASSERT_TRUE(f);
        expectReachable(layout, *f, "the Fixture Layout");
        // Beside the palette programming mode shows, not under it.
        QWidget* palette = shownWindow(QStringLiteral("frmPalettes"));
        ASSERT_NE(palette, nullptr);
        const std::optional<QRect> p = settledFrame(palette);
        ASSERT_TRUE(p);
        EXPECT_FALSE(f->intersects(*p)) << "the Fixture Layout at " << rectText(*f) << " under the palette at "
                                        << rectText(*p);
        if (layoutBefore) {
            EXPECT_TRUE(near(*f, *layoutBefore)) << "the Fixture Layout at " << rectText(*f) << ", before at "
                                                 << rectText(*layoutBefore);
        }
        layoutBefore = f;
        ASSERT_NE(topBarButton("cmdPlaybackMode"), nullptr);
        topBarButton("cmdPlaybackMode")->click();
        const std::map<QString, QRect> now = screenFrames(road.what);
        ASSERT_TRUE(now.count(QStringLiteral("frmSequenceShortcuts"))) << "the pages are not shown";
        for (const auto& [name, g] : now) {
            if (name != QLatin1String("frmSequenceShortcuts") && name != QLatin1String("FixtureList")) continue;
            expectReachable(shownWindow(name), g, name.toStdString());
            if (const auto was = left.find(name); was != left.end()) {
                EXPECT_TRUE(near(g, was->second)) << name.toStdString() << " at " << rectText(g) << ", left at "
                                                  << rectText(was->second);
            }
        }
    }
}

// Console ONE Mode takes the frame's title bar and borders, nothing else:
// the frame stays in its place beside the pages, under the top bar and the
// band, none of them covered. The start-up show's name on the top bar, a
// file's name of 110 characters, leaves BLACKOUT and "Programming Mode" on
// the screen (the whole line in the tooltip when it is cut). The mode
// turned off again, the next start brings the frame back where it stood,
// under its title bar.
TEST(DesktopScreen, consoleOneModeLeavesTheTopBarTheBandAndThePagesInSight) {
    QTemporaryDir dir;
    ASSERT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
    {
        QFile ini(QDir(dir.path()).filePath(QStringLiteral("ylc.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[InterfaceType]\r\noneConsole=True\r\n");
    }
    FakePlacementStore places;
    // The show is saved under a long name, which the next start loads.
    const QString name = QStringLiteral("Saturday Night Club Tour Main Stage Rig With Extra Movers And Pixel Bars "
                                        "Final Version For Summer Season 2026x");
    ASSERT_EQ(name.size(), 110);
    auto c = runningDesk::startFresh(dir.path(), scriptedOnThisDesktop(places, false));
    static_cast<FakePrompts&>(c->shell().prompts()).files = {
        QDir(dir.path()).filePath(QStringLiteral("Configurations/") + name + QStringLiteral(".YCF"))};
    ASSERT_TRUE(c->shell().show().saveConfiguration(false, true, false));
    // The operator quits once the start has arranged the screen.
    runningDesk::letRun(1500);
    ASSERT_FALSE(framesOf({QStringLiteral("frmPlayBackManager")}, "first start").empty());
    c.reset();
    runningDesk::letRun(100);

    c = runningDesk::startFresh(dir.path(), scriptedOnThisDesktop(places, true));
    ASSERT_EQ(c->shell().state.showName, name);
    QWidget& frame = c->frame();
    // The start's last step, a second after its windows came up.
    ASSERT_TRUE(runningDesk::pumpUntil([&] { return frame.windowFlags().testFlag(Qt::FramelessWindowHint); }, 20000));
    const QString bars[] = {QStringLiteral("frmTop"), QStringLiteral("Main")};
    const QString frameName = QStringLiteral("frmPlayBackManager");
    const QStringList checked = {bars[0], bars[1], frameName, QStringLiteral("frmSequenceShortcuts")};
    const std::map<QString, QRect> one = framesOf(checked, "Console ONE Mode");
    expectClear(one, bars[0], {bars[1]}, "Console ONE Mode");
    expectClear(one, frameName, {bars[0], bars[1], QStringLiteral("frmSequenceShortcuts")}, "Console ONE Mode");
    ASSERT_TRUE(one.count(frameName));
    EXPECT_TRUE(screenArea().contains(one.at(frameName))) << rectText(one.at(frameName));
    const QRect oneFrame = one.at(frameName);
    EXPECT_EQ(oneFrame.size(), frame.size()) << "the frame at " << rectText(oneFrame) << " has a title bar";
    EXPECT_FALSE(frame.windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_FALSE(run(QStringLiteral("xprop"), {QStringLiteral("-id"), hex(xid(&frame)), QStringLiteral("_NET_WM_STATE")})
                     .contains(QStringLiteral("FULLSCREEN")));

    QWidget* bar = miscGlobalFunctions::topLevelWindow(bars[0]);
    ASSERT_NE(bar, nullptr);
    const auto* line = bar->findChild<QLabel*>(QStringLiteral("statusText"));
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(one.count(bars[0]));
    EXPECT_TRUE(screenArea().contains(one.at(bars[0]))) << "the top bar at " << rectText(one.at(bars[0]));
    for (const char* control : {"cmdBlackOut", "cmdProgramingMode"}) {
        const QPushButton* b = topBarButton(control);
        ASSERT_NE(b, nullptr);
        EXPECT_LE(b->mapTo(bar, QPoint(b->width(), 0)).x(), bar->width()) << control << " leaves the bar";
    }
    const QString whole = line->toolTip().isEmpty() ? line->text() : line->toolTip();
    EXPECT_TRUE(whole.endsWith(QStringLiteral("Show Name: ") + name)) << whole.toStdString();
    if (line->text() != whole) {
        EXPECT_TRUE(line->text().endsWith(QChar(0x2026))) << line->text().toStdString();
        EXPECT_EQ(line->toolTip(), whole);
    }

    // Settings: Console ONE Mode off; the console quit and started again.
    settingsKeys::write(settingsKeys::oneConsole, QStringLiteral("False"));
    c.reset();
    runningDesk::letRun(100);
    c = runningDesk::startFresh(dir.path(), scriptedOnThisDesktop(places, false));
    const std::map<QString, QRect> normal = framesOf(checked, "normal mode again");
    expectClear(normal, frameName, {bars[0], bars[1], QStringLiteral("frmSequenceShortcuts")}, "normal mode again");
    ASSERT_TRUE(normal.count(frameName));
    EXPECT_TRUE(screenArea().contains(normal.at(frameName))) << rectText(normal.at(frameName));
    QWidget& again = c->frame();
    EXPECT_EQ(again.geometry(), oneFrame) << "the frame's client area came back at " << rectText(again.geometry())
                                          << ", stood at " << rectText(oneFrame);
    EXPECT_GT(normal.at(frameName).height(), again.height()) << "no title bar";
}

// On the X server the run names (DISPLAY), not offscreen; the window places
// the console keeps go to settings of this run's own.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir config;
    if (config.isValid()) qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
