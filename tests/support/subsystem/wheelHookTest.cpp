// The wheel hook: a turn over a hooked window reaches the window and, unless
// it keeps the turn, the control under the pointer.

#include "support/fakePlatform.h"
#include "support/ui/modMouseWheel.h"

#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QWheelEvent>
#include <array>
#include <gtest/gtest.h>

namespace {

class RecordingTarget final : public WheelTarget {
public:
    void mouseWheel(int32_t& keys, int32_t& rotation, int32_t& x, int32_t& y) override {
        turns.push_back({keys, rotation, x, y});
    }
    std::vector<std::array<int32_t, 4>> turns;
};

// A shown window with a slider at 50 under the pointer and a label that
// takes no wheel.
struct HookedWindow {
    QWidget window;
    QSlider* slider = new QSlider(Qt::Vertical, &window);
    QLabel* label = new QLabel(QStringLiteral("no wheel here"), &window);
    HookedWindow() {
        window.setGeometry(100, 100, 300, 200);
        slider->setGeometry(10, 10, 30, 150);
        slider->setRange(0, 100);
        slider->setValue(50);
        label->setGeometry(100, 10, 150, 30);
        window.show();
    }
};

TEST(WheelHook, aTurnReachesTheWindowAndTheControlUnderThePointer) {
    TestShell t;
    HookedWindow w;
    QWidget& window = w.window;
    QSlider* slider = w.slider;
    RecordingTarget target;
    modMouseWheel::WheelHook(&window, target);
    const QPoint inside = slider->mapToGlobal(QPoint(15, 75));
    QWheelEvent towards(QPointF(15, 75), QPointF(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::ShiftModifier, Qt::NoScrollPhase, false);
    towards.setTimestamp(1);
    QApplication::sendEvent(slider, &towards);
    ASSERT_EQ(target.turns.size(), 1u);
    EXPECT_EQ(target.turns[0][0], int32_t(modMouseWheel::mkShift));
    EXPECT_EQ(target.turns[0][1], -120);
    EXPECT_EQ(target.turns[0][2], inside.x());
    EXPECT_NE(slider->value(), 50) << "the slider under the pointer turned";
    modMouseWheel::WheelUnHook(&window);
    QWheelEvent again(QPointF(15, 75), QPointF(inside), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    again.setTimestamp(2);
    QApplication::sendEvent(slider, &again);
    EXPECT_EQ(target.turns.size(), 1u);
}

// A notch sent to a widget as the system would (timestamp 0, as synthetic
// events have): two in a row are two notches, not one offered twice.
void notch(QWidget* w, QPoint delta) {
    QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

TEST(WheelHook, eachNotchIsHeardOnceWhetherTheWindowKeepsItOrPassesItOn) {
    TestShell t;
    struct Case {
        bool keepTurn;
        bool sliderTurns; // the slider under the pointer saw the notches too
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        HookedWindow w;
        QWidget& window = w.window;
        QSlider* slider = w.slider;
        QLabel* label = w.label;
        RecordingTarget target;
        modMouseWheel::WheelHook(&window, target, c.keepTurn);
        notch(slider, QPoint(0, 120));
        notch(slider, QPoint(0, 120));
        EXPECT_EQ(target.turns.size(), 2u) << c.keepTurn;
        EXPECT_EQ(slider->value() != 50, c.sliderTurns) << c.keepTurn;
        // A label leaves the turn to the window behind it: still one notch each.
        notch(label, QPoint(0, -120));
        notch(label, QPoint(0, -120));
        EXPECT_EQ(target.turns.size(), 4u) << c.keepTurn;
        // A sideways turn is no notch of the wheel.
        notch(label, QPoint(120, 0));
        EXPECT_EQ(target.turns.size(), 4u) << c.keepTurn;
        modMouseWheel::WheelUnHook(&window);
    }
}

TEST(WheelHook, theWindowRectangleIncludesItsEdges) {
    const QRect frame(-1920, 0, 1920, 1080);
    EXPECT_TRUE(modMouseWheel::isPointInWindow(frame, -1920, 0));
    EXPECT_TRUE(modMouseWheel::isPointInWindow(frame, 0, 1080));
    EXPECT_FALSE(modMouseWheel::isPointInWindow(frame, 1, 500));
    EXPECT_FALSE(modMouseWheel::isPointInWindow(frame, -1921, 500));
}

} // namespace
