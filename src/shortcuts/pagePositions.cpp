// Button positions, moving buttons and the button groups of the shown page.

#include "shortcuts/shortcutPages.h"

#include "platform/paths.h"
#include "platform/prompts.h"
#include "shell/services/controlService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/mastersService.h"
#include "shell/shell.h"

#include <QFile>
#include <algorithm>
#include <cmath>

using pageSettings::GroupRect;
using shortcutFiles::ButtonKind;

void ShortcutPages::savePosition(const QString& name, float x, float y) {
    if (currentPage.isEmpty()) return;
    if (!name.isEmpty()) {
        pageSettings::writePosition(currentPage, name, x, y, groupAtPoint(y, x));
        shell().control().updateWebInterface();
        return;
    }
    if (currentButtonIndex < 1 || currentButtonIndex >= int32_t(buttons.size())) return;
    const PageButton& b = buttons[size_t(currentButtonIndex)];
    pageSettings::writePosition(currentPage, currentButtonName, float(b.top), float(b.left),
                                groupAtPoint(float(b.left), float(b.top)));
}

void ShortcutPages::saveNewButtonPosition(const QString& name, bool overRide) { placeNewButton(name, overRide); }

void ShortcutPages::placeNewButtonInFreePlace(const QString& name) { placeNewButton(name, false); }

void ShortcutPages::placeNewButton(const QString& name, bool overRide) {
    float x = 0, y = 0;
    try {
        if (!overRide && pageSettings::readButtonPosition(currentPage, name, x, y)) return;
    } catch (const pageSettings::NotANumber& e) {
        // The stored place cannot be read: it is reported and left as it is.
        shell().prompts().messageBox(QString::fromStdString(e.what()));
        return;
    }
    // The new-button area while it is free; with a button already waiting
    // there (saved before and not moved yet) a free place of the page, so
    // buttons saved in a row never stand stacked, the ones below hidden.
    const std::pair<double, double> place = freeNewButtonPlace(name);
    pageSettings::writePosition(currentPage, name, float(place.first), float(place.second), -1);
    currentButtonName = name;
}

std::pair<double, double> ShortcutPages::freeNewButtonPlace(const QString& name) const {
    // The places the page's other buttons hold (x is the Top, y the Left).
    std::vector<std::pair<double, double>> taken;
    const QString folder = paths::realPath(shortcutFiles::pageFolder(currentPage));
    for (ButtonKind k : {ButtonKind::sequence, ButtonKind::autoPilot, ButtonKind::multi, ButtonKind::timeline}) {
        for (const QString& title : shortcutFiles::listTitles(folder, shortcutFiles::extensionOf(k))) {
            float x = 0, y = 0;
            if (title == name) continue;
            try {
                if (pageSettings::readButtonPosition(currentPage, title, x, y)) taken.emplace_back(x, y);
            } catch (const pageSettings::NotANumber&) {
                // A place nobody can read takes none; the page reports it when it loads.
            }
        }
    }
    auto clear = [&](double top, double left) {
        return std::none_of(taken.begin(), taken.end(), [&](const auto& t) {
            return std::abs(t.first - top) < buttonHeight && std::abs(t.second - left) < buttonWidth;
        });
    };
    const std::pair<double, double> area{windowHeight - newButtonInset, windowWidth - newButtonInset};
    if (clear(area.first, area.second)) return area;
    for (double top = fixedButtonTop; top + buttonHeight <= windowHeight; top += buttonHeight + 30)
        for (double left = 30; left + buttonWidth <= windowWidth; left += buttonWidth + 30)
            if (clear(top, left)) return {top, left};
    return area; // a full page: where new buttons wait
}

void ShortcutPages::setFlashButton() {
    flashButton = true;
    tmrLapse->setEnabled(true);
    // Only the first 200 buttons are searched for the new one.
    const int32_t last = std::min<int32_t>(200, int32_t(buttons.size()) - 1);
    for (int32_t i = 1; i <= last; ++i) {
        if (buttons[size_t(i)].name == currentButtonName) {
            currentButtonIndex = i;
            break;
        }
    }
    changed();
}

