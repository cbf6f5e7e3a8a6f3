/*
 * Dialog that turns the current look into a custom preset from a name, a representation and a set
 * of ticked channel types. The constructor builds the fixed parts; loadBoxes adds one box per
 * channel type and proposes a name, using otherMode, panAndTiltMode and pagePresetCount, which
 * therefore need their values first. Further boxes can be ticked by name after that. Creating
 * hands everything to the presets service, reopens the palette page and unloads the dialog, while
 * a failure leaves it open with its entries.
 */
#include "presets/ui/frmAddPreset.h"

#include "platform/prompts.h"
#include "presets/addPreset.h"
#include "shell/services/presetsService.h"
#include "presets/ui/frmPalettes.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/shell.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowRegistry.h"
#include "shell/ui/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
using twips::px;
const QString light = QStringLiteral("background: #c0c0c0;");
} // namespace

frmAddPreset::frmAddPreset() {
    setObjectName(QStringLiteral("frmAddPreset"));
    setWindowTitle(QStringLiteral("Create Preset From Current Look."));
    setWindowFlag(Qt::Tool, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setStyleSheet(QStringLiteral("frmAddPreset { background: #404040; } QLabel { color: white; }"));
    // A QWidget subclass does not paint a style sheet background by itself; without this the dark
    // grey would be missing.
    setAttribute(Qt::WA_StyledBackground, true);

    auto* outer = new QVBoxLayout(this);
    // Many channel types scroll rather than push the dialog off the screen.
    auto* boxScroll = new QScrollArea(this);
    boxScroll->setObjectName(QStringLiteral("channelBoxScroll"));
    boxScroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    boxArea = new QWidget;
    boxArea->setObjectName(QStringLiteral("channelBoxes"));
    boxScroll->setWidget(boxArea);
    // The area keeps the size loadBoxes gives it; a resizable one would be fitted to the view.
    boxScroll->setWidgetResizable(false);
    // The white channel names stand on the dialog's dark grey, not on the
    // light back a scroll area paints by default.
    boxScroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which switches this property on for the widget it takes.
    boxArea->setAutoFillBackground(false);
    outer->addWidget(boxScroll, 1);

    lblEnterPresetName = new QLabel(
        QStringLiteral("  Please Enter Preset Name Below and Press Create Preset. All Checked Channel type values will be "
                       "Recorded in preset."),
        this);
    lblEnterPresetName->setWordWrap(true);
    outer->addWidget(lblEnterPresetName);

    auto* row = new QGridLayout;
    txtPresetName = new QLineEdit(QStringLiteral("Enter preset name here"), this);
    txtPresetName->setObjectName(QStringLiteral("txtPresetName"));
    txtPresetName->setStyleSheet(light);
    // Lets eventFilter of this dialog see the mouse presses meant for the name field.
    txtPresetName->installEventFilter(this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMaximumHeight(List1->fontMetrics().height() * 4);
    txtDisplayRepresentation = new QLineEdit(this);
    txtDisplayRepresentation->setObjectName(QStringLiteral("txtDisplayRepresentation"));
    txtDisplayRepresentation->setStyleSheet(light);
    row->addWidget(txtPresetName, 0, 0);
    row->addWidget(List1, 0, 1);
    row->addWidget(txtDisplayRepresentation, 0, 2);
    row->addWidget(new QLabel(QStringLiteral("Preset Filename"), this), 1, 0);
    row->addWidget(new QLabel(QStringLiteral("Preset Visual Representation Type"), this), 1, 1, 1, 2);
    optSelectionMode[0] = new QRadioButton(QStringLiteral("Save Data for Only Selected Fixtures"), this);
    optSelectionMode[1] = new QRadioButton(QStringLiteral("Save Data for All Fixtures"), this);
    optSelectionMode[0]->setChecked(true);
    for (QRadioButton* b : optSelectionMode) miscGlobalFunctions::whiteCaption(b);
    row->addWidget(optSelectionMode[0], 2, 0);
    row->addWidget(optSelectionMode[1], 2, 1, 1, 2);
    cmdCreatePreset = new QPushButton(QStringLiteral("Create Preset"), this);
    cmdCreatePreset->setObjectName(QStringLiteral("cmdCreatePreset"));
    cmdCreatePreset->setMinimumHeight(px(930));
    row->addWidget(cmdCreatePreset, 0, 3, 3, 1);
    outer->addLayout(row);
    auto* instructions = new QLabel(
        QStringLiteral("1. Select the Fixtures you would like to create a preset for.\n"
                       "2. Set the values for this preset from the Fader tab in the Pallettes Window.\n"
                       "3. Check the channels to save and name the preset. Press the create preset button."),
        this);
    instructions->setWordWrap(true);
    outer->addWidget(instructions);

    // List1_Click compares these exact texts, so a changed item needs the same change there.
    for (const char* item : {"color", "bitmap", "text"}) List1->addItem(QLatin1String(item));
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { List1_Click(item->text()); });
    // Every key typed into the name is the representation too.
    connect(txtPresetName, &QLineEdit::textEdited, this, [this](const QString& text) { txtDisplayRepresentation->setText(text); });
    connect(cmdCreatePreset, &QPushButton::clicked, this, [this] { cmdCreatePreset_Click(); });
    resize(px(9720), px(addPreset::designHeight));
}

// Can be called again: the old boxes are deleted and made anew, which drops ticks set by hand.
void frmAddPreset::loadBoxes() {
    // Deleting a box also takes it out of boxArea; the list is cleared straight after so that no
    // dead pointers remain.
    for (QCheckBox* b : chkPreset) delete b;
    chkPreset.clear();
    const QStringList names = addPreset::channelTypeNames();
    const std::vector<QPoint> places = addPreset::boxPlaces(int(names.size()), addPreset::designHeight);
    int32_t right = 0, bottom = 0;
    for (int i = 0; i < names.size(); ++i) {
        auto* b = new QCheckBox(names[i], boxArea);
        b->setObjectName(QStringLiteral("chkPreset%1").arg(i + 1));
        miscGlobalFunctions::whiteCaption(b);
        // The y of a place marks the lower edge of its step, so one boxStep is subtracted to get
        // the top. If boxStep were 300, a y of 300 would give top 0 and height 260, the missing 40
        // twips being the gap to the next box.
        b->setGeometry(px(places[size_t(i)].x()), px(places[size_t(i)].y() - addPreset::boxStep),
                       px(addPreset::boxWidth), px(addPreset::boxStep - 40));
        b->setChecked(addPreset::preTicked(names[i], otherMode, panAndTiltMode));
        // Needed when the dialog is already visible, as Qt does not show children added later by
        // itself.
        b->show();
        chkPreset.push_back(b);
        right = std::max(right, places[size_t(i)].x() + addPreset::boxWidth);
        bottom = std::max(bottom, places[size_t(i)].y());
    }
    // right and bottom are collected in twips and converted once here. Since the scroll area does
    // not size its widget, this decides when scroll bars appear.
    boxArea->resize(px(right) + 4, px(bottom) + 4);
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("GET"));
    // Tested after windowPlacement, so that any size set there is the one compared. The window is
    // only ever widened here, never narrowed.
    if (px(right) > width()) resize(px(right) + 20, height());
    const QString proposed = QStringLiteral("Preset ") + QString::number(pagePresetCount);
    // With a pagePresetCount of 7 this proposes "Preset 7". Both fields are set by hand because
    // setText does not raise textEdited, which links them while typing.
    txtPresetName->setText(proposed);
    txtDisplayRepresentation->setText(proposed);
}

