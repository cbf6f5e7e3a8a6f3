// Buttons recorded in Programming Mode on a fresh show, then let go of by
// the programmer's Release: each button's face says whether its look is on
// stage, and a press lights the look of the button pressed. Two RGB pars
// patched from the Patch menu, coloured with the palette window's RGB
// swatches, each colour recorded with the band's REC on a playback of its
// own and saved with "Save Sequence As Button".

#include "app/console.h"
#include "runningDesk.h"
#include "console/console.h"
#include "console/ui/ConsoleBand.h"
#include "control/ui/frmAssignKeyboardShortcut.h"
#include "masters/ui/frmTop.h"
#include "patch/ui/NewWhat.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "programmer/colourPictures.h"
#include "programmer/ui/colourPicture.h"
#include "programmer/ui/paletteProgrammer.h"
#include "shell/services/controlService.h"
#include "shell/services/patchService.h"
#include "shell/services/presetsService.h"
#include "shortcuts/shortcutPages.h"
#include "shell/settingsKeys.h"
#include "shell/ui/windowRegistry.h"
#include "shortcuts/ui/frmSequenceShortcuts.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Colour {
    const char* name;
    int swatch; // of the RGB swatches
    std::array<int, 3> rgb;
};
const std::array<Colour, 3> colours = {{{"Warm", 3, {255, 153, 51}}, {"Green", 6, {0, 255, 0}}, {"Blue", 8, {0, 0, 255}}}};

class RecordingDesk {
public:
    explicit RecordingDesk(const QString& folder) {
        desk = runningDesk::startFresh(folder);
        port = &runningDesk::attachInterface(shell());
    }
    Shell& shell() { return desk->shell(); }
    FakePrompts& prompts() { return static_cast<FakePrompts&>(shell().prompts()); }
    void run(int ticks) { runningDesk::runTicks(shell(), ticks); }
    // Channels 1-6, the two pars.
    std::vector<int> wire() const {
        std::vector<int> out;
        for (int ch = 1; ch <= 6; ++ch) out.push_back(runningDesk::lastLevel(*port, ch));
        return out;
    }
    static std::vector<int> look(const Colour& c) { return {c.rgb[0], c.rgb[1], c.rgb[2], c.rgb[0], c.rgb[1], c.rgb[2]}; }
    QPushButton* button(const char* name) {
        const int32_t i = shell().engine<ShortcutPages>().buttonIndex(QLatin1String(name));
        frmSequenceShortcuts* pages = loadedForm<frmSequenceShortcuts>();
        return i > 0 && pages ? pages->pageButton(i) : nullptr;
    }
    std::string face(const char* name) {
        QPushButton* b = button(name);
        return b ? b->property("state").toString().toStdString() : "no button";
    }

    // Patches the pars, records the first `count` colours in Programming
    // Mode, each on a playback of its own (NEW Playback before the next),
    // lets them go with the programmer's Release and goes back to Playback
    // Mode; empty when every step went, else the one that failed.
    std::string recordAndRelease(size_t count) {
        Shell& s = shell();
        if (runningDesk::patchShipped(s, QStringLiteral("RGB Par.fix"), 1, 2) != 1) return "patch";
        prompts().messages.clear();
        band = ConsoleBand::shown();
        top = loadedForm<frmTop>();
        if (!band || !top) return "no band or top bar";
        top->cmdProgramingMode->click();
        QApplication::processEvents();
        frmPalettes* palette = loadedForm<frmPalettes>();
        if (!palette || !palette->isVisible()) return "no palette window";
        s.patch().selectFixtures({1, 2}, false);
        palette->tabButtons[0]->click(); // Color
        auto& live = *static_cast<PaletteProgrammer*>(dynamic_cast<PaletteWindowService&>(s.presets()).liveControls());
        live.btnChangeColorMode()->click(); // the RGB swatches
        ColourPicture& picture = *live.colourPicture();
        const QSize native = colourPictures::pictureSize(colourPictures::rgb);
        for (size_t k = 0; k < count; ++k) {
            if (k > 0) band->cmdCreateNew[0]->click(); // NEW Playback
            const int x = colourPictures::swatchLeft(colourPictures::rgb, colours[k].swatch) + colourPictures::swatchWidth / 2;
            runningDesk::click(&picture, QPoint(x * picture.width() / native.width(), 90 * picture.height() / native.height()));
            run(3);
            if (wire() != look(colours[k])) return std::string("the programmer's ") + colours[k].name;
            band->bt_store->click(); // REC
            if (!runningDesk::saveChangesAsButton(*band, QLatin1String(colours[k].name), 2)) return "save as button";
            run(3);
        }
        palette->release->click();
        run(3);
        top->cmdPlaybackMode->click();
        QApplication::processEvents();
        run(20);
        for (size_t k = 0; k < count; ++k)
            if (!button(colours[k].name)) return std::string("no button ") + colours[k].name;
        if (!prompts().messages.isEmpty()) return prompts().messages.join('|').toStdString();
        return {};
    }

    // Teaches the button its key through its menu, as the operator does.
    bool learnKey(const char* name, int qtKey, const QString& text) {
        runningDesk::chooseFromNextMenu(QStringLiteral("Assign/Delete  Keyboard Shortcut"));
        runningDesk::rightClick(button(name));
        frmAssignKeyboardShortcut* dialog = loadedForm<frmAssignKeyboardShortcut>();
        if (!dialog) return false;
        runningDesk::typeKey(dialog, qtKey, text);
        dialog->cmdSaveShortcut->click();
        QApplication::processEvents();
        return true;
    }

