// The web remote on the running console: ylc.ini enables it, the console
// starts with its last show and listens on 127.0.0.1; the page data shows
// the show's button; a press from the remote lights the look at the
// interface and the answer shows the button on. Once over a plain socket,
// once from the shipped remote page in Debian's chromium (started and
// stopped by this test through its process id).

#include "app/console.h"
#include "runningDesk.h"
#include "console/ui/ConsoleBand.h"
#include "shell/services/controlService.h"
#include "shell/services/mastersService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/settingsKeys.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using runningDesk::pumpUntil;

int32_t freePort() { return runningDesk::freeLoopbackPort(); }
QByteArray ask(quint16 port, const QByteArray& target) { return runningDesk::httpGet(port, target); }

// Seeds `folder`, enables the web remote on a free port (returned; 0 when
// none) and saves a show of that name in Configurations, whose first page
// holds the looks `looks` files with the band, everything cleared after.
int32_t prepareRemoteShow(const QString& folder, const QString& show,
                          const std::vector<std::pair<QString, std::vector<int>>>& looks) {
    EXPECT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), folder), QString());
    const int32_t port = freePort();
    console::Desk first(folder, runningDesk::scriptedServices());
    first.start();
    QApplication::processEvents();
    Shell& s = first.shell();
    settingsKeys::write(settingsKeys::webserverEnabled, QStringLiteral("True"));
    settingsKeys::write(settingsKeys::webserverPort, QString::number(port));
    runningDesk::attachInterface(s);
    ConsoleBand* band = ConsoleBand::shown();
    if (!band) return 0;
    const QDir dir(folder);
    QDir().mkpath(dir.filePath(QStringLiteral("Configurations")));
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    prompts.files.push_back(dir.filePath(QStringLiteral("Configurations/") + show + QStringLiteral(".YCF")));
    EXPECT_TRUE(s.show().saveConfiguration(false, true, false)) << prompts.messages.join('|').toStdString();
    runningDesk::showFirstPage(s);
    int n = 0;
    for (const auto& [name, levels] : looks) EXPECT_TRUE(runningDesk::fileLookAsButton(*band, ++n, name, levels));
    band->cmdCreateNew[2]->click(); // everything cleared
    runningDesk::runTicks(s, 20);
    return port;
}

// A program folder whose show has one button, "Look A" (channel 1 at 200),
// and a console started again on it with the web remote enabled.
struct RemoteDesk : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        port = prepareRemoteShow(dir.path(), QStringLiteral("Remote"), {{QStringLiteral("Look A"), {200}}});
        ASSERT_GT(port, 0);
        running = std::make_unique<console::Desk>(dir.path(), runningDesk::scriptedServices());
        running->start();
        QApplication::processEvents();
        interface = &runningDesk::attachInterface(shell());
        shell().shortcuts().showPage(1);
    }
    Shell& shell() { return running->shell(); }
    QString state() {
        ShortcutPages& pages = shell().engine<ShortcutPages>();
        const int32_t i = pages.buttonIndex(QStringLiteral("Look A"));
        return i > 0 ? pages.buttons[size_t(i)].tag : QString();
    }

    QTemporaryDir dir;
    int32_t port = 0;
    std::unique_ptr<console::Desk> running;
    FakeFtdiDevice* interface = nullptr;
};

