/*
 * Takes fixtures, or all pixels of a matrix, out of the show after a confirmation. Both commands
 * collect fixture names and pass them to one routine, which removes them one at a time and then
 * refreshes once: layout, palettes, profile table and saving. A single removal leaves the working
 * dialog open and the simulation off, and the refresh ends both, so the two steps belong together.
 */
#include "patch/fixtureRemoval.h"

#include "patch/fixtureGroups.h"
#include "platform/prompts.h"
#include "profiles/ClsFixture.h"
#include "shell/channelArrays.h"
#include "shell/patchModel.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/services/patchService.h"
#include "shell/services/presetsService.h"
#include "shell/services/showService.h"
#include "shell/services/visualizerService.h"
#include "shell/shell.h"

namespace fixtureRemoval {

namespace {

const QString lastFixtureRefusal = QStringLiteral("Cannot Remove Last Fixture, Use 'Create new Show/Configuration");

// With f 3 and fixtureCount 5 this handles the pairs (3, 4) and (4, 5), in that order. It needs
// the count from before the removal; for the last fixture nothing moves.
void shiftDown(ChannelModel& m, int32_t f) {
    for (int32_t k = f; k < m.fixtureCount; ++k) channelArrays::shiftFixtureEntry(m, k, k + 1);
}

// The match is by name, and the channel's side is trimmed here, so name must come in trimmed.
// Channels of type "none" do not keep a profile in use.
bool profileUsed(const ChannelModel& m, const QString& name) {
    for (int32_t c = 1; c <= m.totalChannels; ++c)
        if (m.channelType[c] != QLatin1String("none") && !m.channelProfileName[c].isEmpty() &&
            m.channelProfileName[c].trimmed() == name)
            return true;
    return false;
}

// Runs the removal of these names with the visualizer closed meanwhile; an
// open visualizer comes back with the new patch.
bool removeNames(const QStringList& names, const QString& question) {
    Shell& s = shell();
    const bool visualizerWasOpen = s.visualizer().visualizerLoaded();
    s.visualizer().unloadVisualizer();
    s.presetsPaletteWindow().cmdColor_Click();
    bool removed = false;
    if (s.state.fixtureCount <= 1) {
        s.prompts().messageBox(lastFixtureRefusal);
    } else if (s.prompts().messageBox(question, msgBox::YesNo) == msgBox::Yes) {
        try {
            for (const QString& name : names) removeAFixture(name);
            refreshAfterRemoveAFixture();
            removed = true;
        } catch (const std::exception& e) {
            // An exception skips the rest of the refresh, so the dialog is closed and the
            // simulation switched on here. Fixtures removed before it stay removed, though the
            // result is false.
            s.mainWindowDisplays().closeWorkingDialog();
            s.prompts().messageBox(QStringLiteral("remove Fixture: ") + QString::fromLocal8Bit(e.what()));
            s.patchLayout().setSimulationEnabled(true);
        }
    }
    s.mastersTopBar().cmdProgramingMode_Click();
    if (visualizerWasOpen) s.visualizer().showVisualizer();
    return removed;
}

} // namespace

// Finds the first fixture with exactly this name, untrimmed; an unknown name returns before the
// dialog or the simulation is touched. The channels are cleared first, while entry f still holds
// the start channel.
bool removeAFixture(const QString& name) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    if (name.isEmpty()) return false;
    int32_t f = 0;
    for (int32_t i = 1; i <= m.fixtureCount; ++i)
        if (m.fixtureName[i] == name) {
            f = i;
            break;
        }
    if (f == 0) return false;
    s.mainWindowDisplays().showWorkingDialog(QStringLiteral("Removing: ") + name);
    s.patchLayout().setSimulationEnabled(false);
    const int32_t start = m.fixtureStartChannel[size_t(f)];
    if (start >= 1 && start <= m.totalChannels) {
        const QString profileName = m.channelProfileName[start].trimmed();
        // Stays -1 when no profile has the name, and then no channel is reset. With start 21 and 6
        // channels used, 21..26 are cleared.
        int32_t used = -1;
        for (int32_t k = 1; k <= m.lightClassCount; ++k)
            if (m.lightClass(k).Name.trimmed() == profileName) {
                used = m.lightClass(k).ChannelsUsed;
                break;
            }
        for (int32_t c = start; used > 0 && c < start + used && c <= m.totalChannels; ++c) channelArrays::resetRemovedChannel(m, c);
    }
    channelArrays::resetRemovedFixture(m, f);
    // Groups and presets are given the old number f. The group step lowers the later numbers
    // itself: "2,5,11," without fixture 5 becomes "2,10,".
    fixtureGroups::removeFixtureFromGroups(f);
    s.presetsEvents().fixPresetsForFixtureRemove(f);
    shiftDown(m, f);
    // The entries have moved down, so the icon to go is the one with the highest number, not f.
    // The count must drop after this call.
    s.patchLayout().unloadFixtureIcon(m.fixtureCount);
    m.fixtureCount -= 1;
    s.mainWindowDisplays().showWorkingDialog(QStringLiteral("Working.... Please Wait"));
    return true;
}

