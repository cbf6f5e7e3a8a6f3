#include "audio/ui/BeatDetect.h"
#include "audioFixture.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"
#include "shell/ui/windowRegistry.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QKeyEvent>
#include <QToolButton>

using namespace audioTest;

namespace {
struct WindowFixture : Fixture {
    BeatDetect& window() {
        detector();
        attachAudioTriggerWindow(t.get());
        shell().audio().showAudioTrigger();
        return *loadedForm<BeatDetect>();
    }
};
} // namespace

TEST(AudioTriggerWindow, showsTheEngineAndCallsIt) {
    WindowFixture f;
    BeatDetect& w = f.window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Audio Trigger"));
    EXPECT_TRUE(shell().audio().audioTriggerVisible());
    EXPECT_EQ(w.DevicesBox->text(), QStringLiteral("Sound Device"));
    ASSERT_EQ(w.devicesMenu->actions().size(), 1);
    w.devicesMenu->actions()[0]->trigger();
    EXPECT_EQ(w.DevicesBox->text(), QStringLiteral("Line In"));
    EXPECT_EQ(w.bandStart->text(), QStringLiteral("60 Hz"));
    EXPECT_EQ(w.thresholdValue->text(), QStringLiteral("25.00"));
    EXPECT_TRUE(w.responseItems[2]->isChecked());

    w.StartButton->click();
    EXPECT_EQ(w.StartButton->text(), QStringLiteral("Stop Audio In"));
    EXPECT_TRUE(w.StartButton->styleSheet().contains(QStringLiteral("QPushButton#StartButton")));
    EXPECT_FALSE(w.DevicesBox->isEnabled());
    EXPECT_TRUE(w.cmdSkip[2]->isEnabled());
    f.tick(quiet()); // queues the first block
    f.tick(loud());
    EXPECT_GT(w.volBar->value(), 0);
    EXPECT_EQ(w.cmdBPM->text(), QStringLiteral("120 BPM"));

    // The sliders and menus reach the engine.
    w.Slider2->setValue(9);
    EXPECT_EQ(f.detector().bandStart, 9);
    EXPECT_EQ(w.bandStart->text(), QStringLiteral("90 Hz"));
    w.styleItems[2]->trigger(); // Rap
    EXPECT_EQ(w.Slider2->value(), 4);
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("2"));
    EXPECT_TRUE(w.styleItems[2]->isChecked());
    EXPECT_FALSE(w.styleItems[0]->isChecked());
    w.cmdSkip[3]->click();
    EXPECT_EQ(f.detector().skipTargetValue(), 64);
    QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(w.Combo1, &five);
    EXPECT_EQ(f.detector().skipText, QStringLiteral("0"));
    EXPECT_EQ(f.detector().skipTargetValue(), 64) << "typing does not change the skip in force";
}

TEST(AudioTriggerWindow, closingWhileListeningStopsFirstAndASecondCloseUnloads) {
    WindowFixture f;
    BeatDetect& w = f.window();
    f.detector().DevicesBox_MenuClick(0);
    w.StartButton->click();
    w.move(200, 100);
    EXPECT_FALSE(w.close()) << "the first close only stops listening";
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.StartButton->text(), QStringLiteral("Start Audio In"));
    EXPECT_FALSE(f.t.placement().values.isEmpty()) << "the place is stored either way";
    EXPECT_TRUE(w.close());
    QApplication::processEvents();
    EXPECT_EQ(loadedForm<BeatDetect>(), nullptr);
    EXPECT_EQ(miscGlobalFunctions::readIniValue(f.ini(), QStringLiteral("Audio Trigger"), QStringLiteral("Range")),
              QStringLiteral("8"));
    // Shown again: loaded again from the settings.
    BeatDetect& again = f.window();
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.DevicesBox->text(), QStringLiteral("Line In"));
}

TEST(AudioTriggerWindow, aWindowParkedAt45000TwipsKeepsItsStoredPlace) {
    WindowFixture f;
    BeatDetect& w = f.window();
    w.move(3000, 3000); // 45000 twips
    f.t.placement().values.clear();
    w.close();
    EXPECT_TRUE(f.t.placement().values.isEmpty());
}

