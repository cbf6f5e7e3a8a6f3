// The web remote's answer to a request of any bytes. It is a whole HTTP
// answer ("200 OK" or "404 Not Found", its Content-Length the length of its
// body); a file it serves is one of the Web folder's own (never the program
// folder's file beside it, nor where a link inside the folder leads); and it
// presses only buttons the remote was shown.
#include "fuzzSupport.h"

#include "control/clsWebServer.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QFile>
#include <set>

namespace {

class Presses final : public WebButtonHost {
public:
    void ButtonPressed(int32_t page, int32_t button, const QString&) override { pressed.push_back({page, button}); }
    std::vector<std::pair<int32_t, int32_t>> pressed;
};

struct Remote {
    clsWebServer server;
    Presses presses;
    std::set<QByteArray> served; // the Web folder's files' contents
    const QByteArray secret = "outside the Web folder";

    explicit Remote(const QString& programFolder) {
        // Traffic of the fuzz run never leaves this machine.
        qputenv("VARNELDMX_LOOPBACK_ONLY", "1");
        const QString web = programFolder + QStringLiteral("/Web");
        QDir().mkpath(web + QStringLiteral("/Sub"));
        for (const auto& [name, body] : {std::pair{"/Index.htm", "<html>remote</html>"}, std::pair{"/style.CSS", "body{}"},
                                         std::pair{"/Sub/Index.htm", "<html>sub</html>"}, std::pair{"/app.js", "go();"}}) {
            writeWholeFile(web + QLatin1String(name), body);
            served.insert(body);
        }
        writeWholeFile(programFolder + QStringLiteral("/secret.txt"), secret);
        QFile::link(programFolder + QStringLiteral("/secret.txt"), web + QStringLiteral("/link.txt"));
        if (!server.StartServer(web, 0)) fuzz::check(false, "the web remote listens on the loopback address");
        server.host = &presses;
        clsPageInfo& one = server.model.AddPage(QStringLiteral("1"));
        one.Name(QStringLiteral("Club"));
        one.AddButton(QStringLiteral("1")).Caption(QStringLiteral("Intro"));
        one.AddButton(QStringLiteral("2")).Caption(QStringLiteral("Chase"));
        server.model.AddPage(QStringLiteral("2")).AddButton(QStringLiteral("3")).Caption(QStringLiteral("Finale"));
    }
    bool shown(int32_t page, int32_t button) const {
        return (page == 1 && (button == 1 || button == 2)) || (page == 2 && button == 3);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TestShell& t = fuzz::shell();
    static Remote remote(t.folder());
    remote.presses.pressed.clear();
    const QByteArray answer = remote.server.ProcessRequest(fuzz::bytes(data, size));

    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    fuzz::check(headEnd > 0, "an answer has a whole header");
    const QByteArray head = answer.left(headEnd), body = answer.mid(headEnd + 4);
    const bool found = head.startsWith("HTTP/1.1 200 OK\r\n");
    fuzz::check(found || head.startsWith("HTTP/1.1 404 Not Found\r\n"), "an answer's status is 200 or 404");
    const qsizetype length = head.indexOf("\r\nContent-Length: ");
    fuzz::check(length > 0, "an answer states its length");
    const qsizetype lengthEnd = head.indexOf("\r\n", length + 2);
    const QByteArray stated = head.mid(length + 18, (lengthEnd < 0 ? head.size() : lengthEnd) - length - 18);
    fuzz::check(stated == QByteArray::number(body.size()), "the stated length is the body's");
    fuzz::check(!body.contains(remote.secret), "nothing outside the Web folder is served");
    if (found) {
        const bool script = body == remote.server.model.pageDataBytes() || body.startsWith("{ bSuccess: false");
        fuzz::check(script || remote.served.count(body) > 0, "a file served is one of the Web folder's own");
    }
    for (const auto& [page, button] : remote.presses.pressed)
        fuzz::check(remote.shown(page, button), "only a button the remote was shown is pressed");
    return 0;
}
