/*
 * Runs the timing editor, the output monitor and the record window on fake interfaces and fake
 * timers, often calling their handlers directly, and checks what reaches the device, the engine or
 * the labels. Most timing tests share one loop: a fake interface answers the timing query, the
 * editor loads from it, a change is written as a block, and the fake stores that block for the
 * next query. A TestShell has to exist first, since devices, timers, prompts and show state are
 * reached through it.
 */
#include "output/DmxOutput.h"
#include "output/ui/Dmxrecord.h"
#include "output/clsCorvellDongle.h"
#include "output/ui/frmDmxOutDisplay.h"
#include "output/ui/frmDmxTiming.h"
#include "outputTestSupport.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// An interface whose firmware keeps the last timing block written and
// answers the timing query with it.
FakeFtdiDevice& timingInterface(std::vector<uint8_t> initialBlock) {
    FakeFtdiDevice& dev = fakeFtdi().attach();
    dev.replies[0x08] = std::move(initialBlock);
    dev.onWrite = [](FakeFtdiDevice& d, const std::vector<uint8_t>& w) {
        // A timing write is 11 bytes: command 9, eight timing bytes and two more. Only bytes 1 to
        // 8 are kept, which is the layout the query returns, so a write can be read back.
        if (w.size() == 11 && w[0] == 0x09) d.replies[0x08].assign(w.begin() + 1, w.begin() + 9);
    };
    return dev;
}

// Pass a mark() taken after the window has loaded to leave out earlier traffic; other commands are
// dropped by the same length and command test the fake uses.
std::vector<std::vector<uint8_t>> timingWrites(const FakeFtdiDevice& d, size_t from) {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& w : d.writesSince(from))
        if (w.size() == 11 && w[0] == 0x09) out.push_back(w);
    return out;
}

struct TimingEditorTest : ::testing::Test {
    TestShell t;
    std::shared_ptr<clsCorvellDongle> iface = std::make_shared<clsCorvellDongle>();
    std::unique_ptr<frmDmxTiming> open(FakeFtdiDevice&) {
        // Index 0 needs a device already attached; the unnamed parameter makes the caller show
        // that it has one.
        EXPECT_EQ(iface->openPort(0), 0);
        auto w = std::make_unique<frmDmxTiming>();
        w->myActivePort = 1; // the options window's row, counted from 1
        w->myInterfaceCls = iface;
        // Reads the timing through myInterfaceCls, so the interface has to be handed over before
        // this call.
        w->Form_Load();
        w->show();
        return w;
    }
};

TEST_F(TimingEditorTest, ShowsTheInterfacesTimes) {
    // Bytes 2 and 3 (counted from 0) hold 0x018E, which is 398 steps of 2 above the base of 1204:
    // 1204 + 796 = 2000. Byte 5 adds one step of 2 to the base of 20 and gives 22, and the last
    // byte is the inter-byte delay of 7 as it stands.
    FakeFtdiDevice& dev = timingInterface(bytes({0, 0, 0x01, 0x8E, 254, 1, 0, 7}));
    auto w = open(dev);
    EXPECT_EQ(w->windowTitle(), "DMX512 Timing ");
    EXPECT_EQ(w->txtStartCode->text(), "0");
    EXPECT_EQ(w->txtBreakToBreak->text(), "2000");
    EXPECT_EQ(w->txtBreakTime->text(), "174");
    EXPECT_EQ(w->txtMarkAfterBreak->text(), "22");
    EXPECT_EQ(w->txtInterByteDelay->text(), "7");
    EXPECT_FALSE(w->chkUseDefaults->isChecked());
    EXPECT_TRUE(iface->isOpen()); // the handed-over interface stays in use
    EXPECT_EQ(fakeFtdi().openCalls, std::vector<int>{0});
}

TEST_F(TimingEditorTest, StandardTimingShowsTheStandardWhileTheTimesStayStored) {
    // The leading 255 selects standard timing. The fields then show the base values, while the
    // interface and the device still hold 2000 and the other stored times.
    FakeFtdiDevice& dev = timingInterface(bytes({255, 0, 0x01, 0x8E, 254, 1, 0, 7}));
    auto w = open(dev);
    EXPECT_TRUE(w->chkUseDefaults->isChecked());
    EXPECT_EQ(w->txtBreakToBreak->text(), "1204");
    EXPECT_EQ(w->txtBreakTime->text(), "176");
    EXPECT_EQ(w->txtMarkAfterBreak->text(), "20");
    EXPECT_EQ(w->txtInterByteDelay->text(), "0");
    EXPECT_EQ(iface->myBreakToBreakTime, 2000);
    EXPECT_EQ(dev.replies[0x08], bytes({255, 0, 0x01, 0x8E, 254, 1, 0, 7}));
}

