// The RGB editor window: its slider ranges as colours come and go, the step
// count it hands the chase, the colour dialog's cancel, and the profile menu.

#include "console/consoleFakes.h"
#include "effects/rgbChase.h"
#include "effects/rgbChaseFile.h"
#include "effects/ui/frmRGBEditor.h"
#include "profiles/ClsFixture.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

constexpr int32_t red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000, white = 0xFFFFFF;

// Three RGB fixtures (red, green, blue from channels 1, 4, 7).
struct Editor {
    TestShell ts;
    FakePlaybacks& pb = ts.get().provide<PlaybackService>(std::make_unique<FakePlaybacks>());
    FakeSelection& sel = ts.get().provide<PatchService>(std::make_unique<FakeSelection>());
    ChannelModel& m = ts.get().state;
    frmRGBEditor& w;

    Editor() : w(makeWindow()) {}
    frmRGBEditor& makeWindow() {
        m.resize(32);
        ClsFixture& p = m.lightClass(1);
        p.ChannelsUsed = 3;
        for (int c = 1; c <= 3; ++c)
            p.setChannel_prop(c, QStringList{QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")}[c - 1]);
        p.setRgbFixture(true);
        for (int f = 1; f <= 3; ++f) {
            const int start = 3 * f - 2;
            m.fixtureStartChannel[size_t(f)] = int16_t(start);
            m.fixtureLightClass[size_t(f)] = 1;
            m.fixtureIsColourMixer[size_t(f)] = 1;
            for (int c = 0; c < 3; ++c) m.channelType[start + c] = p.Channel_prop(c + 1);
        }
        m.fixtureCount = 3;
        m.currentPlayback = 1;
        return form<frmRGBEditor>();
    }
    void add(int32_t colour) {
        ts.prompts().colours.push_back(colour);
        w.cmdAddColor_Click();
    }
    int level(int channel, int step) {
        auto it = pb.levels.find({1, step, channel});
        return it == pb.levels.end() ? -1 : it->second;
    }
};

} // namespace

TEST(RgbEditor, NewWindowAndSliderRangesFollowTheColours) {
    Editor e;
    frmRGBEditor& w = e.w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("L.E.D. / RGB Editor"));
    EXPECT_EQ(w.hsldrNumberOfSteps->value(), 12);
    EXPECT_EQ(w.lblSteps->text(), QStringLiteral("12"));
    EXPECT_EQ(w.engine.steps, 12);
    EXPECT_EQ(w.engine.phaseOffset, 0);
    EXPECT_EQ(w.engine.fixtureOffset, 0);
    EXPECT_TRUE(w.engine.colours.empty());
    EXPECT_EQ(w.createMark(), frmRGBEditor::outOfDate);

    // Activation with an empty list offers 20 steps; with three selected
    // fixtures the fixture offset reaches 6, after a steps change 2.
    e.sel.selected = {1, 2, 3};
    w.Form_Activate();
    EXPECT_EQ(w.hsldrNumberOfSteps->maximum(), 20);
    EXPECT_EQ(w.hsldrFixtureOffset->maximum(), 6);

    // Three colours while no playback runs: the slider offers 6 and "Create Chase" uses 6.
    for (int32_t c : {red, green, blue}) e.add(c);
    EXPECT_EQ(w.hsldrNumberOfSteps->maximum(), 6);
    EXPECT_EQ(w.hsldrNumberOfSteps->value(), 6);
    w.hsldrNumberOfSteps->setValue(5);
    EXPECT_EQ(w.hsldrFixtureOffset->maximum(), 2);
    EXPECT_EQ(w.hsldrPhaseOffset->maximum(), 6);
    EXPECT_EQ(w.engine.steps, 5);
    w.hsldrNumberOfSteps->setValue(6);
    w.cmdCreateChase_Click();
    EXPECT_EQ(w.engine.steps, 6);
    EXPECT_EQ(e.pb.getMaxSteps(1), 6);
    EXPECT_EQ(w.createMark(), frmRGBEditor::upToDate);
    // Fixture 1's red through the list, repeated (the first group starts one colour on).
    std::vector<int> reds, greens;
    for (int s = 1; s <= 6; ++s) reds.push_back(e.level(1, s)), greens.push_back(e.level(2, s));
    EXPECT_EQ(reds, (std::vector<int>{0, 0, 255, 0, 0, 255}));
    EXPECT_EQ(greens, (std::vector<int>{255, 0, 0, 255, 0, 0}));

