// Show load and clear: the file is read whole into a fresh model and checked
// before anything loaded changes; only then is the old rig cleared and the
// new one swapped in and rebuilt.

#include "show/showEngine.h"
#include "show/showFile.h"

#include "profiles/ClsFixture.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/safeFile.h"
#include "shell/channelArrays.h"
#include "shell/channelModel.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/patchModel.h"
#include "shell/programVersion.h"
#include "shell/services/controlService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/outputService.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/supportService.h"
#include "shell/services/visualizerService.h"
#include "shell/settingsKeys.h"
#include "shell/shell.h"
#include "shell/tickPause.h"
#include "shell/unsavedWork.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

const QString loadError = QStringLiteral("Error loading Configuration File ");

// Moves every array and table the show file holds from `from` into `into`;
// both are sized to the same channel count.
void takeShowArrays(ChannelModel& into, ChannelModel& from) {
    channelArrays::takeShowFileArrays(into, from);
    using std::swap;
    swap(into.lightClasses, from.lightClasses);
    swap(into.tables, from.tables);
    into.fixtureCount = from.fixtureCount;
    into.lightClassCount = from.lightClassCount;
}

void zeroFixtureRoles(ChannelModel& m, size_t f) {
    m.fixtureGoboRotationChannel[f] = 0;
    m.fixtureShutterChannel[f] = 0;
    m.fixtureIsColourMixer[f] = 0;
    m.fixturePanChannel[f] = 0;
    m.fixtureTiltChannel[f] = 0;
    m.fixtureTiltFineChannel[f] = 0;
    m.fixturePanFineChannel[f] = 0;
    m.fixtureDimmerChannel[f] = 0;
    m.fixtureFogChannel[f] = 0;
    m.fixtureHazeFanChannel[f] = 0;
}

QString description(const std::exception& e) { return QString::fromLocal8Bit(e.what()); }

// A load or a new show lets every playback go and makes one anew: when the
// current playback went with them, the one made is current, and the band
// shows it as it stands (the mode switch showed it before it was made).
void currentIsAPlaybackThere() {
    Shell& s = shell();
    PlaybackFrameControl& frame = s.playbackFrameControl();
    int32_t first = 0;
    for (int32_t position = 1; position <= frame.DocumentCount(); ++position) {
        const int32_t n = frame.playbackNumberAtPosition(position);
        if (n == s.state.currentPlayback) {
            first = n;
            break;
        }
        if (first == 0) first = n;
    }
    if (first > 0) s.state.currentPlayback = first;
    s.playbackViews().UpdateMainDisplay(s.state.currentPlayback);
}

} // namespace

QString ShowEngine::askForShowFile() {
    FileDialogRequest request;
    request.title = QStringLiteral("Load Show / Configuration");
    request.folder = showDialogFolder();
    request.fileName = QStringLiteral("*.YCF");
    request.filter = QStringLiteral("Show / Configuration (*.YCF *.ycf)");
    return shell().prompts().openFileName(request);
}

bool ShowEngine::readShowFile(const QString& file, bool ask, QString& path, ChannelModel& fresh) {
    Shell& s = shell();
    const QString chosen = ask ? askForShowFile() : file;
    // A cancelled dialog ends as a failed load does, and says so: the
    // operator sees that no show was loaded and the one in force stays.
    if (ask && chosen.isEmpty()) {
        s.prompts().messageBox(loadError + QStringLiteral("Cancel was selected."));
        return false;
    }
    path = paths::realPath(chosen);
    QByteArray bytes;
    QString problem;
    if (!safeFile::readWhole(path, bytes, &problem)) {
        s.prompts().messageBox(loadError + problem);
        return false;
    }
    problem = showFile::decode(bytes, fresh);
    if (!problem.isEmpty()) {
        s.prompts().messageBox(loadError + problem);
        return false;
    }
    return true;
}

void ShowEngine::takeShow(const QString& path, ChannelModel& fresh) {
    Shell& s = shell();
    // The old rig goes while its own sizes still hold, then the arrays take
    // the new channel count and the file's content.
    ChannelModel& m = s.state;
    clear(1, m.totalChannels, false);
    channelModel::resizeChannels(fresh.totalChannels);
    s.playbackRecording().resizeMyArrays();
    takeShowArrays(m, fresh);

    clsWallTextures& walls = m.tables.wallTextures;
    const QString wallFolder = QStringLiteral("3dObjects\\Wall Textures\\");
    if (!walls.ceiling.isEmpty() && miscGlobalFunctions::FileExists(s.programPath(wallFolder + walls.ceiling))) {
        for (QString* wall : {&walls.ceiling, &walls.leftWall, &walls.rightWall, &walls.backWall, &walls.frontWall,
                              &walls.floor})
            *wall = s.programPath(wallFolder + *wall);
    } else {
        walls = clsWallTextures{};
    }
    // Intensity flags derive from the fixtures; the old show's go with it.
    std::fill(m.channelIsIntensity.begin(), m.channelIsIntensity.end(), 0);
    // Every profile in use stays within the count the look-ups scan.
    m.lightClassCount = std::max(m.lightClassCount, m.highestLightClassInUse());

    setCurrentShow(path, inConfigurations(path));
    s.support().showLoadingText(QStringLiteral("LOADING FIXTURE TRAITS "));
    s.shortcutsPages().loadPageButtons();
    showLoadOk = true;
    s.support().unloadSplash();
}

