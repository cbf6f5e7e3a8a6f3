// The top bar's widgets: the mode and command rows, the page command row, the
// layer bar, the MIDI display, BLACKOUT and the clock. What they show is the
// masters engine's TopBar, read again on every change; their commands go to
// the engine and, through the services, to the subsystems they name.

#include "masters/ui/frmTop.h"

#include "masters/ui/mastersWidgets.h"
#include "platform/prompts.h"
#include "shell/services/consoleService.h"
#include "shell/services/controlService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/patchService.h"
#include "shell/services/profilesService.h"
#include "shell/services/showService.h"
#include "shell/services/shortcutsService.h"
#include "shell/services/supportService.h"
#include "shell/settingsKeys.h"
#include "shell/shell.h"
#include "shell/windowMenu.h"
#include "shell/ui/cutToRoom.h"
#include "shell/ui/programWindows.h"
#include "shell/ui/shortcutKeys.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowMenu.h"
#include "shell/ui/windowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QUrl>

namespace {
const char* const commandCaptions[10][2] = {
    {"Exit", "Close Program"},
    {"Tools", "Tools"},
    {"New", "New Light Show"},
    {"Load", "Load light show/Configuration from LOCAL file"},
    {"Save", "Save Current Light Show/Configuration to LOCAL File"},
    {"Patch", "Patch and add FIxtures"},
    {"3D", "3D Viewer"},
    {"BackUp", "Backup Current Show"},
    {"Settings", "Settings "},
    {"Help", "Help Options"},
};
// Left to right on the bar.
const int commandOrder[10] = {0, 2, 5, 1, 3, 4, 7, 6, 8, 9};

// The least room a control of the command row takes when the bar is
// narrow: its caption whole, without the style's wider least button.
int leastWidth(const QWidget& w, const QString& caption) {
    const int margin = w.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &w) +
                       w.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &w);
    return w.fontMetrics().horizontalAdvance(caption) + 2 * margin + 4;
}
} // namespace

// The mark beside the MIDI input's name. Its room is kept whether it shows
// or not and whatever it says: as wide as its longest text where the bar
// has the room, never narrower than what its narrowest form takes. So no
// mark moves a button of the row (a click aimed at Save opened the 3D view
// as a mark appeared). A text longer than the room takes a shorter form:
// each part with its time ("late" for "input ran late at"), else whether
// the input is gone and its latest part, else that cut from the left, so
// the latest time always shows whole; the tooltip tells it all.
class frmTop::MidiMark final : public CutLabel {
public:
    explicit MidiMark(QWidget* parent) : CutLabel(parent) {
        QSizePolicy policy = sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        setSizePolicy(policy);
    }
    QSize sizeHint() const override {
        return {wholeWidth(QStringLiteral("input gone, 99999 lost at 00:00:00, input ran late at 00:00:00")),
                QLabel::sizeHint().height()};
    }
    QSize minimumSizeHint() const override {
        return {wholeWidth(QStringLiteral("input gone, late 00:00:00")), QLabel::minimumSizeHint().height()};
    }

protected:
    void showText(const QString& shown, bool cut) override {
        if (!cut) {
            CutLabel::showText(shown, cut);
            return;
        }
        QString text = wholeText();
        text.replace(QStringLiteral("input ran late at "), QStringLiteral("late "));
        text.replace(QStringLiteral(" lost at "), QStringLiteral(" lost "));
        const int room = std::max(0, textRoom());
        if (fontMetrics().horizontalAdvance(text) > room) {
            QStringList parts = text.split(QStringLiteral(", "));
            QString latest = parts.last();
            static const QRegularExpression count(QStringLiteral("^\\d+ lost "));
            latest.replace(count, QStringLiteral("lost "));
            const bool gone = parts.size() > 1 && parts.first().endsWith(QLatin1String(" gone"));
            text = gone ? parts.first() + QStringLiteral(", ") + latest : latest;
        }
        CutLabel::showText(fontMetrics().elidedText(text, Qt::ElideLeft, room), true);
    }
};

