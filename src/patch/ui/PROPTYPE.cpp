/*
 * Edits the settings of one channel at a time and passes the changes straight to channelSettings
 * under the number in myChannel, with no separate confirmation step. updatePropWindow chooses the
 * channel and fills the controls; it has to run before the operator edits, because myChannel
 * starts at 0. Check boxes store on a click and the sync group when its editing ends. Enter in a
 * limit or interval box is caught by eventFilter, which hands it to limits_Enter or
 * apsteptext_Enter.
 */
#include "patch/ui/PROPTYPE.h"

#include "patch/channelSettings.h"
#include "shell/shell.h"
#include "shell/ui/windowFunctions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

PROPTYPE::PROPTYPE(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PROPTYPE"));
    auto* form = new QFormLayout(this);
    fade = new QCheckBox(QStringLiteral("Fade Channel"), this);
    INVALL = new QCheckBox(QStringLiteral("Invert Channel Output"), this);
    chkIsFadeOutChannel = new QCheckBox(QStringLiteral("Fade Out Channel"), this);
    chkIsFadeOutChannel->setEnabled(false); // shown only
    sync = new QCheckBox(QStringLiteral("Sync"), this);
    synccombo = new QLineEdit(QStringLiteral("1"), this);
    syncList = new QListWidget(this);
    autoBox = new QCheckBox(QStringLiteral("DMX-Pilot"), this);
    apsteptext = new QLineEdit(QStringLiteral("1"), this);
    Text6 = new QLineEdit(QStringLiteral("0"), this);
    Text7 = new QLineEdit(QStringLiteral("255"), this);
    Text5 = new QLineEdit(QStringLiteral("0"), this);
    Text5->setReadOnly(true);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    const QString enter = QStringLiteral("You must hit enter for changes to take effect.");
    for (QLineEdit* b : {Text6, Text7, apsteptext}) {
        b->setToolTip(enter);
        b->installEventFilter(this);
    }
    form->addRow(fade);
    form->addRow(INVALL);
    form->addRow(chkIsFadeOutChannel);
    form->addRow(sync, synccombo);
    form->addRow(new QLabel(QStringLiteral("This channel is Synced with"), this), syncList);
    form->addRow(autoBox);
    form->addRow(QStringLiteral("Scene Interval"), apsteptext);
    form->addRow(QStringLiteral("Limits"), Text6);
    form->addRow(QStringLiteral("To"), Text7);
    form->addRow(QStringLiteral("to channel"), Text5);
    form->addRow(cmdClose);
    // Stored on the operator's click only, not when the window shows a channel.
    connect(fade, &QCheckBox::clicked, this, [this](bool on) { channelSettings::setFade(myChannel, on); });
    connect(INVALL, &QCheckBox::clicked, this, [this](bool on) { channelSettings::setInvert(myChannel, on); });
    // The refill comes after the store, so the follower list is read with the new flag in place.
    // It also rewrites the interval box, so a number typed there without Enter gives way to the
    // stored one.
    connect(sync, &QCheckBox::clicked, this, [this](bool on) {
        channelSettings::setSync(myChannel, on);
        updatePropWindow(myChannel);
    });
    // A press on DMX-Pilot takes both limit boxes as they stand, before the
    // click stores the flag.
    connect(autoBox, &QCheckBox::pressed, this, [this] {
        channelSettings::setLowLimit(myChannel, Text6->text());
        channelSettings::setHighLimit(myChannel, Text7->text());
    });
    connect(autoBox, &QCheckBox::clicked, this, [this](bool on) { channelSettings::setDmxPilot(myChannel, on); });
    // editingFinished comes on Enter and also when the box loses the focus, so this box needs no
    // event filter and also stores text left without Enter.
    connect(synccombo, &QLineEdit::editingFinished, this,
            [this] { channelSettings::setSyncGroup(myChannel, synccombo->text()); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    shell().state.showChanged = true;
}

PROPTYPE::~PROPTYPE() = default;

void PROPTYPE::updatePropWindow(int32_t index) {
    // Set before the controls are filled, because the handlers store under this number. setChecked
    // and setText raise neither clicked nor editingFinished, so filling the window writes nothing
    // back.
    myChannel = index;
    setWindowTitle(QString::number(index));
    const channelSettings::Settings s = channelSettings::read(index);
    sync->setChecked(s.sync);
    INVALL->setChecked(s.invert);
    fade->setChecked(s.fade);
    chkIsFadeOutChannel->setChecked(s.intensity);
    synccombo->setText(QString::number(s.syncGroup));
    apsteptext->setText(QString::number(s.pilotStep));
    Text5->setText(QString::number(index));
    // With a negative sum both boxes keep the text they had: low -1 and high -1 give -2 and are
    // skipped, low 0 and high 255 give 255 and are shown.
    if (s.low + s.high >= 0) {
        Text6->setText(QString::number(s.low));
        Text7->setText(QString::number(s.high));
    }
    syncList->clear();
    syncList->addItems(channelSettings::followers(index));
}

// Expects Text6 or Text7; another box would be handled as the high limit. Enter walks from the low
// limit to the high one and on to the interval.
void PROPTYPE::limits_Enter(QLineEdit* box) {
    // Each box stores its own limit; the focus moves on either way.
    if (box == Text6) channelSettings::setLowLimit(myChannel, Text6->text());
    else channelSettings::setHighLimit(myChannel, Text7->text());
    (box == Text6 ? Text7 : apsteptext)->setFocus();
}

void PROPTYPE::apsteptext_Enter() { channelSettings::setPilotStep(myChannel, apsteptext->text()); }

bool PROPTYPE::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Text6 || watched == Text7) {
                limits_Enter(static_cast<QLineEdit*>(watched));
                // True ends the event here. Passed on, Enter would reach the dialog, which would
                // press its default button, and Close can be that button.
                return true;
            }
            if (watched == apsteptext) {
                apsteptext_Enter();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PROPTYPE::closeEvent(QCloseEvent* event) {
    miscGlobalFunctions::windowPlacement(this, QStringLiteral("SET"));
    event->accept();
}
