#pragma once
// Prompts shown to the operator: message box, input box, file and colour
// dialogs. Answers use the console's message-box codes so that callers can
// compare with the values they were designed around.

#include "platform/readBatch.h"

#include <QString>
#include <QUrl>
#include <functional>

namespace msgBox {
// Buttons and icon flags, added together as the callers do.
enum : int {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
};
// Answers.
enum Answer : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
} // namespace msgBox

struct FileDialogRequest {
    QString title;
    QString folder;      // starting folder (real path)
    QString fileName;    // proposed name
    QString filter;      // Qt filter text, e.g. "Sequences (*.YSQ)"
    QString defaultSuffix = {}; // a save's extension for a name typed without one (no dot), or none
    // A save dialog asks itself before it answers a file that exists; a
    // caller that asks its own question (about more than the one file)
    // turns this off.
    bool askBeforeReplacing = true;
};

// A font as the font dialog shows and answers it.
struct FontChoice {
    QString name;
    double size = 0; // points
    bool bold = false, italic = false;
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // A modal message; returns one of msgBox::Answer.
    virtual int messageBox(const QString& text, int buttons = msgBox::OKOnly, const QString& title = {}) = 0;
    // A one-line input; returns the empty text on Cancel.
    virtual QString inputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {}) = 0;
    // File dialogs; the empty text means the operator cancelled. A save
    // dialog asks itself before it answers a file that exists, unless the
    // request says its caller asks.
    virtual QString openFileName(const FileDialogRequest& request) = 0;
    virtual QString saveFileName(const FileDialogRequest& request) = 0;
    // Colour dialog in blue-green-red order, titled `title` (the toolkit's
    // own title when empty); -1 when cancelled.
    virtual int chooseColour(int initialBgr, const QString& title = {}) = 0;
    // Font dialog over `choice`; false when cancelled (the choice is then unchanged).
    virtual bool chooseFont(FontChoice&) { return false; }
    // A short beep.
    virtual void beep() = 0;
    // Hands a page, folder or web address to the desktop (its browser or
    // file manager) and returns at once; `refused` runs later, on the window
    // thread, when the desktop answers that nothing took it.
    virtual void openInDesktop(const QUrl& address, std::function<void()> refused) = 0;

    // The questions waiting for their answer now (a box, input or dialog
    // counts from when it is shown until it is answered); input from outside
    // waits meanwhile (shell/inputHold.h).
    int questionsOpen() const { return open; }

protected:
    // Counts a question as open for its lifetime; the implementations hold
    // one while each question waits.
    class Asking {
    public:
        explicit Asking(Prompts& p) : prompts(p) {
            ++prompts.open;
            readBatch::questionOpened();
        }
        ~Asking() {
            --prompts.open;
            readBatch::questionClosed();
        }
        Asking(const Asking&) = delete;
        Asking& operator=(const Asking&) = delete;

    private:
        Prompts& prompts;
    };

private:
    int open = 0;
};

// The prompts of the desktop are QtPrompts (platform/ui/qtPrompts.h).
