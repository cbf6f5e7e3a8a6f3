// The palette window on the offscreen platform: the pages of the tabs, the
// presets that apply to the selection, a press that recalls, a button
// dragged to a place it keeps, and its layout at two font sizes.

#include "presetDesk.h"
#include "platform/safeFile.h"
#include "presets/ui/frmAddPreset.h"
#include "presets/presetFile.h"

#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteLiveControls.h"
#include "presets/ui/paletteWindowService.h"
#include "shell/services/controlService.h"
#include "shell/ui/windowRegistry.h"
#include "support/heapWatch.h"
#include "support/layoutCheck.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <gtest/gtest.h>

using namespace presetTest;

namespace {

struct Masters : MastersService {
    bool programingMode() override { return true; }
};

// Two RGB pars (1, 2) and a spot with a colour wheel (3), their palettes
// generated, and the palette window's service in place.
struct PaletteDesk : Desk {
    // Replaces the plain engine of Desk (whose `presets` and `engine` are not used here).
    PaletteWindowService& service = ts.get().provide<PresetsService>(std::make_unique<PaletteWindowService>());
    PaletteDesk() {
        ts.get().provide<MastersService>(std::make_unique<Masters>());
        profile(1, {{"red", {}}, {"green", {}}, {"blue", {}}});
        profile(2, {{"dimmer", {}}, {"color", {{"255", 0, 9}, {"16711680", 10, 19}, {"Deep Green", 20, 29}}}});
        patch(1, 1, 1);
        patch(2, 4, 1);
        patch(3, 10, 2);
        service.regeneratePalettes();
    }
    frmPalettes& window() {
        service.showPalettes();
        return *service.loadedWindow();
    }
    std::vector<QString> shown(frmPalettes& w) {
        std::vector<QString> out;
        for (size_t i = 0; i < w.presetButtons.size(); ++i)
            if (w.presetButtons[i]->isVisible()) out.push_back(w.model[i].presetName);
        return out;
    }
};

} // namespace

TEST(PaletteWindow, TheColorPageShowsOnlyThePresetsThatApplyToTheSelection) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    EXPECT_EQ(w.windowTitle(), "Control Palette");
    EXPECT_EQ(w.markedTab(), 0);
    EXPECT_EQ(w.paletteCurrentlyActive, "Color");
    EXPECT_TRUE(d.shown(w).empty()) << "nothing selected";

    d.select({1, 2});
    d.service.refreshButtons();
    EXPECT_EQ(d.shown(w), (std::vector<QString>{"16711680", "255"})) << "colour numbers suit the RGB pars";
    d.select({3});
    d.service.refreshButtons();
    EXPECT_EQ(d.shown(w).size(), 3u);
    d.select({1, 3});
    d.service.refreshButtons();
    EXPECT_EQ(d.shown(w), (std::vector<QString>{"16711680", "255"}));

    // Other tabs mark themselves; pages not built yet stay empty.
    w.tabButtons[1]->click();
    EXPECT_EQ(w.markedTab(), 1);
    EXPECT_EQ(w.paletteCurrentlyActive, "Gobo");
    EXPECT_EQ(d.service.myPaletteCls.currentTypeName, "Gobo");
    w.tabButtons[8]->click();
    EXPECT_EQ(w.paletteCurrentlyActive, "Groups");
    EXPECT_TRUE(w.presetButtons.empty());
}

// The release buttons say whether a fixture is selected, on every page.
TEST(PaletteWindow, TheReleaseButtonsDarkenWithoutASelection) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    auto colours = [&w] {
        QStringList out;
        for (const QPushButton* b : {w.release, w.btnReleaseToInit})
            out << b->palette().color(QPalette::Button).name();
        return out;
    };
    for (const int tab : {0, 8, 11}) {
        SCOPED_TRACE(tab);
        w.tabButtons[size_t(tab)]->click();
        d.select({3});
        d.service.refreshButtons();
        w.ensurePolished();
        EXPECT_EQ(colours(), (QStringList{"#000040", "#000040"}));
        d.select({});
        d.service.refreshButtons();
        EXPECT_EQ(colours(), (QStringList{"#404040", "#404040"}));
    }
}

