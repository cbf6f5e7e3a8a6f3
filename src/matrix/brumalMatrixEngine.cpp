/*
 * Turns pictures, gradients and playback steps into animations for a grid of colour pixels and
 * exchanges them with the current playback. Commands store their settings and mostly end in
 * cmdPreview_Click(), which rebuilds the frames of the chosen effect and passes them to
 * sendFramesToPlayback(); transferFromPlayback() goes the other way. Frames live in
 * workingAnimation and effectAnimation, with sourceAnimation() choosing which is sent, while
 * currentAnimation supplies the matrix size. load() has to run before the commands, since it
 * creates currentAnimation. Box contents stay text and become numbers through value().
 */
#include "matrix/brumalMatrixEngine.h"

#include "matrix/matrixPixels.h"
#include "matrix/modRotateImage.h"
#include "platform/prompts.h"
#include "shell/numberText.h"
#include "shell/services/consoleService.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/matrixService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double nearest(double x) { return std::nearbyint(x); }

// The range is tested after rounding and before the cast, as casting a double that does not fit is
// undefined. 32767.4 passes as 32767, while 32767.6 rounds to 32768 and throws.
int16_t toInt16(double v) {
    const double r = nearest(v);
    if (r < -32768 || r > 32767) throw std::overflow_error("Overflow");
    return int16_t(r);
}

int32_t toInt32(double v) {
    const double r = nearest(v);
    if (r < double(std::numeric_limits<int32_t>::min()) || r > double(std::numeric_limits<int32_t>::max()))
        throw std::overflow_error("Overflow");
    return int32_t(r);
}

// Colours are kept with red in the lowest byte, unlike QRgb, which has blue there: pure red is 255
// and pure blue 16711680.
int32_t pixelColour(QRgb p) { return qRed(p) + 256 * qGreen(p) + 65536 * qBlue(p); }

int32_t current() { return shell().state.currentPlayback; }

} // namespace

// The order is part of the command sent: soundToMatrixCommand() derives the mode's number from the
// position in this list, so inserting or moving a caption renumbers the modes.
const QStringList BrumalMatrixEngine::soundModeCaptions = {
    QStringLiteral("Multi Color EQ"),   QStringLiteral("Normal EQ"),   QStringLiteral("Upside Down EQ"),
    QStringLiteral("Random Frequency"), QStringLiteral("Color Frequency"), QStringLiteral("Color Flash"),
    QStringLiteral("random Color Flash"), QStringLiteral("Level Meter")};

BrumalMatrixEngine::BrumalMatrixEngine() = default;

void BrumalMatrixEngine::load() {
    // Runs before mainInit() replaces currentAnimation; on a first load the width may therefore be
    // 0. mainInit() leaves the frames read here in place.
    transferFromPlayback();
    mainInit();
    text.font = QFont(QStringLiteral("Arial"), 7);
    text.backgroundColour = [] {
        const QColor c = QGuiApplication::palette().color(QPalette::Window);
        return modGradient::joinRGB(c.red(), c.green(), c.blue());
    }();
    // Taken from the 10 x 10 default that mainInit() has just made, so the scroll range starts as
    // -10 to 10.
    HSOffsetMin = -currentAnimation->Height();
    HSOffsetMax = currentAnimation->Height();
    editor.init();
    opacityStart = opacityEnd = zoomStart = zoomEnd = 100;
    resizeGrid();
    // Comes last because choosing the Image effect loads the picture list, which notifies the view
    // and may open message boxes; by then the settings above are filled in.
    selectEffect(Effect::Image);
}

void BrumalMatrixEngine::mainInit() {
    matrixCellWidth = 20;
    matrixCellGap = 2;
    // White: 255 + 256 * 255 + 65536 * 255.
    matrixPaintColor = 16777215;
    frameNameCounter = 0;
    currentAnimation = std::make_shared<ClsMatrix>();
    currentAnimation->setWidth(10);
    currentAnimation->setHeight(10);
}

// ---- Matrix choice and grid ---------------------------------------------------------------------

QStringList BrumalMatrixEngine::fillMatrixList() const { return matrixPixels::matrixNames(shell().state); }

std::pair<int32_t, int32_t> BrumalMatrixEngine::findMatrixSize(const QString& name) const {
    return matrixPixels::matrixSize(shell().state, name);
}

