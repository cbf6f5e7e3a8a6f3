/*
 * Builds the Preferences window, a column of section buttons beside a stack of panels, and passes
 * the operator's choices to the options functions, the shell's engines and services, and the
 * interfaces member. The constructor first runs the make functions, which create the widgets held
 * in members, then loads current values into some of them and opens the Password section. From
 * then on a section button leads to showSection, which moves the mark, swaps the page and reloads
 * what that page shows. Choices are handed on as they are made, with no cancel step, but a
 * universe number waits for Apply. Done merely closes the window.
 */
#include "show/ui/Options.h"

#include "output/ui/unloadOnClose.h"
#include "platform/prompts.h"
#include "shell/services/controlService.h"
#include "shell/services/outputService.h"
#include "shell/services/playbackService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/showService.h"
#include "shell/shell.h"
#include "shell/userModes.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowRegistry.h"
#include "show/options.h"
#include "show/ui/colourMark.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The label has no parent yet; the layout it is added to gives it one, so a note that is created
// must also be placed.
QLabel* note(const QString& text) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

// Hands back two things: the group box as the return value and its layout through body. The box
// owns the layout, so callers add to body but must not delete it.
QWidget* panel(const QString& name, const QString& title, QVBoxLayout*& body) {
    auto* box = new QGroupBox(title);
    box->setObjectName(name);
    body = new QVBoxLayout(box);
    return box;
}

} // namespace

// The order matters. The panels must be made before the loading steps, which dereference
// fixitcombo, Text2, List1 and cmbSelectMode, and showSection needs both the buttons and the
// stack.
Options::Options(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Options"));
    setWindowTitle(QStringLiteral("Preferences"));

    auto* column = new QVBoxLayout;
    // b refers to the member itself, so the assignment fills that member. The click handler copies
    // the pointer, which is why the connection has to come after the button is created.
    auto section = [&](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        column->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] { showSection(b); });
    };
    section(cmdPassword, "cmdPassword", QStringLiteral("Password"));
    section(cmdDmxRefresh, "cmdDmxRefresh", QStringLiteral("DMXRefresh"));
    section(cmdStartFile, "cmdStartFile", QStringLiteral("Start Show"));
    section(cmdMidi, "cmdMidi", QStringLiteral("MIDI Settings"));
    section(cmdVideoPlayback, "cmdVideoPlayback", QStringLiteral("Video Playback"));
    section(cmdHardware, "cmdHardware", QStringLiteral("Hardware"));
    section(cmdDualView, "cmdDualView", QStringLiteral("Dual View"));
    section(cmdRemote, "cmdRemote", QStringLiteral("Web Server"));
    column->addStretch();
    cmdDone = new QPushButton(QStringLiteral("Done"));
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    column->addWidget(cmdDone);
    connect(cmdDone, &QPushButton::clicked, this, &QWidget::close);

    panels = new QStackedWidget;
    // Each make function also sets the member pointers of its own controls. The refresh panel has
    // to come before the start-up panel: the latter installs this object as a filter on Text2, and
    // eventFilter dereferences List1.
    panels->addWidget(FrmPasswords = makePasswordPanel());
    panels->addWidget(frmDmxRefresh = makeRefreshPanel());
    panels->addWidget(frmStartupFile = makeStartupPanel());
    panels->addWidget(frmMidi = makeMidiPanel());
    panels->addWidget(frmHardware = makeHardwarePanel());
    panels->addWidget(frmDualView = makeDualViewPanel());
    panels->addWidget(frmWebServer = makeWebPanel());
    // A blank page for when no section panel applies, since a stacked widget that has pages keeps
    // one of them current. Video Playback has no page of its own and leaves this one showing.
    panels->addWidget(noPanel = new QWidget);

    auto* layout = new QHBoxLayout(this);
    // Adding the column to a layout that sits on this window is what gives the buttons their
    // parent, and so their owner.
    layout->addLayout(column);
    layout->addWidget(panels, 1);

    // Opening: the timing list, the start-up show, the refresh rate, the
    // mode, then the Password section.
    fixitcombo->addItems(options::timingEntries());
    // Selecting an entry from code does not emit activated, so loading this list does not call
    // chooseTiming. The same holds for the mode list below, where loading must not trigger a mode
    // change.
    fixitcombo->setCurrentText(QString::number(options::timingValue()));
    Text2->setText(shell().state.showFileName);
    Text2->setToolTip(shell().state.showFileName);
    // The stored interval is turned into its list entry here, so that the loop can find the row to
    // check by comparing text.
    const QString current = options::refreshEntryFor(shell().playbackFrameControl().refreshIntervalMs());
    for (const auto& [entry, interval] : options::refreshRates()) {
        (void)interval;
        auto* item = new QListWidgetItem(entry, List1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The item already belongs to List1, so this emits itemChanged and runs List1_ItemCheck.
        // That handler alters check marks and nothing else, so filling the list does not apply a
        // rate.
        item->setCheckState(entry == current ? Qt::Checked : Qt::Unchecked);
        // applyDmxRefreshRate reads the current row, not the checked one, so both are set to the
        // same entry. If no entry matches, neither is set here.
        if (entry == current) List1->setCurrentItem(item);
    }
    cmbSelectMode->addItems({UserModes::programmerUser, UserModes::userOnly, UserModes::playbackOnly});
    cmbSelectMode->setCurrentText(shell().engine<UserModes>().userMode);
    showSection(cmdPassword);
    // Kept above the others from the start: a flag set after the stored place
    // would move the window's frame, not its client area, to that place.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Pairs with the SET call in closeEvent. It stays last, after the window flag and the contents
    // are in place.
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("GET"));
}

