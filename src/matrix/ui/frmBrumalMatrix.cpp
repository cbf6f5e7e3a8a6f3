/*
 * Shows the matrix effect engine's state as a window and hands the operator's input back to it.
 * The constructor builds the widgets, connects them to the engine e and attaches the window as its
 * view; from then on input goes into e and the window is refreshed from e. readBoxes copies the
 * typed fields into e before a command that needs them, and stateChanged copies the engine's
 * values the other way with refreshing set, so that its own writes are not taken for input.
 * Changes to grid cells are gathered and painted together by one queued flushGrid.
 */
#include "matrix/ui/frmBrumalMatrix.h"

#include "matrix/matrixEngine.h"
#include "matrix/modGradient.h"
#include "matrix/ui/matrixGrid.h"
#include "shell/shell.h"
#include "shell/ui/standardIcons.h"
#include "shell/ui/wholeCaptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Effect = BrumalMatrixEngine::Effect;
using ColourMode = BrumalMatrixEngine::ColourMode;
using Direction = BrumalMatrixEngine::Direction;

// Resting colours, blue-green-red, of the buttons that are not the chosen one of their group.
// 16512 is 64 x 256 + 128, so it splits into red 128, green 64 and blue 0.
constexpr int32_t effectGrey = 8421504;
constexpr int32_t colourModeBrown = 16512;
constexpr int32_t directionBlue = 16576;

// The parent owns the button. The object name matters beyond lookup: highlight puts it in the
// style sheet's selector, so a button without one would not take its colour.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

QPushButton* iconButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& tip) {
    QPushButton* b = button(parent, name, QString(), tip);
    b->setIcon(standardIcons::icon(icon));
    return b;
}

// The minimum width is that of `chars` zeros plus 12 pixels: with digits 8 pixels wide the default
// 5 gives 52.
QLineEdit* box(QWidget* parent, const char* name, int chars = 5) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setMinimumWidth(t->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12);
    return t;
}

} // namespace

// Names the same five pictures that the constructor passes to iconButton; one added there belongs
// in this list as well.
void frmBrumalMatrix::prepareIcons() {
    standardIcons::prepare({QStyle::SP_MediaSkipBackward, QStyle::SP_MediaPlay, QStyle::SP_MediaStop,
                            QStyle::SP_MediaSkipForward, QStyle::SP_DialogSaveButton});
}

