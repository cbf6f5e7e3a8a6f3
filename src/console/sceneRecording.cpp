#include "console/sceneRecording.h"

#include "platform/prompts.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/shell.h"

namespace {
int32_t current() { return shell().state.currentPlayback; }

// A recording needs a playback to go into. With none chosen (a button's
// menu or release that found no playback leaves none) the frame would
// record nowhere, or into a hidden playback it empties first: the operator
// is told instead, and nothing changes.
bool playbackToRecordInto() {
    if (current() >= 1) return true;
    shell().prompts().messageBox(noPlaybackToRecordInto);
    return false;
}
} // namespace

void SceneRecording::recordOver() {
    if (!playbackToRecordInto()) return;
    shell().state.sequenceChanged = true;
    shell().playbackRecording().pressRecord(current(), false);
    saveChangesCaption = QStringLiteral("Save Changes As Button");
}

void SceneRecording::recordAndAdd() {
    if (!playbackToRecordInto()) return;
    shell().state.sequenceChanged = true;
    shell().playbackRecording().pressRecord(current(), true);
}

void SceneRecording::autoRecord() {
    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackQueries& queries = shell().playbackQueries();
    PlaybackRecording& recording = shell().playbackRecording();
    int32_t n = 0;
    frameControl.giveMeMaxStepsInDoc(current(), n);
    // A running chase is never rewritten by live changes.
    if (queries.getChaserFlag(current()) && n > 1) return;
    shell().state.sequenceChanged = true;
    const int32_t s = queries.thecurrentStep(current());
    const int32_t step = s == n && queries.getRecordPlusLast(current()) ? s + 1 : s;
    shell().presetsEvents().removeEventIfInCurrentStep(step, false);
    recording.updateSceneValues(current());
    saveChangesCaption = QStringLiteral("Save Changes as Button");
}

void SceneRecording::insertScene(bool blackOut) { shell().playbackRecording().insertscene(current(), blackOut); }

void SceneRecording::removeScene() { shell().playbackRecording().deleteScene(current()); }
