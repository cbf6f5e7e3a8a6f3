// The Add Preset dialog: the channel types it offers and ticks, where its
// boxes stand, and the preset it writes from the live levels onto the page
// it was opened from.

#include "presetDesk.h"

#include "presets/addPreset.h"
#include "presets/presetFile.h"
#include "presets/ui/frmAddPreset.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/frmShowPresetData.h"
#include "presets/ui/paletteWindowService.h"
#include "support/layoutCheck.h"
#include "shell/ui/windowRegistry.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace presetTest;

namespace {

// Opens the Add Preset dialog from the palette window and checks its widgets and the preset files
// that Create writes. AddDesk patches and selects two fixtures and puts the real palette service
// in place. Most tests then show a page, call clkAddPreset_Click, find the dialog through
// loadedForm and press its Create button. Opening the dialog moves the window to the Faders page,
// so the page the preset belongs to is remembered by the service. The first tests need no window
// and call the addPreset functions directly.
struct Masters : MastersService {
    bool programingMode() override { return true; }
};

// A spot (1: pan, tilt, color, dimmer) and an RGB par (2), both selected.
struct AddDesk : Desk {
    // Registered under the PresetsService interface but kept as the concrete type, because the
    // tests need the window calls. As a member initializer it runs after Desk is built and before
    // the constructor body, which already uses it.
    PaletteWindowService& service = ts.get().provide<PresetsService>(std::make_unique<PaletteWindowService>());
    AddDesk() {
        ts.get().provide<MastersService>(std::make_unique<Masters>());
        // The wheel's one range, Red from 0 to 9, is what gives the Color page a generated "Red"
        // preset, which the re-save test relies on.
        profile(1, {{"pan", {}}, {"tilt", {}}, {"color", {{"Red", 0, 9}}}, {"dimmer", {}}});
        profile(2, {{"red", {}}, {"green", {}}, {"blue", {}}, {"dimmer", {}}});
        patch(1, 1, 1);
        // Fixture 2 starts at channel 10 with profile 2, so its dimmer, the fourth entry, is
        // channel 13.
        patch(2, 10, 2);
        select({1, 2});
        // Comes last, since the palettes are generated from the profiles and the patch set up
        // above.
        service.regeneratePalettes();
    }
    // showPalettes has to come first: loadedWindow gives a pointer that is dereferenced here
    // without a check.
    frmPalettes& window() {
        service.showPalettes();
        return *service.loadedWindow();
    }
    // Captions come out in the order of chkPreset, so comparisons with this list also check the
    // order of the boxes.
    QStringList ticked(const frmAddPreset& d) {
        QStringList out;
        for (const QCheckBox* b : d.chkPreset)
            if (b->isChecked()) out << b->text();
        return out;
    }
};

} // namespace

TEST(AddPreset, BoxesFillAColumnThenStartTheNext) {
    // Rows are 350 apart: 350, 700 and so on to 2100 for the sixth box. The seventh would stand at
    // 2450, beyond the limit of 2150, so it goes back to the top, one box width and gap (1590 +
    // 400) to the right.
    const std::vector<QPoint> p = addPreset::boxPlaces(8, addPreset::designHeight);
    EXPECT_EQ(p[0], QPoint(165, 350));
    EXPECT_EQ(p[5], QPoint(165, 2100));
    EXPECT_EQ(p[6], QPoint(165 + 1590 + 400, 350)) << "2450 passes 4950 - 2800";
    EXPECT_EQ(p[7], QPoint(165 + 1590 + 400, 700));
}

