/*
 * Exercises the choice of a DMX interface, the writing of its universe, renewed detection and the
 * Art-Net switch, using fake USB devices and timers. Devices are attached first, then the output
 * engine's click handler finds them, and only then can the settings choose one by position.
 * Applying and detecting both end in a wait, which the tests finish by firing the fake timer
 * themselves. They can thus check the state during the wait as well as after it.
 */
#include "output/DmxOutput.h"
#include "output/clsCorvellDongle.h"
#include "output/outputTestSupport.h"
#include "shell/services/controlService.h"
#include "shell/settingsKeys.h"
#include "show/interfaceSettings.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>

namespace {

struct CountingView : InterfaceSettingsView {
    int sectionShown = 0;
    void showHardwareSection() override { ++sectionShown; }
    void interfaceStateChanged() override {}
};

struct MidiLog : ControlService {
    int reopened = 0;
    void initMidi() override { ++reopened; }
};

struct InterfaceSettingsTest : ::testing::Test {
    TestShell t;
    // The engine comes from shell(), so the test shell t has to be built first. In the same way
    // view stands before settings, which keeps a pointer to it.
    DmxOutput& out = shell().engine<DmxOutput>();
    CountingView view;
    InterfaceSettings settings{&view};

    void SetUp() override {
        // Eight universes of 512 channels make 4096 channels.
        shell().state.totalChannels = 8 * 512;
        shell().state.resize(8 * 512);
    }
    FakeFtdiDevice& attach(const char* record) {
        FakeFtdiDevice& d = fakeFtdi().attach();
        setUniverseRecord(d, record);
        return d;
    }
    // Runs the wait the engine started, as its timer would.
    void finishWait(int ms) {
        // The interval tells the waits apart: 1000 ms follows a universe write, 500 ms a
        // detection. Only the first enabled match fires, and if the code started no such wait the
        // test fails.
        for (FakeTickTimer* timer : t.timers().created)
            if (timer->enabled() && timer->intervalMs == ms) return timer->fire();
        ADD_FAILURE() << "no wait of " << ms << " ms";
    }
};

TEST(InterfaceSettingsText, UniverseIsWrittenWithAtLeastFourDigits) {
    // The box text is read as a number first: "01" gives 1 and then "0001", and "2.5" loses its
    // fraction. Longer numbers are kept whole, not cut to four digits.
    const std::pair<const char*, const char*> cases[] = {
        {"3", "0003"}, {"12", "0012"}, {"01", "0001"}, {"12345", "12345"}, {"2.5", "0002"}, {"", "0000"},
    };
    for (const auto& [box, text] : cases) EXPECT_EQ(InterfaceSettings::universeText(QLatin1String(box)), text) << box;
}

TEST_F(InterfaceSettingsTest, ApplyWritesTheUniverseWaitsAndChoosesTheSameInterfaceAgain) {
    const std::pair<const char*, const char*> cases[] = {{"3", "0003"}, {"12", "0012"}};
    attach("0001");
    FakeFtdiDevice& second = attach("0002");
    for (const auto& [box, written] : cases) {
        // Each round detects again and chooses anew, so the second write starts from fresh entries
        // and not from the selection left by the first.
        out.clkCorvellDmxDongle_Click();
        ASSERT_EQ(settings.entries().size(), 2);
        // Positions count from 1, so choice 2 is dmxDongleCollection[1].
        ASSERT_TRUE(settings.choose(2));
        settings.universeStepped();
        // Taken just before apply, so that section updates caused by the choice do not count.
        const int shown = view.sectionShown;
        settings.apply(QLatin1String(box));
        ASSERT_FALSE(second.userAreaWrites.empty());
        // The device receives the four digit characters without a closing zero: for "0003" the
        // bytes 48, 48, 48, 51.
        const std::vector<uint8_t> expected(written, written + 4);
        EXPECT_EQ(second.userAreaWrites.back(), expected);
        // Nothing more happens until the wait is over.
        EXPECT_TRUE(settings.busy());
        EXPECT_TRUE(settings.applyPending);
        EXPECT_EQ(view.sectionShown, shown);
        finishWait(1000);
        EXPECT_FALSE(settings.busy());
        EXPECT_EQ(view.sectionShown, shown + 1);
        EXPECT_EQ(settings.selectedInterfaceIndex, 2);
        EXPECT_TRUE(settings.hasSelection());
        EXPECT_EQ(settings.selectedSerialNumber, out.dmxDongleCollection[1]->mySerialNumber);
        EXPECT_EQ(settings.selectedUniverse, QByteArray(box).toInt());
        EXPECT_FALSE(settings.applyPending);
    }
    EXPECT_TRUE(t.prompts().messages.isEmpty());
}

TEST_F(InterfaceSettingsTest, FailedOrEmptyWriteIsReportedAndKeepsThePendingMark) {
    FakeFtdiDevice& d = attach("0001");
    out.clkCorvellDmxDongle_Click();
    ASSERT_TRUE(settings.choose(1));
    settings.universeStepped();
    // First the device itself reports an error. Then the status is good again, but its user area
    // of two bytes is too short for four digits. Both must give the message, and neither may start
    // a wait.
    d.userAreaWriteStatus = 12;
    settings.apply(QStringLiteral("4"));
    EXPECT_FALSE(settings.busy());
    d.userAreaWriteStatus = 0;
    d.userArea.resize(2);
    settings.apply(QStringLiteral("4"));
    ASSERT_EQ(t.prompts().messages.size(), 2);
    for (const QString& m : t.prompts().messages) EXPECT_TRUE(m.startsWith(" Error in DMX Universe Apply: ")) << m.toStdString();
    EXPECT_TRUE(settings.applyPending);
    // Without a selection there is nothing to write to.
    InterfaceSettings fresh;
    fresh.apply(QStringLiteral("4"));
    EXPECT_TRUE(t.prompts().messages.last().startsWith(" Error in DMX Universe Apply: "));
}

TEST_F(InterfaceSettingsTest, DetectClosesWaitsThenDetectsAndClearsTheSelection) {
    attach("0001");
    auto& midi = t.get().provide<ControlService>(std::make_unique<MidiLog>());
    out.clkCorvellDmxDongle_Click();
    ASSERT_TRUE(settings.choose(1));
    // Kept to show that the old interface is closed at once, and that the list later holds a
    // different one.
    const auto before = out.dmxDongleCollection[0];
    settings.detectAgain();
    EXPECT_FALSE(before->isOpen());
    EXPECT_FALSE(settings.hasSelection());
    EXPECT_EQ(settings.selectedInterfaceIndex, 0);
    // MIDI is reopened only when the wait has run out, together with the new detection.
    EXPECT_EQ(midi.reopened, 0);
    finishWait(500);
    EXPECT_EQ(out.dmxDongleCollection.size(), 1u);
    EXPECT_NE(out.dmxDongleCollection[0], before);
    EXPECT_EQ(midi.reopened, 1);
    // The timing editor needs an open, selected interface.
    EXPECT_FALSE(settings.timingInterface(nullptr));
    EXPECT_EQ(t.prompts().messages.last(), QStringLiteral(" No Hardware Detected: No interface is selected."));
    // Detection dropped the selection, so the interface must be chosen again before its position,
    // counted from 1, is handed out.
    ASSERT_TRUE(settings.choose(1));
    int32_t position = 0;
    EXPECT_TRUE(settings.timingInterface(&position));
    EXPECT_EQ(position, 1);
}

TEST_F(InterfaceSettingsTest, AChoiceMadeBeforeTheInterfacesChangedWritesToNone) {
    attach("0001");
    FakeFtdiDevice& second = attach("0002");
    out.clkCorvellDmxDongle_Click();
    ASSERT_TRUE(settings.choose(1));
    // The first one is unplugged and the interfaces are found again: the
    // second now stands at the position chosen for the first.
    fakeFtdi().devices.erase(fakeFtdi().devices.begin());
    out.clkCorvellDmxDongle_Click();
    ASSERT_EQ(settings.entries().size(), 1);
    // The selection belongs to the interface and not to its place in the list. If position 1 were
    // still honoured, the 7 would be written to the second device.
    EXPECT_FALSE(settings.hasSelection());
    settings.apply(QStringLiteral("7"));
    EXPECT_TRUE(second.userAreaWrites.empty());
    EXPECT_EQ(t.prompts().messages.last(), QStringLiteral(" Error in DMX Universe Apply: No interface is selected."));
    int32_t position = 0;
    EXPECT_FALSE(settings.timingInterface(&position));
}

TEST_F(InterfaceSettingsTest, ArtNetChoiceIsStored) {
    settings.setArtNet(true);
    // The setting is stored as the words True and False.
    EXPECT_EQ(settingsKeys::read(settingsKeys::artNetEnabled), QStringLiteral("True"));
    settings.setArtNet(false);
    EXPECT_EQ(settingsKeys::read(settingsKeys::artNetEnabled), QStringLiteral("False"));
    EXPECT_FALSE(out.artNetEnabled);
}

} // namespace
