// Multi buttons at run time (their members switched on and off together,
// released by group or page) and the button builder that records presses as
// auto-pilot steps.

#include "shortcuts/shortcutPages.h"

#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/safeFile.h"
#include "shell/libParsePath.h"
#include "shell/numberText.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

using shortcutFiles::ButtonKind;

namespace {

// Must stay below 10: releaseAllMultiOnPage takes a priority above 9 as locked and would pass over
// a playback left there.
constexpr int32_t releasedPriority = 5;


// A member's sequence relative to "Sequences": an empty page is the show folder itself.
QString memberRelative(const clsSequence& m) {
    // This form is for asking whether a member is loaded, while memberFile gives the path to load
    // it from. Show "Demo", page "Page 1" and name "Red" give Demo\Page 1\Red.YSQ.
    return shell().state.showName + QLatin1Char('\\') + m.myPage.trimmed() + QLatin1Char('\\') + m.theName.trimmed() +
           QStringLiteral(".YSQ");
}

QString memberFile(const clsSequence& m) {
    const QString page = m.myPage.trimmed();
    return page.isEmpty() ? paths::realPath(shortcutFiles::showFolder() + QLatin1Char('/') + m.theName.trimmed() +
                                            QStringLiteral(".YSQ"))
                          : shortcutFiles::buttonFile(page, m.theName.trimmed(), ButtonKind::sequence);
}

} // namespace

// Fills multiMembers and currentMultiName, the pair switchMulti works on, so it has to run before
// executeMulti. A non-empty withName is taken as the file's path and wins over index; otherwise
// index picks a button of the shown page.
bool ShortcutPages::loadMultiButton(int32_t index, const QString& withName) {
    QString path = withName;
    const bool byName = !withName.isEmpty() || index < 1;
    if (!byName) {
        if (index > currentPageButtonCount) return false;
        path = shortcutFiles::buttonFile(currentPage, buttons[size_t(index)].name, ButtonKind::multi);
    }
    // Cleared before the read, so a failed read leaves no members of the former multi to be
    // switched by mistake; currentMultiName still holds the former name then.
    multiMembers.clear();
    QByteArray bytes;
    QString error;
    if (!safeFile::readWhole(path, bytes, &error)) {
        shell().prompts().messageBox(QStringLiteral("The Multi Button file could not be read: ") + path);
        return false;
    }
    multiMembers = multiButtons::references(multiButtons::decode(bytes));
    currentMultiName = byName ? libParsePath::ParsePath(withName, 4) : buttons[size_t(index)].name;
    return true;
}

// An exception ends the switching where it stands: members already handled stay switched, the rest
// are not reached, and the running list is not updated.
void ShortcutPages::executeMulti(bool turnOn) {
    try {
        switchMulti(turnOn);
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("Execute Multi: One of the Sequence did not finish Fading Out ") +
                                     QString::fromStdString(e.what()));
    }
}

void ShortcutPages::switchMulti(bool turnOn) {
    if (!turnOn) {
        for (const SequenceRef& m : multiMembers) {
            int32_t p = 0;
            if (!shell().playbackQueries().returnIfFilenameIsLoaded(memberRelative(*m), p) || p <= 0) continue;
            shell().playbackTransport().fadeOutSequence(p);
            // A locked member goes too; its playback must not stay locked for the next load.
            shell().playbackTransport().setPlaybackPriority(p, releasedPriority, false);
            shell().playbackViews().hidePlayback(p);
            shortcutCollection.remove(m->theName.trimmed());
        }
        runningMultiCollection.removeAll(currentMultiName.trimmed());
        changed();
        return;
    }
    // Declared outside the loop because the submaster call after it needs a group: the one found
    // for the last member, or 0 for a multi without members.
    int32_t group = 0;
    for (const SequenceRef& m : multiMembers) {
        int32_t p = 0;
        // The returned truth is not needed here: p goes to the load as it is, and stays 0 unless
        // the lookup sets it.
        shell().playbackQueries().returnIfFilenameIsLoaded(memberRelative(*m), p);
        // The multi's own group wins; the member's group counts only when the multi has none (0).
        group = findGroupOfButton(currentMultiName.trimmed());
        if (group == 0) group = findGroupOfButton(m->theName.trimmed());
        // Group 0 still reads entry 0 of the table; 100 is used only for a group outside it.
        const int32_t level = group >= 0 && group < int32_t(groupDimmer.size()) ? groupDimmer[size_t(group)] : 100;
        const int32_t used = shell().playbackFiles().loadSequenceInDoc(p, memberFile(*m), false, false, level);
        if (used > 0) shell().playbackViews().hidePlayback(used);
        m->myPlayback = used > 0 ? used : p;
        m->myMulti = currentMultiName;
        m->myButtonGroup = QString::number(group);
        m->isRunning = true;
        // Must come after the lookup and the load, because memberRelative and memberFile both
        // build their path from the page stored in the file.
        m->myPage = currentPage;
        registerPressedButton(m, m->theName.trimmed());
    }
    if (!runningMultiCollection.contains(currentMultiName.trimmed())) runningMultiCollection << currentMultiName.trimmed();
    shell().mastersPageSubmasters().setGroupsCurrrentSequence(group, currentMultiName.trimmed());
    changed();
}

