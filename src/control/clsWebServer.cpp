#include "control/clsWebServer.h"

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/socketSend.h"
#include "platform/tickTimer.h"
#include "shell/shell.h"

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkInterface>
#include <QSignalBlocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <optional>
#include <tuple>

namespace webServer {

QByteArray urlDecode(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() + 0 && std::isxdigit(uchar(text[i + 1])) &&
                   std::isxdigit(uchar(text[i + 2]))) {
            out += char(QByteArray(text.constData() + i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

QString normalizePath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    p.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    if (p.endsWith(QLatin1Char('\\'))) p.chop(1);
    return p;
}

QByteArray getContentType(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : fileName.mid(dot + 1).toUpper();
    if (ext == QLatin1String("GIF")) return "image/gif";
    if (ext == QLatin1String("PNG")) return "image/png";
    if (ext == QLatin1String("JPG") || ext == QLatin1String("JPEG")) return "image/jpeg";
    if (ext == QLatin1String("JS")) return "text/javascript; charset=utf-8";
    if (ext == QLatin1String("CSS")) return "text/css";
    return "text/html";
}

QByteArray httpDate(const QDateTime& utc) {
    return QLocale::c().toString(utc, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + " GMT";
}

QByteArray buildResponseHeader(const QString& fileName, qint64 bodyLength, int expiryMinutes, const QByteArray& status,
                               const QByteArray& contentType) {
    const QDateTime now = shell().clock().now().toUTC();
    const QByteArray crlf = "\r\n";
    return "HTTP/1.1 " + status + crlf + "Date: " + httpDate(now) + crlf + "Server: DeskWeb" + crlf +
           "Content-Length: " + QByteArray::number(bodyLength) + crlf +
           "Content-Type: " + (contentType.isEmpty() ? getContentType(fileName) : contentType) + crlf +
           "Expires: " + httpDate(now.addSecs(qint64(expiryMinutes) * 60)) + crlf + "Cache-control: private" + crlf +
           crlf;
}

} // namespace webServer

using namespace webServer;

namespace {
bool loopbackOnly() { return qEnvironmentVariable("VARNELDMX_LOOPBACK_ONLY") == QLatin1String("1"); }

// A text safe inside the quoted error literal of a plain-text answer.
QString escapedForMessage(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
            c == QLatin1Char('&') || c.unicode() < 0x20)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// A remote's id as a number: its whole part (rounded down) in 16 bits, or
// the reason the conversion fails, in the words the remote is answered with.
struct RemoteId {
    int32_t value = 0;
    const char* failure = nullptr;
};

RemoteId idNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return {0, "Type mismatch"};
    const double whole = std::floor(v);
    if (whole < -32768 || whole > 32767) return {0, "Overflow"};
    return {int32_t(whole), nullptr};
}

// Qt reads no more than this ahead of us, so a client that sends without
// end cannot fill memory before its head is judged, neither held nor while
// it waits in the listener to be taken (Qt reads those already): each
// connection is born with the limit.
class Listener final : public QTcpServer {
protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        socket->setReadBufferSize(clsWebServer::readAheadBytes);
        socket->setSocketDescriptor(descriptor);
        // Answers go out a turn's worth at a time: left to itself the
        // system holds the end of one back until the client has
        // acknowledged what went before, which it may delay for 40 ms.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // And what the system itself keeps for a client that reads nothing
        // is a turn's worth, not the megabytes it grants a fast reader.
        socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, clsWebServer::sendTurnBytes);
        addPendingConnection(socket);
    }
};

// One key per client address: an IPv4 peer reached through the IPv6
// listener (::ffff:a.b.c.d) is the same client as a.b.c.d.
QString peerKey(const QHostAddress& address) {
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip).toString() : address.toString();
}
} // namespace

clsWebServer::clsWebServer() : clsWebServer(maxConnections, maxPerAddress) {}

clsWebServer::clsWebServer(int connectionLimit, int addressLimit)
    : connectionLimit(connectionLimit), addressLimit(addressLimit) {}

clsWebServer::~clsWebServer() { StopServer(); }

