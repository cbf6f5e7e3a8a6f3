// The gradient editor's stops and pointers, the colour pickers and colour
// boxes, the rotation options and pixel painting on the grid.

#include "matrix/brumalMatrixEngine.h"
#include "matrix/gradientEditor.h"
#include "matrix/matrixEngine.h"
#include "matrixTestSupport.h"
#include "shell/shell.h"
#include "support/fakePlatform.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace matrixTest;

namespace {

// Colours are packed with red in the lowest byte: red + 256 * green + 65536 * blue. Green is
// therefore 255 * 256 = 65280 and blue 255 * 65536 = 16711680. QImage packs its pixels
// differently, which is why the bar is compared through qRgb.
constexpr int32_t red = 255, green = 65280, blue = 16711680;
using Button = BrumalMatrixEngine::Button;

// The shell in t takes ownership of the recording playback and holds the engine; the two raw
// pointers are only shortcuts into it and are valid no longer than t.
struct Window {
    TestShell t;
    RecordingPlayback* playback;
    BrumalMatrixEngine* engine;
    Window() {
        playback = &t.get().provide<PlaybackService>(std::make_unique<RecordingPlayback>());
        makeShow(t.get().state);
        engine = &t.get().engine<MatrixEngine>().brumal();
    }
    GradientEditor& editor() { return engine->editor; }
    // Flattens the stops to pairs so that a whole list can be compared with a literal. The spare
    // is included, as the last entry with position -1.
    std::vector<std::pair<int32_t, float>> stops() const {
        std::vector<std::pair<int32_t, float>> out;
        for (const GradientStop& s : engine->gradientStops) out.emplace_back(s.color, s.position);
        return out;
    }
    // A drag of pointer i to x: the press, the movement the press itself causes, then the real one.
    void drag(int32_t i, double x) {
        // Pointers are numbered from 1 and the stops from 0, so pointer i edits gradientStops[i -
        // 1]. The same x is passed twice because the first movement is swallowed.
        engine->pointerPressed(i, Button::Left);
        engine->pointerDragged(i, x, true);
        engine->pointerDragged(i, x, true);
        engine->pointerReleased();
    }
};

using Stops = std::vector<std::pair<int32_t, float>>;

} // namespace

TEST(GradientEditor, startsWithThreeStopsTheSpareAndTwentyDivisions) {
    Window w;
    EXPECT_EQ(w.stops(), (Stops{{red, 2}, {green, 50}, {blue, 98}, {0, -1}}));
    EXPECT_EQ(w.editor().intSelPointer, 1);
    // The selected look and the selection are separate at the start: pointer 3 wears the look
    // while intSelPointer says 1.
    EXPECT_TRUE(w.editor().pointer(3).selectedLook);
    EXPECT_EQ(w.editor().pointer(4).left, GradientEditor::templateLeft);
    const std::vector<int32_t> marks = w.editor().snapMarks();
    // Twenty divisions need 21 marks, as both ends count. The bar runs from 360 to 4360, so the
    // marks lie 4000 / 20 = 200 apart: 360, 560 and so on.
    ASSERT_EQ(marks.size(), 21u);
    EXPECT_EQ(marks.front(), 360);
    EXPECT_EQ(marks[1], 560);
    EXPECT_EQ(marks.back(), 4360);
    // The bar: red at its left end, green in the middle, blue at its right end.
    const QImage& bar = w.editor().picGradient;
    // The outer stops sit at 2 and 98, not at the ends, so the bar has to carry their pure colours
    // on to its edges.
    EXPECT_EQ(bar.pixel(0, 5), qRgb(255, 0, 0));
    EXPECT_EQ(bar.pixel(bar.width() / 2, 5), qRgb(0, 255, 0));
    EXPECT_EQ(bar.pixel(bar.width() - 1, 5), qRgb(0, 0, 255));
}

