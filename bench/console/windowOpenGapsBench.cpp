// How long the stage stands still while a window opens: the running console
// (src/app's wiring with its real timers, clock, output clock, Art-Net
// sender, media and sound input; only the USB interfaces, port I/O,
// prompts, window places and power are fakes) plays a chase from a page button, and every window the
// operator opens from the main window's menus and the top bar is opened,
// closed and opened again through that entry, while the Art-Net frames are
// read on 127.0.0.1.
//
// Run it on a desktop with a window manager, at the operator's screen size:
//   VARNEL_SCREEN_SIZE=1024x768 tests/app/withWindowManager.sh build/bench/console/windowOpenGapsBench
// Each window is opened in a console of its own (this program started
// again with "--window N"), so that every first opening is the first of
// its process: nothing another window loaded helps it. "--list" names the
// windows; "--window N" runs one and prints its line.
//
// Reported per window, for its first and its second opening: the longest
// time between two frames of new ticks on the wire (a frame the output
// clock sends again while the tick is late carries the same sequence
// number), in milliseconds, from the entry's press until four seconds
// after it; and the largest step of a channel between two such frames. The
// header gives the refresh period and the same two figures over three calm
// seconds before the first opening. The chase fades 12 dimmer channels
// between 0 and 255 over 2 s each way, so every tick moves them: a late
// tick that steps the fade over the periods it missed shows as a step
// larger than the calm one.
//
// "--window N --repeat K" then opens and closes that window K times more
// (a second each) and prints on stderr the heap in use (glibc's mallinfo2,
// less the wire log's own growth) and the resident memory after the second
// opening, half way and after the last: a window that keeps something at
// each opening shows as a heap that grows in the second half too.
//
// "--idle S" is their control: the chase plays for S seconds and no window
// opens; it prints the heap's growth per second over the second half.

#include "app/console.h"
#include "console/ui/ConsoleBand.h"
#include "deskServices.h"
#include "masters/ui/frmTop.h"
#include "platform/artNetSender.h"
#include "runningDesk.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"
#include "shell/ui/Main.h"
#include "shell/ui/mainCommands.h"
#include "shell/ui/windowRegistry.h"
#include "shell/ui/wholeCaptions.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <malloc.h>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int watchedChannels = 12;
constexpr int holdMs = 4000;

double msSince(Clock::time_point origin, Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - origin).count();
}

// Every ArtDmx packet of universe 0 that reaches 127.0.0.1 on a port of its
// own: when it came, its sequence number and the first channels' levels.
class WireLog {
public:
    struct Frame {
        Clock::time_point at;
        uint8_t sequence;
        std::array<uint8_t, watchedChannels> levels;
    };

    WireLog() {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t size = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return;
        timeval wait{0, 100000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        // Each frame's time is the kernel's, taken as it arrived: this
        // reader, an ordinary thread beside the console's render and loader
        // threads, may itself wait its turn for the processor on a busy
        // machine, and would read the frames late, not the wire.
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
        port = ntohs(a.sin_port);
        reader = std::thread([this] { read(); });
    }
    ~WireLog() {
        stop = true;
        if (reader.joinable()) reader.join();
        if (fd >= 0) ::close(fd);
    }
    WireLog(const WireLog&) = delete;
    WireLog& operator=(const WireLog&) = delete;

    uint16_t port = 0;

    std::vector<Frame> frames() const {
        const std::lock_guard lock(mutex);
        return log;
    }

private:
    void read() {
        std::array<uint8_t, 1024> data{};
        alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(timespec))> control{};
        while (!stop) {
            iovec part{data.data(), data.size()};
            msghdr message{};
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            message.msg_control = control.data();
            message.msg_controllen = control.size();
            const ssize_t n = ::recvmsg(fd, &message, 0);
            if (n < 18 + watchedChannels || std::memcmp(data.data(), "Art-Net\0", 8) != 0 || data[8] != 0x00 ||
                data[9] != 0x50 || data[14] != 0 || data[15] != 0)
                continue;
            Frame f{arrival(message), data[12], {}};
            std::copy_n(data.begin() + 18, watchedChannels, f.levels.begin());
            const std::lock_guard lock(mutex);
            log.push_back(f);
        }
    }
    // The kernel's time of arrival (wall clock) on the steady clock; now
    // when the kernel gave none.
    static Clock::time_point arrival(msghdr& message) {
        const Clock::time_point now = Clock::now();
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
            timespec at{}, wall{};
            std::memcpy(&at, CMSG_DATA(c), sizeof at);
            ::clock_gettime(CLOCK_REALTIME, &wall);
            const auto ago = std::chrono::seconds(wall.tv_sec - at.tv_sec) + std::chrono::nanoseconds(wall.tv_nsec - at.tv_nsec);
            return now - std::chrono::duration_cast<Clock::duration>(ago);
        }
        return now;
    }
    int fd = -1;
    std::atomic<bool> stop{false};
    std::thread reader;
    mutable std::mutex mutex;
    std::vector<Frame> log;
};