// Empties the slot in place, so later slots keep their index. The taken test keeps a second
// release from lowering the count again.
void releaseLightClass(int32_t index) {
    ChannelModel& m = shell().state;
    ClsFixture& p = m.lightClass(index);
    if (!p.taken) return;
    p.taken = false;
    p.Name.clear();
    p.setFixtureType(QString());
    m.lightClassCount -= 1;
}

void refreshAfterRemoveAFixture() {
    Shell& s = shell();
    ChannelModel& m = s.state;
    s.patchLayout().layoutFixtures(1, m.fixtureCount, false);
    s.patchLayout().reloadFixtureList();
    // Laying out puts the icons in a row; their places come back here.
    s.patchLayout().setFixturePosition();
    s.patchLayout().refreshIcons();
    s.presetsRecall().regeneratePalettes();
    // The palettes are rebuilt: the please-wait window of the removal goes.
    s.mainWindowDisplays().closeWorkingDialog();
    m.showChanged = true;

    // Profiles no channel uses any more leave the show: the slot is erased,
    // the later ones move down, an empty slot closes the table, and the slot
    // is looked at again since it now holds the next profile. Slot 25 stays.
    for (int32_t i = 1; i < int32_t(m.lightClasses.size()); ++i) {
        if (i == 25) continue;
        // This refers into the vector and must not be read after the erase below.
        const auto& slot = m.lightClasses[size_t(i)];
        if (!slot || !slot->taken || profileUsed(m, slot->Name.trimmed())) continue;
        m.lightClasses.erase(m.lightClasses.begin() + i);
        m.lightClasses.push_back(nullptr);
        m.lightClassCount = std::max(0, m.lightClassCount - 1);
        --i;
    }
    // Loops run over 1..lightClassCount, so with a gap in the table the count must reach the
    // highest slot in use, not just the number of slots.
    m.lightClassCount = std::max(m.lightClassCount, m.highestLightClassInUse());
    patchModel::refreshLoadedFixtureTypes();
    // A show that could not be written keeps its changed mark (the save has
    // said why), so quitting still offers to save the removal.
    if (s.show().saveConfiguration(false, false, false)) m.showChanged = false;
    s.patchLayout().setSimulationEnabled(true);
}

bool removeFixtures(const std::vector<int32_t>& fixtures) {
    ChannelModel& m = shell().state;
    // Names are collected up front because numbers shift with each removal: once fixture 2 is
    // gone, the old 3 is 2. They stay untrimmed for the exact match in removeAFixture(); the
    // question shows them trimmed.
    QStringList names;
    for (const int32_t f : fixtures)
        if (f >= 1 && f <= m.fixtureCount) names << m.fixtureName[f];
    QStringList shown;
    for (const QString& n : names) shown << n.trimmed();
    return removeNames(names, QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENTLY SELECTED FIXTURE(s): ") +
                                  shown.join(QStringLiteral(", ")));
}

bool removefixture_Click() { return removeFixtures(shell().patchSelection().selectedFixtures()); }

bool removeMatrix(const QString& matrixName) {
    ChannelModel& m = shell().state;
    QStringList names;
    for (int32_t f = 1; f <= m.fixtureCount; ++f)
        if (m.fixtureMatrixName[f] == matrixName && m.fixtureMatrixMarker[f] == QLatin1String("YesMatrix"))
            names << m.fixtureName[f];
    const bool removed =
        removeNames(names, QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENT MATRIX: ") + matrixName.trimmed());
    // Fixtures that bear the matrix name without the pixel marker were not removed; their matrix
    // fields are cleared here.
    if (removed)
        for (int32_t f = 1; f <= m.fixtureCount; ++f)
            if (m.fixtureMatrixName[f].trimmed() == matrixName) {
                m.fixtureMatrixMarker[f].clear();
                m.fixtureMatrixName[f].clear();
                m.fixtureMatrixColumn[size_t(f)] = m.fixtureMatrixRow[size_t(f)] = 0;
            }
    return removed;
}

} // namespace fixtureRemoval