TEST(GradientEditor, draggingPointersAlongAndOffTheBar) {
    struct Case {
        double x;
        float position;
        bool newSpare;
    };
    // A position is (x - 360) / 4000 in percent: 2360 gives 50 and 1360 gives 25. Past the ends it
    // is held to 0 or 100 and no new spare appears. Exactly 360 leaves the spare unplaced at -1.
    for (const Case c : {Case{2360, 50, true}, Case{1360, 25, true}, Case{100, 0, false}, Case{5000, 100, false},
                         Case{360, -1, false}}) {
        // Each case needs its own window, because a drag can turn the spare into an ordinary stop
        // and add another behind it.
        Window w;
        w.drag(4, c.x); // the spare
        EXPECT_EQ(w.engine->gradientStops[3].position, c.position) << c.x;
        EXPECT_EQ(w.engine->gradientStops.size(), c.newSpare ? 5u : 4u) << c.x;
        if (c.newSpare) {
            EXPECT_EQ(w.engine->gradientStops.back().position, -1);
            EXPECT_EQ(w.editor().pointer(5).left, GradientEditor::templateLeft);
            // The left edge is the drop point less half the pointer's width, so the pointer is
            // centred on the place it marks.
            EXPECT_EQ(w.editor().pointer(4).left, int32_t(c.x) - w.editor().pointerWidth / 2);
        }
    }
    // An ordinary stop dragged past either end sits at 0 or 100.
    Window w;
    w.drag(2, -300);
    EXPECT_EQ(w.engine->gradientStops[1].position, 0);
    w.drag(2, 9000);
    EXPECT_EQ(w.engine->gradientStops[1].position, 100);
    EXPECT_EQ(w.editor().pointer(2).left, 4360 - w.editor().pointerWidth / 2);
}

TEST(GradientEditor, theFirstMovementAfterAPressMovesNothing) {
    Window w;
    w.engine->pointerPressed(2, Button::Left);
    w.engine->pointerDragged(2, 1000, true);
    EXPECT_EQ(w.engine->gradientStops[1].position, 50);
    // The last argument tells whether a button is held. The press has already had its swallowed
    // movement here, so only the missing button keeps the stop at 50.
    w.engine->pointerDragged(2, 1000, false); // no button: nothing either
    EXPECT_EQ(w.engine->gradientStops[1].position, 50);
}

TEST(GradientEditor, deletingAStopAndTheSparesMenu) {
    Window w;
    EXPECT_FALSE(w.engine->pointerPressed(4, Button::Right)) << "the spare has no menu";
    EXPECT_EQ(w.editor().intSelPointer, 1);
    // The right press also selects pointer 2, and deletePointer, which takes no argument, removes
    // the selected stop. The refused press on the spare above left the selection at 1.
    ASSERT_TRUE(w.engine->pointerPressed(2, Button::Right));
    w.engine->deletePointer();
    EXPECT_EQ(w.stops(), (Stops{{red, 2}, {blue, 98}, {0, -1}}));
    EXPECT_EQ(w.editor().intSelPointer, 3) << "the spare is selected";
    // Blue moves up from the third place to the second, so pointer 2 must be recoloured. The spare
    // becomes number 3 and is selected, which is why the next deletePointer removes nothing.
    EXPECT_EQ(w.editor().pointer(2).colour, blue) << "the pointers keep showing their own stops";
    w.engine->deletePointer(); // the spare cannot go
    EXPECT_EQ(w.engine->gradientStops.size(), 3u);
    const QImage& bar = w.editor().picGradient;
    // The middle of the bar is halfway between the stops: (50 - 2) / (98 - 2) = 0.5. Red and blue
    // share 255 as 127 and 128.
    EXPECT_EQ(bar.pixel(bar.width() / 2, 5), qRgb(127, 0, 128)) << "red to blue";
}

TEST(GradientEditor, typedSnapCounts) {
    Window w;
    // The cases share one window and their order matters: 0 and 40 come after 25 and still show
    // its 26 marks.
    for (const auto& [typed, marks] : {std::pair{"10", 11}, std::pair{"25", 26}, std::pair{"0", 26}, std::pair{"40", 26}}) {
        w.editor().typeSnapCount(QString::fromLatin1(typed));
        EXPECT_EQ(w.editor().snapMarks().size(), size_t(marks)) << typed;
    }
    w.editor().typeSnapCount(QStringLiteral("10"));
    // Ten divisions of the 4000 units are 400 wide each.
    EXPECT_EQ(w.editor().snapMarks()[1] - w.editor().snapMarks()[0], 400);
}