TEST_F(RemoteDesk, aPressOverTheSocketLightsTheLookAndTheAnswerShowsItOn) {
    ASSERT_EQ(shell().control().getPort(), port) << "enabled in ylc.ini: the console listens";
    const QByteArray before = ask(quint16(port), "/CGI/GETDATA.ASP");
    EXPECT_TRUE(before.startsWith("HTTP/1.1 200 OK\r\n")) << before.toStdString();
    EXPECT_TRUE(before.contains("sCaption: \"Look A\", bIsOn: false")) << before.toStdString();
    EXPECT_TRUE(before.contains("sPageTitle: \"Remote\"")) << before.toStdString();
    // Ids the remote was never shown press nothing.
    for (const char* q : {"PageID=0&ButtonID=1", "PageID=1&ButtonID=7"})
        EXPECT_TRUE(ask(quint16(port), QByteArray("/CGI/BUTTONCLICK.ASP?") + q).contains("bIsOn: false")) << q;
    EXPECT_TRUE(ask(quint16(port), "/CGI/BUTTONCLICK.ASP?PageID=x&ButtonID=1")
                    .endsWith("{ bSuccess: false, sErrorMsg: \"Internal server error: Type mismatch\" }"));
    EXPECT_EQ(state(), QStringLiteral("off"));
    EXPECT_EQ(shell().shortcuts().pageNames().size(), 1) << "no page was made";

    const QByteArray pressed = ask(quint16(port), "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1&ButtonAction=Click");
    EXPECT_TRUE(pressed.contains("sCaption: \"Look A\", bIsOn: true")) << pressed.toStdString();
    EXPECT_EQ(state(), QStringLiteral("on"));
    runningDesk::runTicks(shell(), 20);
    EXPECT_EQ(runningDesk::lastLevel(*interface, 1), 200);
    // Nothing outside the Web folder, whatever the console ticks meanwhile.
    EXPECT_TRUE(ask(quint16(port), "/../ylc.ini").startsWith("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_TRUE(ask(quint16(port), "/%2e%2e/ylc.ini").startsWith("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_TRUE(ask(quint16(port), "/").contains("<script src=\"remote.js\"></script>"));
}

// Load Configuration that loads nothing (the dialog cancelled, a file that
// is no show) leaves the show, and so its web remote: the phones go on
// being answered and their presses play.
TEST_F(RemoteDesk, aLoadThatLoadsNothingLeavesThePhonesAnswered) {
    Shell& s = shell();
    auto& prompts = static_cast<FakePrompts&>(s.prompts());
    const QString notAShow = dir.filePath(QStringLiteral("Configurations/Notes.YCF"));
    QFile notes(notAShow);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("a few words, no show");
    notes.close();
    ASSERT_EQ(s.control().getPort(), port);
    struct Case {
        const char* what;
        QString file; // the dialog's answer
    };
    const Case cases[] = {{"the dialog cancelled", QString()}, {"a file that is no show", notAShow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.masters().cmdPlaybackMode_Click();
        prompts.files = {c.file};
        running->mainWindow().updateMenuStates();
        QAction* load = running->mainWindow().menuEntry(QStringLiteral("Load Configuration"));
        ASSERT_NE(load, nullptr);
        load->trigger();
        QApplication::processEvents();
        // The load went its way: programming mode, the same show.
        EXPECT_TRUE(s.masters().programingMode());
        EXPECT_EQ(s.state.showName, QStringLiteral("Remote"));
        EXPECT_EQ(s.control().getPort(), port);
        const QByteArray data = ask(quint16(port), "/CGI/GETDATA.ASP");
        EXPECT_TRUE(data.startsWith("HTTP/1.1 200 OK\r\n")) << data.toStdString();
        EXPECT_TRUE(data.contains("sCaption: \"Look A\"")) << data.toStdString();
    }
    const QByteArray pressed = ask(quint16(port), "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1&ButtonAction=Click");
    EXPECT_TRUE(pressed.contains("sCaption: \"Look A\", bIsOn: true")) << pressed.toStdString();
    runningDesk::runTicks(s, 20);
    EXPECT_EQ(runningDesk::lastLevel(*interface, 1), 200);
}

TEST_F(RemoteDesk, theShippedRemotePageInChromiumTapsTheButtonOn) {
    const QString python = QStringLiteral("/usr/bin/python3");
    for (const char* needed : {"/usr/bin/chromium", "/usr/bin/chromedriver", "/usr/bin/python3"})
        if (!QFileInfo::exists(QLatin1String(needed)))
            // The browser is a real component of this test: without it the
            // test fails, so a green run never stands for an untried page.
            FAIL() << needed << " is missing: tools/deps.sh installs chromium, chromium-driver, python3-selenium";
    ASSERT_EQ(shell().control().getPort(), port);
    QProcess browser;
    browser.setProgram(python);
    browser.setArguments({QStringLiteral(VARNEL_APP_TESTS_DIR "/remoteBrowser.py"),
                          QStringLiteral("http://127.0.0.1:%1/").arg(port), QStringLiteral("Look A")});
    browser.start();
    ASSERT_TRUE(browser.waitForStarted(10000)) << browser.errorString().toStdString();
    // The console answers the page while the browser works; the script is
    // stopped by its own process id if it overstays.
    const bool ended = pumpUntil([&] { return browser.state() == QProcess::NotRunning; }, 90000);
    if (!ended) {
        browser.terminate();
        if (!browser.waitForFinished(10000)) browser.kill();
        browser.waitForFinished(5000);
    }
    const QString out = QString::fromUtf8(browser.readAllStandardOutput());
    const QString err = QString::fromUtf8(browser.readAllStandardError());
    ASSERT_TRUE(ended) << "the browser did not finish: " << err.toStdString();
    ASSERT_EQ(browser.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(out.trimmed(), QStringLiteral("on Remote"));
    // The tap pressed the console's button: on, and the look at the interface.
    EXPECT_EQ(state(), QStringLiteral("on"));
    runningDesk::runTicks(shell(), 20);
    EXPECT_EQ(runningDesk::lastLevel(*interface, 1), 200);
}

// Lower (dimmers 1-4 at 200 180 160 140, no release time) pressed with the
// mouse, then Over (dimmers 1 and 2 at 90 and 150) pressed once with the
// mouse and once from the remote, on a page in each press mode. The remote
// presses as the operator's click on the face does: both roads put the same
// levels on the wire, tick by tick. On a page in Default mode the click
// stacks, where the remote's press cut Lower.
struct RemoteOverLower : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        port = prepareRemoteShow(dir.path(), QStringLiteral("Stacks"),
                                 {{QStringLiteral("Lower"), {200, 180, 160, 140}}, {QStringLiteral("Over"), {90, 150, 0, 0}}});
        ASSERT_GT(port, 0);
    }
    // The console started on the show, the page in `mode` ("Default Mode",
    // "Release Mode" or "Stack Mode"), Lower pressed with the mouse and on.
    void start(const QString& mode) {
        running.reset();
        running = std::make_unique<console::Desk>(dir.path(), runningDesk::scriptedServices());
        running->start();
        QApplication::processEvents();
        interface = &runningDesk::attachInterface(shell());
        shell().shortcuts().showPage(1);
        frmSequenceShortcuts* pages = loadedForm<frmSequenceShortcuts>();
        ASSERT_NE(pages, nullptr);
        while (pages->modeButton()->text() != mode) pages->modeButton()->click();
        press(QStringLiteral("Lower"));
        runningDesk::runTicks(shell(), 20);
        ASSERT_EQ(levels(), (std::array<int, 4>{200, 180, 160, 140}));
    }
    Shell& shell() { return running->shell(); }
    QPushButton* face(const QString& name) {
        const int32_t i = shell().engine<ShortcutPages>().buttonIndex(name);
        return i > 0 ? loadedForm<frmSequenceShortcuts>()->pageButton(i) : nullptr;
    }
    // A left click in the middle of the face.
    void press(const QString& name) {
        QPushButton* b = face(name);
        ASSERT_NE(b, nullptr);
        runningDesk::click(b, b->rect().center());
    }
    void pressFromRemote(const QString& name) {
        const int32_t i = shell().engine<ShortcutPages>().buttonIndex(name);
        const QByteArray answer = ask(quint16(port), "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=" + QByteArray::number(i));
        ASSERT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n")) << answer.toStdString();
    }
    std::array<int, 4> levels() const {
        std::array<int, 4> out{};
        for (int ch = 1; ch <= 4; ++ch) out[size_t(ch - 1)] = runningDesk::lastLevel(*interface, ch);
        return out;
    }
    // Dimmers 1-4 tick by tick for 3 s after the press, then the buttons' states.
    std::vector<std::array<int, 4>> wireAfter(const std::function<void()>& pressOver) {
        pressOver();
        std::vector<std::array<int, 4>> frames;
        for (int i = 0; i < 60; ++i) {
            runningDesk::runTicks(shell(), 1);
            frames.push_back(levels());
        }
        return frames;
    }
    QString state(const QString& name) { return face(name)->property("state").toString(); }

    QTemporaryDir dir;
    int32_t port = 0;
    std::unique_ptr<console::Desk> running;
    FakeFtdiDevice* interface = nullptr;
};

TEST_F(RemoteOverLower, theRemotePressStacksAndReleasesAsTheSameClickOnThatPage) {
    const struct {
        const char* mode;
        bool lowerStays; // Over stacks on Lower
    } cases[] = {{"Stack Mode", true}, {"Release Mode", false}, {"Default Mode", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_NO_FATAL_FAILURE(start(QString::fromLatin1(c.mode)));
        const auto byMouse = wireAfter([&] { press(QStringLiteral("Over")); });
        const QString lowerByMouse = state(QStringLiteral("Lower"));
        ASSERT_NO_FATAL_FAILURE(start(QString::fromLatin1(c.mode)));
        const auto byRemote = wireAfter([&] { pressFromRemote(QStringLiteral("Over")); });
        EXPECT_EQ(byRemote, byMouse);
        EXPECT_EQ(state(QStringLiteral("Lower")), lowerByMouse);
        EXPECT_EQ(state(QStringLiteral("Over")), QStringLiteral("on"));
        EXPECT_EQ(byRemote.back()[0], 90);
        EXPECT_EQ(byRemote.back()[1], 150);
        const std::array<int, 2> lowerAbove = c.lowerStays ? std::array<int, 2>{160, 140} : std::array<int, 2>{0, 0};
        for (const auto& f : byRemote) EXPECT_EQ((std::array<int, 2>{f[2], f[3]}), lowerAbove);
    }
}

} // namespace
