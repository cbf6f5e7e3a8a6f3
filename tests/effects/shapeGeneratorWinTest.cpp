// The Advanced FX Tool's windows on the offscreen platform: the layout at
// both font sizes, the menus that open the properties dialog, the preview
// of the current playback's movement, and the keys that reach the console.

#include "console/consoleFakes.h"
#include "effects/effectsEngine.h"
#include "effects/ui/ShapeGeneratorWin.h"
#include "profiles/ClsFixture.h"
#include "shell/services/consoleService.h"
#include "shell/ui/wholeCaptions.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"
#include "support/layoutCheck.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QPushButton>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QMenu>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct KeyConsole : ConsoleService {
    std::vector<int> down;
    void Keyshortcuts(int code, int) override { down.push_back(code); }
};

struct ToolDesk {
    TestShell ts;
    FakePlaybacks& pb = ts.get().provide<PlaybackService>(std::make_unique<FakePlaybacks>());
    FakeSelection& sel = ts.get().provide<PatchService>(std::make_unique<FakeSelection>());
    KeyConsole& console = ts.get().provide<ConsoleService>(std::make_unique<KeyConsole>());
    ToolDesk() {
        ChannelModel& m = ts.get().state;
        m.resize(16);
        m.lightClassCount = 1;
        ClsFixture& p = m.lightClass(1);
        p.ChannelsUsed = 2;
        p.setChannel_prop(1, QStringLiteral("pan"));
        p.setChannel_prop(2, QStringLiteral("tilt"));
        m.fixtureCount = 2;
        for (int f = 1; f <= 2; ++f) {
            m.fixtureStartChannel[size_t(f)] = int16_t(2 * f - 1);
            m.fixtureLightClass[size_t(f)] = 1;
            m.fixturePanChannel[size_t(f)] = int16_t(2 * f - 1);
            m.fixtureTiltChannel[size_t(f)] = int16_t(2 * f);
            m.channelType[2 * f - 1] = QStringLiteral("pan");
            m.channelType[2 * f] = QStringLiteral("tilt");
        }
        ts.get().engine<EffectsEngine>();
        attachShapeTool(ts.get());
        ts.get().effects().showShapeGenerator();
    }
    ShapeGeneratorWin& win() { return *loadedForm<ShapeGeneratorWin>(); }
};

// A key struck, its events stamped with their time as the system's are.
void press(QWidget* w, Qt::Key key, const QString& text = {}) {
    static quint64 ms = 1000;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    down.setTimestamp(ms += 40);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    up.setTimestamp(ms += 40);
    QApplication::sendEvent(w, &up);
}

QAction* entry(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (wholeCaptions::shownText(a->text()) == text) return a;
    return nullptr;
}

