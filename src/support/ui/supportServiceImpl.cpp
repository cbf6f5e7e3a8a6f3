/*
 * Carries out the shell's requests for common dialogs by filling in a request, fetching the window
 * with form and showing it. The rename and naming methods each build a textEntry::Request that
 * says what to change, then go through askName, which runs the one text-entry dialog modally. The
 * confirmations, wheel hooks, monitor chooser, update check and shut-down are handed on to their
 * own modules with little added. registerSupport makes all this reachable through the shell.
 */
#include "support/ui/supportServiceImpl.h"

#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/windowRegistry.h"
#include "support/ReBoot.h"
#include "support/clsMonitors.h"
#include "support/confirmActions.h"
#include "support/ui/Dialog.h"
#include "support/ui/DialogConfirm.h"
#include "support/ui/frmAutoUpdate.h"
#include "support/ui/frmMonitor.h"
#include "support/ui/frmStartWizard.h"
#include "support/ui/modMouseWheel.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>

namespace {

// Shows the text-entry dialog modally; true when OK carried its action out.
bool askName(const textEntry::Request& request, const QString& caption, const QString& label, const QString& text) {
    // The same dialog serves every caller here, so setUp has to run before exec to replace what
    // the last request left.
    Dialog& d = form<Dialog>();
    d.setUp(request, caption, label, text);
    Formontop::setFormOnTop(&d, -1);
    const bool done = d.exec() == QDialog::Accepted;
    // exec returns only when the dialog is closed, so this call follows OK and Cancel alike.
    Formontop::setFormOnTop(&d, -2);
    return done;
}

// Both sequence renames ask alike.
bool askSequenceName(const textEntry::Request& request, const QString& text) {
    return askName(request, QStringLiteral("Rename Sequence File"), QStringLiteral("Please enter new name for sequence"),
                   text);
}

} // namespace

// False means the number is out of range or the dialog was not accepted. fixtureName is indexed by
// the fixture number itself, hence the extra test against its size; the playback and schedule
// names are indexed by number minus one.
bool SupportServiceImpl::renameFixture(int32_t fixture) {
    const ChannelModel& m = shell().state;
    if (fixture < 1 || fixture > m.fixtureCount || fixture >= m.fixtureName.size()) return false;
    textEntry::Request r;
    // The mode is the fixture's name; the fixture is fixed now, whatever
    // the layout selects while the dialog is open.
    r.dialogMode = m.fixtureName[fixture].trimmed();
    // The mode also selects the dialog's other actions, so a fixture with a blank name or one
    // equal to such a mode gets a stand-alone mode instead: fixture 7 without a name becomes
    // "fixture 7". The text shown for editing is still the real name.
    if (r.dialogMode.isEmpty() || r.dialogMode == textEntry::editMultiChasers ||
        r.dialogMode == textEntry::editScheduleShortcut || r.dialogMode == textEntry::renameSequence ||
        r.dialogMode == textEntry::renameDmxPilot || r.dialogMode == textEntry::renameSequenceOnPlayback)
        r.dialogMode = QStringLiteral("fixture ") + QString::number(fixture);
    r.fixture = fixture;
    return askName(r, QStringLiteral("Change Fixture Name"), QStringLiteral("Please enter new name for fixture"),
                   m.fixtureName[fixture].trimmed());
}

// An out-of-range playback is still asked for, with an empty text to start from. Playback 1 reads
// entry 0 of the names.
bool SupportServiceImpl::namePlayback(int32_t playback) {
    const ChannelModel& m = shell().state;
    textEntry::Request r;
    r.playback = playback;
    const QString current = playback >= 1 && playback <= m.tables.playbackNames.size()
                                ? m.tables.playbackNames[playback - 1]
                                : QString();
    return askName(r, QStringLiteral("Playback ") + QString::number(playback),
                   QStringLiteral("Please enter name for playback"), current.trimmed());
}

// The request keeps the full original name to identify the sequence, while the operator edits only
// its base name.
bool SupportServiceImpl::renamePlaybackSequence(const QString& originalName) {
    textEntry::Request r;
    r.dialogMode = textEntry::renameSequenceOnPlayback;
    r.originalName = originalName;
    return askSequenceName(r, textEntry::sequenceBaseName(originalName));
}

