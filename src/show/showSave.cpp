// Show save: the whole file is made in memory and written through a
// temporary file beside the target, renamed over it only when complete, so
// a failed save leaves the earlier show file as it was.

#include "show/showEngine.h"
#include "show/backup.h"
#include "show/showFile.h"

#include "platform/fileWriter.h"
#include "platform/folderSwap.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/safeFile.h"
#include "shell/channelModel.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/newDoEvents.h"
#include "shell/programVersion.h"
#include "shell/services/outputService.h"
#include "shell/services/playbackService.h"
#include "shell/services/visualizerService.h"
#include "shell/settingsKeys.h"
#include "shell/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace {

const QString saveError = QStringLiteral("error saving file ");

const QString nothingChanged =
    QStringLiteral("\nNothing was saved: the show files, button pages and presets are as they were.");

// Makes the folder and the folders above it that are missing; false, with
// why in the operator's words in `problem`, when the disk refuses.
bool makeFolder(const QString& folder, QString& problem) {
    std::error_code ec;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), ec);
    if (ec) problem = safeFile::diskWords(ec.value());
    return !ec;
}

// Copies a folder's files and, below it, its folders into `to`, a staged
// folder made here: a file the console handed to its file writer is copied
// in its newest content, and the console's own temporaries are passed over.
// False at the first file or folder that could not be made, with why, in
// the operator's words, in `problem`.
bool copyTree(const QString& from, const QString& to, QString& problem) {
    if (!makeFolder(to, problem)) return false;
    std::error_code ec;
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!copyTree(entry.absoluteFilePath(), target, problem)) return false;
            continue;
        }
        if (safeFile::isOwnTemporary(entry.fileName())) continue;
        const std::optional<QByteArray> newest = shell().fileWriter().unwritten(entry.absoluteFilePath());
        int why = 0;
        if (newest) {
            why = safeFile::createWhole(target, *newest);
        } else {
            std::filesystem::copy_file(QFile::encodeName(entry.absoluteFilePath()).toStdString(),
                                       QFile::encodeName(target).toStdString(), ec);
            why = ec.value();
        }
        if (why != 0) {
            problem = safeFile::diskWords(why);
            return false;
        }
        newDoEvents::doEventsIfPending();
    }
    return true;
}

} // namespace

ShowEngine::ShowEngine()
    : writeFile(&safeFile::writeWhole),
      trash([](const QString& path) { return miscGlobalFunctions::shellFileOperation(path); }) {}

QString ShowEngine::showFileName() const { return shell().state.showFileName; }
QString ShowEngine::showName() const { return shell().state.showName; }

void ShowEngine::backUpConfiguration(bool noMessage) { backup::backUpConfiguration(noMessage); }

QString ShowEngine::configurationsFolder() const { return shell().programPath(QStringLiteral("Configurations")); }

QString ShowEngine::showDialogFolder() const {
    // A fresh program folder has no Configurations until the first save:
    // asked for a folder that does not exist, the dialog opens on the one
    // above it with "Configurations" typed as the file's name.
    const QString folder = configurationsFolder();
    QDir().mkpath(folder);
    return folder;
}

void ShowEngine::setCurrentShow(const QString& realPath, bool inConfigurations) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    m.currentFileName = realPath;
    m.showFileName = libParsePath::ParsePath(realPath, 6);
    m.showName = libParsePath::ParsePath(realPath, 4);
    showFilePath = realPath;
    // ylc.ini names a show inside Configurations, where the start-up looks;
    // a show kept elsewhere is not named there.
    if (inConfigurations) settingsKeys::write(settingsKeys::startupFile, m.showFileName);
    miscGlobalFunctions::showStatusText(showCaption(QStringLiteral("VarnelDMX Software ")));
    s.output().showNameChanged();
}

// While Art-Net sends with no interface open, the frame's caption says so
// as the main window's does: without it the caption read as if nothing
// went out.
QString ShowEngine::showCaption(const QString& software) {
    Shell& s = shell();
    const bool artNetAlone = s.output().artNetRunning() && !s.output().dmxInterfaceOpen();
    return software + (artNetAlone ? QStringLiteral("Art-Net Output ") : QString()) + programVersion::text() +
           QStringLiteral(" || Show Name: ") + s.state.showName;
}

