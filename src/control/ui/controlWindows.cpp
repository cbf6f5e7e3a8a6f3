#include "control/ui/controlWindows.h"

#include "control/ui/frmDmxInput.h"
#include "control/webRemote.h"
#include "shell/services/dmxInputService.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/windowRegistry.h"

namespace {

class DmxInputWindow final : public DmxInputService {
public:
    void showDmxInput() override {
        frmDmxInput& w = form<frmDmxInput>();
        // On top before it is shown: a shown window whose flags change is
        // made anew by the window system, as another window placed afresh.
        Formontop::setFormOnTop(&w, -1);
        w.show();
        w.raise();
    }
};

} // namespace

void registerControl(Shell& s) {
    s.provide<DmxInputService>(std::make_unique<DmxInputWindow>());
    s.provide<WebRemoteService>(std::make_unique<WebRemote>());
}
