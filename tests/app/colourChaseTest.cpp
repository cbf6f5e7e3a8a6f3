// The RGB editor, the strobe controller and fog on the running console,
// followed at a USB-to-DMX interface.

#include "app/console.h"
#include "effects/rgbChase.h"
#include "effects/ui/frmRGBEditor.h"
#include "profiles/ClsFixture.h"
#include "runningDesk.h"
#include "shell/services/patchService.h"
#include "shell/services/playbackService.h"
#include "shell/ui/Main.h"
#include "shell/ui/windowRegistry.h"
#include "show/showTestSupport.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace {

// The running console with an interface on universe 1 and playback 1 open.
struct Desk {
    QTemporaryDir dir;
    std::unique_ptr<console::Console> c;
    Shell* s = nullptr;
    FakeFtdiDevice* port = nullptr;

    Desk() {
        EXPECT_EQ(console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), dir.path()), QString());
        c = std::make_unique<console::Console>(dir.path(), runningDesk::scriptedServices());
        c->start();
        QApplication::processEvents();
        s = &c->shell();
        port = &runningDesk::attachInterface(*s);
    }
    FakePrompts& prompts() { return static_cast<FakePrompts&>(s->prompts()); }
    int level(int channel) const { return runningDesk::lastLevel(*port, channel); }
    QAction* menu(const char* caption) {
        Main& main = c->mainWindow();
        main.updateMenuStates();
        return main.menuEntry(QLatin1String(caption));
    }
};

} // namespace

TEST(ColourChase, FourColoursOnThreeLedFixturesStepAtTheInterface) {
    Desk d;
    Shell& s = *d.s;
    ChannelModel& m = s.state;
    patchFixtures(m, 1, QStringLiteral("LED"), {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")},
                  1, 3);
    m.lightClass(1).findColorGoboDimmerChannels();
    for (int f = 1; f <= 3; ++f) {
        m.fixtureStartChannel[size_t(f)] = int16_t(3 * f - 2);
        m.fixtureLightClass[size_t(f)] = 1;
        m.fixtureIsColourMixer[size_t(f)] = 1;
    }
    s.patch().layoutFixtures(1, m.fixtureCount, false);
    s.playback().clkAddPlaybackControl(1, false, true, false);
    m.currentPlayback = 1;
    s.patch().selectFixtures({1, 2, 3}, false);

    QAction* entry = d.menu("L.E.D. / RGB Editor");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    QApplication::processEvents();
    frmRGBEditor* editor = loadedForm<frmRGBEditor>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());

    const std::vector<int32_t> colours = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF}; // red, green, blue, yellow
    for (int32_t c : colours) {
        d.prompts().colours.push_back(c);
        editor->cmdAddColor->click();
    }
    ASSERT_EQ(editor->engine.colours, colours);
    editor->cmdCreateChase->click();
    EXPECT_EQ(editor->createMark(), frmRGBEditor::upToDate);
    EXPECT_EQ(s.playback().getMaxSteps(1), 8);
    EXPECT_TRUE(s.playback().getChaserFlag(1));

    // Saved to the palette: the profile and its 40 x 40 thumbnail.
    const QString profile = RgbChase::profileFolder() + QStringLiteral("/Club.YCP");
    d.prompts().files.push_back(profile);
    editor->clkSaveRGBProfile->trigger();
    QFile saved(profile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.size(), 4 * 32);
    EXPECT_EQ(QImage(RgbChase::thumbnailPath(profile)).size(), QSize(40, 40));

    // Played: the first fixture steps through the four colours at the port.
    std::set<std::tuple<int, int, int>> seen;
    for (int i = 0; i < 600 && seen.size() < 4; ++i) {
        runningDesk::runTicks(s, 1);
        const std::tuple<int, int, int> at{d.level(1), d.level(2), d.level(3)};
        for (int32_t c : colours)
            if (at == std::tuple<int, int, int>{c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}) seen.insert(at);
    }
    EXPECT_EQ(seen.size(), 4u) << "colours of the chase reached at the port";
}
