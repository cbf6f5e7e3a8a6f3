#include "shell/unsavedWork.h"

#include "platform/prompts.h"
#include "shell/shell.h"

namespace unsavedWork {

Answer ask(const QString& text, const QString& title, const std::function<bool()>& save) {
    switch (shell().prompts().messageBox(text, msgBox::YesNoCancel, title)) {
    case msgBox::Yes: return save() ? Answer::dealtWith : Answer::saveFailed;
    case msgBox::No: return Answer::dealtWith;
    default: return Answer::kept;
    }
}

} // namespace unsavedWork