// Switches off the page's multis that are on: all of them, or just those in the group under the
// calling button's corner. Each one's file is loaded in turn, so multiMembers and currentMultiName
// are overwritten on the way.
void ShortcutPages::releaseAllMultiOnPage(int32_t callingIndex, bool all) {
    float left = 0, top = 0;
    if (callingIndex > 0 && callingIndex <= currentPageButtonCount) {
        left = float(buttons[size_t(callingIndex)].left);
        top = float(buttons[size_t(callingIndex)].top);
    }
    const int32_t group = groupAtPoint(left, top);
    for (int32_t i = 1; i <= currentPageButtonCount; ++i) {
        PageButton& b = buttons[size_t(i)];
        if (b.tag != QLatin1String("multi on")) continue;
        try {
            // With all set, the stored group is not read, so an unreadable one cannot keep its
            // multi from being released.
            if (!all && pageSettings::groupOfButtonOnPage(currentPage, b.name) != group) continue;
        } catch (const pageSettings::NotANumber&) {
            continue; // one unreadable group does not stop the release of the others
        }
        // One broken multi file does not stop the release of the others.
        if (loadMultiButton(i, QString())) {
            for (const SequenceRef& m : multiMembers) {
                int32_t p = 0;
                if (!shell().playbackQueries().returnIfFilenameIsLoaded(memberRelative(*m), p) || p <= 0) continue;
                // Locked members keep playing and stay pressed.
                if (shell().playbackQueries().reportPlayBackPriority(p) > 9) continue;
                // Comes after the lock test, which needs the priority as it was: 10 is passed
                // over, 9 is lowered to 5 and faded.
                shell().playbackTransport().setPlaybackPriority(p, releasedPriority, false);
                shell().playbackTransport().fadeOutSequence(p);
                shortcutCollection.remove(m->theName.trimmed());
            }
        }
        // Done even when the file could not be read or locked members play on: the button itself
        // goes off either way.
        currentMultiName = b.name;
        runningMultiCollection.removeAll(b.name.trimmed());
        setButtonState(i, QStringLiteral("multi off"));
        paintButtonFace(i, false);
    }
    changed();
}

// Goes through loadMultiButton, so a match also replaces multiMembers and currentMultiName. The
// name must match exactly, untrimmed; no match or an unreadable file gives an empty list.
std::vector<SequenceRef> ShortcutPages::returnMultiCollection(const QString& name) {
    std::vector<SequenceRef> found;
    for (int32_t i = 1; i <= currentPageButtonCount; ++i) {
        const PageButton& b = buttons[size_t(i)];
        if (b.kind != ButtonKind::multi || b.name != name) continue;
        if (loadMultiButton(i, QString())) found = multiMembers;
    }
    return found;
}

void ShortcutPages::clearMultiCollection() {
    // With all true the group is not compared, so index 0, which stands for no calling button,
    // does no harm.
    releaseAllMultiOnPage(0, true);
    refreshCurrentPage();
}