void ShortcutPages::endFlash() {
    if (!flashButton) return;
    flashButton = false;
    newButtonColour = newButtonGrey;
    // The lapse tick also steps a running auto pilot: placing a button must not stop it.
    if (!autoPilotRunning) tmrLapse->setEnabled(false);
    changed();
}

void ShortcutPages::saveButtonGroupsOfPage() {
    for (int32_t i = 1; i <= currentPageButtonCount; ++i) {
        const PageButton& b = buttons[size_t(i)];
        pageSettings::writeGroup(currentPage, b.name, groupAtPoint(float(b.left + 10), float(b.top + 10)));
    }
}

void ShortcutPages::cmdReset_Click() {
    const int answer = shell().prompts().messageBox(
        QStringLiteral("Are you sure you want to clean this page. This action will reset all button positions and delete button groups."),
        msgBox::OKCancel);
    if (answer != msgBox::OK) return;
    QFile::remove(shortcutFiles::pageSettingsFile(currentPage));
    refreshCurrentPage();
}

bool ShortcutPages::hasLeftNeighbour(int32_t index) const {
    const PageButton& me = buttons[size_t(index)];
    for (int32_t i = 1; i <= currentPageButtonCount; ++i) {
        const PageButton& b = buttons[size_t(i)];
        if (me.left - 1161 < b.left && b.left < me.left - 1150 && (b.top == me.top || b.top + 696 == me.top)) return true;
    }
    return false;
}

int32_t ShortcutPages::buttonAtSamePosition(int32_t index) const {
    const PageButton& me = buttons[size_t(index)];
    for (int32_t i = 1; i <= currentPageButtonCount; ++i)
        if (i != index && buttons[size_t(i)].left == me.left && buttons[size_t(i)].top == me.top) return i;
    return 0;
}

void ShortcutPages::clkMoveButton_Click() {
    // The fixed button is the grid's anchor: it never moves.
    if (currentButtonIndex < 1 || currentButtonIndex > currentPageButtonCount) return;
    movingButtonIndex = currentButtonIndex;
    movingButtonTop = float(buttons[size_t(movingButtonIndex)].top);
    movingButtonLeft = float(buttons[size_t(movingButtonIndex)].left);
    changed();
}

void ShortcutPages::followMove(float x, float y, bool coarse) {
    if (movingButtonIndex <= 0) return;
    const float step = coarse ? 0.2f : 0.04f;
    PageButton& b = buttons[size_t(movingButtonIndex)];
    // The pointer leaves the page above or left of it while the button is
    // held: the button stays on the page's edge there, not past it.
    b.left = pageSettings::onPage(std::round(pageSettings::snapCoordinate(x, step)));
    b.top = pageSettings::onPage(std::round(pageSettings::snapCoordinate(y, step)));
    // The group is taken at the raw pointer, the neighbour at the snapped place.
    if (const int32_t g = groupAtPoint(x, y); g > 0) {
        if (hasLeftNeighbour(movingButtonIndex)) highlightFirstButtonOfGroups(g, movingButtonIndex);
        else groupHighlightHidden[size_t(g)] = true;
    }
    changed();
}

void ShortcutPages::dropMove() {
    if (movingButtonIndex <= 0) return;
    const int32_t other = buttonAtSamePosition(movingButtonIndex);
    if (other > 0) {
        buttons[size_t(other)].left = movingButtonLeft;
        buttons[size_t(other)].top = movingButtonTop;
        savePosition(buttons[size_t(other)].name, movingButtonTop, movingButtonLeft);
    }
    currentButtonIndex = movingButtonIndex;
    currentButtonName = buttons[size_t(movingButtonIndex)].name;
    savePosition(QString(), 0, 0);
    saveButtonGroupsOfPage();
    movingButtonIndex = 0;
    changed();
}