// A preset file damaged after its page was built: its fine-adjust range
// cannot be read, so the press says why and goes no further (no slider over
// a range it could not read, nothing recalled).
TEST(PaletteWindow, APressOnAPresetWhoseFileCannotBeReadSaysSoAndRecallsNothing) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    d.select({1, 2});
    d.service.refreshButtons();
    ASSERT_EQ(d.shown(w).front(), "16711680");
    ASSERT_TRUE(writeWholeFile(d.presetFile(QStringLiteral("Color"), QStringLiteral("16711680")), "short"));
    d.ts.prompts().messages.clear();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w.presetButtons[0], &press);
    ASSERT_EQ(d.ts.prompts().messages.size(), 1) << d.ts.prompts().messages.join(" | ").toStdString();
    EXPECT_TRUE(d.ts.prompts().messages[0].startsWith("Error in Preset : ")) << d.ts.prompts().messages[0].toStdString();
    EXPECT_FALSE(w.vsldrAdjust->isVisible());
    EXPECT_EQ(d.level(3), 0);
    EXPECT_EQ(d.level(6), 0);
}

TEST(PaletteWindow, APressRecallsThePresetAndItsFrameTurnsGreenForTheStep) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    d.select({1, 2});
    d.service.refreshButtons();
    ASSERT_EQ(d.shown(w).front(), "16711680");
    d.playbacks.current[1] = 1;
    d.playbacks.steps[1] = 1;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w.presetButtons[0], &press);
    EXPECT_EQ(d.level(3), 255);
    EXPECT_EQ(d.level(6), 255);
    EXPECT_EQ(d.level(1), 0);
    EXPECT_EQ(w.lastPresetIndex, 1);
    EXPECT_TRUE(w.lastPresetPath.endsWith("/Color/16711680.USF"));
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w.presetButtons[0], &up);
    EXPECT_EQ(w.presetButtons[0]->borderColour(), 0xFF00);
    EXPECT_EQ(w.presetButtons[0]->borderWidth(), 4);
    EXPECT_EQ(w.presetButtons[1]->borderColour(), 0x80FF);
    // The fine adjust stands under the pressed button.
    EXPECT_TRUE(w.vsldrAdjust->isVisible());
    // The frames are checked again at every step change: one already right
    // is not set again.
    RepolishCounter counter;
    for (int i = 0; i < 5; ++i) w.updateCurrentActivePalettePreset();
    EXPECT_EQ(counter.count, 0) << "re-polished: " << counter.widgets().toStdString();
    EXPECT_EQ(w.presetButtons[0]->borderColour(), 0xFF00);
    EXPECT_EQ(w.presetButtons[1]->borderColour(), 0x80FF);
}

TEST(PaletteWindow, ADraggedButtonKeepsItsSnappedPlaceAfterTheWindowIsLoadedAgain) {
    PaletteDesk d;
    d.select({1, 2});
    {
        frmPalettes& w = d.window();
        d.service.refreshButtons();
        w.lastPresetIndex = 2;
        w.clkMovePresetPosition_Click();
        EXPECT_TRUE(w.presetButtons[0]->testAttribute(Qt::WA_TransparentForMouseEvents));
        w.pageMouseMove(3000, 4340);
        w.Form_MouseDown(Qt::LeftButton, 10, QPoint());
        EXPECT_EQ(w.presetButtons[1]->leftTwips(), 3024);
        EXPECT_EQ(w.presetButtons[1]->topTwips(), 4320);
        EXPECT_EQ(w.movingPresetIndex, 0);
    }
    unloadForm<frmPalettes>();
    frmPalettes& again = d.window();
    EXPECT_EQ(again.presetButtons[1]->leftTwips(), 3024);
    EXPECT_EQ(again.presetButtons[1]->topTwips(), 4320);

    d.ts.prompts().answers = {msgBox::OK};
    again.clkResetPresetPositions_Click();
    EXPECT_NE(again.presetButtons[1]->leftTwips(), 3024);
}