bool ShowEngine::inConfigurations(const QString& realPath) const {
    const QString folder = QFileInfo(realPath).absolutePath();
    return QDir(folder).canonicalPath() == QDir(configurationsFolder()).canonicalPath();
}

QString ShowEngine::askForShowPath(const QString& proposed, bool newShow, bool askForOverwrite,
                                  QStringList* replaced) {
    Shell& s = shell();
    FileDialogRequest request;
    request.title = QStringLiteral("Name and Save Show/Configuration File");
    request.folder = showDialogFolder();
    request.fileName = proposed;
    request.filter = QStringLiteral("Show / Configuration (*.YCF *.ycf)");
    request.defaultSuffix = QStringLiteral("YCF");
    // The dialog compares the text typed, before the extension is added and
    // the show's own letter case is found: asked there, `club` would replace
    // Club.YCF without a word. The question is asked here, of the file the
    // save will write, and of the other show's pages and presets.
    request.askBeforeReplacing = false;
    for (;;) {
        QString chosen = s.prompts().saveFileName(request);
        if (chosen.trimmed().isEmpty()) return {};
        if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".YCF");
        // The name as typed, before a backslash in it becomes a separator.
        const QString nameProblem = showNameProblem(chosen);
        const QString path = paths::realPath(chosen);
        // Asked again, the dialog proposes the name refused.
        request.folder = QFileInfo(path).absolutePath();
        request.fileName = QFileInfo(path).fileName();
        if (!nameProblem.isEmpty()) {
            s.prompts().messageBox(nameProblem);
            continue;
        }
        if (newShow) {
            const QString problem = newShowNameProblem(path);
            if (problem.isEmpty()) return path;
            s.prompts().messageBox(problem);
            continue;
        }
        const QStringList folders = otherShowFolders(path);
        if (!askForOverwrite || (!QFileInfo(path).isFile() && folders.isEmpty())) {
            if (replaced) *replaced = askForOverwrite ? folders : QStringList{};
            return path;
        }
        if (s.prompts().messageBox(replaceQuestion(path, folders), msgBox::YesNo | msgBox::Exclamation,
                                   request.title) == msgBox::Yes) {
            if (replaced) *replaced = folders;
            return path;
        }
    }
}

QStringList ShowEngine::otherShowFolders(const QString& path) const {
    Shell& s = shell();
    // A show's pages and presets lie under its name in the program folder,
    // wherever its file is kept, and in any letter case. Those of the show
    // being saved are its own, whatever name its file is given.
    const QString name = libParsePath::ParsePath(path, 4);
    if (name.isEmpty() || name.compare(s.state.showName, Qt::CaseInsensitive) == 0) return {};
    QStringList folders;
    for (const char* folder : {"Sequences", "Palettes"}) {
        const QString held = s.programPath(QLatin1String(folder) + QLatin1Char('\\') + name);
        if (QFileInfo(held).isDir()) folders << held;
    }
    return folders;
}

QString ShowEngine::replaceQuestion(const QString& path, const QStringList& folders) const {
    const QFileInfo file(path);
    QString text = file.isFile() ? file.fileName() + QStringLiteral(" already exists.\nDo you want to replace it?")
                                 : QStringLiteral("The show ") + libParsePath::ParsePath(path, 4) +
                                       QStringLiteral(" has button pages or presets in this program folder.\n"
                                                      "Do you want to replace them?");
    if (!folders.isEmpty())
        text += QStringLiteral("\n\nThe button pages and presets of the show ") + libParsePath::ParsePath(path, 4) +
                QStringLiteral(" go to the trash.");
    return text;
}

QString ShowEngine::showNameProblem(const QString& chosen) const {
    // The show's pages and presets lie in Sequences\<name> and
    // Palettes\<name>, and a backslash in a name turns into a separator
    // there and in the file's path: "." would be those folders themselves,
    // ".." the program folder. A name like the console's own temporaries
    // would be removed at the next start.
    const QString fileName = QFileInfo(chosen).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString name = dot < 0 ? fileName : fileName.left(dot);
    if (!name.trimmed().isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
        !name.contains(QLatin1Char('\\')) && !safeFile::isOwnTemporary(name))
        return {};
    return QStringLiteral("\"%1\" cannot be the name of a show: a show's name may not be empty, \".\" or \"..\", "
                          "nor hold \"/\" or \"\\\", as its button pages and presets are kept in folders of that "
                          "name. Please give the show another name.")
        .arg(fileName);
}