TEST(ColourPickers, slidersFollowAPressedPointerWithoutRecolouringItsStop) {
    Window w;
    w.engine->pointerPressed(2, Button::Left);
    // The press loads the stop's colour into the sliders: green is 255 on slider 1 and 0 on slider
    // 0.
    EXPECT_EQ(w.engine->hscrColor[1], 255);
    EXPECT_EQ(w.engine->hscrColor[0], 0);
    EXPECT_EQ(w.editor().intSelPointer, 2);
    w.engine->setSlider(0, 200);
    // Slider 0 is the red byte, so the colour becomes 200 + 65280 = 65480. The colour used for
    // painting the grid follows it at once, while the stop waits for a release.
    EXPECT_EQ(w.engine->pickerColour, 200 + 256 * 255);
    EXPECT_EQ(w.engine->matrixPaintColor, w.engine->pickerColour);
    EXPECT_EQ(w.engine->txtColorDec[0], QStringLiteral("200"));
    EXPECT_EQ(w.engine->gradientStops[1].color, green) << "the stop keeps its colour";
    // A release on the palette picture hands the colour to the stop.
    w.engine->pickReleased(Button::Left);
    EXPECT_EQ(w.engine->gradientStops[1].color, 200 + 256 * 255);
    // From then on the sliders recolour it directly.
    w.engine->setSlider(2, 10);
    EXPECT_EQ(w.engine->gradientStops[1].color, 200 + 256 * 255 + 65536 * 10);
}

TEST(ColourPickers, numberBoxesKeepToTheSliderRange) {
    Window w;
    // Values above 255 are held to 255, an empty box counts as 0 and letters are dropped, so "a7"
    // reads as 7. Box and slider must agree after every entry.
    for (const auto& [typed, shown] : {std::pair{"300", "255"}, std::pair{"", "0"}, std::pair{"12", "12"}, std::pair{"a7", "7"}}) {
        w.engine->colourBoxTyped(0, QString::fromLatin1(typed));
        EXPECT_EQ(w.engine->txtColorDec[0], QString::fromLatin1(shown)) << typed;
        EXPECT_EQ(w.engine->hscrColor[0], QString::fromLatin1(shown).toInt()) << typed;
    }
}

TEST(ColourPickers, screenPicksAndTheSwatchsDialog) {
    Window w;
    // A press on the swatch, a drag over something red and the release.
    w.engine->pickedColour(red);
    EXPECT_EQ(w.engine->gradientStops[0].color, red) << "still the start colour";
    // The -1 must not replace the red picked before it, since the release that follows hands the
    // picked colour to the selected stop.
    w.engine->pickedColour(-1); // unreadable: nothing changes
    w.engine->pickReleased(Button::Left);
    EXPECT_EQ(w.engine->pickerColour, red);
    EXPECT_EQ(w.engine->gradientStops[0].color, red);
    // The dialog cancelled leaves the colour; answered, it sets it.
    w.engine->PicColorPicker_Click();
    EXPECT_EQ(w.engine->pickerColour, red);
    // Each queued colour answers one dialog. With the queue empty, as in the click before, the
    // dialog counts as cancelled.
    w.t.prompts().colours.push_back(blue);
    w.engine->PicColorPicker_Click();
    EXPECT_EQ(w.engine->pickerColour, blue);
}

// Every colour box takes the colour the dialog answers; a cancelled dialog
// leaves the box, the sound-to-matrix output and the current step as they
// were, although the shared dialog still holds the colour chosen last.
TEST(ColourPickers, aCancelledColourDialogChangesNothing) {
    using Box = BrumalMatrixEngine::ColourBox;
    struct Case {
        Box box;
        bool sound;
    };
    for (const Case c : {Case{Box::FontColour, false}, Case{Box::TextBackground, false},
                         Case{Box::EffectBackground, false}, Case{Box::FrontColour, true},
                         Case{Box::BackColour, true}}) {
        SCOPED_TRACE(int(c.box));
        Window w;
        struct Stops : RecordingPlayback {
            int audioStops = 0;
            void stopAudioMatrix(int32_t) override { ++audioStops; }
        };
        // This recorder takes the place of the one Window installed, so the test reads the local
        // reference from here on and leaves w.playback alone.
        Stops& playback = w.t.get().provide<PlaybackService>(std::make_unique<Stops>());
        w.engine->myMatrixName = QStringLiteral("Stage");
        w.engine->soundModeCaption = QStringLiteral("Normal EQ");
        w.t.prompts().colours.push_back(blue);
        w.engine->chooseBoxColour(c.box);
        ASSERT_EQ(w.engine->boxColour(c.box), blue);
        w.t.prompts().colours.push_back(red);
        // Another box takes red, so the shared dialog last held red while the tested box is blue:
        // a cancel taken for an answer would show as red. Both boxes used here are ones that do
        // not restart the sound output, so the count of stops is not disturbed.
        w.engine->chooseBoxColour(c.box == Box::FontColour ? Box::TextBackground : Box::FontColour);
        // The commands are copied, not referenced, so that a change made during the cancelled
        // dialog would show in the comparison.
        const auto step = playback.commands;
        const int stops = playback.audioStops;
        EXPECT_EQ(stops, c.sound ? 1 : 0) << "a chosen colour restarts the output in it";

        w.engine->chooseBoxColour(c.box); // cancelled
        EXPECT_EQ(w.engine->boxColour(c.box), blue) << "the box keeps its colour";
        EXPECT_EQ(playback.commands, step) << "the current step keeps its command";
        EXPECT_EQ(playback.audioStops, stops) << "the sound-to-matrix output runs on";
    }
}

