// The page press mode (Release, Stack, Default) and the button groups at run
// time: the cursor each group's GO fires, next and previous, GO itself, and
// the group dimmers that the group's pressed buttons and running multis follow.

#include "shortcuts/shortcutPages.h"

#include "platform/prompts.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/numberText.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

#include <cmath>

using shortcutFiles::ButtonKind;

namespace {


QString settingsFile(const QString& page) { return shortcutFiles::pageSettingsFile(page); }

} // namespace

// ---- Page press mode -------------------------------------------------------------------------

QString ShortcutPages::pageModeCaption() const {
    if (pageMode == QLatin1String("Release")) return QStringLiteral("Release Mode");
    if (pageMode == QLatin1String("Stack")) return QStringLiteral("Stack Mode");
    return QStringLiteral("Default Mode");
}

// Each click goes one step round: Release, Stack, Default, Release. An unknown mode is brought
// back to Default.
void ShortcutPages::cmdLockorStack_Click() {
    if (pageMode == QLatin1String("Release")) pageMode = QStringLiteral("Stack");
    else if (pageMode == QLatin1String("Stack")) pageMode = QStringLiteral("Default");
    else if (pageMode == QLatin1String("Default")) pageMode = QStringLiteral("Release");
    else pageMode = QStringLiteral("Default");
    // Saved before the refresh, so that a reading of the page settings during it finds the new
    // mode and not the old one.
    savePageMode();
    refreshCurrentPage();
}

void ShortcutPages::loadPageMode() {
    // The fallback "Default Mode" is deliberately none of the three accepted words. A missing
    // entry therefore matches nothing below and leaves pageMode alone; a fallback of "Default"
    // would reset it.
    const QString v = miscGlobalFunctions::readIniValue(settingsFile(currentPage), QStringLiteral("ReleaseorStack"),
                                                        QStringLiteral("value"), QStringLiteral("Default Mode"));
    // A page without a stored mode keeps the one in force.
    if (v == QLatin1String("Release") || v == QLatin1String("Stack") || v == QLatin1String("Default")) {
        pageMode = v;
        shell().mastersTopBar().setButtonModeText(pageModeCaption());
    }
    changed();
}

void ShortcutPages::savePageMode() {
    if (currentPage.isEmpty()) return;
    miscGlobalFunctions::writeIniValue(settingsFile(currentPage), QStringLiteral("ReleaseorStack"), QStringLiteral("value"),
                                       pageMode);
    changed();
}

// ---- Group cursor --------------------------------------------------------------------------

int32_t ShortcutPages::returnButtonIndexForGroup(int32_t group) const {
    // Button indexes count from 1, so 0 means that the group has no cursor. Slot 0 of the list is
    // unused, as groups count from 1 too.
    return group >= 1 && group < int32_t(groupCursor.size()) ? groupCursor[size_t(group)] : 0;
}

// Looks for a button of the group in the cursor's row, to the right for direction 1 and to the
// left for -1. Returns 0 when there is none. It can also set the cursor itself, so callers must
// read groupCursor after the call, and must have sized it to the page's group count before.
int32_t ShortcutPages::rowNeighbour(int32_t g, int32_t direction, double reach) {
    int32_t found = 0;
    for (int32_t i = 1; i <= currentPageButtonCount; ++i) {
        if (pageSettings::groupOfButtonOnPage(currentPage, buttons[size_t(i)].name) != g) continue;
        int32_t& c = groupCursor[size_t(g)];
        if (c == 0) {
            // No cursor yet: the group's first button is the starting point.
            c = i;
            // The search goes on from this new starting point: a fitting neighbour later in the
            // list is still returned by the same call, and the starting button only if there is
            // none.
            lastChosenInGroup[size_t(g)] = i;
            found = i;
            continue;
        }
        if (i == c) continue;
        const PageButton& bi = buttons[size_t(i)];
        const PageButton& bc = buttons[size_t(c)];
        // Multiplying by the direction makes the distance positive on the wanted side, so one test
        // serves both directions.
        const double w = std::round(direction * (bi.left - bc.left));
        // The row must match exactly, and the distance runs from one width up to, but not
        // including, reach widths. With a width of 1200 and a reach of 1.1, 1200 to 1319 fits,
        // while 1320 is too far.
        if (bi.top == bc.top && buttonWidth <= w && w < reach * buttonWidth) {
            lastChosenInGroup[size_t(g)] = i;
            return i;
        }
    }
    return found;
}

