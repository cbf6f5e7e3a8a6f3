#pragma once
// What the Qt Quick 3D scene (scene.qml) reads of our 3D control's state:
// the room, the camera and two list models (fixtures, objects). Changes of
// the model are gathered and passed on once per turn of the event loop, or,
// once the view paces them (pacedByFrames), once the frame drawing the
// changes before them is drawn: the window thread hands a change to the
// render thread only when that thread is free to take it, and a frame that
// takes long to draw (the first one, with its shaders) holds the window
// thread, and with it the refresh tick, for no time.

#include "visualizer/sceneModel.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QObject>
#include <QUrl>
#include <vector>

class SceneListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using Row = QHash<int, QVariant>;
    explicit SceneListModel(QObject* parent) : QAbstractListModel(parent) {}
    void setRows(std::vector<Row> rows, const QHash<int, QByteArray>& names, bool structure);
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return names; }

private:
    std::vector<Row> rows;
    QHash<int, QByteArray> names;
};

class SceneBridge : public QObject, public SceneModelView {
    Q_OBJECT
    Q_PROPERTY(QObject* fixtures READ fixtures CONSTANT)
    Q_PROPERTY(QObject* objects READ objects CONSTANT)
    Q_PROPERTY(double roomWidth READ roomWidth NOTIFY sceneUpdated)
    Q_PROPERTY(double roomHeight READ roomHeight NOTIFY sceneUpdated)
    Q_PROPERTY(double roomLength READ roomLength NOTIFY sceneUpdated)
    Q_PROPERTY(QVector3D viewRotation READ viewRotation NOTIFY sceneUpdated)
    Q_PROPERTY(bool shadows READ shadows NOTIFY sceneUpdated)
    Q_PROPERTY(bool virtualView READ virtualView NOTIFY sceneUpdated)
    Q_PROPERTY(QStringList walls READ walls NOTIFY sceneUpdated)
    Q_PROPERTY(bool drawing READ drawing NOTIFY drawingChanged)
public:
    SceneBridge(SceneModel& model, QObject* parent);
    ~SceneBridge() override;

    QObject* fixtures() { return fixtureModel; }
    QObject* objects() { return objectModel; }
    // A room side of 0 or less is drawn as 20.
    double roomWidth() const;
    double roomHeight() const;
    double roomLength() const;
    QVector3D viewRotation() const;
    bool shadows() const { return model.shadows; }
    bool virtualView() const { return model.virtualView; }
    // Image URLs of left, right, ceiling, floor, front, back; empty for plain grey.
    QStringList walls() const;

    // Whether the room is drawn yet: the view shows its first frame without
    // it, so that showing the window waits for no shader.
    bool drawing() const { return drawingRoom; }
    // Draws the room from the next frame on; changes wait for that frame.
    void startDrawing();

    void sceneChanged(bool structure) override;
    // Passes pending changes on now.
    void flush();
    // From now on each flush waits until frameDrawn follows the one before.
    void pacedByFrames() { paced = true; }
    // The frame asked for after the last flush is drawn: what changed since
    // is passed on.
    void frameDrawn();

signals:
    void sceneUpdated();
    void drawingChanged();

private:
    SceneModel& model;
    SceneListModel* fixtureModel;
    SceneListModel* objectModel;
    bool pending = false, pendingStructure = false;
    bool drawingRoom = false, paced = false, frameAwaited = false;
    // Image URLs by texture number, looked up once per structure change
    // rather than on every flush of a streaming tick.
    mutable QHash<int16_t, QString> urls;
    QString imageUrl(int16_t texture) const;
};