bool ShortcutPages::callOffUnmovedHold() {
    if (movingButtonIndex <= 0 || movingButtonIndex > currentPageButtonCount) return false;
    const PageButton& b = buttons[size_t(movingButtonIndex)];
    if (float(b.left) != movingButtonLeft || float(b.top) != movingButtonTop) return false;
    movingButtonIndex = 0;
    changed();
    return true;
}

// ---- Groups ------------------------------------------------------------------------------

void ShortcutPages::loadPageGroups() {
    // Loaded during the start-up replay too: the replayed presses release
    // and dim by the groups of their own page.
    try {
        groups = pageSettings::loadGroups(currentPage);
    } catch (const pageSettings::NotANumber& e) {
        groups.clear();
        shell().prompts().messageBox(
            QStringLiteral("Error in Load Page Groups, Press the Reset Positon Button to clear all groups") +
            QString::fromStdString(e.what()));
    }
    // Each group has its strip on the page submasters window, which the
    // page shows, a page without groups too (its strips none).
    MastersPageSubmasters& strips = shell().mastersPageSubmasters();
    for (int32_t g = 1; g <= pageGroupCount(); ++g) {
        const pageSettings::GroupRect& r = groups[size_t(g) - 1];
        strips.loadNewSubmaster(g, r.color, r.name);
        groupShapeSizes[size_t(g)] = {r.width, r.height};
        getGroupSubMaster(g);
    }
    if (pageGroupCount() == 0) strips.setPageSubmasterCount(0);
    strips.showAllSubmasters();
    strips.showPageSubmasters();
    changed();
}

void ShortcutPages::hideAllGroups() {
    // The strips of the page being left go with its groups.
    for (int32_t g = 1; g <= pageGroupCount(); ++g) shell().mastersPageSubmasters().unloadNewSubmaster(g);
    groups.clear();
    std::fill(groupCursor.begin(), groupCursor.end(), 0);
    std::fill(groupHighlightHidden.begin(), groupHighlightHidden.end(), false);
}

namespace {

// The colour and name questions of a group; false when nothing was chosen.
bool askColour(GroupRect& rect) {
    const int colour = shell().prompts().chooseColour(rect.color, QStringLiteral("Please Select Color For Group"));
    if (colour < 0) return false;
    rect.color = colour;
    return true;
}

bool askName(GroupRect& rect) {
    const QString answer = shell().prompts().inputBox(QStringLiteral("Please Enter Button Group Name"),
                                                      QStringLiteral("Group Name"), rect.name);
    if (answer.isEmpty() || answer == rect.name) return false;
    rect.name = answer;
    return true;
}

} // namespace

bool ShortcutPages::playbackOnlyMode() const {
    const QString mode = shell().mainWindowProgramming().userMode();
    return mode == QLatin1String("Playback Only") || mode == QLatin1String("User Only");
}

void ShortcutPages::setGroupCreate(bool cancel) {
    if (!cancel && !groupCreateMode) {
        groupCreateMode = true;
        shell().mastersTopBar().setGroupButtonText(QStringLiteral("Click on Page"));
    } else {
        // A second click on a create-group button cancels the mode.
        groupCreateMode = false;
        drawingNewGroup = false;
        shell().mastersTopBar().setGroupButtonText(QStringLiteral("Create Group"));
    }
    changed();
}

void ShortcutPages::saveButtonGroup(int32_t group, bool askColor, bool askForName) {
    if (group < 1 || group > pageGroupCount() || currentPage.isEmpty()) return;
    GroupRect& rect = groups[size_t(group) - 1];
    // A cancelled colour question keeps the colour the group has, and stores it.
    if (askColor) askColour(rect);
    const bool nameChosen = askForName && askName(rect);
    pageSettings::saveGroupRect(currentPage, group, rect, askColor, nameChosen);
    groupShapeSizes[size_t(group)] = {rect.width, rect.height};
    saveButtonGroupsOfPage();
}

