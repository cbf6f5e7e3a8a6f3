/*
 * Carries out the action behind a confirmed question. OKButton_Click picks it by comparing the
 * question's text with the known ones; clearing the current playback is done here, while the other
 * actions go straight to a service.
 */
#include "support/confirmActions.h"

#include "shell/services/effectsService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/playbackService.h"
#include "shell/services/showService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"

#include <exception>

namespace confirmActions {

namespace {

void clearSequence() {
    Shell& s = shell();
    ChannelModel& m = s.state;
    // Asked first: on a refusal nothing below has been touched yet.
    if (!s.playbackTransport().letGoOfPlaybacks(m.currentPlayback, UnsavedSteps::offer)) return;
    s.mainWindowDisplays().updateSequenceDetails(QString());
    // Has to come before currentPlayback is reset to 1, or the wrong playback would be hidden.
    s.playbackViews().hidePlayback(m.currentPlayback);
    // Whichever playback was cleared, the first one is current after.
    m.currentPlayback = 1;
    s.shortcutsPages().refreshCurrentPage();
    MainWindowFrame& main = s.mainWindowFrame();
    main.setAllPlaybacksCaption(main.returnSequenceNameForCurrentChaser());
}

} // namespace

QString clearSequenceCaption() {
    return QStringLiteral("Playback ") + QString::number(shell().state.currentPlayback);
}

// An unknown question runs nothing and returns a default Result. A std::exception from an action
// ends up as text in the Result instead of reaching the caller.
Result OKButton_Click(const QString& question) {
    try {
        if (question == clearSequenceText) clearSequence();
        else if (question == newShowText) shell().show().startNewShow();
        else if (question == resetStrobeMinimumsText) shell().effectsStrobeAndFog().resetStrobeMinimums();
        else return {};
        return {true, {}};
    } catch (const std::exception& e) {
        return {false, QStringLiteral("Error clearing sequence ") + QString::fromLocal8Bit(e.what())};
    }
}

} // namespace confirmActions
