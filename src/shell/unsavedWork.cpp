#include "shell/unsavedWork.h"

#include "platform/prompts.h"
#include "shell/services/showService.h"
#include "shell/shell.h"
#include "shell/userModes.h"

namespace unsavedWork {

Answer ask(const QString& text, const QString& title, const std::function<bool()>& save) {
    switch (shell().prompts().messageBox(text, msgBox::YesNoCancel, title)) {
    case msgBox::Yes: return save() ? Answer::dealtWith : Answer::saveFailed;
    case msgBox::No: return Answer::dealtWith;
    default: return Answer::kept;
    }
}

Answer askAboutShowChanges() {
    Shell& s = shell();
    if (!s.state.showChanged || s.engine<UserModes>().userMode != UserModes::programmerUser) return Answer::dealtWith;
    return ask(QStringLiteral("Changes were made, Do you want to save changes"),
               QStringLiteral("Save Show/Configuration File?"),
               [&s] { return s.show().saveConfiguration(false, false, false); });
}

} // namespace unsavedWork