// Each face's caption reads on every colour the engine paints it: the BPM
// display's blue beat flash carries white figures (black ones on pure blue
// hardly show), its red and green faces black ones.
TEST(AudioTriggerWindow, aFacesCaptionReadsOnEveryColourItTakes) {
    WindowFixture f;
    BeatDetect& w = f.window();
    const struct {
        int32_t face;
        const char* text;
    } cases[] = {{beatColours::blue, "#ffffff"},  {beatColours::darkBlue, "#ffffff"}, {beatColours::black, "#ffffff"},
                 {beatColours::red, "#000000"},   {beatColours::green, "#000000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        f.detector().bpmColour = c.face;
        w.beatDetectChanged();
        EXPECT_TRUE(w.cmdBPM->styleSheet().contains(QStringLiteral("color: ") + QLatin1String(c.text)))
            << w.cmdBPM->styleSheet().toStdString();
    }
}

// The band end shows while the mouse is down anywhere on a band slider,
// on its groove as on its handle, and hides when it is let go.
TEST(AudioTriggerWindow, theBandEndShowsWhileABandSliderIsPressedAnywhere) {
    WindowFixture f;
    BeatDetect& w = f.window();
    w.resize(600, 400);
    QApplication::processEvents();
    for (QSlider* s : {w.Slider2, w.rangeSlider}) {
        SCOPED_TRACE(s->objectName().toStdString());
        const QPoint groove(s->width() / 2, 2); // far from the handle near the bottom
        QMouseEvent press(QEvent::MouseButtonPress, groove, s->mapToGlobal(groove), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(s, &press);
        EXPECT_TRUE(w.rangeLabel->isVisibleTo(&w));
        QMouseEvent release(QEvent::MouseButtonRelease, groove, s->mapToGlobal(groove), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(s, &release);
        EXPECT_FALSE(w.rangeLabel->isVisibleTo(&w));
    }
}

// A frame lines the client area at any size, the controls inside it.
TEST(AudioTriggerWindow, theBorderFramesTheClientArea) {
    WindowFixture f;
    BeatDetect& w = f.window();
    auto* border = w.findChild<QFrame*>(QStringLiteral("border"));
    ASSERT_NE(border, nullptr);
    for (const QSize size : {QSize(700, 420), QSize(900, 500)}) {
        w.resize(size);
        QApplication::processEvents();
        EXPECT_EQ(border->geometry(), w.rect());
    }
    EXPECT_TRUE(border->isAncestorOf(w.StartButton));
    QStringList menus;
    for (const QMenu* m : w.clkMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) menus << m->objectName();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("rTimeMenu"), QStringLiteral("tType"), QStringLiteral("Threshold"),
                                  QStringLiteral("mStyle")}));
}

namespace {
struct Keys : ControlService {
    std::vector<int> down, up; // key codes passed on to the button pages' keys
    void shortcutKeyDown(int code, int) override { down.push_back(code); }
    void shortcutKeyUp(int code, int) override { up.push_back(code); }
};
} // namespace

// Keys go on to the button pages before the window's own handling, whichever
// control has the focus: End taps the tempo (the BPM button's tooltip says
// so) on a focused slider, which would jump to its top, and Space reaches the
// console on a focused button, which would press it. Keys that move a slider
// and text typed into the skip box stay with the control.
TEST(AudioTriggerWindow, keysGoOnToTheButtonPagesWhicheverControlHasTheFocus) {
    WindowFixture f;
    Keys& keys = f.t.get().provide<ControlService>(std::make_unique<Keys>());
    BeatDetect& w = f.window();
    struct Case { const char* what; QWidget* control; Qt::Key key; const char* text; bool passed; };
    const Case cases[] = {
        {"End on the threshold slider", w.Slider1, Qt::Key_End, "", true},
        {"Space on Start", w.StartButton, Qt::Key_Space, " ", true},
        {"J on Start", w.StartButton, Qt::Key_J, "j", true},
        {"Up on the threshold slider", w.Slider1, Qt::Key_Up, "", false},
        {"5 in the skip box", w.Combo1, Qt::Key_5, "5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keys.down.clear();
        keys.up.clear();
        const int threshold = w.Slider1->value();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QLatin1String(c.text));
        QApplication::sendEvent(c.control, &press);
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, QLatin1String(c.text));
        QApplication::sendEvent(c.control, &release);
        EXPECT_EQ(keys.down.size(), c.passed ? 1u : 0u);
        if (c.passed) {
            EXPECT_EQ(keys.up.size(), 1u);
        }
        if (c.key == Qt::Key_End) {
            EXPECT_EQ(w.Slider1->value(), threshold) << "the slider stays";
        }
        if (c.key == Qt::Key_Up) {
            EXPECT_EQ(w.Slider1->value(), threshold + 1) << "the slider moves";
        }
        EXPECT_EQ(w.StartButton->text(), QStringLiteral("Start Audio In")) << "no capture started";
    }
}

// The band and threshold sliders stand tall enough to be set with the mouse
// at the size the window opens with.
TEST(AudioTriggerWindow, theVerticalSlidersStandTallEnoughToSet) {
    WindowFixture f;
    BeatDetect& w = f.window();
    QApplication::processEvents();
    for (const QSlider* s : {w.Slider1, w.Slider2, w.rangeSlider}) {
        EXPECT_GE(s->height(), 80) << s->objectName().toStdString() << " in a window of " << w.width() << "x"
                                   << w.height();
    }
}
