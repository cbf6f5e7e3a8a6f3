/*
 * Holds the scene as plain data and lets an optional view know when that data changes. A typical
 * fixture call looks its entry up with find, stores the value and calls changed, which passes the
 * notice to the view; an unknown fixture number is ignored. The two operator moves also raise an
 * event for the window, which the ordinary setters do not, so a value set by the window does not
 * come back to it as an edit.
 */
#include "visualizer/sceneModel.h"

#include <QFileInfo>

// The view may be null, in which case the state is still kept and only the notice is dropped.
void SceneModel::changed(bool structure) {
    if (view) view->sceneChanged(structure);
}

// Numbers start at 1 while the list starts at 0. With three textures loaded, 3 gives entry 2, and
// both 0 and 4 give an empty string.
QString SceneModel::texturePath(int16_t texture) const {
    if (texture < 1 || texture > textures.size()) return {};
    return textures[texture - 1];
}

// The event comes last, after the fixture is updated, so a listener that calls the position
// getters already reads the new place.
void SceneModel::moveFixtureByOperator(int16_t fixture, float x, float y, float z, float rx, float ry, float rz) {
    SceneFixture* f = find(fixture);
    if (!f) return;
    f->x = x, f->y = y, f->z = z;
    f->rotationX = rx, f->rotationY = ry, f->rotationZ = rz;
    changed(false);
    if (events()) events()->fixtureMoved(x, y, z, rx, ry, rz, fixture);
}

// The number is tested here as well because setObjectPlacement returns silently for an unknown
// one, and the event would then report an object that is not in the scene.
void SceneModel::moveObjectByOperator(int16_t objectNumber, float x, float y, float z, float rx, float ry, float rz) {
    if (!objects.count(objectNumber)) return;
    setObjectPlacement(objectNumber, x, y, z, rx, ry, rz);
    if (events()) events()->objectEdited(x, y, z, rx, ry, rz, objectNumber);
}

// Only the three view angles go back to 0; the room, the shadows and virtualView keep their
// values.
void SceneModel::resetView() {
    viewRotationX = viewRotationY = viewRotationZ = 0;
    changed(false);
}

// Builds a fresh entry and stores it over any earlier one with the same number, so pan, tilt,
// intensity, colour and gobo fall back to their defaults on a second add. The name is returned
// even when a negative number was refused.
QString SceneModel::addFixture(float x, float y, float z, float, float, int16_t fixture, const QString& name,
                               int32_t panRange, int32_t tiltRange, float, float, float, int16_t, int16_t model) {
    if (fixture < 0) return name;
    SceneFixture f;
    f.present = true;
    f.x = x, f.y = y, f.z = z;
    f.name = name;
    f.panRange = panRange;
    f.tiltRange = tiltRange;
    f.model = model;
    // The number is the index. Adding fixture 7 to an empty scene makes 8 entries, and 0 to 6 keep
    // present false, which find treats as missing. Growing the vector can move its entries, so a
    // fixture pointer must not be kept across an add.
    if (fixtures.size() <= size_t(fixture)) fixtures.resize(size_t(fixture) + 1);
    fixtures[size_t(fixture)] = f;
    changed(true);
    return name;
}

void SceneModel::setFixtureFactors(int16_t fixture, float a, float b, float c) {
    // The comma puts both the store and the notice under the if, so an unknown fixture changes
    // nothing and notifies nobody.
    if (SceneFixture* f = find(fixture)) f->factors = {a, b, c}, changed(true);
}

void SceneModel::setPan(int16_t fixture, int32_t value) {
    if (SceneFixture* f = find(fixture)) f->pan = value, changed(false);
}

void SceneModel::setTilt(int16_t fixture, int32_t value) {
    if (SceneFixture* f = find(fixture)) f->tilt = value, changed(false);
}

void SceneModel::setIntensity(int16_t fixture, int16_t value) {
    if (SceneFixture* f = find(fixture)) f->intensity = value, changed(false);
}

void SceneModel::setShutter(int16_t fixture, int16_t value) {
    if (SceneFixture* f = find(fixture)) f->shutter = value, changed(false);
}

void SceneModel::setBeamAngle(int16_t fixture, int16_t degrees) {
    if (SceneFixture* f = find(fixture)) f->beamAngle = degrees, changed(false);
}

QString SceneModel::getFixtureText(int16_t fixture) {
    const SceneFixture* f = find(fixture);
    return f ? f->name : QString();
}

void SceneModel::setColor(int16_t fixture, int32_t colour) {
    if (SceneFixture* f = find(fixture)) f->colour = colour, changed(false);
}

