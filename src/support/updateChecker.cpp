/*
 * Runs the update as a small state machine driven by the answers of the shell's http object.
 * checkForUpdate starts the Version phase; versionArrived compares the numbers, asks the operator
 * and lets startDownload begin the Installer phase; installerArrived checks the package and closes
 * the program with it. Both phases share the same status and byte counters, which are reset before
 * each request. Every way out after a request ends in finish or failDownload, which bring the
 * phase back to Idle.
 */
#include "support/updateChecker.h"

#include "platform/prompts.h"
#include "platform/safeFile.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/programVersion.h"
#include "shell/services/mainWindowService.h"
#include "shell/settingsKeys.h"
#include "shell/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
// Also the message for an incomplete answer or a version file that cannot be saved.
const QString noConnection = QStringLiteral(" Could not get internet connection.");

// A whole number from the version file; false when the text is none.
bool number(const QString& text, int32_t& out) {
    // Blanks around the number are allowed, but nothing else: " 12 " gives 12, while "1.2" and an
    // empty text give false and leave 0 in out.
    bool ok = false;
    out = text.trimmed().toInt(&ok);
    return ok;
}

// Counts 1,000,000 bytes to the megabyte, so 12345678 bytes show as "12.35".
QString megabytes(int64_t bytes) { return QString::number(double(bytes) / 1000000.0, 'f', 2); }
} // namespace

// The first differing part decides: 3.0.0 is newer than 2.9.9, and 2.1.0 newer than 2.0.9. Equal
// versions are not newer.
bool UpdateChecker::isNewer(const Version& server, const Version& program) {
    if (server.major != program.major) return server.major > program.major;
    if (server.minor != program.minor) return server.minor > program.minor;
    return server.revision > program.revision;
}

UpdateChecker::UpdateChecker() : program{programVersion::numbers().major, programVersion::numbers().minor, programVersion::numbers().revision} {}

// The http object was given this checker as its observer, so a running transfer is aborted before
// the checker goes. The shell may already be gone, hence hasShell. An open part file is an
// unfinished download and is deleted.
UpdateChecker::~UpdateChecker() {
    if (phase != Phase::Idle && hasShell())
        if (HttpDownload* http = shell().http()) http->abort();
    if (part.isOpen()) part.remove();
}

QString UpdateChecker::versionFilePath() const { return QDir(shell().programFolder()).filePath(versionFileName); }
QString UpdateChecker::installerPath() const { return QDir(shell().programFolder()).filePath(installerFileName); }

void UpdateChecker::message(const QString& text, int buttons) {
    shell().prompts().messageBox(text, buttons);
}

