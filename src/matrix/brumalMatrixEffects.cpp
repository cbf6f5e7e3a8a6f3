// The matrix window engine's text, step colour and GIF effects, the picture
// lists, the colour pickers, the gradient editor's commands and pixel painting.

#include "matrix/animatedGif.h"
#include "matrix/brumalMatrixEngine.h"
#include "matrix/stepColour.h"
#include "platform/prompts.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

int32_t current() { return shell().state.currentPlayback; }
Prompts& prompts() { return shell().prompts(); }

} // namespace

// ---- Text effect -------------------------------------------------------------------------------------

void BrumalMatrixEngine::buildTextFrames() {
    // When the builder throws, the assignment is not reached and workingAnimation keeps its
    // earlier frames, so after the message cmdPreview_Click() goes on with those.
    try {
        workingAnimation = textEffect::buildFrames(text, currentAnimation->Width(), currentAnimation->Height());
    } catch (const std::exception&) {
        prompts().messageBox(QStringLiteral("The text is too long or the matrix too large for the scrolling text."));
    }
}

// Exactly one flag ends up set for a named direction: each is recomputed from the same value, so
// the previous choice needs no separate reset.
void BrumalMatrixEngine::selectTextDirection(TextDirection d) {
    text.cLeft = d == TextDirection::Left;
    text.cUp = d == TextDirection::Up;
    text.cRight = d == TextDirection::Right;
    text.cDown = d == TextDirection::Down;
    changed();
}

void BrumalMatrixEngine::ChkNegrita_Click(bool ticked) {
    text.font.setBold(ticked);
    changed();
}

void BrumalMatrixEngine::ChkItalic_Click(bool ticked) {
    text.font.setItalic(ticked);
    changed();
}

void BrumalMatrixEngine::CmdLblFont_Click() {
    FontChoice choice{TxtFont, value(TxtSize), text.font.bold(), text.font.italic()};
    // Confirmed or cancelled, the dialog's font is taken.
    prompts().chooseFont(choice);
    TxtFont = choice.name;
    TxtSize = QString::number(choice.size);
    text.font.setFamily(choice.name);
    // Qt takes only point sizes above 0, so a size of 0 or less leaves the font's size alone,
    // although TxtSize shows what the dialog returned.
    if (choice.size > 0) text.font.setPointSizeF(choice.size);
    text.font.setBold(choice.bold);
    text.font.setItalic(choice.italic);
    changed();
}

// The range comes from load(), which takes it from the matrix height at that moment: -10 to 10 for
// the 10 high default. Scrolling rebuilds the preview at once.
void BrumalMatrixEngine::HSOffset_Scroll(int32_t offset) {
    text.HSOffset = std::clamp(offset, HSOffsetMin, HSOffsetMax);
    changed();
    cmdPreview_Click();
}

// ---- Step colour effect ----------------------------------------------------------------------------

void BrumalMatrixEngine::runStepColorEffect() {
    // The frames must be built before the preview, which has no branch of its own for step
    // colours. With the Color or Image effect the preview rebuilds effectAnimation only, and
    // sourceAnimation() then picks the workingAnimation filled here because colourMode is
    // StepColor.
    buildStepColorFrames();
    cmdPreview_Click();
}

void BrumalMatrixEngine::buildStepColorFrames() {
    std::vector<int32_t> palette;
    for (const GradientStop& s : gradientStops) palette.push_back(s.color);
    // A result without frames leaves workingAnimation as it was, so a palette or size the builder
    // turns down does not clear the earlier frames.
    if (auto built = stepColour::buildFrames(palette, currentAnimation->Width(), currentAnimation->Height(),
                                             upDownOffset, value(txtOffset2)))
        workingAnimation = *built;
}

void BrumalMatrixEngine::setOffset(int32_t a) {
    // offsetMaximum is the cell count resizeMatrix() stored, 100 for a 10 x 10 matrix. It can be
    // negative, as -5 x 10 stores -50 before the size is refused, and std::clamp needs an upper
    // bound not below the lower one, hence the inner max.
    upDownOffset = std::clamp(a, 0, std::max(0, offsetMaximum));
    changed();
    runStepColorEffect();
}

void BrumalMatrixEngine::setOffset2(const QString& b) {
    // The text is stored as typed and turned into a number only when the frames are built, where
    // value() gives 0 for text that is not a number.
    txtOffset2 = b;
    changed();
    runStepColorEffect();
}

// ---- Picture and GIF lists ---------------------------------------------------------------------------

void BrumalMatrixEngine::showLists(const pictureLists::Loaded& loaded, QStringList& list) {
    // Both lists are emptied because `images` holds the items of one list at a time: the one
    // loaded last. `list` refers to one of the two, and its positions match those in `images`.
    ListView1.clear();
    gifListView.clear();
    images = loaded.items;
    for (const pictureLists::Item& item : images) list << item.key;
    if (view) view->listsChanged();
    // Messages wait until the view has been told, so the new list is already in place while a
    // message box is open.
    for (const QString& message : loaded.messages) prompts().messageBox(message);
}

