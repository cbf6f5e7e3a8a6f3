/*
 * Edits the event table of the DMX input engine and chooses the interfaces it listens to. A click
 * on a cell picks an editor by column and by the event type in column 0; the answer is written
 * with setCell and the grid is filled again from the engine's rows. Changes made by the engine
 * arrive through onChanged, which redraws list and table. Grid rows count from 0 and the engine's
 * cell calls from 1, hence the many row + 1. Closing the window stops input and queues its
 * unloading.
 */
#include "control/ui/frmDmxInput.h"

#include "control/dmxInput.h"
#include "platform/prompts.h"
#include "shell/numberText.h"
#include "shell/services/outputService.h"
#include "shell/shell.h"
#include "shell/ui/windowRegistry.h"
#include "shell/ui/twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
// These two are compared with the text in column 0, so they must match the stored event type
// letter for letter.
const QString patchType = QStringLiteral("Patch 1 To 1");
const QString sequenceType = QStringLiteral("Sequence Shortcut");
const QString numberMessage = QStringLiteral("Please enter numberical value above 0 or below 512");

// The entries of a shortcut table that hold a sequence, in slot order.
QStringList filledSlots(const QStringList& table, int last) {
    // Slot 0 is skipped, and a table shorter than last ends the loop early. Entries of blanks are
    // left out, so a position in the result is no slot number: with names in slots 1 and 3 and
    // blanks in 2, slot 3 comes out at index 1.
    QStringList out;
    for (int i = 1; i <= last && i < table.size(); ++i)
        if (!table[i].trimmed().isEmpty()) out << table[i];
    return out;
}
} // namespace

// Builds the widgets, connects them, hooks the engine's callback and loads last, because Form_Load
// fills widgets that must exist by then.
frmDmxInput::frmDmxInput(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmDmxInput"));
    setWindowTitle(QStringLiteral("Dmx Input"));
    auto* layout = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("File"));
    openProfile = file->addAction(QStringLiteral("Open Dmx Input Profile"));
    saveProfile = file->addAction(QStringLiteral("Save Dmx Input Profile"));
    closeMe = file->addAction(QStringLiteral("Close DMX input"));
    QMenu* edit = menus->addMenu(QStringLiteral("Edit"));
    insertEvent = edit->addAction(QStringLiteral("Insert Event"));
    addEvent = edit->addAction(QStringLiteral("Add Event"));
    removeEvent = edit->addAction(QStringLiteral("Remove Event"));
    clearAll = edit->addAction(QStringLiteral("Clear All"));
    layout->setMenuBar(menus);

    lstDmxDevices = new QListWidget(this);
    // Each click switches one interface on or off, so several can be chosen without a modifier
    // key.
    lstDmxDevices->setSelectionMode(QAbstractItemView::MultiSelection);
    cmdActivate = new QPushButton(QStringLiteral("Start DMX Input"), this);
    cmdActivate->setObjectName(QStringLiteral("cmdActivate"));
    lblInstuctions = new QLabel(
        QStringLiteral("Select the interface(s) To use as input devices above and press the start DMX input button."), this);
    lblInstuctions->setWordWrap(true);
    flxgrdScheduleGrid = new QTableWidget(1, 5, this);
    flxgrdScheduleGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flxgrdScheduleGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    flxgrdScheduleGrid->verticalHeader()->hide();
    // The two editors float over the chosen cell of the grid.
    Combo1 = new QComboBox(flxgrdScheduleGrid->viewport());
    Combo1->setEditable(true);
    Combo1->hide();
    Text1 = new QLineEdit(flxgrdScheduleGrid->viewport());
    Text1->hide();

    layout->addWidget(lstDmxDevices);
    layout->addWidget(cmdActivate);
    layout->addWidget(lblInstuctions);
    layout->addWidget(flxgrdScheduleGrid, 1);

    connect(openProfile, &QAction::triggered, this, &frmDmxInput::clkOpenDmxInputProfile_Click);
    connect(saveProfile, &QAction::triggered, this, &frmDmxInput::clkSaveDmxInputProfile_Click);
    connect(closeMe, &QAction::triggered, this, &frmDmxInput::clkCloseMe_Click);
    connect(insertEvent, &QAction::triggered, this, &frmDmxInput::clkInsertEvent_Click);
    connect(addEvent, &QAction::triggered, this, &frmDmxInput::clkAddEvent_Click);
    connect(removeEvent, &QAction::triggered, this, &frmDmxInput::clkRemoveEvent_Click);
    connect(clearAll, &QAction::triggered, this, &frmDmxInput::clkClearAll_Click);
    connect(cmdActivate, &QPushButton::clicked, this, &frmDmxInput::cmdActivate_Click);
    connect(flxgrdScheduleGrid, &QTableWidget::cellClicked, this, &frmDmxInput::flxgrdScheduleGrid_Click);
    // activated fires for a choice by the user, not for setCurrentIndex, so filling the list in
    // flxgrdScheduleGrid_Click writes nothing to the table.
    connect(Combo1, &QComboBox::activated, this, [this](int index) { Combo1_Click(Combo1->itemText(index)); });
    // Unlike activated above, textChanged also fires for setText in code, so opening the editor on
    // a filled cell runs Text1_Change too.
    connect(Text1, &QLineEdit::textChanged, this, &frmDmxInput::Text1_Change);
    connect(Text1, &QLineEdit::returnPressed, this, &frmDmxInput::Text1_Return);
    // Rewrites the engine's flags in list order, one for each line. showList() blocks this signal
    // while it sets the selection from those same flags.
    connect(lstDmxDevices, &QListWidget::itemSelectionChanged, this, [this] {
        std::vector<bool>& selected = engine().selected;
        selected.assign(size_t(lstDmxDevices->count()), false);
        for (int i = 0; i < lstDmxDevices->count(); ++i) selected[size_t(i)] = lstDmxDevices->item(i)->isSelected();
    });
    // The callback holds this window, so the destructor has to clear it.
    engine().onChanged = [this] {
        showList();
        showTable();
    };
    Form_Load();
}

