/*
 * Turns the scene model's state into rows and properties that the Qt Quick scene can bind to. The
 * model reports a change through sceneChanged, which only notes it; flush later rebuilds the rows
 * of both list models and emits sceneUpdated, so that the room and camera properties are read
 * again. The flags pending, pendingStructure and frameAwaited decide when a flush runs and whether
 * the lists are reset or merely refreshed. Image paths become URLs through a cache that a
 * structure change empties.
 */
#include "visualizer/ui/sceneBridge.h"

#include <QFileInfo>
#include <QTimer>
#include <QVector3D>
#include <algorithm>

namespace {

// These numbers are the keys of each row's hash and of fixtureNames; a role added here reaches the
// scene only if it is given both a name and a value in flush.
enum FixtureRole {
    number = Qt::UserRole + 1, posX, posY, posZ, rotX, rotY, rotZ, panDeg, tiltDeg, beamOn, alpha, colour,
    beamAngle, goboSource, goboRotation, segments, modelCode, bodyFactor,
};
enum ObjectRole { objNumber = Qt::UserRole + 1, objPos, objRot, objScale, objColour, objSource };

QHash<int, QByteArray> fixtureNames() {
    return {{number, "number"},       {posX, "posX"},         {posY, "posY"},
            {posZ, "posZ"},           {rotX, "rotX"},         {rotY, "rotY"},
            {rotZ, "rotZ"},           {panDeg, "panDeg"},     {tiltDeg, "tiltDeg"},
            {beamOn, "beamOn"},       {alpha, "alpha"},       {colour, "beamColour"},
            {beamAngle, "beamAngle"}, {goboSource, "goboSource"}, {goboRotation, "goboRotation"},
            {segments, "segments"},   {modelCode, "modelCode"}, {bodyFactor, "bodyFactor"}};
}

QHash<int, QByteArray> objectNames() {
    return {{objNumber, "number"}, {objPos, "objectPosition"}, {objRot, "objectRotation"},
            {objScale, "objectScale"}, {objColour, "objectColour"}, {objSource, "objectSource"}};
}

// A level 0..65025 over a range of degrees, centred on the middle.
double degrees(int32_t value, int32_t range) { return (double(value) / 65025.0 - 0.5) * double(range); }

// Red sits in the lowest byte: 255 is pure red, and 8421504 gives 128 for all three parts, a mid
// grey.
QColor fromBgr(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

} // namespace

void SceneListModel::setRows(std::vector<Row> newRows, const QHash<int, QByteArray>& roleNames, bool structure) {
    // A reset makes the views build their delegates anew and read the role names again. With the
    // same structure and row count, dataChanged keeps the delegates and only refreshes their
    // values, which is much cheaper on a streaming tick.
    if (structure || newRows.size() != rows.size()) {
        beginResetModel();
        rows = std::move(newRows);
        names = roleNames;
        endResetModel();
        return;
    }
    rows = std::move(newRows);
    if (!rows.empty()) emit dataChanged(index(0), index(int(rows.size()) - 1));
}

QVariant SceneListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows.size())) return {};
    return rows[size_t(index.row())].value(role);
}

SceneBridge::SceneBridge(SceneModel& m, QObject* parent)
    : QObject(parent), model(m), fixtureModel(new SceneListModel(this)), objectModel(new SceneListModel(this)) {
    // The first flush counts as a structure change, so the role names are in place before a scene
    // binds to the lists. The model must outlive this bridge, whose destructor calls it.
    model.setView(this);
    pendingStructure = true;
    flush();
}

SceneBridge::~SceneBridge() { model.setView(nullptr); }

double SceneBridge::roomWidth() const { return model.getRoomWidth(); }
double SceneBridge::roomHeight() const { return model.getRoomHeight(); }
double SceneBridge::roomLength() const { return model.getRoomLength(); }

QVector3D SceneBridge::viewRotation() const {
    return {model.viewRotationX, model.viewRotationY, model.viewRotationZ};
}