void BrumalMatrixEngine::selectMatrix(const QString& name) {
    matrixCaption = name;
    const auto [width, height] = findMatrixSize(name);
    // The size goes through the text boxes because resizeMatrix() takes its numbers from there.
    txtX = QString::number(width);
    txtY = QString::number(height);
    // resizeMatrix() clears the grid only when it succeeds; this call blanks the old cells when it
    // does not.
    clearGrid();
    resizeMatrix();
    changed();
}

void BrumalMatrixEngine::chooseMatrix(const QString& caption) {
    // The matrix must be selected before the transfer, which looks up pixels by matrixCaption and
    // places them by the width of currentAnimation.
    selectMatrix(caption);
    myMatrixName = caption;
    transferFromPlayback();
    changed();
}

// Prefers the named layer and falls back to the first matrix in the list. With no matrix at all
// the caption and size stay as they were, the playback is still read, and the answer is false.
bool BrumalMatrixEngine::pickFirstMatrix(const QString& theMatrixLayer) {
    const QStringList names = fillMatrixList();
    QString chosen;
    if (names.contains(theMatrixLayer)) chosen = theMatrixLayer;
    else if (!names.isEmpty()) chosen = names.front();
    if (!names.isEmpty()) {
        selectMatrix(chosen);
        myMatrixName = chosen;
    }
    transferFromPlayback();
    changed();
    return !names.isEmpty();
}

void BrumalMatrixEngine::resizeMatrix() {
    try {
        // Both numbers are converted before either is stored, so a height that overflows leaves
        // the width of currentAnimation untouched too.
        const int16_t w = toInt16(value(txtX));
        const int16_t h = toInt16(value(txtY));
        currentAnimation->setWidth(w);
        currentAnimation->setHeight(h);
        gridWidth = toInt32(value(txtX));
        gridHeight = toInt32(value(txtY));
        const int32_t cellsWanted = int32_t(currentAnimation->Width()) * currentAnimation->Height();
        // The cell count has to fit in 16 bits, the same limit clearGrid() applies: 181 x 181 =
        // 32761 is accepted, 200 x 200 = 40000 is refused.
        if (cellsWanted > 32767 || cellsWanted < -32768) throw std::overflow_error("Overflow");
        offsetMaximum = cellsWanted;
        // applyGridGeometry() divides by both counts and does not check them; its other callers
        // make the same test before they call it.
        if (gridWidth <= 0 || gridHeight <= 0) throw std::domain_error("Division by zero");
        applyGridGeometry();
        clearGrid();
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("error Resizing Matrix:") + QString::fromUtf8(e.what()));
    }
    changed();
}

void BrumalMatrixEngine::resizeGrid() {
    // A grid without a size takes over that of currentAnimation; one that has been sized keeps its
    // own numbers.
    if ((gridWidth == 0 || gridHeight == 0) && currentAnimation) {
        gridWidth = currentAnimation->Width();
        gridHeight = currentAnimation->Height();
    }
    if (gridWidth > 0 && gridHeight > 0) applyGridGeometry();
    clearGrid();
}

// Shares the picture out over the cells after taking off one gap per cell: 440 wide with 10
// columns and a gap of 2 gives (440 - 20) / 10 = 42. Both counts must be above 0 on entry.
void BrumalMatrixEngine::applyGridGeometry() {
    matrixCellHeight = float((pictureHeight - matrixCellGap * gridHeight) / gridHeight);
    matrixCellWidth = float((pictureWidth - matrixCellGap * gridWidth) / gridWidth);
}

void BrumalMatrixEngine::setPictureSize(double width, double height) {
    pictureWidth = width;
    pictureHeight = height;
    if (gridWidth > 0 && gridHeight > 0) applyGridGeometry();
    if (view) view->gridChanged();
}

void BrumalMatrixEngine::clearGrid() {
    // Multiplied in 64 bits so that large counts cannot overflow before the cap of 32767 cells. A
    // grid with no columns or rows gets an empty list, and -1 marks a cell nothing has been drawn
    // on.
    const int64_t n = gridWidth > 0 && gridHeight > 0 ? int64_t(gridWidth) * gridHeight : 0;
    cells.assign(size_t(std::min<int64_t>(n, 32767)), -1);
    if (view) view->gridChanged();
}