// A press on the bare window: the right button offers the fixture groups,
// the left one in the window's bottom fifth the fixture list; neither on
// the Live tab. A left press during a move ends the move instead, while a
// right press leaves it going.
TEST(PaletteWindow, ThePressesOnTheBareWindowOfferTheGroupsAndTheFixtureList) {
    class FixtureListPopups final : public PaletteLiveControls {
    public:
        void attach(frmPalettes&) override {}
        void detach(frmPalettes&) override {}
        void showFaders() override {}
        void pageCleared() override {}
        void pageBuilt() override {}
        void selectionChanged() override {}
        void updateDMXValueDisplay(bool) override {}
        void wingEncoderStep(int, int, bool) override {}
        void wingWheelKey(int, int) override {}
        void labelWingFaderBank(int) override {}
        JoystickKey wingJoystickKey(int) override { return JoystickKey::notMine; }
        void popupFixtureList(const QPoint& at) override { popups.push_back(at); }
        std::vector<QPoint> popups;
    };
    PaletteDesk d;
    auto owned = std::make_unique<FixtureListPopups>();
    FixtureListPopups& live = *owned;
    d.service.setLiveControls(std::move(owned));
    d.select({1, 2});
    frmPalettes& w = d.window();
    w.resize(600, 400);
    w.show();
    const auto press = [&](QWidget* on, Qt::MouseButton button, int windowY) {
        const QPoint at = on->mapFrom(&w, QPoint(5, windowY));
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), QPointF(on->mapToGlobal(at)), button, button,
                      Qt::NoModifier);
        QApplication::sendEvent(on, &e);
    };
    press(w.page, Qt::LeftButton, w.page->mapTo(&w, QPoint(0, 5)).y());
    EXPECT_TRUE(live.popups.empty()) << "high on the window";
    press(&w, Qt::LeftButton, 390);
    ASSERT_EQ(live.popups.size(), 1u) << "the bottom fifth";
    EXPECT_EQ(live.popups[0], w.mapToGlobal(QPoint(5, 390)));
    press(&w, Qt::LeftButton, 310);
    EXPECT_EQ(live.popups.size(), 1u) << "above the bottom fifth";
    press(w.page, Qt::RightButton, w.page->mapTo(&w, QPoint(0, 5)).y());
    EXPECT_EQ(d.layout.groupMenus, 1);

    // A move: the left press ends it, the right one offers the groups.
    w.lastPresetIndex = 2;
    w.clkMovePresetPosition_Click();
    press(&w, Qt::RightButton, 390);
    EXPECT_EQ(d.layout.groupMenus, 2);
    EXPECT_EQ(w.movingPresetIndex, 2);
    press(&w, Qt::LeftButton, 390);
    EXPECT_EQ(w.movingPresetIndex, 0);
    EXPECT_EQ(live.popups.size(), 1u);

    w.cmdMisc4_Click(); // the Live tab
    press(&w, Qt::LeftButton, 390);
    press(&w, Qt::RightButton, 390);
    EXPECT_EQ(live.popups.size(), 1u);
    EXPECT_EQ(d.layout.groupMenus, 2);
}

