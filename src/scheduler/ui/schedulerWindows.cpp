#include "scheduler/eventEngine.h"
#include "scheduler/ui/Scheduler.h"
#include "scheduler/ui/frmMediaPlayer.h"
#include "scheduler/ui/frmTimeLine.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/windowMenu.h"
#include "shell/ui/windowPlaces.h"
#include "shell/ui/windowRegistry.h"

namespace {
class SchedulerWindowsUi final : public SchedulerWindows {
public:
    void showScheduler(int32_t top, int32_t left, int32_t width, int32_t height) override {
        Scheduler& w = form<Scheduler>();
        Formontop::setFormOnTop(&w, -1);
        w.show();
        // The place asked for is given once the window is shown, so that it
        // stands over the place the window opened at (its default place the
        // first time), and frame to frame: a window not framed yet would
        // take it for its client area's. It is held on the screen here as a
        // window being shown is.
        if (width > 0 && height > 0) {
            w.resize(width / 15, height / 15);
            windowPlaces::moveFrame(&w, QPoint(left / 15, top / 15));
        }
        windowPlaces::keepOnScreen(&w);
        w.raise();
    }
    void openFromMenu() override { windowMenuUi::openScheduler(); }
    void closeScheduler() override {
        // A close the operator cancels at the unsaved-changes question keeps the window.
        if (Scheduler* w = loadedForm<Scheduler>(); w && w->close()) unloadForm<Scheduler>();
    }
    void listButtonsForCurrentPage() override {
        if (Scheduler* w = loadedForm<Scheduler>(); w && w->isVisible()) w->listButtonsForCurrentPage();
    }
    void showMediaPlayer() override {
        frmMediaPlayer& w = form<frmMediaPlayer>();
        w.show();
        w.raise();
    }
    // Kept above the others; an open view comes forward as it is.
    void showTimeLine() override {
        frmTimeLine& w = form<frmTimeLine>();
        Formontop::setFormOnTop(&w, -1);
        w.show();
        w.raise();
    }
    void videoOptions() override { form<frmMediaPlayer>().clkVideoOptions_Click(); }
};
} // namespace

void attachSchedulerWindows(Shell& s) { s.engine<EventEngine>().attachWindows(std::make_unique<SchedulerWindowsUi>()); }