// Gives -1 alike for a point outside the grid, a cell past the stored ones and a cell not drawn
// yet, so callers need no range check of their own.
int32_t BrumalMatrixEngine::cellColour(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= gridWidth || y >= gridHeight) return -1;
    const size_t i = size_t(y) * size_t(gridWidth) + size_t(x);
    return i < cells.size() ? cells[i] : -1;
}

// Takes one pixel of the playback's output. A step of 0 or less, or a point outside the grid,
// draws nothing but still moves the step label.
void BrumalMatrixEngine::drawMatrix(int32_t theX, int32_t theY, int32_t theColor, int32_t theStep) {
    if (theStep > 0 && theX >= 0 && theY >= 0 && theX < gridWidth && theY < gridHeight) {
        const size_t i = size_t(theY) * size_t(gridWidth) + size_t(theX);
        // The view hears only of cells whose colour really changes, which keeps repeated output of
        // the same picture cheap.
        if (i < cells.size() && cells[i] != theColor) {
            cells[i] = theColor;
            if (view) view->cellChanged(int32_t(i));
        }
    }
    // The label's number is read again only when its text changed.
    if (lblStep != labelRead) {
        labelRead = lblStep;
        labelValue = value(lblStep);
    }
    if (labelValue != theStep) {
        // Text, cached text and number are set together, so the following pixels of the same step
        // neither parse the label nor call changed() again.
        lblStep = labelRead = QString::number(theStep);
        labelValue = theStep;
        changed();
    }
}

// ---- Frames and the playback ----------------------------------------------------------------------

AnimationRef BrumalMatrixEngine::sourceAnimation() const {
    AnimationRef a = (colourMode == ColourMode::StepColor || effect == Effect::Text) ? workingAnimation
                                                                                     : effectAnimation;
    return a ? a : std::make_shared<ClsMatrix>();
}

void BrumalMatrixEngine::sendFramesToPlayback(bool refreshOnly) {
    Shell& s = shell();
    PlaybackQueries& queries = s.playbackQueries();
    PlaybackRecording& recording = s.playbackRecording();
    PlaybackTransport& transport = s.playbackTransport();
    const int32_t cp = current();
    const AnimationRef animation = sourceAnimation();
    const int32_t n = animation->Count();
    const int32_t width = currentAnimation ? currentAnimation->Width() : 0;
    const std::vector<matrixPixels::Pixel> pixels = matrixPixels::pixelsOf(s.state, matrixCaption, true);
    // Steps count from 1 in the playback and frames from 0 in the animation, hence k and k - 1.
    for (int32_t k = 1; k <= n; ++k) {
        const FrameRef frame = animation->GetFrame(k - 1);
        for (const matrixPixels::Pixel& p : pixels) {
            const int32_t index = matrixPixels::pixelIndex(p, width);
            // A missing frame or a pixel without an index is written as black instead of being
            // skipped, so the step does not keep older values on those channels.
            const RGBParts c = modGradient::splitRGB(frame && index >= 0 ? frame->GetColor(index) : 0);
            // A channel number of 0 or less means the pixel has no such colour. For a colour of
            // 33023 (255 + 256 * 128) red gets 255, green 128 and blue 0.
            if (p.red > 0) recording.recieveChaserValueData(p.red, k, c.red, cp);
            if (p.blue > 0) recording.recieveChaserValueData(p.blue, k, c.blue, cp);
            if (p.green > 0) recording.recieveChaserValueData(p.green, k, c.green, cp);
        }
    }
    if (refreshOnly) {
        if (!queries.getChaserFlag(cp)) {
            // Setting the step one below the label and stepping forward makes the playback put out
            // the labelled step again with its new values: for step 3 it is set to 2 and advanced.
            transport.setCurrentStep(cp, int32_t(nearest(value(lblStep))) - 1);
            transport.StepFoward(cp);
        }
        return;
    }
    // The fade slider is passed on before the playback is told to take its fade time from the main
    // window, and the step count is set to the frames just written before the playback starts on
    // step 1.
    HSsldVelocity_Scroll(chaseSpeed);
    recording.SendMefadeTimeFromMain(cp, true);
    recording.setMaxStepsValue(cp, n);
    transport.fadeFromCurrentOverride(cp, 1, 0);
}

