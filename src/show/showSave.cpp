// Show save: the whole file is made in memory and written through a
// temporary file beside the target, renamed over it only when complete, so
// a failed save leaves the earlier show file as it was.

#include "show/showEngine.h"
#include "show/backup.h"
#include "show/showFile.h"

#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/safeFile.h"
#include "shell/channelModel.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/programVersion.h"
#include "shell/services/outputService.h"
#include "shell/services/playbackService.h"
#include "shell/services/visualizerService.h"
#include "shell/settingsKeys.h"
#include "shell/shell.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {

const QString saveError = QStringLiteral("error saving file ");

// Copies a folder's files and, below it, its folders, replacing files of the
// same name. False when a folder could not be made.
bool copyTree(const QString& from, const QString& to, int& copied) {
    if (!QDir().mkpath(to)) return false;
    int here = 0;
    miscGlobalFunctions::copyFolderFiles(from, to, here);
    copied += here;
    bool ok = true;
    const QDir source(from);
    for (const QString& sub : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        ok = copyTree(source.filePath(sub), paths::realPath(to + QLatin1Char('/') + sub), copied) && ok;
    return ok;
}

} // namespace

ShowEngine::ShowEngine() : writeFile(&safeFile::writeWhole) {}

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
    miscGlobalFunctions::showStatusText(QStringLiteral("VarnelDMX Software ") + programVersion::text() +
                                        QStringLiteral(" || Show Name: ") + m.showName);
    s.output().showNameChanged();
}

bool ShowEngine::inConfigurations(const QString& realPath) const {
    const QString folder = QFileInfo(realPath).absolutePath();
    return QDir(folder).canonicalPath() == QDir(configurationsFolder()).canonicalPath();
}

QString ShowEngine::askForShowPath(const QString& proposed, bool newShow) {
    Shell& s = shell();
    FileDialogRequest request;
    request.title = QStringLiteral("Name and Save Show/Configuration File");
    request.folder = showDialogFolder();
    request.fileName = proposed;
    request.filter = QStringLiteral("Show / Configuration (*.YCF *.ycf)");
    for (;;) {
        QString chosen = s.prompts().saveFileName(request);
        if (chosen.trimmed().isEmpty()) return {};
        if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".YCF");
        const QString path = paths::realPath(chosen);
        if (!newShow) return path;
        const QString problem = newShowNameProblem(path);
        if (problem.isEmpty()) return path;
        s.prompts().messageBox(problem);
    }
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
    (void)askForOverwrite; // the desktop's save dialog always asks before it replaces a file
    Shell& s = shell();
    ChannelModel& m = s.state;
    QString path;
    if (askForFilename) {
        s.visualizer().unloadVisualizer();
        path = askForShowPath(m.showFileName, false);
        // A cancelled dialog saves nothing and changes nothing.
        if (path.isEmpty()) return false;
    } else if (!showFilePath.isEmpty() && libParsePath::ParsePath(showFilePath, 6) == m.showFileName) {
        path = showFilePath;
    } else {
        // A show without a name yet gets one from the operator.
        if (m.showFileName.trimmed().isEmpty()) return saveConfiguration(askForOverwrite, true, renaming);
        QDir().mkpath(configurationsFolder());
        path = s.programPath(QStringLiteral("Configurations\\") + m.showFileName);
    }
    return writeShow(path, renaming);
}

bool ShowEngine::writeShow(const QString& path, bool renaming) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    // All 25 fixed profile slotCount exist after a save, and every slot above.
    const int slotCount = std::max<int>(showFile::fixedProfileSlots, int(m.lightClasses.size()) - 1);
    for (int k = 1; k <= slotCount; ++k) m.lightClass(k);

    const QString chosenName = libParsePath::ParsePath(path, 6);
    const QString showBefore = m.showName;
    const QString pagesBefore = s.programPath(QStringLiteral("Sequences\\") + showBefore);
    const bool copied = renaming && chosenName != m.showFileName;
    if (copied) resaveShow(libParsePath::ParsePath(path, 4));

    QByteArray bytes;
    try {
        bytes = showFile::encode(m);
    } catch (const std::exception& e) {
        s.prompts().messageBox(saveError + QString::fromLocal8Bit(e.what()));
        return false;
    }
    QString problem;
    if (!writeFile(path, bytes, &problem)) {
        s.prompts().messageBox(saveError + problem);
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

void ShowEngine::resaveShow(const QString& newConfigName) {
    Shell& s = shell();
    const QString oldName = libParsePath::ParsePath(s.state.showFileName, 4);
    for (const char* folder : {"Sequences", "Palettes"}) {
        const QString from = s.programPath(QLatin1String(folder) + QLatin1Char('\\') + oldName);
        const QString to = s.programPath(QLatin1String(folder) + QLatin1Char('\\') + newConfigName);
        if (oldName.isEmpty() || !QFileInfo(from).isDir()) continue;
        int copied = 0;
        if (!copyTree(from, to, copied))
            s.prompts().messageBox(QStringLiteral("Show Not Fully Copied and Renamed:") +
                                   QStringLiteral("cannot make the folder ") + to);
    }
}