// A preset whose face is a picture takes a press as a picture: its recall
// alone, with no fine adjust and nothing for a middle button, while the
// wing's key presses it as a label, fine adjust and all. A right press on
// the create-new picture shows the preset menu first and opens the Add
// Preset dialog once that menu has closed.
TEST(PaletteWindow, APictureFaceTakesThePicturesPressAndTheCreateNewButtonItsMenuFirst) {
    PaletteDesk d;
    const QString file = d.presetFile("Color", "Deep Green");
    std::optional<presetFile::PresetData> preset = presetFile::readFile(file);
    ASSERT_TRUE(preset);
    preset->trailer.visualDescription = QStringLiteral("spot.bmp");
    ASSERT_TRUE(safeFile::writeWhole(file, presetFile::encode(*preset)));
    QDir().mkpath(d.ts.folder() + "/images");
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(d.ts.folder() + "/images/spot.bmp"));
    d.select({3});
    frmPalettes& w = d.window();
    w.resize(700, 500);
    w.show();
    d.service.refreshButtons();
    int index = 0;
    for (size_t i = 0; i < w.model.size(); ++i)
        if (w.model[i].presetName == "Deep Green") index = int(i) + 1;
    ASSERT_GT(index, 0);
    PaletteButton* button = w.presetButtons[size_t(index) - 1];
    ASSERT_TRUE(button->showsPicture());
    const auto mouse = [](QWidget* on, Qt::MouseButton b) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), b, b, Qt::NoModifier);
        QApplication::sendEvent(on, &e);
    };
    mouse(button, Qt::MiddleButton);
    EXPECT_EQ(d.level(11), 0) << "a middle press on a picture does nothing";
    mouse(button, Qt::LeftButton);
    EXPECT_EQ(d.level(11), 20) << "recalled";
    EXPECT_FALSE(w.vsldrAdjust->isVisible()) << "no fine adjust for a picture's press";
    EXPECT_EQ(w.lastPresetIndex, index);
    w.imgProperty_MouseDown(index, Qt::LeftButton, Qt::NoModifier); // the wing's key
    EXPECT_TRUE(w.vsldrAdjust->isVisible());

    bool shown = false, addedBefore = true;
    whileMenuOpen(w.clkPresetMenuButton, [&] {
        shown = true;
        addedBefore = loadedForm<frmAddPreset>() != nullptr;
        w.clkPresetMenuButton->hide();
    });
    mouse(w.createNew, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_EQ(w.lastPresetIndex, 0);
    EXPECT_FALSE(addedBefore) << "not before the menu has closed";
    EXPECT_EQ(loadedForm<frmAddPreset>(), nullptr) << "the menu closed without a choice leaves everything as it was";
    // A choice made there (Delete Preset, on no preset: nothing) runs, then
    // the create-new action.
    QAction* del = w.clkPresetMenuButton->actions().at(0);
    ASSERT_EQ(del->text(), "Delete Preset");
    whileMenuOpen(w.clkPresetMenuButton, [&] { chooseInMenu(w.clkPresetMenuButton, del); });
    mouse(w.createNew, Qt::RightButton);
    QApplication::processEvents();
    frmAddPreset* add = loadedForm<frmAddPreset>();
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isVisible());
}

TEST(PaletteWindow, RenamedUserTabAndRegenerationQuestion) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    w.clickedTabName = QStringLiteral("cmdMisc3");
    d.ts.prompts().inputs = {QStringLiteral("Spots")};
    w.clkRenameTab_Click();
    EXPECT_EQ(w.tabButtons[14]->text(), "Spots");
    unloadForm<frmPalettes>();
    EXPECT_EQ(d.window().tabButtons[14]->text(), "Spots");

    const QString red = d.presetFile("Color", "255");
    d.ts.prompts().answers = {msgBox::Cancel};
    d.window().clkCreatePalettesFiles_Click();
    EXPECT_TRUE(QFileInfo::exists(red));
    QFile::remove(red);
    d.ts.prompts().answers = {msgBox::No};
    d.window().clkCreatePalettesFiles_Click();
    EXPECT_TRUE(QFileInfo::exists(red));
    EXPECT_EQ(d.window().markedTab(), 0);

    // Yes deletes every preset, the operator's own among them, and generates
    // them again from the profiles; the Color page is shown again.
    const QString own = d.presetFile("Color", "Mine");
    ASSERT_TRUE(QFile::copy(red, own));
    d.window().openTab(1);
    ASSERT_EQ(d.window().markedTab(), 1);
    d.ts.prompts().answers = {msgBox::Yes};
    d.window().clkCreatePalettesFiles_Click();
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(red));
    EXPECT_EQ(d.window().markedTab(), 0);
}

// The Joystick tab's right press offers the tab menu without opening the
// page, and Rename Tab then acts on that tab.
TEST(PaletteWindow, TheJoysticksRightPressOffersTheTabMenuAndRenamesThatTab) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    w.openTab(0);
    QPushButton* joystick = w.tabButtons[12];
    const QPoint middle(joystick->width() / 2, joystick->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, middle, joystick->mapToGlobal(middle), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(joystick, &press);
    EXPECT_EQ(w.clickedTabName, "cmdMisc1");
    EXPECT_TRUE(w.clkTabMenu->isVisible());
    EXPECT_EQ(w.markedTab(), 0) << "a right press opens no page";
    w.clkTabMenu->hide();
    d.ts.prompts().inputs = {QStringLiteral("Moves")};
    w.clkRenameTab_Click();
    EXPECT_EQ(joystick->text(), "Moves");
    EXPECT_EQ(w.tabButtons[14]->text(), "Misc 3") << "the user tab keeps its caption";
}

