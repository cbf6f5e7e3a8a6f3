/*
 * Describes the main window's menus as data, says why a command cannot run at the moment, and runs
 * it. run() asks unavailableReason() first, and both switch over the same Command enum, so a new
 * command needs a case in each: without one in the first it counts as unavailable and never runs.
 * Nothing is remembered between calls; availability is read from the shell's services each time,
 * so a menu refreshed later can show a different answer. The toolbar has no commands of its own,
 * as its button numbers are only translated into the same enum.
 */
#include "shell/ui/mainCommands.h"

#include "platform/prompts.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/audioService.h"
#include "shell/services/consoleService.h"
#include "shell/services/controlService.h"
#include "shell/services/dmxInputService.h"
#include "shell/services/effectsService.h"
#include "shell/services/mastersService.h"
#include "shell/services/matrixService.h"
#include "shell/services/outputService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/profilesService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/showService.h"
#include "shell/services/visualizerService.h"
#include "shell/services/supportService.h"
#include "shell/shell.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowMenu.h"
#include "shell/ui/windowRegistry.h"
#include "shell/windowMenu.h"

#include <typeinfo>

namespace mainCommands {

namespace {

// Callers take an empty reason to mean that the command can run, so this text must never be empty.
const QString notYet = QStringLiteral("Not available yet");

// A service still at its base answers "nothing there": its subsystem has not
// registered an implementation.
template <typename S> bool running() { return typeid(shell().service<S>()) != typeid(S); }

// Turns the type test of running() into a reason. An implementation registered for S has a class
// of its own, so its typeid differs from that of S and the reason is empty. The test sees the real
// class only while S has a virtual function; without one typeid would give S itself and the
// command would stay unavailable.
template <typename S> QString needs() { return running<S>() ? QString() : notYet; }

// Asks which schedule shortcut (1..256) the operator means; 0 when cancelled.
int32_t askScheduleShortcut() {
    // The suggested answer is 1, so accepting the prompt unchanged picks the first shortcut.
    const QString typed = shell().prompts().inputBox(QStringLiteral("Schedule shortcut number (1 to 256)"),
                                                     QStringLiteral("Assign Schedule Shortcut"), QStringLiteral("1"));
    // A blank answer ends quietly; only an answer that was typed and is wrong gets the message
    // below.
    if (typed.trimmed().isEmpty()) return 0;
    bool ok = false;
    const int slot = typed.trimmed().toInt(&ok);
    // Text such as "abc" or "2.5" leaves ok false, and 0 or a negative number fails the range. The
    // upper limit comes from the show tables while the prompt and the message spell out 256, so
    // the three must be changed together.
    if (ok && slot >= 1 && slot <= ShowTables::shortcutNameSlots) return slot;
    shell().prompts().messageBox(QStringLiteral("Schedule shortcuts are numbered 1 to 256."));
    return 0;
}

// Records in ylc.ini [Windows] that a tool window was opened.
void recordOpened(const QString& key) {
    // The value is the text True, the same word rememberToolWindows() writes for a tool window
    // that is open.
    miscGlobalFunctions::writeIniValue(shell().iniFile(), QStringLiteral("Windows"), key, QStringLiteral("True"));
}

} // namespace

// Built afresh on each call and returned by value. Each menu is a title, its entries and its
// submenus in that order, so an empty pair of braces means no entries or no submenus: "Advanced"
// has only submenus. Main::buildMenus() finds the file menu by the title "File", so another title
// there would lose the entries added after it. SaveSequence, ClearSequence, FocusMain and
// GrandBlackout have no entry here and are reached through toolbarCommand().
std::vector<Menu> menus() {
    using C = Command;
    return {
        {QStringLiteral("File"),
         {{C::LoadShow, QStringLiteral("Load Configuration")},
          {C::SaveShow, QStringLiteral("Save Configuration")},
          {C::ClearShow, QStringLiteral("Clear Configuration / Start New Show")},
          {C::BackupShow, QStringLiteral("Backup Current configuration")},
          {C::ShutDownComputer, QStringLiteral("Shut Down Computer")}},
         {}},
        {QStringLiteral("Preferences"),
         {{C::Preferences, QStringLiteral("Main Desk")},
          {C::ResetStrobeMinimums, QStringLiteral("Reset Strobe Minimums")}},
         {}},
        {QStringLiteral("Advanced"),
         {},
         {{QStringLiteral("Dmx View"),
           {{C::DmxOutputWindow, QStringLiteral("Dmx Output Window")},
            {C::ChannelConfiguration, QStringLiteral("DMX Channel Configuration")},
            {C::PatchList, QStringLiteral("Patch List")},
            {C::DmxTiming, QStringLiteral("DMX512 Timing")},
            {C::DmxRecord, QStringLiteral("DMX Record")}},
           {}},
          {QStringLiteral("RGB and Matrix"),
           {{C::RgbEditor, QStringLiteral("L.E.D. / RGB Editor")},
            {C::BrumalMatrix, QStringLiteral("Brumal Matrix ")}},
           {}},
          {QStringLiteral("Advanced Tools"),
           {{C::AdvancedFx, QStringLiteral("Advanced FX Tool")},
            {C::Scheduler, QStringLiteral("TimeLine Button Scheduler")},
            {C::TimeLineEditor, QStringLiteral("TimeLine Editor")},
            {C::AssignScheduleShortcut, QStringLiteral("Assign Schedule Shortcut")},
            {C::RenameMasterSequence, QStringLiteral("Rename MASTER Sequence File")}},
           {}}}},
        {QStringLiteral("Windows"),
         {{C::ProfileEditor, QStringLiteral("Fixture Editor")},
          {C::FixtureList, QStringLiteral("Fixture List")},
          {C::LayoutWindow, QStringLiteral("Fixture Layout")},
          {C::Palettes, QStringLiteral("Palettes")},
          {C::ShortcutPages, QStringLiteral("Sequence Shortcuts")},
          {C::MasterShortcuts, QStringLiteral("Master Sequence Shortcuts")},
          {C::KeyList, QStringLiteral("Keyboard Shortcut List")},
          {C::PlaybackFaders, QStringLiteral("Playback Submasters")},
          {C::GrandMaster, QStringLiteral("Grand Master")},
          {C::FogControl, QStringLiteral("Fog Controller")},
          {C::Strobe, QStringLiteral("Strobe Controller")},
          {C::DmxInput, QStringLiteral("DMX Input")},
          {C::MediaPlayer, QStringLiteral("Media Player")},
          {C::AudioTrigger, QStringLiteral("Audio Trigger")},
          {C::Visualizer, QStringLiteral("3D Viewer")},
          {C::SequenceWizard, QStringLiteral("Sequence Wizard")}},
         {}},
    };
}

// Asked for each menu command whenever a menu opens and again by run(), so it should only look and
// change nothing.
QString unavailableReason(Command c) {
    using C = Command;
    switch (c) {
    case C::LoadShow:
    case C::SaveShow:
    case C::ClearShow:
    case C::BackupShow:
    // One test serves these five because run() sends each of them to the show service.
    case C::Preferences: return needs<ShowService>();
    case C::SaveSequence: return needs<ConsoleService>();
    case C::ClearSequence: return needs<PlaybackService>();
    // Two things are needed, a running support service and a power object; when either is absent
    // the reason is the same.
    case C::ShutDownComputer: return needs<SupportService>().isEmpty() && shell().power() ? QString() : notYet;
    // Needs no service, since run() only brings the main window forward.
    case C::FocusMain: return {};
    case C::DmxOutputWindow:
    // Here the service is asked about its windows, so the answer does not rest on the type test of
    // needs().
    case C::DmxRecord: return shell().output().hasWindows() ? QString() : notYet;
    case C::DmxTiming:
        // The absence of windows is reported before the interface is looked at, so the operator
        // reads about the interface only when the timing window could otherwise be shown.
        if (!shell().output().hasWindows()) return notYet;
        return shell().output().dmxInterfaceOpen() ? QString() : QStringLiteral("No DMX interface is open");
    case C::ChannelConfiguration:
    case C::PatchList:
    case C::FixtureList:
    case C::LayoutWindow: return needs<PatchService>();
    case C::ProfileEditor: return needs<ProfilesService>();
    case C::ShortcutPages:
    case C::MasterShortcuts:
    case C::KeyList:
    case C::SequenceWizard: return needs<ShortcutsService>();
    case C::GrandMaster:
    case C::PlaybackFaders:
    case C::GrandBlackout: return needs<MastersService>();
    case C::FogControl: return shell().effectsStrobeAndFog().hasFogWindow() ? QString() : notYet;
    case C::Visualizer: return needs<VisualizerService>();
    case C::AudioTrigger: return needs<AudioService>();
    case C::BrumalMatrix: return needs<MatrixService>();
    case C::AdvancedFx: return shell().effectsFxTool().hasShapeGenerator() ? QString() : notYet;
    case C::RgbEditor: return shell().effectsRgbChases().hasRgbEditor() ? QString() : notYet;
    case C::Strobe: return shell().effectsStrobeAndFog().hasStrobe() ? QString() : notYet;
    // The strobe must be there to have minimums, and the support service must run because run()
    // leaves the confirmation to it.
    case C::ResetStrobeMinimums: return shell().effectsStrobeAndFog().hasStrobe() ? needs<SupportService>() : notYet;
    case C::Palettes: return needs<PresetsService>();
    case C::DmxInput: return needs<DmxInputService>();
    case C::AssignScheduleShortcut: return needs<SupportService>();
    case C::RenameMasterSequence:
        // Both services are checked before the selection is read, because the next line already
        // calls on the shortcuts service.
        if (!needs<SupportService>().isEmpty() || !needs<ShortcutsService>().isEmpty()) return notYet;
        // With both services running, the remaining reason is one the operator can put right: the
        // selected master shortcut has no entry, so there is no file to rename.
        return shell().state.masterShortcutEntry(shell().shortcutsPresses().selectedMasterShortcut()).isEmpty()
                   ? QStringLiteral("Right-click the MASTER button of a sequence first")
                   : QString();
    case C::Scheduler:
    case C::TimeLineEditor:
    case C::MediaPlayer: return needs<SchedulerService>();
    // Their subsystems (submasters, the console's blackout button)
    // are not built yet.
    default: return notYet;
    }
}

void run(Command c) {
    // Checked again even though menus grey out such entries: toolbar clicks arrive without any
    // check, and a menu's state dates from the last refresh. An unavailable command ends here
    // without a message.
    if (!unavailableReason(c).isEmpty()) return;
    Shell& s = shell();
    using C = Command;
    switch (c) {
    case C::LoadShow: s.show().loadTheConfiguration(true, QString()); break;
    case C::SaveShow: s.show().saveConfiguration(true, true, false); break;
    case C::SaveSequence: s.console().SaveSeq_Click(); break;
    case C::ClearShow: s.show().clearall(); break;
    case C::ClearSequence: s.support().confirmClearSequence(); break;
    case C::ShutDownComputer: s.support().shutDownCommand(); break;
    case C::FocusMain: {
        Main& m = form<Main>();
        // show() alone does not lift a window that is already visible, so it is raised above the
        // others and then asked to take the keyboard focus.
        m.show();
        m.raise();
        m.activateWindow();
        break;
    }
    case C::DmxOutputWindow: s.output().showOutputMonitor(); break;
    case C::DmxRecord: s.output().showDmxRecord(); break;
    case C::DmxTiming: s.output().showDmxTiming(); break;
    case C::ChannelConfiguration: s.patchWindowCommands().showDmxConfiguration(); break;
    case C::PatchList: s.patchWindowCommands().showPatchList(); break;
    case C::FixtureList: windowMenu::showFixtureList(); break;
    case C::LayoutWindow: s.patchLayout().showLayoutWindow(); break;
    case C::ProfileEditor: s.profiles().showProfileEditor(); break;
    case C::ShortcutPages: s.shortcutsPages().showShortcutPages(); break;
    case C::MasterShortcuts: windowMenu::showMasterShortcuts(); break;
    case C::KeyList: s.shortcutsPages().showKeyList(); break;
    case C::SequenceWizard: s.shortcutsWizards().showSequenceWizard(); break;
    case C::GrandMaster: windowMenu::lblMaster_Click(); break;
    case C::PlaybackFaders: windowMenu::showPlaybackFaders(); break;
    case C::GrandBlackout: s.mastersLevels().lblBlackout_Click(); break;
    case C::Preferences: s.show().showOptions(false); break;
    case C::BackupShow: s.show().backUpConfiguration(false); break;
    case C::FogControl: windowMenu::showFogControl(); break;
    case C::Visualizer: windowMenu::pellamVisualizer_Click(); break;
    case C::AudioTrigger: windowMenu::showAudioTrigger(); break;
    case C::BrumalMatrix: s.matrix().showBrumalMatrix(); break;
    case C::AdvancedFx: s.effectsFxTool().showShapeGenerator(); break;
    case C::RgbEditor: s.effectsRgbChases().showRgbEditor(); break;
    case C::Strobe:
        s.effectsStrobeAndFog().showStrobe();
        // The one case in this switch that records the opening itself, once the window has been
        // asked to show.
        recordOpened(QStringLiteral("frmStrobe"));
        break;
    case C::ResetStrobeMinimums: s.support().confirmResetStrobeMinimums(); break;
    case C::Palettes: windowMenu::showPalettes(); break;
    case C::DmxInput: s.control().showDmxInput(); break;
    case C::Scheduler: windowMenuUi::openScheduler(); break;
    case C::TimeLineEditor: windowMenu::clkTimeLineEditor_Click(); break;
    case C::AssignScheduleShortcut:
        // A slot of 0 means cancelled or refused and assigns nothing: 12 is passed on, while 0 or
        // "abc" brings the message and stops here.
        if (const int32_t slot = askScheduleShortcut()) s.support().assignScheduleShortcut(slot);
        break;
    // Reads the selection again; it is the one whose entry unavailableReason() has just found not
    // to be empty.
    case C::RenameMasterSequence: s.support().renameMasterSequence(s.shortcutsPresses().selectedMasterShortcut()); break;
    case C::MediaPlayer: windowMenu::mediaplayermain_Click(); break;
    default: break;
    }
}

// Buttons count from 1 and the table from 0, so button 5 reads table[4], FocusMain.
std::optional<Command> toolbarCommand(int index) {
    using C = Command;
    // Holds the place of a button without a command; leaving those places out would shift every
    // later button to the wrong command.
    const std::optional<C> none;
    const std::optional<C> table[] = {C::ClearSequence, C::SaveShow, C::ClearShow, C::ProfileEditor, C::FocusMain,
                                      C::FixtureList, C::AdvancedFx, C::Palettes, C::MasterShortcuts,
                                      C::PlaybackFaders, C::FogControl, C::Scheduler, none, C::DmxInput,
                                      C::MediaPlayer, C::AudioTrigger, C::Visualizer, C::SequenceWizard, none,
                                      C::GrandMaster, C::GrandBlackout};
    // Keeps the index inside the table, where 0 would read before its start. The 21 is the table's
    // length and must change with it.
    if (index < 1 || index > 21) return std::nullopt;
    // Comes before the table lookup, because the table holds SaveShow for button 2.
    if (index == 2 && shell().playbackFrameControl().playbackWindowActive()) return C::SaveSequence;
    return table[index - 1];
}

} // namespace mainCommands
