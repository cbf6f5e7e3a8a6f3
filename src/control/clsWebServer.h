#pragma once
// The web remote's HTTP/1.1 server: static files from the program folder's
// Web folder, the page data at "/CGI/GETDATA.ASP" and button presses at
// "/CGI/BUTTONCLICK.ASP". It runs on the user-interface thread over
// QTcpServer; the wire is fixed byte by byte (header lines in a fixed
// order). A request never reaches a file outside the Web folder (file names
// match without regard to case, as everywhere in the program folder), and a
// request head is at most 8 KiB. Network failures are logged, never shown.
//
// Clients that connect, send slowly or not at all, and come back the moment
// they are dropped must not keep a browser out, wherever they connect from:
// - the server holds many more connections than a venue's browsers need,
//   but one address holds at most a few dozen of them;
// - a request head must be whole within a few seconds of the connection's
//   opening (or, on a kept connection, of its first byte), and a connection
//   idle after its answers is closed after half a minute;
// - new connections are taken a few at a time per turn of the event loop,
//   so requests already sent on held connections are read in between;
// - when an address, or the whole server, is full, one connection goes to
//   make room: of the newcomer's address when that one is full, else of the
//   address holding the most; the one waiting longest for its request, else
//   the one idle longest. What has arrived on it is read first: a whole
//   request head found there is answered, and the next in line goes instead.
//
// Nor may a client that sends requests and reads no answer hold the window
// thread or the memory:
// - an answer goes to the system a turn's worth at a time, a file's read
//   from the file as it goes (a file replaced meanwhile closes the
//   connection); what the system does not take waits where it came from,
//   but for a piece left in the socket, and the rest follows once that is
//   written;
// - until its answer is written a connection's next request is not read,
//   so a client that reads nothing stops sending once the buffers between
//   are full;
// - one turn of the event loop answers at most one request of a connection
//   (what arrives is read at once, but on the next turn when one of its
//   requests was answered in this turn or its next turn is asked for
//   already), and the whole server offers the system at most a turn's
//   worth of answers in one turn, however many clients read fast: those
//   with more to send take their shares in turn, in the order they came.
//   The turns are counted as the event loop passes, so a request answered
//   at once asks the loop for nothing more.

#include "control/webPageModel.h"
#include "platform/fileStamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class TickTimer;

// Who carries out a press from the remote: the button pages.
class WebButtonHost {
public:
    virtual ~WebButtonHost() = default;
    // A press of a button the model holds (page and button ids as numbers).
    virtual void ButtonPressed(int32_t page, int32_t button, const QString& action) = 0;
};

class clsWebServer {
public:
    static constexpr int maxHeadBytes = 8 * 1024;
    // What Qt reads ahead of us on a connection.
    static constexpr int readAheadBytes = 2 * maxHeadBytes;
    // The most of the answers offered to the system in one turn, for the
    // whole server (also what the system keeps for one connection), and the
    // most left waiting in a socket when the system does not take it all.
    static constexpr int sendTurnBytes = 128 * 1024;
    static constexpr int sendPieceBytes = 16 * 1024;
    // What the server holds for one connection at most, besides the rest of
    // a page-data answer being sent (the model's bytes, shared by every
    // connection sent them since they last changed): its next head, what Qt
    // read ahead and a piece waiting to be written.
    static constexpr qint64 maxHeldPerConnection = maxHeadBytes + 1 + readAheadBytes + sendPieceBytes;
    // A held connection costs at most about 35 KB (its socket, what Qt
    // reads ahead and a head of up to 8 KiB), one that leaves its answers
    // unread about 40 KB (a piece waiting to be written besides;
    // webRemoteBench measures both): 512 of them stay under 18 MB, or 21 MB
    // when none reads its answers, and as many descriptors leave half of
    // the 1024 a desktop session grants a program for the console's own
    // files and devices. A browser keeps up to six connections to a server,
    // so 32 from one address serve a few phones behind one router, and a
    // crowd needs 16 addresses to fill the server.
    static constexpr int maxConnections = 512;
    static constexpr int maxPerAddress = 32;
    // Taken per turn of the event loop.
    static constexpr int acceptsPerTurn = 8;
    static constexpr int64_t idleMs = 30000;
    // From a connection's opening, or the first byte of a later request on
    // it, until the whole head is there.
    static constexpr int64_t headMs = 5000;
    static constexpr int sweepMs = 1000;

