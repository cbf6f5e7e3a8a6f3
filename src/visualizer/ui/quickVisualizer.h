#pragma once
// Our 3D control: a Qt Quick 3D view of a SceneModel. The operator drags
// fixtures and objects in it (left button moves them across the floor, with
// Shift up and down; right button turns them); the release raises
// fixtureMoved or objectEdited. Space switches between the view from outside
// the room and the view from inside it.
//
// The scene is drawn in a Qt Quick window of its own inside this widget, by
// Qt's render thread, and it loads in steps, one per turn of the event loop,
// so the refresh tick keeps its deadlines while the view opens: the OpenGL
// driver is loaded on a thread (OpenGlProbe), the QML loads asynchronously,
// the window's first frame (which showing the window waits for) is drawn
// without the room, and the room's first frame, with every shader it needs,
// is then drawn on the render thread while the window thread runs on. The
// model's changes reach the scene once the frame before them is drawn.
// Until the room is drawn the widget is black; a display without OpenGL, or
// a scene that does not load, shows a notice in its place saying why.

#include "visualizer/sceneModel.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QMouseEvent;
class QQmlComponent;
class QQmlContext;
class QQuickItem;
class QQuickWindow;
class QVBoxLayout;
class SceneBridge;

class QuickVisualizer : public QWidget {
    Q_OBJECT
public:
    explicit QuickVisualizer(QWidget* parent = nullptr);
    ~QuickVisualizer() override;
    // The scene's QML, as the view loads it.
    static QUrl sceneSource();
    // Makes our own QML types known to the QML engines of this process.
    static void registerTypes();
    // Makes the QML engine every view of this process shares and starts
    // loading the scene in it, ahead of the first view (the console does so
    // as it starts); a view makes them itself when nothing did.
    static void prepare();
    // Why the scene's QML cannot be loaded here (a Qt module that is not
    // installed, say), in the engine's words; empty when it loads. Compiles
    // the scene in an engine of its own: no display or OpenGL needed.
    static QString sceneLoadProblem();
    SceneModel& scene() { return model; }
    // Passes every pending change to the view now (the tests' frame grab).
    void flushScene();
    // Still loading: neither drawing the room nor showing a notice.
    bool loading() const;
    // The notice shown in the view's place; empty while it loads or draws.
    QString notice() const;
    // The scene's root item; null until the scene is made.
    QQuickItem* rootObject() const { return root; }
    // The frame as drawn now; null before the scene's window exists.
    QImage grabFramebuffer();

signals:
    // The scene's QML could not be loaded; `notice` is what the view shows.
    void sceneNotLoaded(const QString& notice);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class SceneWindow;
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
    QVBoxLayout* layout;
    QPointer<QQmlComponent> component; // the shared scene
    QQmlContext* context = nullptr;     // the view's, with its bridge
    QQuickItem* root = nullptr;
    QQuickWindow* window = nullptr;
    QWidget* container = nullptr;
    QLabel* noticeLabel = nullptr;
    std::optional<bool> openGl; // the probe's answer, once it came
    struct Drag {
        QChar kind;
        int16_t number = 0;
        QPointF start;
        float x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
        bool moved = false;
    };
    std::optional<Drag> drag;

    // The loading steps, each in a turn of its own.
    void loadScene();
    void sceneReadyOrNot();
    void makeScene();
    void showScene();
    void sceneFrameDrawn();
    void showNotice(const QString& text);

    void pressAt(QMouseEvent* event);
    void moveTo(QMouseEvent* event);
    void releaseAt(QMouseEvent* event);
    void dragTo(const QPointF& at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
};