// The status line that one-console mode writes on the bar, the show's name
// in it: cut with "…" to the room the bar has, so a long name never widens
// the bar past the screen (BLACKOUT and "Programming Mode" off its edge),
// the whole line in its tooltip when it is cut.
class frmTop::StatusLine final : public CutLabel {
public:
    // Printed in grey and bold, as the bar's one line of status.
    explicit StatusLine(QWidget* parent) : CutLabel(parent) {
        QPalette grey = palette();
        grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
        setPalette(grey);
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
    }
    QSize sizeHint() const override { return {wholeWidth(wholeText()), QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // The tooltip is set only when it differs.
    void showText(const QString& shown, bool cut) override {
        CutLabel::showText(shown, cut);
        const QString tip = cut ? wholeText() : QString();
        if (toolTip() != tip) setToolTip(tip);
    }
};

QPushButton* frmTop::button(const QString& name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

frmTop::frmTop() : engine(mastersEngine()) {
    setObjectName(QStringLiteral("frmTop"));
    setWindowTitle(QStringLiteral("VarnelDMX"));
    // Bound keys work while this window has the focus.
    shortcutKeys::passKeysOf(*this);
    auto* grid = new QGridLayout(this);
    cmdPlaybackMode = button(QStringLiteral("cmdPlaybackMode"), QStringLiteral("Playback Mode"),
                             QStringLiteral("Show sceen that shows the programmed buttons"));
    cmdProgramingMode =
        button(QStringLiteral("cmdProgramingMode"), QStringLiteral("Programming Mode"),
               QStringLiteral("Go to screen that allows the programming of a button or live scene manipulation"));
    grid->addWidget(cmdPlaybackMode, 0, 0);
    grid->addWidget(cmdProgramingMode, 0, 1);

    auto* left = new QHBoxLayout;
    for (int i : commandOrder) {
        cmdTop[size_t(i)] = button(QStringLiteral("cmdTop%1").arg(i), QString::fromLatin1(commandCaptions[i][0]),
                                   QString::fromLatin1(commandCaptions[i][1]));
        left->addWidget(cmdTop[size_t(i)]);
        if (i == 8) cmdTop[size_t(i)]->installEventFilter(this); // acts on a left press
        else connect(cmdTop[size_t(i)], &QPushButton::clicked, this, [this, i] { commandRow(i); });
    }
    left->addStretch();
    // The input is chosen in Settings; the list shows which one is open.
    cmbMidiList = new QComboBox(this);
    cmbMidiList->setObjectName(QStringLiteral("cmbMidiList"));
    cmbMidiList->setToolTip(QStringLiteral("MIDI input (chosen in Settings)"));
    cmbMidiList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbMidiList->setMinimumContentsLength(14);
    cmbMidiList->setEnabled(false);
    left->addWidget(cmbMidiList);
    lblMidiState = new MidiMark(this);
    lblMidiState->setObjectName(QStringLiteral("lblMidiState"));
    lblMidiState->hide();
    left->addWidget(lblMidiState);
    // The last message's note and velocity stand beside the input that sent
    // it; Settings keeps its caption. Hidden until the first message.
    lblMidiNote = new QLabel(this);
    lblMidiNote->setObjectName(QStringLiteral("lblMidiNote"));
    lblMidiNote->setToolTip(QStringLiteral("Last MIDI message (note:velocity)"));
    // As wide as the widest message, so the row does not shift at each note.
    // Its room is kept while it is hidden: the first message moves no button.
    lblMidiNote->setMinimumWidth(lblMidiNote->fontMetrics().horizontalAdvance(QStringLiteral("127:127")));
    QSizePolicy kept = lblMidiNote->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    lblMidiNote->setSizePolicy(kept);
    lblMidiNote->hide();
    left->addWidget(lblMidiNote);
    // Empty until a time code comes: no word stands there that no input
    // sent. As wide as a time code from the start, so none moves a button.
    txtMidiTimeIn = new QLabel(this);
    txtMidiTimeIn->setObjectName(QStringLiteral("txtMidiTimeIn"));
    txtMidiTimeIn->setToolTip(QStringLiteral("MIDI time code"));
    txtMidiTimeIn->setMinimumWidth(txtMidiTimeIn->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00.00")) + 2);
    left->addWidget(txtMidiTimeIn);
    narrowCommandRow();
    // The commands and the page buttons take a row each, so the bar fits a
    // 1366-pixel screen with every caption whole.
    grid->addLayout(left, 1, 0, 1, 2);

    auto* right = new QHBoxLayout;
    cmdClealAll = button(QStringLiteral("cmdClealAll"), QStringLiteral("Clear All"),
                         QStringLiteral("Keyboard Shortcut is Escape + SHift Button"));
    cmdReleasePage = button(QStringLiteral("cmdReleasePage"), QStringLiteral("Release Page"),
                            QStringLiteral("Release all buttons on this page"));
    cmdCreateButtonGroup =
        button(QStringLiteral("cmdCreateButtonGroup"), QStringLiteral("Group Buttons"),
               QStringLiteral("Create a button group by clicking this button and then drawing the group on the page "
                              "below. This will allow you to create a visual cue list."));
    cmdResetPage = button(QStringLiteral("cmdResetPage"), QStringLiteral("Reset Page"),
                          QStringLiteral("Reset all button positions and delete button groups on this page."));
    cmdButtonMode = button(QStringLiteral("cmdButtonMode"), QStringLiteral("Default Mode"),
                           QStringLiteral("This changes the button mode when pressed, three modes are available. "
                                          "Default, Release always, and Stack always."));
    cmdButtonWizard = button(QStringLiteral("cmdButtonWizard"), QStringLiteral("Button Wizard"), QString());
    cmdMasterPause = button(QStringLiteral("cmdMasterPause"), QStringLiteral("Master Pause"),
                            QStringLiteral("Use your Pause/Break key as Keyboard Shortcut."));
    for (QPushButton* b : {cmdClealAll, cmdReleasePage, cmdCreateButtonGroup, cmdResetPage, cmdButtonMode,
                           cmdButtonWizard, cmdMasterPause})
        right->addWidget(b);
    for (int i = 0; i < TopBar::layerButtons; ++i) {
        cmdLayers[size_t(i)] = button(QStringLiteral("cmdLayers%1").arg(i), QString(), QString());
        cmdLayers[size_t(i)]->installEventFilter(this);
        right->addWidget(cmdLayers[size_t(i)]);
    }
    cmdLayers[0]->setToolTip(QStringLiteral("Layer for Fixture Layout"));
    right->addStretch();
    lblDateTime = new QLabel(this);
    lblDateTime->setObjectName(QStringLiteral("lblDateTime"));
    right->addWidget(lblDateTime);
    cmdBlackOut = button(QStringLiteral("cmdBlackOut"), QString(), QStringLiteral("Blackout (Delete key on your keyboard)"));
    cmdBlackOut->setMinimumWidth(90);
    right->addWidget(cmdBlackOut);
    grid->addLayout(right, 2, 0, 1, 2);
    statusText = new StatusLine(this);
    statusText->setObjectName(QStringLiteral("statusText"));
    grid->addWidget(statusText, 3, 0, 1, 2);

    connect(cmdPlaybackMode, &QPushButton::clicked, this, [this] { engine.cmdPlaybackMode_Click(); });
    connect(cmdProgramingMode, &QPushButton::clicked, this, [this] { engine.cmdProgramingMode_Click(); });
    connect(cmdBlackOut, &QPushButton::clicked, this, [this] { engine.cmdBlackOut_Click(); });
    connect(cmdMasterPause, &QPushButton::clicked, this, [this] { engine.cmdMasterPause_Click(); });
    // The page commands reach the pages' service at the click, never one held
    // from when the bar was built.
    connect(cmdClealAll, &QPushButton::clicked, this, [] { shell().console().cmdCreateNew_Click(2); });
    connect(cmdReleasePage, &QPushButton::clicked, this, [] { shell().shortcutsPages().releaseAllAndCreateNew(true); });
    connect(cmdCreateButtonGroup, &QPushButton::clicked, this, [] { shell().shortcutsPages().setGroupCreate(false); });
    connect(cmdResetPage, &QPushButton::clicked, this, [] { shell().shortcutsPages().cmdReset_Click(); });
    connect(cmdButtonMode, &QPushButton::clicked, this, [] { shell().shortcutsPages().cmdLockorStack_Click(); });
    connect(cmdButtonWizard, &QPushButton::clicked, this, [] { shell().shortcutsPages().releaseAllAndCreateNew(false); });

    layerMenu = new QMenu(QStringLiteral("layerMenu"), this);
    layerMenu->addAction(QStringLiteral("Add View"))->setData(1);
    layerMenu->addAction(QStringLiteral("Rename View"))->setData(2);
    deleteView = layerMenu->addAction(QStringLiteral("Delete View"));
    deleteView->setData(3);
    patchMenu = new QMenu(QStringLiteral("Patch Menu"), this);
    // Patching starts in the profile editor, where a profile is chosen
    // first; the patch window follows from there.
    connect(patchMenu->addAction(QStringLiteral("Load / Patch New Fixture")), &QAction::triggered, this,
            [] { windowMenu::Fixture_Editor_Click(); });
    connect(patchMenu->addAction(QStringLiteral("Edit Fixture")), &QAction::triggered, this,
            [] { shell().profiles().editFixture(); });
    connect(patchMenu->addAction(QStringLiteral("Create New Fixture Profile")), &QAction::triggered, this,
            [] { shell().profiles().createNewFixtureProfile(); });
    // "Tools": the main window's menu of tool windows.
    toolsMenu = new QMenu(this);
    windowMenuUi::fillWindowMenu(toolsMenu);
    helpMenu = new QMenu(QStringLiteral("Help Menu"), this);
    connect(helpMenu->addAction(QStringLiteral("Product Website (Requires Internet Connection)")), &QAction::triggered,
            this, [] {
                // The console has no address of its own built in: its site is
                // the host its updates come from, set by the operator.
                const QUrl server(settingsKeys::read(settingsKeys::updateLocation).trimmed());
                if (server.scheme() != QLatin1String("https") || server.host().isEmpty()) {
                    shell().prompts().messageBox(
                        QStringLiteral("No product website is set: ylc.ini [Update] Location."), msgBox::OKOnly);
                    return;
                }
                QUrl site;
                site.setScheme(server.scheme());
                site.setHost(server.host());
                site.setPort(server.port());
                site.setPath(QStringLiteral("/"));
                shell().prompts().openInDesktop(site, [site] {
                    shell().prompts().messageBox(
                        QStringLiteral("The product website could not be opened: ") + site.toString(), msgBox::OKOnly);
                });
            });
    connect(helpMenu->addAction(QStringLiteral("Help")), &QAction::triggered, this, [] {
        // The desktop says nothing when a file is missing: the console does.
        const QString page = QDir(shell().programFolder()).filePath(QStringLiteral("Help/Help.htm"));
        if (!QFileInfo::exists(page))
            shell().prompts().messageBox(QStringLiteral("The help page is not installed: ") + page, msgBox::OKOnly);
        else
            // No browser took it (none installed, or one that will not run as
            // root): the console shows the page itself.
            shell().prompts().openInDesktop(QUrl::fromLocalFile(page), [page] { form<HelpPage>().showPage(page); });
    });
    connect(helpMenu->addAction(QStringLiteral("Credits")), &QAction::triggered, this,
            [] { shell().mainWindowFrame().showAbout(); });
    connect(helpMenu->addAction(QStringLiteral("Check For Update")), &QAction::triggered, this,
            [] { shell().support().checkForUpdate(false); });

    engine.top.height = 1245;
    engine.attach(this);
    mastersChanged();

    // External control opened MIDI as it started, before the start-up show
    // lit the wing; the bar shows what is open, and its unload closes it.
    shell().control().setMidiDisplay([this] { midiChanged(); });
    midiChanged();
}

frmTop::~frmTop() {
    ControlService& control = shell().control();
    control.setMidiDisplay({});
    control.closeMIDI();
    engine.detach(this);
}

void frmTop::midiChanged() {
    const ControlService::MidiShown m = shell().control().midiShown();
    QStringList listed;
    for (int i = 0; i < cmbMidiList->count(); ++i) listed << cmbMidiList->itemText(i);
    if (listed != m.inputs) {
        cmbMidiList->clear();
        cmbMidiList->addItems(m.inputs);
    }
    cmbMidiList->setCurrentIndex(m.inputs.isEmpty() ? -1 : int(m.chosen));
    static_cast<MidiMark*>(lblMidiState)->setWholeText(m.inputState);
    if (lblMidiState->toolTip() != m.inputDetail) lblMidiState->setToolTip(m.inputDetail);
    if (lblMidiState->isHidden() != m.inputState.isEmpty()) lblMidiState->setHidden(m.inputState.isEmpty());
    if (!m.lastNote.isEmpty() && lblMidiNote->text() != m.lastNote) {
        lblMidiNote->setText(m.lastNote);
        lblMidiNote->show();
    }
    if (!m.timeCode.isEmpty() && txtMidiTimeIn->text() != m.timeCode) txtMidiTimeIn->setText(m.timeCode);
}

void frmTop::commandRow(int index) {
    Prompts& prompts = shell().prompts();
    switch (index) {
    case 0:
        if (QWidget* frame = miscGlobalFunctions::topLevelWindow(QStringLiteral("frmPlayBackManager"))) frame->close();
        break;
    case 1: toolsMenu->popup(QCursor::pos()); break;
    case 2: shell().show().clearall(); break;
    // The notices before a load or a save tell how shows move between
    // computers; nothing went wrong, so they carry the information icon.
    case 3:
        prompts.messageBox(QStringLiteral("This function is only meant for loading a show from THIS Computer. Use "
                                          "backup to move the show to another computer."),
                           msgBox::Information);
        shell().show().loadTheConfiguration(true, QString());
        break;
    case 4:
        prompts.messageBox(QStringLiteral("This function is only meant for saving a show to THIS Computer. Use "
                                          "backup/restore to move this show to another computer."),
                           msgBox::Information);
        shell().show().saveConfiguration(true, true, true);
        break;
    case 5: patchMenu->popup(QCursor::pos()); break;
    case 6: windowMenu::pellamVisualizer_Click(); break;
    case 7: shell().show().showBackupRestore(); break;
    case 9: helpMenu->popup(QCursor::pos()); break;
    default: break;
    }
}

bool frmTop::eventFilter(QObject* o, QEvent* e) {
    // Settings answers a left press, not a click; the options window starts fresh.
    if (o == cmdTop[8] && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        shell().show().showOptions(true);
        return false;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < TopBar::layerButtons; ++i) {
            if (o != cmdLayers[size_t(i)]) continue;
            const auto* me = static_cast<QMouseEvent*>(e);
            engine.top.cmdLayers_MouseUp(i, me->button() == Qt::RightButton ? 2 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

int frmTop::chooseLayerMenuItem() {
    QAction* a = layerMenu->exec(QCursor::pos());
    return a ? a->data().toInt() : 0;
}

void frmTop::mastersChanged() {
    const TopBar& t = engine.top;
    mastersUi::paintFace(cmdPlaybackMode, t.playbackModeColour);
    mastersUi::paintFace(cmdProgramingMode, t.programingModeColour);
    cmdPlaybackMode->setEnabled(t.playbackModeEnabled);
    cmdProgramingMode->setEnabled(t.programingModeEnabled);
    // Tools, New, Load, Save, Patch and BackUp, the page editing buttons and
    // "Delete View" follow the user mode.
    for (int i : {1, 2, 3, 4, 5, 7}) cmdTop[size_t(i)]->setEnabled(t.programmingControlsEnabled);
    for (QPushButton* b : {cmdCreateButtonGroup, cmdResetPage, cmdButtonMode, cmdButtonWizard})
        b->setEnabled(t.programmingControlsEnabled);
    deleteView->setEnabled(t.programmingControlsEnabled);
    for (QPushButton* b : {cmdClealAll, cmdReleasePage, cmdCreateButtonGroup, cmdResetPage, cmdButtonMode,
                           cmdButtonWizard, cmdMasterPause})
        b->setVisible(t.pageButtonsVisible);
    cmdCreateButtonGroup->setText(t.groupButtonText);
    cmdButtonMode->setText(t.buttonModeText);
    for (int i = 0; i < TopBar::layerButtons; ++i) {
        const LayerButton& l = t.layers[size_t(i)];
        cmdLayers[size_t(i)]->setText(l.caption);
        cmdLayers[size_t(i)]->setVisible(l.visible);
        mastersUi::paintFace(cmdLayers[size_t(i)], l.colour);
    }
    lblDateTime->setText(t.clock);
    lblDateTime->setVisible(t.clockVisible);
    mastersUi::paintFace(cmdBlackOut, t.blackoutFace);
    cmdBlackOut->setText(t.blackoutCaption);
    static_cast<StatusLine*>(statusText)->setWholeText(engine.topBarText);
    // One-console mode writes its status on the bar: the line's row is kept
    // from the start, so the bar has its height when the start arranges the
    // band under it, and a first status later does not make it grow over
    // the band's title bar.
    const bool lineShown = !engine.topBarText.isEmpty() || shell().mainWindowFrame().oneConsole();
    if (statusText->isHidden() == lineShown) statusText->setHidden(!lineShown);
}

// The command row, with the MIDI input's name and mark, fits a 1024-pixel
// screen: its buttons and the name take their full width where the bar has
// the room, and give it up down to their captions (the name to eight
// characters, cut with "…") where it has not.
void frmTop::narrowCommandRow() {
    for (QPushButton* b : cmdTop) b->setMinimumWidth(std::min(b->sizeHint().width(), leastWidth(*b, b->text())));
    const int fewerCharacters = cmbMidiList->minimumContentsLength() - 8;
    cmbMidiList->setMinimumWidth(cmbMidiList->minimumSizeHint().width() -
                                 fewerCharacters * cmbMidiList->fontMetrics().horizontalAdvance(QLatin1Char('X')));
}

void frmTop::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) narrowCommandRow();
}

void frmTop::closeEvent(QCloseEvent* e) {
    // Hidden, the bar could not be shown again: nothing opens it after the start.
    e->ignore();
    commandRow(0);
}

void frmTop::open() {
    show();
    raise();
}
