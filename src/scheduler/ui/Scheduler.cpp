/*
 * Shows the schedule engine's rows, clocks and button colours in a tool window, and turns clicks,
 * menu choices, dropped files and keys into engine calls. The engine holds the rows: mirror copies
 * them into the table, and edits go back through engine.setCell, not through table items. One
 * combo box and one masked time field, both children of the grid's viewport, edit the cell that
 * editRow and editColumn name. Engine row 0 holds the headers, so table row 0 is engine row 1.
 * Closing unloads the engine's schedule, and the next show sets the window up again.
 */
#include "scheduler/ui/Scheduler.h"

#include "platform/mediaPlayer.h"
#include "platform/prompts.h"
#include "platform/tickTimer.h"
#include "scheduler/eventEngine.h"
#include "scheduler/mediaWindowEngine.h"
#include "scheduler/schedulerSubsystem.h"
#include "scheduler/ui/frmMediaPlayer.h"
#include "scheduler/ui/frmTimeLine.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"
#include "shell/services/schedulerService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"
#include "shell/ui/shortcutKeys.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/tableColumns.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>

using namespace scheduleText;

namespace {
// The object name is more than a label: paint builds its style selector from it, so a button's
// name must be set and unique for its colour to reach that button alone.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    return b;
}
// The schedule's tick mirrors the window many times a second: a face is
// set only when its colour changed.
void paint(QWidget* w, int32_t bgr) {
    // A negative colour means none: the empty sheet gives the button its usual look back.
    // Otherwise red sits in the low byte, so 0x0000FF paints pure red and 0xFF0000 pure blue.
    if (bgr < 0) return miscGlobalFunctions::setStyleSheetIfChanged(w, QString());
    const QColor c(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    miscGlobalFunctions::setStyleSheetIfChanged(w, QStringLiteral("QPushButton#%1 { background-color: %2; color: %3; }")
                                                       .arg(w->objectName(), c.name(), wholeCaptions::readableOn(c).name()));
}
// Pads but does not cut: 7 becomes 07, while 125 stays 125.
QString twoDigits(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

// The share of the grid's width each column takes.
constexpr double columnShares[7] = {0.15, 0.35, 0.1, 0.1, 0.1, 0.095, 0.095};

} // namespace

Scheduler::Scheduler() : engine(scheduler::schedule()) {
    setObjectName(QStringLiteral("Scheduler"));
    setWindowTitle(QStringLiteral("Scheduler"));
    setWindowFlag(Qt::Tool);
    build();
    setUp(false);
    // Listing the MIDI devices asks the sequencer and a JACK client (25 ms
    // and more): in a turn of its own, not in the one that opens the window.
    QTimer::singleShot(0, this, &Scheduler::listMidiDevices);
    // scheduleChanged leads to mirror, which uses the widgets build makes, so the window attaches
    // itself after build. The mirror call that follows fills the grid for the first time.
    engine.attach(this);
    mirror();
}

// The engine belongs to the shell and is held here by reference, so the window must take itself
// off before it goes, or the engine would be left with a dead pointer.
Scheduler::~Scheduler() { engine.detach(this); }

// Makes the widgets, lays them out, wires them and restores the window's place. The loop at the
// end finds children that exist by then, so a control created after it would not have its keys
// passed to the console. Combo1, DTPicker1 and the viewport get the same filter twice, which Qt
// treats as one installation.
void Scheduler::build() {
    ScheduleGrid = new QTableWidget(this);
    ScheduleGrid->setObjectName(QStringLiteral("ScheduleGrid"));
    ScheduleGrid->setColumnCount(7);
    // The table's own editing stays off: text typed into an item would bypass the engine and be
    // overwritten by the next mirror.
    ScheduleGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ScheduleGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ScheduleGrid->horizontalHeader()->setStretchLastSection(true);
    // Each column its share of the grid's width; the last one, stretched,
    // takes what is left.
    tableColumns::keepFitted(ScheduleGrid, [this](int c) {
        // Rounds down, so a viewport 1000 pixels wide gives 150, 350, 100, 100, 100 and 95, and
        // the stretched last column gets the remaining 105.
        return c < 6 ? int(std::floor(ScheduleGrid->viewport()->width() * columnShares[c])) : 0;
    });
    ScheduleGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    ScheduleGrid->viewport()->setAcceptDrops(true);
    // Drag and drop events of a scroll area arrive at its viewport, not at the table itself, so
    // eventFilter has to watch the viewport to see them.
    ScheduleGrid->viewport()->installEventFilter(this);
    Combo1 = new QComboBox(ScheduleGrid->viewport());
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // What is typed into its field is never written: only a chosen item is.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->hide();
    Combo1->installEventFilter(this);
    DTPicker1 = new QLineEdit(ScheduleGrid->viewport());
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setInputMask(QStringLiteral("99:99:99.99"));
    DTPicker1->setText(QStringLiteral("00:00:00.00"));
    DTPicker1->hide();
    DTPicker1->installEventFilter(this);

    startButton = button(this, "Command2_0", QStringLiteral("Start"), QStringLiteral("Start the schedule"));
    stopButton = button(this, "Command2_1", QStringLiteral("Stop"), QStringLiteral("Stop the schedule"));
    Pause_button = button(this, "Pause_button", QStringLiteral("Pause"), QStringLiteral("Pause or resume"));
    StepPrevious = button(this, "StepPrevious", QStringLiteral("<"), QStringLiteral("Step back"));
    StepFoward = button(this, "StepFoward", QStringLiteral(">"), QStringLiteral("Step forward"));
    cmdRealTimeRecord = button(this, "cmdRealTimeRecord", QStringLiteral("Record"), QStringLiteral("Record in real time"));
    cmdRealTimeRecord->setCheckable(true);
    cmdOpenTimeLine = button(this, "cmdOpenTimeLine", QStringLiteral("timelIne"));
    cmdFIle = button(this, "cmdFIle", QStringLiteral("Exit"));

    fileMenu = new QMenu(this);
    fileMenu->addAction(QStringLiteral("Open Schedule"), this, [this] { engine.loadschedule(QString()); });
    fileMenu->addAction(QStringLiteral("Save Schedule"), this, [this] { savescheduleclick_Click(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    fileMenu->addAction(QStringLiteral("Exit Scheduler"), this, [this] { close(); });
    midiDeviceMenu = fileMenu->addMenu(QStringLiteral("Midi TimeCode Enabled"));
    editMenu = new QMenu(this);
    editMenu->addAction(QStringLiteral("Insert Event"), this, [this] {
        // The editors sit over a cell by pixel position and do not move with the rows. They are
        // hidden before rows are added or removed, so that neither is left floating over a
        // different row.
        Combo1->hide();
        DTPicker1->hide();
        // currentRow is -1 when the table has no current cell, which would name engine row 0, the
        // headers. The lower bound turns that into row 1.
        engine.insertEvent(std::max(ScheduleGrid->currentRow() + 1, 1));
    });
    editMenu->addAction(QStringLiteral("Add Event"), this, [this] {
        Combo1->hide();
        DTPicker1->hide();
        engine.addEvent();
    });
    editMenu->addAction(QStringLiteral("Remove Event"), this, [this] {
        Combo1->hide();
        DTPicker1->hide();
        engine.removeEvent(ScheduleGrid->currentRow() + 1);
    });
    editMenu->addAction(QStringLiteral("Clear Scheduler"), this, [this] {
        Combo1->hide();
        DTPicker1->hide();
        engine.clearScheduler();
        setUp(true);
    });

    const QString captions[6] = {QStringLiteral("24:59:59.99"), QStringLiteral("Monday"), QStringLiteral("00:00:00:00"),
                                 QStringLiteral("No Events Active"), QStringLiteral("00:00"), QStringLiteral(".00")};
    for (int i = 0; i < 6; ++i) {
        clockLabels[i] = new QLabel(captions[i], this);
        clockLabels[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }
    relativeCaption = new QLabel(QStringLiteral("Relative Time:"), this);
    relativeCaption->setToolTip(QStringLiteral("Time From the start of 'play'"));
    lblTimeFormat = new QLabel(this);
    lblTimeFormat->setObjectName(QStringLiteral("lblTimeFormat"));
    lblTimeFormat->hide();

    auto* clocks = new QGridLayout;
    clocks->addWidget(new QLabel(QStringLiteral("System Time:"), this), 0, 0);
    clocks->addWidget(clockLabels[0], 0, 1);
    clocks->addWidget(new QLabel(QStringLiteral("System Day:"), this), 1, 0);
    clocks->addWidget(clockLabels[1], 1, 1);
    clocks->addWidget(relativeCaption, 2, 0);
    clocks->addWidget(clockLabels[2], 2, 1);
    clocks->addWidget(lblTimeFormat, 3, 1);
    clocks->addWidget(new QLabel(QStringLiteral("Media Time:"), this), 4, 0);
    auto* media = new QHBoxLayout;
    media->addWidget(clockLabels[4]);
    media->addWidget(clockLabels[5]);
    clocks->addLayout(media, 4, 1);
    clocks->addWidget(new QLabel(QStringLiteral("Status:"), this), 5, 0);
    clocks->addWidget(clockLabels[3], 5, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdFIle);
    auto* run = new QHBoxLayout;
    for (QPushButton* b : {startButton, stopButton, Pause_button}) run->addWidget(b);
    buttons->addLayout(run);
    auto* steps = new QHBoxLayout;
    for (QPushButton* b : {StepPrevious, StepFoward, cmdRealTimeRecord}) steps->addWidget(b);
    buttons->addLayout(steps);
    buttons->addWidget(cmdOpenTimeLine);
    buttons->addLayout(clocks);
    buttons->addStretch(1);
    auto* all = new QHBoxLayout(this);
    all->addWidget(ScheduleGrid, 1);
    all->addLayout(buttons);

    connect(ScheduleGrid, &QTableWidget::cellClicked, this, [this](int r, int c) { ScheduleGrid_Click(r + 1, c); });
    connect(ScheduleGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { editMenu->popup(ScheduleGrid->viewport()->mapToGlobal(at)); });
    // activated fires when the user picks an item, not when code changes the list, so clearing and
    // refilling the list in fillList writes nothing to a cell.
    connect(Combo1, &QComboBox::activated, this, [this](int i) { Combo1_Click(i); });
    // textEdited fires for typing but not for setText, so loading a cell's time into the box does
    // not write it back or clear the row's fired mark.
    connect(DTPicker1, &QLineEdit::textEdited, this, [this](const QString& t) { DTPicker1_Change(t); });
    connect(startButton, &QPushButton::clicked, this, [this] { engine.Command2_Click(0); });
    connect(stopButton, &QPushButton::clicked, this, [this] { engine.Command2_Click(1); });
    connect(Pause_button, &QPushButton::clicked, this, [this] { engine.pauseSchedule(); });
    connect(StepFoward, &QPushButton::clicked, this, [this] { engine.callTheTrigger(-1, 1); });
    connect(StepPrevious, &QPushButton::clicked, this, [this] { engine.callTheTrigger(-1, -1); });
    connect(cmdRealTimeRecord, &QPushButton::clicked, this, [this] { engine.cmdRealTimeRecord_Click(); });
    connect(cmdOpenTimeLine, &QPushButton::clicked, this, [this] { cmdOpenTimeLine_Click(); });
    connect(cmdFIle, &QPushButton::clicked, this, [this] { fileMenu->popup(QCursor::pos()); });
    resize(900, 400);
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("GET"));
    // The window sees every key before its controls do (the grid's own keys,
    // the list's field and the time box included).
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QMenu*>(w)) w->installEventFilter(this);
}

// A hidden window (minimised, or on its way out) shows nothing and follows
// the engine again when it is shown.
void Scheduler::scheduleChanged() {
    if (isVisible()) mirror();
}

void Scheduler::showEvent(QShowEvent* event) {
    // Shown again after it was closed, the window is set up as at its load.
    if (loadAgain && !event->spontaneous()) {
        loadAgain = false;
        setUp(false);
        QTimer::singleShot(0, this, &Scheduler::listMidiDevices);
    }
    mirror();
    QWidget::showEvent(event);
}

// Brings the widgets in line with the engine. Cells and clock labels are compared first and set
// when they differ, since this runs on the schedule's tick and needless changes would cost
// repaints. The header row is not an event, so an engine with 4 rows shows 3 in the table.
void Scheduler::mirror() {
    mirroring = true;
    const int events = engine.rows() - 1;
    ScheduleGrid->setRowCount(events);
    QStringList headers;
    for (int c = 0; c < 7; ++c) headers << engine.cell(0, c);
    ScheduleGrid->setHorizontalHeaderLabels(headers);
    for (int r = 1; r <= events; ++r)
        for (int c = 0; c < 7; ++c) {
            QTableWidgetItem* item = ScheduleGrid->item(r - 1, c);
            // A row just added to the table has no items yet. They are made here once, belong to
            // the table, and are reused until the row count shrinks past them.
            if (!item) ScheduleGrid->setItem(r - 1, c, item = new QTableWidgetItem);
            const QString cell = engine.cell(r, c);
            if (item->text() != cell) item->setText(cell);
        }
    // The order must match the labels made in build: 0 system time, 1 day, 2 relative time, 3
    // status, 4 media time and 5 its fraction. Status is index 3 although it stands last in the
    // layout.
    const QString labels[6] = {engine.systemClockLabel,   engine.weekdayLabel,      engine.relativeClockLabel,
                               engine.statusLabel,        engine.mediaClockLabel,   engine.mediaFractionLabel};
    for (int i = 0; i < 6; ++i)
        if (clockLabels[i]->text() != labels[i]) clockLabels[i]->setText(labels[i]);
    relativeCaption->setText(engine.relativeCaption);
    const QString relativeTip = engine.timeCodeChecked ? QStringLiteral("MIDI TIME CODE")
                                                       : QStringLiteral("Time From the start of 'play'");
    if (relativeCaption->toolTip() != relativeTip) relativeCaption->setToolTip(relativeTip);
    lblTimeFormat->setText(engine.timeFormatLabel);
    lblTimeFormat->setVisible(!engine.timeFormatLabel.isEmpty());
    // The cell editors are children of the grid's viewport, so they are disabled along with it
    // while time code is on.
    ScheduleGrid->setEnabled(!engine.timeCodeChecked);
    paint(startButton, engine.startColour);
    paint(stopButton, engine.stopColour);
    paint(Pause_button, engine.pauseColour);
    // A click toggles this checkable button by itself; the engine's record mode has the last word
    // on how it looks.
    cmdRealTimeRecord->setChecked(engine.myRecordMode);
    if (engine.rowSel >= 1 && engine.rowSel <= events && ScheduleGrid->currentRow() != engine.rowSel - 1)
        ScheduleGrid->setCurrentCell(engine.rowSel - 1, 0);
    mirroring = false;
}

void Scheduler::hideCellEditors() {
    Combo1->hide();
    DTPicker1->hide();
}

void Scheduler::scrollTo(int row) {
    // Takes an engine row: the header row 0 and rows past the end are ignored.
    if (row >= 1 && row < engine.rows()) ScheduleGrid->scrollToItem(ScheduleGrid->item(row - 1, 0), QAbstractItemView::PositionAtTop);
}

// ---- The cell editor ------------------------------------------------------------------------------

void Scheduler::ScheduleGrid_Click(int row, int column) {
    // Row counts from 1 as in the engine, column from 0. The row is checked against the engine,
    // since the table may still show rows it has dropped.
    if (row < 1 || row >= engine.rows()) return;
    editRow = row;
    editColumn = column;
    engine.rowSel = row;
    if (engine.scheduleRunning) {
        // With the schedule running, a click runs the row's event and leaves the combo box as it
        // was at this point. The switch below still applies, so a click in the Start column opens
        // the time box in either state.
        engine.executeEvent(row);
    } else {
        const QRect cell = ScheduleGrid->visualRect(ScheduleGrid->model()->index(row - 1, column));
        // 20 twips above the cell, 150 twips narrower than it (15 twips a pixel).
        Combo1->setGeometry(cell.left(), cell.top() - 1, cell.width() - 10, Combo1->sizeHint().height());
        // The list toggles: a click while it is open closes it, whichever cell was clicked. The
        // Playback case below overrides this and shows it in any event.
        Combo1->setVisible(!Combo1->isVisible());
    }
    const QString type = engine.cell(row, eventType).trimmed();
    switch (column) {
    case eventType:
        DTPicker1->hide();
        fillList(row, column);
        engine.setCell(row, playback, QStringLiteral("1"));
        break;
    case eventToExecute:
        DTPicker1->hide();
        // These two types name a file, so a dialog takes the place of the list. Each of the two
        // functions hides the combo box shown above and writes the cell itself.
        if (type == QStringLiteral("Load Schedule")) return chooseScheduleFile(row);
        if (type == QStringLiteral("Start Media File")) return chooseMediaFile(row);
        fillList(row, column);
        if (type == QStringLiteral("Sequence Button") || type == QStringLiteral("Multi Button")) {
            // The defaults go into blank cells alone, so a playback or trigger the row already has
            // survives another click. A Multi Button takes N/A and a Sequence Button playback 1.
            if (engine.cell(row, playback).trimmed().isEmpty())
                engine.setCell(row, playback, type == QStringLiteral("Multi Button") ? QStringLiteral("N/A") : QStringLiteral("1"));
            if (engine.cell(row, trigger).trimmed().isEmpty()) defaultTrigger(row);
        }
        break;
    case trigger:
    case day:
        DTPicker1->hide();
        fillList(row, column);
        break;
    case start: {
        Combo1->hide();
        const QRect cell = ScheduleGrid->visualRect(ScheduleGrid->model()->index(row - 1, column));
        // On the cell, 10 twips to its right, as wide as the cell.
        DTPicker1->setGeometry(cell.left() + 1, cell.top(), cell.width(), DTPicker1->sizeHint().height());
        const QString text = engine.cell(row, start).trimmed();
        // With an empty cell the box keeps the time it last held. The cell stays empty until
        // something is typed or Enter is pressed.
        if (!text.isEmpty()) DTPicker1->setText(text);
        DTPicker1->show();
        DTPicker1->setFocus();
        // The box opens with the whole time selected: the figures typed next
        // replace it from the hours on (040530 is 04:05:30), wherever the
        // cursor was left the last time.
        DTPicker1->selectAll();
        break;
    }
    case length:
        // Length has no editor in the grid: chooseMediaFile fills it from the duration of the
        // chosen media.
        Combo1->hide();
        DTPicker1->hide();
        break;
    case playback:
        DTPicker1->hide();
        Combo1->show();
        fillList(row, column);
        break;
    default: break;
    }
}

// The window's set-up, at its load and again after Clear Scheduler: the
// schedule ticks, no media player waits to be resumed, the devices listed
// (here, or by the caller).
void Scheduler::setUp(bool listDevices) {
    engine.recordTrigger = QStringLiteral("Relative Time");
    engine.timer().setEnabled(true);
    engine.clearPauseMarks();
    if (listDevices) listMidiDevices();
}

// Rebuilds the list for one cell and writes nothing to the engine; Combo1_Click does that once an
// item is picked. Where a list starts with a blank item, picking it empties the cell again.
void Scheduler::fillList(int row, int column) {
    Combo1->clear();
    const QString type = engine.cell(row, eventType).trimmed();
    QStringList items;
    QString text;
    auto pageButtons = [](const QString& pattern) {
        QStringList out;
        const QString prefix = shell().state.showName + QLatin1Char('\\') + shell().shortcutsPages().currentPage() + QLatin1Char('\\');
        for (const QString& name : shell().shortcutsPages().pageFiles(pattern))
            if (!name.trimmed().isEmpty()) out << prefix + name;
        return out;
    };
    switch (column) {
    case eventType: items = QStringList{QString()} + eventTypes; break;
    case eventToExecute:
        if (type == QStringLiteral("Sequence Button")) items = QStringList{QString()} + pageButtons(QStringLiteral("*.YSQ"));
        else if (type == QStringLiteral("Multi Button")) items = QStringList{QString()} + pageButtons(QStringLiteral("*.mul"));
        else if (type == QStringLiteral("Set Volume Level")) {
            for (int i = 1; i <= 100; ++i) items << QString::number(i);
            text = QStringLiteral("1");
        } else items = QStringList{QStringLiteral("Not Applicable")};
        break;
    case trigger: items = QStringList{QString()} + triggers + QStringList{QStringLiteral("Loop")}; break;
    case day:
        items << QString();
        for (int d = 1; d <= 7; ++d) items << weekdayName(d);
        break;
    case playback:
        items << QString() << QStringLiteral("All Playbacks");
        for (int i = 1; i <= 100; ++i) items << QString::number(i);
        break;
    default: break;
    }
    Combo1->addItems(items);
    // Adding items to an empty combo box makes the first one current and shows it. The text is
    // therefore set last, so that Not Applicable, for example, is offered without looking as if it
    // had been chosen.
    Combo1->setEditText(text);
}

// An empty trigger takes the one of the row above, or "Relative Time".
void Scheduler::defaultTrigger(int row) {
    const QString above = row > 1 ? engine.cell(row - 1, trigger) : QString();
    // A cell above that reads Trigger holds the column's caption and not a usable trigger, so it
    // counts as empty.
    engine.setCell(row, trigger, !above.isEmpty() && above != QStringLiteral("Trigger") ? above : QStringLiteral("Relative Time"));
}

void Scheduler::Combo1_Click(int index) {
    // The row may have gone since the list was opened, as when a shorter schedule was loaded, so
    // it is checked against the present row count before anything is written.
    if (editRow < 1 || editRow >= engine.rows() || index < 0) return;
    engine.setCell(editRow, editColumn, Combo1->itemText(index));
    Combo1->hide();
    // This flag makes closeEvent ask whether to save.
    engine.scheduleEdited = true;
}

void Scheduler::DTPicker1_Change(const QString& text) {
    if (editColumn != start || editRow < 1 || editRow >= engine.rows()) return;
    // hh:mm:ss.ff, each as two digits.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[:.]")));
    QString cellText;
    for (int i = 0; i < 4; ++i) {
        // A part that is missing or blank reads as 0 and a single digit is padded, so 4:05:30.7 is
        // stored as 04:05:30.07. The last part is a plain number here, not a decimal fraction: 7
        // becomes 07 and not 70.
        const int v = parts.value(i).trimmed().toInt();
        cellText += (i == 0 ? QString() : i == 3 ? QStringLiteral(".") : QStringLiteral(":")) + twoDigits(v);
    }
    engine.setCell(editRow, start, cellText);
    // The fired mark belonged to the old time, so a changed time clears it.
    engine.setFired(editRow, false);
}

void Scheduler::DTPicker1_KeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter stores the box as it stands, so a time that was shown but not altered reaches the
        // cell too. This comes before the question, so the time is kept whether the answer is Yes
        // or No.
        DTPicker1_Change(DTPicker1->text());
        if (shell().prompts().messageBox(QStringLiteral("Would you like to add a new Row"), msgBox::YesNo) == msgBox::Yes)
            engine.addEvent();
        else
            DTPicker1->hide();
    } else if (key == Qt::Key_Delete) {
        DTPicker1->setText(QStringLiteral("00:00:00.00"));
    }
}

// A cancelled file dialog keeps the row's file.
void Scheduler::chooseScheduleFile(int row) {
    Combo1->hide();
    const QString path = shell().prompts().openFileName(
        {QStringLiteral("Select Schedule File"), shell().programFolder(), QString(), QStringLiteral("Schedule files (*.ysc *.YSC)")});
    if (path.isEmpty()) return;
    shell().state.currentFileName = path;
    engine.setCell(row, eventToExecute, path);
    ScheduleGrid->setToolTip(path);
}

void Scheduler::chooseMediaFile(int row) {
    Combo1->hide();
    const QString path = shell().prompts().openFileName(
        {QStringLiteral("Select Media File"), shell().programFolder(), QString(),
         QStringLiteral("Media files (*.mp3 *.mpg *.avi *.wav *.mid);;WAVE files (*.wav);;MP3 Files (*.mp3);;All Files (*)")});
    if (path.isEmpty()) return;
    shell().state.currentFileName = path;
    engine.setCell(row, eventToExecute, path);
    MediaWindowEngine& media = scheduler::mediaWindow();
    MediaPlayer* one = media.player(1);
    MediaPlayer* two = media.player(2);
    // Without a player the duration cannot be read: the row keeps its new path, and its length and
    // playback stay as they were.
    if (!one) return;
    // The file is loaded into a player just to learn its length. Player 1 is used by default; if
    // it is playing and player 2 exists and is idle, player 2 takes the job so that the running
    // media is not cut off.
    MediaPlayer* p = one->playState() == MediaPlayer::playing && two && two->playState() != MediaPlayer::playing ? two : one;
    p->setUrl(path);
    p->stop();
    const double d = p->duration();
    // The total is rounded before it is split into minutes, and the seconds are what remains of
    // the exact value. So 125.4 gives 02:05, and 119.6 gives 2 minutes and a remainder of -0.4,
    // which rounds to 0: 02:00 and not 01:60.
    const int minutes = int(std::nearbyint(d)) / 60;
    const int seconds = int(std::nearbyint(d - 60.0 * minutes));
    engine.setCell(row, length, twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds));
    engine.setCell(row, playback, QStringLiteral("1"));
}

