#pragma once
// A fresh shell with external control as the control service over fake MIDI
// ports, and the recording fakes of controlFakes.h in place of the pages,
// the playbacks, the masters, the console and the palette window.

#include "control/controlEngine.h"
#include "control/shortcutAssignments.h"
#include "controlFakes.h"
#include "platform/midiPorts.h"
#include "support/fakeMidiPorts.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

class ControlTest : public ::testing::Test {
protected:
    ControlTest() {
        shell().state.showName = QStringLiteral("Club");
        QDir().mkpath(t.folder() + QStringLiteral("/Sequences/Club"));
    }
    TestShell t;
    FakePages& pages = shell().provide<ShortcutsService>(std::make_unique<FakePages>());
    FakePlayback& playback = shell().provide<PlaybackService>(std::make_unique<FakePlayback>());
    FakeMasters& masters = shell().provide<MastersService>(std::make_unique<FakeMasters>());
    FakeConsole& console = shell().provide<ConsoleService>(std::make_unique<FakeConsole>());
    FakePalette& palette = shell().provide<PresetsService>(std::make_unique<FakePalette>());
    ControlEngine& control = shell().provide<ControlService>(std::make_unique<ControlEngine>());
    FakeMidiPorts& ports = static_cast<FakeMidiPorts&>(*shell().midi());

    // The wing plugged in and opened (its input chosen by default).
    void attachWing() {
        ports.inputs = ports.outputs = QStringList{QStringLiteral("Tessaly Control Wing")};
        setIni(QStringLiteral("Disable MIDI Input"));
        control.initMidi();
        ASSERT_TRUE(control.controlWingAttached());
    }
    // A MIDI keyboard opened without a wing.
    void openKeyboard() {
        ports.inputs = QStringList{QStringLiteral("Keys")};
        setIni(QStringLiteral("Keys"));
        control.initMidi();
        ASSERT_EQ(ports.openIn, QStringLiteral("Keys"));
    }
    void setIni(const QString& device);
    void send(int status, int d1, int d2) { ports.receive(uint8_t(status), uint8_t(d1), uint8_t(d2)); }
    void note(int n, int velocity, int channel = 1) { send(0x90 + channel - 1, n, velocity); }
    void controller(int c, int value, int channel = 1) { send(0xB0 + channel - 1, c, value); }
    // The bytes sent to the wing, as "90 2D 40".
    QStringList sent() const;
    void button(const QString& name, const QString& tag = QStringLiteral("off")) { pages.buttons.push_back({name, tag}); }
    static QString kbd() { return shortcutAssignments::keyboardFile(); }
    static QString midi() { return shortcutAssignments::midiFile(); }
    static QString read(const QString& file, const QString& section, const QString& key) {
        return shortcutAssignments::read(file, section, key);
    }
    static void write(const QString& file, const QString& section, const QString& key, const QString& value) {
        shortcutAssignments::write(file, section, key, value);
    }
};
