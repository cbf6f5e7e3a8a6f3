// The button menu's file commands (delete, rename) and the copy / move of a
// button to a page. A button is its file in the page folder; a sequence
// button's preset events (.UQF) go with it.

#include "shortcuts/shortcutPages.h"

#include "platform/prompts.h"
#include "platform/safeFile.h"
#include "shell/services/controlService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using shortcutFiles::ButtonKind;

namespace {

// The sequences of a multi button that lie in the show folder itself.
QStringList hiddenMultiMembers(const QString& multiFile) {
    QStringList names;
    QByteArray bytes;
    // An unreadable multi file gives an empty list, so a delete then removes no member files.
    if (!safeFile::readWhole(multiFile, bytes)) return names;
    for (const multiButtons::Member& m : multiButtons::decode(bytes)) {
        const QString name = m.theName.trimmed();
        if (m.kind != multiButtons::hiddenMemberKind) continue;
        // A member name is a file title in the show folder, never a path.
        if (shortcutFiles::fileNameProblem(name).isEmpty()) names << name;
    }
    return names;
}

bool copyFile(const QString& from, const QString& to, QString* error) {
    QByteArray bytes;
    // The source is read completely before the target is written, so a failed read leaves an
    // existing target untouched.
    return safeFile::readWhole(from, bytes, error) && safeFile::writeWhole(to, bytes, error);
}

QString deleteQuestion(ButtonKind kind) {
    switch (kind) {
    case ButtonKind::sequence: return QStringLiteral("Would you like to delete the copy of the shortcut on this page");
    case ButtonKind::multi: return QStringLiteral("Would you like delete the copy of this Multi Button on this page");
    default: return QStringLiteral("Would you like delete the copy of the shortcut on this page");
    }
}

QString renamePrompt(ButtonKind kind) {
    switch (kind) {
    case ButtonKind::autoPilot: return QStringLiteral("Please Enter New Name For Auto Pilot Button");
    case ButtonKind::multi: return QStringLiteral("Please Enter New Name For Multi Sequence Button");
    case ButtonKind::timeline: return QStringLiteral("Please Enter New Name For Timeline Schedule Button");
    default: return QStringLiteral("Please Enter New Name For Sequence Button");
    }
}

} // namespace

// Tells whether the button is gone from the page. Callers clean up or report by this result, so it
// must not be true while the button file still exists.
bool ShortcutPages::deleteButtonFiles(const QString& page, const QString& name, ButtonKind kind) {
    const QString file = shortcutFiles::buttonFile(page, name, kind);
    // The button file goes first: while it stays, so does everything of the button.
    trash(file);
    // The disk decides, not the outcome of trash(): a file that is still there counts as a
    // failure, and one that was never there counts as deleted.
    if (QFileInfo::exists(file)) return false;
    if (kind == ButtonKind::sequence) {
        // Only sequence buttons have preset events. These are removed outright, while the button
        // file goes to the trash.
        const QString events = shortcutFiles::presetEventsFile(page, name);
        if (QFileInfo::exists(events)) QFile::remove(events);
    }
    return true;
}

// Deletes the current button after a question, then clears what is stored under its name: control
// assignments and page position. The web interface and the page are refreshed on every path, also
// after a No.
void ShortcutPages::clkDeleteShortcut_Click() {
    const QString page = currentPage, name = currentButtonName;
    const ButtonKind kind = shortcutFiles::kindOf(page, name);
    // A button with no file left counts as gone already: no question is asked, and its leftover
    // assignments and position are cleared.
    bool gone = kind == ButtonKind::none;
    if (!gone && shell().prompts().messageBox(deleteQuestion(kind), msgBox::YesNo) == msgBox::Yes) {
        QStringList members;
        // The members are listed only in the multi button's own file, so they must be read before
        // deleteButtonFiles moves that file away.
        if (kind == ButtonKind::multi) members = hiddenMultiMembers(shortcutFiles::buttonFile(page, name, kind));
        gone = deleteButtonFiles(page, name, kind);
        if (!gone) {
            shell().prompts().messageBox(
                QStringLiteral("The button \"%1\" was kept: its file could not be moved to the trash.").arg(name));
        }
        // When the multi button was kept, the loop runs over an empty list, so its members stay on
        // disk and the multi can still find them.
        for (const QString& m : gone ? members : QStringList()) {
            QFile::remove(QDir(shortcutFiles::showFolder()).filePath(m + QStringLiteral(".YSQ")));
            QFile::remove(QDir(shortcutFiles::showFolder()).filePath(m + QStringLiteral(".UQF")));
        }
    }
    if (gone) {
        // Both are stored by page and name. Left behind, they would attach to a later button with
        // the same name on this page.
        shell().control().deleteButtonAssignments(page, name);
        pageSettings::deletePagePosition(page, name);
    }
    shell().control().updateWebInterface();
    pressActivePageButton();
}

