/*
 * Builds menu entries whose clicks call the shell's services. Entries made through add hand the
 * console service to a small callable and then refresh the band, so the band shows what the
 * command changed. Entries that belong to other services are connected directly and ask for no
 * band refresh here. Captions appear in the order of the calls, so moving a call moves its entry.
 */
#include "console/ui/consoleMenus.h"

#include "console/ui/ConsoleBand.h"
#include "shell/services/consoleService.h"
#include "shell/services/effectsService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"
#include "shell/ui/windowMenu.h"

#include <QMenu>
#include <QMenuBar>

namespace consoleMenus {

namespace {
// Runs a console command, then lets the band show what it left.
template <typename F> void add(QMenu* menu, const QString& caption, F f) {
    // The menu is the connection's context object, so the connection ends with the menu. The
    // service and the band are looked up at the click, not when the menu is filled, and the
    // refresh is skipped when no band is shown.
    QObject::connect(menu->addAction(caption), &QAction::triggered, menu, [f] {
        f(shell().console());
        if (ConsoleBand* band = ConsoleBand::shown()) band->refresh();
    });
}
// Lets an entry without an action go through add like the others; choosing it still refreshes the
// band.
void nothing(ConsoleService&) {}
} // namespace

void fillEditMenu(QMenu* menu) {
    add(menu, QStringLiteral("Re-Create all assigned Sequences With updated Palete Preset information"),
        [](ConsoleService& c) { c.clkRefreshSequences_Click(); });
    add(menu, QStringLiteral("Copy Scene"), [](ConsoleService& c) { c.copyscene_Click(); });
    add(menu, QStringLiteral("Paste Scene"), [](ConsoleService& c) { c.pastescene_Click(); });
    add(menu, QStringLiteral("Merge Scene"), nothing);
    add(menu, QStringLiteral("Insert Scene"), [](ConsoleService& c) { c.insertscene_Click(); });
    add(menu, QStringLiteral("Insert Blackout Scene"), [](ConsoleService& c) { c.clkInsertBlackoutScene_Click(); });
    add(menu, QStringLiteral("Remove Scene"), [](ConsoleService& c) { c.removescene_Click(); });
    add(menu, QStringLiteral("Copy Sequence"), nothing);
    add(menu, QStringLiteral("Paste Sequence"), nothing);
    // Called in the middle so that the shared entry lands between "Paste Sequence" and "Merge
    // Sequence".
    windowMenuUi::fillEditMenu(menu); // "Show Embeded Preset Data"
    add(menu, QStringLiteral("Merge Sequence"), nothing);
}

void addMainMenus(QMenuBar* bar) {
    QMenu* sequence = bar->addMenu(QStringLiteral("Sequence"));
    sequence->setObjectName(QStringLiteral("sequenceMenu"));
    QObject::connect(sequence->addAction(QStringLiteral("Clear Sequence / New Sequence ")), &QAction::triggered, sequence,
                     [] { shell().mainWindowProgramming().clearsequence_Click(); });
    add(sequence, QStringLiteral("Save Sequence"), [](ConsoleService& c) { c.SaveSeq_Click(); });
    // The playback is read when the entry is chosen, so it is the one current then.
    QObject::connect(sequence->addAction(QStringLiteral("Save Sequence and View Sequence Information")),
                     &QAction::triggered, sequence,
                     [] { shell().shortcutsWizards().showSequenceProperties(shell().state.currentPlayback); });

    QMenu* shapes = bar->addMenu(QStringLiteral("Shapes"));
    shapes->setObjectName(QStringLiteral("shapesMenu"));
    add(shapes, QStringLiteral("Save current fixtures shape"),
        [](ConsoleService& c) { c.saveCurrentShapeFunction(QString()); });
    // This entry and the next differ only in the flag: true appends to the last step, false starts
    // at the current one.
    QObject::connect(shapes->addAction(QStringLiteral("Apply saved shape to Selected Fixtures ( append to last step )")),
                     &QAction::triggered, shapes, [] { shell().effectsFxTool().showShapeBrowser(true); });
    QObject::connect(shapes->addAction(QStringLiteral("Apply saved shape to Selected fixtures ( start at current step )")),
                     &QAction::triggered, shapes, [] { shell().effectsFxTool().showShapeBrowser(false); });
}

} // namespace consoleMenus