void BrumalMatrixEngine::transferFromPlayback() {
    Shell& s = shell();
    PlaybackFrameControl& frameControl = s.playbackFrameControl();
    PlaybackQueries& queries = s.playbackQueries();
    const int32_t cp = current();
    const int32_t steps = frameControl.getMaxSteps(cp);
    const int32_t width = currentAnimation ? currentAnimation->Width() : 0;
    const std::vector<matrixPixels::Pixel> pixels = matrixPixels::pixelsOf(s.state, matrixCaption, true);
    auto animation = std::make_shared<ClsMatrix>();
    for (int32_t step = 1; step <= steps; ++step) {
        auto frame = std::make_shared<ClsColours>();
        for (const matrixPixels::Pixel& p : pixels) {
            // A missing colour channel reads as 0, the counterpart of the channel test in
            // sendFramesToPlayback().
            auto read = [&](int32_t channel) {
                return channel > 0 ? queries.sendChaserValueFromPlayback(channel, step, cp) : 0;
            };
            const int32_t red = read(p.red);
            const int32_t blue = read(p.blue);
            const int32_t green = read(p.green);
            const int32_t index = matrixPixels::pixelIndex(p, width);
            if (index >= 0) frame->SetColor(index, modGradient::joinRGB(red, green, blue));
        }
        animation->SetFrame(step - 1, frame);
    }
    // Both names refer to one and the same animation, so painting in effectAnimation shows in
    // workingAnimation as well until an effect builds a new one. A playback without steps gives an
    // empty animation, not a null one.
    workingAnimation = effectAnimation = animation;
}

void BrumalMatrixEngine::cmdPlay_Click() {
    // Clearing sets the cells back to -1, so the output that follows is drawn afresh by
    // drawMatrix() instead of being compared with the old picture. Stopping and stepping do the
    // same.
    clearGrid();
    shell().playbackTransport().playLoadedSequence(current(), false, false, false);
}

void BrumalMatrixEngine::cmdStop_Click() {
    clearGrid();
    shell().playbackTransport().stopLoadedSequence(current());
}

void BrumalMatrixEngine::cmdFwd_Click() {
    clearGrid();
    shell().playbackTransport().StepFoward(current());
}

void BrumalMatrixEngine::cmdBack_Click() {
    clearGrid();
    shell().playbackTransport().stepBackWards(current());
}

void BrumalMatrixEngine::cmdRecordAndAddScene_Click() {
    // cmdCreateNew_Click() drops effectAnimation, so the first recorded scene may find none and
    // needs one of the current matrix size.
    if (!effectAnimation) {
        effectAnimation = std::make_shared<ClsMatrix>();
        effectAnimation->setWidth(currentAnimation->Width());
        effectAnimation->setHeight(currentAnimation->Height());
    }
    const double step = nearest(value(lblStep));
    // The step number is used as the index directly: with step 3 shown, the blank frame goes to
    // index 3, the place of step 4. The range is tested on the double, before the conversion.
    if (step >= 0 && step <= std::numeric_limits<int32_t>::max())
        effectAnimation->SetFrame(int32_t(step), std::make_shared<ClsColours>());
    shell().state.sequenceChanged = true;
    shell().playbackRecording().pressRecord(current(), true);
}

void BrumalMatrixEngine::cmdDelete_Click() { shell().playbackRecording().deleteScene(current()); }

void BrumalMatrixEngine::cmdCreatePreset_Click() {
    if (effect != Effect::Audio) sendFramesToPlayback(false);
    shell().console().setUseFadetime(false);
    shell().shortcutsWizards().showSequenceProperties(current());
}

void BrumalMatrixEngine::HSsldVelocity_Scroll(int32_t speed) {
    chaseSpeed = speed;
    shell().console().setFadeTimeSlider(speed);
    // Read back only after the slider has been set, so that the text belongs to the new speed.
    chaseFadeTimeText = shell().mainWindowProgramming().mainFadeTimeText(0);
    changed();
}

void BrumalMatrixEngine::HSsldVelocity_MouseDown() {
    if (shell().playbackQueries().getChaserFlag(current())) shell().console().setUseFadetime(true);
}

// ---- Commands ----------------------------------------------------------------------------------

void BrumalMatrixEngine::selectEffect(Effect e) {
    effect = e;
    changed();
    if (e == Effect::Image) loadImageList();
    else if (e == Effect::Gif) loadGifList();
}