    clsWebServer();
    // Other limits than the above (tests that fill the whole server).
    clsWebServer(int connectionLimit, int addressLimit);
    ~clsWebServer();

    // Keeps the root folder and listens on the port (every address of the
    // machine; 127.0.0.1 only with VARNELDMX_LOOPBACK_ONLY=1). False, with
    // the reason logged, when it cannot listen.
    bool StartServer(const QString& sRootFolder, int32_t nPort);
    // Closes the listener and every connection.
    bool StopServer();
    bool running() const { return isRunning; }
    int32_t getThePort() const;
    QString getTheIP() const;
    int connectionCount() const { return int(connections.size()); }
    // Bytes the server holds for its connections: what they sent that is
    // not answered yet and what waits to be written to them, the rest of an
    // answer built in memory included.
    qint64 heldBytes() const;
    // A request is being answered (a press may stop the server meanwhile:
    // the object must then outlive the request).
    bool busy() const { return processing; }

    // The whole answer (header and body) to one request head.
    QByteArray ProcessRequest(const QByteArray& sRequest);

    WebPageModel model;
    WebButtonHost* host = nullptr;

private:
    // An answer: its header, and its body either built in memory or read
    // from a file as it is sent.
    struct Answer {
        QByteArray header;
        QByteArray body; // built in memory (the page data: the model's bytes, shared)
        QString file;    // else the body's file; empty: none
        FileStamp stamp; // the file's, to tell one replaced while it is sent
        qint64 fileSize = 0;
        qint64 inMemory() const { return header.size() + body.size(); }
        qint64 size() const { return inMemory() + fileSize; }
    };
    struct Connection {
        QByteArray received;
        QString address; // the peer's, IPv4 in its own form however it came
        int64_t lastActivityMs = 0;
        int64_t openedMs = 0;
        uint64_t number = 0;        // in the order accepted: the older goes first on a tie
        int64_t headStartedMs = -1; // the first byte of the head not yet whole; -1: none
        bool answered = false;      // a request on it was answered
        bool headWhole = false;     // a whole head read while making room waits for its answer
        bool servePosted = false;   // its work is asked for on the next turn
        uint64_t answeredIn = ~uint64_t(0); // the turn its last request was answered in
        bool waitsToSend = false;   // in line for a share of a turn
        Answer out;                 // the answer being sent
        qint64 sent = 0;            // of it, the bytes handed to the socket
        bool sending() const { return sent < out.size(); }
        // Since when it waits for a request: it opened and none was answered
        // yet, else its next head began; -1 for one answered that waits with
        // nothing.
        int64_t waitingSinceMs() const { return answered ? headStartedMs : openedMs; }
    };
    const int connectionLimit;
    const int addressLimit;
    QString root;
    bool isRunning = false;
    bool processing = false;
    std::unique_ptr<QTcpServer> listener;
    QMap<QTcpSocket*, Connection> connections;
    QHash<QString, int> heldBy; // connections held per address
    QTcpSocket* answering = nullptr; // the connection whose request is answered now
    std::vector<char> sendBuffer;    // a turn's worth of an answer, gathered
    // Turns of the event loop since the server started listening.
    uint64_t turn = 0;
    // What the server may still offer the system in the turn `shareTurn`;
    // the whole share again in a later turn. A round for those in line is
    // asked for only while some wait.
    qint64 turnLeft = sendTurnBytes;
    uint64_t shareTurn = ~uint64_t(0);
    bool roundPosted = false;
    bool inRound = false;
    // Connections with more of an answer to send, in the order they came.
    std::deque<QTcpSocket*> waitingToSend;
    uint64_t accepted = 0;
    int acceptedThisTurn = 0;
    std::unique_ptr<TickTimer> sweep;
    QMap<QString, QString> query; // keys upper-cased