Options::~Options() = default;

// The list hideAllSections walks to clear marks. A new section button must be added here and the
// array size raised to match, or its mark would stay on after another section is chosen. A size
// larger than the list would leave null pointers at the end.
std::array<QPushButton*, 8> Options::sectionButtons() const {
    return {cmdPassword, cmdDmxRefresh, cmdStartFile, cmdMidi, cmdVideoPlayback, cmdHardware, cmdDualView, cmdRemote};
}

int Options::markOf(QPushButton* button) const { return colourMarkOf(button); }

void Options::setMark(QPushButton* button, int mark) { setColourMark(button, mark); }

// Returns to a neutral state with no button marked and the blank page current, so showSection need
// not know which section was open before.
void Options::hideAllSections() {
    for (QPushButton* b : sectionButtons()) setMark(b, 0);
    panels->setCurrentWidget(noPanel);
}

// Serves both button clicks and the constructor. It resets everything first, then marks the button
// and fills its page, so values are read again on each visit and not just when the window opens.
void Options::showSection(QPushButton* button) {
    hideAllSections();
    setMark(button, shownMark);
    if (button == cmdPassword) {
        panels->setCurrentWidget(FrmPasswords);
    } else if (button == cmdDmxRefresh) {
        panels->setCurrentWidget(frmDmxRefresh);
        // The hardware menu and its fields sit on another panel, yet they are refreshed here too,
        // and the first interface is chosen. Positions count from 1, so the empty check guards
        // against asking for an entry that is not there.
        cmdHardwareList_Dropdown();
        if (!interfaces.entries().isEmpty()) cmdHardwareList_ItemClick(1);
    } else if (button == cmdStartFile) {
        panels->setCurrentWidget(frmStartupFile);
    } else if (button == cmdMidi) {
        panels->setCurrentWidget(frmMidi);
        fillMidiDeviceList();
    } else if (button == cmdVideoPlayback) {
        // No page is selected in this branch, so the blank one set by hideAllSections stays behind
        // whatever the scheduler opens.
        shell().scheduler().clkVideoOptions_Click();
    } else if (button == cmdHardware) {
        panels->setCurrentWidget(frmHardware);
        showHardwareSection();
    } else if (button == cmdDualView) {
        panels->setCurrentWidget(frmDualView);
        // setChecked emits toggled when the state differs, so the setters connected in
        // makeDualViewPanel can be called with the value just read. Anything added to those
        // setters also runs on merely showing this section.
        chkDualView->setChecked(options::dualViewStored());
        chkConsoleOne->setChecked(options::oneConsoleStored());
    } else if (button == cmdRemote) {
        panels->setCurrentWidget(frmWebServer);
        // Must precede the address, which is built from this field's text: a port of 8080 gives an
        // address ending in :8080. Setting a different text also emits textChanged and so reaches
        // options::portTextChanged.
        txtPortNumber->setText(options::storedPort());
        if (options::webServerStored()) {
            chkEnableWebServer->setChecked(true);
            lblWebAdress->setText(QStringLiteral("http://") + shell().control().getIP() + QLatin1Char(':') +
                                  txtPortNumber->text());
        } else {
            chkEnableWebServer->setChecked(false);
        }
    }
}

