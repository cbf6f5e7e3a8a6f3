// MIDI learn through a real JACK server (started by withJack.sh): a keyboard
// of our own on the server plays notes into the console's input; two
// buttons each learn a note in the assignment dialog, and after "Save" the
// very next note presses its button. Each note is sent once; the console
// shows it arrived (its note and velocity, as the top bar does) before the
// button is looked at.

#include "control/assignShortcut.h"
#include "control/controlEngine.h"
#include "control/shortcutAssignments.h"
#include "platform/midiPorts.h"
#include "../controlFixture.h"
#include "jackSupport.h"

#include <gtest/gtest.h>

using jackSupport::waitUntilFor;

TEST(JackMidiLearn, AfterSaveTheVeryNextNoteThatArrivesPressesItsButtonForTwoBindings) {
    TestShell t;
    jackSupport::clubOnRealMidi(t);
    FakePages& pages = shell().provide<ShortcutsService>(std::make_unique<FakePages>());
    pages.buttons = {{QStringLiteral("Red"), QStringLiteral("off")}, {QStringLiteral("Blue"), QStringLiteral("off")}};
    shell().provide<PlaybackService>(std::make_unique<FakePlayback>());
    shell().provide<MastersService>(std::make_unique<FakeMasters>());
    shell().provide<ConsoleService>(std::make_unique<FakeConsole>());
    ControlEngine& control = shell().provide<ControlService>(std::make_unique<ControlEngine>());
    auto windows = std::make_unique<FakeControlWindows>();
    FakeControlWindows& dialog = *windows;
    control.setWindows(std::move(windows));

    jackSupport::JackDevice keys("Keys", "keys", "unused");
    ASSERT_TRUE(keys.joined) << keys.why;
    jackSupport::openJackInput(control, QStringLiteral("Keys:keys"));
    ASSERT_EQ(control.cmbMidiList.value(control.selectedInput), QStringLiteral("Keys:keys"))
        << control.cmbMidiList.join('|').toStdString();
    ASSERT_FALSE(control.controlWingAttached());

    // Sends a note once; false when the console never shows it arrived.
    auto play = [&](int note, int velocity) {
        const QString shown = QStringLiteral("%1:%2").arg(note).arg(velocity);
        // A different message first, so the arrival of this one shows.
        keys.send({0xB0, 119, 0});
        if (!waitUntilFor(5000, [&] { return control.noteCaption() == QLatin1String("119:0"); })) return false;
        keys.send({0x90, (unsigned char)note, (unsigned char)velocity});
        return waitUntilFor(5000, [&] { return control.noteCaption() == shown; });
    };
    auto tag = [&](int i) { return pages.buttons[size_t(i - 1)].tag.toStdString(); };

    const std::pair<const char*, int> bindings[] = {{"Red", 60}, {"Blue", 61}};
    for (int b = 0; b < 2; ++b) {
        const auto& [name, note] = bindings[b];
        // Learnt: the key pressed and let go while the dialog listens, then Save.
        control.assignShortcut(QString::fromLatin1(name), QStringLiteral("midi"));
        ASSERT_TRUE(dialog.shown);
        ASSERT_TRUE(play(note, 100)) << name << ": the learnt key never arrived";
        ASSERT_TRUE(play(note, 0));
        EXPECT_EQ(control.assignment().noteText, QString::number(note));
        control.assignment().save();
        dialog.shown = false;
        ASSERT_EQ(shortcutAssignments::returnIfMidiIsAssigned(QStringLiteral("Page 1"), QStringLiteral("%1,1").arg(note)),
                  QString::fromLatin1(name));
        ASSERT_EQ(tag(b + 1), "off");
        // The very next note that arrives presses the button; its release lets it go.
        ASSERT_TRUE(play(note, 100));
        EXPECT_EQ(tag(b + 1), "on") << name;
        ASSERT_TRUE(play(note, 0));
        EXPECT_EQ(tag(b + 1), "off") << name;
    }
    // Both bindings hold.
    ASSERT_TRUE(play(60, 100));
    ASSERT_TRUE(play(61, 100));
    EXPECT_EQ(tag(1), "on");
    EXPECT_EQ(tag(2), "on");
    control.closeMIDI();
}
