/*
 * Builds a window of three rows, each a picture, a radio button and an explanation, and on Start
 * hides it and opens the wizard of the checked row. One index ties the parts together: it picks
 * the row's texts and face, is the radio button's id in the group, and is the WizardType value
 * that cmdStart_Click switches on. Clicks on a picture come in through eventFilter and end in
 * image_Click. The constructor, resetChoice and cmdStart_Click all ask unavailableReason whether a
 * row may be used.
 */
#include "support/ui/frmStartWizard.h"

#include "shell/services/mastersService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/buttonFaces.h"
#include "shell/ui/windowFunctions.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Indexed by WizardType, as are the three arrays below; reordering one of them alone would put a
// caption beside another wizard's text or picture.
const char* const captions[3] = {"Sequence Button", "Multi Button", "Auto Pilot Button"};
const char* const explanations[3] = {
    "This option will allow the user to create a look or sequence of looks and create a button on the current "
    "page.",
    "This option will allow the user to create a button that activates multiple Sequence buttons at one time. ",
    "This option will allow the user to create a list of buttons that will automatically be pressed in order, "
    "automatically pressing the buttons every 32 or 64 beats."};
const char* const imageNames[3] = {"imgOn", "imgMulti", "imgAuto"};
// Each row's picture is the face of the button it makes, as the page shows
// that button running.
const char* const faces[3] = {buttonFaces::sequenceOn, buttonFaces::otherOn, buttonFaces::otherOn};
} // namespace

// An empty string means available. A reason returned for a row would disable its three widgets,
// become their tooltip, make resetChoice pass the row over and stop cmdStart_Click.
QString frmStartWizard::unavailableReason(int) {
    // Every wizard of the chooser is built.
    return {};
}

frmStartWizard::frmStartWizard(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmStartWizard"));
    setWindowTitle(QStringLiteral("Task"));
    setStyleSheet(QStringLiteral("frmStartWizard#frmStartWizard { background-color: #404040; }"
                                 "frmStartWizard QLabel { color: white; }"));
    // A QWidget subclass needs this attribute for the background of its style sheet to be painted.
    setAttribute(Qt::WA_StyledBackground, true);
    group = new QButtonGroup(this);
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 3; ++i) {
        images[i] = new QLabel(this);
        images[i]->setObjectName(QString::fromLatin1(imageNames[i]));
        images[i]->setFixedSize(48, 48);
        images[i]->setFrameShape(QFrame::Box);
        // The selector names this label's own object name, so the rule colours this picture only.
        images[i]->setStyleSheet(QStringLiteral("QLabel#%1 { background-color: %2; }")
                                     .arg(QLatin1String(imageNames[i]), QLatin1String(faces[i])));
        // A QLabel has no clicked signal, so the window watches the label's events itself.
        images[i]->installEventFilter(this);
        optWizardType[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        optWizardType[i]->setObjectName(QStringLiteral("optWizardType%1").arg(i));
        miscGlobalFunctions::whiteCaption(optWizardType[i]);
        // The id given here is what checkedId returns in cmdStart_Click, so it must stay equal to
        // the WizardType value.
        group->addButton(optWizardType[i], i);
        lblExplain[i] = new QLabel(QString::fromLatin1(explanations[i]), this);
        lblExplain[i]->setObjectName(QStringLiteral("lblExplain%1").arg(i));
        lblExplain[i]->setWordWrap(true);
        const QString reason = unavailableReason(i);
        for (QWidget* w : {static_cast<QWidget*>(images[i]), static_cast<QWidget*>(optWizardType[i]),
                           static_cast<QWidget*>(lblExplain[i])}) {
            w->setEnabled(reason.isEmpty());
            if (!reason.isEmpty()) w->setToolTip(reason);
        }
        // Each choice takes two grid rows, with the picture spanning both. For i = 2 these are
        // rows 4 and 5, which leaves row 6 for Start.
        grid->addWidget(images[i], i * 2, 0, 2, 1);
        grid->addWidget(optWizardType[i], i * 2, 1);
        grid->addWidget(lblExplain[i], i * 2 + 1, 1);
    }
    cmdStart = new QPushButton(QStringLiteral("Start"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    grid->addWidget(cmdStart, 6, 0, 1, 2);
    connect(cmdStart, &QPushButton::clicked, this, &frmStartWizard::cmdStart_Click);
    resetChoice();
}

void frmStartWizard::resetChoice() {
    for (int i = 0; i < 3; ++i)
        if (unavailableReason(i).isEmpty()) {
            optWizardType[i]->setChecked(true);
            return;
        }
}

// Acts on the release of whichever mouse button and passes the event on, so the label still gets
// it.
bool frmStartWizard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 3; ++i)
            if (watched == images[i]) image_Click(i);
    return QWidget::eventFilter(watched, event);
}

// The group is exclusive, so checking one button unchecks the other two; a disabled row keeps the
// choice as it was.
void frmStartWizard::image_Click(int type) {
    if (optWizardType[type]->isEnabled()) optWizardType[type]->setChecked(true);
}

void frmStartWizard::cmdStart_Click() {
    // checkedId is -1 when nothing is checked; Start then does nothing and the window stays open.
    const int type = group->checkedId();
    if (type < 0 || !unavailableReason(type).isEmpty()) return;
    Shell& s = shell();
    hide();
    switch (type) {
    case sequenceButton: s.shortcutsWizards().showSequenceWizard(true); break;
    case multiButton:
        // A new multi button, not an edit; then the pages come on screen for
        // pressing the buttons it takes.
        s.shortcutsMultis().showMultiWizard(QString());
        s.mastersTopBar().cmdPlaybackMode_Click();
        break;
    case autoPilotButton:
        // The pages come on screen for choosing the buttons it presses.
        s.shortcutsWizards().showAutoPilotWizard();
        s.mastersTopBar().cmdPlaybackMode_Click();
        break;
    default: break;
    }
}