// Moves the cursor in reading order: the right neighbour, else the start of the row below, else
// back to the group's first button. Returns the name under the cursor, or an empty text when there
// is none.
QString ShortcutPages::highlightNextButtonInGroup(int32_t g) {
    if (g < 1 || g > pageGroupCount()) return {};
    groupCursor.resize(size_t(pageGroupCount()) + 1, 0);
    auto stored = [&](int32_t i) { return pageSettings::groupOfButtonOnPage(currentPage, buttons[size_t(i)].name); };
    int32_t found = rowNeighbour(g, 1, 1.1);
    // Read only now, because rowNeighbour may just have given the group its first cursor.
    const int32_t c = groupCursor[size_t(g)];
    if (found == 0 && c > 0) {
        double leftColumn = 1e12;
        for (int32_t i = 1; i <= currentPageButtonCount; ++i)
            if (groupAtPoint(float(buttons[size_t(i)].left), float(buttons[size_t(i)].top)) == g)
                leftColumn = std::min(leftColumn, buttons[size_t(i)].left);
        const double top = buttons[size_t(c)].top;
        for (int32_t j = 1; j <= currentPageButtonCount; ++j) {
            const PageButton& bj = buttons[size_t(j)];
            // The row below may start from 1 to 1.1 heights further down: with a height of 600 and
            // a top of 1000, that is 1600 to 1660. The button must also stand exactly in the
            // group's leftmost column, so an indented row is not entered.
            if (stored(j) == g && top + buttonHeight <= bj.top && bj.top <= top + 1.1 * buttonHeight &&
                bj.left == leftColumn) {
                found = j;
                lastChosenInGroup[size_t(g)] = j;
                break;
            }
        }
    }
    if (found > 0) {
        groupCursor[size_t(g)] = found;
        groupHighlightHidden[size_t(g)] = false;
    } else {
        // Where nothing has been chosen in the group yet, there is nothing to wrap from, and the
        // cursor stays unset.
        if (lastChosenInGroup[size_t(g)] == 0) return {};
        highlightFirstButtonOfGroups(g, 0);
    }
    changed();
    // Read again, since the wrap may have moved the cursor, or left it where it was if the group
    // has no button in its top left corner.
    const int32_t now = groupCursor[size_t(g)];
    return now > 0 ? buttons[size_t(now)].name : QString();
}

QString ShortcutPages::highlightPreviousButtonInGroup(int32_t g) {
    if (g < 1 || g > pageGroupCount()) return {};
    groupCursor.resize(size_t(pageGroupCount()) + 1, 0);
    auto stored = [&](int32_t i) { return pageSettings::groupOfButtonOnPage(currentPage, buttons[size_t(i)].name); };
    // A left neighbour may lie up to just under two widths away.
    int32_t found = rowNeighbour(g, -1, 2);
    const int32_t c = groupCursor[size_t(g)];
    if (found == 0 && c > 0) {
        // The mirror image of the step forward: going up a row, the search lands on the group's
        // rightmost column.
        double rightColumn = 0;
        for (int32_t i = 1; i <= currentPageButtonCount; ++i)
            if (stored(i) == g) rightColumn = std::max(rightColumn, buttons[size_t(i)].left);
        const double top = buttons[size_t(c)].top;
        for (int32_t j = 1; j <= currentPageButtonCount; ++j) {
            const PageButton& bj = buttons[size_t(j)];
            // The row above may start from 1 to 1.2 heights higher: with a height of 600 and a top
            // of 2000, that is 1280 to 1400. A row that ends before the rightmost column is not
            // entered.
            if (stored(j) == g && top - 1.2 * buttonHeight <= bj.top && bj.top <= top - buttonHeight &&
                bj.left == rightColumn) {
                found = j;
                lastChosenInGroup[size_t(g)] = j;
                break;
            }
        }
    }
    // No wrap backwards: the cursor stays on the group's first button.
    if (found > 0) {
        groupCursor[size_t(g)] = found;
        groupHighlightHidden[size_t(g)] = false;
    } else if (lastChosenInGroup[size_t(g)] == 0) {
        return {};
    }
    changed();
    const int32_t now = groupCursor[size_t(g)];
    // When no earlier button was found, this is the name of the button the cursor already stood
    // on, so the caller can't tell from the result alone whether it moved.
    return now > 0 ? buttons[size_t(now)].name : QString();
}

