#include "visualizer/ui/quickVisualizer.h"

#include "platform/ui/openGlProbe.h"
#include "visualizer/ui/coneGeometry.h"
#include "visualizer/ui/sceneBridge.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QVBoxLayout>
#include <QtQml/qqml.h>
#include <QtQuick3D/qquick3d.h>

// The window the scene is drawn in. The mouse works the control's drags;
// keys go to the widget, where the visualizer window's key handling sees
// them as it sees every other key of the window.
class QuickVisualizer::SceneWindow final : public QQuickWindow {
public:
    explicit SceneWindow(QuickVisualizer& view) : owner(view) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        owner.setFocus(Qt::MouseFocusReason);
        owner.pressAt(event);
        QQuickWindow::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        owner.moveTo(event);
        QQuickWindow::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        owner.releaseAt(event);
        QQuickWindow::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override { QCoreApplication::sendEvent(&owner, event); }
    void keyReleaseEvent(QKeyEvent* event) override { QCoreApplication::sendEvent(&owner, event); }

private:
    QuickVisualizer& owner;
};

void QuickVisualizer::Control::setFocus() { widget.setFocus(); }

QUrl QuickVisualizer::sceneSource() { return QUrl(QStringLiteral("qrc:/visualizer/scene.qml")); }

void QuickVisualizer::registerTypes() { qmlRegisterType<ConeGeometry>("VarnelVisualizer", 1, 0, "ConeGeometry"); }

namespace {

QString problemsOf(const QQmlComponent& scene) {
    QStringList problems;
    for (const QQmlError& e : scene.errors()) problems << e.toString();
    if (problems.isEmpty() && !scene.isReady())
        problems << QStringLiteral("%1 did not load").arg(QuickVisualizer::sceneSource().toString());
    return problems.join(QLatin1Char('\n'));
}

// The scene's QML engine and the scene compiled in it, made once a process
// and shared by every view: making an engine (its JavaScript heap and global
// objects) held the window thread 50 ms and more at each opening, and the
// scene's types are then compiled only once. The application keeps them.
struct SharedScene {
    QPointer<QQmlEngine> engine;
    QPointer<QQmlComponent> component;
};

SharedScene& sharedScene() {
    static SharedScene shared;
    return shared;
}

} // namespace

void QuickVisualizer::prepare() {
    SharedScene& s = sharedScene();
    if (!s.engine) {
        registerTypes();
        s.engine = new QQmlEngine(QCoreApplication::instance());
    }
    // A scene that did not load is tried again: the notice asks the operator
    // to install what is missing and open the view again.
    if (s.component && s.component->isError()) {
        delete s.component;
        s.engine->clearComponentCache();
    }
    if (!s.component) s.component = new QQmlComponent(s.engine, sceneSource(), QQmlComponent::Asynchronous, s.engine);
}

QString QuickVisualizer::sceneLoadProblem() {
    registerTypes();
    QQmlEngine engine;
    QQmlComponent scene(&engine, sceneSource(), QQmlComponent::PreferSynchronous);
    return problemsOf(scene);
}

QuickVisualizer::QuickVisualizer(QWidget* parent) : QWidget(parent) {
    registerTypes();
    bridge = new SceneBridge(model, this);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    setPalette(dark);
    layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The format Qt Quick 3D asks for is found with a context of its own,
    // once a process: on the probe's thread, before the view asks for it.
    OpenGlProbe::ask([] { return QQuick3D::idealSurfaceFormat(); }, this, [this](bool available) {
        openGl = available;
        sceneReadyOrNot();
    });
    QTimer::singleShot(0, this, &QuickVisualizer::loadScene);
}

QuickVisualizer::~QuickVisualizer() {
    // The scene reads the bridge, and the bridge watches the scene model, a
    // member that goes before the widget's children do.
    // The window goes first: its deletion waits for Qt's render thread to
    // finish the frame it draws and to let go of the scene. The scene deleted
    // while that thread drew it was read after it was freed (Qt Quick 3D
    // deletes what it keeps for the View3D with the item, at once).
    delete container; // and the window in it
    delete root;
    delete context;
    delete bridge;
}

