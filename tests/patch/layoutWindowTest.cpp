// The layout window and the fixture list offscreen, with a dozen fixtures
// patched straight into the shared arrays.
#include "patch/FixtureIcon.h"
#include "patch/layoutEngine.h"
#include "patch/ui/FixtureList.h"
#include "patch/ui/fixture.h"
#include "patch/ui/fixtureIconWidget.h"
#include "patch/ui/layoutWindowService.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/patchService.h"
#include "shell/ui/windowPlaces.h"
#include "layoutRig.h"
#include "support/fakePlatform.h"
#include "support/layoutCheck.h"

#include <QDir>
#include <QListWidget>
#include <QStyle>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QApplication>
#include <QScreen>
#include <QFontMetrics>
#include <QImage>
#include <QWindow>
#include <QToolTip>
#include <QHelpEvent>
#include <gtest/gtest.h>

namespace {

void mouse(QWidget& w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers mods,
           QPoint at) {
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, held, mods);
    QCoreApplication::sendEvent(&w, &e);
}

void click(QWidget& w, Qt::KeyboardModifiers mods, QPoint at) {
    mouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, mods, at);
    mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, mods, at);
}

struct LayoutWindow : ::testing::Test {
    TestShell t;
    LayoutWindowService* service = nullptr;
    LayoutEngine& layout = layoutEngine();
    void SetUp() override {
        const int k = layoutRig::addProfile(QStringLiteral("Dim"), {QStringLiteral("dimmer")});
        for (int i = 0; i < 12; ++i) layoutRig::addFixture(k, 1 + i, 300 + 1200 * (i % 6), 300 + 1500 * (i / 6));
        service = &startLayoutWindows(shell());
        service->layoutWindow().resize(800, 600);
        QCoreApplication::processEvents();
    }
    QWidget& surface() { return *service->layoutWindow().surface(); }
    QPoint centreOf(int f) {
        const FixtureIcon& ic = *layout.icon(f);
        return QPoint((ic.Left + 300) / 15, (ic.Top + 300) / 15);
    }
    std::vector<int> listSelection() {
        std::vector<int> out;
        QListWidget& list = *service->fixtureList().List1;
        for (int k = 0; k < list.count(); ++k)
            if (list.item(k)->isSelected()) out.push_back(k + 1);
        return out;
    }
    std::vector<int> selected() {
        std::vector<int> out;
        for (int f = 1; f <= 12; ++f)
            if (shell().patch().isSelected(f)) out.push_back(f);
        return out;
    }
};

TEST_F(LayoutWindow, OpensWithOneVisibleIconPerFixture) {
    EXPECT_TRUE(service->layoutWindow().isVisible());
    EXPECT_EQ(service->layoutWindow().windowTitle(), QStringLiteral(" Fixture Layout"));
    EXPECT_EQ(service->fixtureList().List1->count(), 12);
    EXPECT_EQ(service->fixtureList().List1->item(4)->text(), QStringLiteral("Fixture 5"));
    for (int f = 1; f <= 12; ++f) {
        FixtureIconWidget* w = service->layoutWindow().iconWidget(f);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->x(), layout.icon(f)->Left / 15);
    }
    EXPECT_EQ(shell().patch().fixtureIconName(3), QStringLiteral("Fixture 3"));
}

