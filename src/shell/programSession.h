#pragma once
// What the start-up reads once for the whole run and the shutdown needs
// again: one-console mode, and the lock that keeps a second console from
// starting on the same program folder. (The user mode lives in UserModes,
// where a change in the options window reaches the shutdown too.)

#include <QLockFile>
#include <QString>
#include <memory>

struct ProgramSession {
    bool oneConsole = false;
    // Held from the instance check until the program ends.
    std::unique_ptr<QLockFile> instanceLock;
};

namespace programSession {
// Takes the program folder's instance lock; false when another running
// console holds it, or when the folder refused the lock file (a full disk):
// then `folderProblem` says why, in the operator's words. A lock left by a
// console that crashed is taken over.
bool acquireInstanceLock(ProgramSession& session, const QString& programFolder, QString* folderProblem = nullptr);
} // namespace programSession