// Renames the button's file and then moves what hangs on its name: preset events, position and
// control assignments. The file goes first, so a refused rename leaves the rest under the old
// name.
void ShortcutPages::clkRenameShortcut_Click() {
    const QString page = currentPage, oldName = currentButtonName;
    float x = 0, y = 0;
    try {
        // Read before anything is renamed, because the position is stored under the old name.
        pageSettings::readButtonPosition(page, oldName, x, y);
    } catch (const pageSettings::NotANumber&) {
        // An unreadable place is not carried over: the renamed button is placed anew.
    }
    const ButtonKind kind = shortcutFiles::kindOf(page, oldName);
    const QString newName = shortcutFiles::fitName(shell().prompts().inputBox(renamePrompt(kind), QString(), oldName));
    // Used by each exit after the name prompt, so the page and web interface are refreshed whether
    // or not the rename took place.
    const auto finish = [this] {
        shell().control().updateWebInterface();
        pressActivePageButton();
        saveButtonGroupsOfPage();
    };
    // An empty answer or an unchanged name is no error: it ends quietly, without a message.
    if (newName.isEmpty() || newName == oldName || kind == ButtonKind::none) return finish();
    QString problem = shortcutFiles::nameProblem(newName, true);
    // Names are unique on a page across all kinds, because positions and assignments are stored
    // without the kind: a multi cannot take the name of a sequence although their files differ in
    // extension.
    if (problem.isEmpty() && shortcutFiles::kindOf(page, newName) != ButtonKind::none)
        problem = QStringLiteral("A button named \"%1\" exists already.").arg(newName);
    const QString from = shortcutFiles::buttonFile(page, oldName, kind);
    // Built from the folder of the old file, so the button stays on its page and only the title
    // changes.
    const QString to = QFileInfo(from).dir().filePath(newName + shortcutFiles::extensionOf(kind));
    // The playback holding the old file lets it go: its steps nobody saved
    // are offered first (saved under the old name, they move with the file),
    // and a Cancel leaves the button and the playback as they were.
    int32_t playbackNumber = 0;
    // The order of these tests matters: the playback is asked to let go only after the new name
    // has passed, so a bad name never costs the user a loaded sequence.
    if (problem.isEmpty() && kind == ButtonKind::sequence &&
        shell().playbackQueries().returnIfFilenameIsLoaded(sequenceRelative(page, oldName), playbackNumber) &&
        !shell().playbackTransport().letGoOfPlaybacks(playbackNumber, UnsavedSteps::offer))
        return finish();
    // QFile::rename does not overwrite: if a file with the target name exists, it fails and the
    // problem is reported below.
    if (problem.isEmpty() && !QFile::rename(from, to)) problem = QStringLiteral("The file could not be renamed.");
    if (!problem.isEmpty()) {
        shell().prompts().messageBox(QStringLiteral("Error Renaming Button:") + problem);
        return finish();
    }
    if (kind == ButtonKind::sequence) {
        const QString events = shortcutFiles::presetEventsFile(page, oldName);
        const QString newEvents = QFileInfo(to).dir().filePath(newName + QStringLiteral(".UQF"));
        QFile::remove(newEvents); // a stale file of the new name never pairs with this sequence
        // The removal above is needed for this step as well, since QFile::rename refuses a target
        // that exists. A sequence without events simply ends up with none.
        if (QFileInfo::exists(events)) QFile::rename(events, newEvents);
    }
    savePosition(newName, x, y);
    ControlService& control = shell().control();
    // The shortcut is looked up under the old name while the assignment still stands there, and is
    // handed on together with both names. The page is the same on both sides, since a rename does
    // not move the button.
    control.carryButtonShortcut(oldName, newName, control.getMyKeyboardShortcut(page, oldName), page, page);
    finish();
}

QString ShortcutPages::freeCopyName(const QString& page, const QString& name) const {
    // Numbering starts at 2 or higher, as the original counts as the first: a copy of "Wash" is
    // called "Wash 2", or "Wash 3" if that is taken. Buttons of any kind occupy a name.
    for (int n = std::max(2, returnNameCount(name));; ++n) {
        const QString candidate = name + QLatin1Char(' ') + QString::number(n);
        if (shortcutFiles::kindOf(page, candidate) == ButtonKind::none) return candidate;
    }
}

