#pragma once
// The question about unsaved work, asked the same way wherever work would
// be lost (the quit, a command that drops a playback's steps): Yes saves,
// and the work counts as dealt with only when the save worked; No gives it
// up; Cancel (or a box closed without an answer) keeps it.

#include <QString>
#include <functional>

namespace unsavedWork {

enum class Answer {
    dealtWith,  // saved, or given up with No: the command may go on
    kept,       // Cancel: nothing changes
    saveFailed, // Yes, but the save failed or was cancelled: nothing changes
};

Answer ask(const QString& text, const QString& title, const std::function<bool()>& save);

} // namespace unsavedWork
