/*
 * Edits the recording range and offset directly in the shared DmxOutput engine and starts or stops
 * recording there; the window keeps no copy of these values. An accepted edit of the start or stop
 * channel is stored and then Form_Load rebuilds the offset list and refreshes the fields from the
 * engine. Picking an offset stores it and updates the resulting start channel. Since the range
 * decides which offsets are listed, an edit also ends a running recording first.
 */
#include "output/ui/Dmxrecord.h"

#include "output/DmxOutput.h"
#include "platform/prompts.h"
#include "shell/numberText.h"
#include "shell/shell.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

namespace {
const QString offsetTip = QStringLiteral(
    "Where to offset the dmx data. For example, say you start recording from channel 20 to 30. The offset of -19 "
    "would move the data from channel 1 to 10.");
} // namespace

Dmxrecord::Dmxrecord(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("DMX Record"));
    auto* grid = new QGridLayout(this);
    const char* captions[5] = {"Start Recording at Channel", "Stop Recording at Channel", "Offset record at channel?",
                               "Record Start Channel w/ offset     = ", "0"};
    for (int i = 0; i < 5; ++i) Label1[size_t(i)] = new QLabel(QString::fromLatin1(captions[i]), this);
    Label1[0]->setToolTip(QStringLiteral("Start recording from this dmx channel."));
    Label1[1]->setToolTip(QStringLiteral("The last channel to record."));
    Label1[2]->setToolTip(offsetTip);
    Text1[0] = new QLineEdit(QStringLiteral("1"), this);
    Text1[0]->setToolTip(QStringLiteral("Start recording from this dmx channel."));
    Text1[1] = new QLineEdit(QStringLiteral("512"), this);
    Text1[1]->setToolTip(QStringLiteral("The last channel to record."));
    offsetlist = new QListWidget(this);
    offsetlist->setToolTip(offsetTip);
    Command1 = new QPushButton(QStringLiteral("Start Recording"), this);
    Command1->setToolTip(QStringLiteral("Start Recording Data."));
    Command2 = new QPushButton(QStringLiteral("Close"), this);
    Command2->setToolTip(QStringLiteral("Stop Recording and close window."));

    grid->addWidget(Label1[0], 0, 0);
    grid->addWidget(Text1[0], 0, 1);
    grid->addWidget(Label1[1], 1, 0);
    grid->addWidget(Text1[1], 1, 1);
    grid->addWidget(Label1[2], 2, 0);
    grid->addWidget(offsetlist, 2, 1);
    grid->addWidget(Label1[3], 3, 0);
    grid->addWidget(Label1[4], 3, 1);
    grid->addWidget(Command1, 4, 0);
    grid->addWidget(Command2, 4, 1);

    // textEdited reports typing but not setText, so Form_Load can refill both fields without
    // coming back into Text1_Change.
    connect(Text1[0], &QLineEdit::textEdited, this, [this] { Text1_Change(0); });
    connect(Text1[1], &QLineEdit::textEdited, this, [this] { Text1_Change(1); });
    // Both signals are needed: the arrow keys move the current row without a click. A click on
    // another row runs the handler twice, with the same result.
    connect(offsetlist, &QListWidget::itemClicked, this, [this] { offsetlist_MouseUp(); });
    connect(offsetlist, &QListWidget::currentRowChanged, this, [this] { offsetlist_MouseUp(); });
    connect(Command1, &QPushButton::pressed, this, &Dmxrecord::Command1_MouseDown);
    // Comes last because it fills the widgets created above, replacing the caption "0" with the
    // real sum.
    Form_Load();
}

void Dmxrecord::Form_Load() {
    DmxOutput& out = shell().engine<DmxOutput>();
    const int32_t total = shell().state.totalChannels;
    // Rebuilding the list can move its current row; with signals blocked this does not reach
    // offsetlist_MouseUp, so the rebuild itself does not write dmxRecordOffset.
    const QSignalBlocker quiet(offsetlist);
    offsetlist->clear();
    // The offsets listed keep the shifted range within 1..total. For channels 20 to 30 of 512 they
    // run 0 down to -19 (20 - 19 = 1), then 1 up to 482 (30 + 482 = 512). For 1 to 512 of 512 only
    // 0 is left.
    for (int32_t o = 0; o >= -(out.dmxRecordStartChannel - 1); --o) offsetlist->addItem(QString::number(o));
    for (int32_t o = 1; o <= total - out.dmxRecordStopChannel; ++o) offsetlist->addItem(QString::number(o));
    Text1[0]->setText(QString::number(out.dmxRecordStartChannel));
    Text1[1]->setText(QString::number(out.dmxRecordStopChannel));
    const auto found = offsetlist->findItems(QString::number(out.dmxRecordOffset), Qt::MatchExactly);
    if (!found.isEmpty()) offsetlist->setCurrentItem(found.front());
    Label1[4]->setText(QString::number(out.dmxRecordOffset + out.dmxRecordStartChannel));
}

void Dmxrecord::offsetlist_MouseUp() {
    // There may be no current item, for instance after the list was cleared; the stored offset
    // then stays as it is.
    QListWidgetItem* item = offsetlist->currentItem();
    if (!item || item->text().isEmpty()) return;
    DmxOutput& out = shell().engine<DmxOutput>();
    out.dmxRecordOffset = int16_t(item->text().toInt());
    Label1[4]->setText(QString::number(out.dmxRecordOffset + out.dmxRecordStartChannel));
}

bool Dmxrecord::recording() const { return shell().engine<DmxOutput>().dmxRecordActive; }

void Dmxrecord::Text1_Change(int index) {
    // Command1_MouseDown toggles, so it is called only while recording. This happens before the
    // text is checked, so even an entry that is then refused stops the recording.
    if (recording()) Command1_MouseDown();
    DmxOutput& out = shell().engine<DmxOutput>();
    const QString text = Text1[size_t(index)]->text().trimmed();
    if (text.isEmpty() || !numberText::isNumber(text)) {
        shell().prompts().messageBox(QStringLiteral("Please Enter a valid Channel Number"), msgBox::OKOnly);
        return;
    }
    // Fractions are rounded before the range test, halves to the even number in the default
    // rounding mode: 0.5 becomes 0 and is ignored, 2.5 becomes 2.
    const double value = std::nearbyint(text.toDouble());
    if (index == 0 && value > 0 && value < 513) {
        out.dmxRecordStartChannel = int32_t(value);
        // The start channel is stored before the rebuild, because Form_Load reads the range back
        // from the engine.
        Form_Load();
    } else if (index == 1 && value > 0 && value < 513 && value > out.dmxRecordStartChannel) {
        // Runs at each keystroke: with start 20, typing 30 into an empty field first gives 3,
        // which is not above 20 and is ignored without a message, then 30, which is stored.
        out.dmxRecordStopChannel = int32_t(value);
        Form_Load();
    }
}

void Dmxrecord::Command1_MouseDown() {
    DmxOutput& out = shell().engine<DmxOutput>();
    // The engine's flag decides the direction, not the button's caption. This method does not
    // write the flag itself.
    if (out.dmxRecordActive) {
        Command1->setStyleSheet(QString());
        Command1->setText(QStringLiteral("Start Recording"));
        out.stopRecording();
    } else {
        Command1->setStyleSheet(QStringLiteral("background-color: #ff0000;"));
        Command1->setText(QStringLiteral("Stop Recording"));
        out.startRecording();
    }
}