bool clsWebServer::StartServer(const QString& sRootFolder, int32_t nPort) {
    root = sRootFolder;
    while (root.endsWith(QLatin1Char('/')) || root.endsWith(QLatin1Char('\\'))) root.chop(1);
    if (isRunning) return true;
    listener = std::make_unique<Listener>();
    // Connections taken a few per turn wait in the system's queue: room
    // there for a whole server's worth, so a storm delays a browser's
    // connection rather than losing it.
    listener->setListenBacklogSize(connectionLimit);
    acceptedThisTurn = 0;
    const QHostAddress address = loopbackOnly() ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(QHostAddress::Any);
    if (nPort < 0 || nPort > 65535 || !listener->listen(address, quint16(nPort))) {
        qWarning("The web remote cannot listen on port %d: %s", nPort, qPrintable(listener->errorString()));
        listener.reset();
        return false;
    }
    QObject::connect(listener.get(), &QTcpServer::newConnection, listener.get(), [this] { accept(); });
    // Each pass of the window thread's event loop wakes its dispatcher once:
    // the turns counted, without asking the loop for one.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, listener.get(), [this] { ++turn; });
    sweep = shell().timers().create();
    sweep->setInterval(sweepMs);
    sweep->onTick = [this] { closeIdle(); };
    sweep->setEnabled(true);
    isRunning = true;
    return true;
}

bool clsWebServer::StopServer() {
    if (sweep) sweep->setEnabled(false);
    sweep.reset();
    const auto sockets = connections.keys();
    connections.clear();
    heldBy.clear();
    waitingToSend.clear();
    roundPosted = false;
    for (QTcpSocket* s : sockets) {
        s->disconnect();
        s->abort();
        // Not with the listener, its parent: a press that stops the server
        // runs inside the handling of its own connection's bytes.
        s->setParent(nullptr);
        s->deleteLater();
    }
    if (listener) listener->close();
    listener.reset();
    isRunning = false;
    return true;
}

qint64 clsWebServer::heldBytes() const {
    qint64 held = 0;
    for (auto it = connections.cbegin(); it != connections.cend(); ++it)
        held += it->received.size() + it.key()->bytesAvailable() + it.key()->bytesToWrite() +
                std::max<qint64>(0, it->out.inMemory() - it->sent);
    return held;
}

int32_t clsWebServer::getThePort() const { return listener ? int32_t(listener->serverPort()) : 0; }

QString clsWebServer::getTheIP() const {
    if (!listener) return {};
    const QHostAddress bound = listener->serverAddress();
    if (bound != QHostAddress::Any && bound != QHostAddress::AnyIPv4 && bound != QHostAddress::AnyIPv6)
        return bound.toString();
    // Listening on every address: the one a phone on the venue's network
    // would type is the machine's first outward IPv4 address.
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    return QHostAddress(QHostAddress::LocalHost).toString();
}

void clsWebServer::accept() {
    // A few per turn of the event loop: clients reconnecting without pause
    // neither hold the window thread nor turn over the held connections
    // faster than the requests already sent on them are read. Those not
    // taken yet wait in the listener until the next turn.
    while (acceptedThisTurn < acceptsPerTurn) {
        QTcpSocket* socket = listener->nextPendingConnection();
        if (!socket) return;
        if (acceptedThisTurn++ == 0)
            QMetaObject::invokeMethod(
                listener.get(),
                [this] {
                    acceptedThisTurn = 0;
                    accept();
                },
                Qt::QueuedConnection);
        // One that waited in the listener may have been closed meanwhile.
        if (socket->state() != QAbstractSocket::ConnectedState) {
            socket->deleteLater();
            continue;
        }
        const QString address = peerKey(socket->peerAddress());
        if (!makeRoom(address)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const int64_t now = shell().clock().monotonicMs();
        Connection c;
        c.lastActivityMs = c.openedMs = now;
        c.number = ++accepted;
        c.address = address;
        connections.insert(socket, c);
        ++heldBy[address];
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readable(socket); });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] {
            const auto c = connections.find(socket);
            if (c == connections.end()) return;
            c->lastActivityMs = shell().clock().monotonicMs();
            // A piece left in the socket is written: the connection goes on
            // on the next turn.
            answerLater(socket);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] { drop(socket); });
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [socket](QAbstractSocket::SocketError error) {
            // A browser closing its connection is the normal end of one.
            if (error != QAbstractSocket::RemoteHostClosedError)
                qInfo("Web remote connection: %s", qPrintable(socket->errorString()));
        });
        // What it sent while it waited in the listener was read then, with
        // no one told.
        if (socket->bytesAvailable() > 0) answerLater(socket);
    }
}

