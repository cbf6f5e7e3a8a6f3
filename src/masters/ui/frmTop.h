#pragma once
// The top bar: the mode buttons, the command row, the page command row, the
// layer bar, the BLACKOUT button and the clock. Mirrors the engine's top bar.

#include "masters/mastersEngine.h"

#include <QWidget>
#include <array>

class QPushButton;
class QLabel;
class QComboBox;
class QMenu;
class QAction;
class QHBoxLayout;

class frmTop final : public QWidget, public MastersView {
public:
    frmTop();
    ~frmTop() override;
    void mastersChanged() override;
    int chooseLayerMenuItem() override;
    void open();

    QPushButton* cmdPlaybackMode = nullptr;
    QPushButton* cmdProgramingMode = nullptr;
    std::array<QPushButton*, 10> cmdTop{};
    QPushButton* cmdClealAll = nullptr;
    QPushButton* cmdReleasePage = nullptr;
    QPushButton* cmdCreateButtonGroup = nullptr;
    QPushButton* cmdResetPage = nullptr;
    QPushButton* cmdButtonMode = nullptr;
    QPushButton* cmdButtonWizard = nullptr;
    QPushButton* cmdMasterPause = nullptr;
    QPushButton* cmdBlackOut = nullptr;
    QLabel* lblDateTime = nullptr;
    std::array<QPushButton*, TopBar::layerButtons> cmdLayers{};
    QMenu* layerMenu = nullptr;
    QAction* deleteView = nullptr;
    QLabel* statusText = nullptr;
    // MIDI: the inputs with the one opened, beside it a short mark of what
    // that input lost and whether its server is there (hidden while nothing
    // was lost; the counts in words in its tooltip), the last message's
    // note:velocity (hidden before the first) and the time code read from
    // it (empty before the first).
    QComboBox* cmbMidiList = nullptr;
    QLabel* lblMidiState = nullptr;
    QLabel* lblMidiNote = nullptr;
    QLabel* txtMidiTimeIn = nullptr;
    // Brings the MIDI list, the input's state, the last note and the time
    // code up to date; each is set only when it differs from what is shown.
    void midiChanged();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    // The bar stands until the program ends: its close box is the Exit
    // button's road out, with the quit's questions.
    void closeEvent(QCloseEvent* e) override;

private:
    class MidiMark;
    class StatusLine;
    void narrowCommandRow();
    QPushButton* button(const QString& name, const QString& caption, const QString& tip);
    void commandRow(int index);
    MastersEngine& engine;
    QMenu* toolsMenu = nullptr;
    QMenu* patchMenu = nullptr;
    QMenu* helpMenu = nullptr;
};
