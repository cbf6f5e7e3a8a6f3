#pragma once
// The question about unsaved work, asked the same way wherever work would
// be lost (the quit, a command that drops a playback's steps, a load or a
// new show that drops the show's changes): Yes saves, and the work counts as
// dealt with only when the save worked; No gives it up; Cancel (or a box
// closed without an answer, Escape) keeps it.

#include <QString>
#include <functional>

namespace unsavedWork {

enum class Answer {
    dealtWith,  // saved, or given up with No: the command may go on
    kept,       // Cancel: nothing changes
    saveFailed, // Yes, but the save failed or was cancelled: nothing changes
};

Answer ask(const QString& text, const QString& title, const std::function<bool()>& save);

// The show's changes nobody saved, asked about as the quit asks: only while
// the show has changes, and only in the programmer mode (the other modes are
// never asked to save); Yes saves the show under its name. dealtWith when
// nothing was asked. The changes' flag is the caller's to clear once its
// command goes on: a command given up after a No (at a later question)
// keeps the show's changes, and the quit asks about them again.
Answer askAboutShowChanges();

// The steps playbacks hold that were recorded or edited since they were
// loaded or saved, asked about as the quit asks: one question for all of
// them, only in the programmer mode; Yes saves each playback that has them.
// A live look that nothing recorded is no sequence, and steps written by a
// tool (a chase, a shape) are never given up without the question.
// dealtWith when nothing was asked.
Answer askAboutUnsavedSteps();

} // namespace unsavedWork