// The icons let the mouse through, so the surface asks the icon under the
// pointer for its tooltip: each part names itself, the swatch and the margin
// give the fixture's own tooltip.
TEST_F(LayoutWindow, EachPartOfAnIconNamesItselfInItsTooltip) {
    FixtureIcon& ic = *layout.icon(2);
    ic.parts[FixtureIcon::imgGobo].visible = true; // a gobo is shown while the shutter is open
    FixtureIconWidget* w = service->layoutWindow().iconWidget(2);
    ASSERT_NE(w, nullptr);
    auto centre = [&](int part) {
        const auto& g = ic.parts[size_t(part)];
        return QPoint((g.left + g.width / 2) / 15, (g.top + g.height / 2) / 15);
    };
    const struct { int part; const char* tip; } cases[] = {
        {FixtureIcon::lblIntensity, "Fixture Intensity"},
        {FixtureIcon::imgGobo, "Current Gobo"},
        {FixtureIcon::lblFixtureName, "FixtureName"},
        {FixtureIcon::imgFixtureIcon, "Fixture"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ic.parts[size_t(c.part)].visible) << c.tip;
        EXPECT_EQ(w->toolTipAt(centre(c.part)), QString::fromLatin1(c.tip));
    }
    // Without its gobo the swatch shows through, which is no control of its own.
    ic.parts[FixtureIcon::imgGobo].visible = false;
    EXPECT_EQ(w->toolTipAt(centre(FixtureIcon::imgGobo)), ic.toolTip);
    EXPECT_FALSE(ic.toolTip.isEmpty());

    // Asked on the layout's surface, the part under the pointer answers.
    const QPoint at = w->pos() + centre(FixtureIcon::lblFixtureName);
    QHelpEvent help(QEvent::ToolTip, at, surface().mapToGlobal(at));
    QCoreApplication::sendEvent(&surface(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("FixtureName"));
    QToolTip::hideText();
}

// Two fixtures of types whose names begin alike ("Generic ...") keep labels
// that tell them apart: what their types share goes first, the number stays
// whole, the rest is cut at its end.
TEST(FixtureIconLabel, FixturesOfTwoTypesThatBeginAlikeAreToldApart) {
    const QFontMetrics metrics(QApplication::font());
    const QStringList types = {"Generic RGB Par", "Generic Moving Head Spot", "Menu Par"};
    struct Case { QString name; QString shared; };
    for (const Case& c : std::vector<Case>{{"Generic RGB Par 1", "Generic "},
                                           {"Generic Moving Head Spot 1", "Generic "},
                                           {"Menu Par 1", ""},
                                           {"Left wash", ""}})
        EXPECT_EQ(wordsSharedWithOtherTypes(c.name, types), c.shared) << c.name.toStdString();
    // A type alone in the show shares nothing.
    EXPECT_EQ(wordsSharedWithOtherTypes("Generic RGB Par 1", {"Generic RGB Par"}), QString());

    const int width = metrics.horizontalAdvance(QStringLiteral("Generi… 1"));
    const QString par = fixtureLabelText("Generic RGB Par 1", metrics, width, "Generic ");
    const QString head = fixtureLabelText("Generic Moving Head Spot 1", metrics, width, "Generic ");
    EXPECT_NE(par, head);
    for (const QString& label : {par, head}) {
        EXPECT_TRUE(label.endsWith(QStringLiteral(" 1"))) << label.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(label), width) << label.toStdString();
    }
    EXPECT_TRUE(par.startsWith(QStringLiteral("RGB"))) << par.toStdString();
    EXPECT_TRUE(head.startsWith(QStringLiteral("Mov"))) << head.toStdString();
    // With room for the whole name nothing is left out.
    EXPECT_EQ(fixtureLabelText("Generic RGB Par 1", metrics, 1000, "Generic "), QStringLiteral("Generic RGB Par 1"));
}

TEST(FixtureIconLabel, TheNumberStaysWholeAndOnlyTheEndOfTheNameIsCut) {
    const QFontMetrics metrics(QApplication::font());
    const int narrow = metrics.horizontalAdvance(QStringLiteral("Generic RGB"));
    struct Case { QString name; int width; QString expected; };
    for (const Case& c : std::vector<Case>{
             {"Generic RGB Par 3", 1000, "Generic RGB Par 3"},
             {"Generic RGB Par 3", narrow, metrics.elidedText("Generic RGB Par", Qt::ElideRight,
                                                              narrow - metrics.horizontalAdvance(" 3")) + " 3"},
             {"Left wash", metrics.horizontalAdvance("Left"), metrics.elidedText("Left wash", Qt::ElideRight,
                                                                                 metrics.horizontalAdvance("Left"))},
             {"Generic RGB Par 12", metrics.horizontalAdvance(" 12"), "12"}}) {
        const QString shown = fixtureLabelText(c.name, metrics, c.width);
        EXPECT_EQ(shown, c.expected) << c.name.toStdString() << " in " << c.width;
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width) << c.name.toStdString();
    }
}

TEST_F(LayoutWindow, HidingTheFixtureListKeepsItLoadedWithItsSelection) {
    FixtureList& list = service->fixtureList();
    ASSERT_TRUE(list.isVisible());
    shell().patch().selectFixtures({3}, false);
    shell().patch().hideFixtureList();
    EXPECT_FALSE(list.isVisible());
    ASSERT_EQ(service->loadedFixtureList(), &list);
    shell().patch().showFixtureList();
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(listSelection(), std::vector<int>{3});
}