void QuickVisualizer::loadScene() {
    prepare();
    const SharedScene& shared = sharedScene();
    component = shared.component;
    context = new QQmlContext(shared.engine->rootContext());
    context->setContextProperty(QStringLiteral("sceneBridge"), bridge);
    if (!component->isLoading()) {
        sceneReadyOrNot();
        return;
    }
    connect(component.data(), &QQmlComponent::statusChanged, this, [this] {
        if (!component->isLoading()) sceneReadyOrNot();
    });
}

void QuickVisualizer::sceneReadyOrNot() {
    // Both the QML and the driver answer first; a scene that does not load
    // is told whatever the display offers.
    if (!component || component->isLoading() || !openGl.has_value() || noticeLabel || root) return;
    if (!component->isReady()) {
        const QString notice = QStringLiteral("The 3D view could not be loaded: a part of Qt it needs is missing or "
                                              "broken. Install the packages the console needs (tools/deps.sh) and "
                                              "open the view again.\n\n") +
                               problemsOf(*component);
        showNotice(notice);
        emit sceneNotLoaded(notice);
        return;
    }
    if (!*openGl) {
        showNotice(QStringLiteral("The 3D view needs OpenGL, which this display does not offer."));
        return;
    }
    QTimer::singleShot(0, this, [this] {
        // Whether OpenGL may draw on a thread of its own: the window
        // system's answer, once a process, makes and drops a context on
        // this thread (100 ms and more on a loaded machine). Asked here, in
        // a turn of its own, rather than inside the scene window's making.
        QOpenGLContext::supportsThreadedOpenGL();
        QTimer::singleShot(0, this, &QuickVisualizer::makeScene);
    });
}

void QuickVisualizer::makeScene() {
    QObject* made = component->create(context);
    root = qobject_cast<QQuickItem*>(made);
    if (!root) {
        delete made;
        const QString notice = QStringLiteral("The 3D view could not be loaded: ") + problemsOf(*component);
        showNotice(notice);
        emit sceneNotLoaded(notice);
        return;
    }
    QTimer::singleShot(0, this, &QuickVisualizer::showScene);
}

void QuickVisualizer::showScene() {
    auto* w = new SceneWindow(*this);
    window = w;
    window->setFormat(QQuick3D::idealSurfaceFormat());
    window->setColor(Qt::black);
    root->setParentItem(window->contentItem());
    const auto fit = [this] { root->setSize(window->size()); };
    connect(window, &QWindow::widthChanged, root, fit);
    connect(window, &QWindow::heightChanged, root, fit);
    // Drawn on the render thread; told here once it is on the screen.
    connect(window, &QQuickWindow::frameSwapped, this, &QuickVisualizer::sceneFrameDrawn, Qt::QueuedConnection);
    // Each change the bridge passes on is drawn in a frame of its own.
    connect(bridge, &SceneBridge::sceneUpdated, window, &QQuickWindow::update);
    bridge->pacedByFrames();
    container = QWidget::createWindowContainer(window, this);
    container->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(container);
    fit();
}

void QuickVisualizer::sceneFrameDrawn() {
    if (!bridge->drawing()) {
        // The first frame, without the room, is on the screen: the room's
        // frame is drawn next, on the render thread.
        bridge->startDrawing();
        window->update();
        return;
    }
    bridge->frameDrawn();
}

void QuickVisualizer::showNotice(const QString& text) {
    noticeLabel = new QLabel(text, this);
    noticeLabel->setObjectName(QStringLiteral("sceneNotice"));
    noticeLabel->setAlignment(Qt::AlignCenter);
    noticeLabel->setWordWrap(true);
    noticeLabel->setTextFormat(Qt::PlainText);
    // White on the view's black.
    QPalette readable = noticeLabel->palette();
    readable.setColor(QPalette::WindowText, Qt::white);
    noticeLabel->setPalette(readable);
    layout->addWidget(noticeLabel);
    // Shown with the view now, not in a later turn as a child added to a
    // shown widget would be: the notice may come in the turn the view opens.
    if (isVisible()) noticeLabel->show();
}