bool clsWebServer::makeRoom(const QString& newcomer) {
    const bool addressFull = heldBy.value(newcomer) >= addressLimit;
    if (!addressFull && connections.size() < connectionLimit) return true;
    // Connections of each address, the newcomer counted.
    const auto held = [&](const QString& address) { return heldBy.value(address) + (address == newcomer ? 1 : 0); };
    // Clients that hold connections and send slowly, or not at all, and
    // reconnect the moment they are let go, must not keep anyone else's
    // request out: the address holding the most pays first (the newcomer's,
    // when it holds more than one address may), and within it the longest
    // wait for a request ends first, so a fresh request from it is read
    // before its turn comes. Fewer held by its address, then not waiting,
    // then since when, then the order accepted: the least goes.
    using Rank = std::tuple<int, bool, int64_t, uint64_t>;
    for (;;) {
        QTcpSocket* leaving = nullptr;
        Rank least;
        for (auto it = connections.cbegin(); it != connections.cend(); ++it) {
            const Connection& c = it.value();
            if (it.key() == answering || c.headWhole || (addressFull && c.address != newcomer)) continue;
            const bool waits = c.waitingSinceMs() >= 0;
            const Rank rank{-held(c.address), !waits, waits ? c.waitingSinceMs() : c.lastActivityMs, c.number};
            if (!leaving || rank < least) {
                leaving = it.key();
                least = rank;
            }
        }
        if (!leaving) return false;
        // One still sending an answer has its next request read only once
        // that is written, which may never be.
        if (owes(leaving, connections.value(leaving)) || !holdsWholeHead(leaving)) {
            drop(leaving);
            return true;
        }
    }
}

bool clsWebServer::holdsWholeHead(QTcpSocket* socket) {
    {
        // Read now, not on the next turn, and without the signals of a read:
        // the request is answered outside the handling of the newcomer.
        const QSignalBlocker quiet(socket);
        socket->waitForReadyRead(0);
    }
    if (socket->state() != QAbstractSocket::ConnectedState) return false;
    const auto it = connections.find(socket);
    const qsizetype end = readHead(socket, *it, shell().clock().monotonicMs());
    if (end < 0 || end + 4 > maxHeadBytes) return false;
    it->headWhole = true;
    answerLater(socket);
    return true;
}

void clsWebServer::readable(QTcpSocket* socket) {
    const auto it = connections.find(socket);
    // Its next turn is asked for already, or a request of it was answered
    // in this one: what came is read then, or on the next.
    if (it == connections.end() || it->servePosted) return;
    if (it->answeredIn == turn) return answerLater(socket);
    serve(socket);
}

void clsWebServer::answerLater(QTcpSocket* socket) {
    const auto it = connections.find(socket);
    if (it == connections.end() || it->servePosted) return;
    it->servePosted = true;
    const uint64_t number = it->number;
    QMetaObject::invokeMethod(
        listener.get(),
        [this, socket, number] {
            const auto c = connections.find(socket);
            if (c == connections.end() || c->number != number) return;
            c->servePosted = false;
            serve(socket);
        },
        Qt::QueuedConnection);
}

void clsWebServer::addBytes(Connection& c, const QByteArray& bytes, int64_t now) {
    if (bytes.isEmpty()) return;
    if (c.received.isEmpty()) c.headStartedMs = now;
    c.received += bytes;
    c.lastActivityMs = now;
}

qsizetype clsWebServer::readHead(QTcpSocket* socket, Connection& c, int64_t now) {
    qsizetype end = c.received.indexOf("\r\n\r\n");
    if (end >= 0 || c.received.size() > maxHeadBytes) return end;
    // Enough to tell a head too long; what follows waits in the socket.
    addBytes(c, socket->read(maxHeadBytes + 1 - c.received.size()), now);
    return c.received.indexOf("\r\n\r\n");
}