bool ShortcutPages::saveMultiButtonClicked(const QString& name) {
    // From now on no multi counts as on: their members play on as pressed buttons.
    runningMultiCollection.clear();
    multiMembers.clear();
    // These are the pressed buttons' own objects, not copies, so changing a member here would
    // change the running entry too.
    for (const auto& [key, s] : shortcutCollection) multiMembers.push_back(s);
    if (multiMembers.empty()) {
        shell().prompts().messageBox(QStringLiteral("Try Again. Please Select one or More buttons to create a Multi Button"));
        return false;
    }
    const bool saved = saveMultiButton(name, false);
    refreshCurrentPage();
    return saved;
}

// ---- The button builder ----------------------------------------------------------------------

void ShortcutPages::createNewAutoPilot(bool on) {
    autoPilotBuilding = on;
    // Only starting empties the list; stopping keeps the steps, so saveAutoDMXPilot can still
    // write them.
    if (on) autoPilotSteps.clear();
    changed();
}

void ShortcutPages::recordPressForBuilder(int32_t index, int32_t stack) {
    if (index < 1 || index > currentPageButtonCount) return;
    const QString name = buttons[size_t(index)].name;
    // Stack 0 records a releasing step and stack 1 one that does not release; other stacks are not
    // recorded.
    if (autoPilotBuilding && (stack == 0 || stack == 1)) addBuilderStep(name, stack == 0, 0);
    if (insertStepPending) {
        // The new step goes below the selected row: row 2 gives position 3. Without a selection 0
        // is passed, which appends.
        const int32_t position = selectedStepRow >= 0 ? selectedStepRow + 1 : 0;
        // addBuilderStep drops its step unless building is on, so it is switched on around this
        // one insertion.
        autoPilotBuilding = true;
        addBuilderStep(name, true, position);
        insertStepPending = false;
        autoPilotBuilding = false;
    }
}

void ShortcutPages::addBuilderStep(const QString& name, bool release, int32_t position) {
    auto s = std::make_shared<clsSequence>();
    s->theName = name;
    s->myPage = currentPage;
    // A step carries either beats or seconds, with only the matching flag set, according to the
    // mode at the moment of the press.
    if (beatsMode) {
        s->theBeat = float(numberText::leadingValue(txtBeats));
        s->beatBool = true;
    } else {
        s->theTime = float(numberText::leadingValue(txtTime));
        s->timeBool = true;
    }
    s->releaseActive = release;
    // Counts the steps including this one; it is not the row of an inserted step. With four steps,
    // one inserted at position 2 gets 5.
    s->myIndex = int32_t(autoPilotSteps.size()) + 1;
    if (!autoPilotBuilding) return;
    // Position 0 means append, so nothing can be put before the first step. With four steps, 2
    // inserts between the second and third, and 4 appends.
    if (position <= 0 || position >= int32_t(autoPilotSteps.size())) autoPilotSteps.push_back(s);
    else autoPilotSteps.insert(autoPilotSteps.begin() + position, s);
    changed();
}

QStringList ShortcutPages::stepLines() const {
    QStringList lines;
    for (const SequenceRef& s : autoPilotSteps)
        lines << s->theName.trimmed() + QStringLiteral("  Release: ") + (s->releaseActive ? QStringLiteral("True") : QStringLiteral("False"));
    return lines;
}

// Steps are stored in the same records as multi members, with kind 0. The file is replaced
// whatever overWrite says; that flag only keeps the button from flashing as a new one.
bool ShortcutPages::saveAutoDMXPilot(const QString& name, bool overWrite) {
    const QString problem = shortcutFiles::nameProblem(name, true);
    if (!problem.isEmpty()) {
        shell().prompts().messageBox(problem);
        return false;
    }
    const QString file = shortcutFiles::buttonFile(currentPage, name, ButtonKind::autoPilot);
    QString error;
    if (!safeFile::writeWhole(file, multiButtons::encode(multiButtons::members(autoPilotSteps), false), &error)) {
        shell().prompts().messageBox(QStringLiteral("The Auto Pilot Button \"%1\" could not be saved: %2").arg(name, error));
        return false;
    }
    saveNewButtonPosition(name, false);
    if (!overWrite) setFlashButton();
    refreshCurrentPage();
    return true;
}
