// What the band's controls do: each calls the console engine or the
// playback service for the current playback, then shows the engine's state.

#include "console/ui/ConsoleBand.h"

#include "console/console.h"
#include "platform/prompts.h"
#include "shell/services/playbackService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowMenu.h"
#include "shell/ui/windowRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {
// Read afresh at each use, so a handler connected once follows the operator from playback to
// playback.
int32_t current() { return shell().state.currentPlayback; }

// Runs an engine action and shows what it left.
template <typename F> void act(ConsoleBand* band, F&& f) {
    // With the engine gone the action is dropped and the band keeps its last look. The refresh
    // must follow the action, as it shows the state the action left.
    if (Console* c = ConsoleBand::engine()) {
        f(*c);
        band->refresh();
    }
}
} // namespace

// The face itself tells at release whether anything painted the button meanwhile. A grey 0x404040
// button is remembered, turned white, and gets 0x404040 back if still white; if the press painted
// it 255, the release finds 255 and leaves it. A null button is ignored, which callers looking one
// up by name rely on.
void ConsoleBand::holdFace(QPushButton* b, bool down) {
    if (!b) return;
    if (down) {
        // Must be read before the white goes on, or white would be remembered as the button's own
        // face.
        pressedFaceMemory = faceColour(b);
        paint(b, 0xFFFFFF);
    } else if (faceColour(b) != 0xFFFFFF) {
        // Painted while held (a wing key acts on its press): that face stays.
    } else if (pressedFaceMemory >= 0) {
        paint(b, pressedFaceMemory);
    } else {
        // A negative memory is no colour to paint back, so the button's own style sheet is dropped
        // and it takes its inherited look again.
        b->setStyleSheet(QString());
    }
}

// Qt sends released before clicked, so the old face is back before a click's action runs and that
// action's colours are not overwritten.
void ConsoleBand::pressedFace(QPushButton* b) {
    connect(b, &QPushButton::pressed, this, [this, b] { holdFace(b, true); });
    connect(b, &QPushButton::released, this, [this, b] { holdFace(b, false); });
}