    std::unique_ptr<console::Desk> desk;
    FakeFtdiDevice* port = nullptr;
    ConsoleBand* band = nullptr;
    frmTop* top = nullptr;
};

} // namespace

// Three looks recorded and let go of, or one: every button reads off over
// the dark stage (all three read on, every channel at 0), and each press,
// by its key or with the mouse, lights that button's own look, its face on
// and the others off (Warm's key lit Green's look and turned Warm's face
// off; with one look recorded its first press turned it off and only the
// second lit it).
TEST(RecordedButtons, aLookTheProgrammersReleaseLetGoOfReadsOffAndItsPressLightsIt) {
    for (const size_t count : {size_t(3), size_t(1)}) {
        SCOPED_TRACE(std::to_string(count) + " looks recorded");
        QTemporaryDir dir;
        RecordingDesk d(dir.path());
        ASSERT_EQ(d.recordAndRelease(count), "");
        EXPECT_EQ(d.wire(), std::vector<int>(6, 0));
        for (size_t k = 0; k < count; ++k) EXPECT_EQ(d.face(colours[k].name), "off") << colours[k].name;

        ASSERT_TRUE(d.learnKey("Warm", Qt::Key_W, QStringLiteral("w")));
        frmSequenceShortcuts* pages = loadedForm<frmSequenceShortcuts>();
        ASSERT_NE(pages, nullptr);
        runningDesk::typeKey(pages, Qt::Key_W, QStringLiteral("w"));
        d.run(40);
        EXPECT_EQ(d.wire(), RecordingDesk::look(colours[0]));
        for (size_t k = 0; k < count; ++k) EXPECT_EQ(d.face(colours[k].name), k == 0 ? "on" : "off") << colours[k].name;
        // The others, one press each, on a page that releases the rest.
        for (size_t k = 1; k < count; ++k) {
            QPushButton* face = d.button(colours[k].name);
            runningDesk::click(face, QPoint(face->width() / 2, 3));
            d.run(60);
            EXPECT_EQ(d.wire(), RecordingDesk::look(colours[k])) << colours[k].name;
            EXPECT_EQ(d.face(colours[k].name), "on");
        }
    }
}

// The band's STOP takes a button's look off the stage: its face reads off
// (it stayed on with its look out), and its next press lights it again.
TEST(RecordedButtons, aButtonStoppedByTheBandReadsOffAndItsNextPressLightsIt) {
    QTemporaryDir dir;
    RecordingDesk d(dir.path());
    ASSERT_EQ(d.recordAndRelease(1), "");
    QPushButton* warm = d.button("Warm");
    runningDesk::click(warm, QPoint(warm->width() / 2, 3));
    d.run(40);
    ASSERT_EQ(d.wire(), RecordingDesk::look(colours[0]));
    ASSERT_EQ(d.face("Warm"), "on");
    d.band->BT_OFf->click();
    d.run(3);
    EXPECT_EQ(d.wire(), std::vector<int>(6, 0));
    EXPECT_EQ(d.face("Warm"), "off");
    runningDesk::click(warm, QPoint(warm->width() / 2, 3));
    d.run(40);
    EXPECT_EQ(d.wire(), RecordingDesk::look(colours[0]));
    EXPECT_EQ(d.face("Warm"), "on");
}


// "Save Sequence As Button" in Programming Mode: the band names the playback
// by the file it now holds (it read "Programmer - n"), and the web remote
// lists the new button, so that the phone's press of it presses it (the
// remote kept the page's old numbers: a button saved before another one
// moved that one's number, and its press on the phone pressed the button
// beside it).
TEST(RecordedButtons, aButtonSavedFromTheBandIsNamedOnTheBandAndPressedFromTheWebRemote) {
    QTemporaryDir dir;
    RecordingDesk d(dir.path());
    Shell& s = d.shell();
    settingsKeys::write(settingsKeys::webserverEnabled, QStringLiteral("True"));
    int32_t port = runningDesk::freeLoopbackPort();
    ASSERT_GT(port, 0);
    s.control().StartServer(port);
    ASSERT_EQ(d.recordAndRelease(3), "");
    const QString caption = ConsoleBand::engine()->run.allPlaybacksCaption;
    EXPECT_EQ(caption, QStringLiteral("%1 - Blue").arg(s.state.currentPlayback));
    // The remote's numbers as the phone reads them.
    const QByteArray data = runningDesk::httpGet(quint16(port), "/CGI/GETDATA.ASP");
    for (const Colour& c : colours) {
        const QByteArray shown = QByteArray("sCaption: \"") + c.name + "\"";
        EXPECT_TRUE(data.contains(shown)) << c.name << ": " << data.toStdString();
        const qsizetype at = data.indexOf(shown);
        const qsizetype key = at < 0 ? -1 : data.lastIndexOf("sButtonID: \"", at);
        ASSERT_GE(key, 0) << c.name;
        const QByteArray id = data.mid(key + 12, data.indexOf('"', key + 12) - key - 12);
        runningDesk::httpGet(quint16(port), "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonAction=Click&ButtonID=" + id);
        d.run(60);
        EXPECT_EQ(d.face(c.name), "on") << c.name;
        EXPECT_EQ(d.wire(), RecordingDesk::look(c)) << c.name;
    }
}