bool QuickVisualizer::loading() const { return !noticeLabel && !bridge->drawing(); }

QString QuickVisualizer::notice() const { return noticeLabel ? noticeLabel->text() : QString(); }

void QuickVisualizer::flushScene() { bridge->flush(); }

QImage QuickVisualizer::grabFramebuffer() { return window ? window->grabWindow() : QImage(); }

void QuickVisualizer::pressAt(QMouseEvent* event) {
    drag.reset();
    QVariant hit;
    if (root)
        QMetaObject::invokeMethod(root, "pickAt", Q_RETURN_ARG(QVariant, hit), Q_ARG(QVariant, event->position().x()),
                                  Q_ARG(QVariant, event->position().y()));
    const QStringList parts = hit.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2) return;
    Drag d;
    d.kind = parts[0].at(0);
    d.number = int16_t(parts[1].toInt());
    d.start = event->position();
    if (d.kind == QLatin1Char('f')) {
        if (const SceneFixture* found = model.fixture(d.number)) {
            const SceneFixture& f = *found;
            d.x = f.x, d.y = f.y, d.z = f.z, d.rx = f.rotationX, d.ry = f.rotationY, d.rz = f.rotationZ;
            drag = d;
        }
    } else if (const auto it = model.objects.find(d.number); it != model.objects.end()) {
        const SceneObject& o = it->second;
        d.x = o.x, d.y = o.y, d.z = o.z, d.rx = o.rotationX, d.ry = o.rotationY, d.rz = o.rotationZ;
        drag = d;
    }
}

void QuickVisualizer::dragTo(const QPointF& at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    Drag& d = *drag;
    const QPointF delta = at - d.start;
    d.start = at;
    if (delta.isNull()) return;
    d.moved = true;
    // About a twentieth of a scene unit per pixel.
    const auto step = float(std::max(model.roomWidth, 20.0f) / float(std::max(width(), 1)));
    if (buttons & Qt::RightButton) {
        if (modifiers & Qt::ShiftModifier) d.rz += float(delta.x()) / 2;
        else d.ry += float(delta.x()) / 2, d.rx += float(delta.y()) / 2;
    } else if (modifiers & Qt::ShiftModifier) {
        d.y -= float(delta.y()) * step;
    } else {
        d.x += float(delta.x()) * step;
        d.z += float(delta.y()) * step;
    }
    if (d.kind == QLatin1Char('f')) {
        model.setPositionX(d.number, d.x), model.setPositionY(d.number, d.y), model.setPositionZ(d.number, d.z);
        model.setRotationX(d.number, d.rx), model.setRotationY(d.number, d.ry), model.setRotationZ(d.number, d.rz);
    } else {
        model.setObjectPlacement(d.number, d.x, d.y, d.z, d.rx, d.ry, d.rz);
    }
}

void QuickVisualizer::moveTo(QMouseEvent* event) {
    if (drag) dragTo(event->position(), event->buttons(), event->modifiers());
}

void QuickVisualizer::releaseAt(QMouseEvent* event) {
    Q_UNUSED(event);
    if (drag && drag->moved) {
        const Drag d = *drag;
        drag.reset();
        if (d.kind == QLatin1Char('f')) model.moveFixtureByOperator(d.number, d.x, d.y, d.z, d.rx, d.ry, d.rz);
        else model.moveObjectByOperator(d.number, d.x, d.y, d.z, d.rx, d.ry, d.rz);
    }
    drag.reset();
}

void QuickVisualizer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) model.sendSpaceKey();
    QWidget::keyPressEvent(event);
}
