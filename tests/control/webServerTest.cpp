// The web remote's server over a real socket on 127.0.0.1: the exact bytes
// of its answers, the page model, and what it refuses.

#include "control/clsWebServer.h"
#include "control/webRemote.h"
#include "platform/clock.h"
#include "shell/services/shortcutsService.h"
#include "shell/settingsKeys.h"
#include "support/fakePlatform.h"
#include "support/progressWait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <limits>
#include <tuple>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray crlf = "\r\n";

class Presses final : public WebButtonHost {
public:
    void ButtonPressed(int32_t page, int32_t button, const QString& action) override {
        pressed.append(QStringLiteral("%1/%2/%3").arg(page).arg(button).arg(action));
    }
    QStringList pressed;
};

using Sockets = std::vector<std::unique_ptr<QTcpSocket>>;

// Loopback answers on every 127.x.y.z: a socket bound to one of them is a
// client at that address.
std::unique_ptr<QTcpSocket> from(const QString& address) {
    auto s = std::make_unique<QTcpSocket>();
    EXPECT_TRUE(s->bind(QHostAddress(address), 0)) << qPrintable(address);
    return s;
}

qsizetype gone(const Sockets& sockets) {
    return std::count_if(sockets.begin(), sockets.end(),
                         [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; });
}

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

    // Sends bytes on a fresh or given connection (to the fixture's server,
    // or the port given) and collects the answer until the peer is quiet
    // with a whole answer (bounded).
    QByteArray ask(const QByteArray& request, QTcpSocket* socket = nullptr, int32_t port = 0) {
        QTcpSocket own;
        QTcpSocket& s = socket ? *socket : own;
        connectTo(s, port);
        s.write(request);
        return answerOn(s);
    }
    QByteArray answerOn(QTcpSocket& s) {
        QByteArray answer;
        pumpUntil([&] {
            answer += s.readAll();
            const qsizetype head = answer.indexOf("\r\n\r\n");
            if (head < 0) return s.state() != QAbstractSocket::ConnectedState;
            const qsizetype at = answer.indexOf("Content-Length: ");
            const qsizetype length = answer.mid(at + 16, answer.indexOf('\r', at) - at - 16).toLongLong();
            return answer.size() >= head + 4 + length;
        }, [&] { return answer.size(); });
        return answer;
    }
    void connectTo(QTcpSocket& s, int32_t port = 0) {
        if (s.state() == QAbstractSocket::ConnectedState) return;
        s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port ? port : server.getThePort()));
        pumpUntil([&] { return s.state() == QAbstractSocket::ConnectedState; });
    }
    // Sends bytes that expect no answer (yet), and lets the server read them.
    void send(const QByteArray& bytes, QTcpSocket& s, int32_t port = 0) {
        connectTo(s, port);
        s.write(bytes);
        pumpUntil([&] { return s.bytesToWrite() == 0; });
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Until `done`, for as long as something moves: the server takes or
    // drops a connection or holds other bytes, or `moved` (what the client
    // has read) changes. A loaded machine moves the bytes slowly, so no
    // fixed time is given for the whole.
    template <typename Done> void pumpUntil(Done done) {
        pumpUntil(done, [] { return qint64(0); });
    }
    template <typename Done, typename Moved> void pumpUntil(Done done, Moved moved) {
        progressWait::pumpWhileMoving(done, [&] {
            return std::tuple(server.connectionCount(), server.heldBytes(), qint64(moved()));
        });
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
    // The whole part of a number counts.
    EXPECT_EQ(ask("GET /CGI/BUTTONCLICK.ASP?pageid=1.9&buttonid=1.2 HTTP/1.1\r\n\r\n"), ok);
    EXPECT_EQ(presses.pressed.size(), 2);
    // Numbers that name no button the remote was shown: nothing pressed, the page data.
    const char* unknown[] = {"pageid=0&buttonid=1", "pageid=-3&buttonid=1", "pageid=1&buttonid=2"};
    for (const char* q : unknown) EXPECT_EQ(ask(QByteArray("GET /CGI/BUTTONCLICK.ASP?") + q + " HTTP/1.1\r\n\r\n"), ok) << q;
    // An id that is no number, missing or out of range: nothing pressed, the
    // internal-error body with the conversion's reason, the page's first.
    struct Bad {
        const char* query;
        const char* reason;
    };
    const Bad bad[] = {{"pageid=x&buttonid=1", "Type mismatch"},
                       {"buttonid=1", "Type mismatch"},
                       {"", "Type mismatch"},
                       {"pageid=1", "Type mismatch"},
                       {"pageid=1&buttonid=99999999999", "Overflow"},
                       {"pageid=40000&buttonid=x", "Overflow"}};
    for (const Bad& b : bad) {
        const QByteArray body = QByteArray("{ bSuccess: false, sErrorMsg: \"Internal server error: ") + b.reason + "\" }";
        EXPECT_EQ(ask(QByteArray("GET /CGI/BUTTONCLICK.ASP?") + b.query + " HTTP/1.1\r\n\r\n"),
                  header("200 OK", body.size(), "text/html", "Thu, 05 Mar 2026 18:29:00 GMT") + body)
            << b.query;
    }
    EXPECT_EQ(presses.pressed.size(), 2);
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

    // A connection that sends nothing has a few seconds for its first
    // head; one answered may wait longer for its next.
    QTcpSocket silent;
    connectTo(silent);
    pumpUntil([&] { return server.connectionCount() == 2; });
    t.clock().ms += clsWebServer::headMs;
    t.timers().created.back()->fire();
    pumpUntil([&] { return silent.state() == QAbstractSocket::UnconnectedState; });
    EXPECT_EQ(silent.state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(keep.state(), QAbstractSocket::ConnectedState);
    t.clock().ms += clsWebServer::idleMs - clsWebServer::headMs;
    t.timers().created.back()->fire();
    pumpUntil([&] { return keep.state() == QAbstractSocket::UnconnectedState; });
    EXPECT_EQ(keep.state(), QAbstractSocket::UnconnectedState);

    // Beyond what one address may hold, its connection waiting longest for
    // its request makes room: a crowd that connects and sends nothing holds
    // no more than that beside the answered connection, which stays, and is
    // served.
    QTcpSocket answered;
    EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", &answered).endsWith("go();"));
    constexpr int crowdSize = clsWebServer::maxPerAddress + 8;
    Sockets crowd;
    for (int i = 0; i < crowdSize; ++i) {
        crowd.push_back(std::make_unique<QTcpSocket>());
        crowd.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(server.getThePort()));
    }
    const int held = clsWebServer::maxPerAddress - 1;
    pumpUntil([&] { return gone(crowd) == crowdSize - held; });
    EXPECT_EQ(server.connectionCount(), clsWebServer::maxPerAddress);
    EXPECT_EQ(gone(crowd), crowdSize - held);
    ASSERT_EQ(answered.state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", &answered).endsWith("go();"));
    for (auto& s : crowd)
        if (s->state() == QAbstractSocket::ConnectedState) {
            EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", s.get()).endsWith("go();"));
            break;
        }
}

TEST_F(WebServer, slowClientsCannotKeepTheOperatorOut) {
    // Every connection one address may hold taken by clients that send a
    // request head one byte a second, which would take hours to fill 8 KiB.
    Sockets slow;
    for (int i = 0; i < clsWebServer::maxPerAddress; ++i) {
        slow.push_back(std::make_unique<QTcpSocket>());
        send("G", *slow.back());
        t.clock().ms += 10;
    }
    ASSERT_EQ(server.connectionCount(), clsWebServer::maxPerAddress);
    auto trickle = [&] {
        t.clock().ms += 1000;
        for (auto& s : slow)
            if (s->state() == QAbstractSocket::ConnectedState) s->write("E");
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        t.timers().created.back()->fire(); // the sweep
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    trickle();
    // The operator's request from the same address is answered while they
    // are held: the one that began first made room.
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

TEST_F(WebServer, aHeadsSecondsRunFromTheOpeningOrOnAKeptConnectionFromItsFirstByte) {
    // A client that waits almost a head's whole time before its first byte
    // and then trickles is closed that time after its connection opened; on
    // a kept connection the next head has that time from its first byte.
    struct Case { const char* name; bool kept; int64_t closedAfterFirstByteMs; };
    const Case cases[] = {{"fresh", false, 100}, {"kept", true, clsWebServer::headMs}};
    constexpr int64_t quietMs = clsWebServer::headMs - 100;
    for (const Case& c : cases) {
        QTcpSocket client;
        if (c.kept)
            ASSERT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", &client).endsWith("go();")) << c.name;
        else
            connectTo(client);
        pumpUntil([&] { return server.connectionCount() == 1; });
        t.clock().ms += quietMs;
        send("G", client);
        const auto sweepAfter = [&](int64_t ms) {
            t.clock().ms += ms;
            if (client.state() == QAbstractSocket::ConnectedState) send("E", client);
            t.timers().created.back()->fire();
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        };
        sweepAfter(c.closedAfterFirstByteMs - 1);
        EXPECT_EQ(client.state(), QAbstractSocket::ConnectedState) << c.name;
        sweepAfter(1);
        pumpUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; });
        EXPECT_EQ(client.state(), QAbstractSocket::UnconnectedState) << c.name;
        pumpUntil([&] { return server.connectionCount() == 0; });
    }
}

TEST_F(WebServer, aBurstOfRequestsIsAnsweredWhole) {
    // More connections than are taken in one turn, each with its request
    // sent before the server reads anything: those that waited in the
    // listener for a later turn are answered too.
    Sockets burst;
    for (int i = 0; i < 3 * clsWebServer::acceptsPerTurn; ++i) {
        burst.push_back(std::make_unique<QTcpSocket>());
        burst.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(server.getThePort()));
        ASSERT_TRUE(burst.back()->waitForConnected(5000));
        burst.back()->write("GET /app.js HTTP/1.1\r\n\r\n");
        ASSERT_TRUE(burst.back()->flush());
    }
    std::vector<QByteArray> answers(burst.size());
    const auto answered = [&] {
        qsizetype whole = 0;
        for (size_t i = 0; i < burst.size(); ++i) whole += (answers[i] += burst[i]->readAll()).endsWith("go();");
        return whole;
    };
    pumpUntil([&] { return answered() == qsizetype(burst.size()); });
    EXPECT_EQ(answered(), qsizetype(burst.size()));
}

TEST_F(WebServer, aCrowdAtOneAddressCrowdsOutOnlyItself) {
    // Slow clients at one address take all it may hold, each with the first
    // byte of a request it never finishes.
    Sockets crowd;
    const auto join = [&](int count) {
        for (int i = 0; i < count; ++i) {
            crowd.push_back(from(QStringLiteral("127.0.0.1")));
            send("G", *crowd.back());
            t.clock().ms += 10;
        }
    };
    join(clsWebServer::maxPerAddress);
    ASSERT_EQ(server.connectionCount(), clsWebServer::maxPerAddress);
    // More of them make room among themselves, the longest waiting first.
    join(8);
    pumpUntil([&] { return gone(crowd) == 8; });
    EXPECT_EQ(gone(crowd), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(crowd[i]->state(), QAbstractSocket::UnconnectedState) << i;
    EXPECT_EQ(server.connectionCount(), clsWebServer::maxPerAddress);
    // A browser at another address is served beside them and costs them
    // nothing.
    const auto browser = from(QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", browser.get()).endsWith("go();"));
    EXPECT_EQ(gone(crowd), 8);
    EXPECT_EQ(server.connectionCount(), clsWebServer::maxPerAddress + 1);
    // A fresh request at the crowd's own address is read before its turn
    // comes: fewer newcomers than the address holds leave it standing.
    const auto late = from(QStringLiteral("127.0.0.1"));
    connectTo(*late);
    for (int i = 0; i < clsWebServer::maxPerAddress / 2; ++i) {
        crowd.push_back(from(QStringLiteral("127.0.0.1")));
        crowd.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(server.getThePort()));
    }
    EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", late.get()).endsWith("go();"));
}

TEST_F(WebServer, aRequestAlreadySentIsReadBeforeItsConnectionMakesRoom) {
    // An address holds all it may; the connection first in line to go is a
    // client's whose bytes are on the wire, not read yet, when one more
    // connection from that address comes. A whole request is answered and
    // the next in line goes; a head begun is no request, and goes.
    struct Case { const char* address; QByteArray sent; bool whole; };
    const Case cases[] = {{"127.0.0.2", "GET /app.js HTTP/1.1\r\n\r\n", true}, {"127.0.0.3", "GET /app.js HT", false}};
    Sockets earlier; // the clients of the cases before, still connected
    for (const Case& c : cases) {
        const QString address = QLatin1String(c.address);
        auto first = from(address);
        const int before = server.connectionCount();
        connectTo(*first);
        pumpUntil([&] { return server.connectionCount() == before + 1; });
        t.clock().ms += 10;
        Sockets others;
        for (int i = 1; i < clsWebServer::maxPerAddress; ++i) {
            others.push_back(from(address));
            send("G", *others.back());
            t.clock().ms += 10;
        }
        ASSERT_EQ(server.connectionCount(), before + clsWebServer::maxPerAddress);
        first->write(c.sent);
        ASSERT_TRUE(first->flush());
        auto newcomer = from(address);
        newcomer->connectToHost(QStringLiteral("127.0.0.1"), quint16(server.getThePort()));
        ASSERT_TRUE(newcomer->waitForConnected(5000));
        pumpUntil([&] { return gone(others) > 0 || first->state() == QAbstractSocket::UnconnectedState; });
        if (c.whole) {
            ASSERT_EQ(first->state(), QAbstractSocket::ConnectedState) << c.address;
            EXPECT_TRUE(answerOn(*first).endsWith("go();"));
            EXPECT_EQ(others.front()->state(), QAbstractSocket::UnconnectedState);
        } else {
            EXPECT_EQ(first->state(), QAbstractSocket::UnconnectedState) << c.address;
            EXPECT_EQ(gone(others), 0);
        }
        EXPECT_EQ(server.connectionCount(), before + clsWebServer::maxPerAddress);
        for (auto* s : {&first, &newcomer}) earlier.push_back(std::move(*s));
        std::move(others.begin(), others.end(), std::back_inserter(earlier));
    }
}

TEST_F(WebServer, aCrowdOverManyAddressesLeavesRoomForABrowser) {
    // One slow client at each of 64 addresses: the server holds them all
    // and a browser beside them, and drops no one.
    Sockets crowd;
    for (int i = 2; i < 66; ++i) {
        crowd.push_back(from(QStringLiteral("127.0.0.%1").arg(i)));
        send("G", *crowd.back());
    }
    ASSERT_EQ(server.connectionCount(), 64);
    const auto browser = from(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", browser.get()).endsWith("go();"));
    EXPECT_EQ(gone(crowd), 0);
    EXPECT_EQ(server.connectionCount(), 65);
}

TEST_F(WebServer, aFullServerMakesRoomFromTheAddressHoldingTheMost) {
    clsWebServer small(6, 4);
    ASSERT_TRUE(small.StartServer(web, 0));
    const int32_t port = small.getThePort();
    const auto slow = [&](const char* address) {
        auto s = from(QLatin1String(address));
        send("G", *s, port);
        t.clock().ms += 10;
        return s;
    };
    // Three at one address, an answered one and a slow one at a second, one
    // at a third: full.
    Sockets first;
    for (int i = 0; i < 3; ++i) first.push_back(slow("127.0.0.2"));
    const auto answered = from(QStringLiteral("127.0.0.3"));
    EXPECT_TRUE(ask("GET /app.js HTTP/1.1\r\n\r\n", answered.get(), port).endsWith("go();"));
    const auto second = slow("127.0.0.3");
    const auto third = slow("127.0.0.4");
    ASSERT_EQ(small.connectionCount(), 6);
    // A newcomer from elsewhere: the address holding the most gives up the
    // one waiting longest.
    const auto fourth = slow("127.0.0.5");
    pumpUntil([&] { return gone(first) == 1; });
    EXPECT_EQ(first.front()->state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(gone(first), 1);
    // The newcomer counted, the second address holds the most: its waiting
    // connection goes, never the answered one.
    const auto again = slow("127.0.0.3");
    pumpUntil([&] { return second->state() == QAbstractSocket::UnconnectedState; });
    EXPECT_EQ(second->state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(answered->state(), QAbstractSocket::ConnectedState);
    // Between addresses holding as many, the longest wait goes first.
    const auto fifth = slow("127.0.0.6");
    pumpUntil([&] { return gone(first) == 2; });
    EXPECT_EQ(first[1]->state(), QAbstractSocket::UnconnectedState);
    for (const QTcpSocket* s : {answered.get(), first[2].get(), again.get(), third.get(), fourth.get(), fifth.get()})
        EXPECT_EQ(s->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(small.connectionCount(), 6);
}

TEST_F(WebServer, pipelinedRequestsAreAnsweredOneATurn) {
    // Requests on one connection are answered one per turn of the event
    // loop: other work queued while one is answered (a refresh tick) runs
    // before the next, and each answer is whole, in order. So too when a
    // request arrives in the turn the one before it waits for. Each answer
    // goes to the system in the turn its request is read: it has reached the
    // client when the work queued meanwhile runs, so too after an answer
    // before it spent the whole share of an earlier turn.
    class Marking final : public WebButtonHost {
    public:
        void ButtonPressed(int32_t, int32_t, const QString& action) override {
            order.append(action);
            owed += answerBytes;
            QMetaObject::invokeMethod(
                qApp,
                [this, owedNow = owed] {
                    // Waited for without turning the event loop: bytes the
                    // system hands on late still come, an answer left for a
                    // later turn does not.
                    progressWait::whileMoving([&] { return (got += phone->readAll()).size() >= owedNow; },
                                              [&] { return got.size(); }, [&] { phone->waitForReadyRead(100); });
                    order.append(QLatin1String(got.size() >= owedNow ? "turn" : "late"));
                },
                Qt::QueuedConnection);
            // The client's next bytes reach the server while it handles
            // this press.
            if (action == sendOnPress.first) {
                phone->write(sendOnPress.second);
                phone->flush();
            }
        }
        QStringList order;
        QTcpSocket* phone = nullptr;
        std::pair<QString, QByteArray> sendOnPress;
        QByteArray got;  // what the phone has read
        qint64 owed = 0; // what it has once the answers so far are sent
        qint64 answerBytes = 0;
    } marking;
    server.host = &marking;
    const QByteArray data = pageData();
    const QByteArray answer = header("200 OK", data.size(), "text/html", "Thu, 05 Mar 2026 18:29:00 GMT") + data;
    marking.answerBytes = answer.size();
    const auto requests = [](const char* actions) {
        QByteArray out;
        for (const char* a = actions; *a; ++a)
            out += QByteArray("GET /CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1&ButtonAction=") + *a + " HTTP/1.1\r\n\r\n";
        return out;
    };
    // A file whose answer is exactly a turn's worth: sent in one turn, it
    // leaves nothing of that turn's share.
    const QByteArray shareFile = "GET /share.bin HTTP/1.1\r\n\r\n";
    ASSERT_TRUE(writeWholeFile(web + QStringLiteral("/share.bin"), QByteArray(clsWebServer::sendTurnBytes, 's')));
    const qint64 fileHeaderBytes = server.ProcessRequest(shareFile).size() - clsWebServer::sendTurnBytes;
    ASSERT_TRUE(writeWholeFile(web + QStringLiteral("/share.bin"),
                               QByteArray(clsWebServer::sendTurnBytes - fileHeaderBytes, 's')));
    const QByteArray fileAnswer = server.ProcessRequest(shareFile);
    ASSERT_EQ(fileAnswer.size(), clsWebServer::sendTurnBytes);
    struct Case { bool fileFirst; const char* together; const char* pressed; const char* then; const char* order; };
    // The file first, on a server that has sent nothing yet: its answer
    // then spends the whole share of the turn it is read in, which the
    // turns of the presses after it must not inherit.
    const Case cases[] = {{true, "AB", "", "", "A turn B turn"},
                          {false, "ABCD", "", "", "A turn B turn C turn D turn"},
                          {false, "AB", "A", "C", "A turn B turn C turn"}};
    for (const Case& c : cases) {
        QTcpSocket phone;
        connectTo(phone);
        const QByteArray first = c.fileFirst ? fileAnswer : QByteArray();
        marking.order.clear();
        marking.phone = &phone;
        marking.sendOnPress = {QLatin1String(c.pressed), requests(c.then)};
        marking.got.clear();
        marking.owed = first.size();
        phone.write((c.fileFirst ? shareFile : QByteArray()) + requests(c.together));
        const qsizetype count = qsizetype(strlen(c.together) + strlen(c.then));
        pumpUntil([&] {
            return (marking.got += phone.readAll()).size() >= first.size() + count * answer.size() &&
                   marking.order.size() == 2 * count;
        }, [&] { return marking.got.size() + marking.order.size(); });
        EXPECT_TRUE(marking.got == first + answer.repeated(count)) << marking.got.size() << " " << c.order;
        EXPECT_EQ(marking.order.join(' ').toStdString(), c.order);
    }
}

TEST_F(WebServer, aClientThatReadsNoAnswerCostsAPieceOfOneNotItsAnswers) {
    // A file of 100 KB asked for 64 times at once by a client that reads
    // nothing: far more than the system's buffers take between them. Its
    // requests short, or long enough (a browser's cookies) that together
    // they are more than a connection may hold.
    QByteArray big(100 * 1024, '\0');
    for (qsizetype i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 251);
    ASSERT_TRUE(writeWholeFile(web + QStringLiteral("/big.bin"), big));
    const QByteArray shortHead = "GET /big.bin HTTP/1.1\r\n\r\n";
    const QByteArray longHead = "GET /big.bin HTTP/1.1\r\nCookie: " + QByteArray(1000, 'c') + "\r\n\r\n";
    for (const QByteArray& request : {shortHead, longHead}) {
        const QByteArray answer = server.ProcessRequest(request);
        ASSERT_TRUE(answer.endsWith(big));
        constexpr int asked = 64;
        QTcpSocket client;
        client.setReadBufferSize(4096);
        connectTo(client);
        client.write(request.repeated(asked));
        // Until what the server holds has stood still for a while: the
        // system's buffers are full and the server waits for the client. It
        // holds part of an answer the client has not taken, never more than
        // one connection may hold.
        qint64 held = -1, heldMost = 0;
        const QDeadlineTimer limit(10000);
        for (int still = 0; (still < 20 || held == 0) && !limit.hasExpired();) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            still = server.heldBytes() == held ? still + 1 : 0;
            held = server.heldBytes();
            heldMost = std::max(heldMost, held);
        }
        EXPECT_GT(held, 0);
        EXPECT_LE(heldMost, clsWebServer::maxHeldPerConnection) << request.size();
        // Its next request waits on the server, not on the client: no time
        // runs out for it.
        t.clock().ms += clsWebServer::headMs;
        t.timers().created.back()->fire();
        ASSERT_EQ(server.connectionCount(), 1);
        // Read at last, every answer comes whole and in order.
        client.setReadBufferSize(0);
        QByteArray got;
        pumpUntil([&] { return (got += client.readAll()).size() >= asked * answer.size(); },
                  [&] { return got.size(); });
        EXPECT_EQ(got.size(), asked * answer.size());
        EXPECT_TRUE(got == answer.repeated(asked));
        client.abort();
        pumpUntil([&] { return server.connectionCount() == 0; });
    }
}

TEST_F(WebServer, aPieceWaitingInTheSocketGoesBeforeTheRestOfItsAnswer) {
    // A client stops reading in the middle of a large answer, so part of it
    // waits in the server's socket; it sends its next request, and then
    // takes everything the system holds for it before the server's next
    // turn. The server, asked to go on by that request, must not send the
    // rest past the piece still waiting: every answer comes whole, in order.
    QByteArray big(4 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 251);
    ASSERT_TRUE(writeWholeFile(web + QStringLiteral("/big.bin"), big));
    const QByteArray request = "GET /big.bin HTTP/1.1\r\n\r\n";
    const QByteArray answer = server.ProcessRequest(request);
    QTcpSocket client;
    client.setReadBufferSize(4096);
    connectTo(client);
    client.write(request);
    QByteArray got;
    constexpr int asked = 4;
    for (int i = 1; i < asked; ++i) {
        // Until the server stands still: the system's buffers are full.
        qint64 held = -1;
        const QDeadlineTimer limit(10000);
        for (int still = 0; (still < 20 || held == 0) && !limit.hasExpired();) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            still = server.heldBytes() == held ? still + 1 : 0;
            held = server.heldBytes();
        }
        client.write(request);
        ASSERT_TRUE(client.flush());
        QCoreApplication::processEvents(); // the server takes the request's bytes
        client.setReadBufferSize(0);
        while (client.waitForReadyRead(100)) got += client.readAll();
        client.setReadBufferSize(4096);
    }
    client.setReadBufferSize(0);
    pumpUntil([&] { return (got += client.readAll()).size() >= asked * answer.size(); },
                  [&] { return got.size(); });
    EXPECT_EQ(got.size(), asked * answer.size());
    EXPECT_TRUE(got == answer.repeated(asked));
}

// A plain client socket on 127.0.0.1 with a large receive window (or the
// system's own: 0), so what the server sends in a turn is taken whole; -1
// when it cannot connect.
int plainClient(int32_t port, int window = 1 << 20) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(quint16(port));
    if (fd >= 0 && (window == 0 || ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window) == 0) &&
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0)
        return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// What has arrived on a plain client socket, without waiting (kept in
// `into` when given).
qint64 drained(int fd, QByteArray* into = nullptr) {
    static char buffer[1 << 16];
    qint64 got = 0;
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) {
        got += n;
        if (into) into->append(buffer, n);
    }
    return got;
}

TEST_F(WebServer, clientsThatReadFastShareOneTurnsWorthATurn) {
    // However many clients read fast, the window thread offers the system no
    // more than a turn's worth of answers in one turn, for the whole server:
    // eight clients that each ask for a file at once have had, between them,
    // at most a turn's worth for each turn of the event loop gone by since,
    // counted as the server counts them. So too when each answer is less
    // than a turn's worth and the system takes all that is offered at once
    // (a wide receive window). Answers of two turns' worth and more share
    // the turns: each has the start of its answer before any has its whole.
    struct Case { qsizetype fileBytes; int window; };
    const Case cases[] = {{256 * 1024, 0}, {100 * 1024, 1 << 20}};
    for (const Case& c : cases) {
        QByteArray file(c.fileBytes, '\0');
        for (qsizetype i = 0; i < file.size(); ++i) file[i] = char(i * 13 + i / 509);
        ASSERT_TRUE(writeWholeFile(web + QStringLiteral("/file.bin"), file));
        const QByteArray request = "GET /file.bin HTTP/1.1\r\n\r\n";
        const QByteArray answer = server.ProcessRequest(request);
        std::vector<int> clients;
        for (int i = 0; i < 8; ++i) clients.push_back(plainClient(server.getThePort(), c.window));
        ASSERT_TRUE(std::find(clients.begin(), clients.end(), -1) == clients.end());
        pumpUntil([&] { return server.connectionCount() == int(clients.size()); });
        for (int fd : clients) ASSERT_EQ(::send(fd, request.constData(), size_t(request.size()), 0), request.size());
        std::vector<QByteArray> got(clients.size());
        int turns = 0, firstBytesAll = -1, firstWhole = -1;
        // The most they had beyond a turn's worth for each turn.
        qint64 beyond = std::numeric_limits<qint64>::min();
        bool all = false;
        QObject counting;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &counting, [&] {
            ++turns;
            qint64 had = 0;
            bool started = true;
            all = true;
            for (size_t i = 0; i < clients.size(); ++i) {
                drained(clients[i], &got[i]);
                had += got[i].size();
                started = started && !got[i].isEmpty();
                all = all && got[i].size() >= answer.size();
                if (got[i].size() >= answer.size() && firstWhole < 0) firstWhole = turns;
            }
            if (started && firstBytesAll < 0) firstBytesAll = turns;
            beyond = std::max(beyond, had - qint64(turns) * clsWebServer::sendTurnBytes);
        });
        const auto had = [&] {
            qint64 bytes = 0;
            for (const QByteArray& g : got) bytes += g.size();
            return bytes;
        };
        progressWait::whileMoving([&] { return all; }, had, [] { QCoreApplication::processEvents(); });
        for (int fd : clients) ::close(fd);
        for (size_t i = 0; i < clients.size(); ++i) EXPECT_TRUE(got[i] == answer) << c.fileBytes << " " << i;
        EXPECT_LE(beyond, 0) << c.fileBytes;
        if (answer.size() >= 2 * clsWebServer::sendTurnBytes) {
            EXPECT_LE(firstBytesAll, firstWhole);
        }
        pumpUntil([&] { return server.connectionCount() == 0; });
    }
}

TEST_F(WebServer, aConnectionNewlyAnsweredGoesBehindThoseWaiting) {
    // A client reads a large file as fast as it comes, so it waits in line
    // for each turn's share. Another pipelines requests for a file whose
    // answer is two shares: each of its next requests is answered on the
    // turn after its answer before ends, and must wait behind the first
    // client rather than take that turn's share. The two take the turns in
    // turn, so by the time the second has all its answers the first has had
    // about as many shares.
    QByteArray big(4 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 251);
    ASSERT_TRUE(writeWholeFile(web + QStringLiteral("/big.bin"), big));
    const QByteArray shares = "GET /shares.bin HTTP/1.1\r\n\r\n";
    const qint64 answerBytes = 2 * clsWebServer::sendTurnBytes;
    ASSERT_TRUE(writeWholeFile(web + QStringLiteral("/shares.bin"), QByteArray(answerBytes - 256, 's')));
    const qint64 headerBytes = server.ProcessRequest(shares).size() - (answerBytes - 256);
    ASSERT_TRUE(writeWholeFile(web + QStringLiteral("/shares.bin"), QByteArray(answerBytes - headerBytes, 's')));
    ASSERT_EQ(server.ProcessRequest(shares).size(), answerBytes);
    const int reader = plainClient(server.getThePort());
    const int pipeliner = plainClient(server.getThePort());
    ASSERT_GE(reader, 0);
    ASSERT_GE(pipeliner, 0);
    const QByteArray request = "GET /big.bin HTTP/1.1\r\n\r\n";
    ASSERT_EQ(::send(reader, request.constData(), size_t(request.size()), 0), request.size());
    qint64 read = 0, piped = 0;
    const auto moved = [&] { return read + piped; };
    progressWait::whileMoving([&] { return read >= 4 * clsWebServer::sendTurnBytes; }, moved, [&] {
        QCoreApplication::processEvents();
        read += drained(reader);
    });
    constexpr int asked = 8;
    const QByteArray pipelined = shares.repeated(asked);
    ASSERT_EQ(::send(pipeliner, pipelined.constData(), size_t(pipelined.size()), 0), pipelined.size());
    const qint64 readBefore = read;
    progressWait::whileMoving([&] { return piped >= asked * answerBytes; }, moved, [&] {
        QCoreApplication::processEvents();
        read += drained(reader);
        piped += drained(pipeliner);
    });
    ::close(reader);
    ::close(pipeliner);
    ASSERT_EQ(piped, asked * answerBytes);
    // Its answers took 2 * asked shares; the reader, waiting throughout,
    // took one share between each two of them (a share or two of leeway for
    // bytes the system hands on late). Taking the turn of a connection
    // newly answered, the pipelining client would leave it about half.
    EXPECT_GE(read - readBefore, (2 * asked - 3) * qint64(clsWebServer::sendTurnBytes)) << read - readBefore;
    EXPECT_LT(read, qint64(big.size()));
}

TEST_F(WebServer, aFileReplacedWhileItIsSentClosesTheConnection) {
    // A file larger than the system's buffers, asked for by a client that
    // waits before it reads; the file is replaced, as large, meanwhile. The
    // client gets the start of the first file and the connection closes:
    // never the end of another file under the first one's header.
    QByteArray first(4 * 1024 * 1024, 'a');
    ASSERT_TRUE(writeWholeFile(web + QStringLiteral("/show.bin"), first));
    const QByteArray request = "GET /show.bin HTTP/1.1\r\n\r\n";
    const QByteArray answer = server.ProcessRequest(request);
    QTcpSocket client;
    client.setReadBufferSize(4096);
    connectTo(client);
    client.write(request);
    pumpUntil([&] { return server.heldBytes() > 0; });
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(writeWholeFile(web + QStringLiteral("/show.bin"), QByteArray(first.size(), 'b')));
    client.setReadBufferSize(0);
    QByteArray got;
    pumpUntil([&] {
        got += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    }, [&] { return got.size(); });
    got += client.readAll();
    EXPECT_EQ(client.state(), QAbstractSocket::UnconnectedState);
    EXPECT_LT(got.size(), answer.size());
    EXPECT_TRUE(answer.startsWith(got));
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