// The bounding box of the pixels of a colour.
QRect drawn(const QImage& image, const std::function<bool(QRgb)>& is) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (is(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

bool isCentreMarker(QRgb c) { return c == qRgb(255, 255, 0); }

} // namespace

TEST(ShapeGeneratorWin, LayoutHoldsAtBothFontSizes) {
    ToolDesk d;
    ASSERT_TRUE(d.ts.get().effects().shapeWindowVisible());
    for (int pt : {9, 14}) EXPECT_EQ(layoutCheck::problemsAtFontSize(d.win(), pt), QStringList()) << pt << " pt";
    ASSERT_TRUE(entry(d.win().preCalShapes, QStringLiteral("Circle")));
    entry(d.win().preCalShapes, QStringLiteral("Circle"))->trigger();
    myDialog* dlg = loadedForm<myDialog>();
    ASSERT_NE(dlg, nullptr);
    for (int pt : {9, 14}) EXPECT_EQ(layoutCheck::problemsAtFontSize(*dlg, pt), QStringList()) << pt << " pt";
}

TEST(ShapeGeneratorWin, DialogWritesTheShapeAndThePreviewFollowsIt) {
    ToolDesk d;
    d.sel.selected = {1};
    entry(d.win().preCalShapes, QStringLiteral("Circle"))->trigger();
    myDialog* dlg = loadedForm<myDialog>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(d.pb.steps[1], 20);
    EXPECT_EQ(dlg->lblX->text(), QStringLiteral("Size For X"));
    dlg->txtSteps->setText(QString());
    press(dlg->txtSteps, Qt::Key_4, QStringLiteral("4"));
    dlg->sldrX->setValue(200);
    dlg->sldrY->setValue(200);
    EXPECT_EQ(dlg->TxtSize->text(), QStringLiteral("200"));
    dlg->OKButton->click();
    QApplication::processEvents();
    EXPECT_EQ(loadedForm<myDialog>(), nullptr); // OK unloads it
    EXPECT_TRUE(d.pb.calls.contains(QStringLiteral("play(1)")));
    const auto& points = d.win().joystick->points();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(JoystickFrame::labelTwips(points[0]), QPoint(2550 - 270, 2550 - 1270 - 100));
    EXPECT_EQ(points[2].pan, 227);
}

// The preview's places in the frame: 10 twips a DMX step, mirrored, a
// marker 100 twips above its point; a fixture without pan or tilt leaves its
// markers and lines where the frame's templates stand.
TEST(ShapeGeneratorWin, ThePreviewPlacesMarkersAndLinesByPanAndTilt) {
    using P = ShapeGenerator::PreviewPoint;
    const struct {
        const char* name;
        P from, to;
        QPoint label;
        QLine line;
    } cases[] = {
        {"pan and tilt 0", {0, 0}, {255, 255}, {2550, 2450}, {2550, 2550, 0, 0}},
        {"pan and tilt 255", {255, 255}, {0, 0}, {0, -100}, {0, 0, 2550, 2550}},
        {"no pan or tilt", {}, {}, {75, 1005}, {45, 30, 45, 945}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoystickFrame::labelTwips(c.from), c.label) << c.name;
        EXPECT_EQ(JoystickFrame::lineTwips(c.from, c.to), c.line) << c.name;
    }
}

// The close box is Cancel's road: the numbers put away unused are not the
// next figure's, which starts at 20 steps and the middle sizes again.
TEST(ShapeGeneratorWin, TheDialogsCloseBoxDropsWhatWasTypedLikeCancel) {
    ToolDesk d;
    d.sel.selected = {1};
    entry(d.win().preCalShapes, QStringLiteral("Circle"))->trigger();
    myDialog* dlg = loadedForm<myDialog>();
    ASSERT_NE(dlg, nullptr);
    dlg->txtSteps->setText(QStringLiteral("7"));
    dlg->sldrX->setValue(200);
    dlg->close();
    QApplication::processEvents();
    EXPECT_EQ(loadedForm<myDialog>(), nullptr);
    EXPECT_FALSE(d.pb.calls.contains(QStringLiteral("play(1)"))); // nothing written
    d.pb.steps[1] = 7;
    entry(d.win().preCalShapes, QStringLiteral("Circle"))->trigger();
    dlg = loadedForm<myDialog>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->txtSteps->text(), QStringLiteral("20"));
    EXPECT_EQ(dlg->TxtSize->text(), QStringLiteral("128"));
    EXPECT_EQ(d.pb.steps[1], 20);
}

TEST(ShapeGeneratorWin, KeysReachTheConsoleOnlyWhileNoFieldIsEdited) {
    ToolDesk d;
    ShapeGeneratorWin& w = d.win();
    press(&w, Qt::Key_Space, QStringLiteral(" "));
    ASSERT_EQ(d.console.down, std::vector<int>{32});
    w.fromChText->setFocus();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(w.fromChText, &in);
    press(w.fromChText, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(d.console.down.size(), 1u);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w.fromChText, &out);
    press(w.ShiftTxt, Qt::Key_Space, QStringLiteral(" ")); // a field that never counts as edited
    EXPECT_EQ(d.console.down.size(), 2u);

    // The angle field takes digits: a letter is left alone and copied to the tilt angle.
    // A key typed into it is the field's, the first one too: it never reaches the console.
    press(w.RotateTXT, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(d.console.down.size(), 2u);
    EXPECT_EQ(w.RotateTXT->text(), QStringLiteral("a"));
    EXPECT_EQ(w.RotateYTxt->text(), QStringLiteral("a"));
}

TEST(ShapeGeneratorWin, MouseReleaseOverTheSizeSliderResizesTheMovement) {
    ToolDesk d;
    d.pb.steps[1] = 1;
    d.pb.levels[{1, 1, 1}] = 187;
    d.pb.levels[{1, 1, 2}] = 67;
    d.sel.selected = {1};
    ShapeGeneratorWin& w = d.win();
    w.ShapeSize->setValue(150); // moving it alone does nothing
    EXPECT_EQ(d.pb.levels[(std::tuple{1, 1, 1})], 187);
    const QPointF at(w.ShapeSize->width() / 2.0, w.ShapeSize->height() / 2.0);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w.ShapeSize->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w.ShapeSize, &release);
    EXPECT_EQ(d.pb.levels[(std::tuple{1, 1, 1})], 217); // 150 % about 127
    EXPECT_EQ(d.pb.levels[(std::tuple{1, 1, 2})], 37);
}