void BrumalMatrixEngine::loadImageList() {
    showLists(pictureLists::load(pictureLists::imageFolder(shell().programFolder()), pictureLists::Kind::images),
              ListView1);
}

void BrumalMatrixEngine::loadGifList() {
    showLists(pictureLists::load(pictureLists::gifFolder(shell().programFolder()), pictureLists::Kind::gifs,
                                 &checkedGifs),
              gifListView);
}

void BrumalMatrixEngine::imageItemClicked(int32_t index) {
    // The list and `images` are separate containers filled together by showLists(), so the index
    // is checked against both before either is read.
    if (index < 0 || index >= ListView1.size() || size_t(index) >= images.size()) return;
    PicFrom = images[size_t(index)].picture;
    cmdPreview_Click();
}

void BrumalMatrixEngine::gifItemClicked(int32_t index) {
    if (index < 0 || index >= gifListView.size()) return;
    // Order matters: the split fills AnimatedGIF and the count box, and buildGifFrames() reads
    // both. With the Gif effect selected the preview builds the frames once more and sends them;
    // with another effect it builds that one's frames instead.
    splitAnimatedGif(pictureLists::gifFolder(shell().programFolder()) + gifListView[index]);
    buildGifFrames();
    cmdPreview_Click();
}

void BrumalMatrixEngine::dropOnImageList(const QStringList& files) {
    // copyInto() answers with a failure text, empty on success; the list is read again from the
    // folder only then.
    const QString failure = pictureLists::copyInto(files, pictureLists::imageFolder(shell().programFolder()));
    if (!failure.isEmpty()) prompts().messageBox(QStringLiteral("Error in file drop: ") + failure);
    else loadImageList();
}

void BrumalMatrixEngine::dropOnGifList(const QStringList& files) {
    const QString failure = pictureLists::copyInto(files, pictureLists::gifFolder(shell().programFolder()));
    if (!failure.isEmpty()) prompts().messageBox(QStringLiteral("Error in file drop: ") + failure);
    else loadGifList();
}

void BrumalMatrixEngine::clkDeleteFile(int32_t selected) {
    // An index outside the list becomes an empty name instead of an early return, so the user gets
    // whatever deleteFrom() answers for that name.
    const QString name = selected >= 0 && selected < ListView1.size() ? ListView1[selected] : QString();
    const QString failure = pictureLists::deleteFrom(pictureLists::imageFolder(shell().programFolder()), name);
    if (!failure.isEmpty()) prompts().messageBox(QStringLiteral("error deleting file") + failure);
    else loadImageList();
}

void BrumalMatrixEngine::clkDeleteGif(int32_t selected) {
    const QString name = selected >= 0 && selected < gifListView.size() ? gifListView[selected] : QString();
    const QString failure = pictureLists::deleteFrom(pictureLists::gifFolder(shell().programFolder()), name);
    if (!failure.isEmpty()) prompts().messageBox(QStringLiteral("error deleting file") + failure);
    else loadGifList();
}

void BrumalMatrixEngine::splitAnimatedGif(const QString& fileName) {
    const QString title = QStringLiteral("File Error");
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        prompts().messageBox(QStringLiteral("File not found."), msgBox::Exclamation, title);
        return;
    }
    // Frames after the first are dropped before the new file is read, so a file that gives no
    // frames cannot leave the later pictures of the former GIF behind. With an empty store this
    // adds one null image, which buildGifFrames() skips.
    AnimatedGIF.resize(1);
    animatedGif::Split split = animatedGif::splitFile(fileName);
    // Frames read before an error are kept and replace the store even though the message follows.
    // The count box is then not updated, which buildGifFrames() allows for by limiting the count
    // to the store.
    if (!split.frames.empty()) AnimatedGIF = std::move(split.frames);
    if (!split.error.isEmpty()) {
        prompts().messageBox(QStringLiteral("The GIF %1 could not be read: %2").arg(fileName, split.error),
                             msgBox::Exclamation, title);
        return;
    }
    // The box holds the last frame's index and not the number of frames: 12 frames give "11", and
    // buildGifFrames() adds the one back.
    TxtNroFrames = QString::number(AnimatedGIF.size() - 1);
    changed();
}

