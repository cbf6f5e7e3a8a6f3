/*
 * Shows the assignment of a key or MIDI message held by AssignShortcut and keeps no copy of it. A
 * key press or a tick is passed to the assignment, then refresh() reads the shown fields back;
 * Save and Delete close the dialog instead. Changes that start in the engine come the other way,
 * through ControlWindowsImpl, which looks up the open dialog and refreshes or closes it.
 * registerMidiControl joins the parts in order: the engine, these windows, then the MIDI ports.
 */
#include "control/ui/frmAssignKeyboardShortcut.h"

#include "control/controlEngine.h"
#include "platform/ui/keyCodes.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/windowRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// The parent owns the label; the object name lets it be found with findChild.
QLabel* label(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The dialog mirrors the assignment of the engine that registered these
// windows; it is handed over here, so nothing casts the shell's control
// service (a test's fake may stand there) to find it.
class ControlWindowsImpl final : public ControlWindows {
public:
    explicit ControlWindowsImpl(AssignShortcut& assignment) : assignment(assignment) {}
    // A dialog left from an earlier assignment is unloaded first, so the constructor runs again
    // and starts from the assignment as it is now.
    void showAssignDialog() override {
        unloadForm<frmAssignKeyboardShortcut>();
        frmAssignKeyboardShortcut& w = form<frmAssignKeyboardShortcut>(assignment);
        w.refresh();
        Formontop::setFormOnTop(&w, -1);
        w.show();
        w.raise();
        // Keys are learnt in keyPressEvent, which needs the window active and holding the focus.
        w.activateWindow();
        w.setFocus();
    }
    // False without a loaded dialog and also for a loaded but hidden one; asking does not create
    // it.
    bool assignDialogVisible() override {
        const frmAssignKeyboardShortcut* w = loadedForm<frmAssignKeyboardShortcut>();
        return w && w->isVisible();
    }
    void assignDialogChanged(bool close) override {
        frmAssignKeyboardShortcut* w = loadedForm<frmAssignKeyboardShortcut>();
        if (!w) return;
        w->refresh();
        // Closed after the dispatch that asked for it has finished with it.
        if (close) QTimer::singleShot(0, [] { unloadForm<frmAssignKeyboardShortcut>(); });
    }

private:
    // Not owned: it comes from the engine and must outlive this object.
    AssignShortcut& assignment;
};

} // namespace

