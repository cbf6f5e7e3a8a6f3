#include "shell/tickPause.h"

#include "shell/services/playbackService.h"
#include "shell/shell.h"

namespace {
// Pauses held in this shell.
struct TickPauses {
    int count = 0;
};
} // namespace

TickPause::TickPause() {
    if (shell().engine<TickPauses>().count++ == 0) shell().playbackFrameControl().setRefreshTickEnabled(false);
}

TickPause::~TickPause() {
    // A pause that outlives the shell's count (work torn down with the shell)
    // has nothing left to start.
    if (!hasShell()) return;
    TickPauses* pauses = shell().loadedEngine<TickPauses>();
    if (!pauses || pauses->count == 0) return;
    if (--pauses->count == 0) shell().playbackFrameControl().setRefreshTickEnabled(true);
}

