#include "console/runControls.h"

#include "shell/channelModel.h"
#include "shell/libParsePath.h"
#include "shell/services/audioService.h"
#include "shell/services/controlService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/outputService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"

namespace {
int32_t current() { return shell().state.currentPlayback; }
constexpr int32_t lockedPriority = 10, normalPriority = 5;
} // namespace

void RunControls::go() {
    stepNumberColour = green;
    if (lockLatched) {
        for (int32_t n = 1; n <= 8; ++n) play(n, true);
    } else {
        play(current(), true);
    }
}

void RunControls::play(int32_t chaserToPlay, bool fromChaser) {
    shell().playbackViews().updateDisplayData(current());
    if (fromChaser) {
        shell().playbackTransport().playLoadedSequence(current(), false, false, false);
        shell().playbackTransport().setChaseMode(current(), 1, false);
    }
    if (chaserToPlay == current()) stepNumberColour = green;
}

void RunControls::release() {
    if (lockLatched) {
        for (int32_t k = shell().playbackFrameControl().DocumentCount(); k >= 1; --k)
            if (shell().playbackQueries().getChaserFlag(k)) shell().playbackTransport().stopLoadedSequence(k);
    } else if (current() > 0 && shell().playbackQueries().reportPlayBackPriority(current()) < lockedPriority) {
        shell().playbackTransport().stopLoadedSequence(current());
    }
}

void RunControls::pause() { shell().playbackTransport().setPause(current(), false); }
void RunControls::stepForward() { shell().playbackTransport().StepFoward(current()); }
void RunControls::stepBack() { shell().playbackTransport().stepBackWards(current()); }

void RunControls::stopchase(int32_t button, bool fromChase) {
    ChannelModel& m = shell().state;
    if (button == 1) {
        for (int32_t c = 1; c <= m.totalChannels; ++c)
            if (m.channelOwner[size_t(c)] == current() && !m.channelHold[size_t(c)]) m.channelTouched[size_t(c)] = 0;
        if (current() != 0 && fromChase) shell().playbackTransport().stopLoadedSequence(current());
    } else if (button == 2) {
        releaseTooltip = shell().playbackQueries().getChaserFlag(current()) ? QStringLiteral("Sequence Paused") : QStringLiteral("Sequence Resumed");
    }
}

void RunControls::cmdCreateNew_Click(int32_t index) {
    ChannelModel& m = shell().state;
    switch (index) {
    case 0:
        shell().playbackFrameControl().clkAddPlaybackControl(0, false, true, false);
        shell().playbackViews().UpdateMainDisplay(current());
        allPlaybacksCaption = QStringLiteral("New Sequence");
        // That names no playback: the frame names the new one, current now
        // (its window's activation named it before this caption).
        shell().output().playbacksButtonNamed(0);
        break;
    case 1:
        shell().playbackTransport().fadeOutSequence(current());
        allPlaybacksCaption = returnSequenceNameForCurrentChaser();
        break;
    case 2:
        for (int32_t i = 1; i <= shell().playbackFrameControl().DocumentCount(); ++i) {
            if (shell().playbackQueries().reportPlayBackPriority(i) >= lockedPriority) continue;
            // Steps nobody saved are stopped dark and stay in view, to be
            // saved or given up by the operator (the quit offers them):
            // CLEAR ALL clears the stage, not the operator's work.
            const bool kept = !shell().playbackTransport().letGoOfPlaybacks(i, UnsavedSteps::keep);
            sequenceDetails.clear();
            if (!kept) shell().playbackViews().hidePlayback(i);
        }
        m.currentPlayback = shell().playbackFrameControl().returnFirstPlayback();
        // The band turns to that playback: its step, PAUSE and B/O, not the
        // faces the cleared ones left (a B/O latched black over a playback
        // that is lit reverses the next press's meaning for the operator).
        shell().playbackViews().UpdateMainDisplay(current());
        allPlaybacksCaption = QLatin1String(emptyPlaybackCaption);
        shell().patchSelection().clearSelection();
        shell().audio().stopBeatEmulation();
        lockLatched = false;
        lockColour = darkGrey;
        shell().shortcutsPresses().removeAllButtonCollections();
        shell().shortcutsPages().refreshPageOnly();
        // Painted from every road (the top bar, the keys, a page's release),
        // not only from the band's own button.
        shell().mainWindowFrame().setAllPlaybacksCaption(allPlaybacksCaption);
        break;
    default:
        break;
    }
}

