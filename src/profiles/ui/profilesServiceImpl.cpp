/*
 * Gives the rest of the program one way to open, fill, read and close the profile editor window.
 * Calls that load or create a profile run showProfileEditor first and then pass the work to the
 * window. Reading and closing go through loadedForm instead, so neither opens an editor that is
 * not loaded.
 */
#include "profiles/ui/profilesServiceImpl.h"

#include "profiles/ClsFixture.h"
#include "profiles/profileEditorSession.h"
#include "profiles/ui/Light_Editor.h"
#include "shell/services/visualizerService.h"
#include "shell/shell.h"
#include "shell/ui/firstPaint.h"
#include "shell/ui/windowRegistry.h"

// The 3D window goes first; the editor is enabled, shown and focused, not put
// on top. Each opening makes the editor anew, so each paints it first.
void ProfilesServiceImpl::showProfileEditor() {
    shell().visualizer().unloadVisualizer();
    Light_Editor& editor = form<Light_Editor>();
    editor.setEnabled(true);
    firstPaint::show(&editor);
    editor.raise();
    editor.activateWindow();
}

void ProfilesServiceImpl::loadFixtureFile(const QString& path) {
    showProfileEditor();
    form<Light_Editor>().loadFixtureSub(path);
}

// Slots count from 1. Zero or a negative slot returns before the window is touched, so an editor
// already open keeps what it holds.
void ProfilesServiceImpl::editPatchedProfile(int32_t slot) {
    if (slot < 1) return;
    ClsFixture& profile = shell().state.lightClass(slot);
    showProfileEditor();
    form<Light_Editor>().loadClass25IntoMe(profile);
}

void ProfilesServiceImpl::editFixture() {
    showProfileEditor();
    form<Light_Editor>().Edit_Fixture_Click();
}

void ProfilesServiceImpl::createNewFixtureProfile() {
    showProfileEditor();
    form<Light_Editor>().clkCreateNewFixtureProfile_Click();
}

// The texts are copies, but `edited` points at the session's own profile: it follows later edits,
// and the caller must not delete it.
std::optional<ProfileEditorContents> ProfilesServiceImpl::profileEditorContents() {
    const Light_Editor* e = loadedForm<Light_Editor>();
    if (!e) return std::nullopt;
    ProfileEditorContents c;
    c.shown = e->isVisible();
    c.channelsText = e->txtFields[0]->text();
    c.profileName = e->txtFields[1]->text();
    for (int row = 0; row < e->LoadLightGrid->rowCount(); ++row) {
        // A cell that was never filled has no item. It becomes an empty text, so the rows still
        // match the grid one for one.
        const auto* label = e->LoadLightGrid->item(row, 0);
        const auto* type = e->LoadLightGrid->item(row, 1);
        c.rows.emplace_back(label ? label->text() : QString(), type ? type->text() : QString());
    }
    c.edited = &profileEditorSession().editedProfile();
    return c;
}

void ProfilesServiceImpl::closeProfileEditor() {
    if (loadedForm<Light_Editor>()) Light_Editor::unloadEditor();
}

void registerProfiles(Shell& s) { s.provide<ProfilesService>(std::make_unique<ProfilesServiceImpl>()); }
