/*
 * Builds the dialog that saves a sequence to a shortcut button, which also serves as a bare
 * fade-time editor for the current playback. The crossfade controls act on the live playback as
 * soon as they are used, through SequencePropertiesEngine's static rules and the playback
 * transport. The radio choices and the button name stay in the widgets until Save copies them into
 * the engine, and mirror() carries the engine's values the other way. setPlayback() fills both
 * halves; setFadeChangeMode(true) then leaves only the crossfade half in view and changes what
 * closing the window does.
 */
#include "shortcuts/ui/sequenceProperties.h"

#include "platform/prompts.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"
#include "shell/ui/upDownArrows.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/shortcutPages.h"

#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Fills the caller's array with three radio buttons whose position is also their group id and the
// digit ending their object name, so "optPlayStart" gives optPlayStart0 to optPlayStart2. The
// array is a member that mirror() and saveButton_Click() index later, so both rows must be built
// before either runs.
QGroupBox* optionRow(QWidget* parent, const char* const (&captions)[3], QRadioButton* (&buttons)[3], const char* name) {
    auto* box = new QGroupBox(parent);
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QRadioButton(QString::fromLatin1(captions[i]), box);
        buttons[i]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
        group->addButton(buttons[i], i);
        row->addWidget(buttons[i]);
    }
    return box;
}

QLabel* label(QWidget* parent, const QString& text, const char* name) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Seven significant digits hide the noise of widening a float to double: 0.1f widens to
// 0.10000000149 and still shows as "0.1". Trailing zeros go too, so 1.0 shows as "1", not "01.00".
QString plainNumber(float v) { return QString::number(double(v), 'g', 7); }
} // namespace