// ---- Password -------------------------------------------------------------------------

QWidget* Options::makePasswordPanel() {
    QVBoxLayout* body;
    QWidget* p = panel(QStringLiteral("FrmPasswords"), QStringLiteral("Usermode And Password "), body);
    cmbSelectMode = new QComboBox;
    cmbSelectMode->setObjectName(QStringLiteral("cmbSelectMode"));
    cmdChangePassword = new QPushButton(QStringLiteral("Change Password"));
    body->addWidget(cmbSelectMode);
    body->addWidget(cmdChangePassword);
    body->addWidget(note(QStringLiteral(
        "In \"User Only\" mode saving is disabled, so that a user cannot save changes to the show or to sequences. "
        "Use this mode where the programmer will not be running the console.")));
    body->addStretch();
    // The handler gets the entry's text, not its index, so reordering the modes in the constructor
    // does not change what is requested.
    connect(cmbSelectMode, &QComboBox::activated, this,
            [this](int index) { cmbSelectMode_Click(cmbSelectMode->itemText(index)); });
    connect(cmdChangePassword, &QPushButton::clicked, this, &Options::cmdChangePassword_Click);
    return p;
}

// The list already shows the new choice when this runs. activated is also emitted when the same
// entry is picked again, so changeMode can be asked for the mode already in force.
void Options::cmbSelectMode_Click(const QString& chosen) {
    UserModes& modes = shell().engine<UserModes>();
    // A refused code leaves the mode in force, and the list shows that one.
    if (!modes.changeMode(chosen)) cmbSelectMode->setCurrentText(modes.userMode);
}

void Options::cmdChangePassword_Click() { shell().engine<UserModes>().changePassword(); }

// ---- DMX Refresh ----------------------------------------------------------------------

QWidget* Options::makeRefreshPanel() {
    QVBoxLayout* body;
    QWidget* p = panel(QStringLiteral("frmDmxRefresh"), QStringLiteral("DMX Refresh Rate"), body);
    List1 = new QListWidget;
    List1->setObjectName(QStringLiteral("List1"));
    fixitcombo = new QComboBox;
    fixitcombo->setObjectName(QStringLiteral("fixitcombo"));
    cmdSetDMXTimingRefresh = new QPushButton(QStringLiteral("DMX time"));
    body->addWidget(List1);
    body->addWidget(fixitcombo);
    body->addWidget(cmdSetDMXTimingRefresh);
    // Item views receive mouse events on their viewport, so a filter on List1 itself would not see
    // the releases that apply a rate.
    List1->viewport()->installEventFilter(this);
    connect(List1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { List1_ItemCheck(List1->row(item)); });
    // toInt reverses the QString::number used when the constructor selects the current timing, so
    // the entries have to stay plain whole numbers. Other text would pass 0.
    connect(fixitcombo, &QComboBox::activated, this,
            [this](int index) { options::chooseTiming(fixitcombo->itemText(index).toInt()); });
    connect(cmdSetDMXTimingRefresh, &QPushButton::clicked, this, &Options::cmdSetDMXTiming_Click);
    return p;
}

// Makes the check boxes act as a single choice: with row 0 checked, checking row 2 clears row 0.
// Clearing a box returns early, so the operator can leave no row checked.
void Options::List1_ItemCheck(int row) {
    QListWidgetItem* changed = List1->item(row);
    if (!changed || changed->checkState() != Qt::Checked) return;
    // Without the blocker, each box cleared below would emit itemChanged and call this method
    // again.
    const QSignalBlocker quiet(List1);
    for (int i = 0; i < List1->count(); ++i)
        if (i != row) List1->item(i)->setCheckState(Qt::Unchecked);
}

// With no current row an empty string is passed on, so options::applyDmxRefreshRate has to cope
// with one.
void Options::applyDmxRefreshRate() {
    QListWidgetItem* item = List1->currentItem();
    options::applyDmxRefreshRate(item ? item->text() : QString());
}

// Watches two widgets: a mouse release over the rate list applies the rate, and a double click on
// the start-up path opens the file choice. The base call returns false, so both events still reach
// their widgets.
bool Options::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before the list handles the release, but the press has already made the row
    // current, so the row just clicked is the one applied. A release over empty space applies the
    // current row again.
    if (event->type() == QEvent::MouseButtonRelease && watched == List1->viewport()) applyDmxRefreshRate();
    if (event->type() == QEvent::MouseButtonDblClick && watched == Text2) SelectStartup_Click();
    return QWidget::eventFilter(watched, event);
}