QString ShowEngine::newShowNameProblem(const QString& path) const {
    Shell& s = shell();
    const QString taken = QStringLiteral("Please give the new show a name of its own.");
    // The file chosen, or a show of that name where the start-up and the
    // load dialog look (in any letter case, as every look-up there is).
    const QString name = libParsePath::ParsePath(path, 4);
    const QString listed = s.programPath(QStringLiteral("Configurations\\") + name + QStringLiteral(".YCF"));
    for (const QString& file : {path, listed})
        if (QFileInfo::exists(file))
            return QStringLiteral("A show named ") + QFileInfo(file).completeBaseName() +
                   QStringLiteral(" already exists. ") + taken;
    // The new show's pages and presets are emptied under its name in the
    // program folder, wherever its file is kept, and those folders are found
    // in any letter case: a show kept in another folder, or named in
    // another case, would lose its pages and presets to it.
    if (name.isEmpty()) return {};
    for (const char* folder : {"Sequences", "Palettes"}) {
        const QString held = s.programPath(QLatin1String(folder) + QLatin1Char('\\') + name);
        if (QFileInfo(held).isDir())
            return QStringLiteral("A show named ") + QFileInfo(held).fileName() +
                   QStringLiteral(" already has its pages or presets in this program folder. ") + taken;
    }
    return {};
}

bool ShowEngine::saveConfiguration(bool askForOverwrite, bool askForFilename, bool renaming) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    QString path;
    QStringList replaced;
    if (askForFilename) {
        s.visualizer().unloadVisualizer();
        path = askForShowPath(m.showFileName, false, askForOverwrite, &replaced);
        // A cancelled dialog saves nothing and changes nothing.
        if (path.isEmpty()) return false;
    } else if (!showFilePath.isEmpty() && libParsePath::ParsePath(showFilePath, 6) == m.showFileName) {
        path = showFilePath;
    } else {
        // A show without a name yet gets one from the operator, who is asked
        // before it replaces a show, as on every save that names the show.
        if (m.showFileName.trimmed().isEmpty()) return saveConfiguration(true, true, renaming);
        QDir().mkpath(configurationsFolder());
        path = s.programPath(QStringLiteral("Configurations\\") + m.showFileName);
    }
    // Every save that names the show anew takes the show's pages and presets
    // with it, the main menu's too: under a name without them, what plays
    // could no longer be released from its buttons, and the buttons' states
    // had no folder to be written to. Only the top bar's save, which
    // renames the show, tells of a kind of folder the show lacks; the main
    // menu's gives the new name an empty one without a word.
    return writeShow(path, renaming || askForFilename, replaced, renaming);
}

bool ShowEngine::writeShow(const QString& path, bool renaming, const QStringList& replaced, bool tellMissingFolders) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    // All 25 fixed profile slotCount exist after a save, and every slot above.
    const int slotCount = std::max<int>(showFile::fixedProfileSlots, int(m.lightClasses.size()) - 1);
    for (int k = 1; k <= slotCount; ++k) m.lightClass(k);

    // Where the show's pages were before the save, for what plays from them.
    const QString showBefore = m.showName;
    const QString pagesBefore = s.programPath(QStringLiteral("Sequences\\") + showBefore);

    // The steps' own question at the quit follows the playbacks that hold
    // unsaved steps, not this flag, so nothing recorded is given up here.
    m.sequenceChanged = false;
    QByteArray bytes;
    try {
        bytes = showFile::encode(m);
    } catch (const std::exception& e) {
        s.prompts().messageBox(saveError + QString::fromLocal8Bit(e.what()));
        return false;
    }
    const QString chosenName = libParsePath::ParsePath(path, 6);
    // A show without a name has no folders to copy.
    const bool copied = renaming && chosenName != m.showFileName && !libParsePath::ParsePath(m.showFileName, 4).isEmpty();
    QString problem;
    const bool written = (copied || !replaced.isEmpty()) ? swapShowIn(path, bytes, copied, replaced, tellMissingFolders, problem)
                                                         : writeFile(path, bytes, &problem);
    if (!written) {
        s.prompts().messageBox(saveError + problem + nothingChanged);
        return false;
    }
    setCurrentShow(path, inConfigurations(path));
    // What plays goes on as the copy's: a press of its button, Release Page
    // and a save of its steps find it under the show's new name.
    if (copied && !showBefore.isEmpty() && !m.showName.isEmpty())
        s.playbackFiles().sequencesFolderCopied(pagesBefore, s.programPath(QStringLiteral("Sequences\\") + m.showName));
    m.showChanged = false;
    return true;
}