QString SceneBridge::imageUrl(int16_t texture) const {
    // An empty URL is cached too, so a missing picture is not looked for on disk at every flush.
    if (const auto at = urls.constFind(texture); at != urls.cend()) return *at;
    const QString path = model.texturePath(texture);
    // A picture that is not there draws as no picture.
    const QString url =
        !path.isEmpty() && QFileInfo(path).isFile() ? QUrl::fromLocalFile(path).toString() : QString();
    urls.insert(texture, url);
    return url;
}

QStringList SceneBridge::walls() const {
    QStringList out;
    for (const int16_t t : model.wallTextures) out.append(imageUrl(t));
    return out;
}

void SceneBridge::sceneChanged(bool structure) {
    if (structure) urls.clear();
    // A structure change stays noted even when plain value changes follow it before the flush.
    pendingStructure = pendingStructure || structure;
    if (pending) return;
    pending = true;
    // By the time this fires, a direct flush may have passed the changes on, or a frame may still
    // be awaited; in the second case frameDrawn does the flush.
    QTimer::singleShot(0, this, [this] {
        if (pending && !frameAwaited) flush();
    });
}

void SceneBridge::startDrawing() {
    if (drawingRoom) return;
    drawingRoom = true;
    frameAwaited = paced;
    emit drawingChanged();
}

void SceneBridge::frameDrawn() {
    frameAwaited = false;
    if (pending) flush();
}

void SceneBridge::flush() {
    // The flags are cleared before any signal goes out, so a change made in answer to one asks for
    // a flush of its own.
    pending = false;
    frameAwaited = paced;
    const bool structure = pendingStructure;
    pendingStructure = false;
    std::vector<SceneListModel::Row> rows;
    for (size_t n = 0; n < model.fixtures.size(); ++n) {
        const SceneFixture& f = model.fixtures[n];
        if (!f.present) continue;
        // Shutter levels below 8 close the beam.
        const bool lit = f.intensity > 0 && f.shutter >= 8;
        // The number is the fixture's slot in the model, not its row: with only slots 2 and 5
        // present, rows 0 and 1 carry numbers 2 and 5.
        rows.push_back({{number, int(n)},
                        {posX, f.x},
                        {posY, f.y},
                        {posZ, f.z},
                        {rotX, f.rotationX},
                        {rotY, f.rotationY},
                        {rotZ, f.rotationZ},
                        {panDeg, degrees(f.pan, f.panRange)},
                        {tiltDeg, degrees(f.tilt, f.tiltRange)},
                        {beamOn, lit},
                        {alpha, std::clamp(double(f.intensity) / 255.0, 0.0, 1.0)},
                        {colour, fromBgr(f.colour)},
                        {beamAngle, std::clamp<int>(f.beamAngle, 1, 170)},
                        {goboSource, imageUrl(f.gobo)},
                        {goboRotation, f.goboRotation},
                        {segments, std::max<int>(f.beamQuality, 3) * 2},
                        {modelCode, int(f.model)},
                        {bodyFactor, f.factors[0]}});
    }
    fixtureModel->setRows(std::move(rows), fixtureNames(), structure);
    std::vector<SceneListModel::Row> objects;
    for (const auto& [n, o] : model.objects) {
        // The scene is given 33.3 for a model at its own size; more is smaller.
        const auto shrink = [](float v) { return v > 0 ? 33.3f / v : 1.0f; };
        // A show factor of 50 arrives here from the engine as 66.6, and 33.3 / 66.6 draws the
        // model at half its size.
        objects.push_back({{objNumber, int(n)},
                           {objPos, QVector3D(o.x, o.y, o.z)},
                           {objRot, QVector3D(o.rotationX, o.rotationY, o.rotationZ)},
                           {objScale, QVector3D(shrink(o.scaleX), shrink(o.scaleY), shrink(o.scaleZ))},
                           {objColour, QColor::fromRgbF(o.red, o.green, o.blue)},
                           {objSource, QUrl::fromLocalFile(o.modelPath).toString()}});
    }
    objectModel->setRows(std::move(objects), objectNames(), structure);
    emit sceneUpdated();
}