void BrumalMatrixEngine::buildGifFrames() {
    const int32_t W = currentAnimation->Width(), H = currentAnimation->Height();
    workingAnimation = std::make_shared<ClsMatrix>();
    workingAnimation->setWidth(int16_t(W));
    workingAnimation->setHeight(int16_t(H));
    effectAnimation = std::make_shared<ClsMatrix>();
    const QString name = QStringLiteral("GIF %1 Frame ").arg(frameNameCounter + 1);
    // The count box may name more frames than the store holds (typed, or the
    // default before any GIF was chosen): only stored frames are sampled.
    const double N = std::nearbyint(value(TxtNroFrames));
    // The smaller value is taken as a double, so a huge typed number is cut down before the
    // conversion to size_t. With 12 stored frames, "11" gives min(12, 12) = 12, "50" gives min(51,
    // 12) = 12, and "-1" gives 0.
    const size_t count = N < 0 ? 0 : size_t(std::min(N + 1, double(AnimatedGIF.size())));
    std::vector<QImage> pictures;
    for (size_t e = 0; e < count; ++e)
        if (!AnimatedGIF[e].isNull()) pictures.push_back(AnimatedGIF[e]);
    for (const FrameRef& frame : animatedGif::sample(pictures, W, H, text.backgroundColour, name)) {
        // Both animations receive the same frames, since sourceAnimation() sends workingAnimation
        // in step colour mode and effectAnimation otherwise, while paint() edits effectAnimation.
        workingAnimation->SetFrame(workingAnimation->Count(), frame);
        effectAnimation->SetFrame(effectAnimation->Count(), frame);
    }
}

// ---- Colour pickers -------------------------------------------------------------------------------------

void BrumalMatrixEngine::setSlider(int32_t i, int32_t v) {
    if (i < 0 || i > 2) return;
    hscrColor[i] = std::clamp(v, 0, 255);
    pickerColour = modGradient::joinRGB(hscrColor[0], hscrColor[1], hscrColor[2]);
    txtColorDec[i] = QString::number(hscrColor[i]);
    matrixPaintColor = pickerColour;
    // While a colour is being picked with the mouse the flag is set and the gradient is left
    // alone; pickReleased() makes up for it with the same three calls.
    if (!editor.bolSkipExample) {
        editor.drawPointer(pickerColour, editor.intSelPointer, true, false);
        editor.PaintExamples();
        gradientChanged();
    }
    changed();
}

// The channels are set one after another, so going from black to (10, 20, 30) passes through (10,
// 0, 0) and (10, 20, 0). Only the colour after the third call is the one asked for.
void BrumalMatrixEngine::setSliders(int32_t colour) {
    const RGBParts c = modGradient::splitRGB(colour);
    setSlider(0, c.red);
    setSlider(1, c.green);
    setSlider(2, c.blue);
}

void BrumalMatrixEngine::colourBoxTyped(int32_t i, const QString& typed) {
    if (i < 0 || i > 2) return;
    QString digits;
    // isDigit() also accepts the digits of other scripts, so the code below 128 is required too.
    // Signs and points fall out: "-12a" gives "12" and "1.5" gives "15".
    for (const QChar c : typed)
        if (c.isDigit() && c.unicode() < 128) digits += c;
    const double v = value(digits);
    if (digits.isEmpty() || v < 0) digits = QStringLiteral("0");
    else if (v > 255) digits = QStringLiteral("255");
    // Empty input has become "0" and 300 has become "255" by now. setSlider() then writes the box
    // again from the number, which turns "007" into "7".
    txtColorDec[i] = digits;
    setSlider(i, int32_t(value(digits)));
}

void BrumalMatrixEngine::PicColorPicker_Click() {
    const int32_t chosen = prompts().chooseColour(pickerColour);
    if (chosen >= 0) setSliders(chosen);
}

void BrumalMatrixEngine::pickedColour(int32_t colour) {
    // The flag is raised even when the point gave no colour (-1), so the whole pick, from its
    // first report to the release, leaves the gradient unpainted.
    editor.bolSkipExample = true;
    if (colour != -1) setSliders(colour);
}

void BrumalMatrixEngine::pickReleased(Button b) {
    // Cleared for any button, before the early return; otherwise later slider moves would no
    // longer reach the gradient.
    editor.bolSkipExample = false;
    if (b != Button::Left) return;
    editor.drawPointer(pickerColour, editor.intSelPointer, true, false);
    editor.PaintExamples();
    gradientChanged();
}

int32_t BrumalMatrixEngine::boxColour(ColourBox box) const {
    switch (box) {
    case ColourBox::FontColour: return text.textColour;
    case ColourBox::TextBackground: return text.backgroundColour;
    case ColourBox::EffectBackground: return backgroundColor;
    case ColourBox::FrontColour: return frontColor;
    case ColourBox::BackColour: return backColor;
    }
    return 0;
}