struct Span {
    double longestGapMs = 0; // between two frames of new ticks
    int largestStep = 0;     // of one channel between two such frames
    int newFrames = 0;
};

// The frames of new ticks from `from` to `to`, measured against the last one
// before `from`.
Span measure(const std::vector<WireLog::Frame>& log, Clock::time_point from, Clock::time_point to) {
    Span s;
    const WireLog::Frame* before = nullptr;
    for (const WireLog::Frame& f : log) {
        if (f.at > to) break;
        if (before && f.sequence == before->sequence) continue;
        if (f.at >= from && before) {
            s.longestGapMs = std::max(s.longestGapMs, msSince(before->at, f.at));
            for (int c = 0; c < watchedChannels; ++c)
                s.largestStep = std::max(s.largestStep, std::abs(int(f.levels[size_t(c)]) - int(before->levels[size_t(c)])));
            ++s.newFrames;
        }
        before = &f;
    }
    // A stage still standing at the end counts up to the end.
    if (before && before->at < to) s.longestGapMs = std::max(s.longestGapMs, msSince(before->at, to));
    return s;
}

// Lets the console run for ms milliseconds, as an operator who waits.
void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The windows, each with the operator's entry that opens it.
struct Entry {
    QString name;
    std::function<void()> open;
};

void pressMainMenu(const QString& caption) {
    Main& main = form<Main>();
    main.updateMenuStates();
    if (QAction* a = main.menuEntry(caption); a && a->isEnabled()) a->trigger();
}

// The entry of one of the top bar's pop-up menus ("Patch Menu", "Help Menu").
QAction* topBarMenuEntry(const QString& menuTitle, const QString& caption) {
    if (frmTop* top = loadedForm<frmTop>())
        for (QMenu* m : top->findChildren<QMenu*>())
            if (m->title() == menuTitle)
                for (QAction* a : m->actions())
                    if (wholeCaptions::shownText(a->text()) == caption) return a;
    return nullptr;
}