// The order matters: spin boxes and slider get their first values before they are connected, the
// pages exist before the builders fill them, and the engine learns of the view last, when the
// widgets it may refresh are there.
frmBrumalMatrix::frmBrumalMatrix(QWidget* parent)
    : QWidget(parent), e(shell().engine<MatrixEngine>().brumal()) {
    setObjectName(QStringLiteral("frmBrumalMatrix"));
    setWindowTitle(QStringLiteral("Brumal Matrix "));
    auto* outer = new QHBoxLayout(this);

    // The grid and the step label.
    auto* left = new QVBoxLayout;
    PicMatrix = new MatrixGrid(this);
    PicMatrix->setObjectName(QStringLiteral("PicMatrix"));
    // Given as functions rather than numbers, so the grid can read the engine's present values
    // whenever it lays out or paints.
    PicMatrix->columns = [this] { return e.gridWidth; };
    PicMatrix->rows = [this] { return e.gridHeight; };
    PicMatrix->cellWidth = [this] { return e.matrixCellWidth; };
    PicMatrix->cellHeight = [this] { return e.matrixCellHeight; };
    PicMatrix->gap = [this] { return e.matrixCellGap; };
    PicMatrix->cell = [this](int32_t x, int32_t y) { return MatrixGrid::Cell{e.cellColour(x, y), {}}; };
    PicMatrix->resized = [this](QSizeF s) { e.setPictureSize(s.width(), s.height()); };
    left->addWidget(PicMatrix, 1);
    auto* stepRow = new QHBoxLayout;
    stepRow->addWidget(new QLabel(QStringLiteral("Step"), this));
    lblStep = new QLabel(this);
    lblStep->setObjectName(QStringLiteral("lblStep"));
    stepRow->addWidget(lblStep);
    stepRow->addStretch(1);
    left->addLayout(stepRow);
    outer->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    outer->addLayout(right);

    // Matrix choice and size.
    auto* matrixRow = new QHBoxLayout;
    cmboMatrixList = new QToolButton(this);
    cmboMatrixList->setObjectName(QStringLiteral("cmboMatrixList"));
    cmboMatrixList->setPopupMode(QToolButton::InstantPopup);
    auto* matrixMenu = new QMenu(cmboMatrixList);
    cmboMatrixList->setMenu(matrixMenu);
    // The entries are made anew at each opening, so the menu shows the engine's list of that
    // moment. Each action holds its own copy of the name, because the caption passes through
    // asWritten and the engine must get the name itself.
    connect(matrixMenu, &QMenu::aboutToShow, this, [this, matrixMenu] {
        matrixMenu->clear();
        for (const QString& name : e.fillMatrixList())
            matrixMenu->addAction(wholeCaptions::asWritten(name), this, [this, name] { e.chooseMatrix(name); });
    });
    matrixRow->addWidget(cmboMatrixList, 1);
    cmdEditMatrix = button(this, "cmdEditMatrix", QStringLiteral("Edit Matrix"));
    connect(cmdEditMatrix, &QPushButton::clicked, this, [this] { e.cmdEditMatrix_Click(); });
    matrixRow->addWidget(cmdEditMatrix);
    right->addLayout(matrixRow);

    auto* sizeRow = new QHBoxLayout;
    txtX = box(this, "txtX");
    txtY = box(this, "txtY");
    UpDownX = new QSpinBox(this);
    UpDownY = new QSpinBox(this);
    UpDownX->setObjectName(QStringLiteral("UpDownX"));
    UpDownY->setObjectName(QStringLiteral("UpDownY"));
    for (QSpinBox* s : {UpDownX, UpDownY}) {
        s->setRange(0, 2048);
        s->setValue(10);
    }
    connect(UpDownX, &QSpinBox::valueChanged, this, [this](int v) {
        // stateChanged sets this box too. Without the guard, showing the engine's width would
        // count as an entry and resize the matrix in the middle of a refresh.
        if (refreshing) return;
        e.txtX = QString::number(v);
        e.resizeMatrix();
    });
    connect(UpDownY, &QSpinBox::valueChanged, this, [this](int v) {
        if (refreshing) return;
        e.txtY = QString::number(v);
        e.resizeMatrix();
    });
    sizeRow->addWidget(new QLabel(QStringLiteral("Width"), this));
    sizeRow->addWidget(txtX);
    sizeRow->addWidget(UpDownX);
    sizeRow->addWidget(new QLabel(QStringLiteral("Height"), this));
    sizeRow->addWidget(txtY);
    sizeRow->addWidget(UpDownY);
    right->addLayout(sizeRow);

    // Effect types.
    auto* effectRow = new QHBoxLayout;
    cmdText = button(this, "cmdText", QStringLiteral("Text   "));
    cmdImage = button(this, "cmdImage", QStringLiteral("Image"));
    cmdGif = button(this, "cmdGif", QStringLiteral("GIF"));
    cmdColor = button(this, "cmdColor", QStringLiteral("Color"));
    cmdAudio = button(this, "cmdAudio", QStringLiteral("Audio"));
    const std::pair<QPushButton*, Effect> effects[] = {
        {cmdText, Effect::Text}, {cmdImage, Effect::Image}, {cmdGif, Effect::Gif},
        {cmdColor, Effect::Color}, {cmdAudio, Effect::Audio}};
    for (const auto& [b, effect] : effects) {
        effectRow->addWidget(b);
        const Effect chosen = effect; // clang 14 cannot capture a structured binding
        connect(b, &QPushButton::clicked, this, [this, chosen] { e.selectEffect(chosen); });
    }
    right->addLayout(effectRow);

    // The pages of the effect types.
    frmTextMatrix = new QWidget(this);
    frmImage = new QWidget(this);
    frmGif = new QWidget(this);
    frmTextMatrix->setObjectName(QStringLiteral("frmTextMatrix"));
    frmImage->setObjectName(QStringLiteral("frmImage"));
    frmGif->setObjectName(QStringLiteral("frmGif"));

    frmImage1Matrix = new QGroupBox(this);
    frmImage1Matrix->setObjectName(QStringLiteral("frmImage1Matrix"));
    auto* colourPage = new QGridLayout(frmImage1Matrix);
    cmdOption = button(frmImage1Matrix, "cmdOption", QStringLiteral("Gradient"));
    cmdCircle = button(frmImage1Matrix, "cmdCircle", QStringLiteral("Circle Effect"));
    cmdStepColor = button(frmImage1Matrix, "cmdStepColor", QStringLiteral("Color Step"));
    // readBoxes goes first in the three handlers, because a box reports editingFinished only on
    // Return or when it loses the focus, and a click need not take the focus away.
    connect(cmdOption, &QPushButton::clicked, this, [this] { readBoxes(); e.cmdOption_Click(); });
    connect(cmdCircle, &QPushButton::clicked, this, [this] { readBoxes(); e.cmdCircle_Click(); });
    connect(cmdStepColor, &QPushButton::clicked, this, [this] { readBoxes(); e.cmdStepColor_Click(); });
    colourPage->addWidget(cmdOption, 0, 0);
    colourPage->addWidget(cmdCircle, 0, 1);
    colourPage->addWidget(cmdStepColor, 0, 2);
    colourPage->addWidget(new QLabel(QStringLiteral("Angle"), frmImage1Matrix), 1, 0);
    txtGradAngle = box(frmImage1Matrix, "txtGradAngle");
    colourPage->addWidget(txtGradAngle, 1, 1);
    upDownAngle = new QSpinBox(frmImage1Matrix);
    upDownAngle->setObjectName(QStringLiteral("upDownAngle"));
    upDownAngle->setRange(0, 360);
    upDownAngle->setSingleStep(45);
    connect(upDownAngle, &QSpinBox::valueChanged, this, [this](int v) {
        if (refreshing) return;
        // readBoxes must run before the assignment: it copies the old text of txtGradAngle into
        // the engine and would undo the new angle if it came after.
        readBoxes();
        e.txtGradAngle = QString::number(v);
        e.cmdOption_Click();
    });
    colourPage->addWidget(upDownAngle, 1, 2);

    frmRotateandScroll = new QWidget(this);
    frmRotateandScroll->setObjectName(QStringLiteral("frmRotateandScroll"));
    auto* rotate = new QHBoxLayout(frmRotateandScroll);
    rotate->setContentsMargins(0, 0, 0, 0);
    auto* frames = new QGroupBox(frmRotateandScroll);
    // Three rows of options side by side (the boxes, the zoom, the
    // rotation), so the window fits a small screen's room under the band.
    auto* framesLayout = new QGridLayout(frames);
    framesLayout->addWidget(new QLabel(QStringLiteral("Frames"), frames), 0, 0);
    TxtNroFrames = box(frames, "TxtNroFrames");
    framesLayout->addWidget(TxtNroFrames, 0, 1);
    framesLayout->addWidget(new QLabel(QStringLiteral("Zoom Frames"), frames), 1, 0);
    TxtZoomFrame = box(frames, "TxtZoomFrame");
    framesLayout->addWidget(TxtZoomFrame, 1, 1);
    ChkZoom[0] = new QCheckBox(QStringLiteral("Zoom In"), frames);
    ChkZoom[1] = new QCheckBox(QStringLiteral("Zoom Out"), frames);
    for (int i = 0; i < 2; ++i) {
        ChkZoom[i]->setObjectName(QStringLiteral("ChkZoom%1").arg(i));
        framesLayout->addWidget(ChkZoom[i], i, 2);
        // setChecked in stateChanged does not emit clicked, while it would emit toggled and so
        // start a preview at a refresh. That is why this handler needs no check of refreshing.
        connect(ChkZoom[i], &QCheckBox::clicked, this, [this] {
            readBoxes();
            e.cmdPreview_Click();
        });
    }
    rotate->addWidget(frames);
    auto* frmDirection = new QGroupBox(QStringLiteral("Scroll Direction"), frmRotateandScroll);
    frmDirection->setObjectName(QStringLiteral("frmDirection"));
    auto* directions = new QGridLayout(frmDirection);
    struct DirectionButton {
        const char* name;
        Direction d;
        const char* arrow;
        int row, column;
    };
    const DirectionButton table[] = {
        {"cmdUpLeft", Direction::UpLeft, "\u2196", 0, 0},     {"cmdUp", Direction::Up, "\u2191", 0, 1},
        {"cmdUpRight", Direction::UpRight, "\u2197", 0, 2},   {"cmdLeft", Direction::Left, "\u2190", 1, 0},
        {"cmdNone", Direction::None, "None", 1, 1},           {"cmdRight", Direction::Right, "\u2192", 1, 2},
        {"cmdDownLeft", Direction::DownLeft, "\u2199", 2, 0}, {"cmdDown", Direction::Down, "\u2193", 2, 1},
        {"cmdDownRight", Direction::DownRight, "\u2198", 2, 2}};
    for (const DirectionButton& d : table) {
        QPushButton* b = button(frmDirection, d.name, QString::fromUtf8(d.arrow));
        // stateChanged walks this map to colour the buttons, so a direction left out of the table
        // would never be shown as chosen.
        directionButtons[d.d] = b;
        directions->addWidget(b, d.row, d.column);
        // A copy, as the table is gone when the constructor returns and the click comes later.
        const Direction which = d.d;
        connect(b, &QPushButton::clicked, this, [this, which] {
            readBoxes();
            e.selectDirection(which);
        });
    }
    rotate->addWidget(frmDirection);

    frmSoundToMatrix = new QGroupBox(this);
    frmSoundToMatrix->setObjectName(QStringLiteral("frmSoundToMatrix"));
    auto* sound = new QHBoxLayout(frmSoundToMatrix);
    cmdPickSoundToMatrix = new QToolButton(frmSoundToMatrix);
    cmdPickSoundToMatrix->setObjectName(QStringLiteral("cmdPickSoundToMatrix"));
    cmdPickSoundToMatrix->setPopupMode(QToolButton::InstantPopup);
    auto* soundMenu = new QMenu(cmdPickSoundToMatrix);
    // Sound modes are counted from 1 while the captions are indexed from 0: the first entry picks
    // mode 1.
    for (int i = 0; i < BrumalMatrixEngine::soundModeCaptions.size(); ++i)
        soundMenu->addAction(BrumalMatrixEngine::soundModeCaptions[i], this, [this, i] { e.pickSoundMode(i + 1); });
    cmdPickSoundToMatrix->setMenu(soundMenu);
    sound->addWidget(cmdPickSoundToMatrix);
    cmdPreviewSoundToMatrix = button(frmSoundToMatrix, "cmdPreviewSoundToMatrix", QStringLiteral("Preview Audio Matrix"));
    connect(cmdPreviewSoundToMatrix, &QPushButton::clicked, this, [this] { e.cmdPreviewSoundToMatrix_Click(); });
    sound->addWidget(cmdPreviewSoundToMatrix);

    // All six go into the column at once; stateChanged hides those that do not belong to the
    // chosen effect, and hidden widgets take no room in the layout.
    for (QWidget* page : {frmTextMatrix, frmImage, frmGif, frmImage1Matrix, frmSoundToMatrix, frmRotateandScroll})
        right->addWidget(page);

    cmdSwing = button(this, "cmdSwing", QStringLiteral("Swing"));
    connect(cmdSwing, &QPushButton::clicked, this, [this] {
        e.cmdSwing_Click();
        stateChanged();
    });
    buildTextPage();
    buildListPages();
    buildColourPage(frmImage1Matrix);
    buildPictureOptions(frames);
    connectPainting();

    cmdPreview = button(this, "cmdPreview", QStringLiteral("Preview"));
    connect(cmdPreview, &QPushButton::clicked, this, [this] {
        readBoxes();
        e.cmdPreview_Click();
    });
    right->addWidget(cmdPreview);

    // The playback commands.
    auto* transport = new QHBoxLayout;
    cmdBack = iconButton(this, "cmdBack", QStyle::SP_MediaSkipBackward, QStringLiteral("goto Previous Scene"));
    cmdPlay = iconButton(this, "cmdPlay", QStyle::SP_MediaPlay, QStringLiteral("Play Loaded Sequence On Current Playback"));
    cmdStop = iconButton(this, "cmdStop", QStyle::SP_MediaStop, QStringLiteral("Stop Current Playback"));
    cmdFwd = iconButton(this, "cmdFwd", QStyle::SP_MediaSkipForward, QStringLiteral("goto Next Scene"));
    cmdRecordAndAddScene =
        iconButton(this, "cmdRecordAndAddScene", QStyle::SP_DialogSaveButton, QStringLiteral("Record scene and add new scene"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("DEL"));
    connect(cmdBack, &QPushButton::clicked, this, [this] { e.cmdBack_Click(); });
    connect(cmdPlay, &QPushButton::clicked, this, [this] { e.cmdPlay_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { e.cmdStop_Click(); });
    connect(cmdFwd, &QPushButton::clicked, this, [this] { e.cmdFwd_Click(); });
    connect(cmdRecordAndAddScene, &QPushButton::clicked, this, [this] { e.cmdRecordAndAddScene_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { e.cmdDelete_Click(); });
    for (QPushButton* b : {cmdBack, cmdPlay, cmdStop, cmdFwd, cmdRecordAndAddScene, cmdDelete}) transport->addWidget(b);
    right->addLayout(transport);

    auto* speedRow = new QHBoxLayout;
    HSsldVelocity = new QSlider(Qt::Horizontal, this);
    HSsldVelocity->setObjectName(QStringLiteral("HSsldVelocity"));
    HSsldVelocity->setRange(0, 5000);
    HSsldVelocity->setValue(e.chaseSpeed);
    // sliderMoved follows a drag and not setValue, so placing the slider from code does not come
    // back to the engine as a new speed.
    connect(HSsldVelocity, &QSlider::sliderMoved, this, [this](int v) { e.HSsldVelocity_Scroll(v); });
    connect(HSsldVelocity, &QSlider::sliderPressed, this, [this] { e.HSsldVelocity_MouseDown(); });
    lblChaseFadeTIme = new QLabel(QStringLiteral("1.00"), this);
    lblChaseFadeTIme->setObjectName(QStringLiteral("lblChaseFadeTIme"));
    speedRow->addWidget(HSsldVelocity, 1);
    speedRow->addWidget(lblChaseFadeTIme);
    right->addLayout(speedRow);

    auto* commands = new QHBoxLayout;
    cmdCreatePreset = button(this, "cmdCreatePreset", QStringLiteral("Create Button"));
    cmdCreateNew = button(this, "cmdCreateNew", QStringLiteral("CLEAR ALL"),
                          QStringLiteral("Clear and stop all playbacks running ( The SHIFT+Escape key on your Keyboard)"));
    connect(cmdCreatePreset, &QPushButton::clicked, this, [this] { e.cmdCreatePreset_Click(); });
    connect(cmdCreateNew, &QPushButton::clicked, this, [this] { e.cmdCreateNew_Click(); });
    commands->addWidget(cmdCreatePreset);
    commands->addWidget(cmdCreateNew);
    right->addLayout(commands);
    right->addStretch(1);

    for (QLineEdit* t : {txtX, txtY, txtGradAngle, TxtNroFrames, TxtZoomFrame})
        connect(t, &QLineEdit::editingFinished, this, [this] { readBoxes(); });
    connect(txtX, &QLineEdit::returnPressed, this, [this] { e.resizeMatrix(); });
    connect(txtY, &QLineEdit::returnPressed, this, [this] { e.resizeMatrix(); });

    // From here the engine may call the view, so the widgets must exist by now. The two calls
    // after it bring the engine's present state and lists into the window.
    e.attachView(this);
    stateChanged();
    listsChanged();
}

// The engine comes from the shell and is not the window's own, so it must let go of the view
// before the widgets are destroyed.
frmBrumalMatrix::~frmBrumalMatrix() { e.attachView(nullptr); }

// Copies the seven inputs as text and flags without parsing them. During a refresh it does
// nothing: stateChanged may have written only some of the widgets, and copying then would put old
// contents over the engine's new values.
void frmBrumalMatrix::readBoxes() {
    if (refreshing) return;
    e.txtX = txtX->text();
    e.txtY = txtY->text();
    e.txtGradAngle = txtGradAngle->text();
    e.TxtNroFrames = TxtNroFrames->text();
    e.TxtZoomFrame = TxtZoomFrame->text();
    e.zoomIn = ChkZoom[0]->isChecked();
    e.zoomOut = ChkZoom[1]->isChecked();
}

// The colour last set is kept in the themecolor property. On the first call the property is
// missing and compares unequal, so the sheet is set. Code that sets the sheet without this
// property would make the test skip a needed change.
void frmBrumalMatrix::highlight(QPushButton* b, int32_t colour) {
    // A style sheet is parsed and the button re-polished on every set: only a
    // change is set (the window's state is mirrored at every step shown).
    if (b->property("themecolor") == QVariant(colour)) return;
    const RGBParts c = modGradient::splitRGB(colour);
    b->setStyleSheet(QStringLiteral("QPushButton#%1 { background-color: rgb(%2, %3, %4); color: white; }")
                         .arg(b->objectName())
                         .arg(c.red)
                         .arg(c.green)
                         .arg(c.blue));
    b->setProperty("themecolor", colour);
}

// Notes the cell for the next flush instead of painting it. Once the whole grid is due, single
// cells add nothing and are not collected.
void frmBrumalMatrix::cellChanged(int32_t index) {
    if (!wholeGridDirty) dirtyCells.push_back(index);
    queueFlush();
}

void frmBrumalMatrix::gridChanged() {
    // A grid of other columns and rows takes another share of the picture.
    PicMatrix->refit();
    wholeGridDirty = true;
    // Cells noted so far are dropped: their indexes may have been counted with another column
    // count, and the full repaint covers them.
    dirtyCells.clear();
    queueFlush();
}

// Lets a burst of changes end in one repaint: the first posts flushGrid to the event loop and the
// rest find flushQueued set, so 100 cells changed in one step cost one flush. As the window is the
// call's context, a flush still waiting when it is destroyed is dropped.
void frmBrumalMatrix::queueFlush() {
    if (flushQueued) return;
    flushQueued = true;
    QMetaObject::invokeMethod(this, [this] { flushGrid(); }, Qt::QueuedConnection);
}

// Paints what has gathered since the last flush. An index counts along the rows, so 21 in a grid
// 16 wide is column 5, row 1; a width of 0 or less takes the full repaint, which also keeps it
// from being a divisor.
void frmBrumalMatrix::flushGrid() {
    flushQueued = false;
    // Past a few hundred cells one repaint of the grid costs less than many small ones.
    if (wholeGridDirty || dirtyCells.size() > 256 || e.gridWidth <= 0) PicMatrix->update();
    else
        for (const int32_t i : dirtyCells) PicMatrix->updateCell(i % e.gridWidth, i / e.gridWidth);
    // Both are reset together; a wholeGridDirty left set would make cellChanged ignore single
    // cells and every flush repaint the grid.
    dirtyCells.clear();
    wholeGridDirty = false;
}

// Brings the window in line with the engine. Setting a spin box fires the same signal as an entry,
// so refreshing stays set to the end; a return added in between would leave it set and the window
// deaf to its boxes.
void frmBrumalMatrix::stateChanged() {
    refreshing = true;
    cmboMatrixList->setText(wholeCaptions::asWritten(e.matrixCaption));
    cmdPickSoundToMatrix->setText(e.soundModeCaption);
    lblStep->setText(e.lblStep);
    txtX->setText(e.txtX);
    txtY->setText(e.txtY);
    // The engine keeps the sizes as text; value turns them into numbers and the spin box limits
    // them to its range, so 3000 shows as 2048 here while txtX still reads 3000.
    UpDownX->setValue(int(BrumalMatrixEngine::value(e.txtX)));
    UpDownY->setValue(int(BrumalMatrixEngine::value(e.txtY)));
    txtGradAngle->setText(e.txtGradAngle);
    TxtNroFrames->setText(e.TxtNroFrames);
    TxtZoomFrame->setText(e.TxtZoomFrame);
    ChkZoom[0]->setChecked(e.zoomIn);
    ChkZoom[1]->setChecked(e.zoomOut);
    // An empty text leaves the label as it is, which is 1.00 until the engine first gives a time.
    lblChaseFadeTIme->setText(e.chaseFadeTimeText.isEmpty() ? lblChaseFadeTIme->text() : e.chaseFadeTimeText);

    const std::pair<QPushButton*, Effect> effects[] = {
        {cmdText, Effect::Text}, {cmdImage, Effect::Image}, {cmdGif, Effect::Gif},
        {cmdColor, Effect::Color}, {cmdAudio, Effect::Audio}};
    for (const auto& [b, effect] : effects)
        highlight(b, e.effect == effect ? BrumalMatrixEngine::selected : effectGrey);
    const std::pair<QPushButton*, ColourMode> modes[] = {
        {cmdOption, ColourMode::Gradient}, {cmdCircle, ColourMode::Circle}, {cmdStepColor, ColourMode::StepColor}};
    for (const auto& [b, mode] : modes)
        highlight(b, e.colourMode == mode ? BrumalMatrixEngine::selected : colourModeBrown);
    for (const auto& [d, b] : directionButtons)
        highlight(b, e.direction == d ? BrumalMatrixEngine::selected : directionBlue);
    highlight(cmdSwing, e.text.swing ? BrumalMatrixEngine::selected : directionBlue);

    // The pages that go are hidden before the chosen ones show: showing a
    // page lays the window out at once, and with the old page still shown
    // the window would grow by both (down off the screen) and stay so.
    const std::pair<QWidget*, bool> pages[] = {
        {frmTextMatrix, e.effect == Effect::Text},
        {frmImage, e.effect == Effect::Image},
        {frmGif, e.effect == Effect::Gif},
        {frmImage1Matrix, e.effect == Effect::Color},
        {frmSoundToMatrix, e.effect == Effect::Audio},
        {frmRotateandScroll, e.effect == Effect::Image || e.effect == Effect::Color}};
    // Going from Image to Color, for example, hides frmImage here and then shows frmImage1Matrix,
    // while frmRotateandScroll belongs to both and stays up throughout.
    for (const auto& [page, shown] : pages)
        if (!shown) page->hide();
    for (const auto& [page, shown] : pages)
        if (shown) page->show();
    refreshPages();
    refreshing = false;
}
