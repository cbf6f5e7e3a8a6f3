// The web remote's server over a real socket on 127.0.0.1: the exact bytes
// of its answers, the page model, and what it refuses.

#include "control/clsWebServer.h"
#include "control/webRemote.h"
#include "platform/clock.h"
#include "shell/services/shortcutsService.h"
#include "shell/settingsKeys.h"
#include "support/fakePlatform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

const QByteArray crlf = "\r\n";

class Presses final : public WebButtonHost {
public:
    void ButtonPressed(int32_t page, int32_t button, const QString& action) override {
        pressed.append(QStringLiteral("%1/%2/%3").arg(page).arg(button).arg(action));
    }
    QStringList pressed;
};

class WebServer : public ::testing::Test {
protected:
    void SetUp() override {
        t.clock().time = QDateTime(QDate(2026, 3, 5), QTime(18, 30, 0), Qt::UTC);
        web = QDir(t.folder()).filePath(QStringLiteral("Web"));
        QDir().mkpath(web + QStringLiteral("/Sub"));
        writeWholeFile(web + QStringLiteral("/Index.htm"), "<html>remote</html>");
        writeWholeFile(web + QStringLiteral("/style.CSS"), "body{}");
        writeWholeFile(web + QStringLiteral("/app.js"), "go();");
        writeWholeFile(web + QStringLiteral("/README"), "plain");
        writeWholeFile(web + QStringLiteral("/Sub/page.htm"), "page");
        writeWholeFile(QDir(t.folder()).filePath(QStringLiteral("secret.txt")), "ylc secret");
        ASSERT_TRUE(server.StartServer(web, 0));
        server.host = &presses;
        clsPageInfo& page = server.model.AddPage(QStringLiteral("1"));
        page.Name(QStringLiteral("Club"));
        clsButtonInfo& b = page.AddButton(QStringLiteral("1"));
        b.Caption(QStringLiteral("Intro \"A\""));
        server.model.PageTitle = QStringLiteral("Gala");
    }

