// The palette window's pages of fixture groups, movement shapes, RGB colour
// chases and live playbacks: which buttons they get from the show and the
// folders, and what a press on them does.

#include "presetDesk.h"

#include "presets/specialPages.h"
#include "presets/ui/frmPalettes.h"
#include "presets/ui/paletteWindowService.h"
#include "shell/shapeFile.h"
#include "shell/services/controlService.h"
#include "shell/services/effectsService.h"
#include "shell/services/matrixService.h"
#include "shell/services/shortcutsService.h"
#include "shell/ui/windowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace presetTest;
using palettePage::PageButton;

namespace {

struct Masters : MastersService {
    bool programingMode() override { return true; }
};

struct GroupLayout : Layout {
    int32_t ticked = 0;
    QStringList calls;
    void selectGroup(int32_t g, bool shift) override {
        calls << QStringLiteral("select(%1,%2)").arg(g).arg(shift);
        ticked = g;
    }
    int32_t tickedGroup() override { return ticked; }
    void createGroup() override { calls << QStringLiteral("create"); }
};

struct LivePlaybacks : Playbacks {
    std::vector<clsLivePlayback> live;
    std::set<QString> altered;
    std::vector<clsLivePlayback> returnLivePlaybacks() const override { return live; }
    bool refreshAlteredPlayback(const QString& name) override {
        calls << QStringLiteral("refresh(%1)").arg(name);
        return altered.count(name) > 0;
    }
    bool letGoOfPlaybacks(int32_t p, UnsavedSteps) override {
        calls << QStringLiteral("clear(%1)").arg(p);
        return true;
    }
    void hidePlayback(int32_t p) override { calls << QStringLiteral("hide(%1)").arg(p); }
    void setPlaybackAlias(const QString& name, int32_t&, const QString& from) override {
        calls << QStringLiteral("alias(%1,%2)").arg(name, from);
    }
};

struct Effects : EffectsService {
    QStringList calls;
    void executeRGBProfile(const QString& path) override { calls << QStringLiteral("rgb ") + QFileInfo(path).fileName(); }
    void editRGBProfile(const QString& path) override { calls << QStringLiteral("edit ") + QFileInfo(path).fileName(); }
    void showShapeGenerator() override { calls << QStringLiteral("tool"); }
};

struct PagesDesk : Desk {
    PaletteWindowService& service = ts.get().provide<PresetsService>(std::make_unique<PaletteWindowService>());
    GroupLayout& groups = ts.get().provide<PatchService>(std::make_unique<GroupLayout>());
    LivePlaybacks& live = ts.get().provide<PlaybackService>(std::make_unique<LivePlaybacks>());
    Effects& effects = ts.get().provide<EffectsService>(std::make_unique<Effects>());
    PagesDesk() { ts.get().provide<MastersService>(std::make_unique<Masters>()); }
    frmPalettes& window() {
        service.showPalettes();
        return *service.loadedWindow();
    }
    QString folder(const QString& name) {
        const QString path = ts.get().programPath(name);
        QDir().mkpath(path);
        return path;
    }
    static void press(QWidget* w, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), b, b, m);
        QApplication::sendEvent(w, &e);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), b, Qt::NoButton, m);
        QApplication::sendEvent(w, &up);
    }
};

QStringList tagsOf(const std::vector<PageButton>& buttons) {
    QStringList out;
    for (const PageButton& b : buttons) out << b.tag;
    return out;
}

} // namespace

