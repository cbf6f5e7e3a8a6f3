/*
 * Runs the output engine against fake interfaces, a fake Art-Net layer and a fake playback frame,
 * and checks what a tick sends and what the operator is shown. A test sets up the show state,
 * enumerates the interfaces with clkCorvellDmxDongle_Click, and then calls sendOutputFrame once
 * per tick. Enumeration has to come first, because a tick writes to the interfaces collected then.
 * An interface lost during a tick leaves the set there, but a rebuild is only marked and waits for
 * runPendingRebuild. The last tests cover the service interface, errors within a tick and the
 * copying of levels.
 */
#include "output/DmxOutput.h"
#include "output/sentFrameCopy.h"
#include "output/clsCorvellDongle.h"
#include "outputTestSupport.h"
#include "platform/privateProfile.h"
#include "shell/programVersion.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/playbackService.h"
#include "support/fakePlatform.h"

#include <gtest/gtest.h>

namespace {

// The playback frame as the output sees it: its refresh tick and caption.
struct FakeFrame : PlaybackService {
    std::vector<bool> tickSwitches; // every on/off of the refresh tick
    QStringList captions;
    void setRefreshTickEnabled(bool on) override { tickSwitches.push_back(on); }
    void setFrameCaption(const QString& text) override { captions.append(text); }
};

struct OutputTest : ::testing::Test {
    TestShell t;
    DmxOutput& out = shell().engine<DmxOutput>();
    FakeFrame& frame = shell().provide<PlaybackService>(std::make_unique<FakeFrame>());
    // Refers into frame, so it must be declared after it.
    std::vector<bool>& tickSwitches = frame.tickSwitches;
    // Gives an empty string while nothing has been shown, since back() on an empty list is not
    // allowed.
    QString frameCaption() const { return frame.captions.isEmpty() ? QString() : frame.captions.back(); }