TEST_F(TimingEditorTest, FactoryInterByteSettings) {
    FakeFtdiDevice& dev = timingInterface(bytes({255, 0, 0x01, 0x8E, 254, 1, 0, 7}));
    auto w = open(dev);
    const size_t from = dev.mark();
    w->chkSetNewDefauts->setChecked(true);
    w->chkSetNewDefauts_Click();
    EXPECT_FALSE(w->chkUseDefaults->isChecked());
    const auto blocks = timingWrites(dev, from);
    ASSERT_EQ(blocks.size(), 1u);
    // One block ends standard timing (255 becomes 0), returns the stored offsets to zero and sets
    // the inter-byte delay to 20.
    EXPECT_EQ(blocks[0], bytes({9, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0x20}));
}

TEST_F(TimingEditorTest, ChangingAValueEndsStandardTiming) {
    FakeFtdiDevice& dev = timingInterface(bytes({255, 0, 0, 0, 0, 0, 0, 0}));
    auto w = open(dev);
    ASSERT_TRUE(w->chkUseDefaults->isChecked());
    const size_t from = dev.mark();
    w->udBreakTime->stepUp(); // 176 -> 177
    const auto blocks = timingWrites(dev, from);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0][1], 255); // first still standard
    EXPECT_EQ(blocks[1][1], 0);   // then the configured times
    EXPECT_FALSE(w->chkUseDefaults->isChecked());
    EXPECT_EQ(iface->myBreakTime, 176); // 177 rounds to the even unit and reads back as 176
    // The field shows the value read back from the interface, not the 177 that was stepped to.
    EXPECT_EQ(w->txtBreakTime->text(), "176");
}

TEST_F(TimingEditorTest, StartCodeMovesBetween0And255Only) {
    FakeFtdiDevice& dev = timingInterface(bytes({0, 0, 0, 0, 0, 0, 0, 0}));
    auto w = open(dev);
    w->udStartCode->stepUp();
    EXPECT_EQ(w->txtStartCode->text(), "255");
    EXPECT_EQ(iface->myStartCode, 255);
    const size_t from = dev.mark();
    w->udStartCode->stepUp(); // at the top: no change, nothing sent
    EXPECT_TRUE(timingWrites(dev, from).empty());
    w->udStartCode->stepDown();
    EXPECT_EQ(w->txtStartCode->text(), "0");
}

TEST_F(TimingEditorTest, TickingStandardTimingWritesTheFlagAndReloads) {
    FakeFtdiDevice& dev = timingInterface(bytes({0, 0, 0x01, 0x8E, 254, 1, 0, 7}));
    auto w = open(dev);
    const size_t from = dev.mark();
    w->chkUseDefaults->setChecked(true);
    w->chkUseDefaults_MouseUp();
    EXPECT_TRUE(iface->doNotUseConfigData);
    const auto blocks = timingWrites(dev, from);
    ASSERT_FALSE(blocks.empty());
    for (const auto& b : blocks) EXPECT_EQ(b[1], 255);
    EXPECT_TRUE(w->chkUseDefaults->isChecked());
    EXPECT_EQ(w->txtBreakToBreak->text(), "1204");
    EXPECT_EQ(iface->myBreakToBreakTime, 2000); // kept for later
}

TEST_F(TimingEditorTest, AnInterfaceThatDoesNotAnswerIsReportedAndKeepsItsTimes) {
    FakeFtdiDevice& dev = fakeFtdi().attach();
    ASSERT_EQ(iface->openPort(0), 0);
    // 180 differs from the base of 176, so the field proves that the interface's own value is
    // shown when no reply comes.
    iface->myBreakTime = 180;
    dev.stream = 0x11; // streaming input frames
    frmDmxTiming w;
    w.myInterfaceCls = iface;
    w.Form_Load();
    ASSERT_EQ(t.prompts().messages.size(), 1);
    EXPECT_TRUE(t.prompts().messages[0].startsWith("The DMX interface did not answer the timing query"));
    EXPECT_EQ(w.txtBreakTime->text(), "180");
}