void Scheduler::listButtonsForCurrentPage() {
    Combo1->clear();
    const QString prefix = shell().state.showName + QLatin1Char('\\') + shell().shortcutsPages().currentPage() + QLatin1Char('\\');
    for (const QString& name : shell().shortcutsPages().pageFiles(QStringLiteral("*.YSQ")))
        Combo1->addItem(prefix + name);
    // Shows the first button's name, or nothing for a page without any. The cell is not written
    // until an item is picked.
    Combo1->setEditText(Combo1->count() ? Combo1->itemText(0) : QString());
    // The row being edited takes playback 1 when it names none; a playback
    // the operator gave it stays.
    if (editRow >= 1 && editRow < engine.rows() && engine.cell(editRow, playback).trimmed().isEmpty())
        engine.setCell(editRow, playback, QStringLiteral("1"));
}

void Scheduler::dropFiles(const QStringList& paths) {
    int k = 0;
    for (const QString& path : paths) {
        ++k;
        // The extension is compared in capitals, so .mp3 and .MP3 both pass; other files are
        // skipped without a message.
        if (libParsePath::ParsePath(path, 5).toUpper() != QStringLiteral(".MP3")) continue;
        // The call names the row before the new one, and the lines below fill row k. For the first
        // path that is 0, the header row, so its event lands in row 1.
        engine.insertEvent(k - 1);
        engine.setCell(k, eventType, QStringLiteral("Start Media File"));
        engine.setCell(k, eventToExecute, path);
        engine.setCell(k, trigger, QStringLiteral("Media Playlist"));
        // The first path starts the list at relative time zero. Those after it keep the Media
        // Playlist trigger and are given no start time.
        if (k == 1) {
            engine.setCell(k, start, QStringLiteral("00:00:00.00"));
            engine.setCell(k, trigger, QStringLiteral("Relative Time"));
        }
    }
}