// Uses loadedEngine, which may give null, so that closing down does not create an engine just to
// stop it. Without a shell there is nothing to detach from.
frmDmxInput::~frmDmxInput() {
    if (!hasShell()) return;
    if (DmxInput* e = shell().loadedEngine<DmxInput>()) {
        // Input ends with the window; the interfaces stay as they are.
        e->stopListening();
        e->onChanged = nullptr;
    }
}

DmxInput& frmDmxInput::engine() { return shell().engine<DmxInput>(); }

void frmDmxInput::Form_Load() {
    DmxInput& e = engine();
    e.listDmxDevices();
    setGridHeaders(false);
    // With no interface listed, the output service is asked to open them and the list is read once
    // more; a second empty result is simply shown.
    if (e.lines.isEmpty()) {
        shell().output().openDmxInterfaces();
        e.listDmxDevices();
    }
    showList();
    showTable();
}

// Sets titles and widths for the whole grid, not for one row, so they follow the row last worked
// on. For a patch, columns 2 to 4 change from threshold, channel and playback to start channel,
// end channel and input start. Widths are given in twips and divided down to pixels.
void frmDmxInput::setGridHeaders(bool patch) {
    struct Title { const char* text; int twips; };
    static const Title events[5] = {{"Event Type", 2000}, {"Event To Execute ", 3850}, {"Threshold", 1000},
                                    {"Channel", 900}, {"Playback", 1000}};
    static const Title patches[5] = {{"Event Type", 2000}, {"Not Apllicable ", 3550}, {"Start Channel", 1075},
                                     {"End Channel", 1075}, {"Input Start", 1050}};
    const Title* titles = patch ? patches : events;
    QStringList labels;
    for (int c = 0; c < 5; ++c) {
        labels << QString::fromLatin1(titles[c].text);
        flxgrdScheduleGrid->setColumnWidth(c, titles[c].twips / twips::perPixel);
    }
    flxgrdScheduleGrid->setHorizontalHeaderLabels(labels);
}

