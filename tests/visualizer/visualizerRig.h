#pragma once
// A small patched show for the visualizer tests: six fixtures of three
// profiles on one universe, a recording 3D control and a layout that
// records what the scene editing asks of it.

#include "profiles/ClsFixture.h"
#include "shell/services/patchService.h"
#include "support/fakePlatform.h"
#include "support/recordingVisualizer.h"
#include "visualizer/visualizerEngine.h"

#include <QDir>
#include <QFile>
#include <set>

// Profile slot k of the show, taken, named, of a scene type, with its
// channels' types in order.
inline ClsFixture& sceneProfile(ChannelModel& m, int k, const char* name, const char* type,
                                std::initializer_list<const char*> channels) {
    ClsFixture& p = m.lightClass(k);
    p.Name = QString::fromLatin1(name);
    p.taken = true;
    p.setFixtureType(QString::fromLatin1(type));
    int c = 1;
    for (const char* t : channels) p.setChannel_prop(c++, QString::fromLatin1(t));
    p.ChannelsUsed = int16_t(channels.size());
    return p;
}

class RecordingLayout final : public PatchService {
public:
    std::set<int32_t> selected;
    QStringList calls;
    QString fixtureIconName(int32_t f) override { return QStringLiteral("Fixture %1").arg(f); }
    void setFixturePosition() override { calls.append(QStringLiteral("setFixturePosition")); }
    bool isSelected(int32_t f) override { return selected.count(f) > 0; }
    void setSelected(int32_t f, bool on) override {
        calls.append(QStringLiteral("setSelected %1 %2").arg(f).arg(on));
        if (on) selected.insert(f);
        else selected.erase(f);
    }
    int32_t returnSelectCount() override { return int32_t(selected.size()); }
    std::vector<int32_t> selectedFixtures() override { return {selected.begin(), selected.end()}; }
    void selectFixtures(const std::vector<int32_t>& fixtures, bool add) override {
        calls.append(QStringLiteral("selectFixtures %1 %2").arg(fixtures.empty() ? 0 : fixtures.front()).arg(add));
        if (!add) selected.clear();
        selected.insert(fixtures.begin(), fixtures.end());
    }
    void clearSelection() override {
        calls.append(QStringLiteral("clearSelection"));
        selected.clear();
    }
};

// Profiles: 1 "Moving Yoke" (pan, tilt, dimmer, colour wheel, gobo wheel,
// shutter, gobo rotation), 2 "Par 64" colour mixer (red, green, blue,
// dimmer), 3 "Scanner" (pan, tilt; a type the scene does not know).
// Fixtures 1, 2 and 6 are yokes at channels 1, 8 and 30; 3 and 4 pars at 15
// and 19; 5 a scanner at 23.
class VisualizerRig {
public:
    TestShell ts;
    ChannelModel& m = ts.get().state;
    RecordingLayout& layout = ts.get().provide<PatchService>(std::make_unique<RecordingLayout>());
    RecordingVisualizer control;

    VisualizerRig() {
        m.resize(512);
        ClsFixture& yoke = profile(1, "Yoke", "Moving Yoke", {"pan", "tilt", "dimmer", "color", "gobo", "shutter", "gobo rotation"});
        yoke.setPanRange(540);
        yoke.setTiltRange(270);
        yoke.setColorChannel(4);
        yoke.setGoboChannel(5);
        // Colour wheel ranges: white 0-9, red 10-19; gobo wheel: open 0-9, star 10-19.
        range(yoke, 4, 1, "16777215", 0, 9);
        range(yoke, 4, 2, "255", 10, 19);
        range(yoke, 5, 1, "open", 0, 9);
        range(yoke, 5, 2, "star.bmp", 10, 19);
        ClsFixture& par = profile(2, "Par", "Par 64", {"red", "green", "blue", "dimmer"});
        par.setBeamAngle(25);
        ClsFixture& scanner = profile(3, "Scan", "Scanner", {"pan", "tilt"});
        scanner.setBeamAngle(12);
        m.lightClassCount = 3;
        const int32_t starts[] = {0, 1, 8, 15, 19, 23, 30};
        const int16_t classes[] = {0, 1, 1, 2, 2, 3, 1};
        m.fixtureCount = 6;
        for (int32_t f = 1; f <= 6; ++f) {
            const int32_t s = starts[f];
            m.fixtureStartChannel[size_t(f)] = int16_t(s);
            m.fixtureLightClass[size_t(f)] = classes[f];
            m.fixtureIconLeft[size_t(f)] = 14400 + 700 * f;
            m.fixtureIconTop[size_t(f)] = 1600 + 200 * f;
            m.channelFixtureLabel[s] = QStringLiteral("Label %1").arg(f);
            if (classes[f] == 1) {
                m.fixturePanChannel[size_t(f)] = int16_t(s);
                m.fixtureTiltChannel[size_t(f)] = int16_t(s + 1);
                m.fixtureDimmerChannel[size_t(f)] = int16_t(s + 2);
                m.fixtureShutterChannel[size_t(f)] = s + 5;
                m.fixtureGoboRotationChannel[size_t(f)] = s + 6;
            } else if (classes[f] == 2) {
                m.fixtureIsColourMixer[size_t(f)] = 1;
                m.fixtureDimmerChannel[size_t(f)] = int16_t(s + 3);
            } else {
                m.fixturePanChannel[size_t(f)] = int16_t(s);
                m.fixtureTiltChannel[size_t(f)] = int16_t(s + 1);
            }
        }
        m.fixtureElevation[2] = 1250;
        m.fixtureRotationX[1] = 4500;
        m.fixtureRotationY[5] = 27000;
        m.tables.roomWidth = 20, m.tables.roomHeight = 10, m.tables.roomDepth = 30;
        engine = std::make_unique<VisualizerEngine>(control);
        engine->screenWidth = 28800;
    }

    // The model file below the program folder, made when missing.
    QString modelFile(const QString& relative) {
        const QString path = QDir(ts.folder()).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.exists() && f.open(QIODevice::WriteOnly)) f.write("3DS");
        return path;
    }

    void load() {
        engine->Form_Load();
        control.calls.clear();
    }
    FakeTickTimer& tick() { return *ts.timers().created.back(); }
    QString programPath(const QString& stored) { return ts.get().programPath(stored); }

    std::unique_ptr<VisualizerEngine> engine;

private:
    ClsFixture& profile(int k, const char* name, const char* type, std::initializer_list<const char*> channels) {
        return sceneProfile(m, k, name, type, channels);
    }
    static void range(ClsFixture& p, int channel, int r, const char* label, int16_t from, int16_t too) {
        p.setProperties(r, channel + 1, QString::fromLatin1(label));
        p.setFrom(r, channel + 1, from);
        p.setToo(r, channel + 1, too);
    }
};