void Scheduler::cmdOpenTimeLine_Click() {
    frmTimeLine& w = form<frmTimeLine>();
    w.show();
    w.raise();
}

// Tells closeEvent whether the schedule was written: false keeps the window open. An empty path
// skips the name check and its message and goes to engine.saveSchedule, whose result then decides.
bool Scheduler::savescheduleclick_Click() {
    const QString title = libParsePath::ParsePath(shell().state.showFileName, 4);
    const QString folder = shell().programPath(QStringLiteral("Sequences\\") + title + QLatin1Char('\\') +
                                               shell().shortcutsPages().currentPage());
    const QString path = shell().prompts().saveFileName(
        {QStringLiteral("Save Schedule File"), folder, QStringLiteral("*.YSC"), QStringLiteral("Schedules (*.YSC)")});
    // The schedule becomes a button of the page under its file title, which
    // the page's settings files must be able to keep.
    if (const QString problem = miscGlobalFunctions::iniNameProblem(libParsePath::ParsePath(path, 4));
        !path.isEmpty() && !problem.isEmpty()) {
        shell().prompts().messageBox(QStringLiteral("Error saving file ") + problem);
        return false;
    }
    if (!engine.saveSchedule(path)) return false;
    // The page's button is added after the file has been written, so a failed save leaves no new
    // button behind.
    ShortcutsPages& pages = shell().shortcutsPages();
    pages.saveNewButtonPosition(libParsePath::ParsePath(path, 4), false);
    pages.setFlashButton();
    pages.refreshCurrentPage();
    return true;
}