TEST(ColourPickers, rotationOptionsSetTheAnglesAndFrameCount) {
    Window w;
    struct Case {
        int32_t option, start, end;
        const char* frames;
    };
    // Option 0 turns from 0 to 360 and option 1 back from 360 to 0, both in 20 frames. Option 2
    // does not turn and needs only 2.
    for (const Case c : {Case{0, 0, 360, "20"}, Case{1, 360, 0, "20"}, Case{2, 0, 0, "2"}}) {
        w.engine->optRotate_Click(c.option);
        EXPECT_EQ(w.engine->rotationStart, c.start);
        EXPECT_EQ(w.engine->rotationEnd, c.end);
        EXPECT_EQ(w.engine->TxtNroFrames, QString::fromLatin1(c.frames));
    }
}

TEST(PixelPainting, cellsUnderTheMouseArePaintedAndTheFramesSentOnRelease) {
    Window w;
    patchMatrix(w.t.get().state, QStringLiteral("Stage"), 4, 3);
    w.engine->pickFirstMatrix(QStringLiteral("Stage"));
    w.engine->matrixCellWidth = 20;
    w.engine->matrixCellHeight = 20;
    // The pitch is 20 + 2 = 22, and the gap counts with the cell before it: 87 / 22 falls in
    // column 3, while 90 / 22 gives column 4, which a matrix of 4 columns does not have.
    w.engine->matrixCellGap = 2;
    // Cells lie every 22 pixels from the picture's corner.
    for (const auto& [x, column] : {std::pair{40.0, 1}, std::pair{20.0, 0}, std::pair{30.0, 1}, std::pair{5.0, 0},
                                    std::pair{87.0, 3}, std::pair{90.0, -1}, std::pair{-3.0, -1}})
        EXPECT_EQ(w.engine->cellIndexAt(x, 5), column) << x;
    // Cells are numbered row by row: y 50 is row 2 and x 30 is column 1, so the index is 2 * 4 + 1
    // = 9.
    EXPECT_EQ(w.engine->cellIndexAt(30, 50), 2 * 4 + 1);
    EXPECT_EQ(w.engine->cellIndexAt(30, 70), -1) << "below the last row";

    // No frame for the shown step: nothing painted, nothing sent.
    w.engine->effectAnimation = std::make_shared<ClsMatrix>();
    // The label counts steps from 1, so it stands for frame 0, which the empty animation does not
    // have.
    w.engine->lblStep = QStringLiteral("1");
    w.engine->paintReleased(30, 5, Button::Left);
    EXPECT_TRUE(w.playback->writes.empty());

    auto a = std::make_shared<ClsMatrix>();
    for (int k = 0; k < 2; ++k) {
        auto f = std::make_shared<ClsColours>();
        for (int i = 0; i < 12; ++i) f->SetColor(i, green);
        a->SetFrame(k, f);
    }
    w.engine->effectAnimation = a;
    w.engine->effect = BrumalMatrixEngine::Effect::Image;
    w.engine->lblStep = QStringLiteral("2");
    w.engine->matrixPaintColor = blue;
    w.engine->paintMoved(30, 5, Button::Left);
    // The right button paints 0, black: x 52 is column 2, so cell 2 goes dark where cell 1 turned
    // blue.
    w.engine->paintMoved(52, 5, Button::Right);
    EXPECT_TRUE(w.playback->writes.empty()) << "moving only paints";
    // The release paints its own cell before it sends: (5, 27) is column 0 of row 1, index 4.
    w.engine->paintReleased(5, 27, Button::Left);
    const FrameRef painted = a->GetFrame(1);
    EXPECT_EQ(painted->GetColor(1), blue);
    EXPECT_EQ(painted->GetColor(2), 0);
    EXPECT_EQ(painted->GetColor(4), blue);
    EXPECT_EQ(painted->GetColor(0), green);
    EXPECT_EQ(a->GetFrame(0)->GetColor(1), green) << "only the shown frame";
    EXPECT_EQ(w.engine->paintFrame, painted);
    EXPECT_EQ(w.playback->steps, 2) << "every frame went to the playback";
    EXPECT_EQ(w.playback->currentStep, 2) << "which shows the painted step";
}
