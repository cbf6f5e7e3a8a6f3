/*
 * Saves a group of sequences as one Multi button, in one of two ways chosen by wizardMode. While
 * it is empty, the sequence buttons pressed on the pages are saved through ShortcutPages; once
 * setWizardMode() has set it, the sequences active on the playbacks are written first and a button
 * is then made from them. The form opens ready to save in a single step, and recieveStateChange()
 * can turn it into a two-step sequence. Saving, cancelling and closing afterwards all meet in
 * finish().
 */
#include "shortcuts/ui/frmMultiWizard.h"

#include "platform/prompts.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutPages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmMultiWizard::frmMultiWizard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMultiWizard"));
    setWindowTitle(QStringLiteral("Multi Button Wizard"));
    lblTitle = new QLabel(QStringLiteral("~Multi Button Wizard~"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblInstuctions = new QLabel(QStringLiteral("On the pages above press/stack all the Sequence buttons you would like "
                                               "to include into the Multi Button.  Then Press the Save Button to save "
                                               "the Multi Button."),
                                this);
    lblInstuctions->setObjectName(QStringLiteral("lblInstuctions"));
    lblInstuctions->setWordWrap(true);
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    // Lets eventFilter() handle Return and remove the placeholder before the box sees the event.
    txtFileName->installEventFilter(this);
    cmdNext = new QPushButton(QStringLiteral("Save"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdBack = new QPushButton(QStringLiteral("Cancel"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(lblInstuctions);
    layout->addWidget(txtFileName);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdNext, 1);
    layout->addLayout(buttons);

    // A multi being edited offers its own name; a new one the grey placeholder.
    const QString editing = shell().engine<ShortcutPages>().currentMultiEditing;
    // A name of blanks alone counts as no name. The text is grey in both cases until typing()
    // removes the style.
    txtFileName->setText(editing.trimmed().isEmpty() ? placeholder() : editing);
    txtFileName->setStyleSheet(QStringLiteral("QLineEdit#txtFileName { color: #808080; }"));
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { finish(); });
}

void frmMultiWizard::setWizardMode(const QString& themode) {
    // An empty mode is ignored, so a call without one leaves the form in its pressed-buttons mode
    // with the texts from the constructor.
    if (themode.isEmpty()) return;
    wizardMode = themode;
    lblInstuctions->setText(QStringLiteral("All active sequences on all playbacks will be saved, saving the entire look "
                                           "you currently have. Please enter a name for this look below."));
    lblTitle->setText(QStringLiteral("Multi From all Playbacks"));
}

void frmMultiWizard::typing() {
    txtFileName->setStyleSheet(QString());
    // Only the placeholder is cleared. The name of a multi being edited stays and can be changed
    // in place.
    if (txtFileName->text() == placeholder()) txtFileName->clear();
}

bool frmMultiWizard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtFileName) {
        if (event->type() == QEvent::MouseButtonPress) typing();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Checked before typing(), so Return submits the box as it stands.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cmdNext_Click();
                return true;
            }
            typing();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmMultiWizard::recieveStateChange(int32_t TheNewState) {
    // The step is stored even when showWizardStep() draws nothing for it, so the next advance
    // counts on from this number.
    wizardStep = TheNewState;
    showWizardStep();
}

void frmMultiWizard::showWizardStep() {
    // In the all-playbacks mode there are no steps, and redrawing would overwrite the instructions
    // set by setWizardMode().
    if (!wizardMode.isEmpty()) return;
    if (wizardStep == 1) {
        lblInstuctions->setText(QStringLiteral("On the pages above press all the Sequence buttons you would like to "
                                               "include into the Multi Button. Press the next button when you have "
                                               "selected all the buttons to include into this Multi button."));
        cmdNext->setText(QStringLiteral("Next"));
        cmdBack->setText(QStringLiteral("Back"));
    } else if (wizardStep == 2) {
        lblInstuctions->setText(
            QStringLiteral("Press the save button to save the current buttons pressed into a Multi button"));
        cmdNext->setText(QStringLiteral("Save"));
        cmdBack->setText(QStringLiteral("Back"));
    }
}

void frmMultiWizard::cmdNext_Click() {
    // The caption decides between advancing and saving. From step 1 the first press moves to step
    // 2, which sets "Save", and the second press goes on to the name check. With a mode set the
    // caption does not matter and a press always tries to save.
    if (wizardMode.isEmpty() && cmdNext->text() != QLatin1String("Save")) {
        recieveStateChange(wizardStep + 1);
        return;
    }
    const QString name = txtFileName->text();
    // The name names files of the show and the page: refused (the wizard stays
    // open, nothing written) when it cannot.
    const QString problem = shortcutFiles::nameProblem(name, true);
    // An empty result means the name can be used; otherwise the text is the message to show.
    if (!problem.isEmpty()) {
        shell().prompts().messageBox(problem);
        return;
    }
    ShortcutPages& pages = shell().engine<ShortcutPages>();
    // The name has passed the check by now, so the wizard closes after this call whatever comes of
    // it.
    if (wizardMode.isEmpty()) {
        // Every pressed sequence button of every page, in press order; they
        // keep playing. With none pressed the pages say so and nothing is written.
        pages.saveMultiButtonClicked(name);
        finish();
        return;
    }
    // Must come before the button is made: the sequences have to be written before a button can
    // refer to them.
    shell().playbackFiles().saveMultiSequences(QStringLiteral("True"), name);
    // The playback engine reports a sequence it could not write; a multi
    // without any member would be a button that does nothing.
    if (!pages.multiMembers.empty() && pages.saveMultiButton(name, true)) {
        // The mode click and the redraw follow only when the button was saved, while the wizard
        // closes in both cases.
        shell().mastersTopBar().cmdPlaybackMode_Click();
        pages.refreshCurrentPage();
    }
    finish();
}

// Unloaded once the click that closes it has been handled.
void frmMultiWizard::finish() {
    // A form shown again before the timer fires is kept, and it then starts without the old mode.
    wizardMode.clear();
    hide();
    // finish() runs inside a button's clicked signal or the event filter, so the unloading is left
    // to the event loop.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) unloadForm<frmMultiWizard>();
    });
}