// Ticks the first box whose trimmed text matches and never unticks one. It finds nothing until
// loadBoxes has run, and an unknown name is ignored.
void frmAddPreset::checkPresetChkIfFound(const QString& channelName) {
    for (QCheckBox* b : chkPreset)
        if (b->text().trimmed() == channelName.trimmed()) {
            b->setChecked(true);
            return;
        }
}

// Unlike checkPresetChkIfFound this compares the text exactly, spaces included, and goes on
// through all boxes.
void frmAddPreset::enableChannel(const QString& channelName) {
    for (QCheckBox* b : chkPreset)
        if (b->text() == channelName) b->setChecked(true);
}

void frmAddPreset::List1_Click(const QString& item) {
    Shell& s = shell();
    if (item == QLatin1String("color")) {
        const int colour = s.prompts().chooseColour(0);
        if (colour < 0) return; // cancelled: the representation stays as it was
        // The colour number holds red in its low byte, then green, then blue: 33023 (0x80FF)
        // becomes rgb(255,128,0).
        const QString css = QStringLiteral("rgb(%1,%2,%3)").arg(colour & 255).arg((colour >> 8) & 255).arg((colour >> 16) & 255);
        // Text and background get the same colour, so the field looks like a plain swatch although
        // it holds the number that is saved.
        txtDisplayRepresentation->setStyleSheet(QStringLiteral("background: %1; color: %1;").arg(css));
        txtDisplayRepresentation->setText(QString::number(colour));
        // Keeps the hidden number from being typed over; setText still works on a read-only field.
        txtDisplayRepresentation->setReadOnly(true);
    } else if (item == QLatin1String("bitmap")) {
        FileDialogRequest r;
        r.title = QStringLiteral("Set Bitmap");
        r.folder = s.programPath(QStringLiteral("Images"));
        r.filter = QStringLiteral("Pictures (*.bmp *.ico);;All Files (*)");
        const QString chosen = s.prompts().openFileName(r);
        // An empty result means nothing was chosen, and the representation stays.
        if (!chosen.isEmpty()) txtDisplayRepresentation->setText(libParsePath::ParsePath(chosen, 6));
    } else if (item == QLatin1String("text")) {
        txtDisplayRepresentation->clear();
        if (!txtDisplayRepresentation->isReadOnly()) txtDisplayRepresentation->setStyleSheet(QStringLiteral("background: white;"));
    }
}

