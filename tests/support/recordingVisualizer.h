/*
 * Lets a test drive code that talks to a PellamVisualizer and then read what that code asked for.
 * A call that changes the scene first adds its line to `calls` and then goes to `scene`, so the
 * log gives the order of the calls and the scene their effect. The position, rotation and room
 * getters answer from the scene without a line. Traffic the other way starts at the two ByOperator
 * methods, which give the scene the current event receiver before they move anything. Nothing here
 * empties `calls`; a test that wants only later calls clears it itself.
 */
#pragma once
// The 3D control as tests see it: every call is written to `calls` as one
// line ("setPan 3 65025"), then passed to a scene model that answers the
// getters as our control does. Only tests that link the visualizer include it.

#include "visualizer/sceneModel.h"

#include <QStringList>

class RecordingVisualizer : public PellamVisualizer {
public:
    // Public so that a test can read or prepare the scene directly; a call made on it here leaves
    // no line in `calls`.
    SceneModel scene;
    QStringList calls;
    // Answer addObject gives instead of the scene's; empty for the scene's own.
    QString addObjectAnswer;

    // The calls that start with the operation's name.
    QStringList callsOf(const QString& operation) const {
        QStringList out;
        // The name must be the whole line or be followed by a blank: asking for setGobo finds
        // "setGobo 3 2" but not "setGoboRotation 3 0.5".
        for (const QString& c : calls)
            if (c == operation || c.startsWith(operation + QLatin1Char(' '))) out.append(c);
        return out;
    }

    // The operator drags a fixture or an object in the scene: the event goes to the window.
    void moveFixtureByOperator(int16_t f, float x, float y, float z, float rx, float ry, float rz) {
        // Read anew at each move, so the scene reports to whatever receiver is set now. The move
        // does not come from the code under test and leaves no line in `calls`.
        scene.setEvents(events());
        scene.moveFixtureByOperator(f, x, y, z, rx, ry, rz);
    }
    void moveObjectByOperator(int16_t o, float x, float y, float z, float rx, float ry, float rz) {
        scene.setEvents(events());
        scene.moveObjectByOperator(o, x, y, z, rx, ry, rz);
    }

