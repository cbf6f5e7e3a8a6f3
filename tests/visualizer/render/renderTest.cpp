// Draws a room with two fixtures through our Qt Quick 3D control on a real
// X server (Xvfb with Mesa's software OpenGL, started by the test command)
// and looks at the frame: each beam is seen in its colour where its pan and
// tilt point it, and is gone at intensity 0; a show's fixture streamed by the
// view's engine is drawn in the colour the show gives it.
#include "visualizer/ui/quickVisualizer.h"
#include "visualizer/visualizerRig.h"

#include <QApplication>
#include <algorithm>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <atomic>
#include <gtest/gtest.h>

namespace {

struct Spot {
    int pixels = 0;
    QPointF centre;
};

// Where a colour dominates: pixels whose channel is well above the other two.
Spot spotOf(const QImage& frame, int channel) {
    Spot s;
    double sx = 0, sy = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QColor c = frame.pixelColor(x, y);
            const int v[3] = {c.red(), c.green(), c.blue()};
            const int other = std::max(v[(channel + 1) % 3], v[(channel + 2) % 3]);
            if (v[channel] > 60 && v[channel] > other + 40) ++s.pixels, sx += x, sy += y;
        }
    if (s.pixels) s.centre = QPointF(sx / s.pixels, sy / s.pixels);
    return s;
}

