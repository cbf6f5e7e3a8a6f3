/*
 * Puts a step-by-step wizard on screen as a thin view over an engine object that holds its texts,
 * captions, visibility flags and slider value. Clicks, slider moves and incoming state changes go
 * to the engine first, and refresh() then copies its fields into the widgets. The engine reaches
 * back through two callbacks, one to hide the window and one to raise it. The constructor must set
 * these before it loads the engine and draws the first step.
 */
#include "shortcuts/ui/frmSequenceWizard.h"

#include "platform/prompts.h"
#include "shell/services/presetsService.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/windowPlaces.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The colour holds red in its lowest byte, while a style sheet wants red first, so the bytes are
// taken from the bottom up: 0x00C0FF gives #ffc000. Each byte is padded to two hex digits, as a 5
// written without its zero would shorten the code. Bits above the lowest 24 are ignored.
QString colourSheet(int32_t bgr) {
    return QStringLiteral("background-color: #%1%2%3;")
        .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

} // namespace

// Qt::Window keeps this a separate top-level window even when it has a parent, which still owns
// it.
frmSequenceWizard::frmSequenceWizard(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmSequenceWizard"));
    setWindowTitle(QStringLiteral("Sequence Wizard"));
    auto* outer = new QVBoxLayout(this);
    lblTitle = new QLabel(QStringLiteral("~Sequence Wizard~"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    outer->addWidget(lblTitle);
    lblInstuctions = new QLabel(this);
    lblInstuctions->setObjectName(QStringLiteral("lblInstuctions"));
    lblInstuctions->setWordWrap(true);
    lblInstuctions->setMinimumWidth(360);
    outer->addWidget(lblInstuctions, 1);

    // The fade-time controls, framed by Shape1: the slider's value falls
    // from 5000 at its left end to 1 at its right.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    auto* fade = new QVBoxLayout(Shape1);
    HSlider1 = new QSlider(Qt::Horizontal, Shape1);
    HSlider1->setObjectName(QStringLiteral("HSlider1"));
    // The range comes before the value, because a slider clamps to its current range and starts
    // with 0 to 99. No signal is connected yet, so this first value does not reach the engine.
    HSlider1->setRange(1, SequenceWizard::sliderMinimum);
    HSlider1->setInvertedAppearance(true);
    HSlider1->setValue(engine.sliderValue);
    fade->addWidget(HSlider1);
    auto* labels = new QHBoxLayout;
    lblFadeTime = new QLabel(Shape1);
    lblFadeTime->setObjectName(QStringLiteral("lblFadeTime"));
    lblBPM = new QLabel(Shape1);
    lblBPM->setObjectName(QStringLiteral("lblBPM"));
    labels->addWidget(lblFadeTime);
    labels->addStretch(1);
    labels->addWidget(lblBPM);
    fade->addLayout(labels);
    outer->addWidget(Shape1);

    lblMediaFileName = new QLabel(this);
    lblMediaFileName->setObjectName(QStringLiteral("lblMediaFileName"));
    lblMediaFileName->setWordWrap(true);
    outer->addWidget(lblMediaFileName);
    auto* extras = new QHBoxLayout;
    cmdAddVideoFile = new QPushButton(QStringLiteral("Add Media File To Sequence"), this);
    cmdAddVideoFile->setObjectName(QStringLiteral("cmdAddVideoFile"));
    cmdFadeScenes = new QPushButton(QStringLiteral("Fade Scenes"), this);
    cmdFadeScenes->setObjectName(QStringLiteral("cmdFadeScenes"));
    extras->addWidget(cmdAddVideoFile);
    extras->addWidget(cmdFadeScenes);
    extras->addStretch(1);
    outer->addLayout(extras);

    // Back and Next at the lower right corner.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdBack = new QPushButton(this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdNext = new QPushButton(this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    buttons->addWidget(cmdBack);
    buttons->addSpacing(120);
    buttons->addWidget(cmdNext);
    outer->addLayout(buttons);

    connect(cmdNext, &QPushButton::clicked, this, &frmSequenceWizard::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmSequenceWizard::cmdBack_Click);
    connect(cmdAddVideoFile, &QPushButton::clicked, this, &frmSequenceWizard::cmdAddVideoFile_Click);
    connect(cmdFadeScenes, &QPushButton::clicked, this, &frmSequenceWizard::cmdFadeScenes_Click);
    connect(HSlider1, &QSlider::sliderPressed, this, [this] { engine.HSlider1_MouseDown(); });
    connect(HSlider1, &QSlider::sliderReleased, this, [this] { engine.HSlider1_MouseUp(); });
    // During a drag the engine works out the new texts and refresh() shows them, leaving the
    // handle alone while it is held down.
    connect(HSlider1, &QSlider::sliderMoved, this, [this](int value) {
        engine.HSlider1_Scroll(value);
        refresh();
    });
    connect(HSlider1, &QSlider::valueChanged, this, [this](int value) {
        // Skips changes made by refresh() itself, which would echo the engine's value back to it,
        // and drags, which the sliderMoved handler passes on.
        if (refreshing || HSlider1->isSliderDown()) return;
        // A click on the track or a key: the value goes to the playback, the labels stay.
        engine.sliderValue = value;
        engine.HSlider1_Change();
    });

    // Hidden, not unloaded, from inside its own handler; the next opening makes it afresh.
    engine.closeWindow = [this] { hide(); };
    engine.bringToTop = [this] { Formontop::setFormOnTop(this, -1); };

    // Runs after both callbacks are set, so the engine can use them from here on.
    engine.formLoad();
    // QRect::right() is the last column inside the frame, hence the + 1 below: a frame at 100 and
    // 300 wide ends at 399, and the wizard starts at 400. With an empty frame the wizard is not
    // moved.
    const QRect palette = shell().presetsPaletteWindow().paletteWindowFrame();
    // Beside the palette's frame, frame to frame: the window is not framed
    // yet, and a place given to it would be taken for its client area.
    if (!palette.isEmpty()) windowPlaces::moveFrame(this, QPoint(palette.right() + 1, palette.top()));
    refresh();
}

void frmSequenceWizard::refresh() {
    // setValue() emits valueChanged before it returns, so the flag must stand for the whole copy.
    refreshing = true;
    const SequenceWizard& e = engine;
    lblInstuctions->setText(e.instructions);
    cmdNext->setText(e.nextCaption);
    cmdBack->setText(e.backCaption);
    // The slider and both labels are children of Shape1, so this shows or hides them together.
    Shape1->setVisible(e.fadeTimeControlsVisible);
    if (HSlider1->value() != e.sliderValue && !HSlider1->isSliderDown()) HSlider1->setValue(e.sliderValue);
    lblFadeTime->setText(e.fadeTimeText);
    lblBPM->setText(e.bpmText);
    cmdAddVideoFile->setVisible(e.addMediaVisible);
    cmdFadeScenes->setVisible(e.fadeScenesVisible);
    cmdFadeScenes->setStyleSheet(colourSheet(e.fadeScenesColour));
    lblMediaFileName->setVisible(e.mediaLabelVisible);
    lblMediaFileName->setText(e.mediaFileName);
    refreshing = false;
    // The instructions and the controls shown change with the step, and a
    // word-wrapped text does not raise a window's minimum height: the shown
    // window grows to show them whole at its width.
    if (QLayout* l = layout(); l && isVisible() && l->hasHeightForWidth()) {
        // Grows only: a window 300 high that needs 340 becomes 340, and stays so when a later step
        // needs 280.
        const int needed = l->totalHeightForWidth(width());
        if (needed > height()) resize(width(), needed);
    }
}

// If the engine closes the window during this call, it is only hidden, so the refresh() after it
// still has its widgets to work on.
void frmSequenceWizard::cmdNext_Click() {
    engine.cmdNext_Click();
    refresh();
}

void frmSequenceWizard::cmdBack_Click() {
    engine.cmdBack_Click();
    refresh();
}

void frmSequenceWizard::recieveStateChange(int32_t state) {
    engine.recieveStateChange(state);
    refresh();
}

void frmSequenceWizard::cmdAddVideoFile_Click() {
    FileDialogRequest r;
    r.title = QStringLiteral("Select Media File To Play when Button Is Pressed");
    r.folder = shell().programFolder();
    r.filter = QStringLiteral("Media files (*.mp4 *.mp3 *.mpg *.avi *.wav *.mid);;WAVE files (*.wav);;"
                              "MP3 Files (*.mp3);;All Files (*)");
    // The dialog's answer goes straight to the engine, and the label shows whatever file name the
    // engine then holds.
    engine.addMediaFile(shell().prompts().openFileName(r));
    refresh();
}

void frmSequenceWizard::cmdFadeScenes_Click() {
    engine.cmdFadeScenes_Click();
    refresh();
}