bool clsWebServer::owes(QTcpSocket* socket, const Connection& c) { return c.sending() || socket->bytesToWrite() > 0; }

void clsWebServer::drop(QTcpSocket* socket) {
    const auto it = connections.find(socket);
    if (it == connections.end()) return;
    // Addresses come and go for days: one that holds none is forgotten.
    if (const auto h = heldBy.find(it->address); h != heldBy.end() && --*h == 0) heldBy.erase(h);
    if (it->waitsToSend) std::erase(waitingToSend, socket);
    connections.erase(it);
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

void clsWebServer::serve(QTcpSocket* socket) {
    auto it = connections.find(socket);
    if (it == connections.end()) return;
    // More when the piece left in the socket has been written: a client
    // that reads nothing leaves one piece here, never its answers. Sent
    // now, the rest would reach the client before that piece.
    if (socket->bytesToWrite() > 0) return;
    if (it->sending()) return sendMore(socket);
    const int64_t now = shell().clock().monotonicMs();
    // Bytes of the next request that came while the one before was
    // answered: its time runs from now.
    if (it->headStartedMs < 0 && !it->received.isEmpty()) it->headStartedMs = now;
    const qsizetype end = readHead(socket, *it, now);
    if (end < 0) {
        if (it->received.size() > maxHeadBytes) drop(socket);
        return;
    }
    if (end + 4 > maxHeadBytes) return drop(socket);
    const QByteArray head = it->received.left(end + 4);
    it->received.remove(0, end + 4);
    // What follows the head is the next request's, read once this one is
    // answered.
    it->headStartedMs = -1;
    it->answered = true;
    it->headWhole = false;
    it->answeredIn = turn;
    processing = true;
    answering = socket;
    Answer answer = answerTo(head);
    answering = nullptr;
    processing = false;
    // The press may have stopped the server, or the peer gone.
    if (!isRunning) return;
    it = connections.find(socket);
    if (it == connections.end()) return;
    it->out = std::move(answer);
    it->sent = 0;
    sendMore(socket);
}

void clsWebServer::sendMore(QTcpSocket* socket) {
    const auto it = connections.find(socket);
    if (it == connections.end()) return;
    Connection& c = *it;
    // However many clients read fast, the window thread spends no more than
    // a turn's worth on them in one turn; and a connection newly answered
    // goes behind those already waiting.
    renewShare();
    if (turnLeft <= 0 || (!inRound && !waitingToSend.empty())) return waitToSend(socket);
    const Answer& a = c.out;
    // Up to what is left of the turn's share: of the header, then of the
    // body in memory, then of the file, gathered in the one buffer the
    // server keeps for it.
    const qint64 offered = std::min(turnLeft, a.size() - c.sent);
    turnLeft -= offered;
    sendBuffer.resize(size_t(offered));
    qint64 filled = 0;
    for (const QByteArray* part : {&a.header, &a.body}) {
        const qint64 at = c.sent + filled - (part == &a.body ? a.header.size() : 0);
        if (at < 0 || at >= part->size()) continue;
        const qint64 n = std::min(part->size() - at, offered - filled);
        std::copy_n(part->constData() + at, n, sendBuffer.data() + filled);
        filled += n;
    }
    if (filled < offered &&
        !readFromFile(a, c.sent + filled - a.inMemory(), sendBuffer.data() + filled, offered - filled)) {
        qInfo("Web remote: %s changed while it was sent; the connection is closed.", qPrintable(a.file));
        return drop(socket);
    }
    qint64 taken = socketSend::sendNow(socket->socketDescriptor(), sendBuffer.data(), offered);
    if (taken < 0) {
        qInfo("Web remote: an answer could not be sent: %s", qPrintable(qt_error_string(errno)));
        return drop(socket);
    }
    if (taken > 0) c.lastActivityMs = shell().clock().monotonicMs();
    // The system's buffer is full: a piece of the rest waits in the socket,
    // which tells when it is written; the rest stays where it came from.
    if (taken < offered) {
        const qint64 piece = std::min<qint64>(sendPieceBytes, offered - taken);
        socket->write(sendBuffer.data() + taken, piece);
        taken += piece;
    }
    c.sent += taken;
    const bool more = c.sending();
    // Sent whole: nothing of it is kept.
    if (!more) {
        c.out = Answer();
        c.sent = 0;
    }
    // A piece waits in the socket: the connection goes on once it is
    // written.
    if (socket->bytesToWrite() > 0) return;
    // The rest in line for a later turn; a next request already here on the
    // next turn; one still to come is read when it comes.
    if (more) return waitToSend(socket);
    if (!c.received.isEmpty() || socket->bytesAvailable() > 0) answerLater(socket);
}

void clsWebServer::waitToSend(QTcpSocket* socket) {
    const auto it = connections.find(socket);
    if (it == connections.end()) return;
    if (!it->waitsToSend) {
        it->waitsToSend = true;
        waitingToSend.push_back(socket);
    }
    postRound();
}

void clsWebServer::postRound() {
    if (roundPosted) return;
    roundPosted = true;
    QMetaObject::invokeMethod(listener.get(), [this] { sendRound(); }, Qt::QueuedConnection);
}

void clsWebServer::renewShare() {
    if (shareTurn == turn) return;
    shareTurn = turn;
    turnLeft = sendTurnBytes;
}

void clsWebServer::sendRound() {
    roundPosted = false;
    renewShare();
    // Those in line when the round begins, each once; one with more to send
    // goes to the back, one not reached keeps its place.
    inRound = true;
    for (size_t n = waitingToSend.size(); n > 0 && turnLeft > 0 && !waitingToSend.empty(); --n) {
        QTcpSocket* socket = waitingToSend.front();
        waitingToSend.pop_front();
        const auto it = connections.find(socket);
        if (it == connections.end()) continue;
        it->waitsToSend = false;
        sendMore(socket);
    }
    inRound = false;
    if (!waitingToSend.empty()) postRound();
}

void clsWebServer::closeIdle() {
    const int64_t now = shell().clock().monotonicMs();
    for (QTcpSocket* s : connections.keys()) {
        const Connection c = connections.value(s);
        if (s == answering || c.headWhole) continue;
        // A head still incomplete a few seconds after the connection opened,
        // or after its first byte on a kept connection, is a client too slow
        // to serve, however steadily it trickles.
        const bool slowHead = c.waitingSinceMs() >= 0 && now - c.waitingSinceMs() >= headMs;
        if (slowHead || now - c.lastActivityMs >= idleMs) drop(s);
    }
}

void clsWebServer::parseQueryString(const QString& text) {
    QString rest = text.trimmed();
    while (!rest.isEmpty()) {
        const qsizetype eq = rest.indexOf(QLatin1Char('='));
        if (eq < 0) break;
        const QString key = rest.left(eq);
        const QString remainder = rest.mid(eq + 1);
        const qsizetype amp = remainder.indexOf(QLatin1Char('&'));
        const QString value = amp < 0 ? remainder : remainder.left(amp);
        query[key.toUpper()] = value;
        if (amp < 0) break;
        rest = remainder.mid(amp + 1);
    }
}

QString clsWebServer::getQueryValue(const QString& key) const { return query.value(key.toUpper()); }

QByteArray clsWebServer::handleCgiRequest(const QString& path, QByteArray& contentType) {
    const QString upper = path.toUpper();
    if (upper == QLatin1String("/CGI/GETDATA.ASP")) return model.pageDataBytes();
    if (upper == QLatin1String("/CGI/BUTTONCLICK.ASP")) {
        // An id that is no number presses nothing and the remote is told
        // why; a number that names no button the remote was shown presses
        // nothing and the page data answers.
        const RemoteId page = idNumber(getQueryValue(QStringLiteral("PageID")));
        const RemoteId button = page.failure ? RemoteId{} : idNumber(getQueryValue(QStringLiteral("ButtonID")));
        if (const char* failure = page.failure ? page.failure : button.failure)
            return QByteArray("{ bSuccess: false, sErrorMsg: \"Internal server error: ") + failure + "\" }";
        clsPageInfo* p = page.value >= 1 ? model.Pages(QString::number(page.value)) : nullptr;
        if (p && button.value >= 1 && p->Buttons(QString::number(button.value)) && host)
            host->ButtonPressed(page.value, button.value, getQueryValue(QStringLiteral("ButtonAction")));
        return model.pageDataBytes();
    }
    contentType = "text/plain; charset=utf-8";
    return ("{ bSuccess: false, sErrorMsg: 'Unknown URL: " + escapedForMessage(path) + "' }").toUtf8();
}

// The real file a request path names, or empty when it names none inside
// the root folder.
QString clsWebServer::fileFor(const QString& path) const {
    const QStringList segments = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& s : segments)
        if (s == QLatin1String("..") || s == QLatin1String(".") || s.contains(QLatin1Char(':')) || s.contains(QChar(0)))
            return {};
    const QString rootCanonical = QFileInfo(root).canonicalFilePath();
    if (rootCanonical.isEmpty()) return {};
    // Names match without regard to case, as everywhere in the program
    // folder ("/INDEX.HTM" is Index.htm); what they lead to is checked below.
    QString name = paths::realPath(QDir(root).filePath(segments.join(QLatin1Char('/'))));
    if (QFileInfo(name).isDir()) name = paths::realPath(QDir(name).filePath(QStringLiteral("Index.htm")));
    const QFileInfo file(name);
    if (!file.isFile()) return {};
    const QString canonical = file.canonicalFilePath();
    // A link inside the folder may not lead out of it.
    if (!canonical.startsWith(rootCanonical + QLatin1Char('/'))) return {};
    return canonical;
}