TEST(ShapeGeneratorWin, CloseWindowUnloadsItAndTheMenuLoadsItAgain) {
    ToolDesk d;
    d.win().shapesClick->actions().last()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(loadedForm<ShapeGeneratorWin>(), nullptr);
    d.ts.get().effects().showShapeGenerator();
    ASSERT_NE(loadedForm<ShapeGeneratorWin>(), nullptr);
    EXPECT_EQ(d.win().Offsettxt->text(), QStringLiteral("1"));
}

// The preview of the widest circle a movement can make (pan and tilt from
// one end to the other around either middle level), drawn as the window
// shows it: the figure, its lines and numbered markers, lies whole inside
// the frame and as far from its left as from its right edge, from its top as
// from its bottom; the centre marker sits in the middle.
TEST(ShapeGeneratorWin, PreviewDrawsACircleCentredAndWhole) {
    ToolDesk d;
    JoystickFrame& frame = *d.win().joystick;
    for (const int middle : {127, 128}) {
        std::vector<ShapeGenerator::PreviewPoint> circle;
        for (int j = 0; j < 20; ++j) {
            const double a = j * 2 * M_PI / 20;
            circle.push_back({int(std::lround(middle - 127 * std::cos(a))), int(std::lround(middle - 127 * std::sin(a)))});
        }
        frame.setPoints(circle);
        const QImage image = frame.grab().toImage();
        // The lines are white, the numbered markers light yellow.
        const QRect figure = drawn(image, [](QRgb c) { return c == qRgb(255, 255, 255) || c == qRgb(255, 255, 128); });
        const QRect marker = drawn(image, isCentreMarker);
        const QRect all = image.rect();
        const std::string at = "around " + std::to_string(middle) + ": figure at " + std::to_string(figure.left()) +
                               "," + std::to_string(figure.top()) + " to " + std::to_string(figure.right()) + "," +
                               std::to_string(figure.bottom()) + " in " + std::to_string(all.width()) + "x" +
                               std::to_string(all.height());
        ASSERT_FALSE(figure.isEmpty()) << at;
        // Whole: clear of every edge (a figure cut by the frame touches it).
        EXPECT_TRUE(all.adjusted(1, 1, -1, -1).contains(figure)) << at;
        // Centred, within a pixel (half a DMX step is a third of one).
        EXPECT_LE(std::abs(figure.left() - (all.right() - figure.right())), 1) << at;
        EXPECT_LE(std::abs(figure.top() - (all.bottom() - figure.bottom())), 1) << at;
        EXPECT_LE(std::abs(marker.left() - (all.right() - marker.right())), 1) << "the centre marker";
        EXPECT_LE(std::abs(marker.top() - (all.bottom() - marker.bottom())), 1) << "the centre marker";
    }
    // A press moves the centre marker's middle to the pixel pressed.
    const QPointF pressed(60, 130);
    QMouseEvent press(QEvent::MouseButtonPress, pressed, frame.mapToGlobal(pressed), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&frame, &press);
    const QRect marker = drawn(frame.grab().toImage(), isCentreMarker);
    EXPECT_LE((QRectF(marker).center() - pressed).manhattanLength(), 2) << marker.x() << "," << marker.y();
}

// Each key reaches the console once, whichever control has it: a key a
// control lets go on up to the window is not passed again on its way.
TEST(ShapeGeneratorWin, AKeyReachesTheConsoleOnceWhicheverControlHasIt) {
    ToolDesk d;
    ShapeGeneratorWin& w = d.win();
    const struct {
        const char* name;
        QWidget* control;
    } controls[] = {{"button", w.Command1},     {"radio button", w.Option1->button(0)},
                    {"slider", w.ShapeSize},     {"list", w.Combo1},
                    {"step offset field", w.ShiftTxt}, {"window", &w}};
    for (const auto& c : controls)
        for (const auto& [key, code] : {std::pair{Qt::Key_End, 35}, std::pair{Qt::Key_Pause, 19}}) {
            d.console.down.clear();
            press(c.control, key);
            EXPECT_EQ(d.console.down, std::vector<int>{code}) << c.name << " " << code;
        }
}