// Puts the group's cursor on the button given by index, or with index 0 on the button in the
// group's top left corner, and passes its name to the page submasters as the next sequence.
void ShortcutPages::highlightFirstButtonOfGroups(int32_t g, int32_t index) {
    if (g <= 0 || g > pageGroupCount()) return;
    try {
    groupCursor.resize(size_t(pageGroupCount()) + 1, 0);
    int32_t target = index;
    if (target == 0) {
        double topRow = 1e12, leftColumn = 1e12;
        for (int32_t i = 1; i <= currentPageButtonCount; ++i) {
            const PageButton& b = buttons[size_t(i)];
            // Row and column come from the buttons lying inside the group's area, while the target
            // below must also have this group stored in the page settings.
            if (groupAtPoint(float(b.left), float(b.top)) != g) continue;
            topRow = std::min(topRow, b.top);
            leftColumn = std::min(leftColumn, b.left);
        }
        for (int32_t i = 1; i <= currentPageButtonCount && target == 0; ++i) {
            const PageButton& b = buttons[size_t(i)];
            // Both edges must meet in one button. With buttons at top 0, left 500 and at top 700,
            // left 0, the corner is empty, no target is found and the cursor stays as it was.
            if (pageSettings::groupOfButtonOnPage(currentPage, b.name) == g && b.top == topRow && b.left == leftColumn)
                target = i;
        }
        if (target == 0) return;
    }
    // Also checks an index handed in by the caller, which may lie beyond the buttons of the
    // current page.
    if (target < 1 || target > currentPageButtonCount) return;
    groupCursor[size_t(g)] = target;
    groupHighlightHidden[size_t(g)] = false;
    shell().mastersPageSubmasters().updateNextSequence(g, buttons[size_t(target)].name);
    changed();
    } catch (const pageSettings::NotANumber& e) {
        shell().prompts().messageBox(QStringLiteral(" Error in HighlightFirstButtonGroup ") + QString::fromStdString(e.what()));
    }
}

void ShortcutPages::pressGoFromSubmaster(int32_t g, int32_t crossFade, float overRideTime) {
    try {
        // Errors raised during the GO end in the message box below and do not reach the
        // submaster's caller.
        goOfGroup(g, crossFade, overRideTime);
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("Error in pressGoFromSubmaster") + QString::fromStdString(e.what()));
    }
}

// GO has two meanings, chosen by the tag of the button under the cursor: one that is off gets
// pressed, one that is running moves to its next step. The cursor itself is not moved here.
void ShortcutPages::goOfGroup(int32_t g, int32_t crossFade, float overRideTime) {
    const int32_t c = returnButtonIndexForGroup(g);
    if (c <= 0 || c > currentPageButtonCount) return;
    const QString tag = buttons[size_t(c)].tag;
    if (tag == QLatin1String("off") || tag == QLatin1String("auto off") || tag == QLatin1String("multi off")) {
        cmdSequence_MouseUp(c, 1, crossFade, 0, 0);
        // Looked up only after the press, since a button that was off may get its playback from
        // it. Without one, there are no crossfade times to set.
        const int32_t p = findPlaybackOfButton(buttons[size_t(c)].name);
        if (p > 0) {
            // The override needs both a time and a crossfade; with either at 0, the playback's
            // override is switched off so that none from an earlier GO carries on.
            if (overRideTime > 0 && crossFade > 0) shell().playbackTransport().setCurrentCrossfadeTime(p, overRideTime);
            else shell().playbackTransport().setoverRideCrossFadeTimes(p, false);
        }
        // GO is not a held mouse button, so the hold count and its timer are cleared lest this
        // press go on as a long one.
        buttonHeldTicks = 0;
        stopButtonTimer();
        return;
    }
    const int32_t p = findPlaybackOfButton(buttons[size_t(c)].name);
    // With a single step there is no next one to fade to, so GO leaves the running playback alone.
    if (p > 0 && shell().playbackFrameControl().getMaxSteps(p) > 1) {
        shell().playbackTransport().fadeFromCurrentOverride(p, shell().playbackQueries().theNextStep(p), overRideTime);
        shell().playbackTransport().setoverRideCrossFadeTimes(p, overRideTime > 0);
    }
}

// ---- Group dimmers ---------------------------------------------------------------------------

