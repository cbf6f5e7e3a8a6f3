#include "visualizer/ui/quickVisualizer.h"

#include "visualizer/ui/coneGeometry.h"
#include "visualizer/ui/sceneBridge.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqml.h>
#include <QtQuick3D/qquick3d.h>

void QuickVisualizer::Control::setFocus() { widget.setFocus(); }

QUrl QuickVisualizer::sceneSource() { return QUrl(QStringLiteral("qrc:/visualizer/scene.qml")); }

void QuickVisualizer::registerTypes() { qmlRegisterType<ConeGeometry>("VarnelVisualizer", 1, 0, "ConeGeometry"); }

QString QuickVisualizer::sceneLoadProblem() {
    registerTypes();
    QQmlEngine engine;
    QQmlComponent scene(&engine, sceneSource(), QQmlComponent::PreferSynchronous);
    QStringList problems;
    for (const QQmlError& e : scene.errors()) problems << e.toString();
    if (problems.isEmpty() && !scene.isReady()) problems << QStringLiteral("%1 did not load").arg(sceneSource().toString());
    return problems.join(QLatin1Char('\n'));
}

QuickVisualizer::QuickVisualizer(QWidget* parent) : QQuickWidget(parent) {
    registerTypes();
    bridge = new SceneBridge(model, this);
    setFormat(QQuick3D::idealSurfaceFormat());
    setResizeMode(QQuickWidget::SizeRootObjectToView);
    setFocusPolicy(Qt::StrongFocus);
    rootContext()->setContextProperty(QStringLiteral("sceneBridge"), bridge);
    setSource(sceneSource());
}

QuickVisualizer::~QuickVisualizer() {
    // The bridge watches the scene model, a member that goes before the
    // widget's children do.
    setSource(QUrl());
    delete bridge;
}

void QuickVisualizer::flushScene() { bridge->flush(); }

void QuickVisualizer::mousePressEvent(QMouseEvent* event) {
    drag.reset();
    QVariant hit;
    if (QQuickItem* root = rootObject())
        QMetaObject::invokeMethod(root, "pickAt", Q_RETURN_ARG(QVariant, hit), Q_ARG(QVariant, event->position().x()),
                                  Q_ARG(QVariant, event->position().y()));
    const QStringList parts = hit.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 2) {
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
    QQuickWidget::mousePressEvent(event);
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

void QuickVisualizer::mouseMoveEvent(QMouseEvent* event) {
    if (drag) dragTo(event->position(), event->buttons(), event->modifiers());
    QQuickWidget::mouseMoveEvent(event);
}

void QuickVisualizer::mouseReleaseEvent(QMouseEvent* event) {
    if (drag && drag->moved) {
        const Drag d = *drag;
        drag.reset();
        if (d.kind == QLatin1Char('f')) model.moveFixtureByOperator(d.number, d.x, d.y, d.z, d.rx, d.ry, d.rz);
        else model.moveObjectByOperator(d.number, d.x, d.y, d.z, d.rx, d.ry, d.rz);
    }
    drag.reset();
    QQuickWidget::mouseReleaseEvent(event);
}

void QuickVisualizer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) model.sendSpaceKey();
    QQuickWidget::keyPressEvent(event);
}
