#include "masters/ui/mastersConsole.h"

#include "masters/mastersEngine.h"
#include "masters/ui/MasterFader.h"
#include "masters/ui/Submaster.h"
#include "masters/ui/frmPageSubmasters.h"
#include "masters/ui/frmTop.h"
#include "platform/monitors.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"
#include "shell/ui/windowRegistry.h"

#include <memory>

namespace {

class MastersConsole final : public MastersEngine {
    static constexpr int32_t designBarHeight = 1245; // twips
public:
    void showTopBar() override { form<frmTop>().open(); }
    void showPageSubmasters() override { form<frmPageSubmasters>().open(); }
    void showPlaybackFaders() override { form<Submaster>().open(); }
    void showMasterFadeOut() override { form<MasterFader>().open(); }
    // The main window's "Grand Master" is the master fader window.
    void showGrandMaster() override { showMasterFadeOut(); }
    // Programming mode places the windows for one or two monitors; here
    // those of this section (the others' windows place themselves when
    // their subsystems are built). Under Wayland the desktop places them.
    void cmdProgramingMode_Click() override {
        // In dual view the bar stretches over both monitors and the pages
        // on the second one start under it: its height as it stands, title
        // bar and rows (taller than the bar was designed).
        const frmTop* bar = loadedForm<frmTop>();
        top.height = bar && top.getDualMode() ? bar->frameGeometry().height() * 15 : designBarHeight;
        MastersEngine::cmdProgramingMode_Click();
        Monitors* monitors = shell().monitors();
        if (monitors && !monitors->canPlaceWindows()) return;
        const dualView::Placement& p = top.lastPlacement;
        auto pixels = [](const QRect& r) { return QRect(r.x() / 15, r.y() / 15, r.width() / 15, r.height() / 15); };
        if (p.submasters) {
            frmPageSubmasters& w = form<frmPageSubmasters>();
            w.setGeometry(pixels(*p.submasters));
            if (p.showSubmasters) w.open();
        }
        // In dual view the button pages stand on the second monitor, above
        // the submasters, and stay shown in programming mode.
        if (p.dual && p.shortcuts) shell().shortcutsPages().placeShortcutPages(pixels(*p.shortcuts));
        if (p.topBarWidth) {
            if (frmTop* t = loadedForm<frmTop>()) t->resize(*p.topBarWidth / 15, t->height());
        }
    }
    void loadNewSubmaster(int32_t index, int32_t colour, const QString& name) override {
        form<frmPageSubmasters>(); // the strips are laid out for the window's height
        MastersEngine::loadNewSubmaster(index, colour, name);
    }
};

} // namespace

void registerMasters(Shell& s) {
    s.provide<MastersService>(std::make_unique<MastersConsole>());
}
