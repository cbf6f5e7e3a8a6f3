/*
 * Shows preset events in a read-only grid whose row numbers match the indexes in the event
 * collection. The flag fromFile separates two sources: the list of the current playback, or a
 * sequence file loaded through updateGridData(true). Deleting and clearing change the collection
 * first and then go through edited(), which marks the change and rebuilds the grid. Closing runs
 * closeDown(), which offers to save file events and resets the window to the playback source.
 */
#include "presets/ui/frmShowPresetData.h"

#include "platform/prompts.h"
#include "presets/presetData.h"
#include "shell/services/presetsService.h"
#include "shell/libParsePath.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"
#include "shell/ui/tableColumns.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/twips.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
} // namespace

frmShowPresetData::frmShowPresetData() {
    setObjectName(QStringLiteral("frmShowPresetData"));
    setWindowTitle(QStringLiteral("Edit Preset Data For Current Sequence"));
    setWindowFlag(Qt::Tool, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    clkClearDataStep = bar->addAction(QStringLiteral("Clear Event Data for Current Step"));
    // An empty, disabled entry keeps the two clear commands apart in the menu bar.
    bar->addAction(QString())->setEnabled(false);
    clkClearEventDataAll = bar->addAction(QStringLiteral("Clear Event Data for All Steps"));
    connect(clkClearDataStep, &QAction::triggered, this, [this] { clkClearDataStep_Click(); });
    connect(clkClearEventDataAll, &QAction::triggered, this, [this] { clkClearEventDataAll_Click(); });
    layout->setMenuBar(bar);
    wholeCaptions::keepMenuBar(this, bar);
    msfgShowStepProperties = new QTableWidget(1, 12, this);
    msfgShowStepProperties->setObjectName(QStringLiteral("msfgShowStepProperties"));
    msfgShowStepProperties->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msfgShowStepProperties->setSelectionBehavior(QAbstractItemView::SelectRows);
    msfgShowStepProperties->verticalHeader()->hide();
    msfgShowStepProperties->setHorizontalHeaderLabels(presetData::headers());
    // The designed widths, wider where a heading or an entry needs it (the
    // fixture list of an event grows with its fixtures).
    tableColumns::keepFitted(msfgShowStepProperties, [grid = msfgShowStepProperties](int c) {
        switch (c) {
        case 1: return 2200 / twips::perPixel;
        case 2: return 1400 / twips::perPixel;
        case 3: return 800 / twips::perPixel;
        default: return grid->horizontalHeader()->defaultSectionSize();
        }
    });
    // Both objects need the filter: key presses reach the table itself, while mouse releases reach
    // its viewport.
    msfgShowStepProperties->installEventFilter(this);
    msfgShowStepProperties->viewport()->installEventFilter(this);
    layout->addWidget(msfgShowStepProperties);
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("GET"));
}

frmShowPresetData::~frmShowPresetData() = default;

bool frmShowPresetData::updateGridData(bool loadFromSequence) {
    Shell& s = shell();
    if (loadFromSequence) {
        if (myFilename.isEmpty()) return false;
        // Builds the path from a relative name and then stores the full path back in myFilename.
        // Another load therefore needs a fresh relative name first, or the folder and extension
        // would be added twice.
        QString path = s.programPath(QStringLiteral("Sequences\\") + myFilename + QStringLiteral(".USF"));
        s.presetsEvents().loadEventFile(path, thePaletteClass.myEventCollection);
        myFilename = path;
        fromFile = true;
    } else if (!fromFile) {
        // The running playback's own list (shared, so edits act on it); the
        // events of a sequence file stay shown until the window is closed.
        const int32_t current = s.state.currentPlayback;
        if (s.playbackQueries().getChaserFlag(current))
            thePaletteClass.myEventCollection = s.presetsEvents().playbackEvents(current);
    }
    const EventCollection& events = *thePaletteClass.myEventCollection;
    QTableWidget* grid = msfgShowStepProperties;
    grid->clearContents();
    // An empty collection still gets one blank row without items, so code that reads the current
    // row must cope with a missing cell.
    grid->setRowCount(std::max<int>(1, int(events.size())));
    for (size_t i = 0; i < events.size(); ++i) {
        const QStringList texts = presetData::rowTexts(int(i) + 1, events[i]);
        for (int c = 0; c < texts.size(); ++c) grid->setItem(int(i), c, new QTableWidgetItem(texts[c]));
        if (const std::optional<int32_t> colour = presetData::swatchColour(events[i].eventName)) {
            // The colour holds red in the lowest byte, then green, then blue: 0xFF8000 gives red
            // 0, green 128, blue 255.
            const QColor swatch(*colour & 255, (*colour >> 8) & 255, (*colour >> 16) & 255);
            grid->item(int(i), 1)->setBackground(swatch);
            // Text and background share the colour, so the cell reads as a plain swatch with its
            // name hidden.
            grid->item(int(i), 1)->setForeground(swatch);
        }
    }
    return !events.empty();
}