bool ShowEngine::loadConfiguration(const QString& file, bool ask) {
    Shell& s = shell();
    showLoadOk = false;
    // Everything that asks comes first, while the stage runs on: the file is
    // chosen, read whole and checked, and the playbacks are let go of (steps
    // nobody saved are offered; a Cancel keeps the show as it is). Only the
    // change itself holds the tick.
    QString path;
    ChannelModel fresh;
    if (!readShowFile(file, ask, path, fresh)) return false;
    if (!s.playbackTransport().letGoOfPlaybacks(0, UnsavedSteps::offer)) return false;
    const TickPause tickOff;
    s.patchLayout().setSimulationEnabled(false);
    takeShow(path, fresh);
    s.patchLayout().setSimulationEnabled(true);
    return true;
}

bool ShowEngine::loadTheConfiguration(bool ask, const QString& file) {
    Shell& s = shell();
    showLoadOk = false;
    // The show's changes nobody saved, the file and the steps nobody saved
    // are asked about before the load stops or closes anything: the stage
    // runs on while the operator reads, and a Cancel of any question leaves
    // the console as it was. The show's question comes first, as at the
    // quit, and before the file is read: a Yes that saves the show over the
    // file chosen is what loads. A file not chosen or not read goes on as a
    // failed load does.
    if (ask && unsavedWork::askAboutShowChanges() != unsavedWork::Answer::dealtWith) return false;
    QString path;
    ChannelModel fresh;
    const bool read = readShowFile(file, ask, path, fresh);
    if (read && !s.playbackTransport().letGoOfPlaybacks(0, UnsavedSteps::offer)) return false;
    {
        // The tick starts again when the outermost work holding it off ends:
        // a full load keeps it off until the roles are derived.
        const TickPause tickOff;
        s.patchLayout().setSimulationEnabled(false);
        s.patchLayout().unloadFixtureList();
        s.visualizer().unloadVisualizer();

        if (read) {
            // The web remote serves the pages of the show that goes. A load
            // that takes no show leaves it to the phones: nothing starts it
            // again until a show's button pages are opened.
            s.control().StopServer();
            takeShow(path, fresh);
            rebuildAfterLoad();
        }

        s.playbackViews().refreshShortcuts(0, true);
    }
    s.patchLayout().setSimulationEnabled(true);
    s.mastersTopBar().cmdProgramingMode_Click();
    s.presetsPaletteWindow().cmdColor_Click();
    s.playbackFrameControl().clkAddPlaybackControl(0, true, false, false);
    currentIsAPlaybackThere();
    return showLoadOk;
}

void ShowEngine::rebuildAfterLoad() {
    Shell& s = shell();
    ChannelModel& m = s.state;
    const int32_t count = m.fixtureCount;
    // The roles are derived once, from a clean slate: the file holds none,
    // and the old show's must not stand in for a fixture whose label or
    // profile the new show lacks (that one is reported). The area limits go
    // back to the full range, as every full load leaves them. The icons are
    // laid out after, so they find every fixture's profile in place.
    const int32_t lastFixture = std::min<int32_t>(count, int32_t(m.fixtureStartChannel.size()) - 1);
    for (int32_t f = 1; f <= lastFixture; ++f) {
        zeroFixtureRoles(m, size_t(f));
        m.fixtureStartChannel[size_t(f)] = 0;
        m.fixtureLightClass[size_t(f)] = 0;
    }
    std::fill(m.channelFixture.begin(), m.channelFixture.end(), 0);
    patchModel::refreshLoadedFixtureTypes();
    for (int32_t c = 1; c <= m.totalChannels; ++c)
        if (m.channelStrobeLow[size_t(c)] > 0) m.channelStrobeRangeFlags[size_t(c)] = 1;

    s.patchLayout().layoutFixtures(1, count, false);
    loadsyncmem();
    s.patchLayout().showFixtureList();
}

void ShowEngine::loadsyncmem() {
    const ShowTables& t = shell().state.tables;
    std::vector<std::pair<int, QString>> entries;
    for (int i = 1; i <= ShowTables::groupSlots; ++i)
        if (!t.groupMembers.value(i - 1).trimmed().isEmpty()) entries.emplace_back(i, t.groupNames.value(i - 1));
    shell().mainWindowFrame().setGroupMenu(entries);
    untickGroups();
}

void ShowEngine::untickGroups() {
    // The layout's click on empty space clears the selection and the group
    // menu's check mark: a mark kept by number would land on whichever group
    // of this show holds that slot.
    shell().patchSelection().clearSelection();
}

