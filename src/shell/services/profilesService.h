#pragma once
// What the fixture profiles offer the others: the profile editor. The base
// has no editor.

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class ClsFixture;

// What the profile editor holds, as the patch window reads it.
struct ProfileEditorContents {
    bool shown = false;   // the editor is on screen
    QString channelsText; // channels per fixture, as typed
    QString profileName;  // as typed
    // Row r - 1 describes channel r: its label ("Channel 1:") and its type as shown.
    std::vector<std::pair<QString, QString>> rows;
    // The profile being edited (ranges, icon, angles, fixture type); null when none.
    const ClsFixture* edited = nullptr;
};

class ProfilesService {
public:
    virtual ~ProfilesService() = default;
    // Enables, shows and focuses the profile editor.
    virtual void showProfileEditor() {}
    // Shows the profile editor with a profile file loaded into it.
    virtual void loadFixtureFile(const QString& path) { (void)path; }
    // Shows the profile editor on the show's profile in this slot itself (not
    // a copy), made empty when the slot is; a slot below 1 shows nothing.
    virtual void editPatchedProfile(int32_t slot) { (void)slot; }
    // Shows the profile editor and starts its "Edit Fixture" command.
    virtual void editFixture() {}
    // Shows the profile editor and starts a new, empty fixture profile.
    virtual void createNewFixtureProfile() {}
    // What the profile editor holds; none when it is not loaded.
    virtual std::optional<ProfileEditorContents> profileEditorContents() { return std::nullopt; }
    // Closes the profile editor as its own "Close Editor" does, when it is loaded.
    virtual void closeProfileEditor() {}
};
