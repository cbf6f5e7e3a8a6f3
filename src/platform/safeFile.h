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
// True for the name of a temporary of the console's own: one that
// writeWhole made ("<target>" plus its mark and six characters), or a
// stagedName.
bool isOwnTemporary(const QString& fileName);
// A free hidden name beside `target` (".<name>" plus the mark and six random
// characters) that a copy or a save builds its file or folder under before
// renaming it into place, so that nothing half made ever bears the name.
QString stagedName(const QString& target);
// A free hidden name beside `target` for the folder that holds what a save
// replaces until the new one stands; a start never deletes such a folder.
QString asideName(const QString& target);
// Removes the temporaries and staged folders a killed save or copy left
// anywhere below folder; returns how many. Nothing else is touched, and no
// link is followed.
int removeStaleTemporaries(const QString& folder);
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
