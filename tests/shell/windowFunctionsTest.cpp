/*
 * Checks how windows are stored, restored, unloaded and kept on top. Placements go through the
 * TestShell's placement().values, a map the tests read and fill directly, so both the text and its
 * key can be checked. The unloading test registers its windows through form<T>() and looks them up
 * with loadedForm<T>(), while the stay-on-top test works on plain widgets.
 */
#include "shell/ui/Formontop.h"
#include "shell/ui/windowFunctions.h"
#include "shell/ui/windowPlaces.h"
#include "shell/ui/windowRegistry.h"
#include "support/fakePlatform.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace miscGlobalFunctions;

// A twip is a fifteenth of a pixel here: position 20,30 and size 200x100 become 300,450,3000,1500.
// An empty section is filed under "Startup", with the object name as the last part of the key, so
// the second widget finds the value by bearing the same name.
TEST(WindowPlacement, StoresAndRestoresInTwips) {
    TestShell t;
    QWidget w;
    w.setObjectName(QStringLiteral("Submaster"));
    w.move(20, 30);
    w.resize(200, 100);
    EXPECT_EQ(windowPlacement(&w, "SET", ""), QString());
    EXPECT_EQ(t.placement().values.value(QStringLiteral("varneldmx/Startup/Submaster")), QStringLiteral("300,450,3000,1500"));

    QWidget restored;
    restored.setObjectName(QStringLiteral("Submaster"));
    EXPECT_EQ(windowPlacement(&restored, "get", ""), QStringLiteral("300,450,3000,1500"));
    EXPECT_EQ(restored.pos(), QPoint(20, 30));
    EXPECT_EQ(restored.size(), QSize(200, 100));
}

TEST(WindowPlacement, WithoutAUsableValueTheWindowTakesItsDefaultPlace) {
    TestShell t;
    const QPoint fallback = windowPlaces::toolArea().topLeft(); // centred there once shown
    struct Case { const char* stored; bool moved; } cases[] = {
        {nullptr, true},                 // nothing stored
        {"", true},                      // an empty text
        {"abc,0,10,10", true},           // not a number
        {"15,30,oops,10", true},         // a size that is not a number
        {"-50,30,3000,1500", false},     // off-screen: the window stays where it was
    };
    for (const Case& c : cases) {
        // The "nothing stored" case needs the key itself gone, not just an empty value.
        t.placement().values.clear();
        if (c.stored) t.placement().values[QStringLiteral("varneldmx/Tools/Probe")] = QString::fromLatin1(c.stored);
        QWidget w;
        w.setObjectName(QStringLiteral("Probe"));
        // A place unlike the default one, so that staying put and falling back can be told apart.
        w.move(40, 41);
        windowPlacement(&w, "GET", "Tools");
        EXPECT_EQ(w.pos(), c.moved ? fallback : QPoint(40, 41)) << (c.stored ? c.stored : "(none)");
    }
}

// The size is a valid one, so the negative left edge alone keeps the window from being stored.
TEST(WindowPlacement, OffScreenOrEmptyWindowsAreNotStored) {
    TestShell t;
    QWidget w;
    w.setObjectName(QStringLiteral("Far"));
    w.move(-10, 0); // -150 twips
    w.resize(10, 10);
    windowPlacement(&w, "SET", "");
    EXPECT_TRUE(t.placement().values.isEmpty());
}

namespace {
class ToolWindow : public QWidget {
public:
    ToolWindow() { setObjectName(QStringLiteral("ToolWindow")); }
};
// Survives unloadAllForms although the call names only "Main".
class PaletteWindow : public QWidget {
public:
    PaletteWindow() { setObjectName(QStringLiteral("frmPalettes")); }
};
class KeptWindow : public QWidget {
public:
    KeptWindow() { setObjectName(QStringLiteral("Main")); }
};
} // namespace

// Three separate classes are needed because form<T>() and loadedForm<T>() tell windows apart by
// type, while the window to keep is given by its object name.
TEST(UnloadAllForms, KeepsTheNamedWindowAndThePalettes) {
    TestShell t;
    form<ToolWindow>();
    form<PaletteWindow>();
    form<KeptWindow>();
    unloadAllForms(QStringLiteral("Main"));
    EXPECT_EQ(loadedForm<ToolWindow>(), nullptr);
    EXPECT_NE(loadedForm<PaletteWindow>(), nullptr);
    EXPECT_NE(loadedForm<KeptWindow>(), nullptr);
}

// -1 sets the hint and -2 clears it. Qt hides a widget when its window flags change, so a visible
// window has to be shown again after each call.
TEST(SetFormOnTop, AddsAndRemovesTheStayOnTopHintKeepingTheWindowShown) {
    QWidget w;
    w.show();
    Formontop::setFormOnTop(&w, -1);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    Formontop::setFormOnTop(&w, -2);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    // The reverse case: a window that was not visible must not be brought up by the flag change.
    QWidget hidden;
    Formontop::setFormOnTop(&hidden, -1);
    EXPECT_FALSE(hidden.isVisible());
    // A null window must be accepted; getting past this call is the whole check.
    Formontop::setFormOnTop(nullptr, -1);
}