    void twoUniverses() {
        shell().state.totalChannels = 1024;
        shell().state.resize(1024);
    }
    // The record must be in place before the enumeration, which reads the universe from it.
    FakeFtdiDevice& attachWithUniverse(const char* record) {
        FakeFtdiDevice& d = fakeFtdi().attach();
        setUniverseRecord(d, record);
        return d;
    }
    // The 512 slots of the last frame a device got.
    static std::vector<uint8_t> lastSlots(const FakeFtdiDevice& d) {
        const auto f = d.frames();
        if (f.empty()) return {};
        // Drops the three header bytes, so slot 1 of the universe is index 0. A device without
        // frames gives an empty vector.
        return {f.back().begin() + 3, f.back().end()};
    }
};

TEST_F(OutputTest, WithoutInterfacesTheEnumerationEndsAtOnce) {
    shell().state.showFileName = QStringLiteral("/shows/Club Night.YLC");
    out.clkCorvellDmxDongle_Click();
    // A missing device is not tried again: one failed open at index 0 ends the search.
    EXPECT_EQ(fakeFtdi().openCalls, std::vector<int>{0});
    EXPECT_TRUE(out.dmxDongleCollection.empty());
    EXPECT_FALSE(out.DMXDongle);
    EXPECT_EQ(out.mainCaption,
              QStringLiteral("VarnelDMX Software No DMX Output ") + programVersion::text() + " || Show Name: Club Night");
    // The refresh tick is off while the interfaces are enumerated and on again afterwards, even
    // when none was found.
    EXPECT_EQ(tickSwitches, (std::vector<bool>{false, true}));
    // The send stage still keeps its copy.
    shell().state.channelOutput[5] = 42;
    // With neither an interface nor Art-Net the tick still runs to its end and records the levels.
    out.sendOutputFrame();
    EXPECT_EQ(shell().state.channelLastSent[5], 42);
}

TEST_F(OutputTest, EachInterfaceSendsItsOwnUniverseInvertedAndClamped) {
    twoUniverses();
    FakeFtdiDevice& first = attachWithUniverse("0001");
    FakeFtdiDevice& second = attachWithUniverse("0002");
    out.clkCorvellDmxDongle_Click();
    ASSERT_EQ(out.dmxDongleCollection.size(), 2u);
    EXPECT_TRUE(out.DMXDongle);
    EXPECT_EQ(out.copyLength, 2048);
    EXPECT_TRUE(out.mainCaption.startsWith(QStringLiteral("VarnelDMX USB TO DMX Activated ")));

    auto& st = shell().state;
    // A ramp through all byte values, with the channels changed below as the exceptions.
    for (int ch = 1; ch <= 1024; ++ch) st.channelOutput[size_t(ch)] = ch % 256;
    st.channelOutput[2] = 300;  // out of range: the highest level
    st.channelOutput[3] = -5;   // the lowest
    st.channelInvert[513] = 1;  // 513 % 256 = 1, sent as 254
    st.channelInvert[3] = 1;    // clamped first, then inverted
    out.sendOutputFrame();

    // 512 is a multiple of 256, so the ramp is the same in both universes. What tells the frames
    // apart is the changed channels: slots 2 and 3 in the first, slot 1 in the second.
    std::vector<uint8_t> slots1(512), slots2(512);
    for (int k = 1; k <= 512; ++k) {
        slots1[size_t(k - 1)] = uint8_t(k % 256);
        slots2[size_t(k - 1)] = uint8_t((512 + k) % 256);
    }
    slots1[1] = 255;
    // Channel 3: -5 is clamped to 0 and inverted to 255.
    slots1[2] = 255;
    slots2[0] = 254;
    EXPECT_EQ(lastSlots(first), slots1);
    EXPECT_EQ(lastSlots(second), slots2);
    // The copy keeps the raw levels, so 300 and -5 stay as they are; clamping and inverting affect
    // only what is sent.
    EXPECT_EQ(st.channelLastSent, st.channelOutput);
    // After the tick this refers to the last interface written.
    EXPECT_EQ(out.currentDmxClass, out.dmxDongleCollection[1]);
}

TEST_F(OutputTest, TheCaptionNamesTheVersionAndTheShow) {
    // A path with backslashes must give the bare show name too, without folder or extension.
    shell().state.showFileName = QStringLiteral("C:\\Shows\\Friday.YLC");
    attachWithUniverse("0001");
    out.clkCorvellDmxDongle_Click();
    const QString caption =
        QStringLiteral("VarnelDMX USB TO DMX Activated ") + programVersion::text() + QStringLiteral(" || Show Name: Friday");
    EXPECT_EQ(out.mainCaption, caption);
    EXPECT_EQ(frameCaption(), caption); // shown as the status text too
}

// The caption tells which output runs: Art-Net without an interface is
// output too, and starting or stopping it after the enumeration rewrites
// the caption and the frame's status at once.
TEST_F(OutputTest, TheCaptionTellsTheOutputThatRuns) {
    shell().state.showFileName = QStringLiteral("/shows/Club Night.YLC");
    const QString tail = programVersion::text() + QStringLiteral(" || Show Name: Club Night");
    const QString none = QStringLiteral("VarnelDMX Software No DMX Output ") + tail;
    const QString artNet = QStringLiteral("VarnelDMX Software Art-Net Output ") + tail;

    out.startArtNet(); // before the first enumeration, as the start-up does
    ASSERT_TRUE(out.artNetEnabled);
    EXPECT_EQ(out.mainCaption, QString()) << "the enumeration names the show first";
    out.clkCorvellDmxDongle_Click();
    EXPECT_EQ(out.mainCaption, artNet);
    EXPECT_EQ(frameCaption(), artNet);

    out.stopArtnet();
    EXPECT_EQ(out.mainCaption, none);
    EXPECT_EQ(frameCaption(), none);
    out.startArtNet();
    EXPECT_EQ(out.mainCaption, artNet);
    EXPECT_EQ(frameCaption(), artNet);

    // An interface open: it is named, Art-Net or not.
    attachWithUniverse("0001");
    // A new interface gets into the caption only through another enumeration.
    out.clkCorvellDmxDongle_Click();
    const QString usb = QStringLiteral("VarnelDMX USB TO DMX Activated ") + tail;
    EXPECT_EQ(out.mainCaption, usb);
    // Stopping Art-Net rewrites the caption only where Art-Net was the output it named; with an
    // interface open the text stays.
    out.stopArtnet();
    EXPECT_EQ(out.mainCaption, usb);
}

TEST_F(OutputTest, AUniverseBeyondTheShowIsClampedToTheLast) {
    twoUniverses();
    // The record asks for universe 3, but the show has two, so the interface is moved to universe
    // 2 and its first slot is channel 513.
    FakeFtdiDevice& dev = attachWithUniverse("0003");
    out.clkCorvellDmxDongle_Click();
    ASSERT_EQ(out.dmxDongleCollection.size(), 1u);
    EXPECT_EQ(out.dmxDongleCollection[0]->myUniverseNumber, 2);
    shell().state.channelOutput[513] = 77;
    out.sendOutputFrame();
    EXPECT_EQ(lastSlots(dev)[0], 77);

    // The show shrinks to one universe: the interface follows at once.
    shell().state.totalChannels = 512;
    shell().state.resize(512);
    // No enumeration follows the shrink: the next tick already has to bring the interface back to
    // universe 1, whose first slot is channel 1.
    shell().state.channelOutput[1] = 9;
    out.sendOutputFrame();
    EXPECT_EQ(lastSlots(dev)[0], 9);
}

TEST_F(OutputTest, ChannelsTheArraysDoNotHoldYetGoOutAsZero) {
    // The channel count may run ahead of the arrays while a show is resized.
    auto& st = shell().state;
    // The arrays end at channel 600 while the count says 1536, so a tick that trusted the count
    // would read past them.
    st.resize(600);
    st.totalChannels = 1536;
    // Universe 2 starts at channel 513, so 600 - 512 = 88 of its slots have levels. Universe 3
    // starts at 1025 and has none.
    FakeFtdiDevice& partly = attachWithUniverse("0002");
    FakeFtdiDevice& beyond = attachWithUniverse("0003");
    out.clkCorvellDmxDongle_Click();
    ASSERT_EQ(out.dmxDongleCollection.size(), 2u);
    out.startArtNet();
    for (int ch = 513; ch <= 600; ++ch) st.channelOutput[size_t(ch)] = 9;
    out.sendOutputFrame();

    std::vector<uint8_t> expected(512, 0);
    std::fill(expected.begin(), expected.begin() + 88, 9);
    EXPECT_EQ(lastSlots(partly), expected);
    EXPECT_EQ(lastSlots(beyond), std::vector<uint8_t>(512, 0));
    ASSERT_EQ(fakeArtNet().sends.size(), 1u);
    // Art-Net is given only the channels the arrays hold, not zeros up to the channel count.
    EXPECT_EQ(fakeArtNet().sends[0].size(), 600u);
    EXPECT_EQ(fakeArtNet().sends[0][599], 9);
}

TEST_F(OutputTest, AnInterfaceInReadModeGetsNoFrames) {
    // Both interfaces have the same universe, so read mode is the only difference between them.
    FakeFtdiDevice& a = attachWithUniverse("0001");
    FakeFtdiDevice& b = attachWithUniverse("0001");
    out.clkCorvellDmxDongle_Click();
    out.dmxDongleCollection[0]->myReadMode = true;
    out.sendOutputFrame();
    out.sendOutputFrame();
    EXPECT_TRUE(a.frames().empty());
    EXPECT_EQ(b.frames().size(), 2u);
}

TEST_F(OutputTest, PlaybacksButtonCaptionFollowsTheCurrentPlaybackOnce) {
    // Records each caption and builds the name from the current playback, so the list shows both
    // when it was set and for which playback.
    struct PlaybacksButton : MainWindowService {
        QStringList captions;
        void setAllPlaybacksCaption(const QString& c) override { captions.append(c); }
        QString returnSequenceNameForCurrentChaser() override { return QStringLiteral("P%1").arg(shell().state.currentPlayback); }
    };
    const QStringList& captions = shell().provide<MainWindowService>(std::make_unique<PlaybacksButton>()).captions;
    out.sendOutputFrame(); // 0 -> 1
    out.sendOutputFrame();
    shell().state.currentPlayback = 2;
    out.sendOutputFrame();
    out.sendOutputFrame();
    // Four ticks but two captions: it is set when the current playback changes, not on each tick.
    EXPECT_EQ(captions, (QStringList{"P1", "P2"}));
}

TEST_F(OutputTest, ALostInterfaceLeavesWhileTheOthersKeepSendingEveryTick) {
    shell().state.totalChannels = 1536;
    shell().state.resize(1536);
    FakeFtdiDevice& first = attachWithUniverse("0001");
    FakeFtdiDevice& unplugged = attachWithUniverse("0002");
    FakeFtdiDevice& third = attachWithUniverse("0003");
    out.clkCorvellDmxDongle_Click();
    ASSERT_EQ(out.dmxDongleCollection.size(), 3u);
    // Cleared after the enumeration, so anything recorded from here on was caused by the ticks.
    tickSwitches.clear();
    frame.captions.clear();

    // More answers than there are ticks, so the interface can't recover during the test.
    unplugged.statusAnswers.assign(1000, ftStatus::ioError);
    unplugged.writeStatus = ftStatus::ioError;
    // Ten ticks past the error limit, so the loop also covers the time after the interface has
    // left the set.
    const int ticks = clsCorvellDongle::ioErrorLimit + 10;
    for (int i = 1; i <= ticks; ++i) {
        // Channels 1 and 1025 are the first slots of universes 1 and 3. A new value on each tick
        // shows that the frame is this tick's and not an old one.
        shell().state.channelOutput[1] = i;
        shell().state.channelOutput[1025] = i;
        out.sendOutputFrame();
        // The healthy two get this tick's frame, before and after the loss.
        ASSERT_EQ(first.frames().size(), size_t(i));
        ASSERT_EQ(third.frames().size(), size_t(i));
        EXPECT_EQ(lastSlots(first)[0], i);
        EXPECT_EQ(lastSlots(third)[0], i);
    }
    // Reported once; only the lost one left the set, nothing was re-enumerated
    // and the tick never stopped.
    EXPECT_EQ(frame.captions.filter(QStringLiteral("stopped answering")).size(), 1);
    // This text is kept for the loss of the last interface; here two are still working.
    EXPECT_TRUE(frame.captions.filter(QStringLiteral("Disconected")).isEmpty());
    ASSERT_EQ(out.dmxDongleCollection.size(), 2u);
    EXPECT_EQ(out.dmxDongleCollection[0]->myUniverseNumber, 1);
    EXPECT_EQ(out.dmxDongleCollection[1]->myUniverseNumber, 3);
    EXPECT_TRUE(out.DMXDongle);
    EXPECT_FALSE(out.rebuildPending());
    EXPECT_TRUE(tickSwitches.empty());
    // Three opens that succeed, and a fourth at index 3 that finds nothing and ends the search.
    EXPECT_EQ(fakeFtdi().openCalls.size(), 4u); // the first enumeration only
    EXPECT_EQ(shell().state.channelLastSent[1025], ticks);
}

TEST_F(OutputTest, WhenTheLastInterfaceIsLostTheSetIsRebuiltAfterTheTick) {
    FakeFtdiDevice& failing = attachWithUniverse("0001");
    out.clkCorvellDmxDongle_Click();
    // Exactly as many failures as it takes to pass the limit. After them the device answers
    // normally, so the rebuild below can open it again.
    failing.statusAnswers.assign(26, 4);
    for (int i = 0; i < 25; ++i) out.sendOutputFrame();
    EXPECT_FALSE(out.rebuildPending());

    tickSwitches.clear();
    shell().state.channelOutput[6] = 33;
    out.sendOutputFrame(); // the 26th I/O error
    // The tick that loses the interface still finishes and keeps its copy of the levels.
    EXPECT_EQ(shell().state.channelLastSent[6], 33);
    // Nothing was re-enumerated inside the tick.
    EXPECT_TRUE(out.dmxDongleCollection.empty());
    EXPECT_FALSE(out.DMXDongle);
    EXPECT_EQ(frameCaption(), QStringLiteral("Dmx to USB Interface Disconected, Please Check USB Cable"));
    EXPECT_TRUE(tickSwitches.empty());
    EXPECT_TRUE(out.rebuildPending());

    out.runPendingRebuild();
    // One open port, not two: the lost interface's port was closed before the device was opened
    // again.
    EXPECT_EQ(fakeFtdi().openPorts(), 1);
    ASSERT_EQ(out.dmxDongleCollection.size(), 1u);
    EXPECT_EQ(tickSwitches, (std::vector<bool>{false, true}));
    // The new object starts counting from 0. Carrying the old count over would have it dropped
    // again at its next error.
    EXPECT_EQ(out.dmxDongleCollection[0]->ioErrors(), 0); // a fresh object
}

TEST_F(OutputTest, ALostInterfaceIsRetriedABoundedNumberOfTimes) {
    FakeFtdiDevice& dev = attachWithUniverse("0001");
    out.clkCorvellDmxDongle_Click();
    dev.statusAnswers.assign(26, 4);
    for (int i = 0; i < 26; ++i) out.sendOutputFrame();
    ASSERT_TRUE(out.rebuildPending());
    fakeFtdi().devices.clear(); // unplugged
    int rounds = 0;
    // The cap of 100 only keeps the test from hanging if the engine never gave up.
    while (out.rebuildPending() && rounds < 100) {
        out.runPendingRebuild();
        ++rounds;
    }
    EXPECT_EQ(rounds, DmxOutput::maxRebuildAttempts);
    EXPECT_FALSE(out.rebuildPending());
    // Giving up must not leave the refresh tick off.
    EXPECT_EQ(tickSwitches.back(), true);
}

TEST_F(OutputTest, ADeviceThatWillNotOpenEndsTheEnumeration) {
    FakeFtdiDevice& busy = fakeFtdi().attach();
    // Ten refusals outlast the retries, so no attempt on this device succeeds.
    busy.openStatuses.assign(10, 3); // held by another program
    fakeFtdi().attach();
    out.clkCorvellDmxDongle_Click();
    // All the attempts go to index 0. The second device, which would open, is never tried, because
    // the enumeration ends at the first one that stays closed.
    EXPECT_EQ(fakeFtdi().openCalls, std::vector<int>(DmxOutput::openRetries, 0));
    EXPECT_TRUE(out.dmxDongleCollection.empty());
    EXPECT_EQ(tickSwitches, (std::vector<bool>{false, true}));
}

TEST_F(OutputTest, ReEnumerationClosesInterfacesStillHeldElsewhere) {
    attachWithUniverse("0001");
    out.clkCorvellDmxDongle_Click();
    // A second owner keeps the old object alive after it has left the collection. The port must
    // therefore be closed explicitly; leaving that to the destructor would keep the device open
    // and in the way of the new object.
    std::shared_ptr<clsCorvellDongle> heldByEditor = out.dmxDongleCollection[0];
    out.sendOutputFrame(); // currentDmxClass refers to it too
    out.clkCorvellDmxDongle_Click();
    ASSERT_EQ(out.dmxDongleCollection.size(), 1u);
    EXPECT_NE(out.dmxDongleCollection[0], heldByEditor);
    EXPECT_FALSE(heldByEditor->isOpen());
    EXPECT_TRUE(out.dmxDongleCollection[0]->isOpen());
}

TEST_F(OutputTest, ArtNetGetsEveryChannelInvertedAndClampedEachTick) {
    twoUniverses();
    out.startArtNet();
    ASSERT_TRUE(out.artNetEnabled);
    auto& st = shell().state;
    st.channelOutput[1] = 0;
    st.channelInvert[1] = 1;
    st.channelOutput[1024] = 999;
    st.channelOutput[513] = 40;
    out.sendOutputFrame();
    out.sendOutputFrame();
    FakeArtNetLayer& art = fakeArtNet();
    // 1024 channels in each of two ticks: every level is handed over again, changed or not.
    EXPECT_EQ(art.setCalls, 2048);
    ASSERT_EQ(art.sends.size(), 2u);
    EXPECT_EQ(art.modes, (std::vector<int32_t>{-1, -1}));
    ASSERT_EQ(art.sends[1].size(), 1024u);
    // The layer counts from 0: channel 1 is index 0, where 0 inverted gives 255, and channel 1024
    // is index 1023, where 999 is clamped to 255.
    EXPECT_EQ(art.sends[1][0], 255);
    EXPECT_EQ(art.sends[1][512], 40);
    EXPECT_EQ(art.sends[1][1023], 255);
    EXPECT_EQ(st.channelLastSent[1024], 999); // the copy is of channelOutput itself
}

TEST_F(OutputTest, ArtNetStart) {
    struct Case {
        int16_t status;
        QString error;
        bool enabled;
        QStringList messages;
    };
    // Art-Net counts as started for a status other than 0, negative ones included. A status of 0
    // leaves it off, with a message only when the layer gives an error text.
    const Case cases[] = {
        {261, {}, true, {"ArtNet Output Device Detected and Enabled"}},
        {-16, {}, true, {"ArtNet Output Device Detected and Enabled"}},
        {0, {}, false, {}},
        {0, "Address in use", false, {"Error setting up ArtNet Drivers: Address in use"}},
    };
    for (const Case& c : cases) {
        // A new shell for each case, so that calls and messages from the case before are not
        // counted. The engine is fetched after it for the same reason.
        TestShell fresh;
        DmxOutput& o = shell().engine<DmxOutput>();
        fakeArtNet().initStatus = c.status;
        fakeArtNet().error = c.error;
        o.startArtNet();
        EXPECT_EQ(o.artNetEnabled, c.enabled) << c.status;
        EXPECT_EQ(fresh.prompts().messages, c.messages) << c.status;
        // The address used when the settings name no target.
        EXPECT_EQ(fakeArtNet().initAddresses, QStringList{"2.255.255.255"});
        if (c.enabled) {
            EXPECT_EQ(fakeArtNet().pipes, (std::vector<std::pair<int, int>>{{0, 0}}));
            EXPECT_EQ(fakeArtNet().clears, 1);
        }
        // A tick with Art-Net off must not send anything through the layer.
        o.sendOutputFrame();
        EXPECT_EQ(fakeArtNet().sends.size(), c.enabled ? 1u : 0u);
    }
}

TEST_F(OutputTest, ArtNetFollowsTheSettingsFile) {
    out.startArtNetIfEnabled(); // no [ArtNet] section
    EXPECT_TRUE(fakeArtNet().initAddresses.isEmpty());
    EXPECT_FALSE(out.artNetEnabled);

    privateProfile::writeString(shell().iniFile(), "ArtNet", QString("Enabled"), QString("True"));
    privateProfile::writeString(shell().iniFile(), "ArtNet", QString("Target"), QString("127.0.0.1"));
    out.startArtNetIfEnabled();
    EXPECT_TRUE(out.artNetEnabled);
    // The stored target takes the place of the default. The list has one entry because the first
    // call, with nothing enabled, never got as far as the layer.
    EXPECT_EQ(fakeArtNet().initAddresses, QStringList{"127.0.0.1"});

    out.stopArtnet();
    EXPECT_FALSE(out.artNetEnabled);
    EXPECT_EQ(fakeArtNet().ends, 1);
    out.endArtNet(); // shutdown does not end it a second time
    EXPECT_EQ(fakeArtNet().ends, 1);

    // A failure while stopping is shown, and Art-Net keeps its state.
    out.startArtNet();
    fakeArtNet().failEnd = true;
    out.stopArtnet();
    // The layer could not be ended, so the engine goes on treating Art-Net as running.
    EXPECT_TRUE(out.artNetEnabled);
    EXPECT_EQ(t.prompts().messages.back(), QStringLiteral("Error setting up ArtNet Drivers: driver gone"));
}

TEST_F(OutputTest, RecordingSwitchesToInputAndStoppingRestoresOutput) {
    FakeFtdiDevice& a = attachWithUniverse("0001");
    FakeFtdiDevice& b = attachWithUniverse("0001");
    out.clkCorvellDmxDongle_Click();
    // Cleared so that the opens and tick switches below belong to startRecording alone.
    fakeFtdi().openCalls.clear();
    tickSwitches.clear();

    out.startRecording();
    EXPECT_TRUE(out.dmxRecordActive);
    // Recording opens the interfaces anew, just the two already known; there is no further probe
    // for a third as in an enumeration.
    EXPECT_EQ(fakeFtdi().openCalls, (std::vector<int>{0, 1}));
    // One pause per interface.
    EXPECT_EQ(fakeFtdi().sleeps, (std::vector<int>{2000, 2000}));
    EXPECT_EQ(a.writes.back(), bytes({0x03}));
    EXPECT_EQ(b.writes.back(), bytes({0x03}));
    // The refresh tick stops only for the switch and runs on while recording, when the interfaces
    // get no frames.
    EXPECT_EQ(tickSwitches, (std::vector<bool>{false, true}));
    out.sendOutputFrame();
    EXPECT_TRUE(a.frames().empty());
    EXPECT_TRUE(b.frames().empty());

    out.stopRecording();
    EXPECT_FALSE(out.dmxRecordActive);
    // The count of one below covers both phases: the tick during recording added nothing, and this
    // one reaches both interfaces again.
    out.sendOutputFrame();
    EXPECT_EQ(a.frames().size(), 1u);
    EXPECT_EQ(b.frames().size(), 1u);
}

} // namespace

