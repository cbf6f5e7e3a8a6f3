#pragma once
// The layout side of the patch service: the layout engine's answers plus
// opening the layout window and the fixture list. PatchWindowService adds
// the patch windows on top; startLayoutWindows registers the whole service
// when none is there yet.

#include "patch/layoutPatchService.h"

#include <memory>

class Shell;
class fixture;
class FixtureList;

class LayoutWindowService : public LayoutPatchService {
public:
    LayoutWindowService();
    ~LayoutWindowService() override;
    void showLayoutWindow() override;
    void hideLayoutWindow() override;
    void showFixtureList() override;
    void hideFixtureList() override;
    void unloadFixtureList() override;
    void reloadFixtureList() override;
    void unloadLayoutWindow() override;
    void reloadLayoutWindow() override;
    void refreshIcons() override;
    void popupGroupMenuAtPointer() override;
    std::pair<int32_t, int32_t> layoutWindowTopLeft() override;
    // The labels' back colour is the layout window's own command.
    void changeTextBackColor() override;

    // The windows, loaded on first use; or the loaded one, null when none.
    fixture& layoutWindow();
    FixtureList& fixtureList();
    fixture* loadedLayoutWindow() const;
    FixtureList* loadedFixtureList() const;

private:
    struct Views;
    std::unique_ptr<Views> views;
};

// Registers the patch service with its windows in the shell, lays out the
// show and shows the layout window and the fixture list.
LayoutWindowService& startLayoutWindows(Shell& shell);