void RunControls::toggleLock() {
    if (lockLatched) {
        lockLatched = false;
        lockColour = darkGrey;
        shell().playbackTransport().setPlaybackPriority(current(), normalPriority, true);
        allPlaybacksCaption = returnSequenceNameForCurrentChaser();
    } else {
        lockLatched = true;
        shell().playbackTransport().setPlaybackPriority(current(), lockedPriority, true);
        lockColour = red;
    }
    shell().playbackViews().UpdateMainDisplay(current());
}

void RunControls::toggleBlackout() {
    // Each playback keeps its own blackout: the press turns over the state of
    // the playback it is for, whatever the button showed for the last one.
    // The face shows the state the press left: where no playback stands
    // under that number (none loaded yet) nothing was blacked out, and a
    // face latched black there stayed black over the playback a step or a
    // load then made under it.
    const bool darken = !shell().playbackQueries().playbackBlackedOut(current());
    shell().playbackTransport().blackOutPlaybacks(current(), darken, false, false, false);
    blackoutLatched = shell().playbackQueries().playbackBlackedOut(current());
    blackoutColour = blackoutLatched ? black : white;
}

void RunControls::toggleAutoGo() {
    const bool wasOn = autoGoColour == red;
    shell().playbackTransport().setWaitForGO(current(), wasOn);
    autoGoColour = wasOn ? black : red;
    shell().control().switchWingButton(QStringLiteral("autogo"), !wasOn);
}

void RunControls::choosePlayback(const QString& caption) {
    shell().state.currentPlayback = shell().playbackFrameControl().returnDocNumberWithCaption(caption);
    shell().playbackViews().UpdateMainDisplay(current());
    selectCurrentChaserActiveFixtures();
}

QString RunControls::returnSequenceNameForCurrentChaser() {
    const int32_t n = current();
    // The playback's own state, one value: named by its file whatever it
    // does, in its release too (held dark at its end by its B/O, or begun by
    // Clear Current PB, it read "Programmer - n").
    const PlaybackOnStage stage = shell().playbackQueries().playbackOnStage(n);
    QString name = QString::number(n) + QStringLiteral(" - ") + libParsePath::ParsePath(stage.file, 4);
    const QString alias = shell().playbackQueries().getPlaybackAlias(n);
    if (alias != QLatin1String("No") && !alias.isEmpty()) name = alias;
    if (name == QString::number(n) + QStringLiteral(" - ")) name = QStringLiteral("Programmer - ") + QString::number(n);
    const int32_t priority = shell().playbackQueries().reportPlayBackPriority(n);
    if (priority == normalPriority) {
        lockLatched = false;
        lockColour = darkGrey;
    } else if (priority == lockedPriority) {
        lockLatched = true;
        lockColour = red;
    }
    blackoutLatched = stage.blackedOut;
    blackoutColour = blackoutLatched ? black : white;
    return name;
}

void RunControls::selectCurrentChaserActiveFixtures() {
    ChannelModel& m = shell().state;
    PatchLayout& layout = shell().patchLayout();
    PatchSelection& selection = shell().patchSelection();
    selection.clearSelection();
    int32_t last = 0;
    for (int32_t c = 1; c <= m.totalChannels; ++c) {
        if (m.channelOwner[size_t(c)] != current()) continue;
        const int32_t f = m.channelFixture[size_t(c)];
        // Every fixture 1..fixtureCount, the last one included.
        if (f >= 1 && f <= m.fixtureCount) {
            selection.setSelected(f, true);
            last = f;
        }
    }
    if (last > 0 && last < m.fixtureView.size() && layout.currentFixtureLayer() != m.fixtureView[last])
        layout.changeFixtureLayer(m.fixtureView[last]);
}
