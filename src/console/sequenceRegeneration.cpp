/*
 * Rewrites the sequence files named in the master shortcut table, and opens the save dialog for
 * the current playback. The regeneration walks the table slot by slot, lets entryIsSequencePath
 * drop entries that would leave the Sequences folder, and hands the .UQF path beside each
 * remaining one to the presets service. A scope object keeps the refresh tick paused during the
 * walk, and its destructor undoes that before an error is reported.
 */
#include "console/sequenceRegeneration.h"

#include "platform/prompts.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/shell.h"
#include "shell/tickPause.h"

#include <algorithm>
#include <exception>

namespace sequenceRegeneration {

// Checks the text alone, never the disk. "Wash\Blue.YSQ" passes; "Wash\\Blue.YSQ" fails on its
// empty middle part, and any colon fails, which covers drive letters.
bool entryIsSequencePath(const QString& entry) {
    const QString e = entry.trimmed();
    if (e.isEmpty() || e.startsWith(QLatin1Char('\\')) || e.startsWith(QLatin1Char('/')) || e.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = QString(e).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String(".")) return false;
    const QString& name = parts.last();
    // More than four characters are required so that a bare ".YSQ", with no name before it, is
    // refused.
    return name.size() > 4 && name.endsWith(QLatin1String(".YSQ"), Qt::CaseInsensitive);
}

namespace {
// Holds the refresh tick off and closes the progress window on every way out.
struct TickOffWhileRegenerating {
    // The body runs before the member is destroyed, so the window closes first and the tick pause
    // ends after it.
    ~TickOffWhileRegenerating() { shell().mainWindowDisplays().closeProgressWindow(); }
    TickPause tickOff;
};
constexpr int lastSlot = 512;
} // namespace

int clkRefreshSequences_Click() {
    Prompts& prompts = shell().prompts();
    if (prompts.messageBox(QStringLiteral("Would you like to Backup current show before you alter sequences?"),
                           msgBox::YesNo) == msgBox::Yes)
        shell().show().backUpConfiguration(false);
    // Declining here returns 0, but a backup accepted in the first question has already been made.
    if (prompts.messageBox(
            QStringLiteral("Are you sure you would like to Regenerate All assigned Sequences with Palette Preset Data."),
            msgBox::YesNo) != msgBox::Yes)
        return 0;
    const QStringList& table = shell().state.masterShortcutFiles;
    // Slot 0 is not read, and a table shorter than 512 slots ends the walk early.
    const int last = std::min<int>(lastSlot, int(table.size()) - 1);
    int filled = 0;
    for (int i = 1; i <= last; ++i)
        if (!table[i].trimmed().isEmpty()) ++filled;
    shell().mainWindowDisplays().showProgressWindow(filled + 1);
    int done = 0;
    try {
        TickOffWhileRegenerating tickOff;
        for (int i = 1; i <= last; ++i) {
            const QString entry = table[i].trimmed();
            if (entry.isEmpty()) continue;
            // An entry from the show file that leaves the Sequences folder is skipped.
            if (entryIsSequencePath(entry)) {
                // The four characters cut are the checked ".YSQ": "Wash\Blue.YSQ" gives
                // "Sequences\Wash\Blue.UQF".
                const QString uqf = shell().programPath(QStringLiteral("Sequences\\") + entry.left(entry.size() - 4) +
                                                        QStringLiteral(".UQF"));
                shell().state.currentFileName = uqf;
                shell().presetsEvents().alterSequenceFileUsingPresetData(uqf);
                // Counted after the call, so a sequence that throws is left out; the exception
                // also ends the walk for the slots behind it.
                ++done;
            }
            // Skipped paths advance the bar too, because filled counted every non-empty entry.
            shell().mainWindowDisplays().advanceProgressWindow(
                QStringLiteral("Updating the Sequence Information... Please Wait."));
        }
    } catch (const std::exception& e) {
        prompts.messageBox(QStringLiteral("Error regenerating sequences: ") + QString::fromUtf8(e.what()));
    }
    return done;
}

void SaveSeq_Click() {
    const int32_t current = shell().state.currentPlayback;
    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackRecording& recording = shell().playbackRecording();
    // The step must exist before the dialog opens, so an empty playback first records one in the
    // same way as REC +.
    if (frameControl.getMaxSteps(current) == 0) recording.pressRecord(current, true);
    shell().shortcutsWizards().showSequenceProperties(current);
    if (shell().mastersTopBar().getDualMode()) shell().mastersTopBar().cmdProgramingMode_Click();
}

} // namespace sequenceRegeneration