frmAssignKeyboardShortcut::frmAssignKeyboardShortcut(AssignShortcut& assignment) : engine(assignment) {
    setObjectName(QStringLiteral("frmAssignKeyboardShortcut"));
    setWindowFlag(Qt::Tool);
    // A plain QWidget takes no focus by default, and without it no key would reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    auto* grid = new QGridLayout(this);
    lblNameLable = label(this, "lblNameLable", "Button Name:");
    lblSequenceName = label(this, "lblSequenceName", "Sequence Name");
    lblKey = label(this, "lblKey", "K");
    lblKey->setAlignment(Qt::AlignCenter);
    lblNoteLabel = label(this, "lblNoteLabel", "NOTE");
    lblNote = label(this, "lblNote", "");
    lblChannelLbl = label(this, "lblChannelLbl", "CHANNEL");
    lblChannel = label(this, "lblChannel", "");
    lblInstructions = label(this, "lblInstructions", "Press The Button or Move the Slider To Assign");
    lblInstructions->setWordWrap(true);
    chkLatch = new QCheckBox(QStringLiteral("Latch"), this);
    chkLatch->setObjectName(QStringLiteral("chkBumpLatch0"));
    chkBump = new QCheckBox(QStringLiteral("Bump"), this);
    chkBump->setObjectName(QStringLiteral("chkBumpLatch1"));
    cmdSaveShortcut = new QPushButton(QStringLiteral("Save Keyboard Shortcut"), this);
    cmdSaveShortcut->setObjectName(QStringLiteral("cmdSaveShortcut"));
    cmdDeleteShortcut = new QPushButton(QStringLiteral("DELETE Keyboard Shortcut"), this);
    cmdDeleteShortcut->setObjectName(QStringLiteral("cmdDeleteShortcut"));
    for (QWidget* w : std::initializer_list<QWidget*>{chkLatch, chkBump, cmdSaveShortcut, cmdDeleteShortcut})
        w->setFocusPolicy(Qt::NoFocus); // every key goes to the window to be learnt
    grid->addWidget(lblNameLable, 0, 0);
    grid->addWidget(lblSequenceName, 0, 1, 1, 3);
    grid->addWidget(lblKey, 1, 0, 1, 4);
    grid->addWidget(lblNoteLabel, 2, 0);
    grid->addWidget(lblNote, 2, 1);
    grid->addWidget(lblChannelLbl, 2, 2);
    grid->addWidget(lblChannel, 2, 3);
    grid->addWidget(lblInstructions, 3, 0, 1, 4);
    grid->addWidget(chkLatch, 4, 0, 1, 2);
    grid->addWidget(chkBump, 4, 2, 1, 2);
    grid->addWidget(cmdSaveShortcut, 5, 0, 1, 2);
    grid->addWidget(cmdDeleteShortcut, 5, 2, 1, 2);
    // toggled also fires when refresh() sets the box in code; mirroring keeps that from going back
    // to the engine as a choice of the user. The refresh after setLatch shows what the engine made
    // of both boxes.
    connect(chkLatch, &QCheckBox::toggled, this, [this](bool on) {
        if (mirroring) return;
        engine.setLatch(on);
        refresh();
    });
    connect(chkBump, &QCheckBox::toggled, this, [this](bool on) {
        if (mirroring) return;
        engine.setBump(on);
        refresh();
    });
    // The unload waits for the event loop, because destroying the window here would delete the
    // button while its clicked signal is still running.
    connect(cmdSaveShortcut, &QPushButton::clicked, this, [this] {
        engine.save();
        QTimer::singleShot(0, [] { unloadForm<frmAssignKeyboardShortcut>(); });
    });
    connect(cmdDeleteShortcut, &QPushButton::clicked, this, [this] {
        engine.deleteShortcut();
        QTimer::singleShot(0, [] { unloadForm<frmAssignKeyboardShortcut>(); });
    });
    // Last, since it writes to the widgets made above.
    refresh();
}

// Copies every shown field from the assignment. mirroring must be true around the two setChecked
// calls and false again at the end, or later ticks by the user would be ignored.
void frmAssignKeyboardShortcut::refresh() {
    mirroring = true;
    setWindowTitle(engine.caption);
    lblSequenceName->setText(engine.sequenceName);
    lblKey->setText(engine.keyText);
    QFont f = lblKey->font();
    // A point size must be above 0 in Qt; with 0 or less the label keeps its present size.
    if (engine.keyFontSize > 0) f.setPointSize(engine.keyFontSize);
    lblKey->setFont(f);
    lblKey->setVisible(engine.keyVisible);
    lblNote->setText(engine.noteText);
    lblChannel->setText(engine.channelText);
    for (QLabel* l : {lblNoteLabel, lblNote, lblChannelLbl, lblChannel}) l->setVisible(engine.noteVisible);
    lblInstructions->setText(engine.instructions);
    chkLatch->setVisible(engine.triggersVisible);
    chkBump->setVisible(engine.triggersVisible);
    chkLatch->setChecked(engine.latchTicked);
    chkBump->setChecked(engine.bumpTicked);
    cmdSaveShortcut->setText(engine.saveCaption);
    cmdDeleteShortcut->setText(engine.deleteCaption);
    mirroring = false;
}

// A held key counts once, as its repeats are dropped. A key without a code is left to QWidget's
// own handling and does not reach the engine.
void frmAssignKeyboardShortcut::keyPressEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    const int code = keyCodes::keyCode(*event);
    if (code == 0) return QWidget::keyPressEvent(event);
    engine.keyDown(code);
    refresh();
}

// The windows are set before initMidi(), so they are in place when the first MIDI message can come
// in.
void registerMidiControl(Shell& s) {
    ControlEngine& engine = s.provide<ControlService>(std::make_unique<ControlEngine>());
    engine.setWindows(std::make_unique<ControlWindowsImpl>(engine.assignment()));
    engine.initMidi();
}
