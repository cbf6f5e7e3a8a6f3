/*
 * Opens a single file dropped on the program, choosing the action by its extension, and turns
 * exceptions from loading into a message box.
 */
#include "shell/fileDrop.h"

#include "platform/prompts.h"
#include "shell/libParsePath.h"
#include "shell/services/playbackService.h"
#include "shell/services/profilesService.h"
#include "shell/shell.h"

#include <exception>

namespace fileDrop {

namespace {
void openDroppedFile(const QString& path) {
    Shell& s = shell();
    // Upper-cased so that .ysq and .YSQ match alike; the compared part includes the dot.
    const QString extension = libParsePath::ParsePath(path, 5).toUpper();
    if (extension == QLatin1String(".YSQ")) {
        int32_t doc = s.state.currentPlayback;
        s.playbackFiles().loadSequenceInDoc(doc, path, false, false, 0);
        // Reads currentPlayback again instead of using doc, so the start follows whichever
        // playback is selected once the load returns.
        s.playbackTransport().playLoadedSequence(s.state.currentPlayback, true, true, false);
    } else if (extension == QLatin1String(".FIX")) {
        s.profiles().loadFixtureFile(path);
    } else if (extension == QLatin1String(".YCF") || extension == QLatin1String(".YPR")) {
        s.prompts().messageBox(notSupportedText, msgBox::OKOnly);
    }
    // Any other file is left alone.
}
} // namespace

void openDroppedFiles(const QStringList& paths) {
    // An empty drop or one of several files does nothing, without a message.
    if (paths.size() != 1) return;
    try {
        openDroppedFile(paths.front());
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("Error Occured: ") + QString::fromLocal8Bit(e.what()),
                                     msgBox::OKOnly);
    }
}

} // namespace fileDrop
