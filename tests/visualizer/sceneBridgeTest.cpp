// What the 3D scene reads of the control's state, once the view paces the
// bridge by its frames: a change waits for the frame before it, and what
// waited reaches the scene whole, the newest values and a structure change
// among them.
#include "visualizer/sceneModel.h"
#include "visualizer/ui/sceneBridge.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

QVariant fixtureValue(SceneBridge& bridge, int row, const QByteArray& role) {
    auto* rows = qobject_cast<QAbstractListModel*>(bridge.fixtures());
    if (!rows || row >= rows->rowCount()) return {};
    return rows->data(rows->index(row), rows->roleNames().key(role));
}

void addFixture(SceneModel& model, int16_t n) {
    model.addFixture(float(n), 8, 0, 0, 0, n, QStringLiteral("fixture%1").arg(n), 360, 180, 1, 0.5f, 1, -1, 1);
}

TEST(VisualizerSceneBridge, PacedChangesWaitForTheFrameBeforeThemAndReachTheSceneWhole) {
    SceneModel model;
    SceneBridge bridge(model, nullptr);
    int updates = 0;
    QObject::connect(&bridge, &SceneBridge::sceneUpdated, [&updates] { ++updates; });
    bridge.pacedByFrames();

    // Nothing drawn is awaited yet: the first change goes at the next turn.
    addFixture(model, 1);
    model.setIntensity(1, 255);
    QCoreApplication::processEvents();
    ASSERT_EQ(updates, 1);
    EXPECT_EQ(fixtureValue(bridge, 0, "alpha").toDouble(), 1.0);

    // Its frame is not drawn: later changes, a new fixture among them, wait.
    model.setIntensity(1, 51);
    addFixture(model, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(fixtureValue(bridge, 0, "alpha").toDouble(), 1.0);

    bridge.frameDrawn();
    EXPECT_EQ(updates, 2);
    EXPECT_DOUBLE_EQ(fixtureValue(bridge, 0, "alpha").toDouble(), 0.2);
    EXPECT_EQ(fixtureValue(bridge, 1, "number").toInt(), 2);

    // A frame drawn with nothing waiting leaves the next change free to go.
    bridge.frameDrawn();
    EXPECT_EQ(updates, 2);
    model.setIntensity(2, 255);
    QCoreApplication::processEvents();
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(fixtureValue(bridge, 1, "alpha").toDouble(), 1.0);
}

// The room is hidden until the view's first frame is up; from then on it
// is drawn, and the frame that draws it is the one changes wait for.
TEST(VisualizerSceneBridge, TheRoomIsDrawnFromStartDrawingOnAndChangesWaitForItsFrame) {
    SceneModel model;
    SceneBridge bridge(model, nullptr);
    int updates = 0, drawingChanges = 0;
    QObject::connect(&bridge, &SceneBridge::sceneUpdated, [&updates] { ++updates; });
    QObject::connect(&bridge, &SceneBridge::drawingChanged, [&drawingChanges] { ++drawingChanges; });
    bridge.pacedByFrames();
    EXPECT_FALSE(bridge.drawing());
    bridge.startDrawing();
    bridge.startDrawing();
    EXPECT_TRUE(bridge.drawing());
    EXPECT_EQ(drawingChanges, 1);
    addFixture(model, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(updates, 0);
    bridge.frameDrawn();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(fixtureValue(bridge, 0, "number").toInt(), 1);
}

} // namespace