// Lets the view load until it draws the room; false when it did not (a
// notice in its place, or still loading after a long while).
bool drawsTheRoom(QuickVisualizer& view) {
    QElapsedTimer t;
    t.start();
    while (view.loading() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !view.loading() && view.notice().isEmpty();
}

// Lets the scene graph take the view's pending changes and draw them.
QImage frameOf(QuickVisualizer& view) {
    view.flushScene();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return view.grabFramebuffer();
}

class RenderTest : public ::testing::Test {
protected:
    QuickVisualizer view;
    SceneModel& scene = view.scene();

    void SetUp() override {
        view.resize(480, 360);
        view.show();
        scene.setRoomWidth(20), scene.setRoomHeight(10), scene.setRoomLength(20);
        // Fixture 1 red on the left, fixture 2 blue on the right, both hung at 8.
        for (const int16_t f : {int16_t(1), int16_t(2)}) {
            scene.addFixture(f == 1 ? -5 : 5, 8, 0, 0, 0, f, QStringLiteral("fixture%1").arg(f), 360, 180, 1, 0.5f, 1,
                             -1, 1);
            scene.setBeamAngle(f, 20);
            scene.setIntensity(f, 255);
            scene.setColor(f, f == 1 ? 0x0000FF : 0xFF0000);
        }
        // Seen from above.
        scene.resetView();
        scene.setViewRotationX(90);
    }

    QImage frame() { return frameOf(view); }
};

TEST_F(RenderTest, BeamsShowInTheirColourWhereTheyPointAndGoAtIntensityZero) {
    ASSERT_TRUE(drawsTheRoom(view)) << view.notice().toStdString();
    const QImage first = frame();
    ASSERT_FALSE(first.isNull());
    const Spot red = spotOf(first, 0), blue = spotOf(first, 2);
    ASSERT_GT(red.pixels, 50);
    ASSERT_GT(blue.pixels, 50);
    EXPECT_LT(red.centre.x(), first.width() / 2.0);
    EXPECT_GT(blue.centre.x(), first.width() / 2.0);

    // Tilted 45 degrees, the red beam's foot leaves its place along one axis
    // of the picture; panned a quarter turn, it swings to the other.
    scene.setTilt(1, 32512 + 65025 / 4); // +45 of a 180-degree range
    const Spot tilted = spotOf(frame(), 0);
    ASSERT_GT(tilted.pixels, 50);
    const QPointF byTilt = tilted.centre - red.centre;
    EXPECT_GT(std::hypot(byTilt.x(), byTilt.y()), 25.0);
    scene.setPan(1, 32512 + 65025 / 4); // +90 of a 360-degree range
    const Spot panned = spotOf(frame(), 0);
    ASSERT_GT(panned.pixels, 50);
    const QPointF byPan = panned.centre - red.centre;
    // The offset turned by about a quarter: the two are near perpendicular.
    const double cosine = (byTilt.x() * byPan.x() + byTilt.y() * byPan.y()) /
                          (std::hypot(byTilt.x(), byTilt.y()) * std::hypot(byPan.x(), byPan.y()));
    EXPECT_LT(std::abs(cosine), 0.5);

    scene.setIntensity(1, 0);
    const QImage dark = frame();
    EXPECT_LT(spotOf(dark, 0).pixels, 5);
    EXPECT_GT(spotOf(dark, 2).pixels, 50);
}

// An RGB par of the show at full red, hung in the middle of the room: the
// view's own load and first streaming tick colour its beam.
TEST(RenderFromShow, APureRedParDrawsARedBeam) {
    TestShell ts;
    ChannelModel& m = ts.get().state;
    m.resize(512);
    sceneProfile(m, 1, "Par", "Par 64", {"red", "green", "blue", "dimmer"}).setBeamAngle(20);
    m.lightClassCount = 1;
    m.fixtureCount = 1;
    m.fixtureStartChannel[1] = 1;
    m.fixtureLightClass[1] = 1;
    m.fixtureIsColourMixer[1] = 1;
    m.fixtureDimmerChannel[1] = 4;
    constexpr int32_t screenWidth = 28800;
    m.fixtureIconLeft[1] = screenWidth / 2 + 5600; // x 0
    m.fixtureIconTop[1] = 1600;                     // z 0
    m.fixtureElevation[1] = 800;                    // hung at 8
    m.tables.roomWidth = 20, m.tables.roomHeight = 10, m.tables.roomDepth = 20;
    m.channelOutput[1] = 255, m.channelOutput[4] = 255;
    for (const int ch : {1, 2, 3}) m.channelMixedColour[ch] = QStringLiteral("255"); // pure red

    QuickVisualizer view;
    view.resize(480, 360);
    view.show();
    ASSERT_TRUE(drawsTheRoom(view)) << view.notice().toStdString();
    VisualizerEngine engine(view.scene());
    engine.screenWidth = screenWidth;
    engine.Form_Load();
    ts.timers().created.back()->fire(); // the first streaming tick
    view.scene().resetView();
    view.scene().setViewRotationX(90); // seen from above
    const QImage shown = frameOf(view);
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(spotOf(shown, 0).pixels, 50);
    EXPECT_LT(spotOf(shown, 1).pixels + spotOf(shown, 2).pixels, 5);
    engine.Form_Unload();
}

// A new show's room (no size stored: drawn 20 units each way) seen as the
// view first opens, from the front: a par where the scene rule puts an icon
// at the layout's middle (x -8) and a head at x 8 stand inside it, between
// its side walls, which are drawn beside each of them (lit, not the black
// around the room).
TEST(RenderFromShow, FixturesAtTheSideWallsStandInsideTheRoomDrawn) {
    QuickVisualizer view;
    view.resize(640, 480);
    view.show();
    ASSERT_TRUE(drawsTheRoom(view)) << view.notice().toStdString();
    SceneModel& scene = view.scene();
    for (const int16_t f : {int16_t(1), int16_t(2)}) {
        scene.addFixture(f == 1 ? -8 : 8, 15, 0, 0, 0, f, QStringLiteral("fixture%1").arg(f), 360, 180, 1, 0.5f, 1,
                         -1, f == 1 ? 3 : 5);
        scene.setBeamAngle(f, 20);
        scene.setIntensity(f, 255);
        scene.setColor(f, f == 1 ? 0x0000FF : 0xFF0000);
    }
    scene.resetView();
    const QImage shown = frameOf(view);
    ASSERT_FALSE(shown.isNull());
    const auto isRoom = [](const QColor& c) {
        const int high = std::max({c.red(), c.green(), c.blue()}), low = std::min({c.red(), c.green(), c.blue()});
        return high > 20 && high - low < 25; // a grey surface, not the black around the room nor a beam
    };
    // Each beam's top row, and what lies beyond it towards the screen's edge.
    for (const int channel : {0, 2}) {
        SCOPED_TRACE(channel == 0 ? "the red par on the left" : "the blue head on the right");
        int top = -1, edge = -1;
        for (int y = 0; y < shown.height() && top < 0; ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                const int v[3] = {c.red(), c.green(), c.blue()};
                if (v[channel] > 60 && v[channel] > std::max(v[(channel + 1) % 3], v[(channel + 2) % 3]) + 40) {
                    top = y;
                    edge = x;
                    if (channel == 0) break; // the leftmost on the left
                }
            }
        ASSERT_GE(top, 0);
        const int row = top + 10;
        const int outward = channel == 0 ? -1 : 1;
        int surface = 0;
        for (int x = edge + outward * 12; x >= 0 && x < shown.width(); x += outward) surface += isRoom(shown.pixelColor(x, row));
        EXPECT_GT(surface, 5) << "nothing of the room drawn beyond the beam at row " << row;
    }
}

// A view closed and another opened: the second is drawn by the QML engine
// and compiled scene the first was, which the process keeps.
TEST(RenderViews, OneAfterAnotherShareOneEngineAndEachDrawsTheRoom) {
    QQmlEngine* first = nullptr;
    {
        QuickVisualizer view;
        view.resize(320, 240);
        view.show();
        ASSERT_TRUE(drawsTheRoom(view)) << view.notice().toStdString();
        first = qmlEngine(view.rootObject());
    }
    QuickVisualizer view;
    view.resize(320, 240);
    view.show();
    ASSERT_TRUE(drawsTheRoom(view)) << view.notice().toStdString();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(qmlEngine(view.rootObject()), first);
    EXPECT_FALSE(frameOf(view).isNull());
}

// A view closed while Qt's render thread draws its room: the scene (the
// View3D and what Qt Quick 3D keeps for it) stays until that thread has
// finished the frame. The thread is held in the frame (at its start, before
// it prepares the 3D layer) while the view is closed; a scene deleted under
// it was read after it was freed, which crashed the console, one run in
// dozens, when the view closed just as it drew the room.
TEST(RenderViews, AViewClosedWhileItDrawsKeepsItsSceneUntilTheFrameIsDrawn) {
    auto* view = new QuickVisualizer;
    view->resize(320, 240);
    view->show();
    ASSERT_TRUE(drawsTheRoom(*view)) << view->notice().toStdString();
    QQuickItem* root = view->rootObject();
    ASSERT_NE(root, nullptr);
    QQuickWindow* window = root->window();
    ASSERT_NE(window, nullptr);
    std::atomic<bool> sceneGone{false}, held{false};
    std::atomic<int> goneInFrame{-1}; // unknown until the held frame goes on
    QSemaphore inFrame, mayGoOn, told;
    QObject::connect(root, &QObject::destroyed, [&sceneGone] { sceneGone = true; });
    QObject::connect(
        window, &QQuickWindow::beforeRendering, window,
        [&] {
            if (held.exchange(true)) return;
            inFrame.release();
            // The closing waits for this frame (or deletes the scene now):
            // either way the hold ends.
            mayGoOn.tryAcquire(1, 500);
            goneInFrame = sceneGone ? 1 : 0;
            told.release();
        },
        Qt::DirectConnection);
    window->update();
    QElapsedTimer t;
    t.start();
    while (!inFrame.tryAcquire() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(held) << "no frame was drawn";
    delete view;
    mayGoOn.release();
    ASSERT_TRUE(told.tryAcquire(1, 5000));
    EXPECT_TRUE(sceneGone);
    EXPECT_EQ(goneInFrame, 0) << "the scene was deleted while the render thread drew it";
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