void Scheduler::listMidiDevices() {
    // Emptying the menu deletes the actions it owns, and their connections go with them, so
    // listing again does not leave old handlers behind.
    midiDeviceMenu->clear();
    const QStringList devices = shell().control().midiInputDevices();
    if (devices.isEmpty()) {
        midiDeviceMenu->addAction(QStringLiteral("No MIDI Devices Found"));
        return;
    }
    for (int i = 0; i < devices.size(); ++i) {
        QAction* a = midiDeviceMenu->addAction(devices[i]);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i, a] {
            engine.selectTimeCodeSource(i);
            // The click has already toggled the mark. It is set again from the engine, so a device
            // that did not become the time code source loses its check. The index i is the
            // device's position at the time of listing.
            a->setChecked(engine.timeCodeChecked && engine.timeCodeDevice == i);
        });
    }
}

// ---- Leaving and keys -----------------------------------------------------------------------------

// Closing unloads the window and ends its schedule. The question about
// unsaved changes comes first: its Cancel, or a save that writes nothing,
// keeps the window, the schedule and its media as they were.
void Scheduler::closeEvent(QCloseEvent* event) {
    // A close asked again while the question waits (the time line's button
    // by MIDI, a key or the web remote) waits for the first answer: taken,
    // it unloaded the window under the question still open.
    if (closing) return event->ignore();
    if (engine.scheduleEdited) {
        closing = true;
        // Put back however the question or the save ends, a throw included:
        // left set, the window would never close again.
        const auto reopen = qScopeGuard([this] { closing = false; });
        const int answer = shell().prompts().messageBox(
            QStringLiteral("Changes have been made to the schedule, Would you like to save them?"), msgBox::YesNoCancel);
        const bool kept = answer == msgBox::Cancel || (answer == msgBox::Yes && !savescheduleclick_Click());
        if (kept) return event->ignore();
        // The changes are given up, so the flag is cleared and the next close does not ask about
        // them.
        if (answer == msgBox::No) engine.scheduleEdited = false;
    }
    hideCellEditors();
    engine.unload();
    // Makes the next show run setUp again and list the devices afresh.
    loadAgain = true;
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"));
    event->accept();
}