// Writes one getter and setter pair per field. The getter answers 0 for a fixture that was not
// added, which looks the same as a real value of 0.
#define VARNEL_FIXTURE_FIELD(getter, setter, field)                                                                   \
    float SceneModel::getter(int16_t fixture) {                                                                        \
        const SceneFixture* f = find(fixture);                                                                         \
        return f ? f->field : 0.0f;                                                                                    \
    }                                                                                                                  \
    void SceneModel::setter(int16_t fixture, float v) {                                                                \
        if (SceneFixture* f = find(fixture)) f->field = v, changed(false);                                             \
    }
VARNEL_FIXTURE_FIELD(getPositionX, setPositionX, x)
VARNEL_FIXTURE_FIELD(getPositionY, setPositionY, y)
VARNEL_FIXTURE_FIELD(getPositionZ, setPositionZ, z)
VARNEL_FIXTURE_FIELD(getRotationX, setRotationX, rotationX)
VARNEL_FIXTURE_FIELD(getRotationY, setRotationY, rotationY)
VARNEL_FIXTURE_FIELD(getRotationZ, setRotationZ, rotationZ)
#undef VARNEL_FIXTURE_FIELD

void SceneModel::setViewRotationX(float degrees) { viewRotationX = degrees, changed(false); }
void SceneModel::setViewRotationY(float degrees) { viewRotationY = degrees, changed(false); }
void SceneModel::setViewRotationZ(float degrees) { viewRotationZ = degrees, changed(false); }
// The raw size is stored and the getter converts it on reading: a stored 0 reads back as 20.
void SceneModel::setRoomLength(float size) { roomLength = size, changed(true); }
void SceneModel::setRoomWidth(float size) { roomWidth = size, changed(true); }
void SceneModel::setRoomHeight(float size) { roomHeight = size, changed(true); }

// Both refusals return before anything is stored, so a failed add leaves the scene as it was.
QString SceneModel::addObject(float x, float y, float z, float xRotation, float yRotation, float zRotation,
                              float scaleX, float scaleY, float scaleZ, float red, float green, float blue,
                              const QString& modelPath, const QString& name, int16_t objectNumber, int16_t) {
    // isFile is false for a folder too, not only for a missing path.
    if (!QFileInfo(modelPath).isFile()) return QStringLiteral("The model file %1 was not found.").arg(modelPath);
    if (objects.count(objectNumber))
        return QStringLiteral("Object number %1 is already in the scene.").arg(objectNumber);
    SceneObject o;
    o.x = x, o.y = y, o.z = z;
    o.rotationX = xRotation, o.rotationY = yRotation, o.rotationZ = zRotation;
    o.scaleX = scaleX, o.scaleY = scaleY, o.scaleZ = scaleZ;
    o.red = red, o.green = green, o.blue = blue;
    o.modelPath = modelPath;
    o.name = name;
    objects[objectNumber] = o;
    changed(true);
    return QStringLiteral("Success!");
}

void SceneModel::removeObject(int16_t objectNumber) {
    // erase answers how many entries it removed, so an unknown number causes no structure notice.
    if (objects.erase(objectNumber)) changed(true);
}

// Changes the pose alone; scale, colour and model path stay, which is why a live notice is enough.
void SceneModel::setObjectPlacement(int16_t objectNumber, float x, float y, float z, float xRotation,
                                    float yRotation, float zRotation) {
    const auto it = objects.find(objectNumber);
    if (it == objects.end()) return;
    SceneObject& o = it->second;
    o.x = x, o.y = y, o.z = z;
    o.rotationX = xRotation, o.rotationY = yRotation, o.rotationZ = zRotation;
    changed(false);
}

void SceneModel::setGoboRotation(int16_t fixture, float degrees) {
    if (SceneFixture* f = find(fixture)) f->goboRotation = degrees, changed(false);
}

void SceneModel::loadTexture(const QString& imagePath) {
    // Appending leaves the numbers already given out unchanged. Loading the same path twice gives
    // it two numbers.
    textures.append(imagePath);
    changed(true);
}

void SceneModel::setGobo(int16_t fixture, int16_t texture) {
    if (SceneFixture* f = find(fixture)) f->gobo = texture, changed(false);
}

void SceneModel::setBeamQuality(int16_t fixture, int16_t quality) {
    if (SceneFixture* f = find(fixture)) f->beamQuality = quality, changed(true);
}

void SceneModel::setWallTexture(int16_t surface, int16_t texture) {
    // The texture number is stored without a check, unlike the surface; texturePath answers empty
    // for one that has no image.
    if (surface < 0 || surface >= int16_t(wallTextures.size())) return;
    wallTextures[size_t(surface)] = texture;
    changed(true);
}

void SceneModel::setShadows(int16_t on) { shadows = on != 0, changed(false); }

void SceneModel::refresh() { changed(false); }

void SceneModel::sendSpaceKey() { virtualView = !virtualView, changed(false); }