TEST(OutputMonitor, ShowsLiveLevelsAndFollowsTheScrollBar) {
    TestShell t;
    auto& st = shell().state;
    st.channelOutput[1] = 17;
    st.channelOutput[100] = 200;
    st.channelOutput[150] = 3;
    st.channelInvert[1] = 1; // the monitor shows the level before inversion
    frmDmxOutDisplay w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "DMX Output");
    EXPECT_EQ(w.vscrDmxChannels->minimum(), 0);
    // The window has 100 places, so the highest offset is 512 - 100 = 412, which puts channel 512
    // on the last place.
    EXPECT_EQ(w.vscrDmxChannels->maximum(), 412);
    EXPECT_EQ(w.lblChannelNumber[1]->text(), "1");
    EXPECT_EQ(w.lblChannelNumber[100]->text(), "100");

    // The monitor creates one timer; being a fake, it is fired by hand, so the test decides when
    // levels refresh.
    ASSERT_EQ(t.timers().created.size(), 1u);
    FakeTickTimer& timer = *t.timers().created[0];
    EXPECT_EQ(timer.interval(), 50);
    timer.fire();
    EXPECT_EQ(w.lblDMXValue[1]->text(), "17");
    EXPECT_EQ(w.lblDMXValue[100]->text(), "200");

    // Place n stands for channel offset + n: with offset 50, place 100 is channel 150. The numbers
    // follow the scroll bar without a tick.
    w.vscrDmxChannels->setValue(50);
    EXPECT_EQ(w.lblChannelNumber[1]->text(), "51");
    EXPECT_EQ(w.lblChannelNumber[100]->text(), "150");
    timer.fire();
    EXPECT_EQ(w.lblDMXValue[100]->text(), "3");
    st.channelOutput[150] = 4;
    timer.fire();
    EXPECT_EQ(w.lblDMXValue[100]->text(), "4");

    w.vscrDmxChannels->setValue(412);
    EXPECT_EQ(w.lblChannelNumber[100]->text(), "512");

    // A show with more universes widens the range; one with fewer brings the
    // offset back inside.
    st.totalChannels = 1024;
    // The total and the storage change together before the next tick, which then sets the maximum
    // to 1024 - 100 = 924.
    st.resize(1024);
    timer.fire();
    EXPECT_EQ(w.vscrDmxChannels->maximum(), 924);
    w.vscrDmxChannels->setValue(900);
    st.totalChannels = 512;
    st.resize(512);
    // The tick lowers the maximum to 412, and the offset of 900 is pulled down with it.
    timer.fire();
    EXPECT_EQ(w.vscrDmxChannels->value(), 412);
    EXPECT_EQ(w.lblChannelNumber[100]->text(), "512");
}

TEST(OutputMonitor, LaysOutRowsOfThirteenPairs) {
    TestShell t;
    frmDmxOutDisplay w;
    w.show();
    QCoreApplication::processEvents();
    const auto value = [&](int i) { return w.lblDMXValue[size_t(i)]->geometry(); };
    const auto number = [&](int i) { return w.lblChannelNumber[size_t(i)]->geometry(); };
    // Every level stands above its own channel number, in one column.
    for (int i : {1, 2, 13, 14, 26, 27, 100}) {
        EXPECT_EQ(value(i).center().x(), number(i).center().x()) << i;
        EXPECT_LE(value(i).bottom(), number(i).top()) << i;
    }
    // Thirteen to a row: 13 ends the first row at the right, 14 starts the
    // next one under the numbers of the first, in the first column.
    struct Case {
        int left, right;
    };
    for (const Case& c : {Case{1, 2}, Case{2, 13}, Case{14, 26}})
        EXPECT_LT(value(c.left).right(), value(c.right).left()) << c.left << " " << c.right;
    // Place 14 is 13 + 1 and place 27 is 2 * 13 + 1, so both open a new row.
    EXPECT_EQ(value(14).x(), value(1).x());
    EXPECT_LT(number(1).bottom(), value(14).top());
    EXPECT_EQ(value(27).x(), value(1).x());
    EXPECT_FALSE(w.lblDMXValue[0]->isVisible()); // the template stays out of sight
    // The scroll bar sits right of every channel.
    EXPECT_LT(value(13).right(), w.vscrDmxChannels->geometry().left());
}