void BrumalMatrixEngine::cmdOption_Click() {
    colourMode = ColourMode::Gradient;
    const int32_t w = currentAnimation->Width(), h = currentAnimation->Height();
    // The gradient is drawn at twice the matrix size, 20 x 20 for a 10 x 10 matrix, and scaled
    // down when the frames are built. A negative size is raised to 0, which gives a null image
    // that buildImageFrames() turns into no frames.
    PicFrom = QImage(std::max(0, 2 * w), std::max(0, 2 * h), QImage::Format_RGB32);
    const QString failure =
        modGradient::drawGradient(PicFrom, gradientStops, 0, float(value(txtGradAngle)), 0, 0);
    if (!failure.isEmpty()) shell().prompts().messageBox(failure);
    changed();
    cmdPreview_Click();
}

void BrumalMatrixEngine::cmdCircle_Click() {
    colourMode = ColourMode::Circle;
    // One ring is drawn up front so that the preview's first frame has a picture; with the Color
    // effect buildImageFrames() advances it again after each main frame.
    advanceCircleGradient();
    changed();
    cmdPreview_Click();
}

void BrumalMatrixEngine::cmdStepColor_Click() {
    colourMode = ColourMode::StepColor;
    changed();
    runStepColorEffect();
}

// Draws the next ring of the circling gradient into PicFrom. Stops keep their colours and trade
// positions, the last one staying put; with fewer than two stops nothing changes.
void BrumalMatrixEngine::advanceCircleGradient() {
    const int32_t U = int32_t(gradientStops.size());
    const int32_t n = U - 1;
    if (n < 1) return;
    // The offset counts down and starts over: with four stops n is 3, and from 0 it is set to 3
    // and at once lowered to 2, so the calls give 2, 1, 0, 2 and so on. An offset above n, left
    // from a longer gradient, is brought back to n.
    if (circleOffset == 0) circleOffset = n;
    if (circleOffset > n) circleOffset = n;
    else --circleOffset;
    // The ring repeats after n calls, so n frames make one full turn.
    TxtNroFrames = QString::number(n);
    // The first two stops change places while the ring moves (with two stops at least).
    std::vector<GradientStop> S = gradientStops;
    if (n >= 2) std::swap(S[0], S[1]);
    if (workingStops.size() != gradientStops.size()) workingStops = gradientStops;
    for (int32_t i = 1; i <= n; ++i) {
        workingStops[size_t(i - 1)].color = S[size_t(i - 1)].color;
        // Slot i hands its position to slot e, wrapped into 1..n. With n = 3 and offset 2, i = 1
        // gives 3, i = 2 gives 4 and wraps to 1, and i = 3 gives 5 and wraps to 2, so each slot is
        // written once.
        int32_t e = std::abs(i + circleOffset);
        if (e > n) e = std::abs(n - e);
        if (e >= 1 && e <= n) workingStops[size_t(e - 1)].position = S[size_t(i - 1)].position;
    }
    workingStops.back() = gradientStops.back();
    if (PicFrom.isNull())
        PicFrom = QImage(std::max(1, 2 * int32_t(currentAnimation->Width())),
                         std::max(1, 2 * int32_t(currentAnimation->Height())), QImage::Format_RGB32);
    const QString failure = modGradient::drawGradient(PicFrom, workingStops, 1, 0, 0, 0);
    if (!failure.isEmpty()) shell().prompts().messageBox(failure);
}

void BrumalMatrixEngine::selectDirection(Direction d) {
    direction = Direction::None;
    orientation = 4;
    // Two frames per column suit a move over two matrix widths: without zoom frames a matrix 10
    // wide gets 20 frames, each shifting the picture sideways by one pixel.
    TxtNroFrames = QString::number(2 * int32_t(currentAnimation->Width()));
    direction = d;
    // For a diagonal the orientation covers one axis only; buildImageFrames() looks at `direction`
    // again for the other. DownLeft moves X through orientation 0 and Y through its own test.
    switch (d) {
    case Direction::Left:
    case Direction::DownLeft: orientation = 0; break;
    case Direction::Right:
    case Direction::DownRight: orientation = 1; break;
    case Direction::Up:
    case Direction::UpLeft:
    case Direction::UpRight: orientation = 2; break;
    case Direction::Down: orientation = 3; break;
    case Direction::None: orientation = 4; break;
    }
    changed();
    cmdPreview_Click();
}

void BrumalMatrixEngine::cmdEditMatrix_Click() {
    MatrixService& matrix = shell().matrix();
    matrix.setMatrixName(matrixCaption);
    matrix.showMatrixAddressing();
}