void BrumalMatrixEngine::chooseBoxColour(ColourBox box) {
    // One dialog serves every box and opens on the colour chosen last in
    // any of them. A Cancel leaves the box, the sound-to-matrix output and
    // the current step as they were.
    const int32_t chosen = prompts().chooseColour(sharedDialogColour);
    if (chosen < 0) return;
    sharedDialogColour = chosen;
    const bool sound = box == ColourBox::FrontColour || box == ColourBox::BackColour;
    // The running sound output is stopped before its colours change and started again at the end,
    // once the new colour is stored, because soundToMatrixCommand() reads frontColor and backColor
    // when it is built.
    if (sound) shell().playbackViews().stopAudioMatrix(current());
    switch (box) {
    case ColourBox::FontColour: text.textColour = sharedDialogColour; break;
    case ColourBox::TextBackground: text.backgroundColour = sharedDialogColour; break;
    case ColourBox::EffectBackground: backgroundColor = sharedDialogColour; break;
    case ColourBox::FrontColour: frontColor = sharedDialogColour; break;
    case ColourBox::BackColour: backColor = sharedDialogColour; break;
    }
    changed();
    if (sound) cmdPreviewSoundToMatrix_Click();
}

void BrumalMatrixEngine::optRotate_Click(int32_t index) {
    optRotate = index;
    if (index == 0) {
        // The angle is spread over the frames by buildImageFrames(): 0 to 360 in 20 frames is 18
        // degrees a frame, from 0 to 342. Index 1 runs from 360 down to 18; other values hold the
        // angle at 0.
        rotationStart = 0;
        rotationEnd = 360;
        TxtNroFrames = QStringLiteral("20");
    } else if (index == 1) {
        rotationStart = 360;
        rotationEnd = 0;
        TxtNroFrames = QStringLiteral("20");
    } else {
        rotationStart = rotationEnd = 0;
        TxtNroFrames = QStringLiteral("2");
    }
    changed();
    cmdPreview_Click();
}

// ---- Gradient editor ------------------------------------------------------------------------------

bool BrumalMatrixEngine::pointerPressed(int32_t index, Button b) {
    if (b == Button::Right) return editor.pressRight(index);
    if (b != Button::Left) return false;
    // The colour is fetched first and then passed through setSliders(), which redraws the selected
    // pointer with it, so the sliders start from the stop's own colour.
    const int32_t colour = editor.pressLeft(index);
    // The sliders follow the stop's colour; the stop keeps it.
    setSliders(colour);
    gradientChanged();
    return false;
}

void BrumalMatrixEngine::pointerDragged(int32_t index, double x, bool leftDown) {
    editor.drag(index, x, leftDown);
    gradientChanged();
}

void BrumalMatrixEngine::pointerReleased() {
    editor.release();
    gradientChanged();
}

void BrumalMatrixEngine::deletePointer() {
    editor.deleteSelected();
    gradientChanged();
}

// ---- Pixel painting -------------------------------------------------------------------------------

int32_t BrumalMatrixEngine::cellIndexAt(double X, double Y) const {
    // The gap counts as part of the cell to its left or above. With cells 20 wide and a gap of 2
    // the pitch is 22, so X = 45 falls in column 2; in row 1 of a grid 10 wide that is index 12.
    const double pitchX = double(matrixCellWidth) + matrixCellGap;
    const double pitchY = double(matrixCellHeight) + matrixCellGap;
    // The cell size plus the gap equals the picture size divided by the count, so a picture of
    // size 0 gives a pitch of 0 and must not be divided by.
    if (pitchX <= 0 || pitchY <= 0) return -1;
    // The cell drawn under the point; points beside the grid hit nothing.
    const double column = std::floor(X / pitchX), row = std::floor(Y / pitchY);
    // The range test is done on doubles, so a point far outside never reaches the conversion to
    // int32_t.
    if (column < 0 || row < 0 || column >= gridWidth || row >= gridHeight) return -1;
    return int32_t(row) * gridWidth + int32_t(column);
}

// Edits the frame of the step shown. The answer tells whether there was a frame to work on, not
// whether a cell was hit, so a release beside the grid still sends the strokes made before it.
bool BrumalMatrixEngine::paint(double X, double Y, Button b) {
    if (!effectAnimation) return false;
    // The label counts steps from 1 and frames are stored from 0: step 3 is frame 2.
    const FrameRef frame = effectAnimation->GetFrame(int32_t(std::nearbyint(value(lblStep))) - 1);
    if (!frame) return false;
    paintFrame = frame;
    const int32_t index = cellIndexAt(X, Y);
    if (index >= 0) {
        if (b == Button::Left) frame->SetColor(index, matrixPaintColor);
        else if (b == Button::Right) frame->SetColor(index, 0);
    }
    return true;
}

// The answer is dropped on purpose: moves change the frame only, and the playback gets the result
// once, on release.
void BrumalMatrixEngine::paintMoved(double X, double Y, Button b) { paint(X, Y, b); }

void BrumalMatrixEngine::paintReleased(double X, double Y, Button b) {
    if (paint(X, Y, b)) sendFramesToPlayback(true);
}
