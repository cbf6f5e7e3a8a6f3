/*
 * Puts the question about unsaved work and turns the button pressed into an Answer. The two
 * askAbout functions first check whether there is anything to ask, then hand ask their text and a
 * save function. That function runs only after Yes and before ask returns, so it may hold
 * references to the caller's locals.
 */
#include "shell/unsavedWork.h"

#include "platform/prompts.h"
#include "shell/services/playbackService.h"
#include "shell/services/showService.h"
#include "shell/shell.h"
#include "shell/userModes.h"

#include <vector>

namespace unsavedWork {

Answer ask(const QString& text, const QString& title, const std::function<bool()>& save) {
    switch (shell().prompts().messageBox(text, msgBox::YesNoCancel, title)) {
    case msgBox::Yes: return save() ? Answer::dealtWith : Answer::saveFailed;
    case msgBox::No: return Answer::dealtWith;
    default: return Answer::kept;
    }
}

namespace {
// The other modes are never asked to save.
bool asksToSave() { return shell().engine<UserModes>().userMode == UserModes::programmerUser; }
} // namespace

Answer askAboutShowChanges() {
    Shell& s = shell();
    if (!s.state.showChanged || !asksToSave()) return Answer::dealtWith;
    return ask(QStringLiteral("Changes were made, Do you want to save changes"),
               QStringLiteral("Save Show/Configuration File?"),
               [&s] { return s.show().saveConfiguration(false, false, false); });
}

Answer askAboutUnsavedSteps() {
    if (!asksToSave()) return Answer::dealtWith;
    PlaybackFiles& files = shell().playbackFiles();
    const std::vector<int32_t> unsaved = files.playbacksWithUnsavedSteps();
    if (unsaved.empty()) return Answer::dealtWith;
    return ask(PlaybackFiles::unsavedStepsQuestion, PlaybackFiles::unsavedStepsTitle, [&] {
        // Stops at the first save that fails: with three playbacks and a failure at the second,
        // the third is not tried and the answer is saveFailed.
        for (const int32_t p : unsaved)
            if (!files.saveTheSequence(p, true)) return false;
        return true;
    });
}

} // namespace unsavedWork