void BrumalMatrixEngine::cmdCreateNew_Click() {
    // Left null on purpose: paint() does nothing without it, and the next build or recorded scene
    // makes a new one.
    effectAnimation.reset();
    shell().console().cmdCreateNew_Click(2);
}

void BrumalMatrixEngine::pickSoundMode(int32_t position) {
    // Positions count from 1 here, while the caption list counts from 0.
    if (position < 1 || position > soundModeCaptions.size()) return;
    shell().playbackViews().stopAudioMatrix(current());
    soundModeCaption = soundModeCaptions[position - 1];
    changed();
}

QString BrumalMatrixEngine::soundToMatrixCommand() const {
    const qsizetype position = soundModeCaptions.indexOf(soundModeCaption);
    // Before a mode is picked there is nothing to preview.
    if (position < 0) return {};
    // The modes are numbered from 9: the first caption gives 8 + 0 + 1 = 9 and the eighth 16. The
    // matrix name and the two colours follow, separated by commas.
    return QStringList{QString::number(8 + position + 1), myMatrixName, QString::number(frontColor),
                       QString::number(backColor)}
        .join(QLatin1Char(','));
}

void BrumalMatrixEngine::cmdPreviewSoundToMatrix_Click() {
    const QString command = soundToMatrixCommand();
    if (command.isEmpty()) return;
    PlaybackFrameControl& frameControl = shell().playbackFrameControl();
    PlaybackQueries& queries = shell().playbackQueries();
    PlaybackRecording& recording = shell().playbackRecording();
    PlaybackViews& views = shell().playbackViews();
    const int32_t cp = current();
    // The command is stored in a step, so an empty playback gets one recorded first, and the
    // current step is asked for only after that.
    if (frameControl.getMaxSteps(cp) == 0) recording.pressRecord(cp, true);
    const int32_t step = queries.returnCurrentStep(cp);
    recording.setSceneStringLong(cp, command, step);
    views.updateDisplayData(cp);
    recording.SendMefadeTimeFromMain(cp, false);
    cmdPlay_Click();
}

void BrumalMatrixEngine::cmdPreview_Click() {
    switch (effect) {
    case Effect::Text: buildTextFrames(); break;
    case Effect::Gif: buildGifFrames(); break;
    case Effect::Color:
    case Effect::Image: buildImageFrames(); break;
    case Effect::Audio:
        // The sound-to-matrix step carries no frames: sending them would
        // overwrite the step just written.
        cmdPreviewSoundToMatrix_Click();
        return;
    }
    // With no matrix chosen the frames are built all the same but not sent.
    if (matrixCaption != noMatrix) sendFramesToPlayback(false);
}

// ---- Picture effects ------------------------------------------------------------------------------