// Starting ticks and texts are set before the signals are connected, so building the window sends
// no fade times to the playback. The closing mirror() touches only the radio buttons and the name
// box, which have no change handlers.
sequenceProperties::sequenceProperties(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sequenceProperties"));
    setWindowTitle(QStringLiteral("Sequence Properties"));
    lblTitle = new QLabel(QStringLiteral("~Save Sequence Button~"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QStringLiteral("QLabel#lblTitle { color: white; background-color: #C00000; }"));

    // The crossfade section.
    auto* crossFade = new QGroupBox(this);
    crossFadeSection = crossFade;
    auto* grid = new QGridLayout(crossFade);
    fadeInCheck = new QCheckBox(QStringLiteral("Cross Fade In/Out "), crossFade);
    fadeInCheck->setObjectName(QStringLiteral("fadeInCheck"));
    fadeInCheck->setChecked(true);
    txtFadeInTimeValue = new QLineEdit(QStringLiteral("01.00"), crossFade);
    txtFadeInTimeValue->setObjectName(QStringLiteral("txtFadeInTimeValue"));
    txtFadeOutTime = new QLineEdit(QStringLiteral("01.00"), crossFade);
    txtFadeOutTime->setObjectName(QStringLiteral("txtFadeOutTime"));
    grid->addWidget(fadeInCheck, 0, 0, 2, 1);
    grid->addWidget(label(crossFade, QStringLiteral("Crossfade Time"), "lblcrossFade"), 0, 1, 1, 3);
    grid->addWidget(txtFadeInTimeValue, 1, 1);
    grid->addWidget(upDownArrows::make(crossFade, upDnSec, QStringLiteral("upDnSec")), 1, 2);
    grid->addWidget(upDownArrows::make(crossFade, upDnMilSec, QStringLiteral("upDnMilSec")), 1, 3);
    grid->addWidget(label(crossFade, QStringLiteral("ss"), "Label2_0"), 2, 2);
    grid->addWidget(label(crossFade, QStringLiteral("mm"), "Label2_1"), 2, 3);
    grid->addWidget(txtFadeOutTime, 3, 1);
    grid->addWidget(upDownArrows::make(crossFade, udFadeOutSecond, QStringLiteral("udFadeOutSecond")), 3, 2);
    grid->addWidget(upDownArrows::make(crossFade, upFadeoutFrame, QStringLiteral("upFadeoutFrame")), 3, 3);

    // The rest: save option, the two fade choices, start method, name, buttons.
    otherSections = new QWidget(this);
    // The order is part of the data: a caption's index is the number kept in engine.saveOption or
    // engine.startMethod, so "Manual Start" is start method 2. Reordering the captions would
    // change the meaning of stored choices.
    static const char* const saveCaptions[3] = {"Default", "Pan/Tilt Only", "Color/Gobo Only"};
    static const char* const startCaptions[3] = {"Auto Start", "Audio", "Manual Start"};
    chkUseSeqqFadetime = new QCheckBox(QStringLiteral("Use Sequence Fadetime"), otherSections);
    chkUseSeqqFadetime->setObjectName(QStringLiteral("chkUseSeqqFadetime"));
    chkUseMotionfade = new QCheckBox(QStringLiteral("Use Fade Scenes Setting"), otherSections);
    chkUseMotionfade->setObjectName(QStringLiteral("chkUseMotionfade"));
    auto* lblStart = new QLabel(QStringLiteral("Select the method that will start and control tempo for the Sequence "
                                               "when loaded from a Sequence Shortcut"),
                                otherSections);
    lblStart->setObjectName(QStringLiteral("lblStart"));
    lblStart->setWordWrap(true);
    txtButtonName = new QLineEdit(otherSections);
    txtButtonName->setObjectName(QStringLiteral("txtButtonName"));
    txtButtonName->setToolTip(QStringLiteral("Enter the Button Name Here"));
    // The filter sees a click or key before the box does, which lets typing() clear or select the
    // old text in time for the key to land on it.
    txtButtonName->installEventFilter(this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), otherSections);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    saveButton = new QPushButton(QStringLiteral("Save Sequence"), otherSections);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    auto* rest = new QVBoxLayout(otherSections);
    rest->setContentsMargins(0, 0, 0, 0);
    rest->addWidget(optionRow(otherSections, saveCaptions, optSaveOption, "optSaveOption"));
    rest->addWidget(chkUseSeqqFadetime);
    rest->addWidget(chkUseMotionfade);
    rest->addWidget(lblStart);
    rest->addWidget(optionRow(otherSections, startCaptions, optPlayStart, "optPlayStart"));
    rest->addWidget(txtButtonName);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CancelButton);
    buttons->addWidget(saveButton, 1);
    rest->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(crossFade);
    layout->addWidget(otherSections);
    // Tab goes from the name straight to Save, although Cancel was created between them.
    setTabOrder(txtButtonName, saveButton);

    connect(saveButton, &QPushButton::clicked, this, [this] { saveButton_Click(); });
    // Cancel takes the same path as closing the window, so closeEvent() does the rest.
    connect(CancelButton, &QPushButton::clicked, this, [this] { close(); });
    // The operator's click (not a tick set by code) switches the fade from the live output.
    connect(fadeInCheck, &QCheckBox::clicked, this, [this](bool ticked) {
        SequencePropertiesEngine::crossFadeClicked(ticked);
        chkUseSeqqFadetime->setChecked(ticked);
    });
    // The playback is looked up at each click, so the setting goes to whichever playback is
    // current then.
    connect(chkUseMotionfade, &QCheckBox::clicked, this, [](bool ticked) {
        shell().playbackTransport().setUseMotionfade(shell().state.currentPlayback, ticked);
    });
    // Both boxes run the same rule, on the fade-in value.
    for (QLineEdit* box : {txtFadeInTimeValue, txtFadeOutTime})
        connect(box, &QLineEdit::textChanged, this, [this] {
            // Setting the tick from code emits no clicked signal, so crossFadeClicked() does not
            // run from here.
            if (SequencePropertiesEngine::sendFadeTimes(txtFadeInTimeValue->text(), txtFadeOutTime->text(),
                                                        fadeInCheck->isChecked()))
                fadeInCheck->setChecked(true);
        });
    using A = SequencePropertiesEngine::Arrow;
    // Each row ties an arrow pair, up button first, to its box and step size. The pairs are read
    // here, so the arrows must have been made above.
    const struct {
        QToolButton* const* pair;
        QLineEdit* box;
        bool fadeOut;
        A up, down;
    } wiring[] = {{upDnSec, txtFadeInTimeValue, false, A::coarseUp, A::coarseDown},
                  {upDnMilSec, txtFadeInTimeValue, false, A::fineUp, A::fineDown},
                  {udFadeOutSecond, txtFadeOutTime, true, A::coarseUp, A::coarseDown},
                  {upFadeoutFrame, txtFadeOutTime, true, A::fineUp, A::fineDown}};
    for (const auto& w : wiring) {
        // The lambdas outlive this constructor while the table does not, so they capture copies of
        // the row's values rather than the row.
        QLineEdit* box = w.box;
        const bool fadeOut = w.fadeOut;
        const A up = w.up, down = w.down;
        connect(w.pair[0], &QToolButton::clicked, this, [this, box, fadeOut, up] { arrow(box, fadeOut, up); });
        connect(w.pair[1], &QToolButton::clicked, this, [this, box, fadeOut, down] { arrow(box, fadeOut, down); });
    }
    mirror();
}

// The number reaches only the engine; loadCrossFade() reads the console's current playback
// instead.
void sequenceProperties::setPlayback(int32_t playbackNumber) {
    loadCrossFade();
    engine.load(playbackNumber);
    mirror();
}

