#include "effects/effectsEngine.h"
#include "effects/ui/frmStrobe.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"
#include "support/layoutCheck.h"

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