TEST(PaletteWindow, LayoutHoldsAtNineAndFourteenPoints) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    d.select({3});
    d.service.refreshButtons();
    for (const int size : {9, 14})
        EXPECT_TRUE(layoutCheck::problemsAtFontSize(w, size).isEmpty())
            << size << ": " << layoutCheck::problemsAtFontSize(w, size).join('\n').toStdString();
}

namespace {

// A wing attached: every lamp sent is recorded as "90 11 7F".
struct Wing : ControlService {
    bool controlWingAttached() override { return true; }
    void sendWingNoteOn(int32_t c, int32_t n, int32_t v) override { lamp(0x90 + c, n, v); }
    void sendWingNoteOff(int32_t c, int32_t n, int32_t v) override { lamp(0x80 + c, n, v); }
    bool midiValueChanged(const QString&) override { return false; }
    void lamp(int32_t s, int32_t n, int32_t v) {
        lamps << QStringLiteral("%1 %2 %3").arg(s, 2, 16, QLatin1Char('0')).arg(n, 2, 16, QLatin1Char('0')).arg(v, 2, 16, QLatin1Char('0')).toUpper();
    }
    QStringList lamps;
};

} // namespace

TEST(PaletteWindow, TheWingsPadKeysRecallTheShownPresetsAndLightForThem) {
    PaletteDesk d;
    Wing& wing = d.ts.get().provide<ControlService>(std::make_unique<Wing>());
    frmPalettes& w = d.window();
    d.select({1, 2});
    wing.lamps.clear();
    d.service.refreshButtons();
    // Two presets shown: pads 1 and 2 lit on channel 2, the other fourteen dark.
    EXPECT_EQ(wing.lamps.mid(0, 3), (QStringList{"91 00 7F", "91 01 7F", "81 02 00"}));
    EXPECT_EQ(wing.lamps.filter(QRegularExpression("^[89]1 0[0-9A-F] ")).size(), 16) << "each pad once";
    EXPECT_TRUE(wing.lamps.contains("91 5A 7F")) << "and the select key for a preset page";
    ASSERT_EQ(w.padNumbers.size(), 2u);
    EXPECT_EQ(w.padNumbers[1]->text(), "2");
    // Pad 2 recalls the second shown preset ("255": red on both pars).
    EXPECT_TRUE(d.service.recieveMidiNote("1", "1", "127"));
    EXPECT_EQ(d.level(1), 255);
    EXPECT_EQ(d.level(3), 0);
    EXPECT_TRUE(d.service.recieveMidiNote("1", "1", "0"));
    EXPECT_FALSE(d.service.recieveMidiNote("1", "5", "127")) << "no fifth preset";
    EXPECT_FALSE(d.service.recieveMidiNote("33", "1", "127")) << "a controller is not a pad";

    // The recall opened the fine adjust, which the step keys now move and
    // the select key closes, recalling nothing.
    ASSERT_TRUE(w.vsldrAdjust->isVisible());
    const int adjusted = w.vsldrAdjust->value();
    EXPECT_TRUE(d.service.recieveMidiNote("1", "89", "0"));
    EXPECT_EQ(w.vsldrAdjust->value(), adjusted + 1);
    EXPECT_TRUE(d.service.recieveMidiNote("1", "90", "127"));
    EXPECT_FALSE(w.vsldrAdjust->isVisible());
    EXPECT_EQ(d.level(3), 0);
    // Then the step key highlights and the select key recalls.
    EXPECT_TRUE(d.service.recieveMidiNote("1", "89", "0"));
    EXPECT_EQ(w.getHighlightedPreset(), 1);
    EXPECT_TRUE(d.service.recieveMidiNote("1", "90", "127"));
    EXPECT_EQ(d.level(3), 255);

    // Releasing page key 17 shows the Gobo tab and lights its key alone.
    wing.lamps.clear();
    EXPECT_TRUE(d.service.recieveMidiNote("1", "17", "127"));
    EXPECT_EQ(w.markedTab(), 0) << "a press only answers";
    EXPECT_TRUE(d.service.recieveMidiNote("1", "17", "0"));
    EXPECT_EQ(w.markedTab(), 1);
    EXPECT_TRUE(wing.lamps.contains("80 10 00"));
    EXPECT_EQ(wing.lamps.filter(" 7F").first(), "90 11 7F");
}