void ShortcutPages::Form_MouseDown(int32_t button, int32_t shift, float x, float y) {
    const float step = shift == 1 ? 0.2f : 0.04f;
    if (button == 1 && groupCreateMode) {
        if (pageGroupCount() >= pageSettings::maxGroups) {
            shell().prompts().messageBox(QStringLiteral("Button Group Limit For this page Reached"));
            return;
        }
        GroupRect rect;
        rect.left = pageSettings::snapCoordinate(x, step);
        rect.top = pageSettings::snapCoordinate(y, step);
        const auto& [width, height] = groupShapeSizes[size_t(pageGroupCount()) + 1];
        rect.width = width;
        rect.height = height;
        rect.color = 0x808080; // grey until the operator chooses its colour
        groups.push_back(rect);
        drawingNewGroup = true;
    }
    groupButtonPositions.clear();
    // The drag is measured from the corner of the group under the press; a
    // new group's own corner is the snapped press point.
    currentGroup = drawingNewGroup ? pageGroupCount() : groupAtPoint(x + 50, y + 50);
    anchorX = currentGroup >= 1 ? float(groups[size_t(currentGroup) - 1].left) : 0;
    anchorY = currentGroup >= 1 ? float(groups[size_t(currentGroup) - 1].top) : 0;
    if (currentGroup >= 1 && !drawingNewGroup) {
        for (int32_t i = 1; i <= currentPageButtonCount; ++i) {
            const PageButton& b = buttons[size_t(i)];
            if (groupAtPoint(float(b.left), float(b.top)) == currentGroup) groupButtonPositions.push_back({b.left, b.top, i});
        }
    }
    if (button == 1 && !groupCreateMode) {
        groupControlsEnabled = false;
        // The zone under the press is taken at once, however fast the drag starts.
        if (!playbackOnlyMode()) canIResizeAGroup(x, y, 1);
    }
    changed();
}

void ShortcutPages::canIResizeAGroup(float x, float y, int32_t button) {
    if (movingButtonIndex != 0) return;
    const bool held = button == 1;
    // A drag keeps the group it took first until the release.
    const bool dragging = widthResizeGroup > 0 || heightResizeGroup > 0 || movingGroup > 0;
    GroupPointer pointer = GroupPointer::normal;
    for (int32_t i = 1; i <= pageGroupCount(); ++i) {
        // The grips are where the group is shown: on the page's edge when
        // it is stored past it.
        const GroupRect& r = groups[size_t(i) - 1];
        const double left = pageSettings::onPage(r.left), top = pageSettings::onPage(r.top);
        const double right = left + r.width, bottom = top + r.height;
        if (top < y && y < top + 200 && left < x && x < left + 200) {
            pointer = GroupPointer::sizeAll;
            if (held && !dragging) movingGroup = i;
            break;
        }
        if (movingGroup > 0) continue;
        if (right - 100 < x && x < right + 100 && top < y && y < bottom + 100) {
            pointer = GroupPointer::sizeWestEast;
            if (held && !dragging) widthResizeGroup = i;
            break;
        }
        if (bottom - 100 < y && y < bottom + 100 && left < x && x < right + 100) {
            pointer = GroupPointer::sizeNorthSouth;
            if (held && !dragging) heightResizeGroup = i;
            break;
        }
    }
    groupPointer = pointer;
}