    void accept();
    // Room for one more connection, from `newcomer`, when its address or
    // the server is full: one of the newcomer's address goes when that is
    // full, else one of the address holding the most; the one waiting
    // longest for its request, else the one idle longest; between addresses
    // holding as many, the longest wait first. One whose whole request head
    // has arrived stays to be answered. False when none may go.
    bool makeRoom(const QString& newcomer);
    // Reads what has arrived on a connection about to go; true when a whole
    // request head is there, which is then answered on the next turn.
    bool holdsWholeHead(QTcpSocket* socket);
    // Bytes arrived on a connection: served now, unless a request of it was
    // answered in this turn or its next turn is asked for already.
    void readable(QTcpSocket* socket);
    // Serves a connection on the next turn (one the server dropped
    // meanwhile is left alone).
    void answerLater(QTcpSocket* socket);
    // Bytes read join a connection's head (a head's time runs from its
    // first byte; later bytes do not renew it).
    static void addBytes(Connection& c, const QByteArray& bytes, int64_t now);
    // Reads no more than a head's worth, and only when no whole head is
    // there yet; where the first whole head ends, or -1.
    static qsizetype readHead(QTcpSocket* socket, Connection& c, int64_t now);
    // The connection's answer, or its socket, still holds bytes to write.
    static bool owes(QTcpSocket* socket, const Connection& c);
    // One turn's work of a connection: nothing while its socket holds a
    // piece, else more of its answer, else one request answered and the
    // start of its answer sent (or put in line).
    void serve(QTcpSocket* socket);
    // Offers the system what is left of this turn's share of the answer
    // being sent; of what it does not take, a piece waits in the socket. A
    // file that changed or went meanwhile closes the connection. Unless a
    // piece waits, the rest waits in line for a later turn, and a next
    // request already there is answered on the next turn. With the turn's
    // share spent, or others in line, the connection joins the line.
    void sendMore(QTcpSocket* socket);
    void waitToSend(QTcpSocket* socket);
    // The turn's share, whole again in a turn that has not offered any.
    void renewShare();
    // The next turn's round: the share offered to those in line, first come
    // first, while it lasts.
    void postRound();
    void sendRound();
    void drop(QTcpSocket* socket);
    void closeIdle();

    void parseQueryString(const QString& text);
    QString getQueryValue(const QString& key) const;
    QByteArray handleCgiRequest(const QString& path, QByteArray& contentType);
    QString fileFor(const QString& path) const;
    Answer answerTo(const QByteArray& sRequest);
    // Reads `length` bytes of an answer's file from `at`; false when the
    // file cannot be read or is no longer the one the header announced.
    static bool readFromFile(const Answer& answer, qint64 at, char* into, qint64 length);
};

namespace webServer {
// "+" becomes a space and each "%" with two hex digits its byte, in one pass
// (an encoded "%" stays a "%": nothing is decoded twice).
QByteArray urlDecode(const QByteArray& text);
// Slashes become backslashes, doubled backslashes one, one trailing one goes.
QString normalizePath(const QString& path);
QByteArray getContentType(const QString& fileName);
// The header of an answer, the date from the shell's clock (UTC).
QByteArray buildResponseHeader(const QString& fileName, qint64 bodyLength, int expiryMinutes, const QByteArray& status,
                               const QByteArray& contentType = QByteArray());
// An HTTP date (RFC 1123 form).
QByteArray httpDate(const QDateTime& utc);
} // namespace webServer
