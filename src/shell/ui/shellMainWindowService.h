#pragma once
// The main window service as far as the shell's own main window (Main) goes:
// one-console mode, the caption, the About box, the way out and the removal
// of fixtures the layout and the fixture list ask for. The programming
// console extends it with its displays when it is built.

#include "shell/services/mainWindowService.h"

class ShellMainWindowService : public MainWindowService {
public:
    bool oneConsole() override;
    void setMainCaption(const QString& caption) override;
    // Asks, then empties the current playback and frees its channels.
    void clearsequence_Click() override;
    void showAbout() override;
    bool closeProgram(const QString& startNew) override;
    bool toolbarButtonAvailable(int32_t index) override;
    void toolbarButtonClick(int32_t index) override;
    // Removal is offered while the programming controls are enabled (the
    // user modes lock it); it asks and removes through the patch service.
    bool canRemoveFixtures() override { return removalOffered; }
    void removeSelectedFixtures() override;
    void removeMatrix(const QString& matrixName) override;
    void setProgrammingControlsEnabled(bool enabled) override { removalOffered = enabled; }
    void showGrandBlackout(bool on) override;
    // The user mode chosen last ("User Only", ...; empty for the programmer).
    QString userMode() override;
    // Makes the mode the one in force and locks what it locks.
    void applyUserMode(const QString& mode) override;
    // The show's name for playback 1..8 (index 0..7); none when it has none.
    std::optional<QString> playbackNames(int32_t index) override;
    void keepWindowOnTop(const QString& windowName) override;

private:
    bool removalOffered = true;
};