// Empty when the address may be asked, else why not.
QString UpdateChecker::checkLocation(const QString& location) const {
    if (location.trimmed().isEmpty())
        return QStringLiteral("No update server is set: ylc.ini [Update] Location.");
    const QUrl url(location.trimmed());
    if (!url.isValid() || url.host().isEmpty()) return QStringLiteral("The update address is not valid: ") + location;
    // QUrl gives the scheme in lower case, so the spelling in the setting does not matter.
    if (url.scheme() == QLatin1String("https")) return {};
    // Only the literal address counts as loopback; "localhost" over http is refused even with the
    // flag set.
    if (allowLoopbackHttp && url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1"))
        return {};
    return QStringLiteral("The update address must be an https address: ") + location;
}

void UpdateChecker::checkForUpdate(bool quiet) {
    // Returns before silent is overwritten, so a running check keeps its own setting.
    if (busy()) return;
    Shell& s = shell();
    silent = quiet;
    base = settingsKeys::read(settingsKeys::updateLocation).trimmed();
    const QString problem = checkLocation(base);
    if (!problem.isEmpty()) {
        if (!silent) message(problem);
        return;
    }
    // File names are appended directly; without the slash a location ending in "updates" would ask
    // for "updatescurrentVersion.ini".
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    HttpDownload* http = s.http();
    if (!http) {
        if (!silent) message(noConnection);
        return;
    }
    // An old version file must not stand in for the server's answer.
    QFile::remove(versionFilePath());
    // All state is set before get, since the callbacks read the phase and add to these counters.
    // An expected of -1 stands for a length not announced.
    phase = Phase::Version;
    status = 0;
    expected = -1;
    received = 0;
    overflow = false;
    versionBytes.clear();
    http->get(QUrl(base + versionFileName), *this);
}

void UpdateChecker::responseStarted(int code, const QString& headers, qint64 contentLength) {
    status = code;
    expected = contentLength;
    received = 0;
    if (phase != Phase::Installer) return;
    if (view) {
        view->setStatus(headers);
        // An unannounced length of -1 is shown as a maximum of 0.
        view->setProgress(std::max<int64_t>(expected, 0), 0);
    }
}

void UpdateChecker::responseData(const QByteArray& data) {
    received += data.size();
    if (phase == Phase::Version) {
        // Keeps the memory used bounded whatever the server sends: with 65000 bytes held, 1000
        // more would pass the 65536 allowed, so they are dropped and versionArrived rejects the
        // answer.
        if (versionBytes.size() + data.size() > maxVersionFileBytes) {
            overflow = true;
            return;
        }
        versionBytes += data;
        return;
    }
    if (phase != Phase::Installer) return;
    // More than announced is not the package announced.
    if (expected >= 0 && received > expected) overflow = true;
    // After an overflow nothing more is hashed or written, though received goes on counting. A
    // closed part file likewise drops the data.
    if (overflow || !part.isOpen()) return;
    // Hashing each block as it arrives saves reading the finished file again.
    hash.addData(data);
    // A short write, such as on a full disk, is recorded as overflow too, so installerArrived
    // refuses the file.
    if (part.write(data) != data.size()) overflow = true;
    if (view) {
        view->setProgress(std::max<int64_t>(expected, 0), received);
        view->setStatus(megabytes(received) + QStringLiteral(" of ") + megabytes(std::max<int64_t>(expected, 0)) +
                        QStringLiteral(" megabytes completed"));
    }
}

// In the Idle phase neither branch runs, so an answer that ends after a cancel is ignored.
void UpdateChecker::responseFinished(const QString& error) {
    if (phase == Phase::Version) versionArrived(error);
    else if (phase == Phase::Installer) installerArrived(error);
}

void UpdateChecker::finish() {
    phase = Phase::Idle;
    if (view) view->closeWindow();
}

void UpdateChecker::versionArrived(const QString& error) {
    phase = Phase::Idle;
    Shell& s = shell();
    // A missing length is accepted for this small file, but an announced one must match exactly.
    // installerArrived is stricter and demands a length.
    const bool whole = error.isEmpty() && status == 200 && !overflow && !versionBytes.isEmpty() &&
                       (expected < 0 || expected == received);
    // The bytes go to disk first because readIniValue below reads from a file path.
    if (!whole || !safeFile::writeWhole(versionFilePath(), versionBytes)) {
        if (!silent) message(noConnection);
        finish();
        return;
    }
    const QString file = versionFilePath();
    auto key = [&](const char* name, const char* fallback) {
        return miscGlobalFunctions::readIniValue(file, QStringLiteral("CurrentVersion"), QLatin1String(name),
                                                 QLatin1String(fallback));
    };
    Version server;
    // A version that is no number ends the check without a word.
    if (!number(key("theMajor", "2"), server.major) || !number(key("theMinor", "0"), server.minor) ||
        !number(key("theRev", "1"), server.revision)) {
        finish();
        return;
    }
    const QString serverText = QString::number(server.major) + QLatin1Char('.') + QString::number(server.minor) +
                               QLatin1Char('.') + QString::number(server.revision);
    // Equal and older server versions both end here; a silent check says nothing about it.
    if (!isNewer(server, program)) {
        if (!silent)
            message(QStringLiteral("No Update Needed! You have the latest Version: ") + QString::number(program.major) +
                    QLatin1Char('.') + QString::number(program.minor) + QLatin1Char('.') +
                    QString::number(program.revision) + QStringLiteral(" Server Version: ") + serverText +
                    QLatin1Char('.'));
        finish();
        return;
    }
    // Asked even in a silent check, as nothing is downloaded without a Yes.
    const int answer =
        s.prompts().messageBox(QStringLiteral("A newer version: ") + serverText +
                                   QStringLiteral("  is available, would you like to download and install it now?"),
                               msgBox::YesNo);
    if (answer != msgBox::Yes) {
        finish();
        return;
    }
    wantedSha256 = QByteArray::fromHex(key("theSha256", "").trimmed().toLatin1());
    // A SHA-256 is 32 bytes, written as 64 hex digits. fromHex skips characters that are not hex
    // digits, so the length is tested after decoding.
    if (wantedSha256.size() != 32) {
        message(QStringLiteral("The update server gives no SHA-256 for the installer; nothing was downloaded."));
        finish();
        return;
    }
    startDownload();
}

void UpdateChecker::startDownload() {
    // The download grows under a name of its own; the installer's name is given only after all
    // checks in installerArrived have passed. Truncate drops the rest of an earlier attempt.
    part.setFileName(installerPath() + QStringLiteral(".part"));
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        message(QStringLiteral("The installer cannot be written: ") + part.errorString());
        finish();
        return;
    }
    // The hash object is reused, so bytes of an earlier download must not count in this one.
    hash.reset();
    phase = Phase::Installer;
    status = 0;
    expected = -1;
    received = 0;
    overflow = false;
    if (view) view->showWindow();
    shell().http()->get(QUrl(base + installerFileName), *this);
}