void frmShowPresetData::rowClicked() {
    // Column 3 holds the step number; the item is null when no row is current or the blank row was
    // clicked.
    QTableWidgetItem* stepCell = msfgShowStepProperties->item(msfgShowStepProperties->currentRow(), 3);
    if (!stepCell) return;
    bool ok = false;
    const int32_t step = stepCell->text().toInt(&ok);
    const int32_t current = shell().state.currentPlayback;
    // The events may come from a file with more steps than the current playback, so a step outside
    // its range is ignored: with 8 steps, a click on step 9 does nothing.
    if (ok && step >= 1 && step <= shell().playbackFrameControl().getMaxSteps(current)) shell().playbackTransport().setCurrentStep(current, step);
}

// Refreshes with false because a reload from the file would bring the deleted events back.
void frmShowPresetData::edited() {
    dataChanged = true;
    updateGridData(false);
}

void frmShowPresetData::deleteCurrentEvent() {
    EventCollection& events = *thePaletteClass.myEventCollection;
    const int row = msfgShowStepProperties->currentRow();
    // Catches both no current row (-1) and the blank row of an empty collection, where row 0 is
    // not below size 0.
    if (row < 0 || size_t(row) >= events.size()) {
        shell().prompts().messageBox(QStringLiteral("Cannot delete event ") + QStringLiteral("no event in this row"));
        return;
    }
    events.erase(events.begin() + row);
    edited();
}

void frmShowPresetData::clkClearEventDataAll_Click() {
    thePaletteClass.myEventCollection->clear();
    edited();
}

void frmShowPresetData::clkClearDataStep_Click() {
    const int32_t current = shell().state.currentPlayback;
    const int32_t step = shell().playbackQueries().returnCurrentStep(current);
    // Removes the events whose step equals the playback's current step; the remaining events keep
    // their step numbers.
    std::erase_if(*thePaletteClass.myEventCollection, [step](const clsEvent& e) { return e.eventStepNumber == step; });
    edited();
}

void frmShowPresetData::closeDown() {
    // Edits to a playback's own list act on that list directly, so the question is asked just for
    // file events.
    if (fromFile && !myFilename.isEmpty() && dataChanged) {
        const int answer = shell().prompts().messageBox(QStringLiteral("Would you like to save changes to Sequence Preset Data"),
                                                        msgBox::YesNo);
        // Saved into the file the events were read from, whatever runs now.
        if (answer == msgBox::Yes)
            shell().presetsEvents().saveEventFile(myFilename, *thePaletteClass.myEventCollection,
                                              presetData::stepCountOf(*thePaletteClass.myEventCollection));
    }
    // Reset after saving, which still needs the path. With fromFile false, the next show can turn
    // to the playback's events again.
    myFilename.clear();
    dataChanged = false;
    fromFile = false;
    // The placement is skipped when both coordinates match this point; a difference in one of them
    // is enough to store it.
    if (!(x() == 45000 / twips::perPixel && y() == 45000 / twips::perPixel))
        miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"));
}

void frmShowPresetData::nameSequence(const QString& sequence) {
    // While file events are shown, myFilename is the path they will be saved to, so a new name
    // must not replace it.
    if (fromFile) return;
    myFilename = sequence;
    if (isVisible()) showCaption();
}

void frmShowPresetData::showCaption() {
    setWindowTitle(QStringLiteral("View Preset Data for ") + libParsePath::ParsePath(myFilename, 4) +
                   QStringLiteral(" Sequence"));
}

// Serves Delete when the key reaches the window itself; the grid's own Delete is handled in
// eventFilter().
void frmShowPresetData::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete) {
        deleteCurrentEvent();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool frmShowPresetData::eventFilter(QObject* watched, QEvent* event) {
    // The press has already moved the current row by the time the button is released, so
    // rowClicked() reads the row just clicked.
    if (watched == msfgShowStepProperties->viewport() && event->type() == QEvent::MouseButtonRelease) rowClicked();
    if (watched == msfgShowStepProperties && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            deleteCurrentEvent();
            // Consuming the key stops it from travelling on to keyPressEvent(), which would delete
            // a second event.
            return true;
        }
        // Any other key in the grid counts as an edit too: closing then asks
        // whether to save.
        edited();
    }
    return QWidget::eventFilter(watched, event);
}

void frmShowPresetData::closeEvent(QCloseEvent* e) {
    closeDown();
    QWidget::closeEvent(e);
}

void frmShowPresetData::showEvent(QShowEvent* e) {
    showCaption();
    // Passing false keeps a file loaded before the window was shown.
    updateGridData(false);
    QWidget::showEvent(e);
}