// A key a control did not take goes on to the window: it was passed already.
void Scheduler::keyPressEvent(QKeyEvent* event) {
    // With a child control focused, eventFilter has already passed the key, and passing it here
    // too would have the console handle it twice. That filter leaves out the window itself, so
    // keys that come straight to it are passed here.
    if (const QWidget* f = QApplication::focusWidget(); !f || f == this || !isAncestorOf(f))
        shortcutKeys::passToConsole(*event);
}

void Scheduler::keyReleaseEvent(QKeyEvent* event) {
    if (const QWidget* f = QApplication::focusWidget(); !f || f == this || !isAncestorOf(f))
        shortcutKeys::passToConsole(*event);
}

// Key and focus events are looked at and then let through, so the control still acts on them after
// the console and the editor code have had their turn. Drags and drops over the grid return true
// instead, which keeps the table's own drop handling out.
bool Scheduler::eventFilter(QObject* watched, QEvent* event) {
    // Keys come to the focused control first; on their way up to the window
    // they are not passed again.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched != this &&
        watched == QApplication::focusWidget())
        shortcutKeys::passToConsole(*static_cast<QKeyEvent*>(event));
    if (watched == DTPicker1 && event->type() == QEvent::KeyPress) {
        DTPicker1_KeyDown(static_cast<QKeyEvent*>(event)->key());
    } else if (watched == Combo1 && event->type() == QEvent::FocusOut) {
        if (editRow >= 1 && editRow < engine.rows() && engine.cell(editRow, eventType).trimmed() == QStringLiteral("Loop"))
            engine.setCell(editRow, trigger, QStringLiteral("Loop"));
    } else if (watched == ScheduleGrid->viewport() && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        // Drag enter and drag move events both derive from QDropEvent, so one cast serves the two.
        // Whatever is dragged is accepted at this stage, and dropFiles later picks out the files
        // it can use.
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        return true;
    } else if (watched == ScheduleGrid->viewport() && event->type() == QEvent::Drop) {
        QStringList paths;
        for (const QUrl& url : static_cast<QDropEvent*>(event)->mimeData()->urls()) paths << url.toLocalFile();
        dropFiles(paths);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