    // Any edit marks the chase out of date again.
    w.hsldrPhaseOffset->setValue(1);
    EXPECT_EQ(w.createMark(), frmRGBEditor::outOfDate);
    EXPECT_EQ(w.engine.phaseOffset, 1);
}

TEST(RgbEditor, ColourListLabelsRemoveOnClickAndCancelAddsNothing) {
    Editor e;
    frmRGBEditor& w = e.w;
    e.add(red);
    e.add(red); // the same colour is kept twice
    e.add(blue);
    ASSERT_EQ(w.engine.colours, (std::vector<int32_t>{red, red, blue}));
    ASSERT_EQ(w.lblColor.size(), 4u);
    EXPECT_FALSE(w.lblColor[0]->isVisibleTo(&w));
    EXPECT_EQ(w.Picture1->colours(), w.engine.colours);

    // A cancelled colour dialog adds nothing (not the colour chosen before).
    w.cmdAddColor_Click();
    EXPECT_EQ(w.engine.colours.size(), 3u);

    w.lblColor[2]->click(); // the second red
    EXPECT_EQ(w.engine.colours, (std::vector<int32_t>{red, blue}));
    EXPECT_EQ(w.VSlider1->maximum(), 10);
    w.lblColor[1]->click();
    w.lblColor[1]->click();
    EXPECT_TRUE(w.engine.colours.empty());
    EXPECT_TRUE(w.Picture1->colours().empty());
    EXPECT_EQ(w.VSlider1->maximum(), 0);
    EXPECT_EQ(w.lblColor.size(), 1u);
}