// Shown even when the check was silent, because the operator has agreed to the download by now.
void UpdateChecker::failDownload(const QString& reason) {
    part.close();
    part.remove();
    message(QStringLiteral("The update could not be downloaded: ") + reason);
    finish();
}

void UpdateChecker::installerArrived(const QString& error) {
    // Closing writes out what is still buffered and must come before the file is renamed.
    part.close();
    // Status 0 means no answer ever started, so the transport error is the only thing to report.
    // Otherwise a status other than 200 is named before an error that may have come with it.
    if (!error.isEmpty() && status == 0) return failDownload(error);
    if (status != 200) return failDownload(QStringLiteral("the server answered ") + QString::number(status) + QLatin1Char('.'));
    if (!error.isEmpty()) return failDownload(error);
    if (expected < 0) return failDownload(QStringLiteral("the server did not say how long the installer is."));
    // If 1000 bytes were announced and 900 came, the reason reads "900 of 1000 bytes came."
    if (overflow || received != expected)
        return failDownload(QString::number(received) + QStringLiteral(" of ") + QString::number(expected) +
                            QStringLiteral(" bytes came."));
    if (hash.result() != wantedSha256) return failDownload(QStringLiteral("the installer's SHA-256 is wrong."));
    // QFile::rename does not replace an existing file, so an installer kept from before has to go
    // first.
    QFile::remove(installerPath());
    if (!QFile::rename(part.fileName(), installerPath())) return failDownload(QStringLiteral("it could not be kept."));
    // The phase is Idle and the update window told to close before the program starts closing.
    finish();
    // The program's own way out: the save questions, then the hand-over.
    shell().mainWindowFrame().closeProgram(installerPath());
}

void UpdateChecker::cmdCancel_Click() {
    if (phase == Phase::Installer)
        if (HttpDownload* http = shell().http()) http->abort();
    if (part.isOpen()) part.close();
    // The phase is read again because a responseFinished arriving during abort would already have
    // removed the file and gone back to Idle.
    if (phase == Phase::Installer) part.remove();
    finish();
}