// ---- Start Show -----------------------------------------------------------------------

QWidget* Options::makeStartupPanel() {
    QVBoxLayout* body;
    QWidget* p = panel(QStringLiteral("frmStartupFile"), QStringLiteral("Startup Show File"), body);
    Text2 = new QLineEdit;
    Text2->setObjectName(QStringLiteral("Text2"));
    // The path cannot be typed. It changes through SelectStartup_Click, so the field shows a path
    // that chooseStartupShow accepted or the one loaded at opening.
    Text2->setReadOnly(true);
    Text2->installEventFilter(this);
    SelectStartup = new QPushButton(QStringLiteral("Select Start File"));
    body->addWidget(Text2);
    body->addWidget(SelectStartup);
    body->addStretch();
    connect(SelectStartup, &QPushButton::clicked, this, &Options::SelectStartup_Click);
    return p;
}

// Reached from the button and from a double click on Text2. The dialog's result is passed on
// unchecked, so chooseStartupShow decides whether it counts, and the field keeps its old text when
// it declines.
void Options::SelectStartup_Click() {
    FileDialogRequest request;
    request.folder = shell().programPath(QStringLiteral("Configurations"));
    request.fileName = QStringLiteral("*.YCF");
    request.filter = QStringLiteral("Shows (*.YCF *.ycf)");
    const QString chosen = shell().prompts().openFileName(request);
    if (options::chooseStartupShow(chosen)) {
        Text2->setText(chosen);
        Text2->setToolTip(chosen);
    }
}

// ---- MIDI -----------------------------------------------------------------------------

QWidget* Options::makeMidiPanel() {
    QVBoxLayout* body;
    QWidget* p = panel(QStringLiteral("frmMidi"), QStringLiteral("MIDI Input Settings"), body);
    cmdSelectMidi = new QToolButton;
    cmdSelectMidi->setObjectName(QStringLiteral("cmdSelectMidi"));
    cmdSelectMidi->setText(QStringLiteral("Midi In Device List"));
    cmdSelectMidi->setPopupMode(QToolButton::InstantPopup);
    // setMenu does not take ownership, so the button is given as the menu's parent to have the two
    // deleted together.
    midiMenu = new QMenu(cmdSelectMidi);
    cmdSelectMidi->setMenu(midiMenu);
    body->addWidget(cmdSelectMidi);
    body->addStretch();
    return p;
}

// Rebuilds the menu on each visit to the section, clearing it first so that entries do not pile
// up. The general caption stands unless one of the entries is the connected device.
void Options::fillMidiDeviceList() {
    midiMenu->clear();
    cmdSelectMidi->setText(QStringLiteral("Midi In Device List"));
    const QString connected = options::connectedMidiDevice();
    for (const QString& entry : options::midiEntries()) {
        // The handler keeps the entry itself, not the caption made from it, so chooseMidiDevice
        // receives the same text that midiEntries supplied.
        midiMenu->addAction(wholeCaptions::asWritten(entry), this, [this, entry] { cmdSelectMidi_ItemClick(entry); });
        if (entry == connected) cmdSelectMidi->setText(wholeCaptions::asWritten(entry));
    }
}

void Options::cmdSelectMidi_ItemClick(const QString& entry) {
    cmdSelectMidi->setText(wholeCaptions::asWritten(entry));
    options::chooseMidiDevice(entry);
}

// ---- Hardware -------------------------------------------------------------------------