// Matching is by exact spelling and case: "color wheel" is ticked for the color mode but "Color"
// is not, and "tiltfine" is ticked for a position page but "pan fine" is not. The position flag
// works with an empty mode.
TEST(AddPreset, ThePageItIsOpenedFromTicksItsChannelTypes) {
    struct Case {
        const char* mode;
        bool position;
        const char* caption;
        bool ticked;
    } cases[] = {
        {"beam", false, "dimmer", true},        {"beam", false, "prism rotation", true},
        {"beam", false, "focus", true},         {"beam", false, "effects wheel", true},
        {"beam", false, "zoom", false},         {"beam", false, "iris", false},
        {"rotation", false, "rotating gobo", true}, {"rotation", false, "gobo rotation", false},
        {"", true, "pan", true},                {"", true, "tiltfine", true},
        {"", true, "pan fine", false},          {"color", false, "color wheel", true},
        {"color", false, "Color", false},       {"function", false, "function", false},
        {"", false, "gobo", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(addPreset::preTicked(QLatin1String(c.caption), QLatin1String(c.mode), c.position), c.ticked)
            << c.mode << " / " << c.caption;
}

TEST(AddPreset, OneBoxPerDistinctChannelTypeOfTheProfiles) {
    AddDesk d;
    // The names stand in order of first appearance. The par's dimmer adds nothing because the
    // spot's profile has already given one.
    EXPECT_EQ(addPreset::channelTypeNames(), (QStringList{"pan", "tilt", "color", "dimmer", "red", "green", "blue"}));
}

TEST(AddPreset, CreatingWritesThePresetOfTheTickedTypesAndReopensItsPage) {
    AddDesk d;
    frmPalettes& w = d.window();
    w.cmdColor_Click();
    // Taken before the dialog opens, because the suggested name is this count plus one.
    const size_t before = w.presetButtons.size();
    d.m.channelOutput[3] = 5; // the spot's colour channel, as the wheels left it
    d.m.channelOutput[4] = 200;
    w.clkAddPreset_Click();
    frmAddPreset* dialog = loadedForm<frmAddPreset>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(w.markedTab(), 11) << "the Faders page, for setting the look";
    EXPECT_EQ(d.service.myPaletteCls.currentTypeName, "Color") << "the page the preset goes to";
    EXPECT_EQ(d.ticked(*dialog), QStringList{"color"});
    EXPECT_EQ(dialog->txtPresetName->text(), QStringLiteral("Preset %1").arg(before + 1));

    // The typed "Warm.2" is stored as "Warm", both as the file's name and inside its trailer.
    dialog->txtPresetName->setText(QStringLiteral("Warm.2"));
    // Adds to the color tick the page already gave. The par has no color channel, so it
    // contributes a dimmer record only.
    dialog->enableChannel(QStringLiteral("dimmer"));
    dialog->txtDisplayRepresentation->setText(QStringLiteral("Warm"));
    dialog->cmdCreatePreset->click();
    EXPECT_FALSE(dialog->isVisible());
    // Lets any unloading left to the event loop finish before the registry is asked. The dialog
    // pointer must not be used after this.
    QCoreApplication::processEvents();
    EXPECT_EQ(loadedForm<frmAddPreset>(), nullptr);

    const std::optional<presetFile::PresetData> saved = presetFile::readFile(d.presetFile("Color", "Warm"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->trailer.presetName, "Warm");
    EXPECT_EQ(saved->trailer.fixtureList, "1,2,");
    ASSERT_EQ(saved->records.size(), 3u) << "color of 1, dimmer of 1 and 2";
    EXPECT_EQ(w.markedTab(), 0) << "the Color page again";
    bool shown = false;
    // Searches the whole page model, so the test does not depend on where the new preset is
    // placed.
    for (const auto& m : w.model) shown |= m.presetName == "Warm";
    EXPECT_TRUE(shown);
}

// The wing's record key reaches the dialog through the palette service:
// while the dialog is shown it is told so, and its Create saves the preset.
TEST(AddPreset, TheServiceSeesTheShownDialogAndSavesItsPreset) {
    AddDesk d;
    frmPalettes& w = d.window();
    w.cmdColor_Click();
    EXPECT_FALSE(d.service.addPresetVisible());
    w.clkAddPreset_Click();
    EXPECT_TRUE(d.service.addPresetVisible());
    loadedForm<frmAddPreset>()->txtPresetName->setText(QStringLiteral("Wing"));
    // Called on the service, not on the dialog's button, to take the same way in as the wing.
    d.service.cmdCreatePreset_Click();
    EXPECT_FALSE(d.service.addPresetVisible());
    EXPECT_TRUE(presetFile::readFile(d.presetFile("Color", "Wing")));
}

TEST(AddPreset, ANameCannotLeaveThePageFolderAndAFailureKeepsTheDialogOpen) {
    AddDesk d;
    frmPalettes& w = d.window();
    w.cmdColor_Click();
    w.clkAddPreset_Click();
    frmAddPreset* dialog = loadedForm<frmAddPreset>();
    dialog->txtPresetName->setText(QStringLiteral("Gobo/Evil"));
    dialog->cmdCreatePreset->click();
    // Only the folder part of the path is used, so no preset named "x" has to exist.
    const QString colorFolder = QFileInfo(d.presetFile("Color", "x")).absolutePath();
    // The slash is stored as a plus, which keeps the name a single file in the Color folder.
    EXPECT_EQ(QDir(colorFolder).entryList({"*Evil*"}, QDir::Files), QStringList{"Gobo+Evil.USF"});
    EXPECT_FALSE(QFileInfo::exists(d.presetFile("Gobo", "Evil")));

    // An empty name is refused with the reason; the dialog stays.
    w.clkAddPreset_Click();
    // Looked up again because the dialog of the first save may have been unloaded.
    dialog = loadedForm<frmAddPreset>();
    dialog->txtPresetName->clear();
    // Emptied so that the single message expected below can only come from this click.
    d.ts.prompts().messages.clear();
    dialog->cmdCreatePreset->click();
    ASSERT_EQ(d.ts.prompts().messages.size(), 1);
    EXPECT_TRUE(d.ts.prompts().messages[0].startsWith("Error in cmdCreatePreset: "));
    EXPECT_TRUE(dialog->isVisible());
}

// With no channel type ticked the preset holds nothing: under a new name it
// is the empty file it always was (the page drops it), but it never replaces
// a stored preset, which such a save used to wipe.
TEST(AddPreset, NothingChosenNeverReplacesAStoredPreset) {
    AddDesk d;
    frmPalettes& w = d.window();
    w.cmdColor_Click();
    d.m.channelOutput[3] = 5;
    w.clkAddPreset_Click();
    loadedForm<frmAddPreset>()->txtPresetName->setText(QStringLiteral("Warm"));
    loadedForm<frmAddPreset>()->cmdCreatePreset->click();
    QCoreApplication::processEvents();
    const QString warm = d.presetFile("Color", "Warm");
    ASSERT_TRUE(presetFile::readFile(warm));
    // The exact bytes are kept, so that even a rewrite with a different layout would be noticed.
    const QByteArray stored = readWholeFile(warm);

    // "Warm" is already stored and must be refused; "Fresh" is not, so the same empty choice goes
    // through without a message.
    for (const char* name : {"Warm", "Fresh"}) {
        SCOPED_TRACE(name);
        d.ts.prompts().messages.clear();
        w.clkAddPreset_Click();
        frmAddPreset* dialog = loadedForm<frmAddPreset>();
        // The Color page ticks "color" on opening, so the boxes have to be cleared by hand each
        // time.
        for (QCheckBox* b : dialog->chkPreset) b->setChecked(false);
        dialog->txtPresetName->setText(QString::fromLatin1(name));
        dialog->cmdCreatePreset->click();
        if (QLatin1String(name) == QLatin1String("Warm")) {
            ASSERT_EQ(d.ts.prompts().messages.size(), 1);
            EXPECT_EQ(d.ts.prompts().messages[0],
                      "Error in cmdCreatePreset: nothing to save (no fixture has a ticked channel type); the preset "
                      "\"Warm\" keeps what it holds");
            EXPECT_TRUE(dialog->isVisible()) << "the dialog stays for another choice";
            EXPECT_EQ(readWholeFile(warm), stored);
            // The refused save left the dialog up; it is put away before the next pass opens it
            // again.
            dialog->hide();
        } else {
            EXPECT_EQ(d.ts.prompts().messages, QStringList{});
            EXPECT_FALSE(dialog->isVisible());
            QCoreApplication::processEvents();
        }
    }
}

TEST(AddPreset, PositionTicksPanAndTiltAndSpeedReopensNoPage) {
    AddDesk d;
    frmPalettes& w = d.window();
    w.openTab(7);
    w.clkAddPreset_Click();
    EXPECT_EQ(d.ticked(*loadedForm<frmAddPreset>()), (QStringList{"pan", "tilt"}));
    EXPECT_EQ(loadedForm<frmAddPreset>()->myPalleteToSave, "Position");

    // Each opening starts afresh: the Speed page ticks nothing.
    w.openTab(6);
    w.clkAddPreset_Click();
    frmAddPreset* dialog = loadedForm<frmAddPreset>();
    EXPECT_TRUE(d.ticked(*dialog).isEmpty());
    dialog->txtPresetName->setText(QStringLiteral("Fast"));
    dialog->cmdCreatePreset->click();
    // Nothing is ticked here, yet the file is written, because "Fast" is a new name and replaces
    // no stored preset.
    EXPECT_TRUE(QFileInfo::exists(d.presetFile("Speed", "Fast")));
    EXPECT_EQ(w.markedTab(), 11) << "no page is reopened for Speed";
}

TEST(AddPreset, ReSaveTicksTheStoredChannelsAndColourRepresentationLocksTheBox) {
    AddDesk d;
    frmPalettes& w = d.window();
    w.cmdColor_Click();
    // Stands in for a press on the Red button: the re-save acts on the preset this path names.
    w.lastPresetPath = d.presetFile("Color", "Red");
    w.clkPresetCurrentLook_Click();
    frmAddPreset* dialog = loadedForm<frmAddPreset>();
    EXPECT_EQ(dialog->cmdCreatePreset->text(), "Save Changes");
    EXPECT_EQ(dialog->txtPresetName->text(), "Red");
    EXPECT_EQ(d.ticked(*dialog), QStringList{"color"});

    // One answer is queued and the first pick uses it up, so the later pick counts as cancelled.
    // The colour is shown as a decimal number, 0x0000FF as 255.
    d.ts.prompts().colours = {0x0000FF};
    dialog->List1_Click(QStringLiteral("color"));
    EXPECT_EQ(dialog->txtDisplayRepresentation->text(), "255");
    EXPECT_TRUE(dialog->txtDisplayRepresentation->isReadOnly());
    // Only the file name reaches the box, without the folder.
    d.ts.prompts().files = {d.ts.folder() + "/Images/star.bmp"};
    dialog->List1_Click(QStringLiteral("bitmap"));
    EXPECT_EQ(dialog->txtDisplayRepresentation->text(), "star.bmp");
    // A cancelled picker or file dialog leaves the representation as it was.
    dialog->List1_Click(QStringLiteral("color"));
    EXPECT_EQ(dialog->txtDisplayRepresentation->text(), "star.bmp") << "colour cancelled";
    dialog->List1_Click(QStringLiteral("bitmap"));
    EXPECT_EQ(dialog->txtDisplayRepresentation->text(), "star.bmp") << "file dialog cancelled";
}

TEST(AddPreset, DialogAndPresetDataWindowLayoutHoldsAtNineAndFourteenPoints) {
    AddDesk d;
    frmPalettes& w = d.window();
    w.cmdColor_Click();
    w.clkAddPreset_Click();
    // Both windows must be loaded before the loop, which dereferences what loadedForm returns.
    w.clkShowPresetDataList_Click();
    for (QWidget* window : {static_cast<QWidget*>(loadedForm<frmAddPreset>()), static_cast<QWidget*>(loadedForm<frmShowPresetData>())})
        for (const int size : {9, 14})
            EXPECT_TRUE(layoutCheck::problemsAtFontSize(*window, size).isEmpty())
                << window->objectName().toStdString() << " " << size << ": "
                << layoutCheck::problemsAtFontSize(*window, size).join('\n').toStdString();
}
