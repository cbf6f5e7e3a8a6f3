#pragma once
// The 3D scene control the visualizer window drives: fixtures by fixture
// number, objects by object number, textures by number in load order from 1.
// Our renderer (visualizerUi) implements it over a SceneModel; tests record
// the calls. Angles are degrees; pan and tilt run 0..65025 over the
// fixture's pan and tilt range.

#include <QString>
#include <cstdint>

// What the control tells its window after the operator moved something in the scene.
class PellamVisualizerEvents {
public:
    virtual ~PellamVisualizerEvents() = default;
    virtual void fixtureMoved(float x, float y, float z, float xRotation, float yRotation, float zRotation,
                              int16_t fixture) = 0;
    virtual void objectEdited(float x, float y, float z, float xRotation, float yRotation, float zRotation,
                              int16_t objectNumber) = 0;
};

class PellamVisualizer {
public:
    virtual ~PellamVisualizer() = default;

    // The listener of fixtureMoved and objectEdited; null for none.
    void setEvents(PellamVisualizerEvents* listener) { events_ = listener; }
    PellamVisualizerEvents* events() const { return events_; }

    virtual void resetView() = 0;
    // The unnamed arguments (0, 0, 1.0, 0.5, 1.0, True) are kept for callers that pass them.
    virtual QString addFixture(float x, float y, float z, float a0, float b0, int16_t fixture, const QString& name,
                               int32_t panRange, int32_t tiltRange, float f1, float f2, float f3, int16_t visible,
                               int16_t model) = 0;
    virtual void setFixtureFactors(int16_t fixture, float a, float b, float c) = 0;
    virtual void setPan(int16_t fixture, int32_t value) = 0;
    virtual void setTilt(int16_t fixture, int32_t value) = 0;
    virtual void setIntensity(int16_t fixture, int16_t value) = 0;
    virtual void setShutter(int16_t fixture, int16_t value) = 0;
    virtual void setBeamAngle(int16_t fixture, int16_t degrees) = 0;
    virtual QString getFixtureText(int16_t fixture) = 0;
    // Colour 0x00BBGGRR.
    virtual void setColor(int16_t fixture, int32_t colour) = 0;
    virtual float getPositionX(int16_t fixture) = 0;
    virtual float getPositionY(int16_t fixture) = 0;
    virtual float getPositionZ(int16_t fixture) = 0;
    virtual float getRotationX(int16_t fixture) = 0;
    virtual float getRotationY(int16_t fixture) = 0;
    virtual float getRotationZ(int16_t fixture) = 0;
    virtual void setPositionX(int16_t fixture, float v) = 0;
    virtual void setPositionY(int16_t fixture, float v) = 0;
    virtual void setPositionZ(int16_t fixture, float v) = 0;
    virtual void setRotationX(int16_t fixture, float v) = 0;
    virtual void setRotationY(int16_t fixture, float v) = 0;
    virtual void setRotationZ(int16_t fixture, float v) = 0;
    virtual void setViewRotationX(float degrees) = 0;
    virtual void setViewRotationY(float degrees) = 0;
    virtual void setViewRotationZ(float degrees) = 0;
    // A room given no size (0, as a new show holds) is drawn this many units
    // each way; the getters answer the size drawn.
    static constexpr float defaultRoomSize = 20.0f;
    static float drawnRoomSize(float size) { return size > 0 ? size : defaultRoomSize; }
    virtual void setRoomLength(float size) = 0;
    virtual void setRoomWidth(float size) = 0;
    virtual void setRoomHeight(float size) = 0;
    virtual float getRoomLength() = 0;
    virtual float getRoomWidth() = 0;
    virtual float getRoomHeight() = 0;
    // Colour parts 0..1. Answers "Success!" when the object was added, else
    // what went wrong.
    virtual QString addObject(float x, float y, float z, float xRotation, float yRotation, float zRotation,
                              float scaleX, float scaleY, float scaleZ, float red, float green, float blue,
                              const QString& modelPath, const QString& name, int16_t objectNumber,
                              int16_t visible) = 0;
    virtual void removeObject(int16_t objectNumber) = 0;
    virtual void setObjectPlacement(int16_t objectNumber, float x, float y, float z, float xRotation,
                                    float yRotation, float zRotation) = 0;
    virtual void setGoboRotation(int16_t fixture, float degrees) = 0;
    virtual void loadTexture(const QString& imagePath) = 0;
    // Texture 0 is none.
    virtual void setGobo(int16_t fixture, int16_t texture) = 0;
    // 6 low, 8 medium, 18 high.
    virtual void setBeamQuality(int16_t fixture, int16_t quality) = 0;
    // Surface 0..5: left, right, ceiling, floor, front, back.
    virtual void setWallTexture(int16_t surface, int16_t texture) = 0;
    virtual void setShadows(int16_t on) = 0;

    // The standard members of a control.
    virtual void refresh() = 0;
    virtual void setFocus() = 0;
    // The space key the window sends to switch the view mode.
    virtual void sendSpaceKey() = 0;

private:
    PellamVisualizerEvents* events_ = nullptr;
};