void ShortcutPages::sldrDimmer_Scroll(int32_t g) {
    if (g < 1 || g >= int32_t(groupDimmer.size())) return;
    // The level is taken from groupDimmer, so whoever changes it must store it there before
    // calling, as adjustCurrentPageGroup does.
    const int32_t v = groupDimmer[size_t(g)];
    for (const auto& [name, r] : shortcutCollection) {
        if (r->myPage != currentPage) continue;
        // The group is kept as text, so its leading number is compared. A playback of 0 means that
        // the sequence has none to dim.
        if (int32_t(numberText::leadingValue(r->myButtonGroup)) == g && r->myPlayback > 0)
            shell().playbackTransport().setDimmerValue(v, r->myPlayback);
        // A running multi's members follow the group of their multi button.
        for (const QString& m : runningMultiCollection) {
            // Sequences outside a multi have an empty myMulti and are passed over, so an empty
            // entry in the collection can't match them.
            if (m.trimmed() != r->myMulti.trimmed() || r->myMulti.isEmpty()) continue;
            int32_t gm = 0;
            try {
                gm = findGroupOfButton(m.trimmed());
            } catch (const pageSettings::NotANumber&) {
                continue; // an unreadable group gives this member nothing
            }
            if (gm > 0 && gm < int32_t(groupDimmer.size())) {
                // This comes after the direct setting above, so for a member of a running multi
                // the level of the multi's group has the last word. The first running entry that
                // matches and has a group decides.
                if (r->myPlayback > 0) shell().playbackTransport().setDimmerValue(groupDimmer[size_t(gm)], r->myPlayback);
                break;
            }
        }
    }
    saveGroupSubMaster(g);
    changed();
}

void ShortcutPages::adjustCurrentPageGroup(int32_t g, int32_t value) {
    if (g < 1 || g >= int32_t(groupDimmer.size())) return;
    // Limited to 0 to 100 before it is stored: 130 becomes 100, and that value is both sent to the
    // playbacks and saved.
    groupDimmer[size_t(g)] = std::clamp(value, 0, 100);
    sldrDimmer_Scroll(g);
}

// Reads the level from the page settings and also puts it into groupDimmer and the page
// submasters, so it is more than a getter. A group out of range, or one with no stored level,
// gives 100.
int32_t ShortcutPages::getGroupSubMaster(int32_t g) {
    if (g < 1 || g >= int32_t(groupDimmer.size())) return 100;
    const QString text = miscGlobalFunctions::readIniValue(settingsFile(currentPage), QString::number(g),
                                                           QStringLiteral("SubMaster"), QStringLiteral("100"));
    // A level that cannot be read stands at 0, as the sequences of the group load.
    const int32_t v = numberText::isNumber(text) ? std::clamp(int32_t(std::lround(numberText::leadingValue(text))), 0, 100) : 0;
    groupDimmer[size_t(g)] = v;
    shell().mastersPageSubmasters().setGroupSubmaster(g, v);
    return v;
}

void ShortcutPages::saveGroupSubMaster(int32_t g) {
    // Each group has its own section in the page's settings file, named by its number, so without
    // a page there is nowhere to save.
    if (currentPage.isEmpty() || g < 1 || g >= int32_t(groupDimmer.size())) return;
    miscGlobalFunctions::writeIniValue(settingsFile(currentPage), QString::number(g), QStringLiteral("SubMaster"),
                                       QString::number(groupDimmer[size_t(g)]));
}

int32_t ShortcutPages::findGroupOfButton(const QString& name) const {
    // The pages are searched in order and the first with a group for this name wins, so a button
    // name used on two pages takes the group of the earlier one. An unreadable group throws to the
    // caller, which sldrDimmer_Scroll catches.
    for (const QString& page : pages) {
        const int32_t g = pageSettings::groupOfButtonOnPage(page, name);
        if (g >= 1) return g;
    }
    return 0;
}

int32_t ShortcutPages::readButtonGroupDimmer(const clsSequence& s) const {
    // Uses the sequence's own page, which need not be the one shown, and leaves groupDimmer alone,
    // since that holds the levels of the current page. A group with no stored level loads at 100.
    const QString text = miscGlobalFunctions::readIniValue(settingsFile(s.myPage.trimmed()), s.myButtonGroup,
                                                           QStringLiteral("SubMaster"), QStringLiteral("100"));
    // A level that cannot be read is said, and the sequence loads at 0.
    if (!numberText::isNumber(text)) {
        shell().prompts().messageBox(QStringLiteral("Type mismatch: [%1] SubMaster=%2 in the page settings of \"%3\"")
                                         .arg(s.myButtonGroup, text, s.myPage.trimmed()));
        return 0;
    }
    return std::clamp(int32_t(std::lround(numberText::leadingValue(text))), 0, 100);
}