void frmDmxInput::showList() {
    DmxInput& e = engine();
    // Without the blocker the selection handler would overwrite the flags being read. With flags
    // true, false, true on a fresh list, selecting item 0 would store true, false, false, and item
    // 2 would be lost.
    const QSignalBlocker quiet(lstDmxDevices);
    // Items are made anew when the number of lines differs; otherwise the existing ones get their
    // new text.
    if (lstDmxDevices->count() != e.lines.size()) {
        lstDmxDevices->clear();
        lstDmxDevices->addItems(e.lines);
    }
    for (int i = 0; i < e.lines.size(); ++i) {
        QListWidgetItem* item = lstDmxDevices->item(i);
        item->setText(e.lines[i]);
        // A line beyond the end of the flags counts as not selected.
        item->setSelected(size_t(i) < e.selected.size() && e.selected[size_t(i)]);
    }
    const bool on = e.running();
    // The style rule finds the button by its object name, so it depends on the setObjectName in
    // the constructor.
    cmdActivate->setStyleSheet(on ? QStringLiteral("QPushButton#cmdActivate { background-color: #FF0000; }")
                                  : QStringLiteral("QPushButton#cmdActivate { background-color: #E0E0E0; }"));
}

// Creates missing cell items and reuses the others, so afterwards each cell has the item that
// placeEditor asks for.
void frmDmxInput::showTable() {
    DmxInput& e = engine();
    filling = true;
    flxgrdScheduleGrid->setRowCount(int(e.rows.size()));
    for (int r = 0; r < int(e.rows.size()); ++r)
        for (int c = 0; c < 5; ++c) {
            QTableWidgetItem* item = flxgrdScheduleGrid->item(r, c);
            if (!item) flxgrdScheduleGrid->setItem(r, c, item = new QTableWidgetItem);
            item->setText(e.rows[size_t(r)].cells[size_t(c)]);
        }
    filling = false;
    // Pulls the current row back after rows have gone: row 4 with 3 rows left becomes row 2.
    currentRow = std::clamp(currentRow, 0, int(e.rows.size()) - 1);
}

// ---- Editors over the grid ------------------------------------------------------------

void frmDmxInput::placeEditor(QWidget* editor) {
    // visualItemRect gives viewport coordinates, which fit because both editors are children of
    // the viewport. A narrow or low cell still gets an editor of at least 60 by 20 pixels.
    const QRect cell = flxgrdScheduleGrid->visualItemRect(flxgrdScheduleGrid->item(currentRow, currentColumn));
    editor->setGeometry(cell.left(), cell.top(), std::max(cell.width(), 60), std::max(cell.height(), 20));
    editor->show();
    editor->raise();
    editor->setFocus();
}

// Hides the other editor first, so the two do not lie over the grid together; showTextEditor does
// the same the other way round.
void frmDmxInput::showComboEditor() {
    Text1->hide();
    placeEditor(Combo1);
}

void frmDmxInput::showTextEditor() {
    Combo1->hide();
    placeEditor(Text1);
}