// Overwrites the target without asking; copyMoveButton has settled that question before. A failure
// of either copy is shown here, so the caller only has to stop.
bool ShortcutPages::copyButtonFiles(const QString& sourcePage, const QString& sourceName, const QString& targetPage,
                                    const QString& targetName, ButtonKind kind) {
    QString error;
    const QString targetFile = shortcutFiles::buttonFile(targetPage, targetName, kind);
    bool ok = copyFile(shortcutFiles::buttonFile(sourcePage, sourceName, kind), targetFile, &error);
    if (ok && kind == ButtonKind::sequence) {
        const QString events = shortcutFiles::presetEventsFile(sourcePage, sourceName);
        const QString targetEvents = QFileInfo(targetFile).dir().filePath(targetName + QStringLiteral(".UQF"));
        // A failed copy of the events fails the whole copy, which keeps copyMoveButton from
        // offering to delete the source.
        if (QFileInfo::exists(events)) ok = copyFile(events, targetEvents, &error);
        else QFile::remove(targetEvents); // the replaced sequence's events must not stay beside the new one
    }
    if (!ok) shell().prompts().messageBox(QStringLiteral("Error in Move/copy Button: ") + error);
    return ok;
}

// Copies first and asks about deleting the source afterwards; a Yes turns the copy into a move.
// This order keeps the source until its copy is complete. The result is false only when nothing
// was copied completely.
bool ShortcutPages::copyMoveButton(const QString& sourcePage, const QString& name, const QString& targetPage) {
    const ButtonKind kind = shortcutFiles::kindOf(sourcePage, name);
    // The first problem found wins; each later check runs only while the text is still empty.
    QString problem = shortcutFiles::fileNameProblem(name);
    if (problem.isEmpty() && (!pages.contains(sourcePage) || !pages.contains(targetPage)))
        problem = QStringLiteral("The page does not exist.");
    if (problem.isEmpty() && kind == ButtonKind::none)
        problem = QStringLiteral("There is no button named \"%1\" on the page \"%2\".").arg(name, sourcePage);
    if (!problem.isEmpty()) {
        shell().prompts().messageBox(QStringLiteral("Error in Move/copy Button: ") + problem);
        return false;
    }
    QString targetName = name;
    if (sourcePage == targetPage) {
        // On its own page the copy needs a new name, otherwise it would be written over its
        // source.
        targetName = freeCopyName(targetPage, name);
    } else if (shortcutFiles::kindOf(targetPage, name) != ButtonKind::none) {
        const int answer = shell().prompts().messageBox(
            QStringLiteral("A button named \"%1\" is already on the page \"%2\". Would you like to replace it?").arg(name, targetPage),
            msgBox::YesNo);
        if (answer != msgBox::Yes) return false;
    }
    if (!copyButtonFiles(sourcePage, name, targetPage, targetName, kind)) return false;
    const QString question = kind == ButtonKind::sequence
                                 ? QStringLiteral("WOuld you like to DELETE the copy of the shortcut on this page")
                                 : QStringLiteral("Would you like to DELETE the copy of the shortcut on this page");
    // A source that cannot be deleted is reported but does not undo the copy: the method goes on
    // to place the button and still returns true.
    if (shell().prompts().messageBox(question, msgBox::YesNo) == msgBox::Yes && !deleteButtonFiles(sourcePage, name, kind))
        shell().prompts().messageBox(QStringLiteral("The button \"%1\" was copied but its file could not be moved to the trash.").arg(name));
    // The target page is shown first, because groupAtPoint is only asked for the group when that
    // page is the current one.
    pressPageButton(targetPage);
    const float top = float(windowHeight - newButtonInset), left = float(windowWidth - newButtonInset);
    // Mind the argument order: writePosition takes top before left, groupAtPoint takes left before
    // top. If the page switch did not happen, group 0 is stored, since the groups at hand belong
    // to another page.
    pageSettings::writePosition(targetPage, targetName, top, left, currentPage == targetPage ? groupAtPoint(left, top) : 0);
    shell().control().updateWebInterface();
    pressActivePageButton();
    // From here on the copy is the current button, so menu commands such as delete and rename act
    // on it and not on the source.
    currentButtonName = targetName;
    setFlashButton();
    return true;
}