// A button without an entry has nothing to rename, so no dialog opens and the answer is false.
bool SupportServiceImpl::renameMasterSequence(int32_t button) {
    const QString entry = shell().state.masterShortcutEntry(button);
    if (entry.isEmpty()) return false;
    textEntry::Request r;
    r.dialogMode = textEntry::renameSequence;
    r.masterButton = button;
    return askSequenceName(r, textEntry::masterSequenceText(entry));
}

// Slots count from 1: with 10 names, slots 1 to 10 pass and read entries 0 to 9.
bool SupportServiceImpl::assignScheduleShortcut(int32_t slot) {
    const QStringList& names = shell().state.tables.scheduleShortcutNames;
    if (slot < 1 || slot > names.size()) return false;
    textEntry::Request r;
    r.dialogMode = textEntry::editScheduleShortcut;
    r.slot = slot;
    return askName(r, QStringLiteral("Assign Schedule Shortcut"), QStringLiteral("Select Schedule"),
                   names[slot - 1].trimmed());
}

// Like the two confirmations below, this returns nothing, so the caller does not learn the
// operator's answer here.
void SupportServiceImpl::confirmClearSequence() {
    form<DialogConfirm>().ask(confirmActions::clearSequenceCaption(), confirmActions::clearSequenceText);
}

void SupportServiceImpl::confirmNewShow() {
    form<DialogConfirm>().ask(confirmActions::newShowCaption, confirmActions::newShowText);
}

void SupportServiceImpl::confirmResetStrobeMinimums() {
    form<DialogConfirm>().ask(confirmActions::resetStrobeMinimumsCaption, confirmActions::resetStrobeMinimumsText);
}

// The hook keeps the target's address, not a copy, so the target must live until wheelUnHook is
// called or the window is gone.
void SupportServiceImpl::wheelHook(QWidget* window, WheelTarget& target, bool keepTurn) {
    modMouseWheel::WheelHook(window, target, keepTurn);
}

void SupportServiceImpl::wheelUnHook(QWidget* window) { modMouseWheel::WheelUnHook(window); }

void SupportServiceImpl::showStartWizard() {
    frmStartWizard& w = form<frmStartWizard>();
    w.resetChoice();
    // The size must be settled before the move, because the centring uses the window's width.
    w.adjustSize();
    // Centred across the screen, its top at 0.45 of the screen's height.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The screen's own origin is added because a primary screen need not start at 0. On a 1920
        // by 1080 screen at the origin, a window 600 wide goes to x = 660 and y = 486.
        const QRect area = screen->geometry();
        w.move(area.x() + (area.width() - w.frameGeometry().width()) / 2, area.y() + int(area.height() * 0.45));
    }
    Formontop::setFormOnTop(&w, -1);
    w.show();
    w.raise();
}

// The checker is a member of the update window, so fetching the form is enough to reach it,
// without showing the window here.
void SupportServiceImpl::checkForUpdate(bool silent) { form<frmAutoUpdate>().checker.checkForUpdate(silent); }

// The monitor list is local, yet the chooser holds a reference to it; that works because the
// chooser is modal and done before this returns. Without an active window the owner is null.
int32_t SupportServiceImpl::showMonitorDialog(const QString& prompt, const QString& caption, bool* fullScreen) {
    clsMonitors monitors;
    return monitorChooser::ShowMonitorDialog(monitors, prompt, caption, QApplication::activeWindow(), fullScreen);
}

void SupportServiceImpl::shutDownCommand() {
    if (!ReBoot::confirmAndShutDown()) return;
    // The computer is going down: the program ends with it, without the
    // close questions of its windows (exit, not quit).
    QCoreApplication::exit(0);
}

// Unlike shutDownCommand, this does not end the program itself; it only returns what ReBoot
// reports.
bool SupportServiceImpl::shutDownComputer(bool force) { return ReBoot::shutDownComputer(force); }

// The shell takes ownership of the service through the unique_ptr.
void registerSupport(Shell& s) { s.provide<SupportService>(std::make_unique<SupportServiceImpl>()); }
