// MIDI through a real JACK server (started by withJack.sh): a wing of our
// own on the server sends notes, a controller and time code into the
// console's input and reads the lamps back from the console's output. The
// server runs its clients in step, so nothing sent is lost: every message
// goes once.

#include "control/controlEngine.h"
#include "control/shortcutAssignments.h"
#include "platform/midiPorts.h"
#include "shell/miscGlobalFunctions.h"
#include "../controlFixture.h"
#include "jackSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

using jackSupport::waitUntilFor;

// The wing's side: its keys send from "Wing Keys:keys"; its lamps are the
// input port "Tessaly Control Wing:lamps", which the console finds by name.
struct JackWing {
    jackSupport::JackDevice keys{"Wing Keys", "keys", "unused"};
    jackSupport::JackDevice lamps{"Tessaly Control Wing", "unused", "lamps"};
    void send(std::vector<unsigned char> bytes) { keys.send(std::move(bytes)); }
    void forget() { lamps.forget(); }
    bool lit(std::vector<unsigned char> bytes) { return lamps.hasHeard(std::move(bytes)); }
};

// The pages' fake lights a pressed button's pad lamp as the button face does.
class LampingPages final : public ShortcutsService {
public:
    QString currentPage() override { return QStringLiteral("Page 1"); }
    int32_t currentPageButtonCount() override { return 1; }
    QString buttonName(int32_t i) override { return i == 1 ? QStringLiteral("Strobe") : QString(); }
    QString buttonState(int32_t i) override { return i == 1 ? tag : QString(); }
    void cmdSequence_MouseUp(int32_t, int32_t, int32_t, float, float) override {
        ++presses;
        tag = tag == QLatin1String("off") ? QStringLiteral("on") : QStringLiteral("off");
        if (tag == QLatin1String("on")) shell().control().sendWingNoteOn(1, 3, 64);
        else shell().control().sendWingNoteOff(1, 3, 0);
    }
    QString tag = QStringLiteral("off");
    int presses = 0;
};

} // namespace

TEST(JackMidi, notesControllersAndTimeCodeInLampsOut) {
    TestShell t;
    jackSupport::clubOnRealMidi(t);
    LampingPages& pages = shell().provide<ShortcutsService>(std::make_unique<LampingPages>());
    FakeMasters& masters = shell().provide<MastersService>(std::make_unique<FakeMasters>());
    ControlEngine& control = shell().provide<ControlService>(std::make_unique<ControlEngine>());
    auto windows = std::make_unique<FakeControlWindows>();
    FakeControlWindows& dialog = *windows;
    control.setWindows(std::move(windows));

    JackWing wing;
    jackSupport::openJackInput(control, QStringLiteral("Wing Keys:keys"));
    ASSERT_TRUE(control.cmbMidiList.contains(QStringLiteral("Wing Keys:keys"))) << control.cmbMidiList.join('|').toStdString();
    ASSERT_EQ(control.cmbMidiList.value(control.selectedInput), QStringLiteral("Wing Keys:keys"));
    ASSERT_TRUE(control.controlWingAttached()) << shell().midi()->lastError().toStdString();

    ASSERT_TRUE(wing.keys.joined && wing.lamps.joined) << wing.keys.why << wing.lamps.why;
    // Each message goes once and its effect is waited for. A wing key in
    // 33..95 comes straight back.
    auto sendOnce = [&](std::vector<unsigned char> bytes, auto done) {
        wing.send(bytes);
        return waitUntilFor(5000, done);
    };
    ASSERT_TRUE(sendOnce({0x90, 50, 127}, [&] { return wing.lit({0x90, 50, 127}); }))
        << "the wing's key or lamp did not come through";

    // Pad key 4 learnt in the assignment dialog for the button "Strobe".
    control.assignShortcut(QStringLiteral("Strobe"), QStringLiteral("midi"));
    ASSERT_TRUE(dialog.shown);
    ASSERT_TRUE(sendOnce({0x90, 3, 127}, [&] { return !dialog.shown; })) << "the wing's key was not learnt";
    EXPECT_EQ(shortcutAssignments::returnIfMidiIsAssigned(QStringLiteral("Page 1"), QStringLiteral("3,1")),
              QStringLiteral("Strobe"));
    // The key pressed the button as it was learnt; its lamp came back out.
    EXPECT_EQ(pages.presses, 1);
    EXPECT_TRUE(waitUntilFor(5000, [&] { return wing.lit({0x91, 3, 64}); }));
    // Let go and pressed again, twice: a latching key acts at its press only,
    // and the lamp follows the button each time: "off", then "on".
    const auto lampFollows = [&] {
        return pages.tag == QLatin1String("on") ? wing.lit({0x91, 3, 64}) : wing.lit({0x81, 3, 0});
    };
    QStringList lampsSeen;
    for (int round = 0; round < 2; ++round) {
        wing.send({0x90, 3, 0});
        const int pressed = pages.presses;
        wing.forget();
        ASSERT_TRUE(sendOnce({0x90, 3, 127}, [&] { return pages.presses > pressed; }));
        EXPECT_TRUE(waitUntilFor(5000, lampFollows))
            << "the button is " << pages.tag.toStdString() << "; no lamp of that state came back";
        lampsSeen << pages.tag;
    }
    EXPECT_EQ(lampsSeen, (QStringList{QStringLiteral("off"), QStringLiteral("on")}));
    EXPECT_EQ(pages.presses, 3);

    // A controller moves a submaster.
    shortcutAssignments::midiAssign(QStringLiteral("Page 1"), {}, QStringLiteral("Sub,2"), QStringLiteral("33"),
                                    QStringLiteral("20"), true);
    EXPECT_TRUE(sendOnce({0xB0, 20, 127}, [&] { return masters.calls.contains(QStringLiteral("sub 2 100")); }));

    // Time code: 01:02:03 frame 4 at 25 frames, quarter frames 10 ms apart,
    // as a time code source sends them.
    for (unsigned char q : {0x04, 0x10, 0x23, 0x30, 0x42, 0x50, 0x61, 0x72}) {
        wing.send({0xF1, q});
        waitUntilFor(10, [] { return false; });
    }
    EXPECT_TRUE(waitUntilFor(5000, [&] { return control.timeCode() == QLatin1String("01:02:03.04"); }))
        << control.timeCode().toStdString();
    EXPECT_EQ(control.timeCodeRate(), QStringLiteral("SMPTE 25"));
    control.closeMIDI();
}