// The menu's Keep Window On Top turns the flag on and off on the shown
// window without hiding it or making its native window anew (under a window
// manager that would be another window, placed afresh), and stores it.
TEST_F(LayoutWindow, KeepWindowOnTopChangesTheShownWindowInPlace) {
    fixture& w = service->layoutWindow();
    w.show();
    QCoreApplication::processEvents();
    struct HideCount : QObject {
        int hides = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) ++hides;
            return false;
        }
    } count;
    w.installEventFilter(&count);
    const QWindow* native = w.windowHandle();
    ASSERT_NE(native, nullptr);
    const bool initially = w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    for (const bool onTop : {!initially, initially}) {
        w.setwindowontopmenu_Click();
        EXPECT_EQ(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_EQ(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(count.hides, 0) << "hidden while kept on top " << onTop;
        EXPECT_EQ(w.windowHandle(), native);
        EXPECT_EQ(miscGlobalFunctions::readIniValue(shell().iniFile(), QStringLiteral("Fixture Window"),
                                                    QStringLiteral("On Top"), QString()),
                  onTop ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

TEST_F(LayoutWindow, ALabelsTextReadsOnItsBackSelectedOrNot) {
    // The operator's text colour stands on a white label when it reads
    // there (else black); the red label of a selected fixture takes white,
    // whatever the colour chosen: dark strokes on it read as red on red.
    const auto textPixels = [this](int f, QColor colour) {
        FixtureIconWidget* w = service->layoutWindow().iconWidget(f);
        const FixtureIcon::PartGeometry& g = layout.icon(f)->parts[FixtureIcon::lblFixtureName];
        const QImage label = w->grab(QRect(g.left / 15, g.top / 15, g.width / 15, g.height / 15)).toImage();
        int n = 0;
        for (int y = 0; y < label.height(); ++y)
            for (int x = 0; x < label.width(); ++x) {
                const QColor c = label.pixelColor(x, y);
                n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                         std::abs(c.blue() - colour.blue()) < 90;
            }
        return n;
    };
    shell().patch().selectFixtures({3}, false);
    QCoreApplication::processEvents();
    struct Case {
        const char* chosen; // "Change Text Color", blue-green-red
        QColor onWhite;     // the text of an unselected label
    };
    const Case cases[] = {{"0", Qt::black}, {"255", Qt::red}, {"16777215", Qt::black}};
    for (const Case& c : cases) {
        layout.fixtureLabelForeColor = QString::fromLatin1(c.chosen);
        EXPECT_GT(textPixels(3, Qt::white), 5) << "text colour " << c.chosen << ": light text on the red label";
        EXPECT_GT(textPixels(4, c.onWhite), 5) << "text colour " << c.chosen << " on a white label";
    }
}

// The list is dark grey with light grey names.
TEST_F(LayoutWindow, TheFixtureListIsDarkGreyWithLightGreyNames) {
    FixtureList& list = service->fixtureList();
    list.resize(240, 600);
    list.show();
    QCoreApplication::processEvents();
    QWidget& viewport = *list.List1->viewport();
    const QImage drawn = viewport.grab().toImage();
    // Below the twelve rows nothing but the list's back is drawn.
    const QRect lastRow = list.List1->visualItemRect(list.List1->item(11));
    ASSERT_LT(lastRow.bottom() + 10, drawn.height());
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() - 5), QColor(0x40, 0x40, 0x40));
    // A name on a row that is neither selected nor current (the current row
    // is tinted) is drawn in light grey: its smoothed edges lie between the
    // two greys, and nothing is white.
    const QRect row = list.List1->visualItemRect(list.List1->item(5));
    int light = 0, white = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            light += c == QColor(0xC0, 0xC0, 0xC0);
            white += c.lightness() > 0xD0;
        }
    EXPECT_GT(light, 5);
    EXPECT_EQ(white, 0);
}

namespace {

// Whether row `row` of the list shows its whole text: wrapped at the row's
// width, the text's lines fit the row's height, and the row fits the list.
::testing::AssertionResult readsWhole(const QListWidget& list, int row) {
    const QRect r = list.visualItemRect(list.item(row));
    const QString text = list.item(row)->text();
    const int margin = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    const QRect needed = list.fontMetrics().boundingRect(QRect(0, 0, r.width() - margin, 10000),
                                                         Qt::TextWordWrap, text);
    if (r.width() <= list.viewport()->width() && needed.height() <= r.height() && needed.width() <= r.width() - margin)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text.toStdString() << " needs " << needed.width() << "x" << needed.height()
                                         << " in a row of " << r.width() << "x" << r.height() << " on a list "
                                         << list.viewport()->width() << " wide";
}

} // namespace

// A long name reads whole on the list at its least width, over as many
// lines as it takes; the name does not make the window wider.
TEST_F(LayoutWindow, TheFixtureListShowsEveryNameWholeAtItsLeastWidth) {
    FixtureList& list = service->fixtureList();
    const int least = list.minimumSizeHint().width();
    const QString longName = QStringLiteral("Generic Moving Head Spot 250 3");
    layout.list.entries[2] = longName;
    list.syncFromEngine();
    list.resize(1, list.height()); // as narrow as the window goes
    QCoreApplication::processEvents();
    EXPECT_EQ(list.minimumSizeHint().width(), least) << "the name widened the window";
    ASSERT_LT(list.List1->viewport()->width(), list.List1->fontMetrics().horizontalAdvance(longName));
    EXPECT_TRUE(readsWhole(*list.List1, 2));
    EXPECT_TRUE(list.List1->item(2)->toolTip().isEmpty()) << "every word fits a line";
    EXPECT_TRUE(layoutCheck::problems(list).isEmpty()) << layoutCheck::problems(list).join('\n').toStdString();
    // A word longer than a line is cut; its tooltip names it whole.
    const QString word = QStringLiteral("GenericMovingHeadSpotOnTheLeftTruss");
    layout.list.entries[4] = word;
    list.syncFromEngine();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.List1->item(4)->toolTip(), word);
}