void BrumalMatrixEngine::buildImageFrames() {
    const int32_t W = currentAnimation->Width(), H = currentAnimation->Height();
    // Replaced before the size and picture are checked, so a build that cannot start leaves an
    // empty animation and not the frames of an earlier picture.
    effectAnimation = std::make_shared<ClsMatrix>();
    effectAnimation->setWidth(int16_t(W));
    effectAnimation->setHeight(int16_t(H));
    if (W <= 0 || H <= 0 || PicFrom.isNull()) return;
    const QRgb background = modGradient::toPixel(backgroundColor);
    const int32_t Zin = zoomIn ? toInt32(value(TxtZoomFrame)) : 0;
    // T counts the frames of all phases, for example 5 zooming in, 20 main and 5 zooming out make
    // 30, and k runs through them without restarting, so a move carries on from one phase to the
    // next.
    const double T = nearest(nearest(Zin + value(TxtNroFrames)) + (zoomOut ? value(TxtZoomFrame) : 0));
    int32_t k = 0;
    double X = W, Y = H;
    const double Wf = PicFrom.width(), Hf = PicFrom.height();
    // The canvas is three matrices wide and high, and each frame is a W x H window cut from it at
    // X, Y. The start at (W, H) is the middle tile, where the window stays if no direction is
    // chosen.
    QImage canvas(3 * W, 3 * H, QImage::Format_RGB32);

    auto selectedDiagonal = [&](Direction d) { return direction == d; };
    // Answers false when the direction needs a fraction that cannot be computed (0 / 0).
    auto fullRules = [&](double numerator, double denominator) {
        const bool moves = orientation != 4 || selectedDiagonal(Direction::UpRight) ||
                           selectedDiagonal(Direction::UpLeft) || selectedDiagonal(Direction::DownRight) ||
                           selectedDiagonal(Direction::DownLeft);
        if (!moves) return true;
        if (denominator == 0) return false;
        const double f = numerator / denominator;
        // As the fraction f goes from 0 to 1 the window crosses two matrix widths. For W = 10
        // moving right, X = 30 - 20 * f - 10 runs from 20 down to 0; moving left it runs from 0 up
        // to 20.
        if (orientation == 1 || selectedDiagonal(Direction::UpRight)) X = canvas.width() - 2.0 * W * f - W;
        else if (orientation == 0 || selectedDiagonal(Direction::UpLeft)) X = 2.0 * W * f;
        if (orientation == 2) Y = 2.0 * H * f;
        if (orientation == 3 || selectedDiagonal(Direction::DownRight) || selectedDiagonal(Direction::DownLeft))
            Y = canvas.height() - 2.0 * H * f - H;
        return true;
    };
    // Follows the orientation alone, so on a diagonal the other coordinate keeps the value the
    // frames before left in it.
    auto zoomOutRule = [&](double numerator, double denominator) {
        if (orientation > 3) return true;
        if (denominator == 0) return false;
        const double f = numerator / denominator;
        if (orientation == 1) X = canvas.width() - 2.0 * W * f - W;
        else if (orientation == 0) X = 2.0 * W * f;
        else if (orientation == 3) Y = canvas.height() - 2.0 * H * f - H;
        else Y = 2.0 * H * f;
        return true;
    };
    auto cut = [&]() {
        auto frame = std::make_shared<ClsColours>();
        const int32_t x0 = int32_t(nearest(X)), y0 = int32_t(nearest(Y));
        for (int32_t x = 0; x < W; ++x)
            for (int32_t y = 0; y < H; ++y) {
                const int32_t cx = x0 + x, cy = y0 + y;
                const QRgb p = cx >= 0 && cy >= 0 && cx < canvas.width() && cy < canvas.height()
                                   ? canvas.pixel(cx, cy)
                                   : background;
                // Cells are stored row by row, at the same x + y * width that the grid and the
                // painting use.
                frame->SetColor(y * W + x, pixelColour(p));
            }
        return frame;
    };
    auto append = [&](FrameRef frame) { effectAnimation->SetFrame(effectAnimation->Count(), std::move(frame)); };
    auto zoomFrame = [&](int32_t i, bool zoomingOut) {
        ++k;
        QImage dst(int(Wf), int(Hf), QImage::Format_RGB32);
        dst.fill(background);
        const int32_t cx = int32_t(nearest(Wf)) / 2, cy = int32_t(nearest(Hf)) / 2;
        // The part of the picture shown is 1/i of its size around the centre. For a picture 20
        // wide and i = 5, w2 is (20 / 5) / 2 = 2, so 4 pixels from 8 on are stretched to the full
        // width; i = 1 shows it whole. i must not be 0.
        const int32_t w2 = (int32_t(nearest(dst.width())) / i) / 2, h2 = (int32_t(nearest(dst.height())) / i) / 2;
        {
            QPainter p(&dst);
            p.drawImage(QRect(0, 0, dst.width(), dst.height()), PicFrom,
                        QRect(cx - w2, cy - h2, w2 == 0 ? 1 : 2 * w2, h2 == 0 ? 1 : 2 * h2));
        }
        canvas.fill(background);
        {
            QPainter p(&canvas);
            // Only the middle tile is filled here, so a moving window runs into background, unlike
            // the main frames, which repeat the picture.
            p.drawImage(QRect(W, H, W, H), dst);
        }
        const bool ok = zoomingOut ? zoomOutRule(k - 1, T - 1) : fullRules(k - 1, T - 1);
        if (!ok) return false;
        append(cut());
        return true;
    };
    auto mainFrame = [&](int32_t j, int32_t N) {
        ++k;
        // The rotation, opacity and zoom values go from start towards end in N equal steps: from 0
        // to 360 with N = 20, j = 5 gives 90. The last j is N - 1, so the end value itself is not
        // reached. The product is taken in 64 bits to avoid overflow.
        const float a = float(rotationStart + double(int64_t(rotationEnd - rotationStart) * j) / N);
        const float o = float(opacityStart + double(int64_t(opacityEnd - opacityStart) * j) / N);
        const float z = float(zoomStart + double(int64_t(zoomEnd - zoomStart) * j) / N);
        QImage dst(std::max(1, int(Wf * z / 100)), std::max(1, int(Hf * z / 100)), QImage::Format_RGB32);
        dst.fill(background);
        if (a != 0 || z != 100 || o != 100) {
            using namespace ModRotateImage;
            if (!rotateImage(dst, toFixed(0.0175 * a), int32_t(nearest(Wf * z / 100 / 2)),
                             int32_t(nearest(Hf * z / 100 / 2)), PicFrom, 16711935, toFixed(o / 100.0),
                             toFixed(z / 100.0), absentPivot, absentPivot))
                return false;
        } else {
            QPainter p(&dst);
            p.drawImage(QRect(0, 0, dst.width(), dst.height()), PicFrom);
        }
        canvas.fill(background);
        {
            QPainter p(&canvas);
            // Nine copies side by side let the window move over two matrix sizes and always find
            // picture, one tile running into the next.
            for (int32_t ty = 0; ty < 3; ++ty)
                for (int32_t tx = 0; tx < 3; ++tx) p.drawImage(QRect(tx * W, ty * H, W, H), dst);
        }
        if (!fullRules(k - 1, T)) return false;
        FrameRef frame = cut();
        // Advanced only after the frame is cut, as it redraws PicFrom for the next one. It also
        // rewrites TxtNroFrames, which does not disturb this run because N and T were read
        // beforehand.
        if (colourMode == ColourMode::Circle && effect == Effect::Color) advanceCircleGradient();
        append(std::move(frame));
        return true;
    };

    try {
        if (zoomIn) {
            const int32_t Z = toInt32(value(TxtZoomFrame));
            // Counts down from the strongest magnification to the whole picture; the zoom out
            // below runs the other way. A count of 0 or less gives no frames.
            for (int32_t i = Z; i >= 1; --i)
                if (!zoomFrame(i, false)) return;
        }
        const int32_t N = toInt32(value(TxtNroFrames));
        for (int32_t j = 0; j <= N - 1; ++j)
            if (!mainFrame(j, N)) return;
        if (zoomOut) {
            const int32_t Z = toInt32(value(TxtZoomFrame));
            for (int32_t i = 1; i <= Z; ++i)
                if (!zoomFrame(i, true)) return;
        }
    } catch (const std::exception&) {
        // A failing build ends silently with the frames made so far.
    }
}

