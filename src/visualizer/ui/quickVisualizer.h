#pragma once
// Our 3D control: a Qt Quick 3D view of a SceneModel in a QQuickWidget.
// The operator drags fixtures and objects in it (left button moves them
// across the floor, with Shift up and down; right button turns them); the
// release raises fixtureMoved or objectEdited. Space switches between the
// view from outside the room and the view from inside it.

#include "visualizer/sceneModel.h"

#include <QQuickWidget>

class SceneBridge;

class QuickVisualizer : public QQuickWidget {
    Q_OBJECT
public:
    explicit QuickVisualizer(QWidget* parent = nullptr);
    ~QuickVisualizer() override;
    // The scene's QML, as the view loads it.
    static QUrl sceneSource();
    // Makes our own QML types known to the QML engines of this process.
    static void registerTypes();
    // Why the scene's QML cannot be loaded here (a Qt module that is not
    // installed, say), in the engine's words; empty when it loads. Compiles
    // the scene in an engine of its own: no display or OpenGL needed.
    static QString sceneLoadProblem();
    SceneModel& scene() { return model; }
    // Passes every pending change to the view now (the tests' frame grab).
    void flushScene();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The control's state; our SceneModel answers every call of the window.
    class Control final : public SceneModel {
    public:
        explicit Control(QuickVisualizer& w) : widget(w) {}
        void setFocus() override;
    private:
        QuickVisualizer& widget;
    };
    Control model{*this};
    SceneBridge* bridge;
    struct Drag {
        QChar kind;
        int16_t number = 0;
        QPointF start;
        float x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
        bool moved = false;
    };
    std::optional<Drag> drag;
    void dragTo(const QPointF& at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
};