// The list at the screen's right edge (where the first screen puts it),
// beside the layout or the button pages: a longer name leaves it where it
// stands, as wide as it was, and reads whole there.
TEST_F(LayoutWindow, TheFixtureListKeepsItsPlaceAndWidthForALongerName) {
    QObject rules;
    windowPlaces::keepGrownWindowsOnScreen(&rules);
    FixtureList& list = service->fixtureList();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    list.show();
    list.resize(list.minimumSizeHint().width(), 300);
    list.move(screen.right() + 1 - list.frameGeometry().width(), screen.top() + 200);
    QCoreApplication::processEvents();
    const QRect before = list.frameGeometry();
    const QString longName = QStringLiteral("Generic Moving Head Spot on the left truss 3");
    layout.list.entries[2] = longName;
    list.syncFromEngine();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.frameGeometry(), before) << list.frameGeometry().x() << "+" << list.frameGeometry().width()
                                            << ", was " << before.x() << "+" << before.width();
    EXPECT_TRUE(readsWhole(*list.List1, 2));
}

// A patch rebuilds the shown list at its old place, at its old width; the
// new list stays so with a longer name, which reads whole in it.
TEST_F(LayoutWindow, TheFixtureListRebuiltForALongerNameKeepsItsPlaceAndWidth) {
    QObject rules;
    windowPlaces::keepGrownWindowsOnScreen(&rules);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    FixtureList* list = &service->fixtureList();
    list->show();
    list->resize(list->minimumSizeHint().width(), 300);
    list->move(screen.right() + 1 - list->frameGeometry().width(), screen.top() + 200);
    QCoreApplication::processEvents();
    const QRect before = list->frameGeometry();
    const QString longName = QStringLiteral("Generic Moving Head Spot on the left truss 3");
    shell().state.fixtureName[3] = longName;
    service->reloadFixtureList();
    QCoreApplication::processEvents();
    list = service->loadedFixtureList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->List1->item(2)->text(), longName);
    EXPECT_TRUE(readsWhole(*list->List1, 2));
    EXPECT_EQ(list->frameGeometry(), before) << list->frameGeometry().x() << "+" << list->frameGeometry().width()
                                             << ", was " << before.x() << "+" << before.width();
}

TEST_F(LayoutWindow, ClickShiftClickAndBandSelectAndTheListMirrors) {
    click(surface(), Qt::NoModifier, centreOf(3));
    EXPECT_EQ(selected(), std::vector<int>{3});
    EXPECT_EQ(listSelection(), std::vector<int>{3});

    click(surface(), Qt::ShiftModifier, centreOf(8));
    EXPECT_EQ(selected(), (std::vector<int>{3, 8}));
    EXPECT_EQ(listSelection(), (std::vector<int>{3, 8}));

    // A band over the first row's first two icons.
    const QPoint from(2, 2);
    const QPoint to = centreOf(2);
    mouse(surface(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, from);
    mouse(surface(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, to);
    mouse(surface(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, to);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2}));
    EXPECT_EQ(listSelection(), (std::vector<int>{1, 2}));
    EXPECT_EQ(layout.icon(1)->labelBack, 255);
}

TEST_F(LayoutWindow, ListClicksSelectOnTheLayout) {
    QListWidget& list = *service->fixtureList().List1;
    service->fixtureList().show();
    QCoreApplication::processEvents();
    const QRect row = list.visualItemRect(list.item(5));
    click(*list.viewport(), Qt::NoModifier, row.center());
    EXPECT_EQ(selected(), std::vector<int>{6});
    EXPECT_EQ(layout.currentFixtureNumber, 6);
    EXPECT_FALSE(layout.list.listMouseFlag);
}