// Column 0 offers the event types, columns 2 to 4 take a number, and column 1 depends on the type
// already in the row: a list of names, a file dialog or a fixed entry.
void frmDmxInput::flxgrdScheduleGrid_Click(int row, int column) {
    DmxInput& e = engine();
    // Text1_Return also calls this with a cell it has worked out, so the range is tested before
    // anything is indexed.
    if (row < 0 || row >= int(e.rows.size()) || column < 0 || column > 4) return;
    // Set before an editor opens: Text1->setText below runs Text1_Change, which writes to the cell
    // these two name.
    currentRow = row;
    currentColumn = column;
    flxgrdScheduleGrid->setCurrentCell(row, column);
    const QString type = e.cell(row + 1, 0);
    if (column == 0) {
        Combo1->clear();
        Combo1->addItems(DmxInput::eventTypes());
        Combo1->setCurrentIndex(0);
        showComboEditor();
        return;
    }
    if (column >= 2) {
        showTextEditor();
        // The editor gets the cell's text; a text that is no valid number
        // is refused at once, and the cell keeps it.
        Text1->setText(e.cell(row + 1, column));
        return;
    }
    const ChannelModel& m = shell().state;
    auto offer = [this](const QStringList& items) {
        Combo1->clear();
        Combo1->addItems(items);
        // An empty list gets index -1, which means no current entry.
        Combo1->setCurrentIndex(items.isEmpty() ? -1 : 0);
        showComboEditor();
        setGridHeaders(false);
    };
    if (type == sequenceType) {
        offer(filledSlots(m.masterShortcutFiles, 511));
    } else if (type == QLatin1String("DMX-Pilot Shortcut")) {
        offer(filledSlots(m.dmxPilotShortcutFiles, 511));
    } else if (type == QLatin1String("Multi-Chaser Shortcut")) {
        // Slot n of the multi-chaser names stands at entry n - 1.
        QStringList names;
        for (const QString& name : m.tables.multiChaseNames)
            if (!name.trimmed().isEmpty()) names << name;
        offer(names);
    } else if (type == QLatin1String("Load Schedule") || type == QLatin1String("Start Media File")) {
        // These types take a file instead of a list entry. A cancelled dialog gives an empty name
        // and leaves the cell as it was.
        Combo1->hide();
        const bool schedule = type == QLatin1String("Load Schedule");
        FileDialogRequest ask;
        ask.folder = shell().programFolder();
        ask.title = schedule ? QStringLiteral("Select Schedule File") : QStringLiteral("Select Media File");
        ask.filter = schedule ? QStringLiteral("(*.ysc) MIDI Schedule files (*.ysc)")
                              : QStringLiteral("Media files (*.mp3 *.mpg *.avi *.wav *.mid);;WAVE files (*.wav);;"
                                               "MP3 Files (*.mp3);;All Files (*)");
        const QString picked = shell().prompts().openFileName(ask);
        if (!picked.isEmpty()) {
            e.setCell(row + 1, 1, picked);
            if (schedule) flxgrdScheduleGrid->setToolTip(picked);
            showTable();
        }
        setGridHeaders(false);
    } else {
        // Any other type, the patch among them, has nothing to choose in column 1. The headings
        // are not touched here, so a patch keeps its own.
        Combo1->clear();
        Combo1->addItem(QStringLiteral("Not Applicable"));
        Combo1->setCurrentIndex(0);
        showComboEditor();
    }
}

void frmDmxInput::Combo1_Click(const QString& picked) {
    DmxInput& e = engine();
    const int row = currentRow + 1;
    // Every pick on a shortcut row resets its playback and threshold.
    if (e.cell(row, 0) == sequenceType) {
        e.setCell(row, 4, QStringLiteral("1"));
        e.setCell(row, 2, QStringLiteral("128"));
    }
    // Written after the type test above, which therefore saw the old type when column 0 is being
    // changed. A row just turned into a sequence shortcut gets playback 1 and threshold 128 once a
    // sequence is picked in column 1.
    e.setCell(row, currentColumn, picked);
    // Reads the type again, now including the pick, so choosing the patch type switches the
    // headings at once.
    setGridHeaders(e.cell(row, 0) == patchType);
    Combo1->hide();
    showTable();
}

// Runs at each keystroke and stores the text itself, not the number: typing 128 stores 1, 12 and
// then 128.
void frmDmxInput::Text1_Change() {
    if (Text1->isHidden() && Text1->text().isEmpty()) return;
    const QString text = Text1->text();
    const double value = numberText::leadingValue(text);
    // Whole channel numbers 1 to 512 only: 512.9 would round past the last.
    const double whole = std::nearbyint(value);
    // Both tests use the number, one before and one after rounding: 0.4 is above 0 but rounds to 0
    // and is refused.
    if (value > 0 && whole >= 1 && whole <= DmxInput::inputChannels) {
        engine().setCell(currentRow + 1, currentColumn, text);
        showTable();
        return;
    }
    // An emptied editor is a step in typing, not an error; the cell keeps its last accepted text.
    if (text.isEmpty()) return;
    {
        // Cleared quietly, so this handler is not entered again; the blocker ends before the
        // message box opens.
        const QSignalBlocker quiet(Text1);
        Text1->clear();
    }
    shell().prompts().messageBox(numberMessage);
}