// ---- Helpers ---------------------------------------------------------------------------------------

double BrumalMatrixEngine::value(const QString& Valor) {
    QString text = Valor;
    const QString separator = QLocale().groupSeparator();
    if (!separator.isEmpty()) text.remove(separator);
    if (!numberText::isNumber(text)) return 0;
    return numberText::leadingValue(text);
}

bool BrumalMatrixEngine::IsRomanic(const QString& Expresion) {
    if (Expresion.trimmed().isEmpty()) return false;
    // The added bar ties the match to the end of an entry but not to its start, so "I", "V" and
    // "X" are found too, at the end of "II|", "IV|" and "IX|".
    return QStringLiteral("II|III|IV|VI|VII|VIII|IX|XI|XII|").contains(Expresion.trimmed().toUpper() + QLatin1Char('|'));
}

bool BrumalMatrixEngine::IsPreposition(const QString& Expresion, bool) {
    if (Expresion.trimmed().isEmpty()) return false;
    // Matched like the numerals, by the end of an entry: "e" is found at the end of "de|" and so
    // stays in lower case as well.
    return QStringLiteral("a|ante|bajo|con|contra|de|desde|hasta|para|por|segun|sin|sobre|tras|y|al|la|el|en|del|los|"
                          "las|que|es|")
        .contains(Expresion.trimmed().toLower() + QLatin1Char('|'));
}

QString BrumalMatrixEngine::Titulo(const QString& Expresion) {
    // Everything is lowered first, then each word is raised as needed: "guerra DE las galaxias ii"
    // becomes "Guerra de las Galaxias II". A listed word stays small even at the start, and runs
    // of spaces shrink to one.
    const QString text = Expresion.trimmed().toLower();
    if (text.isEmpty()) return {};
    QStringList words;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (IsRomanic(word)) words << word.toUpper();
        else if (IsPreposition(word, false)) words << word;
        else words << word.left(1).toUpper() + word.mid(1);
    }
    return words.join(QLatin1Char(' '));
}
