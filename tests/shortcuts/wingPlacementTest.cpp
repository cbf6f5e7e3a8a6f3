// The control wing and new buttons: the offer of a wing control for a newly
// saved button, and a button bound to a wing fader moved into its column.

#include "shell/miscGlobalFunctions.h"
#include "shell/services/controlService.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/shortcutsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The wing as the pages see it: the stored shortcuts of the shown page's
// buttons, the wing's names of a few of them, and the dialogs opened.
class Wing final : public ControlService {
public:
    bool attached = true;
    QMap<QString, QString> shortcuts; // button -> "note,channel" or key
    QStringList offers;
    bool controlWingAttached() override { return attached; }
    QString getMyKeyboardShortcut(const QString&, const QString& button) override { return shortcuts.value(button); }
    QString returnMidiWingString(const QString& key) override {
        static const QMap<QString, QString> names = {{QStringLiteral("58,33"), QStringLiteral("F::3")},
                                                     {QStringLiteral("83,33"), QStringLiteral("F::8")},
                                                     {QStringLiteral("4,1"), QStringLiteral("A::5")}};
        return attached ? names.value(key) : QString();
    }
    void assignShortcut(const QString& item, const QString& mode) override { offers << item + QLatin1Char('|') + mode; }
};

struct WingPages : PagesShell {
    Wing& wing = get().provide<ControlService>(std::make_unique<Wing>());
    ShortcutPages& pages = get().engine<ShortcutPages>();
    QString settings() { return page(QStringLiteral("Main")) + QStringLiteral("/pageSetting.ini"); }
    // A button file of the page at a stored place (top, left in twips).
    void button(const QString& name, double top, double left) {
        put(QStringLiteral("Main"), name + QStringLiteral(".YSQ"));
        miscGlobalFunctions::writeIniValue(settings(), name, QStringLiteral("x"), QString::number(top));
        miscGlobalFunctions::writeIniValue(settings(), name, QStringLiteral("y"), QString::number(left));
    }
    std::pair<double, double> place(const QString& name) {
        const PageButton& b = pages.buttons[size_t(pages.buttonIndex(name))];
        return {b.top, b.left};
    }
};

} // namespace

TEST(WingPlacement, AFaderBoundButtonAtTheNewButtonSpotMovesIntoItsFadersColumn) {
    WingPages t;
    const double newTop = t.pages.windowHeight - 1200, newLeft = t.pages.windowWidth - 1200;
    const double faderRow = t.pages.windowHeight - 2400;
    const double column3 = (t.pages.buttonWidth + 70) * 3 - 100;
    struct Case {
        const char* name;
        double top, left;
        const char* shortcut;
        bool attached;
        double topAfter, leftAfter;
    };
    const Case cases[] = {
        {"New", newTop, newLeft, "58,33", true, faderRow, column3},
        {"Half", newTop, 500, "58,33", true, faderRow, column3}, // still on the spot in one coordinate
        {"Placed", 700, 800, "58,33", true, 700, 800},          // placed by the operator
        {"Pad", newTop, newLeft, "4,1", true, newTop, newLeft},  // pad keys keep the place
        {"Key", newTop, newLeft, "K", true, newTop, newLeft},    // a keyboard key names no wing control
        {"NoWing", newTop, newLeft, "58,33", false, newTop, newLeft},
    };
    for (const Case& c : cases) t.button(QLatin1String(c.name), c.top, c.left);
    ASSERT_TRUE(t.pages.start());
    for (const Case& c : cases) {
        t.wing.attached = c.attached;
        t.wing.shortcuts[QLatin1String(c.name)] = QLatin1String(c.shortcut);
        t.pages.autoAssignPosition(QLatin1String(c.name));
        EXPECT_EQ(t.place(QLatin1String(c.name)), std::pair(c.topAfter, c.leftAfter)) << c.name;
    }
    // Stored for the next load, and fader 8 is the rightmost column.
    EXPECT_EQ(miscGlobalFunctions::readIniValue(t.settings(), "New", "x", ""), QString::number(faderRow));
    t.wing.attached = true;
    t.button(QStringLiteral("Last"), newTop, newLeft);
    t.pages.refreshCurrentPage();
    t.wing.shortcuts[QStringLiteral("Last")] = QStringLiteral("83,33");
    t.pages.autoAssignPosition(QStringLiteral("Last"));
    EXPECT_EQ(t.place(QStringLiteral("Last")).second, (t.pages.buttonWidth + 70) * 8 - 100);
    // A name not on the page writes nothing.
    t.pages.autoAssignPosition(QStringLiteral("Elsewhere"));
    EXPECT_EQ(miscGlobalFunctions::readIniValue(t.settings(), "Elsewhere", "x", "<none>"), "<none>");
}

TEST(WingPlacement, TheWingIsOfferedOnlyForAButtonWithoutShortcutOnAPageWithoutGroups) {
    WingPages t;
    t.button(QStringLiteral("Look"), 600, 600);
    ASSERT_TRUE(t.pages.start());
    t.pages.assignTessalyWing(QStringLiteral("Look"));
    EXPECT_EQ(t.wing.offers, QStringList{QStringLiteral("Look|midi")});

    t.wing.offers.clear();
    t.wing.shortcuts[QStringLiteral("Look")] = QStringLiteral("K");
    t.pages.assignTessalyWing(QStringLiteral("Look"));
    t.wing.shortcuts.clear();
    t.wing.attached = false;
    t.pages.assignTessalyWing(QStringLiteral("Look"));
    t.wing.attached = true;
    t.pages.groups.push_back({500, 500, 1500, 900, 0, {}});
    t.pages.assignTessalyWing(QStringLiteral("Look"));
    EXPECT_TRUE(t.wing.offers.isEmpty()) << t.wing.offers.join(' ').toStdString();
}