// Steps from column 2 to 3 to 4. From row 0, column 4 it adds an event and goes on to row 1,
// column 0, where the type list opens. The event is added before the move, so that the new row can
// pass the range test.
void frmDmxInput::Text1_Return() {
    if (currentColumn < 4) {
        ++currentColumn;
    } else {
        engine().addEvent();
        currentColumn = 0;
        ++currentRow;
    }
    flxgrdScheduleGrid_Click(currentRow, currentColumn);
}

// ---- Menus ----------------------------------------------------------------------------

void frmDmxInput::clkAddEvent_Click() {
    engine().addEvent();
    // The list belongs to the cell clicked before, so it is put away when the rows change.
    Combo1->hide();
}

void frmDmxInput::clkInsertEvent_Click() { engine().insertEvent(currentRow + 1); }

void frmDmxInput::clkRemoveEvent_Click() {
    // Takes the grid's own current row, not the member currentRow. With no current cell the grid
    // gives -1, and the engine is asked for row 0.
    const int selectedRow = flxgrdScheduleGrid->currentRow() + 1;
    if (!engine().removeEvent(selectedRow)) shell().prompts().messageBox(QStringLiteral(" First Row cannot be removed"));
    Combo1->hide();
}

void frmDmxInput::clkClearAll_Click() {
    engine().clearAll();
    // The patch titles may still be showing from a row that has now gone.
    setGridHeaders(false);
    Combo1->hide();
}

void frmDmxInput::loadDmxInputProfile(const QString& fileName) {
    QString path = fileName;
    if (path.isEmpty()) {
        FileDialogRequest ask;
        ask.title = QStringLiteral("Open Dmx Input Profile");
        ask.folder = shell().programFolder();
        ask.fileName = QStringLiteral("*.YDI");
        ask.filter = QStringLiteral("(*.YDI) (*.YDI *.ydi)");
        path = shell().prompts().openFileName(ask);
        // A cancelled dialog ends quietly, without a message.
        if (path.isEmpty()) return;
    }
    QString error;
    if (!engine().loadDmxInputProfile(path, &error))
        shell().prompts().messageBox(QStringLiteral("Error opening file ") + path + QStringLiteral(": ") + error);
}

void frmDmxInput::clkSaveDmxInputProfile_Click() {
    FileDialogRequest ask;
    ask.title = QStringLiteral("Save DmxInput Profile");
    ask.folder = shell().programFolder();
    ask.fileName = QStringLiteral("*.YDI");
    ask.filter = QStringLiteral("(*.YDI) (*.YDI *.ydi)");
    QString path = shell().prompts().saveFileName(ask);
    if (path.isEmpty()) return;
    // A name typed without an ending gets one: "show" becomes "show.YDI", while "show.old" stays
    // as it is.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".YDI");
    QString error;
    if (!engine().saveDmxInputProfile(path, &error)) shell().prompts().messageBox(QStringLiteral("Error saving file ") + error);
}

void frmDmxInput::cmdActivate_Click() { engine().cmdActivate_Click(); }

void frmDmxInput::clkCloseMe_Click() { close(); }

// Input stops at once, but the window is destroyed later, when its close event has been dealt
// with.
void frmDmxInput::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    engine().stopListening();
    // Unloaded right after its close, so the next use starts afresh.
    QPointer<frmDmxInput> closed(this);
    // The application is the timer's context because this window may be gone before it fires,
    // which the QPointer then shows. A window shown again meanwhile, or no longer the registered
    // one, is left alone.
    QTimer::singleShot(0, QCoreApplication::instance(), [closed] {
        if (closed && !closed->isVisible() && hasShell() && loadedForm<frmDmxInput>() == closed.data())
            unloadForm<frmDmxInput>();
    });
}
