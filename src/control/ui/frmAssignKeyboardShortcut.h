#pragma once
// "Assign Keyboard Shortcut": learns a key while it has the focus and a
// MIDI message while shown, offers Latch or Bump, and saves or deletes the
// binding. It mirrors the engine's AssignShortcut and calls it.

#include <QWidget>

class AssignShortcut;
class QCheckBox;
class QLabel;
class QPushButton;

class frmAssignKeyboardShortcut : public QWidget {
    Q_OBJECT
public:
    explicit frmAssignKeyboardShortcut(AssignShortcut& assignment);

    // Shows the engine's fields.
    void refresh();

    QLabel *lblNameLable = nullptr, *lblSequenceName = nullptr, *lblKey = nullptr;
    QLabel *lblNoteLabel = nullptr, *lblNote = nullptr, *lblChannelLbl = nullptr, *lblChannel = nullptr;
    QLabel* lblInstructions = nullptr;
    QCheckBox *chkLatch = nullptr, *chkBump = nullptr;
    QPushButton *cmdSaveShortcut = nullptr, *cmdDeleteShortcut = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    AssignShortcut& engine;
    bool mirroring = false;
};

class Shell;
// Registers external control (the control service) with its windows and
// opens the MIDI ports.
void registerMidiControl(Shell& s);