TEST(RgbEditor, TheColourListShowsEachColourAndTheStepsLabelReadsTheSlider) {
    Editor e;
    frmRGBEditor& w = e.w;
    w.show();
    const int32_t colours[] = {red, green, blue, white};
    for (const int32_t c : colours) e.add(c);
    QCoreApplication::processEvents();
    const QImage shown = w.grab().toImage();
    ASSERT_EQ(w.lblColor.size(), 5u);
    for (size_t i = 1; i < w.lblColor.size(); ++i) {
        SCOPED_TRACE(i);
        QPushButton* label = w.lblColor[i];
        ASSERT_TRUE(label->isVisible());
        // Each colour is seen in the list, in list order.
        const QPoint centre = label->mapTo(&w, label->rect().center());
        const int32_t bgr = colours[i - 1];
        EXPECT_EQ(shown.pixelColor(centre), QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    }
    // Wherever the colours and the window's activation put the slider, its
    // label reads its value, the number of steps "Create Chase" uses.
    const auto agree = [&w](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(w.lblSteps->text(), QString::number(w.hsldrNumberOfSteps->value()));
        EXPECT_EQ(w.engine.steps, w.hsldrNumberOfSteps->value());
    };
    agree("four colours");
    w.Form_Activate(); // the slider offers as many steps as colours
    EXPECT_EQ(w.hsldrNumberOfSteps->value(), 4);
    agree("activated");
    e.add(red);
    agree("a fifth colour");
    for (int k = 0; k < 5; ++k) w.lblColor[1]->click();
    agree("emptied");
    w.Form_Activate();
    agree("emptied and activated");
}

TEST(RgbEditor, RunningPlaybackGivesItsStepCount) {
    Editor e;
    frmRGBEditor& w = e.w;
    e.pb.runningSet.insert(1);
    e.pb.steps[1] = 16;
    e.add(red);
    EXPECT_EQ(w.hsldrNumberOfSteps->value(), 16);
    EXPECT_EQ(w.engine.steps, 16);

    // The playback's larger step count wins at "Create Chase"...
    w.hsldrNumberOfSteps->setValue(4);
    w.cmdCreateChase_Click();
    EXPECT_EQ(w.engine.steps, 16);
    EXPECT_EQ(w.hsldrNumberOfSteps->value(), 16);
    // ... the editor's larger one raises the playback's.
    e.pb.steps[1] = 8;
    w.hsldrNumberOfSteps->setMaximum(20);
    w.hsldrNumberOfSteps->setValue(20);
    w.cmdCreateChase_Click();
    EXPECT_EQ(w.engine.steps, 20);
    EXPECT_EQ(e.pb.getMaxSteps(1), 20);
}

TEST(RgbEditor, ProfileMenuSavesLoadsAndClears) {
    Editor e;
    frmRGBEditor& w = e.w;
    for (int32_t c : {red, green, blue, white}) e.add(c);
    w.hsldrNumberOfSteps->setValue(7);
    w.hsldrPhaseOffset->setValue(2);
    w.hsldrFixtureOffset->setMaximum(4);
    w.hsldrFixtureOffset->setValue(1);

    // A cancelled save dialog writes nothing.
    w.clkSaveRGBProfile->trigger();
    ASSERT_EQ(e.ts.prompts().fileRequests.size(), 1u);
    EXPECT_EQ(e.ts.prompts().fileRequests[0].title, QStringLiteral("Save RGB Profile"));
    EXPECT_EQ(e.ts.prompts().fileRequests[0].folder, RgbChase::profileFolder());

    const QString path = RgbChase::profileFolder() + QStringLiteral("/Party");
    e.ts.prompts().files.push_back(path);
    w.clkSaveRGBProfile->trigger();
    QFile f(path + QStringLiteral(".YCP"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    rgbChaseFile::Profile back;
    ASSERT_TRUE(rgbChaseFile::decode(f.readAll(), back));
    EXPECT_EQ(back.colours, (std::vector<int32_t>{red, green, blue, white}));
    EXPECT_EQ(back.steps, 7);
    EXPECT_EQ(back.phaseOffset, 2);
    EXPECT_EQ(back.fixtureOffset, 1);
    // The thumbnail: 40 x 40, the first band (red) at its top.
    const QImage thumb(RgbChase::thumbnailPath(path + QStringLiteral(".YCP")));
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb.size(), QSize(40, 40));
    EXPECT_EQ(thumb.pixelColor(20, 0), QColor(255, 0, 0));
    EXPECT_FALSE(w.Picture2->pixmap().isNull());

    // "Clear Profile": no colours, offsets 0, the number of steps kept.
    w.clkClearProfile->trigger();
    EXPECT_TRUE(w.engine.colours.empty());
    EXPECT_EQ(w.engine.phaseOffset, 0);
    EXPECT_EQ(w.engine.fixtureOffset, 0);
    EXPECT_EQ(w.engine.steps, 7);
    EXPECT_EQ(w.lblPahseOffsetNumber->text(), QStringLiteral("0"));

    // "Load Profile " brings the colours and offsets back.
    e.ts.prompts().files.push_back(path + QStringLiteral(".YCP"));
    w.clkLoadRGBProfile->trigger();
    EXPECT_EQ(w.engine.colours.size(), 4u);
    EXPECT_EQ(w.lblColor.size(), 5u);
    EXPECT_EQ(w.engine.phaseOffset, 2);
    EXPECT_EQ(w.lblFixtureOffset->text(), QStringLiteral("1"));

    // A damaged profile leaves the editor as it was, with a message.
    QFile bad(RgbChase::profileFolder() + QStringLiteral("/Bad.YCP"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("short");
    bad.close();
    w.openRGBShortcut(bad.fileName());
    EXPECT_EQ(w.engine.colours.size(), 4u);
    EXPECT_TRUE(e.ts.prompts().messages.last().startsWith(QStringLiteral("openRGBShortcut:")));
}
