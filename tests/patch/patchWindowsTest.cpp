/*
 * Drives the patch windows themselves on a test shell, from the profile editor through the patch
 * window to the patch list, fixture properties and channel settings. The usual path is to load a
 * profile, type a start channel and a count into Text1[0] and Text1[1], call the OK handler, and
 * then read the model or open another window on the result. The services and windows are
 * registered in SetUp, before a window is asked for. Typed start channels count within the chosen
 * universe, while the model counts through all of them, so universe 2 begins at 513.
 */
#include "patch/ui/NewWhat.h"
#include "patch/ui/PROPTYPE.h"
#include "patch/ui/frmFixtureProperties.h"
#include "patch/ui/frmPatchDetails.h"
#include "patch/ui/patchWindowService.h"
#include "profiles/ClsFixture.h"
#include "profiles/ui/Light_Editor.h"
#include "profiles/ui/profilesServiceImpl.h"
#include "shell/channelModel.h"
#include "shell/services/patchService.h"
#include "shell/shell.h"
#include "shell/ui/windowRegistry.h"
#include "show/showEngine.h"
#include "support/fakePlatform.h"
#include "support/heapWatch.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QApplication>
#include <gtest/gtest.h>

namespace {

// This profile has three channels, red, green and blue, so pars patched in a row from 1 start at
// 1, 4, 7 and so on.
const QString rgbPar = QStringLiteral(VARNEL_RESOURCES_DIR "/Fixtures/Generic/RGB Par.fix");

// Uses the real ShowEngine and not a recorder, so a commit writes a show file that a test can load
// again.
class PatchWindows : public ::testing::Test {
protected:
    void SetUp() override {
        channelModel::redimForMoreUniverses(1024);
        show = &t.get().provide<ShowService>(std::make_unique<ShowEngine>());
        registerPatchWindows(t.get());
        // The patch window reads and closes the editor through the profiles service.
        registerProfiles(t.get());
        // The commit saves under this name in the Configurations folder of the shell, and the
        // printed page header shows it too.
        t.get().state.showFileName = QStringLiteral("club.YCF");
    }
    // The profile editor with the RGB par loaded opens the patch window.
    NewWhat& openWithRgbPar() {
        Light_Editor& e = form<Light_Editor>();
        e.show();
        e.loadFixtureSub(rgbPar);
        // Loading the profile is what opens the patch window. loadedForm() is used because it
        // gives null when the window isn't loaded, so the check below can tell whether it opened.
        NewWhat* w = loadedForm<NewWhat>();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    ChannelModel& m() { return t.get().state; }
    TestShell t;
    ShowEngine* show = nullptr;
};

// Start 1 in universe 2 is channel 513. Six pars of three channels fill 513 to 530, the last one
// starting at 528.
TEST_F(PatchWindows, SixRgbParsInUniverseTwoAreTypedSavedAndLoadAgain) {
    NewWhat& w = openWithRgbPar();
    EXPECT_TRUE(w.isVisible());
    w.cmgUniverseComboListBox->setCurrentIndex(1);
    // The handler is called by hand after the index is set, so the test doesn't depend on the
    // index change calling it.
    w.cmgUniverseComboListBox_Click(1);
    EXPECT_EQ(w.shownUniverse(), 2);
    w.Text1[0]->setText(QStringLiteral("1"));
    w.Text1[1]->setText(QStringLiteral("6"));
    EXPECT_TRUE(w.newOKbutton->isEnabled());
    w.newOKbutton_Click();

    // A successful commit closes both the patch window and the editor, so w must not be used from
    // here on.
    EXPECT_EQ(loadedForm<NewWhat>(), nullptr);
    EXPECT_EQ(loadedForm<Light_Editor>(), nullptr);
    ASSERT_EQ(m().fixtureCount, 6);
    const QStringList types = {"red", "green", "blue"};
    for (int f = 1; f <= 6; ++f) {
        // For the sixth par this gives 512 + 3 * 5 + 1 = 528.
        const int start = 512 + 3 * (f - 1) + 1;
        EXPECT_EQ(m().fixtureName[f], QStringLiteral("Generic RGB Par %1").arg(f));
        EXPECT_EQ(m().fixtureStartChannel[size_t(f)], start);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(m().channelType[start + c].trimmed(), types[c]) << f;
    }
    // The first channel after the last par's 530 stays free.
    EXPECT_EQ(m().channelType[531], QStringLiteral("none"));
    EXPECT_TRUE(t.prompts().messages.contains(QStringLiteral("6 Generic RGB Par(s) loaded")));

    // The saved show loads into a fresh console.
    const QString saved = t.folder() + QStringLiteral("/Configurations/club.YCF");
    ASSERT_TRUE(QFile::exists(saved));
    // loadTheConfiguration() is handed no shell, so the new one has to stand before the load. Its
    // model starts without the fixtures, so what is read from it below came out of the file.
    TestShell fresh;
    ShowEngine loader;
    ASSERT_TRUE(loader.loadTheConfiguration(false, saved));
    ChannelModel& again = fresh.get().state;
    ASSERT_EQ(again.fixtureCount, 6) << fresh.prompts().messages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(fresh.prompts().messages.isEmpty()) << fresh.prompts().messages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(again.fixtureName[6], QStringLiteral("Generic RGB Par 6"));
    EXPECT_EQ(again.fixtureStartChannel[6], 528);
    EXPECT_EQ(again.channelType[528].trimmed(), QStringLiteral("red"));
    EXPECT_EQ(again.lightClass(again.fixtureLightClass[6]).Name, QStringLiteral("Generic RGB Par"));
}

// The start is left as the window offers it on an empty patch, channel 1. The printing goes to a
// PDF, so the test needs no printer.
TEST_F(PatchWindows, PatchListPrintsToPdfWithItsPageHeader) {
    NewWhat& w = openWithRgbPar();
    w.Text1[1]->setText(QStringLiteral("6"));
    w.newOKbutton_Click();
    shell().patch().showPatchList();
    frmPatchDetails* list = loadedForm<frmPatchDetails>();
    ASSERT_NE(list, nullptr);
    // "Print Patch" stands ready with or without a printer; a print that
    // finds none says "Printer error".
    EXPECT_TRUE(list->clkPrint->isEnabled());
    ASSERT_EQ(list->msflexgrindPatchList->rowCount(), 6);
    // Row 5 is the sixth par: it starts at 3 * 5 + 1 = 16 and ends at 18, shown in columns 2 and
    // 3.
    EXPECT_EQ(list->msflexgrindPatchList->item(5, 2)->text(), QStringLiteral("U:1 CH:16"));
    EXPECT_EQ(list->msflexgrindPatchList->item(5, 3)->text(), QStringLiteral("U:1 CH:18"));

    const QString pdf = t.folder() + QStringLiteral("/patch.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageOrientation(QPageLayout::Landscape);
    const QStringList headers = list->printGrid(printer);
    // printGrid() returns the headers it printed, so a single entry means that the six rows fitted
    // on one page.
    EXPECT_EQ(headers, QStringList{QStringLiteral("::Show Name: club.YCF::Page (0, 0)")});
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so the binary parts of the PDF can't upset the
    // search.
    const QString bytes = QString::fromLatin1(f.readAll());
    // Counts the page objects in the file. The [^s] keeps out "/Type /Pages", the node that holds
    // the page tree.
    EXPECT_EQ(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
}

TEST_F(PatchWindows, PatchListRemovesTheFixtureItsQuestionNames) {
    NewWhat& w = openWithRgbPar();
    w.Text1[1]->setText(QStringLiteral("3"));
    w.newOKbutton_Click();
    frmPatchDetails& list = form<frmPatchDetails>();
    list.fillPatchGrid();
    // Grid rows count from 0, so row 1 is fixture 2, the one the question has to name.
    list.msflexgrindPatchList->setCurrentCell(1, 1);
    t.prompts().messages.clear();
    t.prompts().answers = {msgBox::Yes, msgBox::Yes};
    list.removeFixtureFromPatch();
    EXPECT_EQ(t.prompts().messages.value(0), QStringLiteral("Are You Sure you want to remove:Generic RGB Par 2 From Patch"));
    EXPECT_EQ(m().fixtureCount, 2);
    // The third par moves up to number 2 and keeps its name; the grid is refilled to match,
    // without a call from the test.
    EXPECT_EQ(m().fixtureName[2], QStringLiteral("Generic RGB Par 3"));
    EXPECT_EQ(list.msflexgrindPatchList->rowCount(), 2);
}

// Adding a universe puts the window back on universe 1. The boxes must then be painted for that
// universe and not for the one shown before, and a drag must count from the universe shown when it
// happens.
TEST_F(PatchWindows, AddUniverseShowsTheUniverseThatDropsUse) {
    NewWhat& w = openWithRgbPar();
    w.Text1[1]->setText(QStringLiteral("1"));
    w.cmgUniverseComboListBox->setCurrentIndex(1);
    w.cmgUniverseComboListBox_Click(1);
    w.newOKbutton_Click(); // one par at 513
    ASSERT_EQ(m().fixtureStartChannel[1], 513);
    shell().patch().showDmxConfiguration();
    NewWhat& view = form<NewWhat>();
    view.cmgUniverseComboListBox->setCurrentIndex(1);
    view.cmgUniverseComboListBox_Click(1);
    // back holds blue in its high byte: 0xFF0000 is the #0000ff with which a patched start channel
    // is painted. 0xE0E0E0 is the grey of a free one.
    EXPECT_EQ(view.boxLook(1).back, 0xFF0000);
    view.cmdAddUniverse_Click();
    // Two universes of 512 become three: 1024 + 512 = 1536.
    EXPECT_EQ(m().totalChannels, 1536);
    EXPECT_EQ(view.cmgUniverseComboListBox->count(), 3);
    EXPECT_EQ(view.shownUniverse(), 1);
    EXPECT_EQ(view.boxLook(1).back, 0xE0E0E0); // universe 1 is shown and used
    // Back to universe 2: the par moves there, in its own universe.
    view.cmgUniverseComboListBox->setCurrentIndex(1);
    view.cmgUniverseComboListBox_Click(1);
    // The arguments are box numbers within the universe shown, so box 100 of universe 2 is channel
    // 512 + 100 = 612.
    view.channel_DragDrop(1, 100);
    EXPECT_EQ(m().fixtureStartChannel[1], 612);
    EXPECT_EQ(view.boxLook(100).back, 0xFF0000);
}

// The model stores start 20 of universe 2 as 512 + 20 = 532, and the properties window has to
// split that back into 20 and 2.
TEST_F(PatchWindows, FixturePropertiesShowTheAddressAndHandItToThePatchWindow) {
    NewWhat& w = openWithRgbPar();
    w.Text1[0]->setText(QStringLiteral("20"));
    w.cmgUniverseComboListBox->setCurrentIndex(1);
    w.cmgUniverseComboListBox_Click(1);
    // The start is typed again after the universe change, so 20 stands whatever that change did to
    // the box.
    w.Text1[0]->setText(QStringLiteral("20"));
    w.Text1[1]->setText(QStringLiteral("1"));
    w.newOKbutton_Click();
    ASSERT_EQ(m().fixtureStartChannel[1], 532);
    shell().patch().showFixtureProperties(1);
    frmFixtureProperties& p = form<frmFixtureProperties>();
    EXPECT_EQ(p.lblStartChannel->text(), QStringLiteral("Start Channel: 20   Universe: 2"));
    EXPECT_EQ(p.lblFixturealias->text(), QStringLiteral("Fixture Name: Generic RGB Par 1"));
    EXPECT_EQ(p.lblFixtureChannelsUsed->text(), QStringLiteral("Channels Used:  3"));
    // The switches show the address in binary, switch 1 standing for 1. Address 20 is 4 + 16, so
    // switches 3 and 5 are on.
    EXPECT_TRUE(p.switchOn(3) && p.switchOn(5));
    EXPECT_FALSE(p.switchOn(1));
    // Opens the patch window on the fixture's universe for viewing: the title says so, and OK
    // stays disabled.
    p.lblStartChannel_Click();
    NewWhat& view = form<NewWhat>();
    EXPECT_EQ(view.shownUniverse(), 2);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Dmx Configuration"));
    EXPECT_FALSE(view.newOKbutton->isEnabled());
}

TEST_F(PatchWindows, ChannelSettingsStoreEachLimitOnItsOwnEnterAndOnlyADmxValue) {
    shell().patch().showChannelSettings(300, false);
    PROPTYPE& w = form<PROPTYPE>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("300"));
    // Set after the window is open, so the refused entries below have known values to leave
    // unchanged.
    m().channelLowLimits[300] = 0;
    m().channelHighLimits[300] = 255;
    w.Text6->setText(QStringLiteral("10"));
    w.Text7->setText(QStringLiteral("300"));
    w.limits_Enter(w.Text7); // 300 is no DMX value, and Enter here takes the upper box only
    EXPECT_EQ(m().channelLowLimits[300], 0);
    EXPECT_EQ(m().channelHighLimits[300], 255);
    // The 10 typed earlier was not stored by Enter in the other box; only Enter in its own box
    // takes it.
    w.limits_Enter(w.Text6);
    EXPECT_EQ(m().channelLowLimits[300], 10);
    w.Text7->setText(QStringLiteral("200"));
    w.limits_Enter(w.Text7);
    EXPECT_EQ(m().channelHighLimits[300], 200);
    // A press on DMX-Pilot takes both boxes, each only as a DMX value.
    w.Text6->setText(QStringLiteral("-3"));
    w.Text7->setText(QStringLiteral("90"));
    w.autoBox->click();
    // -3 is refused and 90 accepted in the same press, so one bad box neither blocks the other nor
    // overwrites its own stored limit.
    EXPECT_EQ(m().channelLowLimits[300], 10);
    EXPECT_EQ(m().channelHighLimits[300], 90);
    EXPECT_TRUE(m().channelDmxPilotFlags[300]);
    EXPECT_EQ(w.syncList->item(0)->text(), QStringLiteral("None"));
}

} // namespace

namespace {

// The window is reused for the next channel (the palette's wheels) or
// loaded before it is given one (the main window's command): "Fade Out
// Channel" shows the channel the window shows, not the one it loaded with.
TEST_F(PatchWindows, ChannelSettingsFadeOutBoxFollowsTheChannelShown) {
    // The two channels get opposite flags, so a box left over from the first one would show the
    // wrong state for the second.
    m().channelIsIntensity[300] = 1;
    m().channelIsIntensity[301] = 0;
    shell().patch().showChannelSettings(300, false);
    PROPTYPE& w = form<PROPTYPE>();
    EXPECT_TRUE(w.chkIsFadeOutChannel->isChecked());
    // w is not fetched again afterwards, so the checks below also depend on the same window being
    // reused.
    shell().patch().showChannelSettings(301, false);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("301"));
    EXPECT_FALSE(w.chkIsFadeOutChannel->isChecked());
}

TEST_F(PatchWindows, TheStartAdvancesToTheFirstFreeBlock) {
    NewWhat& w = openWithRgbPar();
    w.Text1[1]->setText(QStringLiteral("2"));
    w.newOKbutton_Click(); // pars on 1..6
    NewWhat& again = openWithRgbPar();
    again.Text1[1]->setText(QStringLiteral("1"));
    // Two pars hold 1 to 6, so the search for three free channels in a row moves the start on to 7
    // and writes it into the box.
    again.displayChannelBoxes();
    EXPECT_EQ(again.Text1[0]->text(), QStringLiteral("7"));
    EXPECT_TRUE(again.newOKbutton->isEnabled());
    // A count that is no number is refused once, not at every step.
    t.prompts().messages.clear();
    again.Text1[1]->setText(QStringLiteral("x"));
    again.displayChannelBoxes();
    // Two leaves room for one message from the text change and one from the explicit call, but not
    // for one at each start tried.
    EXPECT_LE(t.prompts().messages.size(), 2);
    EXPECT_FALSE(again.newOKbutton->isEnabled());
    EXPECT_TRUE(again.lblChangeStartChannel->isVisibleTo(&again));
}

// The red warning appears and goes while the operator types, in a place of
// its own: the controls below it stay where the next click is aimed.
TEST_F(PatchWindows, TheStartChannelWarningMovesNothing) {
    NewWhat& w = openWithRgbPar();
    // Lets the layout settle before it is measured; otherwise the first positions could differ for
    // reasons unrelated to the warning.
    QApplication::processEvents();
    const QList<QWidget*> below = {w.newOKbutton, w.dmxpilotall, w.CancelButton, w.cmdAddUniverse, w.txtMatrixName};
    auto places = [&below] {
        QList<QRect> out;
        // geometry() is relative to the parent widget, so moving the whole window would not count
        // as a change.
        for (QWidget* c : below) out << c->geometry();
        return out;
    };
    ASSERT_FALSE(w.lblChangeStartChannel->isVisibleTo(&w)) << "one par fits at the start";
    const QList<QRect> before = places();
    w.Text1[0]->setText(QString()); // the box emptied to type a new start: no fit
    QApplication::processEvents();
    // Without a visible warning the comparison below would prove nothing, so the test stops here
    // if it didn't appear.
    ASSERT_TRUE(w.lblChangeStartChannel->isVisibleTo(&w));
    EXPECT_EQ(places(), before);
    w.Text1[0]->setText(QStringLiteral("1"));
    QApplication::processEvents();
    ASSERT_FALSE(w.lblChangeStartChannel->isVisibleTo(&w));
    EXPECT_EQ(places(), before);
}

} // namespace

// The channel boxes look as their style sheet painted them (a flat face of
// the look's colour, a grey frame, the number in 8-pixel type), pixel for
// pixel, for a patched start channel and a free one; drawn again, they
// re-polish nothing.
TEST_F(PatchWindows, ChannelBoxesKeepTheirLookAndARedrawRepolishesNone) {
    NewWhat& w = openWithRgbPar();
    w.Text1[1]->setText(QStringLiteral("1"));
    w.newOKbutton_Click(); // one par at 1
    ASSERT_EQ(m().fixtureStartChannel[1], 1);
    shell().patch().showDmxConfiguration();
    NewWhat& view = form<NewWhat>();
    QApplication::processEvents();
    // Compares the box with a reference button of the same text and size that is painted by the
    // style sheet. The images are equal only if each pixel agrees, font and frame included.
    const auto paintedAsSheet = [&](int box, const char* back, const char* fore) {
        QPushButton* b = view.channel[size_t(box)];
        // Declared before the reference so that it is destroyed after it. In the other order the
        // parent would delete a child that lives on the stack.
        QWidget holder;
        QPushButton reference(b->text(), &holder);
        // The sheet selects by this name, so without it the reference would stay unstyled.
        reference.setObjectName(QStringLiteral("reference"));
        reference.setFlat(true);
        reference.setFixedSize(b->size());
        reference.setStyleSheet(
            QStringLiteral("QPushButton#reference { background: %1; color: %2; border: 1px solid gray; font-size: 8px; }")
                .arg(QLatin1String(back), QLatin1String(fore)));
        holder.show();
        QApplication::processEvents();
        return reference.grab().toImage() == b->grab().toImage();
    };
    EXPECT_TRUE(paintedAsSheet(1, "#0000ff", "#ffffff"));
    EXPECT_TRUE(paintedAsSheet(100, "#e0e0e0", "#000000"));
    // Guards the comparison itself: a check that accepted the wrong colours would make the two
    // above worthless.
    EXPECT_FALSE(paintedAsSheet(100, "#0000ff", "#ffffff")) << "the comparison sees colours";

    // Created once the boxes have been drawn and compared, so it counts only what the second
    // drawing causes.
    RepolishCounter counter;
    view.displayChannelBoxes();
    QApplication::processEvents();
    EXPECT_EQ(counter.count, 0) << "re-polished: " << counter.widgets().toStdString();
}