std::vector<Entry> entries() {
    std::vector<Entry> out;
    using C = mainCommands::Command;
    // Loading, saving and clearing the show, the shut-down and the commands
    // that only ask a question open no window of their own.
    const QSet<C> noWindow = {C::LoadShow,       C::SaveShow, C::ClearShow, C::BackupShow, C::ShutDownComputer,
                              C::ResetStrobeMinimums, C::AssignScheduleShortcut, C::RenameMasterSequence};
    std::function<void(const std::vector<mainCommands::Menu>&, const QString&)> add =
        [&](const std::vector<mainCommands::Menu>& menus, const QString& path) {
            for (const mainCommands::Menu& m : menus) {
                for (const mainCommands::Entry& e : m.entries)
                    if (!noWindow.contains(e.command))
                        out.push_back({path + m.title + QStringLiteral(" > ") + e.caption.trimmed(),
                                       [caption = e.caption] { pressMainMenu(caption); }});
                add(m.submenus, path + m.title + QStringLiteral(" > "));
            }
        };
    add(mainCommands::menus(), QStringLiteral("Main: "));
    const auto topButton = [](int i) {
        return [i] {
            if (frmTop* top = loadedForm<frmTop>()) top->cmdTop[size_t(i)]->click();
        };
    };
    out.push_back({QStringLiteral("Top bar: 3D"), topButton(6)});
    out.push_back({QStringLiteral("Top bar: BackUp"), topButton(7)});
    out.push_back({QStringLiteral("Top bar: Settings"), [] {
                       // Settings answers a left press.
                       if (frmTop* top = loadedForm<frmTop>())
                           runningDesk::click(top->cmdTop[8], QPoint(top->cmdTop[8]->width() / 2, 5));
                   }});
    for (const char* caption : {"Load / Patch New Fixture", "Edit Fixture", "Create New Fixture Profile"})
        out.push_back({QStringLiteral("Top bar: Patch > ") + QLatin1String(caption), [caption] {
                           if (QAction* a = topBarMenuEntry(QStringLiteral("Patch Menu"), QLatin1String(caption)))
                               a->trigger();
                       }});
    out.push_back({QStringLiteral("Top bar: Help > Credits"), [] {
                       if (QAction* a = topBarMenuEntry(QStringLiteral("Help Menu"), QStringLiteral("Credits"))) a->trigger();
                   }});
    return out;
}

// The chase: 12 dimmer channels fading between 0 and 255, 2 s each way, no
// hold, filed as an "Auto Start" button of page 1 and started with a click.
bool startChase(Shell& s, ConsoleBand& band) {
    if (runningDesk::showFirstPage(s).isEmpty()) return false;
    while (s.playback().visiblePlaybackCaptions().empty()) band.cmdCreateNew[0]->click();
    if (!runningDesk::choosePlayback(band, 1)) return false;
    const char* const times[6] = {"2", "2", "0", "0", "0", "0"};
    for (size_t i = 0; i < 6; ++i) band.txtfadeTime[i]->setText(QString::fromLatin1(times[i]));
    ChannelModel& m = s.state;
    for (int level : {255, 0}) {
        for (size_t ch = 1; ch <= watchedChannels; ++ch) {
            m.channelType[int(ch)] = QStringLiteral("dimmer");
            m.channelFades[ch] = 1;
            m.channelOwner[ch] = 1;
            m.channelOutput[ch] = level;
        }
        band.cmdRecordAndAddScene->click();
    }
    if (!runningDesk::saveChangesAsButton(band, QStringLiteral("Chase"), 0)) return false;
    band.cmdCreateNew[2]->click(); // CLEAR ALL
    waitMs(500);
    s.shortcuts().showPage(1);
    const int32_t index = s.engine<ShortcutPages>().buttonIndex(QStringLiteral("Chase"));
    auto* pages = loadedForm<frmSequenceShortcuts>();
    QPushButton* face = pages && index > 0 ? pages->pageButton(index) : nullptr;
    if (!face) return false;
    runningDesk::click(face, QPoint(face->width() / 2, 3));
    return true;
}

QSet<QWidget*> shownWindows() {
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) out.insert(w);
    return out;
}

// Presses the entry and lets the console run for holdMs; a modal window it
// opened is closed then, so that its loop returns. The windows it left open.
QSet<QWidget*> openAndHold(const Entry& e, Clock::time_point& pressed, int hold = holdMs) {
    const QSet<QWidget*> before = shownWindows();
    QSet<QWidget*> opened;
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
        pressed = Clock::now();
        e.open();
    });
    QTimer::singleShot(hold, &loop, [&] {
        opened = shownWindows() - before;
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            else modal->close();
            if (QApplication::activeModalWidget() == modal) modal->hide();
        }
        loop.quit();
    });
    loop.exec();
    return opened;
}

// The running console playing the chase, its Art-Net frames read on a
// loopback port of the wire log's own.
struct ChasingConsole {
    WireLog wire;
    QTemporaryDir dir;
    std::unique_ptr<console::Desk> desk;
    Shell* s = nullptr;
    QString error; // empty once the chase plays