// A Ctrl click in the list adds to what the layout selected: the list's
// click clears the layout before it selects what the list holds, and that
// clear leaves the list's entries alone while the mouse is in the list.
TEST_F(LayoutWindow, ACtrlClickInTheListAddsToTheLayoutsSelection) {
    QListWidget& list = *service->fixtureList().List1;
    service->fixtureList().show();
    QCoreApplication::processEvents();
    click(surface(), Qt::NoModifier, centreOf(3));
    ASSERT_EQ(listSelection(), std::vector<int>{3});
    click(*list.viewport(), Qt::ControlModifier, list.visualItemRect(list.item(5)).center());
    EXPECT_EQ(listSelection(), (std::vector<int>{3, 6}));
    EXPECT_EQ(selected(), (std::vector<int>{3, 6}));
}

TEST_F(LayoutWindow, AnotherWindowClearsTheSelectionWhereverTheIconsStand) {
    click(surface(), Qt::NoModifier, centreOf(4));
    // An icon standing in the layout's corner is neither picked up nor
    // moved by the clear.
    FixtureIcon& corner = *layout.icon(1);
    corner.Left = 0;
    corner.Top = 0;
    const ChannelModel& m = shell().state;
    const auto storedLeft = m.fixtureIconLeft[1], storedTop = m.fixtureIconTop[1];
    PatchService& patch = shell().patch();
    patch.clearSelection();
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(listSelection().empty());
    EXPECT_EQ(patch.returnFixtureSelectList(), QString());
    EXPECT_EQ(m.fixtureIconLeft[1], storedLeft);
    EXPECT_EQ(m.fixtureIconTop[1], storedTop);
    // What is selected afterwards is the caller's.
    patch.setSelected(9, true);
    patch.setSelected(10, true);
    EXPECT_EQ(patch.returnFixtureSelectList(), QStringLiteral(" 9, 10,"));
}

// A cancelled "Select Background File" dialog leaves the window and its
// setting as they were: it neither brings back a picture cleared before
// nor writes the last name again.
TEST_F(LayoutWindow, ACancelledBackgroundDialogChangesNothing) {
    const QString images = shell().programPath(QStringLiteral("Images"));
    ASSERT_TRUE(QDir().mkpath(images));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(images + QStringLiteral("/stage.bmp"), "BMP"));
    fixture& w = service->layoutWindow();
    auto stored = [] {
        return miscGlobalFunctions::readIniValue(shell().iniFile(), QStringLiteral("Fixture Window"),
                                                 QStringLiteral("Filename"), QStringLiteral("(none)"));
    };
    t.prompts().files.push_back(images + QStringLiteral("/stage.bmp"));
    w.background_Click();
    EXPECT_EQ(stored(), QStringLiteral("stage.bmp"));
    EXPECT_EQ(w.surface()->grab().toImage().pixelColor(1, 1), QColor(Qt::red));
    w.clearbackground_Click();
    w.background_Click(); // cancelled
    EXPECT_EQ(stored(), QString());
    EXPECT_NE(w.surface()->grab().toImage().pixelColor(1, 1), QColor(Qt::red)) << "the cleared picture stays away";
}

TEST_F(LayoutWindow, SimulationTimerRepaintsFromTheOutput) {
    auto& timer = *t.timers().created.at(0);
    EXPECT_EQ(timer.intervalMs, 65);
    shell().state.channelOutput[7] = 128;
    timer.fire();
    EXPECT_EQ(layout.icon(7)->dimmerCaption, QStringLiteral("50%"));
    EXPECT_TRUE(layout.dirtyIcons.empty()); // the window took the change
}

TEST_F(LayoutWindow, ReservedLabelColoursAreRefused) {
    t.prompts().colours = {255, 0, 65280};
    service->layoutWindow().changeTextBackground_Click();
    EXPECT_EQ(t.prompts().messages, QStringList{QStringLiteral("Sorry this is a reserved color")});
    EXPECT_EQ(layout.icon(1)->labelBack, 16777215);
    service->layoutWindow().changeTextBackground_Click();
    EXPECT_EQ(t.prompts().messages.size(), 1);
    service->layoutWindow().changeTextBackground_Click();
    EXPECT_EQ(layout.icon(1)->labelBack, 65280);
    EXPECT_EQ(layout.fixtureLabelBackColor, QStringLiteral("65280"));
}

} // namespace