TEST(OutputWindows, ClosingUnloadsAndTheNextUseStartsAfresh) {
    TestShell t;
    auto& monitor = form<frmDmxOutDisplay>();
    monitor.show();
    monitor.vscrDmxChannels->setValue(50);
    monitor.close();
    // The unload started by close() completes when events run; the monitor reference must not be
    // used after this.
    QCoreApplication::processEvents();
    EXPECT_EQ(loadedForm<frmDmxOutDisplay>(), nullptr);
    EXPECT_EQ(form<frmDmxOutDisplay>().vscrDmxChannels->value(), 0);

    // The timing editor lets go of its interface.
    auto iface = std::make_shared<clsCorvellDongle>();
    auto& editor = form<frmDmxTiming>();
    editor.myInterfaceCls = iface;
    editor.show();
    editor.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(loadedForm<frmDmxTiming>(), nullptr);
    EXPECT_EQ(iface.use_count(), 1);

    // Shown again before the unload came round: it stays loaded.
    auto& again = form<frmDmxOutDisplay>();
    again.show();
    again.close();
    // The second show() comes before events run and withdraws the pending unload, so the reference
    // stays valid and the same object is still registered.
    again.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(loadedForm<frmDmxOutDisplay>(), &again);
}

TEST(RecordWindow, OffsetsKeepTheRangeInsideTheShow) {
    TestShell t;
    shell().state.totalChannels = 1024;
    shell().state.resize(1024);
    Dmxrecord w;
    w.Text1[0]->setText("20");
    w.Text1_Change(0);
    w.Text1[1]->setText("30");
    w.Text1_Change(1);
    DmxOutput& out = shell().engine<DmxOutput>();
    EXPECT_EQ(out.dmxRecordStartChannel, 20);
    EXPECT_EQ(out.dmxRecordStopChannel, 30);
    // Start 20 can move down by 0 to 19 channels, giving 20 entries, and stop 30 can move up by 1
    // to 994 until it reaches 1024.
    ASSERT_EQ(w.offsetlist->count(), 20 + 994);
    EXPECT_EQ(w.offsetlist->item(0)->text(), "0");
    EXPECT_EQ(w.offsetlist->item(19)->text(), "-19");
    EXPECT_EQ(w.offsetlist->item(20)->text(), "1");
    EXPECT_EQ(w.offsetlist->item(20 + 993)->text(), "994");

    w.offsetlist->setCurrentRow(19);
    EXPECT_EQ(out.dmxRecordOffset, -19);
    EXPECT_EQ(w.Label1[4]->text(), "1");

    // Ignored: a stop channel not above the start, or beyond 512.
    for (const char* text : {"20", "513", "0"}) {
        w.Text1[1]->setText(text);
        w.Text1_Change(1);
        EXPECT_EQ(out.dmxRecordStopChannel, 30) << text;
    }
    // Numbers out of range are dropped without a prompt, unlike text that is no number.
    EXPECT_TRUE(t.prompts().messages.isEmpty());
    // Text that is no number, an emptied field too, is said and changes nothing.
    for (const char* text : {"abc", ""}) {
        t.prompts().messages.clear();
        w.Text1[0]->setText(text);
        w.Text1_Change(0);
        EXPECT_EQ(t.prompts().messages, QStringList{"Please Enter a valid Channel Number"}) << text;
        EXPECT_EQ(out.dmxRecordStartChannel, 20) << text;
    }
}

TEST(RecordWindow, StartAndStopRecording) {
    TestShell t;
    FakeFtdiDevice& a = fakeFtdi().attach();
    DmxOutput& out = shell().engine<DmxOutput>();
    // Needs the device attached beforehand; afterwards dmxDongleCollection holds the interface
    // that recording switches to read mode.
    out.clkCorvellDmxDongle_Click();
    Dmxrecord w;
    w.Command1_MouseDown();
    EXPECT_EQ(w.Command1->text(), "Stop Recording");
    EXPECT_TRUE(out.dmxRecordActive);
    EXPECT_TRUE(out.dmxDongleCollection[0]->myReadMode);
    // Typing a channel while recording stops it first.
    w.Text1[0]->setText("5");
    w.Text1_Change(0);
    EXPECT_FALSE(out.dmxRecordActive);
    EXPECT_EQ(w.Command1->text(), "Start Recording");
    out.sendOutputFrame();
    // Exactly one frame in all: output goes out again once recording has stopped.
    EXPECT_EQ(a.frames().size(), 1u);
}

} // namespace