void ShortcutPages::Form_MouseMove(int32_t button, int32_t shift, float x, float y) {
    // The user modes lock the layout: a button whose move was started by a
    // long press stays where it stands, and so does every group.
    if (playbackOnlyMode()) return;
    followMove(x, y, shift == 1);
    if (drawingNewGroup) {
        // A side narrower than one button and a little stays as it was.
        GroupRect& r = groups.back();
        if (x - anchorX > buttonWidth + 30) r.width = x - anchorX;
        if (y - anchorY > buttonHeight + 30) r.height = y - anchorY;
        changed();
        return;
    }
    const GroupPointer before = groupPointer;
    canIResizeAGroup(x, y, button);
    if (button != 1 || (widthResizeGroup == 0 && heightResizeGroup == 0 && movingGroup == 0)) {
        if (groupPointer != before) changed();
        return;
    }
    if (widthResizeGroup > 0 && movingGroup == 0 && widthResizeGroup <= pageGroupCount()) {
        GroupRect& r = groups[size_t(widthResizeGroup) - 1];
        // The dimmer along the bottom keeps room for its ends.
        const double left = pageSettings::onPage(r.left);
        if (x - left > 1100) r.width = x - left;
    } else if (heightResizeGroup > 0 && movingGroup == 0 && heightResizeGroup <= pageGroupCount()) {
        GroupRect& r = groups[size_t(heightResizeGroup) - 1];
        const double top = pageSettings::onPage(r.top);
        if (y - top > 100) r.height = y - top;
    } else if (movingGroup > 0 && movingGroup <= pageGroupCount()) {
        // The corner goes to the snapped pointer, stopping on the page's
        // edge like a dragged button; the buttons the group held at the
        // press keep their distance from it, none past the edge either.
        GroupRect& r = groups[size_t(movingGroup) - 1];
        const float step = shift == 1 ? 0.2f : 0.04f;
        r.left = pageSettings::onPage(pageSettings::snapCoordinate(x, step));
        r.top = pageSettings::onPage(pageSettings::snapCoordinate(y, step));
        for (const ButtonPlace& c : groupButtonPositions) {
            if (c.index < 1 || c.index > currentPageButtonCount) continue;
            PageButton& b = buttons[size_t(c.index)];
            b.left = pageSettings::onPage(c.left + r.left - anchorX);
            b.top = pageSettings::onPage(c.top + r.top - anchorY);
        }
    }
    changed();
}

void ShortcutPages::Form_MouseUp(int32_t button, int32_t shift, float x, float y) {
    (void)shift, (void)x, (void)y;
    if (button == 1) dropMove();
    if (groupCreateMode) {
        // Only a press that opened a rectangle makes a group; any other
        // release just ends the mode.
        if (drawingNewGroup) {
            const int32_t group = pageGroupCount();
            saveButtonGroup(group, true, true);
            // The group's strip takes over its wing fader from the button bound to it.
            shell().control().releaseWingFaderOfGroup(currentPage, group);
            setGroupCreate(true);
            hideAllGroups();
            loadPageGroups();
            highlightFirstButtonOfGroups(group, 0);
        } else {
            setGroupCreate(true);
        }
    }
    for (const int32_t group : {widthResizeGroup, heightResizeGroup, movingGroup})
        if (group > 0) saveButtonGroup(group, false, false);
    // The buttons a moved group carried are stored where the drag left them.
    if (movingGroup > 0)
        for (const ButtonPlace& c : groupButtonPositions)
            if (c.index >= 1 && c.index <= currentPageButtonCount) {
                const PageButton& b = buttons[size_t(c.index)];
                pageSettings::writePosition(currentPage, b.name, float(b.top), float(b.left),
                                            groupAtPoint(float(b.left), float(b.top)));
            }
    if (movingGroup > 0 && !groupButtonPositions.empty()) shell().control().updateWebInterface();
    if (button == 1) groupControlsEnabled = true;
    groupCreateMode = false;
    drawingNewGroup = false;
    widthResizeGroup = heightResizeGroup = movingGroup = 0;
    groupButtonPositions.clear();
    endFlash();
    changed();
}

void ShortcutPages::deleteGroup(int32_t group) {
    if (group < 1) return;
    pageSettings::shiftGroupSections(currentPage, group);
    hideAllGroups();
    loadPageGroups();
    saveButtonGroupsOfPage();
}

void ShortcutPages::renameGroup(int32_t group) {
    if (group < 1 || group > int32_t(groups.size())) return;
    GroupRect rect = groups[size_t(group) - 1];
    if (askName(rect)) pageSettings::saveGroupRect(currentPage, group, rect, false, true);
    loadPageGroups();
}

void ShortcutPages::recolourGroup(int32_t group) {
    if (group < 1 || group > int32_t(groups.size())) return;
    GroupRect rect = groups[size_t(group) - 1];
    if (askColour(rect)) pageSettings::saveGroupRect(currentPage, group, rect, true, false);
    loadPageGroups();
}