QByteArray clsWebServer::ProcessRequest(const QByteArray& sRequest) {
    const Answer answer = answerTo(sRequest);
    if (answer.file.isEmpty()) return answer.header + answer.body;
    QByteArray body(answer.fileSize, Qt::Uninitialized);
    if (!readFromFile(answer, 0, body.data(), body.size()))
        return buildResponseHeader(QString(), 0, 0, "404 Not Found");
    return answer.header + body;
}

bool clsWebServer::readFromFile(const Answer& answer, qint64 at, char* into, qint64 length) {
    if (!answer.stamp.sameFileIn(FileStamp::of(answer.file))) return false;
    QFile f(answer.file);
    // Read whole, and from the file the header announced.
    return f.open(QIODevice::ReadOnly) && f.seek(at) && f.read(into, length) == length &&
           answer.stamp.sameFileIn(FileStamp::of(answer.file));
}

clsWebServer::Answer clsWebServer::answerTo(const QByteArray& sRequest) {
    const auto notFound = [] {
        Answer answer;
        answer.header = buildResponseHeader(QString(), 0, 0, "404 Not Found");
        return answer;
    };
    QByteArray line = sRequest;
    if (const qsizetype crlf = line.indexOf("\r\n"); crlf >= 0) line.truncate(crlf);
    const qsizetype space = line.indexOf(' ');
    if (space < 0) return notFound();
    query.clear();
    QByteArray target = line.mid(space + 1);
    if (const qsizetype version = target.lastIndexOf(" HTTP"); version >= 0) target.truncate(version);
    target = target.trimmed();
    // Decoded as a whole first: an encoded "?", "&" or "=" separates too.
    QString decoded = QString::fromUtf8(urlDecode(target));
    if (const qsizetype q = decoded.indexOf(QLatin1Char('?')); q >= 0) {
        parseQueryString(decoded.mid(q + 1));
        decoded.truncate(q);
    }
    QString path = normalizePath(decoded);
    if (path.left(5).toUpper() == QLatin1String("\\CGI\\")) {
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QByteArray contentType;
        const QByteArray body = handleCgiRequest(path, contentType);
        Answer answer;
        answer.header = buildResponseHeader(QStringLiteral("x.htm"), body.size(), -1, "200 OK", contentType);
        answer.body = body;
        return answer;
    }
    const QString file = fileFor(path);
    if (file.isEmpty()) return notFound();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("Web remote: %s cannot be read: %s", qPrintable(file), qPrintable(f.errorString()));
        return notFound();
    }
    // Read as it is sent, a piece at a time: a large file costs no more
    // memory or time per turn than a small one.
    Answer answer;
    answer.file = file;
    answer.stamp = FileStamp::of(file);
    answer.fileSize = qint64(answer.stamp.size);
    answer.header = buildResponseHeader(file, answer.fileSize, 1440, "200 OK");
    return answer;
}
