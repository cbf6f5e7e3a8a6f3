/*
 * Prepares the fixture pop-up menu and carries out its commands on the shared ChannelModel. The
 * state of the menu is worked out afresh from the layout's current fixture each time, while the
 * view command works on the selected icons instead. A rename has to reach every place that holds a
 * copy of the name: the fixture table, the channel labels, the icon and the fixture list. The
 * text-entry rename and the profile editor are handed on to shell services after a check that the
 * fixture has a profile.
 */
#include "patch/fixtureMenu.h"

#include "profiles/ClsFixture.h"
#include "patch/layoutEngine.h"
#include "platform/prompts.h"
#include "shell/services/mastersService.h"
#include "shell/services/profilesService.h"
#include "shell/services/supportService.h"
#include "shell/shell.h"

namespace fixtureMenu {

// Without a profile the result still carries the "View 1" entry, the pixel fields and the caller's
// check mark; the hold test and the named views are left out.
FixtureMenuState editfixture_Click(LayoutEngine& layout, bool spotlightChecked) {
    ChannelModel& m = shell().state;
    FixtureMenuState menu;
    menu.spotlightChecked = spotlightChecked;
    menu.views.push_back({QStringLiteral("View 1"), false});
    const int32_t f = layout.currentFixtureNumber;
    if (f >= 1 && f <= m.fixtureCount && f < m.fixtureMatrixMarker.size()) {
        menu.pixel = m.fixtureMatrixMarker[f] == QLatin1String("YesMatrix");
        if (menu.pixel) menu.matrixToDelete = m.fixtureMatrixName[f];
    }
    if (layout.currentLightClass < 1) return menu;
    const int32_t n = m.lightClass(layout.currentLightClass).ChannelsUsed;
    // The check mark needs every channel held: start 11 with 4 channels looks at 11..14, and one
    // free or out-of-range channel clears it. A profile of no channels keeps the caller's value.
    if (n > 0) {
        bool all = true;
        for (int64_t c = layout.currentStartChannel; c < int64_t(layout.currentStartChannel) + n; ++c)
            if (c < 1 || c >= int64_t(m.channelHold.size()) || !m.channelHold[size_t(c)]) all = false;
        menu.spotlightChecked = all;
    }
    // A view is ticked when it is the one shown and the fixture belongs to it, or when the layer
    // shown is "View 1", whatever the fixture's own view.
    const QString shown = layout.currentFixtureLayer.trimmed();
    const QString own = f >= 1 && f < m.fixtureView.size() ? m.fixtureView[f].trimmed() : QString();
    for (int32_t v = 1; v < m.viewNames.size() && v <= m.totalChannels; ++v) {
        // Unnamed views are skipped, so a position in menu.views is not the view number.
        if (m.viewNames[v].isEmpty()) continue;
        menu.views.push_back({m.viewNames[v], m.viewNames[v] == shown && (own == shown || layout.currentFixtureLayer ==
                                                                                               QLatin1String("View 1"))});
    }
    return menu;
}

bool clkLayerList_Click(LayoutEngine& layout, const QString& viewName) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    bool placed = true;
    for (int32_t i = 1; i <= m.fixtureCount && i < layout.iconCount() && i < m.fixtureView.size(); ++i) {
        if (!layout.Flable[size_t(i)]->isSelected()) continue;
        // The view is the same for the whole loop, so a refusal comes at the first selected
        // fixture, before anything was moved. With nothing selected no refusal is made and the
        // result is true.
        if (layout.isMatrixName(viewName)) {
            s.prompts().messageBox(QStringLiteral("Cannot Place on Matrix View"));
            placed = false;
            break;
        }
        m.fixtureView[i] = viewName;
    }
    s.mastersTopBar().refreshCurrentLayer();
    return placed;
}

bool renameFixture(LayoutEngine& layout, const QString& newName) {
    return renameFixture(layout, layout.currentFixtureNumber, newName);
}

bool renameFixture(LayoutEngine& layout, int32_t f, const QString& newName) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    const QString name = newName.trimmed();
    if (f < 1 || f > m.fixtureCount || name.isEmpty()) return false;
    for (int32_t i = 1; i <= m.fixtureCount; ++i) {
        // Leaving out f itself lets a fixture be given its present name again.
        if (i != f && m.fixtureName[i].trimmed() == name) {
            s.prompts().messageBox(QStringLiteral("Fixture Name Already Exists"));
            return false;
        }
    }
    // The old name is kept before it is overwritten, because the channel labels to change are
    // found by it.
    const QString old = m.fixtureName[f].trimmed();
    m.fixtureName[f] = name;
    for (int32_t c = 1; c <= m.totalChannels && c < m.channelFixtureLabel.size(); ++c)
        if (m.channelFixtureLabel[c].trimmed() == old) m.channelFixtureLabel[c] = name;
    if (FixtureIcon* ic = layout.icon(f)) {
        ic->setFixtureName(name);
        ic->toolTip = name;
    }
    if (f - 1 < layout.list.entries.size()) layout.list.entries[f - 1] = name;
    m.showChanged = true;
    if (layout.view) layout.view->listChanged();
    layout.notify();
    return true;
}

bool renamefixture_Click(LayoutEngine& layout, int32_t f) {
    Shell& s = shell();
    const ChannelModel& m = s.state;
    if (f < 1 || f > m.fixtureCount || size_t(f) >= m.fixtureLightClass.size() || m.fixtureLightClass[size_t(f)] < 1)
        return false;
    (void)layout;
    // The text-entry dialog checks the name and renames through the patch service.
    return s.support().renameFixture(f);
}

void clkEditFixtureDefinition_Click(int32_t f) {
    Shell& s = shell();
    const ChannelModel& m = s.state;
    // A fixture number out of range gives slot 0 and so ends in the same message as a fixture
    // without a profile.
    const int32_t slot = f >= 1 && f <= m.fixtureCount && size_t(f) < m.fixtureLightClass.size()
                             ? m.fixtureLightClass[size_t(f)]
                             : 0;
    if (slot < 1) {
        s.prompts().messageBox(QStringLiteral(" Error in Edit Fixture: ") +
                               QStringLiteral("The fixture has no profile to edit."));
        return;
    }
    s.profiles().editPatchedProfile(slot);
}

} // namespace fixtureMenu