TEST(PaletteWindow, APresetsCaptionIsShownWholeOnItsFace) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    PaletteButton* b = w.createNew;
    for (const char* caption : {"Create New Shape in current catagory", "Create NEW RGB-EFX", "RainbowChaseOfSevenColours",
                                "Red"}) {
        SCOPED_TRACE(caption);
        const QString text = QString::fromLatin1(caption);
        b->showCaption(text);
        const QRect room = b->face->contentsRect();
        const QString shown = b->face->text();
        const QRect needed =
            QFontMetrics(b->face->font()).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, shown);
        // The caption as written, with at most places to break a long word.
        EXPECT_EQ(QString(shown).remove(QChar(0x200B)), text);
        EXPECT_TRUE(room.contains(needed)) << "needs " << needed.width() << "x" << needed.height() << " in "
                                           << room.width() << "x" << room.height();
        EXPECT_GE(b->face->font().pointSizeF(), 5.0);
    }
    // A short caption keeps the page's font.
    EXPECT_EQ(b->face->font().pointSizeF(), b->font().pointSizeF());
}

TEST(PaletteWindow, TheShownPresetsOfAnAttributePageCarryTheirLabels) {
    PaletteDesk d;
    frmPalettes& w = d.window();
    d.select({3});
    d.service.refreshButtons();
    // Each shown preset is labelled with its first channel's name, at the
    // lower left inside its picture; a click there still reaches the preset.
    ASSERT_EQ(w.presetLabels.size(), 3u);
    for (size_t i = 0; i < w.presetLabels.size(); ++i) {
        const QLabel* l = w.presetLabels[i];
        const QLabel* face = w.presetButtons[i]->face;
        EXPECT_EQ(l->text(), w.model[i].firstChannelName.trimmed());
        EXPECT_FALSE(l->text().isEmpty());
        ASSERT_EQ(l->parentWidget(), face);
        EXPECT_TRUE(face->rect().contains(l->geometry())) << i;
        EXPECT_GT(l->y(), face->rect().center().y()) << i;
        EXPECT_LT(l->x(), face->rect().center().x()) << i;
        EXPECT_TRUE(l->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    EXPECT_TRUE(w.padNumbers.empty()) << "pad numbers only with a wing";

    // A label reads on white, yellow and black pictures alike, as colour presets show them.
    const QColor pictures[] = {Qt::white, Qt::yellow, Qt::black};
    for (size_t i = 0; i < 3; ++i) {
        QLabel* face = w.presetButtons[i]->face;
        face->setStyleSheet(QStringLiteral("QLabel#%1 { background: %2; }").arg(face->objectName(), pictures[i].name()));
    }
    w.paintPresetLabels();
    ASSERT_EQ(w.presetLabels.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(pictures[i].name().toStdString());
        QLabel* l = w.presetLabels[i];
        l->ensurePolished();
        const QColor text = l->palette().color(l->foregroundRole());
        EXPECT_GE(std::abs(qGray(text.rgb()) - qGray(pictures[i].rgb())), 128);
    }

    // A preset shown by its name (one without a picture) keeps the name's
    // lines above its label, not written over each other.
    for (const char* caption : {"rainbow slow-fast", "RainbowChaseOfSevenColours", "Red"}) {
        SCOPED_TRACE(caption);
        PaletteButton* b = w.presetButtons[2];
        b->showCaption(QString::fromLatin1(caption));
        w.paintPresetLabels();
        const QLabel* label = w.presetLabels[2];
        const QRect lines = QFontMetrics(b->face->font())
                                .boundingRect(b->face->contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, b->face->text());
        EXPECT_FALSE(lines.intersects(label->geometry()))
            << "caption at " << lines.y() << "+" << lines.height() << ", label at " << label->y();
        EXPECT_TRUE(b->face->contentsRect().contains(lines));
    }

    // A preset the selection cannot use carries none; nor does a page
    // without presets, nor one of the pages that are not attributes.
    d.select({1, 2});
    d.service.refreshButtons();
    EXPECT_EQ(w.presetLabels.size(), 2u);
    d.select({});
    d.service.refreshButtons();
    EXPECT_TRUE(w.presetLabels.empty());
    d.select({3});
    w.tabButtons[7]->click();
    EXPECT_EQ(w.paletteCurrentlyActive, "Position");
    EXPECT_TRUE(w.presetLabels.empty());
}
