#pragma once
// Whole-file writes that never destroy the only good copy: the bytes go to a
// temporary file beside the target, which is synced to disk and renamed over
// it; then the folder is synced, so that after a power cut the target is the
// new file once success was reported, never the old one.

#include <QByteArray>
#include <QString>

namespace safeFile {
bool writeWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same replacement by rename, without waiting for the disk: for many
// files the console can make again from other data (generated presets), which
// are then flushed together by syncFileSystem.
bool writeWholeUnsynced(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Flushes everything written to the file system that holds `folder`.
bool syncFileSystem(const QString& folder, QString* error = nullptr);
// True for the name of a temporary of the console's own, exactly as it
// makes them: hidden, the name it stands beside, the mark and six random
// letters or digits (".ylc.ini.~vdmxsave.a1B2c3"), whether writeWhole made
// it or it is a stagedName.
bool isOwnTemporary(const QString& fileName);
// True when `fileName` is a stagedName (or a temporary) of `targetName`,
// made beside it.
bool isStagedNameOf(const QString& fileName, const QString& targetName);
// True when `fileName` is an asideName of `targetName`, made beside it.
bool isAsideNameOf(const QString& fileName, const QString& targetName);
// A free hidden name beside `target` (".<name>" plus the mark and six random
// characters) that a copy or a save builds its file or folder under before
// renaming it into place, so that nothing half made ever bears the name.
QString stagedName(const QString& target);
// A free hidden name beside `target` for the folder that holds what a save
// replaces until the new one stands; a start never deletes such a folder.
QString asideName(const QString& target);
// Removes the temporaries and staged folders a killed save or copy left in
// the program folder `folder`; returns how many. Only where the console
// makes them: temporary files in the folder itself and below its own
// folders (Configurations, Sequences, ...; never in the operator's), staged
// folders only right in Sequences and Palettes. Nothing else is touched,
// and no link is followed.
int removeStaleTemporaries(const QString& folder);
// Makes the new file `path` (none may be there) holding the bytes, with the
// permission bits `mode`; 0, or the system's error number when it could
// not be made whole, and then it is not left.
int createWhole(const QString& path, const QByteArray& bytes, unsigned mode = 0644);
// Why the disk refused, in the operator's words ("the disk is full", "the
// folder is read-only"), for the system's error number.
QString diskWords(int error);
// Why a small file cannot be written in `folder`, in the operator's words;
// empty when one can (it is removed again).
QString writeProblem(const QString& folder);
// Moves a file or folder to the desktop's trash, where the operator can
// take it back. The user's data folder, which holds the trash, is made
// first when missing: without it the trash was made in the working folder
// and the move still answered true. False, with an error text, when the
// file did not reach the trash.
bool moveToTrash(const QString& path, QString* error = nullptr);
// Reads a whole file; false (and an error text) when it cannot be opened or
// its reading fails part way.
bool readWhole(const QString& path, QByteArray& bytes, QString* error = nullptr);
// Syncs the folder's entries (a rename in it) to disk. False with an error
// text when the folder cannot be opened or the disk reports a failure.
bool syncFolder(const QString& folder, QString* error = nullptr);

// The steps of writeWhole one by one, for a writer that takes them on a
// thread of its own (fileWriter.h): a temporary beside the target holding
// the bytes, with the target's permissions (its path; empty, with an error
// text, when it could not be made, and then nothing is left behind); its
// data synced to disk; the temporary renamed over the target in one step.
QString writeTemporary(const QString& target, const QByteArray& bytes, QString* error = nullptr);
bool syncFile(const QString& path, QString* error = nullptr);
bool renameOver(const QString& from, const QString& to, QString* error = nullptr);
}