    // Sends bytes on a fresh or given connection and collects the answer
    // until the peer is quiet with a whole answer (bounded).
    QByteArray ask(const QByteArray& request, QTcpSocket* socket = nullptr) {
        QTcpSocket own;
        QTcpSocket& s = socket ? *socket : own;
        if (s.state() != QAbstractSocket::ConnectedState) {
            s.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.getThePort()));
            pumpUntil([&] { return s.state() == QAbstractSocket::ConnectedState; });
        }
        s.write(request);
        QByteArray answer;
        pumpUntil([&] {
            answer += s.readAll();
            const qsizetype head = answer.indexOf("\r\n\r\n");
            if (head < 0) return s.state() != QAbstractSocket::ConnectedState;
            const qsizetype at = answer.indexOf("Content-Length: ");
            const qsizetype length = answer.mid(at + 16, answer.indexOf('\r', at) - at - 16).toLongLong();
            return answer.size() >= head + 4 + length;
        });
        return answer;
    }
    // Sends bytes that expect no answer (yet), and lets the server read them.
    void send(const QByteArray& bytes, QTcpSocket& s) {
        if (s.state() != QAbstractSocket::ConnectedState) {
            s.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.getThePort()));
            pumpUntil([&] { return s.state() == QAbstractSocket::ConnectedState; });
        }
        s.write(bytes);
        pumpUntil([&] { return s.bytesToWrite() == 0; });
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    template <typename Done> void pumpUntil(Done done) {
        const QDeadlineTimer limit(5000);
        while (!done() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    static QByteArray header(const QByteArray& status, qsizetype length, const QByteArray& type,
                             const QByteArray& expires) {
        return "HTTP/1.1 " + status + crlf + "Date: Thu, 05 Mar 2026 18:30:00 GMT" + crlf + "Server: DeskWeb" + crlf +
               "Content-Length: " + QByteArray::number(length) + crlf + "Content-Type: " + type + crlf +
               "Expires: " + expires + crlf + "Cache-control: private" + crlf + crlf;
    }
    QByteArray pageData() const {
        return "{  bSuccess: true, aPages: [\r\n{sID: \"1\", sName: \"Club\"}\r\n], aButtons: [\r\n"
               "{sPageID: \"1\", sButtonID: \"1\", sCaption: \"Intro \\\"A\\\"\", bIsOn: false, bIsLocked: false, "
               "nButtonType: 0}\r\n], sPageTitle: \"Gala\" }";
    }

    TestShell t;
    QString web;
    clsWebServer server;
    Presses presses;
};

TEST_F(WebServer, staticFilesFoldersAndTheCgiAnswerByteForByte) {
    const QByteArray day = "Fri, 06 Mar 2026 18:30:00 GMT";
    EXPECT_EQ(ask("GET / HTTP/1.1\r\nHost: x\r\n\r\n"),
              header("200 OK", 19, "text/html", day) + "<html>remote</html>");
    struct Case { const char* target; const char* type; const char* body; };
    // Names match without regard to case, as in the rest of the program folder.
    const Case files[] = {{"/style.CSS", "text/css", "body{}"},
                          {"/STYLE.css", "text/css", "body{}"},
                          {"/APP.JS", "text/javascript; charset=utf-8", "go();"},
                          {"/app.js", "text/javascript; charset=utf-8", "go();"},
                          {"/INDEX.HTM", "text/html", "<html>remote</html>"},
                          {"/index.htm", "text/html", "<html>remote</html>"},
                          {"//README/", "text/html", "plain"},
                          {"/sub/Page.HTM", "text/html", "page"},
                          {"/app.jss", nullptr, nullptr},
                          {"/Sub", nullptr, nullptr}}; // a folder without Index.htm
    for (const Case& c : files) {
        const QByteArray answer = ask(QByteArray("GET ") + c.target + " HTTP/1.1\r\n\r\n");
        if (c.body)
            EXPECT_EQ(answer, header("200 OK", qsizetype(strlen(c.body)), c.type, day) + c.body) << c.target;
        else
            EXPECT_EQ(answer, header("404 Not Found", 0, "text/html", "Thu, 05 Mar 2026 18:30:00 GMT")) << c.target;
    }
    const QByteArray data = pageData();
    EXPECT_EQ(ask("GET /cgi/getdata.asp?x=1 HTTP/1.1\r\n\r\n"),
              header("200 OK", data.size(), "text/html", "Thu, 05 Mar 2026 18:29:00 GMT") + data);
    EXPECT_EQ(ask("NOSPACE\r\n\r\n"), header("404 Not Found", 0, "text/html", "Thu, 05 Mar 2026 18:30:00 GMT"));
}

TEST_F(WebServer, aPressReachesOnlyAButtonTheRemoteWasShown) {
    const QByteArray data = pageData();
    const QByteArray ok = header("200 OK", data.size(), "text/html", "Thu, 05 Mar 2026 18:29:00 GMT") + data;
    EXPECT_EQ(ask("GET /CGI/BUTTONCLICK.ASP?pageid=1&BUTTONID=1&ButtonAction=Down HTTP/1.1\r\n\r\n"), ok);
    EXPECT_EQ(presses.pressed, QStringList{QStringLiteral("1/1/Down")});
    const char* bad[] = {"pageid=0&buttonid=1", "pageid=-3&buttonid=1", "pageid=1&buttonid=2",
                         "pageid=1&buttonid=99999999999", "pageid=x&buttonid=1", "buttonid=1", ""};
    for (const char* q : bad) EXPECT_EQ(ask(QByteArray("GET /CGI/BUTTONCLICK.ASP?") + q + " HTTP/1.1\r\n\r\n"), ok) << q;
    EXPECT_EQ(presses.pressed.size(), 1);
}

TEST_F(WebServer, aPressThatStopsTheServerClosesItsConnectionAfterTheRequest) {
    // A press may stop the server (a show loaded from the remote does): the
    // connection being answered is closed once its request is done with,
    // not freed under it.
    class Stopper final : public WebButtonHost {
    public:
        explicit Stopper(clsWebServer& server) : server(server) {}
        void ButtonPressed(int32_t, int32_t, const QString&) override {
            ++presses;
            server.StopServer();
        }
        clsWebServer& server;
        int presses = 0;
    } stopper(server);
    server.host = &stopper;
    QTcpSocket phone;
    send("GET /CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1 HTTP/1.1\r\n\r\n", phone);
    pumpUntil([&] { return phone.state() == QAbstractSocket::UnconnectedState; });
    EXPECT_EQ(stopper.presses, 1);
    EXPECT_FALSE(server.running());
    EXPECT_EQ(phone.state(), QAbstractSocket::UnconnectedState);
}

TEST_F(WebServer, nothingOutsideTheWebFolderIsServed) {
    const char* hostile[] = {"/../secret.txt", "/Sub/../../secret.txt", "/SUB/../../SECRET.TXT", "/%2e%2e/secret.txt", "/%2E%2E%5Csecret.txt",
                             "/%252e%252e/secret.txt", "/..%5c..%5csecret.txt", "//etc/passwd", "/C:/secret.txt"};
    for (const char* target : hostile) {
        const QByteArray answer = ask(QByteArray("GET ") + target + " HTTP/1.1\r\n\r\n");
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 404 Not Found\r\n")) << target;
        EXPECT_FALSE(answer.contains("secret")) << target;
    }
    // A link inside the folder does not lead out of it either, whatever the
    // case it is named in.
    ASSERT_TRUE(QFile::link(QDir(t.folder()).filePath(QStringLiteral("secret.txt")), web + QStringLiteral("/link.txt")));
    EXPECT_TRUE(ask("GET /link.txt HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_TRUE(ask("GET /LINK.TXT HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 404 Not Found\r\n"));
    // An unknown CGI path comes back escaped, as plain text.
    const QByteArray unknown = ask("GET /CGI/%3Cscript%3E'x HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(unknown.contains("Content-Type: text/plain; charset=utf-8\r\n"));
    EXPECT_TRUE(unknown.endsWith("{ bSuccess: false, sErrorMsg: 'Unknown URL: /CGI/\\x3cscript\\x3e\\x27x' }"));
    EXPECT_TRUE(t.prompts().messages.isEmpty());
}

TEST_F(WebServer, connectionsAreBoundedInSizeTimeAndNumber) {
    // A request that arrives in pieces is answered once whole; the
    // connection stays open for the next one.
    QTcpSocket keep;
    send("GET / HTTP/1.1\r\n", keep);
    EXPECT_EQ(keep.bytesAvailable(), 0);
    EXPECT_TRUE(ask("\r\n", &keep).startsWith("HTTP/1.1 200 OK"));
    EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", &keep).endsWith("go();"));

    // A head beyond 8 KiB is not collected: the connection is closed.
    QTcpSocket big;
    send("GET / HTTP/1.1\r\nX: " + QByteArray(clsWebServer::maxHeadBytes, 'a'), big);
    pumpUntil([&] { return big.state() == QAbstractSocket::UnconnectedState; });
    EXPECT_EQ(big.state(), QAbstractSocket::UnconnectedState);

    // A slow client is let go once idle too long.
    QTcpSocket slow;
    send("GET / HT", slow);
    t.clock().ms += clsWebServer::idleMs;
    t.timers().created.back()->fire();
    pumpUntil([&] { return slow.state() == QAbstractSocket::UnconnectedState; });
    EXPECT_EQ(slow.state(), QAbstractSocket::UnconnectedState);

    // Beyond the limit the connection waiting longest for its request makes
    // room: a crowd that connects and sends nothing holds no more than the
    // limit beside the answered connection, which stays, and is served.
    // (A crowd within the listener's backlog, so every one is accepted.)
    QTcpSocket answered;
    EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", &answered).endsWith("go();"));
    constexpr int crowdSize = clsWebServer::maxConnections + 8;
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    for (int i = 0; i < crowdSize; ++i) {
        crowd.push_back(std::make_unique<QTcpSocket>());
        crowd.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(server.getThePort()));
    }
    auto inState = [&](QAbstractSocket::SocketState state) {
        return std::count_if(crowd.begin(), crowd.end(), [&](const auto& s) { return s->state() == state; });
    };
    const int held = clsWebServer::maxConnections - 1;
    pumpUntil([&] {
        return inState(QAbstractSocket::ConnectedState) == held &&
               inState(QAbstractSocket::UnconnectedState) == crowdSize - held;
    });
    EXPECT_EQ(server.connectionCount(), clsWebServer::maxConnections);
    EXPECT_EQ(inState(QAbstractSocket::ConnectedState), held);
    ASSERT_EQ(answered.state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", &answered).endsWith("go();"));
    for (auto& s : crowd)
        if (s->state() == QAbstractSocket::ConnectedState) {
            EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", s.get()).endsWith("go();"));
            break;
        }
}

TEST_F(WebServer, slowClientsCannotKeepTheOperatorOut) {
    // Every connection taken by clients that send a request head one byte a
    // second, which would take hours to fill 8 KiB.
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int i = 0; i < clsWebServer::maxConnections; ++i) {
        slow.push_back(std::make_unique<QTcpSocket>());
        send("G", *slow.back());
        t.clock().ms += 10;
    }
    ASSERT_EQ(server.connectionCount(), clsWebServer::maxConnections);
    auto trickle = [&] {
        t.clock().ms += 1000;
        for (auto& s : slow)
            if (s->state() == QAbstractSocket::ConnectedState) s->write("E");
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        t.timers().created.back()->fire(); // the sweep
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    trickle();
    // The operator's request is answered while they are held: the one that
    // began first made room.
    QTcpSocket operatorPhone;
    EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", &operatorPhone).endsWith("go();"));
    pumpUntil([&] { return slow.front()->state() == QAbstractSocket::UnconnectedState; });
    EXPECT_EQ(slow.front()->state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(slow[1]->state(), QAbstractSocket::ConnectedState);
    // Bytes that keep coming do not buy more time: a few seconds after a
    // head's first byte the connection is closed; the answered one stays.
    for (int s = 2; s * 1000 <= clsWebServer::headMs; ++s) trickle();
    pumpUntil([&] { return server.connectionCount() == 1; });
    EXPECT_EQ(server.connectionCount(), 1);
    for (size_t i = 1; i < slow.size(); ++i) EXPECT_EQ(slow[i]->state(), QAbstractSocket::UnconnectedState) << i;
    EXPECT_TRUE(ask("GET /style.CSS HTTP/1.1\r\n\r\n", &operatorPhone).endsWith("body{}"));
    // A client as slow that completes its head in time is answered.
    QTcpSocket patient;
    send("GET /app.js HT", patient);
    t.clock().ms += clsWebServer::headMs - 1000;
    t.timers().created.back()->fire();
    EXPECT_TRUE(ask("TP/1.1\r\n\r\n", &patient).endsWith("go();"));
}

TEST_F(WebServer, aCrowdFromOneAddressCrowdsOutOnlyItself) {
    // Loopback answers on every 127.x.y.z: a socket bound to one of them is
    // a client at that address.
    const auto from = [](const char* address) {
        auto s = std::make_unique<QTcpSocket>();
        EXPECT_TRUE(s->bind(QHostAddress(QLatin1String(address)), 0)) << address;
        return s;
    };
    // Slow clients at one address take every connection, each with the
    // first byte of a request it never finishes.
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    for (int i = 0; i < clsWebServer::maxConnections; ++i) {
        crowd.push_back(from("127.0.0.1"));
        send("G", *crowd.back());
        t.clock().ms += 10;
    }
    ASSERT_EQ(server.connectionCount(), clsWebServer::maxConnections);
    const auto gone = [&] {
        return std::count_if(crowd.begin(), crowd.end(),
                             [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; });
    };
    // A browser at another address, and one at the crowd's, connect; before
    // either request is read the crowd comes back, more of it than the
    // server holds.
    const auto browser = from("127.0.0.2");
    const auto neighbour = from("127.0.0.1");
    for (QTcpSocket* s : {browser.get(), neighbour.get()}) {
        const auto before = gone();
        s->connectToHost(QStringLiteral("127.0.0.1"), quint16(server.getThePort()));
        pumpUntil([&] { return s->state() == QAbstractSocket::ConnectedState && gone() == before + 1; });
    }
    ASSERT_EQ(gone(), 2) << "each made room from the crowd";
    constexpr int comeback = clsWebServer::maxConnections + 8;
    for (int i = 0; i < comeback; ++i) {
        crowd.push_back(from("127.0.0.1"));
        crowd.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(server.getThePort()));
    }
    pumpUntil([&] {
        return (gone() >= 2 + comeback - 1 && neighbour->state() == QAbstractSocket::UnconnectedState) ||
               browser->state() != QAbstractSocket::ConnectedState;
    });
    EXPECT_EQ(server.connectionCount(), clsWebServer::maxConnections);
    // The browser's connection was never the one to go: its request is
    // answered. The neighbour's went with its own address's crowd, the
    // longest waiting first, so it was gone only once 31 older ones were.
    ASSERT_EQ(browser->state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", browser.get()).endsWith("go();"));
    EXPECT_EQ(neighbour->state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(gone(), 2 + comeback - 1);

    // A client at a third address is served too, and makes room from the
    // crowd, not from the browser.
    const auto third = from("127.0.0.3");
    EXPECT_TRUE(ask("GET /style.CSS HTTP/1.1\r\n\r\n", third.get()).endsWith("body{}"));
    EXPECT_EQ(browser->state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", browser.get()).endsWith("go();"));

    // A fresh request at the crowd's own address is read before its turn
    // comes: fewer newcomers than the server holds leave it standing.
    const auto late = from("127.0.0.1");
    late->connectToHost(QStringLiteral("127.0.0.1"), quint16(server.getThePort()));
    pumpUntil([&] { return late->state() == QAbstractSocket::ConnectedState; });
    for (int i = 0; i < clsWebServer::maxConnections / 2; ++i) {
        crowd.push_back(from("127.0.0.1"));
        crowd.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(server.getThePort()));
    }
    EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", late.get()).endsWith("go();"));
}

TEST(WebPageModel, pageDataListsPagesInOrderAndCachesUntilAChange) {
    WebPageModel model;
    EXPECT_EQ(model.getPageDataJson(),
              QStringLiteral("{  bSuccess: true, aPages: [\r\n\r\n], aButtons: [\r\n\r\n], sPageTitle: \"Tessaly\" }"));
    model.AddPage(QStringLiteral("1")).Name(QStringLiteral("Empty"));
    clsPageInfo& two = model.AddPage(QStringLiteral("2"));
    two.Name(QStringLiteral("A\\B"));
    two.AddButton(QStringLiteral("1")).Caption(QStringLiteral("x"));
    clsButtonInfo& auto3 = two.AddButton(QStringLiteral("2"));
    auto3.ButtonType(2);
    const QString before = model.getPageDataJson();
    EXPECT_TRUE(before.contains(QStringLiteral("{sID: \"1\", sName: \"Empty\"},\r\n{sID: \"2\", sName: \"A\\B\"}")));
    EXPECT_TRUE(before.contains(QStringLiteral("nButtonType: 0},\r\n{sPageID: \"2\", sButtonID: \"2\"")));
    EXPECT_TRUE(model.pageDataBytes().contains("bIsOn: false, bIsLocked: false, nButtonType: 2}"));
    auto3.IsOn(true);
    EXPECT_TRUE(model.getPageDataJson().contains(QStringLiteral("bIsOn: true, bIsLocked: false, nButtonType: 2}")));
    // The bytes sent follow every change of a button, a page or the title.
    EXPECT_TRUE(model.pageDataBytes().contains("bIsOn: true, bIsLocked: false, nButtonType: 2}"));
    model.Pages(QStringLiteral("2"))->Name(QStringLiteral("Renamed"));
    EXPECT_TRUE(model.pageDataBytes().contains("sName: \"Renamed\""));
    model.PageTitle = QStringLiteral("Gala");
    EXPECT_TRUE(model.pageDataBytes().endsWith("sPageTitle: \"Gala\" }"));
    // Adding an existing page again moves it to the end, empty.
    model.AddPage(QStringLiteral("1"));
    EXPECT_TRUE(model.getPageDataJson().contains(QStringLiteral("{sID: \"2\", sName: \"Renamed\"},\r\n{sID: \"1\", sName: \"\"}")));
}

// A port nobody listens on now, so parallel runs do not collide.
int32_t freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return int32_t(probe.serverPort());
}

class PressRecorder final : public ShortcutsService {
public:
    void pressWebButton(int16_t button, int16_t page) override { presses.push_back({page, button}); }
    std::vector<std::pair<int, int>> presses;
};

TEST(WebRemote, theShowsPageFoldersBecomeTheModelAndStatesAreMirrored) {
    TestShell t;
    t.get().state.showName = QStringLiteral("Gala");
    const QString show = QDir(t.folder()).filePath(QStringLiteral("Sequences/Gala"));
    for (const char* f : {"Club/Intro.YSQ", "Club/Finale.YSQ", "Club/Run.YTO", "Club/Mix.MUL", "Empty/notes.txt"}) {
        QDir().mkpath(QFileInfo(show + QLatin1Char('/') + QLatin1String(f)).absolutePath());
        writeWholeFile(show + QLatin1Char('/') + QLatin1String(f), "x");
    }
    auto& pages = t.get().provide<ShortcutsService>(std::make_unique<PressRecorder>());
    WebRemote remote;
    int32_t port = 0;
    remote.StartServer(port);
    EXPECT_EQ(port, 0) << "disabled in the settings: nothing listens";
    EXPECT_EQ(remote.getPort(), 0);
    settingsKeys::write(settingsKeys::webserverEnabled, QStringLiteral("True"));
    port = 0;
    settingsKeys::write(settingsKeys::webserverPort, QStringLiteral("0"));
    remote.StartServer(port);
    EXPECT_EQ(remote.getPort(), 0) << "a port that is no port keeps the remote off";
    port = freePort();
    remote.StartServer(port);
    ASSERT_NE(remote.server(), nullptr);
    WebPageModel& model = remote.server()->model;
    EXPECT_EQ(model.PageTitle, QStringLiteral("Gala"));
    ASSERT_NE(model.Pages(QStringLiteral("1")), nullptr);
    clsPageInfo& club = *model.Pages(QStringLiteral("1"));
    EXPECT_EQ(club.Name(), QStringLiteral("Club"));
    ASSERT_EQ(club.buttonCount(), 4);
    struct Button { const char* id; const char* caption; int type; };
    for (const Button& b : {Button{"1", "Finale", 0}, Button{"2", "Intro", 0}, Button{"3", "Run", 2}, Button{"4", "Mix", 1}}) {
        EXPECT_EQ(club.Buttons(QLatin1String(b.id))->Caption(), QLatin1String(b.caption));
        EXPECT_EQ(club.Buttons(QLatin1String(b.id))->ButtonType(), b.type);
    }
    EXPECT_EQ(model.Pages(QStringLiteral("2"))->buttonCount(), 0);
    for (const char* state : {"multi on", "timeline on", "off", "On"}) {
        remote.mirrorButtonStateToWeb(QStringLiteral("3"), QStringLiteral("1"), QLatin1String(state));
        EXPECT_EQ(club.Buttons(QStringLiteral("3"))->IsOn(), QLatin1String(state).endsWith(QLatin1String(" on")))
            << state;
    }
    remote.mirrorButtonStateToWeb(QStringLiteral("9"), QStringLiteral("7"), QStringLiteral("on")); // ignored
    remote.ButtonPressed(1, 3, QStringLiteral("Down"));
    EXPECT_EQ(pages.presses, (std::vector<std::pair<int, int>>{{1, 3}}));
    remote.StopServer();
    EXPECT_EQ(remote.getPort(), 0);
}

} // namespace