bool ShowEngine::swapShowIn(const QString& path, const QByteArray& bytes, bool copied, const QStringList& replaced,
                            bool tellMissingFolders, QString& problem) {
    Shell& s = shell();
    // Checked first: the file's rename comes last, after the folders moved.
    if (QFileInfo(path).isDir()) {
        problem = path + QStringLiteral(": a folder bears the show file's name");
        return false;
    }
    std::vector<folderSwap::Folder> folders;
    if (copied && !resaveShow(libParsePath::ParsePath(path, 4), folders, tellMissingFolders, problem)) return false;
    // Folders replaced without a copy (the show had none of that kind) only go.
    for (const QString& folder : replaced)
        if (std::none_of(folders.begin(), folders.end(), [&](const folderSwap::Folder& f) { return f.target == folder; }))
            folders.push_back({folder, safeFile::stagedName(folder)});
    auto dropStaged = [&] {
        for (const folderSwap::Folder& f : folders) QDir(f.staged).removeRecursively();
    };
    const QString stagedFile = safeFile::stagedName(path);
    if (!writeFile(stagedFile, bytes, &problem)) {
        // Named as the operator knows it, not by the staged name.
        problem.replace(stagedFile, path);
        QFile::remove(stagedFile);
        dropStaged();
        return false;
    }
    // What the file writer still holds for the replaced show's files is
    // dropped before its folders go: written later, it would land in the
    // pages that take their place, or make the folders again.
    for (const QString& folder : replaced) s.fileWriter().discardIn(folder);
    QStringList kept;
    if (!folderSwap::apply(folderSwap::journalIn(s.programFolder()), {path, stagedFile, folders}, trash, &problem, &kept))
        return false;
    if (!kept.isEmpty())
        s.prompts().messageBox(QStringLiteral("The button pages and presets of the show replaced could not be moved to "
                                              "the trash; they are kept in:\n") +
                               kept.join(QLatin1Char('\n')));
    return true;
}

bool ShowEngine::resaveShow(const QString& newConfigName, std::vector<folderSwap::Folder>& staged, bool tellMissing,
                            QString& problem) {
    Shell& s = shell();
    const QString oldName = libParsePath::ParsePath(s.state.showFileName, 4);
    // Without a show name the source would be the Sequences (or Palettes)
    // folder itself, and every other show's pages would be copied in.
    if (oldName.isEmpty()) return true;
    const QString failed = QStringLiteral("Show Not Fully Copied and Renamed:");
    for (const char* folder : {"Sequences", "Palettes"}) {
        const QString from = s.programPath(QLatin1String(folder) + QLatin1Char('\\') + oldName);
        const QString to = s.programPath(QLatin1String(folder) + QLatin1Char('\\') + newConfigName);
        // The show's own folder under a name of another letter case is the
        // same folder: nothing to copy.
        if (QFileInfo(from).isDir() && QFileInfo(to).isDir() &&
            QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
            continue;
        const folderSwap::Folder f{to, safeFile::stagedName(to)};
        staged.push_back(f);
        // The new show gets an empty folder of that kind when the show had none.
        const bool missing = !QFileInfo(from).isDir();
        if (missing && tellMissing) s.prompts().messageBox(failed + QStringLiteral("cannot find the folder ") + from);
        if (missing ? !makeFolder(f.staged, problem) : !copyTree(from, f.staged, problem)) {
            for (const folderSwap::Folder& made : staged) QDir(made.staged).removeRecursively();
            staged.clear();
            // Named as the operator knows them, never by the staged name.
            problem = failed + (missing ? QStringLiteral(" %1 could not be made: %2").arg(to, problem)
                                        : QStringLiteral(" %1 could not be copied to %2: %3").arg(from, to, problem));
            return false;
        }
    }
    return true;
}