TEST(PalettePages, GroupsWithNamesOfTwoCharactersOrMoreGetAButtonInGroupOrder) {
    QStringList names(256);
    names[0] = QStringLiteral("Front wash");
    names[1] = QStringLiteral("X"); // too short: no button, and the name stays
    names[2] = QStringLiteral("Spots");
    names[255] = QStringLiteral("Last");
    const std::vector<PageButton> b = palettePage::groupButtons(names, 20000);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].number, 1);
    EXPECT_EQ(b[1].number, 3);
    EXPECT_EQ(b[2].number, 256);
    EXPECT_EQ(b[2].caption, "Last");
    EXPECT_EQ(b[2].toolTip, "Last");
    EXPECT_EQ(names[1], "X");
    // Side by side from the create-new label (203 + 750 + 150), no gap for group 2.
    EXPECT_EQ(b[0].left, 1103);
    EXPECT_EQ(b[1].left, 2003);
    EXPECT_EQ(b[0].top, 1065);

    // A narrow window: every button starts a row at left 200, rows 1050 apart.
    const std::vector<PageButton> narrow = palettePage::groupButtons(names, 1500);
    for (size_t i = 0; i < narrow.size(); ++i) {
        EXPECT_EQ(narrow[i].left, 200);
        EXPECT_EQ(narrow[i].top, 1065 + 1050 * int32_t(i + 1));
    }
}

TEST(PalettePages, GroupFramesAreYellowForTheTickedGroupAndAddUpWithShift) {
    struct Case {
        int32_t group, ticked;
        bool shift;
        int32_t before, after;
    } cases[] = {
        {1, 1, false, palettePage::groupFrame, palettePage::selectedGroupFrame},
        {2, 1, false, palettePage::selectedGroupFrame, palettePage::groupFrame},
        {2, 1, true, palettePage::selectedGroupFrame, palettePage::selectedGroupFrame},
        {2, 0, true, palettePage::groupFrame, palettePage::groupFrame},
    };
    for (const Case& c : cases)
        EXPECT_EQ(palettePage::groupFrameColour(c.group, c.ticked, c.shift, c.before), c.after) << c.group << c.shift;
}

TEST(PalettePages, ShapeAndRgbFoldersListTheirFilesInAnyCaseOfExtension) {
    PagesDesk d;
    const QString shapes = d.folder(QStringLiteral("Shapes"));
    for (const char* n : {"wave.YSH", "Circle.ysh", "Eight.Ysh", "notes.txt", "chase.YCP"}) writeWholeFile(shapes + '/' + n, "x");
    const std::vector<PageButton> b = palettePage::fileButtons(shapes, QStringLiteral("YSH"), QStringLiteral("\\Shapes\\"), 20000);
    EXPECT_EQ(tagsOf(b), (QStringList{"Circle", "Eight", "wave"}));
    EXPECT_EQ(b[0].toolTip, "\\Shapes\\Circle");
    EXPECT_EQ(b[0].caption, "\\Shapes\\Circle.bmp");
    EXPECT_EQ(tagsOf(palettePage::fileButtons(shapes, QStringLiteral("YCP"), QStringLiteral("\\RGB\\"), 20000)),
              QStringList{"chase"});
    EXPECT_TRUE(palettePage::fileButtons(shapes + "/missing", QStringLiteral("YSH"), {}, 20000).empty());
}

