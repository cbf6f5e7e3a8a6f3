#pragma once
// The prompts of the desktop: Qt's message box, input and file dialogs.

#include "platform/prompts.h"

class QWidget;

// Shows a window above every window of the console, stay-on-top tool windows
// included, and gives it the focus once the window system has shown it: as
// every question stands.
void showAboveEveryWindow(QWidget& window);

// The prompts of the desktop, shown over `parent` (may be null).
class QtPrompts final : public Prompts {
public:
    int messageBox(const QString& text, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    int chooseColour(int initialBgr, const QString& title) override;
    bool chooseFont(FontChoice& choice) override;
    void beep() override;
    void openInDesktop(const QUrl& address, std::function<void()> refused) override;
};
