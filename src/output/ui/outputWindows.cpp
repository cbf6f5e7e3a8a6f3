#include "output/ui/outputWindows.h"

#include "output/DmxOutput.h"
#include "output/outputViews.h"
#include "output/ui/Dmxrecord.h"
#include "output/ui/frmDmxOutDisplay.h"
#include "output/ui/frmDmxTiming.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/windowRegistry.h"

namespace {

class OutputWindowsUi final : public OutputWindows {
public:
    void showOutputMonitor() override { showOnTop(form<frmDmxOutDisplay>()); }
    void showDmxRecord() override { showOnTop(form<Dmxrecord>()); }
    void showDmxTiming(int port) override {
        auto& interfaces = shell().engine<DmxOutput>().dmxDongleCollection;
        if (port < 1 || port > static_cast<int>(interfaces.size())) return;
        // A fresh editor, filled from the interface it is opened for.
        unloadForm<frmDmxTiming>();
        frmDmxTiming& editor = form<frmDmxTiming>();
        editor.myActivePort = port;
        editor.myInterfaceCls = interfaces[static_cast<size_t>(port - 1)];
        editor.Form_Load();
        showOnTop(editor);
    }

private:
    static void showOnTop(QWidget& w) {
        // On top before it is shown: a shown window whose flags change is
        // made anew by the window system, as another window placed afresh.
        Formontop::setFormOnTop(&w, -1);
        w.show();
        w.raise();
    }
};

} // namespace

void attachOutputWindows(Shell& s) { s.engine<DmxOutput>().attachWindows(std::make_unique<OutputWindowsUi>()); }
