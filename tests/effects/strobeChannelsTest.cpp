// The strobe channel lists editor: the lists for the picked fixture, adding
// and removing channels, and the typed strobe range.

#include "console/consoleFakes.h"
#include "effects/ui/frmEditStrobeChannels.h"
#include "profiles/ClsFixture.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Fixture 1 at channel 5: dimmer, strobe (intensity), shutter (rate 10..200), strobe 2 (intensity).
// Fixture 2 at the show's last channel: one "shutter" channel.
struct ListsDesk {
    TestShell ts;
    FakeSelection& sel = ts.get().provide<PatchService>(std::make_unique<FakeSelection>());
    ChannelModel& m = ts.get().state;

    ListsDesk() {
        m.resize(512);
        m.totalChannels = 512;
        ClsFixture& p = m.lightClass(1);
        p.ChannelsUsed = 4;
        const char* types[] = {"dimmer", "strobe", "shutter", "strobe 2"};
        for (int c = 1; c <= 4; ++c) {
            p.setChannel_prop(c, QLatin1String(types[c - 1]));
            m.channelType[4 + c] = QLatin1String(types[c - 1]);
        }
        ClsFixture& q = m.lightClass(2);
        q.ChannelsUsed = 1;
        q.setChannel_prop(1, QStringLiteral("shutter"));
        m.channelType[512] = QStringLiteral("shutter");
        m.fixtureCount = 2;
        m.fixtureStartChannel[1] = 5;
        m.fixtureLightClass[1] = 1;
        m.fixtureStartChannel[2] = 512;
        m.fixtureLightClass[2] = 2;
        m.channelStrobeIntensityFlags[6] = 1;
        m.channelStrobeIntensityFlags[8] = 1;
        m.channelStrobeRateFlags[7] = 1;
        m.channelStrobeLow[7] = 10;
        m.channelStrobeHigh[7] = 200;
        m.channelStrobeRangeFlags[7] = 1;
        sel.current = 1;
    }
    static QStringList rows(const QListWidget* l) {
        QStringList r;
        for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
        return r;
    }
    static void key(QWidget* w, int k, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &release);
    }
    // A key let go in a text box (the text is set beforehand).
    static void keyUp(QWidget* w) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        QCoreApplication::sendEvent(w, &release);
    }
};

} // namespace

TEST(StrobeChannels, FillShowsThePickedFixturesStrobeChannels) {
    ListsDesk d;
    frmEditStrobeChannels& w = form<frmEditStrobeChannels>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Strobe Properties For Fixture"));
    EXPECT_EQ(ListsDesk::rows(w.lstStrobeRate), QStringList{QStringLiteral("shutter")});
    EXPECT_EQ(ListsDesk::rows(w.lstStrobeIntensity), (QStringList{QStringLiteral("strobe"), QStringLiteral("strobe 2")}));
    EXPECT_EQ(w.rateChannels, std::vector<int32_t>{7});
    EXPECT_EQ(w.intensityChannels, (std::vector<int32_t>{6, 8}));
    EXPECT_EQ(w.selectedRateChannel, 7);
    EXPECT_EQ(w.txtLow->text(), QStringLiteral("10"));
    EXPECT_EQ(w.txtHigh->text(), QStringLiteral("200"));
    // The add menus list every channel of the fixture with its number.
    ASSERT_EQ(w.rateMenu->actions().size(), 4);
    EXPECT_EQ(w.rateMenu->actions()[0]->text(), QStringLiteral("dimmer"));
    EXPECT_EQ(w.intensityMenu->actions()[3]->data().toInt(), 8);
}