    ChasingConsole() {
        if (wire.port == 0) {
            error = QStringLiteral("no loopback port for the Art-Net reader");
            return;
        }
        const QString folder = benchProgramFolder(dir);
        if (folder.isEmpty()) {
            error = QStringLiteral("no program folder");
            return;
        }
        const QString ini = folder + QStringLiteral("/ylc.ini");
        miscGlobalFunctions::writeIniValue(ini, QStringLiteral("ArtNet"), QStringLiteral("Enabled"), QStringLiteral("True"));
        miscGlobalFunctions::writeIniValue(ini, QStringLiteral("ArtNet"), QStringLiteral("Target"),
                                           QStringLiteral("127.0.0.1"));
        PlatformServices services = console::desktopServices();
        services.prompts = std::make_unique<FakePrompts>();
        services.placement = std::make_unique<FakePlacementStore>();
        services.ftdi = std::make_unique<FakeFtdiDriver>();
        services.portIo.reset();
        services.power = std::make_unique<FakeSystemPower>();
        auto art = std::make_unique<UdpArtNetLayer>();
        art->setPort(wire.port);
        services.artNet = std::move(art);
        desk = std::make_unique<console::Desk>(folder, std::move(services));
        desk->start();
        s = &desk->shell();
        ConsoleBand* band = nullptr;
        runningDesk::pumpUntil([&] { return (band = ConsoleBand::shown()) != nullptr; }, 20000);
        // The interfaces open (and Art-Net starts) a second after the windows.
        runningDesk::pumpUntil([&] { return wire.frames().size() > 20; }, 20000);
        if (!band || !startChase(*s, *band)) error = QStringLiteral("the chase could not be started");
    }
};

struct Use {
    double heapKb, residentKb;
};

// The heap in use (glibc's mallinfo2, every arena, less the wire log's own
// growth) and the resident memory.
Use use(const WireLog& wire) {
    const double wireKb = double(wire.frames().capacity() * sizeof(WireLog::Frame)) / 1024.0;
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return Use{double(mallinfo2().uordblks) / 1024.0 - wireKb, double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0};
}

// The control of the windows' memory: the chase plays and nothing is opened
// for `seconds`. Prints the heap in use every tenth of the run and its growth
// per second over the whole run and over its second half. Goal: 0 kB/s for
// both. A cache that Qt bounds fills at the first figure and stops: Qt's
// pixmap cache takes up to 10 MB, so a run of 300 s or more shows it levelled
// off in the second figure; live memory that grows with time shows in both.
int runIdle(int seconds) {
    ChasingConsole c;
    if (!c.error.isEmpty()) {
        std::printf("error: %s\n", qPrintable(c.error));
        return 1;
    }
    waitMs(2000);
    std::vector<Use> at{use(c.wire)};
    const int step = std::max(1, seconds / 10);
    for (int t = step; t <= seconds; t += step) {
        waitMs(step * 1000);
        at.push_back(use(c.wire));
        std::printf("%4d s: heap in use %.0f kB, resident %.0f kB\n", t, at.back().heapKb, at.back().residentKb);
        std::fflush(stdout);
    }
    const auto growth = [&at, step](const char* over, size_t from) {
        const double seconds = double((at.size() - 1 - from) * size_t(step));
        std::printf("heap growth over %s: %.2f kB/s (%.0f kB in %.0f s); resident %.2f kB/s\n", over,
                    (at.back().heapKb - at[from].heapKb) / seconds, at.back().heapKb - at[from].heapKb, seconds,
                    (at.back().residentKb - at[from].residentKb) / seconds);
    };
    growth("the whole run", 0);
    growth("the second half", at.size() / 2);
    return 0;
}