void ShowEngine::clear(int32_t fromhowmany, int32_t tohowmany, bool reDimMe) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    try {
        const int32_t first = std::max(fromhowmany, 1);
        const int32_t lastFixture = std::min<int32_t>(m.fixtureCount, int32_t(m.fixtureStartChannel.size()) - 1);
        for (int32_t a = first; a <= lastFixture; ++a) {
            s.patchLayout().unloadFixtureIcon(a);
            channelArrays::clearFixtureEntry(m, a);
        }

        m.lightClasses.clear();
        for (int k = 1; k <= showFile::fixedProfileSlots; ++k) m.lightClass(k);

        s.mainWindowFrame().setGroupMenu({});
        untickGroups();
        m.tables.groupMembers = QStringList(ShowTables::groupSlots);
        m.tables.groupNames = QStringList(ShowTables::groupSlots);

        const int32_t lastChannel = std::min(tohowmany, m.totalChannels);
        for (int32_t k = first; k <= lastChannel; ++k) channelArrays::clearChannelEntry(m, k);

        if (s.playbackQueries().getChaserFlag(m.currentPlayback)) {
            s.prompts().messageBox(
                QStringLiteral("Please stop all Playbacks before clearing Configuration. Please Try Again"));
        } else {
            s.shortcutsPages().unloadShortcutWindows();
            s.patchLayout().unloadFixtureList();
            s.patchLayout().unloadLayoutWindow();
            s.visualizer().unloadVisualizer();
            s.support().unloadShowPresetData();
            for (int32_t i = 1; i <= std::min(512, m.totalChannels); ++i) {
                m.masterShortcutFiles[i].clear();
                m.dmxPilotShortcutFiles[i].clear();
            }
            m.tables.wallTextures = clsWallTextures{};
        }

        m.tables.objectList.clear();
        m.fixtureCount = 0;
        m.lightClassCount = 0;

        if (reDimMe) channelModel::resizeChannels(512);
        s.playbackViews().refreshShortcuts(1, true);
    } catch (const std::exception& e) {
        s.prompts().messageBox(QStringLiteral("Error clearing Configuration: ") + description(e));
    }
}

void ShowEngine::clearall() { shell().support().confirmNewShow(); }

void ShowEngine::startNewShow() {
    Shell& s = shell();
    ChannelModel& m = s.state;
    // The new show's name is asked for before anything changes, then every
    // playback goes with the show (steps nobody saved are offered): a
    // Cancel of any question leaves the show, its pages, the mode and the windows
    // as they were. The pages below are emptied under the show's name, so
    // they must never be those of a show not named by the operator.
    // The show's changes nobody saved are asked about first, as at the quit.
    if (unsavedWork::askAboutShowChanges() != unsavedWork::Answer::dealtWith) return;
    const QString newShowFile = QStringLiteral("newConfiguration.YCF");
    const QString path = askForShowPath(newShowFile, true, true, nullptr);
    if (path.isEmpty()) return;
    if (!s.playbackTransport().letGoOfPlaybacks(0, UnsavedSteps::offer)) return;
    clear(1, m.totalChannels, true);
    m.showFileName = newShowFile;
    m.showName = QStringLiteral("newConfiguration");
    showFilePath.clear();
    m.showChanged = true;
    s.visualizer().unloadVisualizer();
    if (!writeShow(path, false, {}, false)) {
        // Not written (the save said why): the show still takes the name
        // chosen for it, which no show has, and keeps its changes to save.
        m.showFileName = libParsePath::ParsePath(path, 6);
        m.showName = libParsePath::ParsePath(path, 4);
    }
    s.presetsRecall().makePalleteDirectories();
    // The new show starts with no button pages, and they are its own before
    // any window shows a page: the mode switches below show the current
    // page, which would still be the old show's, missing in the new one.
    s.shortcutsPages().deleteAllPages();
    s.playbackViews().refreshShortcuts(0, true);
    s.patchLayout().reloadLayoutWindow();
    for (size_t k = 1; k < m.lightClasses.size(); ++k) m.lightClass(int(k)).findColorGoboDimmerChannels();
    patchModel::fixture_layout(1, m.fixtureCount);
    s.mastersTopBar().cmdPlaybackMode_Click();
    s.mastersTopBar().cmdProgramingMode_Click();
    s.playbackFrameControl().clkAddPlaybackControl(0, true, true, false);
    currentIsAPlaybackThere();
    miscGlobalFunctions::showStatusText(showCaption(QStringLiteral("VarnelDMX DMX Software ")));
    s.output().showNameChanged();
    s.presetsRecall().regenerateAllPresets();
    s.presetsPaletteWindow().cmdColor_Click();
}

bool ShowEngine::loadStartupShow() {
    Shell& s = shell();
    const QString name = settingsKeys::read(settingsKeys::startupFile, s.state.showFileName).trimmed();
    if (name.isEmpty()) return true;
    const QString path = s.programPath(QStringLiteral("Configurations\\") + name);
    if (!miscGlobalFunctions::FileExists(path)) return true;
    return loadTheConfiguration(false, path);
}