// Returns true once the preset is stored. On false the dialog is still open and its fields and
// ticks are untouched, so the user can correct them and press again.
bool frmAddPreset::cmdCreatePreset_Click() {
    Shell& s = shell();
    // The typed name becomes a file name: characters a file name cannot hold
    // are replaced first, so a name never reaches another folder.
    QString name = txtPresetName->text();
    // Works on a copy of the text, so the field keeps what was typed.
    miscGlobalFunctions::escapeFileName(name);
    QStringList channels;
    for (QCheckBox* b : chkPreset)
        if (b->isChecked()) channels << b->text();
    // Of the two radio buttons, index 0 means selected fixtures only and index 1 all of them.
    const bool allFixtures = optSelectionMode[1]->isChecked();
    QString error;
    if (!s.presetsRecall().makeCustomPresetFile(name, txtDisplayRepresentation->text(), channels, allFixtures, &error)) {
        s.prompts().messageBox(QStringLiteral("Error in cmdCreatePreset: ") + error);
        return false;
    }
    // Taken only after the file has been made. A negative page, or a palette window that is not
    // loaded, means no page is reopened.
    const int page = addPreset::pageToReopen(myPalleteToSave);
    if (frmPalettes* palettes = loadedForm<frmPalettes>(); palettes && page >= 0) palettes->openTab(page);
    hide();
    // Unloaded once this press has returned; a new opening meanwhile keeps its own dialog.
    QPointer<frmAddPreset> self(this);
    // Posted to the application object, so the dialog is not deleted inside the clicked signal of
    // its own button. The QPointer turns null if the dialog has gone before the call runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [self] {
            if (self && loadedForm<frmAddPreset>() == self.data()) unloadForm<frmAddPreset>();
        },
        Qt::QueuedConnection);
    return true;
}

// Each press clears the field, a name already typed included. clear() does not raise textEdited,
// so the representation keeps its text. The event is passed on, and the click still sets the
// cursor.
bool frmAddPreset::eventFilter(QObject* watched, QEvent* event) {
    // A click into the name empties it.
    if (watched == txtPresetName && event->type() == QEvent::MouseButtonPress) txtPresetName->clear();
    return QWidget::eventFilter(watched, event);
}

void frmAddPreset::closeEvent(QCloseEvent* event) {
    // The placement is not stored when the dialog stands at exactly 45000 twips in both
    // directions; being there in only one of them still stores it.
    if (!(x() == 45000 / twips::perPixel && y() == 45000 / twips::perPixel))
        miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"));
    QWidget::closeEvent(event);
}
