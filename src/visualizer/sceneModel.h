#pragma once
// The state our 3D control keeps: every fixture, object, texture and room
// setting the window sent, read back by the getters and drawn by the
// renderer (visualizerUi). It holds no drawing itself, so the window's
// logic runs the same with or without a graphics device.

#include "visualizer/PellamVisualizer.h"

#include <QStringList>
#include <array>
#include <map>
#include <vector>

struct SceneFixture {
    bool present = false; // added to the scene
    float x = 0, y = 0, z = 0;
    float rotationX = 0, rotationY = 0, rotationZ = 0;
    QString name;
    int32_t panRange = 0, tiltRange = 0;
    int16_t model = 5;
    std::array<float, 3> factors{1.0f, 1.0f, 1.0f};
    int32_t pan = 32512, tilt = 32512; // 0..65025, the middle of the range at first
    int16_t intensity = 0;
    int16_t shutter = 255;
    int16_t beamAngle = 16;
    int32_t colour = 0xFFFFFF; // 0x00BBGGRR
    int16_t gobo = 0;
    float goboRotation = 0;
    int16_t beamQuality = 6;
};

struct SceneObject {
    float x = 0, y = 0, z = 0;
    float rotationX = 0, rotationY = 0, rotationZ = 0;
    float scaleX = 1, scaleY = 1, scaleZ = 1;
    float red = 1, green = 1, blue = 1;
    QString modelPath, name;
};

// Told when the scene changed; `structure` when fixtures, objects,
// textures or the room changed, not only live values.
class SceneModelView {
public:
    virtual ~SceneModelView() = default;
    virtual void sceneChanged(bool structure) = 0;
};

class SceneModel : public PellamVisualizer {
public:
    void setView(SceneModelView* v) { view = v; }

    // By fixture number; entries not added have present false.
    std::vector<SceneFixture> fixtures;
    std::map<int16_t, SceneObject> objects;
    QStringList textures; // texture n is entry n - 1
    // Texture of each surface: left, right, ceiling, floor, front, back; 0 none.
    std::array<int16_t, 6> wallTextures{};
    float roomLength = 0, roomWidth = 0, roomHeight = 0;
    float viewRotationX = 0, viewRotationY = 0, viewRotationZ = 0;
    bool shadows = false;
    bool virtualView = false;

    // The fixture in the scene; null when it was not added.
    const SceneFixture* fixture(int16_t number) const {
        return const_cast<SceneModel*>(this)->find(number);
    }
    // The image path of texture n; empty when there is none.
    QString texturePath(int16_t texture) const;
    // Moves a fixture or an object as the operator's drag does, then raises the event.
    void moveFixtureByOperator(int16_t fixture, float x, float y, float z, float rx, float ry, float rz);
    void moveObjectByOperator(int16_t objectNumber, float x, float y, float z, float rx, float ry, float rz);

    void resetView() override;
    QString addFixture(float x, float y, float z, float a0, float b0, int16_t fixture, const QString& name,
                       int32_t panRange, int32_t tiltRange, float f1, float f2, float f3, int16_t visible,
                       int16_t model) override;
    void setFixtureFactors(int16_t fixture, float a, float b, float c) override;
    void setPan(int16_t fixture, int32_t value) override;
    void setTilt(int16_t fixture, int32_t value) override;
    void setIntensity(int16_t fixture, int16_t value) override;
    void setShutter(int16_t fixture, int16_t value) override;
    void setBeamAngle(int16_t fixture, int16_t degrees) override;
    QString getFixtureText(int16_t fixture) override;
    void setColor(int16_t fixture, int32_t colour) override;
    float getPositionX(int16_t fixture) override;
    float getPositionY(int16_t fixture) override;
    float getPositionZ(int16_t fixture) override;
    float getRotationX(int16_t fixture) override;
    float getRotationY(int16_t fixture) override;
    float getRotationZ(int16_t fixture) override;
    void setPositionX(int16_t fixture, float v) override;
    void setPositionY(int16_t fixture, float v) override;
    void setPositionZ(int16_t fixture, float v) override;
    void setRotationX(int16_t fixture, float v) override;
    void setRotationY(int16_t fixture, float v) override;
    void setRotationZ(int16_t fixture, float v) override;
    void setViewRotationX(float degrees) override;
    void setViewRotationY(float degrees) override;
    void setViewRotationZ(float degrees) override;
    void setRoomLength(float size) override;
    void setRoomWidth(float size) override;
    void setRoomHeight(float size) override;
    float getRoomLength() override { return drawnRoomSize(roomLength); }
    float getRoomWidth() override { return drawnRoomSize(roomWidth); }
    float getRoomHeight() override { return drawnRoomSize(roomHeight); }
    QString addObject(float x, float y, float z, float xRotation, float yRotation, float zRotation, float scaleX,
                      float scaleY, float scaleZ, float red, float green, float blue, const QString& modelPath,
                      const QString& name, int16_t objectNumber, int16_t visible) override;
    void removeObject(int16_t objectNumber) override;
    void setObjectPlacement(int16_t objectNumber, float x, float y, float z, float xRotation, float yRotation,
                            float zRotation) override;
    void setGoboRotation(int16_t fixture, float degrees) override;
    void loadTexture(const QString& imagePath) override;
    void setGobo(int16_t fixture, int16_t texture) override;
    void setBeamQuality(int16_t fixture, int16_t quality) override;
    void setWallTexture(int16_t surface, int16_t texture) override;
    void setShadows(int16_t on) override;
    void refresh() override;
    void setFocus() override {}
    void sendSpaceKey() override;

private:
    SceneModelView* view = nullptr;
    SceneFixture* find(int16_t fixture) {
        return fixture >= 0 && size_t(fixture) < fixtures.size() && fixtures[size_t(fixture)].present
                   ? &fixtures[size_t(fixture)]
                   : nullptr;
    }
    void changed(bool structure);
};
