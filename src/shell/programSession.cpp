#include "shell/programSession.h"

#include "platform/safeFile.h"

#include <QDir>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

namespace programSession {

namespace {
// Whether the process a lock names still runs (one of another machine is
// taken to, as the lock itself takes it).
bool heldByARunningProcess(const QLockFile& lock) {
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application)) return false;
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) return true;
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}
} // namespace

bool acquireInstanceLock(ProgramSession& session, const QString& programFolder, QString* folderProblem) {
    auto lock = std::make_unique<QLockFile>(QDir(programFolder).filePath(QStringLiteral("varneldmx.lock")));
    // A console runs for hours: only a lock whose process is gone is stale,
    // never one that is merely old.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // Held by a running console, or refused by the folder (a full disk,
        // where not even a crashed console's lock can be taken over): the
        // folder says which.
        if (!folderProblem) return false;
        const QString refused = safeFile::writeProblem(programFolder);
        if (lock->error() != QLockFile::LockFailedError)
            *folderProblem = refused.isEmpty() ? QStringLiteral("its lock file could not be made") : refused;
        else if (!refused.isEmpty() && !heldByARunningProcess(*lock))
            *folderProblem = refused;
        return false;
    }
    session.instanceLock = std::move(lock);
    return true;
}

} // namespace programSession