void ConsoleBand::connectRunControls() {
    // These come before the action connections because Qt calls slots in the order they were
    // connected: BT_OFf first remembers its face and turns white, and only then runs its press
    // action, whose colours the release can recognise and keep.
    for (QPushButton* b : {BTON, BT_OFf, cmdPause, StepFoward, StepPrevious, cmdCreateNew[0], cmdCreateNew[1],
                           cmdCreateNew[2]})
        pressedFace(b);
    connect(BTON, &QPushButton::clicked, this, [this] { act(this, [](Console& c) { c.run.go(); }); });
    // The release acts on the press, as the operator expects of a stop.
    connect(BT_OFf, &QPushButton::pressed, this, [this] { act(this, [](Console& c) { c.BT_OFf_MouseDown(1); }); });
    connect(cmdPause, &QPushButton::clicked, this, [this] { act(this, [](Console& c) { c.run.pause(); }); });
    connect(StepFoward, &QPushButton::clicked, this, [this] { act(this, [](Console& c) { c.run.stepForward(); }); });
    connect(StepPrevious, &QPushButton::clicked, this, [this] { act(this, [](Console& c) { c.run.stepBack(); }); });

    // Filled at each opening, so the menu lists what is loaded at that moment.
    connect(playbackMenu, &QMenu::aboutToShow, this, [this] { windowMenuUi::fillLoadedPlaybacksMenu(playbackMenu); });
    connect(playbackMenu, &QMenu::triggered, this, [this](QAction* a) { choosePlayback(a->text()); });
    connect(cmdAllPlaybacks, &QPushButton::clicked, this, [this] { act(this, [](Console& c) { c.run.toggleLock(); }); });
    connect(cmdBlackOut, &QPushButton::clicked, this, [this] { act(this, [](Console& c) { c.run.toggleBlackout(); }); });
    connect(cmdAutoFollow, &QPushButton::clicked, this, [this] { act(this, [](Console& c) { c.run.toggleAutoGo(); }); });
    // The beat is given on the press, so the time the button is held down does not delay it. 255
    // is full red, the colours being blue-green-red.
    connect(cmdBPM, &QPushButton::pressed, this, [this] {
        paint(cmdBPM, 255);
        shell().playbackRecording().theBeat(true);
    });
    // This button goes back to a fixed grey and takes no part in the remembered face.
    connect(cmdBPM, &QPushButton::released, this, [this] { paint(cmdBPM, 0x404040); });
    for (int32_t i = 0; i < 3; ++i)
        connect(cmdCreateNew[size_t(i)], &QPushButton::clicked, this, [this, i] {
            act(this, [i](Console& c) { c.run.cmdCreateNew_Click(i); });
            // Only the third button reloads the details box. A text that differs also fires
            // textChanged, so it goes on to setSceneName just as typed text does.
            if (i == 2) txtSequenceDetails->setText(engine() ? engine()->run.sequenceDetails : QString());
        });
    connect(cmdSaveMulti, &QPushButton::clicked, this, [] {
        if (shell().playbackFrameControl().returnNumberOfPlaybacksActive() < 2)
            shell().prompts().messageBox(QStringLiteral("More Than 1 Playback must be active to Save Multi button"));
        else shell().shortcutsMultis().showMultiWizard(QStringLiteral("multiPlaybackMode"));
    });
    connect(sceneMenu, &QMenu::aboutToShow, this, [this] { fillSceneList(); });
    connect(sceneMenu, &QMenu::triggered, this, [](QAction* a) {
        // The step comes from the number fillSceneList stored in the action, not from its text,
        // since two scenes may bear the same name.
        PlaybackTransport& pb = shell().playbackTransport();
        pb.goToStep(current(), a->data().toInt());
        pb.setChaseMode(current(), 0, false);
    });
    connect(cmdShowProperties, &QPushButton::clicked, this, [] { shell().playbackViews().ShowEditCommandDialog(current()); });
    // textChanged fires for text set by code as well as for typing, and the name goes to whichever
    // playback is current at that moment.
    connect(txtSequenceDetails, &QLineEdit::textChanged, this,
            [](const QString& text) { shell().playbackRecording().setSceneName(current(), 0, text); });
}

void ConsoleBand::choosePlayback(const QString& caption) {
    act(this, [&caption](Console& c) { c.run.choosePlayback(caption); });
    shell().presetsPaletteWindow().refreshButtons();
}

// Rebuilt from nothing at each opening, so renamed or added steps show. Steps count from 1: a
// playback with three steps gets actions carrying 1, 2 and 3, and one with none leaves the menu
// empty.
void ConsoleBand::fillSceneList() {
    sceneMenu->clear();
    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackQueries& queries = shell().playbackQueries();
    const int32_t steps = frameControl.getMaxSteps(current());
    for (int32_t i = 1; i <= steps; ++i) sceneMenu->addAction(queries.getSceneName(current(), i).trimmed())->setData(i);
}

void ConsoleBand::connectRecording() {
    for (QPushButton* b : {bt_store, cmdRecordAndAddScene, cmdSaveChanges}) pressedFace(b);
    connect(bt_store, &QPushButton::clicked, this, [this] { act(this, [](Console& c) { c.bt_store_Click(); }); });
    connect(cmdRecordAndAddScene, &QPushButton::clicked, this,
            [this] { act(this, [](Console& c) { c.cmdRecordAndAddScene_Click(); }); });
    connect(cmdSaveChanges, &QPushButton::clicked, this, [this] { act(this, [](Console& c) { c.SaveSeq_Click(); }); });
}

