#include "show/ui/showWindows.h"

#include "shell/ui/Formontop.h"
#include "shell/ui/windowRegistry.h"
#include "show/ui/Options.h"
#include "show/ui/frmBackupRestore.h"
#include "show/ui/frmDriveDir.h"

void ShowWindows::showOptions(bool fresh) {
    // From the top bar the window always starts fresh.
    if (fresh) unloadForm<Options>();
    Options& w = form<Options>();
    // On top before it is shown: a shown window whose flags change is made
    // anew by the window system, as another window placed afresh.
    Formontop::setFormOnTop(&w, -1);
    w.show();
    w.raise();
}

void ShowWindows::showBackupRestore() {
    frmBackupRestore& w = form<frmBackupRestore>();
    w.show();
    w.raise();
}

// Made afresh, so its drive buttons include the drive just plugged in.
void ShowWindows::showRestoreWindow() {
    unloadForm<frmDriveDir>();
    frmDriveDir& w = form<frmDriveDir>();
    w.myMode = QStringLiteral("Restore");
    w.Form_Load();
    w.show();
    w.raise();
}