    // The comma runs its left side first, here and in the one-line overrides below: the line is
    // written before the scene acts.
    void resetView() override { log({"resetView"}), scene.resetView(); }
    QString addFixture(float x, float y, float z, float a0, float b0, int16_t fixture, const QString& name,
                       int32_t panRange, int32_t tiltRange, float f1, float f2, float f3, int16_t visible,
                       int16_t model) override {
        // The parts are joined by blanks and not quoted, so a name such as "Spot 1" takes two
        // words of the line. Compare whole lines rather than counting words in them.
        log({"addFixture", n(x), n(y), n(z), n(a0), n(b0), n(fixture), name, n(panRange), n(tiltRange), n(f1), n(f2),
             n(f3), n(visible), n(model)});
        return scene.addFixture(x, y, z, a0, b0, fixture, name, panRange, tiltRange, f1, f2, f3, visible, model);
    }
    void setFixtureFactors(int16_t f, float a, float b, float c) override {
        log({"setFixtureFactors", n(f), n(a), n(b), n(c)}), scene.setFixtureFactors(f, a, b, c);
    }
    void setPan(int16_t f, int32_t v) override { log({"setPan", n(f), n(v)}), scene.setPan(f, v); }
    void setTilt(int16_t f, int32_t v) override { log({"setTilt", n(f), n(v)}), scene.setTilt(f, v); }
    void setIntensity(int16_t f, int16_t v) override { log({"setIntensity", n(f), n(v)}), scene.setIntensity(f, v); }
    void setShutter(int16_t f, int16_t v) override { log({"setShutter", n(f), n(v)}), scene.setShutter(f, v); }
    void setBeamAngle(int16_t f, int16_t v) override { log({"setBeamAngle", n(f), n(v)}), scene.setBeamAngle(f, v); }
    // The one getter that leaves a line. The comma expression yields its right side, so the
    // scene's text is what is returned.
    QString getFixtureText(int16_t f) override { return log({"getFixtureText", n(f)}), scene.getFixtureText(f); }
    void setColor(int16_t f, int32_t v) override { log({"setColor", n(f), n(v)}), scene.setColor(f, v); }
    float getPositionX(int16_t f) override { return scene.getPositionX(f); }
    float getPositionY(int16_t f) override { return scene.getPositionY(f); }
    float getPositionZ(int16_t f) override { return scene.getPositionZ(f); }
    float getRotationX(int16_t f) override { return scene.getRotationX(f); }
    float getRotationY(int16_t f) override { return scene.getRotationY(f); }
    float getRotationZ(int16_t f) override { return scene.getRotationZ(f); }
    void setPositionX(int16_t f, float v) override { log({"setPositionX", n(f), n(v)}), scene.setPositionX(f, v); }
    void setPositionY(int16_t f, float v) override { log({"setPositionY", n(f), n(v)}), scene.setPositionY(f, v); }
    void setPositionZ(int16_t f, float v) override { log({"setPositionZ", n(f), n(v)}), scene.setPositionZ(f, v); }
    void setRotationX(int16_t f, float v) override { log({"setRotationX", n(f), n(v)}), scene.setRotationX(f, v); }
    void setRotationY(int16_t f, float v) override { log({"setRotationY", n(f), n(v)}), scene.setRotationY(f, v); }
    void setRotationZ(int16_t f, float v) override { log({"setRotationZ", n(f), n(v)}), scene.setRotationZ(f, v); }
    void setViewRotationX(float v) override { log({"setViewRotationX", n(v)}), scene.setViewRotationX(v); }
    void setViewRotationY(float v) override { log({"setViewRotationY", n(v)}), scene.setViewRotationY(v); }
    void setViewRotationZ(float v) override { log({"setViewRotationZ", n(v)}), scene.setViewRotationZ(v); }
    void setRoomLength(float v) override { log({"setRoomLength", n(v)}), scene.setRoomLength(v); }
    void setRoomWidth(float v) override { log({"setRoomWidth", n(v)}), scene.setRoomWidth(v); }
    void setRoomHeight(float v) override { log({"setRoomHeight", n(v)}), scene.setRoomHeight(v); }
    float getRoomLength() override { return scene.getRoomLength(); }
    float getRoomWidth() override { return scene.getRoomWidth(); }
    float getRoomHeight() override { return scene.getRoomHeight(); }
    QString addObject(float x, float y, float z, float rx, float ry, float rz, float sx, float sy, float sz, float r,
                      float g, float b, const QString& path, const QString& name, int16_t number,
                      int16_t visible) override {
        log({"addObject", n(x), n(y), n(z), n(rx), n(ry), n(rz), n(sx), n(sy), n(sz), n(r), n(g), n(b), path, name,
             n(number), n(visible)});
        const QString answer = scene.addObject(x, y, z, rx, ry, rz, sx, sy, sz, r, g, b, path, name, number, visible);
        if (addObjectAnswer.isEmpty()) return answer;
        // With a set answer the object is taken out again, so the scene does not keep what the
        // caller is told about differently. This goes straight to the scene: `calls` shows the
        // addObject and no removeObject.
        scene.removeObject(number);
        return addObjectAnswer;
    }
    void removeObject(int16_t o) override { log({"removeObject", n(o)}), scene.removeObject(o); }
    void setObjectPlacement(int16_t o, float x, float y, float z, float rx, float ry, float rz) override {
        log({"setObjectPlacement", n(o), n(x), n(y), n(z), n(rx), n(ry), n(rz)});
        scene.setObjectPlacement(o, x, y, z, rx, ry, rz);
    }
    void setGoboRotation(int16_t f, float v) override { log({"setGoboRotation", n(f), n(v)}), scene.setGoboRotation(f, v); }
    void loadTexture(const QString& path) override { log({"loadTexture", path}), scene.loadTexture(path); }
    void setGobo(int16_t f, int16_t t) override { log({"setGobo", n(f), n(t)}), scene.setGobo(f, t); }
    void setBeamQuality(int16_t f, int16_t q) override { log({"setBeamQuality", n(f), n(q)}), scene.setBeamQuality(f, q); }
    void setWallTexture(int16_t s, int16_t t) override { log({"setWallTexture", n(s), n(t)}), scene.setWallTexture(s, t); }
    void setShadows(int16_t on) override { log({"setShadows", n(on)}), scene.setShadows(on); }
    // Recorded only: neither this nor setFocus is passed to the scene.
    void refresh() override { log({"refresh"}); }
    void setFocus() override { log({"setFocus"}); }
    void sendSpaceKey() override { log({"sendSpaceKey"}), scene.sendSpaceKey(); }

private:
    // Floats are written with QString::number's six significant digits: 0.1f gives "0.1",
    // 1234567.0f gives "1.23457e+06". Expected lines in tests must be spelled that way.
    template <typename T> static QString n(T v) { return QString::number(v); }
    void log(const QStringList& parts) { calls.append(parts.join(QLatin1Char(' '))); }
};