void sequenceProperties::loadCrossFade() {
    PlaybackQueries& pb = shell().playbackQueries();
    const int32_t current = shell().state.currentPlayback;
    // The tick goes in before the times because the boxes' change rule passes it on with them.
    fadeInCheck->setChecked(pb.getFadeInStatus(current));
    chkUseMotionfade->setChecked(pb.getUseMotionfade(current));
    chkUseSeqqFadetime->setChecked(true);
    float up = 0, down = 0;
    pb.getfadeInStatusfadeTimes(up, down, current);
    // Each box's change rule runs; while the fade-in box fills, the fade-out box keeps its text.
    txtFadeInTimeValue->setText(plainNumber(up));
    txtFadeOutTime->setText(plainNumber(down));
}

// An empty result leaves the box and the tick alone. Otherwise setText() runs the change rule at
// once, so the times are sent before the tick is set here.
void sequenceProperties::arrow(QLineEdit* box, bool fadeOutBox, SequencePropertiesEngine::Arrow which) {
    const std::optional<QString> next = SequencePropertiesEngine::arrowClick(box->text(), fadeOutBox, which);
    if (!next) return;
    box->setText(*next);
    fadeInCheck->setChecked(true);
}

// Turning the mode off only resets the flag that closeEvent() reads; the title and the hidden
// sections stay as they are.
void sequenceProperties::setFadeChangeMode(bool on) {
    FadeChangeMode = on;
    if (!on) return;
    lblTitle->setText(QStringLiteral("Adjust Fade In/Fade Out times"));
    otherSections->hide();
    adjustSize();
}

// mirror() also resets the radio buttons to the engine's values, and the engine learns of a click
// only on Save, so call this before the operator chooses.
void sequenceProperties::setButtonName(const QString& name) {
    engine.buttonName = name;
    mirror();
}

void sequenceProperties::mirror() {
    // Clamping keeps the index inside the three buttons: a stored 5 ticks the last and -1 the
    // first, while the engine keeps its own number.
    optPlayStart[std::clamp(engine.startMethod, 0, 2)]->setChecked(true);
    optSaveOption[std::clamp(engine.saveOption, 0, 2)]->setChecked(true);
    txtButtonName->setText(engine.buttonName);
    const bool grey = engine.buttonName == SequencePropertiesEngine::placeholder() || engine.isExistingButton;
    txtButtonName->setStyleSheet(grey ? QStringLiteral("QLineEdit#txtButtonName { color: #808080; }") : QString());
    // Remembers that the name is untouched, so that typing() can tell the first key from later
    // ones.
    nameShown = grey;
}

// A click or a key in the name box turns the text black and clears the
// placeholder. The grey name of the loaded button looks like the placeholder
// too, so the first key typed over it replaces it rather than adding to it
// (a click first puts the cursor into it, to edit it).
void sequenceProperties::typing(bool key) {
    // Must be read before the flag is cleared below. Over a loaded "Wash", the first key R finds
    // the whole name selected and leaves "R"; a following e then gives "Re".
    const bool replace = key && nameShown;
    nameShown = false;
    txtButtonName->setStyleSheet(QString());
    if (txtButtonName->text() == SequencePropertiesEngine::placeholder()) txtButtonName->clear();
    else if (replace) txtButtonName->selectAll();
}

bool sequenceProperties::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtButtonName) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            typing(event->type() == QEvent::KeyPress);
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) saveButton_Click();
        }
    }
    // The base filter returns false, so the box still handles the click or key itself.
    return QWidget::eventFilter(watched, event);
}

void sequenceProperties::saveButton_Click() {
    for (int i = 0; i < 3; ++i) {
        // The engine takes the choices and the name even when the name is then refused; a
        // corrected name is read afresh at the next Save.
        if (optPlayStart[i]->isChecked()) engine.startMethod = i;
        if (optSaveOption[i]->isChecked()) engine.saveOption = i;
    }
    engine.buttonName = txtButtonName->text();
    // A name that cannot be a file of the page is refused; the dialog stays.
    const QString problem = engine.nameProblem();
    if (!problem.isEmpty()) {
        shell().prompts().messageBox(problem);
        return;
    }
    // Hiding sends no close event, so closeEvent() and its unload do not run from here.
    hide();
    const QString saved = engine.save();
    // A button without a shortcut is offered to the control wing.
    if (!saved.isEmpty()) shell().engine<ShortcutPages>().assignTessalyWing(saved);
}

// Closing the fade editor writes the playback's fade settings into its
// sequence file; closing the save dialog returns the console to playback
// mode. The window is unloaded once the close has been handled.
void sequenceProperties::closeEvent(QCloseEvent* event) {
    event->accept();
    if (FadeChangeMode) shell().playbackTransport().saveUseFadetime(shell().state.currentPlayback);
    else shell().mastersTopBar().cmdPlaybackMode_Click();
    // Unloading waits for the event loop because the window is still inside its own event handler.
    // With the window as the timer's context, the call is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) unloadForm<sequenceProperties>(); // not when opened again meanwhile
    });
}
