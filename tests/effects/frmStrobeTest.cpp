#include "effects/effectsEngine.h"
#include "effects/ui/frmStrobe.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"
#include "support/layoutCheck.h"
#include "shell/miscGlobalFunctions.h"

#include <QSlider>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <gtest/gtest.h>

// The strobe window opens on the screen's right under the fixture list; a
// list reaching down to the screen's bottom must not push it off the screen.
TEST(StrobeWindow, OpensUnderTheFixtureListAndNeverBelowTheScreen) {
    TestShell t;
    t.get().engine<EffectsEngine>(); // the effects subsystem starts
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        int listTop, listHeight;
        bool underTheList;
    };
    const Case cases[] = {
        {"short list at the top", area.y(), area.height() / 8, true},
        {"list down to the bottom", area.y() + area.height() / 3, area.height() - area.height() / 3, false},
    };
    for (const Case& c : cases) {
        QWidget list;
        list.setObjectName(QStringLiteral("FixtureList"));
        list.setGeometry(area.x() + area.width() * 3 / 4, c.listTop, area.width() / 4, c.listHeight);
        const QRect strobe = form<frmStrobe>().frameGeometry();
        EXPECT_TRUE(area.contains(strobe)) << c.name;
        EXPECT_EQ(strobe.top() > list.frameGeometry().bottom(), c.underTheList) << c.name;
        unloadForm<frmStrobe>();
    }
}

// The blackout-while-strobing switch is a label whose caption colour is its
// state: silver while off, red while on. Both must read as drawn, or the
// operator cannot find the switch, nor tell which way it stands.
TEST(StrobeWindow, theBlackoutSwitchReadsInBothStates) {
    TestShell t;
    t.get().engine<EffectsEngine>();
    frmStrobe& w = form<frmStrobe>();
    w.show();
    for (const bool on : {false, true}) {
        if (w.engine.blackoutMode != on) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), w.blackOutLabel->mapToGlobal(QPointF(1, 1)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.blackOutLabel, &press);
        }
        ASSERT_EQ(w.engine.blackoutMode, on);
        EXPECT_EQ(layoutCheck::problems(w).join(QLatin1Char('\n')).toStdString(), "") << (on ? "on" : "off");
    }
    unloadForm<frmStrobe>();
}

// A slider let go writes its key at once: a console that ends without its
// windows' unload (a power cut) keeps the levels the operator set.
TEST(StrobeWindow, aSliderLetGoKeepsItsValueInTheSettings) {
    TestShell t;
    t.get().engine<EffectsEngine>();
    frmStrobe& w = form<frmStrobe>();
    w.show();
    const auto stored = [&](const char* key) {
        return miscGlobalFunctions::readIniValue(t.get().iniFile(), QStringLiteral("Strobe"), QLatin1String(key),
                                                 QStringLiteral("none"));
    };
    const struct {
        QSlider* slider;
        int value;
        const char* key;
    } cases[] = {{w.rate, 40, "Rate"}, {w.intensity, 77, "Intensity"}, {w.VSlider1, 20, "Chase Speed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.slider->setValue(c.value);
        EXPECT_EQ(stored(c.key), QStringLiteral("none")) << "written before the slider was let go";
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), c.slider->mapToGlobal(QPointF(2, 2)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(c.slider, &release);
        EXPECT_EQ(stored(c.key), QString::number(c.value));
    }
    unloadForm<frmStrobe>();
}