namespace {
TEST(OutputService, TheShellReachesTheOutputThroughItsService) {
    TestShell t;
    fakeFtdi().attach();
    // A device is attached, but until the engine has been created the service answers that none is
    // open.
    EXPECT_FALSE(shell().output().dmxInterfaceOpen()); // not started: no output
    DmxOutput& out = shell().engine<DmxOutput>();
    // Fetched after the engine was created; from then on the service is the engine itself, as the
    // next check shows.
    OutputService& service = shell().output();
    ASSERT_EQ(&service, static_cast<OutputService*>(&out));
    EXPECT_FALSE(service.dmxInterfaceOpen());
    // Does the enumeration through the service: the collection is filled as it is by
    // clkCorvellDmxDongle_Click.
    service.openDmxInterfaces();
    EXPECT_EQ(out.dmxDongleCollection.size(), 1u);
    EXPECT_TRUE(service.dmxInterfaceOpen());
    out.startArtNet();
    EXPECT_TRUE(service.artNetRunning());
    service.endArtNet();
    EXPECT_FALSE(service.artNetRunning());
    EXPECT_EQ(fakeArtNet().ends, 1);
}
} // namespace

namespace {
TEST(OutputTickErrors, AFailureEndsThatTickAndIsReportedOnce) {
    TestShell t;
    // Provided before the engine starts, so the error text of a failing tick is recorded here.
    const QStringList& captions = shell().provide<PlaybackService>(std::make_unique<FakeFrame>()).captions;
    DmxOutput& out = shell().engine<DmxOutput>();
    out.startArtNet();
    fakeArtNet().failSends = true;
    shell().state.channelOutput[1] = 5;
    out.sendOutputFrame();
    out.sendOutputFrame();
    EXPECT_EQ(shell().state.channelLastSent[1], 0); // that tick's copy was skipped
    // Two ticks failed, but the text appears once; at tick speed a message for each failure would
    // flood the status line.
    EXPECT_EQ(captions, QStringList{"DMX output error: send buffer lost"});
    EXPECT_EQ(t.prompts().messages.size(), 1); // only Art-Net's start message: no box from the tick

    fakeArtNet().failSends = false;
    // The failure doesn't last: once sends work again, the next tick completes and catches up the
    // copy.
    out.sendOutputFrame();
    EXPECT_EQ(shell().state.channelLastSent[1], 5);
}
} // namespace

// The kept copy moves a universe at a time with a tail after the last whole
// one: every length, whole universes or not, arrives level for level and
// writes nothing past its end.
TEST(SentFrameCopy, CopiesEveryLevelOfAnyLengthAndNothingBeyond) {
    // Lengths around the 512 boundary: nothing, a tail alone, one whole universe, and whole
    // universes with a tail of one, as in 8193 = 16 * 512 + 1.
    for (const size_t count : {size_t(0), size_t(1), size_t(511), size_t(512), size_t(513), size_t(8193)}) {
        // One element more than is copied. Its -7 must survive, which shows that the copy stops at
        // count.
        std::vector<int32_t> from(count), to(count + 1, -7);
        // Values run from -200 to 799, outside a byte on both sides, so a copy that clamped or
        // narrowed the levels would be noticed.
        for (size_t k = 0; k < count; ++k) from[k] = int32_t(k * 37 % 1000) - 200;
        sentFrameCopy::copyLevels(to.data(), from.data(), count);
        EXPECT_TRUE(std::equal(from.begin(), from.end(), to.begin())) << count;
        EXPECT_EQ(to[count], -7) << count;
    }
}