TEST(StrobeChannels, TypedRangeTakesAValueFromOneTo255) {
    ListsDesk d;
    frmEditStrobeChannels& w = form<frmEditStrobeChannels>();
    struct Case {
        const char* text;
        int stored;
    };
    for (const Case c : {Case{"12.5", 12}, Case{"13.5", 14}, Case{"7xyz", 7}, Case{"0", 7}, Case{"256", 7},
                         Case{"letters", 7}, Case{"255", 255}}) {
        w.txtLow->setText(QLatin1String(c.text));
        ListsDesk::keyUp(w.txtLow);
        EXPECT_EQ(d.m.channelStrobeLow[7], c.stored) << c.text;
        EXPECT_EQ(w.txtLow->text(), QLatin1String(c.text)) << "the text stays as typed";
    }
    // Min. above Max. is accepted; Max. through its up-down.
    w.UpDown2->setValue(3);
    EXPECT_EQ(d.m.channelStrobeHigh[7], 3);
    // Raising Min. does not set the range flag (it is worked out at show load).
    d.m.channelStrobeRangeFlags[7] = 0;
    w.UpDown1->setValue(0);
    w.UpDown1->setValue(9);
    EXPECT_EQ(d.m.channelStrobeLow[7], 9);
    EXPECT_FALSE(d.m.channelStrobeRangeFlags[7]);
}

TEST(StrobeChannels, RemoveAndAddChannels) {
    ListsDesk d;
    frmEditStrobeChannels& w = form<frmEditStrobeChannels>();
    // Delete on the rate row: no rate channel, range 0 to 0, range flag cleared.
    w.lstStrobeRate->setCurrentRow(0);
    ListsDesk::key(w.lstStrobeRate, Qt::Key_Delete);
    EXPECT_EQ(w.lstStrobeRate->count(), 0);
    EXPECT_FALSE(d.m.channelStrobeRateFlags[7]);
    EXPECT_EQ(d.m.channelStrobeLow[7], 0);
    EXPECT_EQ(d.m.channelStrobeHigh[7], 0);
    EXPECT_FALSE(d.m.channelStrobeRangeFlags[7]);
    // Added back from the menu: a rate channel again, its range still 0 to 0.
    w.rateMenu->actions()[2]->trigger();
    EXPECT_TRUE(d.m.channelStrobeRateFlags[7]);
    EXPECT_EQ(ListsDesk::rows(w.lstStrobeRate), QStringList{QStringLiteral("shutter")});
    EXPECT_EQ(d.m.channelStrobeHigh[7], 0);

    // Removing the first of two intensity rows leaves the other.
    w.lstStrobeIntensity->setCurrentRow(0);
    ListsDesk::key(w.lstStrobeIntensity, Qt::Key_Delete);
    EXPECT_FALSE(d.m.channelStrobeIntensityFlags[6]);
    EXPECT_TRUE(d.m.channelStrobeIntensityFlags[8]);
    EXPECT_EQ(w.intensityChannels, std::vector<int32_t>{8});

    // Another fixture picked: the next key press in a list shows it; its channel is the show's last.
    d.sel.current = 2;
    ListsDesk::key(w.lstStrobeIntensity, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(w.rateMenu->actions().size(), 1);
    w.rateMenu->actions()[0]->trigger();
    EXPECT_TRUE(d.m.channelStrobeRateFlags[512]);
    w.rateRowSelected();
    w.UpDown2->setValue(250);
    EXPECT_EQ(d.m.channelStrobeHigh[512], 250);
}

TEST(StrobeChannels, NoFixturePickedSaysSoAndShowsNothing) {
    ListsDesk d;
    d.sel.current = 0;
    frmEditStrobeChannels& w = form<frmEditStrobeChannels>();
    EXPECT_EQ(w.lstStrobeRate->count(), 0);
    EXPECT_EQ(w.lstStrobeIntensity->count(), 0);
    ASSERT_FALSE(d.ts.prompts().messages.isEmpty());
    EXPECT_TRUE(d.ts.prompts().messages.last().startsWith(QStringLiteral("Error Displaying Strobe Channels: ")));
}

TEST(StrobeChannels, AFixtureWithoutAProfileShowsEmptyListsWithoutAMessage) {
    ListsDesk d;
    d.m.fixtureLightClass[1] = 0;
    frmEditStrobeChannels& w = form<frmEditStrobeChannels>();
    EXPECT_EQ(w.lstStrobeRate->count(), 0);
    EXPECT_EQ(w.lstStrobeIntensity->count(), 0);
    EXPECT_TRUE(w.cmdAddRate->menu()->actions().isEmpty());
    EXPECT_TRUE(d.ts.prompts().messages.isEmpty());
}
