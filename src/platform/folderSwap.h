#pragma once
// Puts a staged file and staged folders in place of their targets as one
// change, whatever cuts it: a failed rename, a full disk or a kill. The
// staged things are made whole first, under names of the console's own
// (safeFile::stagedName); a journal naming every step is written; the old
// folders are moved aside, the staged ones renamed into place, and the file
// renamed over its target last. That rename is the change: a failure before
// it moves everything back, and from it on the change is finished. A start
// after a kill reads the journal and does the same (`recover`): it moves
// back a change whose file was not renamed yet and finishes one whose file
// was. Only then do the folders moved aside go to the trash.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace folderSwap {

struct Folder {
    QString target; // where the new folder goes (and the old one is, when there is one)
    QString staged; // the new folder, whole; none there when the target is only to go
};

struct Change {
    QString file;       // the target file, replaced by the rename
    QString stagedFile; // the new file, whole, beside it
    std::vector<Folder> folders;
};

// Moves a folder to the trash; true when it went.
using Trash = std::function<bool(const QString& path)>;

// The journal of the program folder `folder`.
QString journalIn(const QString& folder);

// Makes the change. False, with what failed in `error`, when nothing
// changed: the targets are as they were and the staged file and folders
// are gone. True when the new file and folders stand; the old folders then
// went to the trash, and those the trash refused are left in `kept` (their
// path aside, which a start never deletes).
// `goOn`, when given, is asked before each step on the disk (the journal,
// each rename, the trash) and ends the change there when it answers false,
// as a kill would: what a start finds is then left as it stands.
bool apply(const QString& journal, const Change& change, const Trash& trash, QString* error, QStringList* kept,
           const std::function<bool()>& goOn = {});

// What a start's recovery did.
struct Recovery {
    // False when the journal is kept: it names what no save of the console
    // writes (then nothing was touched), or a step could not be taken.
    bool settled = true;
    // Folders moved aside that the trash refused, where they are kept.
    QStringList kept;
    // What the operator is told, in full; empty when nothing is to tell.
    QString message;
};

// At a start, before anything reads the targets: finishes or moves back a
// change a kill cut off, as `apply` would have. Nothing is done without a
// journal. The journal's paths are relative to the program folder that
// holds it (a show file kept elsewhere excepted), so a folder moved or
// copied since recovers itself. Only names a save of the console makes are
// acted on (the show's pages and presets in Sequences and Palettes, under
// the names the save gives them), inside the program folder and through no
// link: a journal naming anything else is kept and nothing is touched. The
// show file is only looked at.
Recovery recover(const QString& journal, const Trash& trash);

} // namespace folderSwap