void ConsoleBand::connectTiming() {
    // A time typed into a box must be a time: a negative or non-number entry
    // is refused with the message the keypad gives and the box keeps its
    // last good value. (The sixth box holds a step number, not a time.)
    for (int32_t i = 0; i < 5; ++i) {
        QLineEdit* box = txtfadeTime[size_t(i)];
        box->setProperty("lastGood", box->text());
        // Judged only at Return or when the box loses focus, so a half-typed entry is left alone
        // while the operator is still typing.
        connect(box, &QLineEdit::editingFinished, this, [box] {
            bool ok = false;
            const double v = box->text().trimmed().toDouble(&ok);
            if (ok && v >= 0 && v <= 1000) {
                box->setProperty("lastGood", box->text());
                return;
            }
            // The good text goes back before the message opens: should the message take the focus
            // and editingFinished fire again, it finds a valid entry and does not ask twice.
            box->setText(box->property("lastGood").toString());
            shell().prompts().messageBox(QStringLiteral("Invalid value, please try again"));
        });
        // setText clears the modified mark and typing sets it, which tells the two apart. If the
        // engine writes 5 over a 3 and the operator then types -2, the box returns to 5, not 3.
        connect(box, &QLineEdit::textChanged, this, [box](const QString& text) {
            if (!box->isModified()) box->setProperty("lastGood", text); // written by the engine, not typed
        });
    }
    connect(sldrDimmer, &QSlider::valueChanged, this, [this](int v) {
        // Moving the slider from code fires valueChanged as well. Without this guard a level
        // merely being shown would go back to the engine as an operator's move.
        if (mirroring) return;
        act(this, [v](Console& c) { c.times.dimmerChanged(v, true); });
    });
    connect(sldrFadetime, &QSlider::valueChanged, this, [this](int v) {
        if (mirroring) return;
        act(this, [v](Console& c) { c.times.fadeTimeChanged(v); });
    });
    // Press and release bracket a drag of the handle, so the engine knows when the operator has
    // hold of it. Moves by keyboard arrive through valueChanged alone.
    connect(sldrFadetime, &QSlider::sliderPressed, this, [this] { act(this, [](Console& c) { c.times.fadeTimeMouseDown(); }); });
    connect(sldrFadetime, &QSlider::sliderReleased, this, [this] { act(this, [](Console& c) { c.times.fadeTimeMouseUp(); }); });
    // clicked fires for the operator's clicks but not for setChecked, so these two boxes need no
    // mirroring guard.
    connect(chkUseFadetime, &QCheckBox::clicked, this,
            [this](bool on) { act(this, [on](Console& c) { c.times.setUseFadetime(on); }); });
    connect(chkFade, &QCheckBox::clicked, this, [this](bool on) { act(this, [on](Console& c) { c.times.setFadeScenes(on); }); });
}

// The keypad opens at the main window's lower right corner (350 and 650 twips in).
void ConsoleBand::timeBoxClicked(int32_t index) {
    const QRect main = window()->frameGeometry();
    // Fifteen twips make a pixel at 96 dots per inch, and the division drops the fraction: 43
    // pixels from the right and 23 from the bottom. With edges at 1919 and 1079 the keypad is
    // given 1876 and 1056.
    shell().shortcutsWizards().showTimeKeypad(QStringLiteral("txtfadeTime"), index, main.right() - 650 / 15,
                                       main.bottom() - 350 / 15);
}

// The flag is held twice, by the engine's key handling and by the main window. Both must change
// together, and either may be absent.
void ConsoleBand::setSequenceDetailsFocus(bool focus) {
    if (Console* c = engine()) c->keys.sequenceDetailsHasFocus = focus;
    if (Main* m = loadedForm<Main>()) m->sequenceDetailsHasFocus = focus;
}

bool ConsoleBand::eventFilter(QObject* watched, QEvent* event) {
    // The events are only noted here and still reach the box, so typing works as usual. A click or
    // key raises the flag again if something lowered it after the focus came.
    if (watched == txtSequenceDetails) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress: setSequenceDetailsFocus(true); break;
        case QEvent::FocusOut: setSequenceDetailsFocus(false); break;
        default: break;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        for (int32_t i = 0; i < 6; ++i)
            if (watched == txtfadeTime[size_t(i)]) {
                timeBoxClicked(i);
                // The release is used up here, so the box itself does not get it.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}