int runOne(int index, int repeat) {
    const std::vector<Entry> all = entries();
    if (index < 0 || index >= int(all.size())) return 2;
    ChasingConsole c;
    if (!c.error.isEmpty()) {
        std::printf("error: %s: %s\n", qPrintable(all[size_t(index)].name), qPrintable(c.error));
        return 1;
    }
    WireLog& wire = c.wire;
    Shell& s = *c.s;
    waitMs(2000);
    const Clock::time_point calmFrom = Clock::now();
    waitMs(3000);
    const Span calm = measure(wire.frames(), calmFrom, Clock::now());

    Span opening[2];
    for (Span& span : opening) {
        Clock::time_point pressed{};
        const QSet<QWidget*> opened = openAndHold(all[size_t(index)], pressed);
        span = measure(wire.frames(), pressed, pressed + std::chrono::milliseconds(holdMs));
        for (QWidget* w : opened)
            if (w->isVisible()) w->close();
        waitMs(1500);
    }
    if (repeat > 0) {
        // At the start, half way and at the end: what the first openings
        // kept (caches filling) shows in the first half only.
        std::vector<Use> at{use(wire)};
        for (int i = 1; i <= repeat; ++i) {
            Clock::time_point pressed{};
            for (QWidget* w : openAndHold(all[size_t(index)], pressed, 1000))
                if (w->isVisible()) w->close();
            waitMs(200);
            if (i == repeat / 2 || i == repeat) {
                waitMs(1000);
                at.push_back(use(wire));
            }
        }
        std::fprintf(stderr, "%s: %d openings more: heap in use %.0f, %.0f, %.0f kB; resident %.0f, %.0f, %.0f kB\n",
                     qPrintable(all[size_t(index)].name), repeat, at.front().heapKb, at[1].heapKb, at.back().heapKb,
                     at.front().residentKb, at[1].residentKb, at.back().residentKb);
    }
    std::printf("%d\t%s\t%.0f\t%d\t%.0f\t%d\t%.0f\t%d\t%d\n", index, qPrintable(all[size_t(index)].name),
                opening[0].longestGapMs, opening[0].largestStep, opening[1].longestGapMs, opening[1].largestStep,
                calm.longestGapMs, calm.largestStep, int(s.playback().refreshIntervalMs()));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("Run it on a desktop: tests/app/withWindowManager.sh windowOpenGapsBench\n", stderr);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("VARNELDMX_LOOPBACK_ONLY", "1");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--list"))) {
        int i = 0;
        for (const Entry& e : entries()) std::printf("%d\t%s\n", i++, qPrintable(e.name));
        return 0;
    }
    if (const qsizetype at = args.indexOf(QStringLiteral("--idle")); at > 0 && at + 1 < args.size())
        return runIdle(args[at + 1].toInt());
    if (const qsizetype at = args.indexOf(QStringLiteral("--window")); at > 0 && at + 1 < args.size())
        return runOne(args[at + 1].toInt(), [&args] {
            const qsizetype r = args.indexOf(QStringLiteral("--repeat"));
            return r > 0 && r + 1 < args.size() ? args[r + 1].toInt() : 0;
        }());

    // Every window in a console of its own.
    const int count = int(entries().size());
    std::printf("%-52s %9s %6s %9s %6s   (ms, levels)\n", "window", "1st gap", "step", "2nd gap", "step");
    bool header = false;
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        one.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--window"), QString::number(i)});
        one.waitForFinished(120000);
        const QStringList f = QString::fromUtf8(one.readAllStandardOutput()).trimmed().split(QLatin1Char('\t'));
        if (f.size() != 9) {
            std::printf("%-52d failed: %s\n", i, qPrintable(f.join(QLatin1Char(' '))));
            ++failures;
            continue;
        }
        if (!header) {
            std::printf("(refresh period %s ms; calm: longest gap %s ms, largest step %s)\n", qPrintable(f[8]),
                        qPrintable(f[6]), qPrintable(f[7]));
            header = true;
        }
        std::printf("%-52s %9s %6s %9s %6s\n", qPrintable(f[1]), qPrintable(f[2]), qPrintable(f[3]), qPrintable(f[4]),
                    qPrintable(f[5]));
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