TEST(PalettePages, AGroupPressSelectsTheGroupAndLeavesItsFrameYellow) {
    PagesDesk d;
    d.m.tables.groupNames[0] = QStringLiteral("Wash");
    d.m.tables.groupNames[1] = QStringLiteral("Y");
    d.m.tables.groupNames[2] = QStringLiteral("Spots");
    frmPalettes& w = d.window();
    w.cmdGroups_Click();
    EXPECT_EQ(w.paletteCurrentlyActive, "Groups");
    EXPECT_EQ(d.service.myPaletteCls.currentTypeName, "Groups");
    ASSERT_EQ(w.presetButtons.size(), 2u);
    EXPECT_EQ(w.presetButtons[1]->face->text(), "Spots");
    EXPECT_EQ(w.createNew->toolTip(), "Create New  Fixture Group");

    d.press(w.presetButtons[1], Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(d.groups.calls, QStringList{"select(3,1)"}) << "the group number, not the button's place";
    EXPECT_EQ(w.presetButtons[1]->borderColour(), palettePage::selectedGroupFrame);
    d.service.refreshButtons();
    EXPECT_EQ(w.presetButtons[0]->borderColour(), palettePage::groupFrame);
    EXPECT_EQ(w.presetButtons[1]->borderColour(), palettePage::selectedGroupFrame);
    EXPECT_EQ(d.m.tables.groupNames[1], "Y") << "a group without a button keeps its name";

    d.press(w.createNew);
    EXPECT_EQ(d.groups.calls.last(), "create");
}

TEST(PalettePages, AShapePressShowsItsStepShiftAndADamagedShapeIsReportedNotDeleted) {
    PagesDesk d;
    const QString shapes = d.folder(QStringLiteral("Shapes"));
    shapeFile::Shape shape;
    shape.steps = {{10, 20}, {30, 40}};
    shape.shiftSteps = 4;
    writeWholeFile(shapes + "/Circle.YSH", shapeFile::encode(shape));
    writeWholeFile(shapes + "/Broken.YSH", QByteArray("\x05\x00\x01", 3));
    frmPalettes& w = d.window();
    w.cmdMovements_Click();
    EXPECT_EQ(w.paletteCurrentlyActive, "m-fx");
    EXPECT_EQ(w.createNew->toolTip(), "Create New Shape in current catagory");
    ASSERT_EQ(w.pageButtons.size(), 2u);
    EXPECT_TRUE(w.isEnabled());

    w.loadShape(2);
    w.loadShape(2);
    EXPECT_EQ(w.page->findChildren<QSpinBox*>().size(), 1) << "one offset editor";
    EXPECT_EQ(w.txtOffsetValue->value(), 4);
    // Its arrows store the shift and start the shape again, named after its picture.
    w.txtOffsetValue->setValue(5);
    QApplication::processEvents();
    EXPECT_TRUE(d.live.calls.contains("alias(\\Shapes\\Circle.bmp,shape)")) << d.live.calls.join('|').toStdString();

    w.loadShape(1);
    ASSERT_FALSE(d.ts.prompts().messages.isEmpty());
    EXPECT_TRUE(d.ts.prompts().messages.last().startsWith("Error in LoadShape: ")) << d.ts.prompts().messages.last().toStdString();
    EXPECT_TRUE(QFileInfo::exists(shapes + "/Broken.YSH"));

    // The offset arrows store the shift in a whole shape only; a damaged file is left as it was.
    ASSERT_TRUE(palettePage::setShapeStepShift(shapes + "/Circle.YSH", 7, 300));
    QFile circle(shapes + "/Circle.YSH");
    ASSERT_TRUE(circle.open(QIODevice::ReadOnly));
    shapeFile::Shape stored;
    ASSERT_TRUE(shapeFile::decode(circle.readAll(), stored));
    EXPECT_EQ(stored.shiftSteps, 7);
    EXPECT_EQ(stored.groupSize, 300);
    EXPECT_EQ(stored.steps.size(), 2u);
    EXPECT_EQ(stored.steps[1].pan, 30);
    QString why;
    EXPECT_FALSE(palettePage::setShapeStepShift(shapes + "/Broken.YSH", 7, 0, &why));
    EXPECT_FALSE(why.isEmpty());
    QFile broken(shapes + "/Broken.YSH");
    ASSERT_TRUE(broken.open(QIODevice::ReadOnly));
    EXPECT_EQ(broken.readAll(), QByteArray("\x05\x00\x01", 3));

    d.press(w.createNew);
    EXPECT_EQ(d.effects.calls, QStringList{"tool"});
}

TEST(PalettePages, AnRgbPressWritesThatChaseAndTheCreateNewButtonOpensTheEditor) {
    PagesDesk d;
    const QString rgb = d.folder(QStringLiteral("RGB"));
    writeWholeFile(rgb + "/Rainbow.ycp", "x");
    frmPalettes& w = d.window();
    w.cmdRGB_Click();
    EXPECT_EQ(w.paletteCurrentlyActive, "rgb-fx");
    EXPECT_EQ(w.createNew->toolTip(), "Create NEW RGB-EFX");
    ASSERT_EQ(w.presetButtons.size(), 1u);
    EXPECT_EQ(w.presetButtons[0]->toolTip(), "\\RGB\\Rainbow");
    d.press(w.presetButtons[0]);
    EXPECT_EQ(d.effects.calls, QStringList{"rgb Rainbow.ycp"});
    // The thumbnail names what it starts after its picture; the wing's key, a label's press, after the page.
    EXPECT_TRUE(d.live.calls.contains("alias(\\RGB\\Rainbow.bmp,rgb-fx)")) << d.live.calls.join('|').toStdString();
    w.imgProperty_MouseDown(1, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(d.live.calls.contains("alias(RGB,rgb-fx)"));
    // A right press on the create-new picture shows the page's menu first:
    // closed without a choice, nothing follows; a choice made there runs,
    // then the editor opens, once however often the menu was shown.
    bool shown = false;
    whileMenuOpen(w.clkRGBMenu, [&] {
        shown = true;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w.clkRGBMenu, &escape);
    });
    d.press(w.createNew, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(w.clkRGBMenu->isVisible());
    EXPECT_EQ(d.effects.calls.size(), 2) << d.effects.calls.join('|').toStdString();
    // A second right press while it stands closes it: nothing follows.
    whileMenuOpen(w.clkRGBMenu, [&] { d.press(w.createNew, Qt::RightButton); });
    d.press(w.createNew, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_FALSE(w.clkRGBMenu->isVisible());
    EXPECT_EQ(d.effects.calls.size(), 2) << d.effects.calls.join('|').toStdString();
    QAction* brumal = w.clkRGBMenu->actions().at(2);
    ASSERT_EQ(brumal->text(), "Brumal Matrix");
    whileMenuOpen(w.clkRGBMenu, [&] { chooseInMenu(w.clkRGBMenu, brumal); });
    d.press(w.createNew, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_FALSE(w.clkRGBMenu->isVisible());
    EXPECT_EQ(d.effects.calls.mid(2), QStringList{"edit "}) << "never a colour chase; no profile was pressed";

    // A profile saved meanwhile shows when the page is opened again.
    writeWholeFile(rgb + "/Amber.YCP", "x");
    w.cmdRGB_Click();
    EXPECT_EQ(w.pageButtons.size(), 2u);
}

// The sequence wizard as the palette reaches it: the steps it was sent to.
// Delete Preset on the movement page takes the pressed shape to the trash
// and shows the movement page again, without it.
TEST(PalettePages, DeletePresetOnTheMovementPageShowsTheShapesLeft) {
    PagesDesk d;
    shapeFile::Shape shape;
    shape.steps = {{10, 20}, {30, 40}};
    for (const char* name : {"/Circle.YSH", "/Square.YSH"})
        writeWholeFile(d.folder(QStringLiteral("Shapes")) + name, shapeFile::encode(shape));
    frmPalettes& w = d.window();
    w.cmdMovements_Click();
    ASSERT_EQ(w.pageButtons.size(), 2u);
    d.press(w.presetButtons[0], Qt::RightButton);
    ASSERT_TRUE(w.lastPresetPath.endsWith("Circle.YSH"));
    w.clkDeletePreset_Click();
    EXPECT_FALSE(QFileInfo::exists(d.folder(QStringLiteral("Shapes")) + "/Circle.YSH"));
    EXPECT_EQ(w.paletteCurrentlyActive, "m-fx");
    ASSERT_EQ(w.pageButtons.size(), 1u);
    EXPECT_EQ(w.pageButtons[0].tag, "Square");
}

struct Wing : ControlService {
    bool controlWingAttached() override { return true; }
    bool midiValueChanged(const QString&) override { return false; }
};

// The wing's step key highlights a button of the groups, shape and colour
// chase pages, its select key presses it, and shift with the preset key
// deletes a highlighted shape and shows the shapes left; a chase is kept.
TEST(PalettePages, TheWingsStepSelectAndDeleteKeysWorkThePagesOfButtons) {
    PagesDesk d;
    d.ts.get().provide<ControlService>(std::make_unique<Wing>());
    shapeFile::Shape shape;
    shape.steps = {{10, 20}, {30, 40}};
    const QString shapes = d.folder(QStringLiteral("Shapes")), rgb = d.folder(QStringLiteral("RGB"));
    for (const char* name : {"/Circle.YSH", "/Square.YSH"}) writeWholeFile(shapes + name, shapeFile::encode(shape));
    writeWholeFile(rgb + "/Rainbow.YCP", "x");
    d.m.tables.groupNames[0] = QStringLiteral("Front");
    frmPalettes& w = d.window();
    const struct {
        void (frmPalettes::*open)();
        QStringList* calls;
        QString pressed;
    } cases[] = {
        {&frmPalettes::cmdGroups_Click, &d.groups.calls, "select(1,0)"},
        {&frmPalettes::cmdMovements_Click, &d.live.calls, "alias(Shapes,shape)"},
        {&frmPalettes::cmdRGB_Click, &d.effects.calls, "rgb Rainbow.YCP"},
    };
    for (const auto& c : cases) {
        (w.*c.open)();
        SCOPED_TRACE(w.paletteCurrentlyActive.toStdString());
        c.calls->clear();
        EXPECT_TRUE(d.service.recieveMidiNote("1", "89", "0"));
        EXPECT_EQ(w.getHighlightedPreset(), 1);
        EXPECT_TRUE(d.service.recieveMidiNote("1", "90", "127"));
        EXPECT_TRUE(c.calls->contains(c.pressed));
    }

    d.service.recieveMidiNote("1", "47", "127"); // shift held
    d.service.recieveMidiNote("1", "113", "127");
    EXPECT_TRUE(QFileInfo::exists(rgb + "/Rainbow.YCP"));
    EXPECT_EQ(w.paletteCurrentlyActive, "rgb-fx");
    EXPECT_EQ(w.pageButtons.size(), 1u);

    w.cmdMovements_Click();
    d.service.recieveMidiNote("1", "89", "0");
    d.service.recieveMidiNote("1", "113", "127");
    EXPECT_FALSE(QFileInfo::exists(shapes + "/Circle.YSH"));
    EXPECT_EQ(w.paletteCurrentlyActive, "m-fx");
    ASSERT_EQ(w.pageButtons.size(), 1u);
    EXPECT_EQ(w.pageButtons[0].tag, "Square");
    d.service.recieveMidiNote("1", "47", "0");

    // The Faders page has no buttons to step through.
    w.openTab(frmPalettes::fadersTab);
    EXPECT_FALSE(d.service.recieveMidiNote("1", "89", "0"));
}

struct WizardSteps : ShortcutsService {
    std::vector<int32_t> sent;
    void sequenceWizardStateChange(int32_t state) override { sent.push_back(state); }
};

TEST(PalettePages, PickingAShapeOrAColourChaseMovesTheSequenceWizardToItsPreview) {
    PagesDesk d;
    auto& wizard = d.ts.get().provide<ShortcutsService>(std::make_unique<WizardSteps>());
    shapeFile::Shape shape;
    shape.steps = {{10, 20}, {30, 40}};
    writeWholeFile(d.folder(QStringLiteral("Shapes")) + "/Circle.YSH", shapeFile::encode(shape));
    writeWholeFile(d.folder(QStringLiteral("RGB")) + "/Rainbow.YCP", "x");
    d.m.tables.groupNames[0] = QStringLiteral("Front");
    frmPalettes& w = d.window();
    const struct {
        void (frmPalettes::*open)();
        Qt::MouseButton button;
        std::vector<int32_t> sent;
    } cases[] = {
        {&frmPalettes::cmdMovements_Click, Qt::LeftButton, {8}},
        {&frmPalettes::cmdRGB_Click, Qt::LeftButton, {8}},
        {&frmPalettes::cmdMovements_Click, Qt::RightButton, {}}, // the shape menu only
        {&frmPalettes::cmdGroups_Click, Qt::LeftButton, {}},
    };
    for (const auto& c : cases) {
        wizard.sent.clear();
        (w.*c.open)();
        ASSERT_FALSE(w.presetButtons.empty());
        d.press(w.presetButtons[0], c.button);
        EXPECT_EQ(wizard.sent, c.sent) << w.paletteCurrentlyActive.toStdString();
    }
    // The create-new button of those pages opens its tool; the wizard stays.
    wizard.sent.clear();
    w.cmdMovements_Click();
    d.press(w.createNew);
    EXPECT_TRUE(wizard.sent.empty());
}

// The pixel matrix side: the matrices of the show, the view asked for, the window shown.
struct Matrices : MatrixService {
    QStringList names, asked, window; // what the matrix window was told, in order
    int shows = 0;
    bool pickFirstMatrix(const QString& view) override {
        asked << view;
        return !names.isEmpty();
    }
    void showBrumalMatrix(bool keepOnTop) override {
        ++shows;
        window << (keepOnTop ? QStringLiteral("shown on top") : QStringLiteral("shown"));
    }
    void hideBrumalMatrix() override { window << QStringLiteral("hidden"); }
};
struct MatrixLayout : Layout {
    QString currentFixtureLayer() override { return QStringLiteral("Wall"); }
};

TEST(PalettePages, TheMatrixTabOpensTheMatrixWindowOnTheLayoutsViewOrSaysThereIsNone) {
    for (const bool withMatrix : {true, false}) {
        PagesDesk d;
        auto& matrices = d.ts.get().provide<MatrixService>(std::make_unique<Matrices>());
        d.ts.get().provide<PatchService>(std::make_unique<MatrixLayout>());
        if (withMatrix) matrices.names = {QStringLiteral("Wall")};
        frmPalettes& w = d.window();
        d.press(w.tabButtons[13]);
        EXPECT_EQ(w.markedTab(), 13);
        EXPECT_EQ(w.paletteCurrentlyActive, "Matrix");
        // Once for the press and its release: the click does not open the tab again.
        EXPECT_EQ(matrices.asked, QStringList{"Wall"});
        EXPECT_EQ(matrices.shows, withMatrix ? 1 : 0);
        EXPECT_EQ(d.ts.prompts().messages.count("This show has no pixel matrix: patch fixtures as a matrix first."),
                  withMatrix ? 0 : 1);
    }
}

// The matrix window is the Matrix tab's page: another tab hides it, and the
// Matrix tab shows it again, above the others. The RGB page's menu shows it
// as it is, not kept above the others.
TEST(PalettePages, AnotherPageHidesTheMatrixWindowAndTheRgbMenuShowsItAsItIs) {
    PagesDesk d;
    auto& matrices = d.ts.get().provide<MatrixService>(std::make_unique<Matrices>());
    d.ts.get().provide<PatchService>(std::make_unique<MatrixLayout>());
    matrices.names = {QStringLiteral("Wall")};
    frmPalettes& w = d.window();
    d.press(w.tabButtons[13]);
    EXPECT_EQ(matrices.window.mid(matrices.window.size() - 2), (QStringList{"hidden", "shown on top"}));
    matrices.window.clear();
    d.press(w.tabButtons[10]);
    EXPECT_EQ(matrices.window, QStringList{"hidden"});
    matrices.window.clear();
    QAction* entry = nullptr;
    for (QAction* a : w.clkRGBMenu->actions())
        if (a->text() == QStringLiteral("Brumal Matrix")) entry = a;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(matrices.window, QStringList{"shown"});
    // The page laid out anew for a new selection leaves the window as it is;
    // the fixture group page, opened anew, puts it away.
    matrices.window.clear();
    d.service.refreshButtons();
    EXPECT_EQ(matrices.window, QStringList{}) << "a refresh";
    w.cmdGroups_Click();
    EXPECT_EQ(matrices.window, QStringList{"hidden"});
}

TEST(PalettePages, TheLivePageListsLivePlaybacksAndClearsThemButAlteredOnes) {
    PagesDesk d;
    d.live.live = {{3, QStringLiteral("Red")}, {4, QStringLiteral("Intro")}};
    d.live.altered = {QStringLiteral("Intro")};
    frmPalettes& w = d.window();
    w.cmdMisc4_Click();
    EXPECT_EQ(w.paletteCurrentlyActive, "Live");
    ASSERT_EQ(w.presetButtons.size(), 2u);
    EXPECT_EQ(w.pageButtons[0].tag, "3");
    EXPECT_EQ(w.presetButtons[1]->face->text(), "Intro");
    EXPECT_EQ(w.presetButtons[1]->leftTwips() - w.presetButtons[0]->leftTwips(), 900);
    EXPECT_EQ(w.createNew->face->text(), "LIVE OFF");
    // The switch is a sign: red while live mode is off, green while on.
    auto ground = [&] { return w.createNew->face->grab().toImage().pixelColor(3, 3); };
    EXPECT_GT(ground().red(), 150);
    EXPECT_LT(ground().green(), 60);

    d.press(w.createNew);
    EXPECT_TRUE(w.liveMode);
    EXPECT_TRUE(d.service.paletteLiveMode());
    EXPECT_EQ(w.createNew->face->text(), "LIVE ON");
    EXPECT_GT(ground().green(), 120);
    EXPECT_LT(ground().red(), 60);
    // The tooltip says what the button does, in either state.
    EXPECT_EQ(w.createNew->toolTip(),
              "Turns on live mode to keep track of live changes, and allows to go back to original look");

    // A right press clears as a left one does.
    d.live.calls.clear();
    d.m.currentPlayback = 3;
    d.press(w.presetButtons[0], Qt::RightButton);
    EXPECT_EQ(d.live.calls, (QStringList{"refresh(Red)", "clear(3)", "hide(3)"}));
    EXPECT_EQ(d.m.currentPlayback, 1);

    // Live mode off clears every listed playback; the altered one only re-claims its channels.
    d.live.calls.clear();
    d.press(w.createNew);
    EXPECT_FALSE(w.liveMode);
    EXPECT_EQ(d.live.calls, (QStringList{"refresh(Red)", "clear(3)", "hide(3)", "refresh(Intro)"}));

    d.live.live.pop_back();
    d.service.refreshButtons();
    EXPECT_EQ(w.presetButtons.size(), 1u) << "a change of the selection rebuilds the page";
}

TEST(PalettePages, TheCreateButtonTakesThePresetCaptionBackAfterASpecialPage) {
    PagesDesk d;
    d.folder(QStringLiteral("Shapes"));
    d.live.live = {{3, QStringLiteral("Red")}};
    frmPalettes& w = d.window();
    const struct {
        void (frmPalettes::*open)();
        const char* caption;
    } pages[] = {
        {&frmPalettes::cmdMisc4_Click, "LIVE OFF"},
        {&frmPalettes::cmdMovements_Click, "Create New Shape in current catagory"},
        {&frmPalettes::cmdGroups_Click, "Create New  Fixture Group"},
    };
    for (const auto& p : pages) {
        (w.*p.open)();
        EXPECT_EQ(w.createNew->face->text(), p.caption);
        w.tabButtons[1]->click(); // Gobo
        EXPECT_EQ(w.createNew->face->text(), "Create New  Preset") << p.caption;
        EXPECT_TRUE(w.createNew->face->styleSheet().isEmpty()) << p.caption << ": no sign's colour is left";
        EXPECT_EQ(w.createNew->toolTip(), "Create New  Preset") << p.caption;
    }
}