QWidget* Options::makeHardwarePanel() {
    QVBoxLayout* body;
    QWidget* p = panel(QStringLiteral("frmHardware"), QStringLiteral("DMX Hardware"), body);
    cmdHardwareList = new QToolButton;
    cmdHardwareList->setObjectName(QStringLiteral("cmdHardwareList"));
    cmdHardwareList->setText(QStringLiteral("DMX Hardware List"));
    cmdHardwareList->setPopupMode(QToolButton::InstantPopup);
    hardwareMenu = new QMenu(cmdHardwareList);
    cmdHardwareList->setMenu(hardwareMenu);
    // Refills the menu just before it opens, so it lists the interfaces known at that moment and
    // not those from when the section was shown.
    connect(hardwareMenu, &QMenu::aboutToShow, this, &Options::cmdHardwareList_Dropdown);

    // Placeholder texts, shown until an interface is selected and interfaceStateChanged replaces
    // them.
    txtSerialNumber = new QLineEdit(QStringLiteral("000000000"));
    txtSerialNumber->setReadOnly(true);
    txtUniverse = new QLineEdit(QStringLiteral("01"));
    txtUniverse->setObjectName(QStringLiteral("txtUniverse"));
    udUniverseUp = new QToolButton;
    udUniverseUp->setArrowType(Qt::UpArrow);
    udUniverseDown = new QToolButton;
    udUniverseDown->setArrowType(Qt::DownArrow);
    connect(udUniverseUp, &QToolButton::clicked, this, [this] { UdUniverse_Change(+1); });
    connect(udUniverseDown, &QToolButton::clicked, this, [this] { UdUniverse_Change(-1); });

    cmdApply = new QPushButton(QStringLiteral("Apply Universe Number"));
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    cmdReDetectHardware = new QPushButton(QStringLiteral("Detect DMX"));
    cmdSetDMXTiming = new QPushButton(QStringLiteral("DMX time"));
    chkEnableArtNet = new QCheckBox(QStringLiteral("Enable Artnet Output"));

    auto* grid = new QGridLayout;
    grid->addWidget(cmdHardwareList, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Serial Number")), 1, 0);
    grid->addWidget(txtSerialNumber, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Assigned Universe")), 2, 0);
    grid->addWidget(txtUniverse, 2, 1);
    auto* updown = new QVBoxLayout;
    updown->addWidget(udUniverseUp);
    updown->addWidget(udUniverseDown);
    grid->addLayout(updown, 2, 2);
    body->addLayout(grid);
    body->addWidget(cmdApply);
    body->addWidget(cmdReDetectHardware);
    body->addWidget(cmdSetDMXTiming);
    body->addWidget(chkEnableArtNet);
    body->addStretch();

    connect(cmdApply, &QPushButton::clicked, this, [this] { interfaces.apply(txtUniverse->text()); });
    connect(cmdReDetectHardware, &QPushButton::clicked, this, [this] { interfaces.detectAgain(); });
    connect(cmdSetDMXTiming, &QPushButton::clicked, this, &Options::cmdSetDMXTiming_Click);
    // toggled also fires when showHardwareSection loads the stored choice and that differs from
    // the box, so setArtNet is not limited to the operator's clicks.
    connect(chkEnableArtNet, &QCheckBox::toggled, this, [this](bool on) { interfaces.setArtNet(on); });
    return p;
}

void Options::showHardwareSection() {
    cmdHardwareList_Dropdown();
    // Runs on each visit, so an interface picked earlier gives way to the first in the list when
    // the section is shown again.
    if (!interfaces.entries().isEmpty()) cmdHardwareList_ItemClick(1);
    chkEnableArtNet->setChecked(options::artNetStored());
}

// Entries are indexed from 0 but chosen by positions from 1, so entries[0] calls
// cmdHardwareList_ItemClick(1). The handlers hold positions, not names, so the menu must be
// rebuilt when the entries change.
void Options::cmdHardwareList_Dropdown() {
    hardwareMenu->clear();
    const QStringList entries = interfaces.entries();
    for (int i = 0; i < entries.size(); ++i)
        hardwareMenu->addAction(entries[i], this, [this, i] { cmdHardwareList_ItemClick(i + 1); });
}

// position counts from 1. When choose turns it down, the fields keep showing what they showed
// before.
void Options::cmdHardwareList_ItemClick(int position) {
    if (!interfaces.choose(position)) return;
    interfaceStateChanged();
}

// Copies the state of interfaces into the widgets. With nothing selected just the list caption is
// reset, and the serial number and universe keep their last text. The mark on Apply follows
// applyPending in both cases.
void Options::interfaceStateChanged() {
    if (interfaces.hasSelection()) {
        cmdHardwareList->setText(interfaces.selectedSerialNumber);
        txtSerialNumber->setText(interfaces.selectedSerialNumber);
        txtUniverse->setText(QString::number(interfaces.selectedUniverse));
    } else {
        cmdHardwareList->setText(QStringLiteral("DMX Hardware List"));
    }
    setMark(cmdApply, interfaces.applyPending ? pendingMark : 0);
}

// Steps the typed number and holds it between 1 and 99: 09 up gives 10, 99 up stays 99, and 01
// down stays 01. Text that is not a number counts as 0, so either arrow gives 01. The result is
// shown with two digits.
void Options::UdUniverse_Change(int step) {
    const int value = std::clamp(txtUniverse->text().toInt() + step, 1, 99);
    txtUniverse->setText(QString::number(value).rightJustified(2, QLatin1Char('0')));
    // Stepping does not assign the universe. It tells interfaces and marks the button, and the
    // number is sent when Apply passes the field's text on.
    interfaces.universeStepped();
    setMark(cmdApply, pendingMark);
}

// Shared by the DMX time buttons on the refresh and hardware panels. position is meaningful only
// when timingInterface returns true, so nothing is shown otherwise.
void Options::cmdSetDMXTiming_Click() {
    int32_t position = 0;
    if (interfaces.timingInterface(&position)) shell().output().showDmxTimingOf(position);
}

// ---- Dual View ------------------------------------------------------------------------

QWidget* Options::makeDualViewPanel() {
    QVBoxLayout* body;
    QWidget* p = panel(QStringLiteral("frmDualView"), QStringLiteral("Dual View"), body);
    chkConsoleOne = new QCheckBox(QStringLiteral("Console ONE Mode"));
    chkDualView = new QCheckBox(QStringLiteral("Enable Dual Monitor View"));
    body->addWidget(chkConsoleOne);
    body->addWidget(note(QStringLiteral(
        "Will Have to reboot to take effect. This may change Windows settings for your entire computer, Expert Use Only!")));
    body->addWidget(chkDualView);
    body->addWidget(note(QStringLiteral("This Option allows the Playback Screen to be displayed on a second Screen, if it "
                                        "is available on your current PC.")));
    body->addWidget(note(QStringLiteral("Both Monitors should be the same resolution for best results.")));
    body->addStretch();
    // Both boxes pass their state on at once through toggled, whether the operator or showSection
    // changed it.
    connect(chkConsoleOne, &QCheckBox::toggled, this, [](bool on) { options::setOneConsole(on); });
    connect(chkDualView, &QCheckBox::toggled, this, [](bool on) { options::setDualView(on); });
    return p;
}

// ---- Web Server -----------------------------------------------------------------------

QWidget* Options::makeWebPanel() {
    QVBoxLayout* body;
    QWidget* p = panel(QStringLiteral("frmWebServer"), QStringLiteral("Web Server"), body);
    chkEnableWebServer = new QCheckBox(QStringLiteral("Enable Web Server"));
    txtPortNumber = new QLineEdit;
    txtPortNumber->setObjectName(QStringLiteral("txtPortNumber"));
    // A read-only edit field in place of a label lets the operator select and copy the address.
    lblWebAdress = new QLineEdit;
    lblWebAdress->setObjectName(QStringLiteral("lblWebAdress"));
    lblWebAdress->setReadOnly(true);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Port Number")), 0, 0);
    grid->addWidget(txtPortNumber, 0, 1);
    body->addWidget(chkEnableWebServer);
    body->addLayout(grid);
    body->addWidget(lblWebAdress);
    body->addWidget(note(QStringLiteral("Enable the WebServer then enter the address below into your web browser. If you "
                                        "cannot connect enter a different port number and try again.")));
    body->addStretch();
    // Only the operator's click starts or stops the server; showing the
    // stored choice does not.
    connect(chkEnableWebServer, &QCheckBox::clicked, this, &Options::chkEnableWebServer_MouseUp);
    // textChanged fires for each keystroke and also when code sets a different text, so
    // portTextChanged sees unfinished numbers and an empty field as well.
    connect(txtPortNumber, &QLineEdit::textChanged, this, [](const QString& text) { options::portTextChanged(text); });
    return p;
}

// The box has already changed when clicked arrives, so isChecked is the state being asked for. An
// empty portText means the typed port stays, while the address is replaced in any case, even by an
// empty one.
void Options::chkEnableWebServer_MouseUp() {
    const auto state = options::setWebServer(chkEnableWebServer->isChecked(), txtPortNumber->text());
    if (!state.portText.isEmpty()) txtPortNumber->setText(state.portText);
    lblWebAdress->setText(state.address);
}

void Options::closeEvent(QCloseEvent* event) {
    // Taken before the base handler and the unload call, while the window still has the place the
    // operator gave it.
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"));
    QWidget::closeEvent(event);
    // Kept last because it is handed this window for unloading. Code that uses members belongs
    // above it.
    unloadAfterClose(this);
}
