/*
 * Builds a show of button pages on disk and drives the real page engine over fake playbacks.
 * Buttons and groups become entries in each page's pageSetting.ini, which the engine reads when it
 * loads the page, so a layout is written before open(). Only open() sets the engine pointer that
 * the lookups and presses go through, so they must come after it.
 */
#include "shortcuts/pressDesk.h"

#include "shortcuts/ui/shortcutsServiceImpl.h"

PressDesk::PressDesk() {
    // The shell owns the fake; pb only borrows it, to set up and inspect playbacks.
    pb = &t.get().provide<PlaybackService>(std::make_unique<PressPlaybacks>());
    registerShortcuts(t.get());
}

void PressDesk::button(const QString& page, const QString& name, double top, double left, int group,
                       const QString& extension) {
    t.put(page, name + extension);
    // Key "x" holds the top and "y" the left, so A at top 585, left 30 is stored as x=585, y=30.
    ini(page, name, QStringLiteral("x"), QString::number(top));
    ini(page, name, QStringLiteral("y"), QString::number(left));
    ini(page, name, QStringLiteral("group"), QString::number(group));
}

void PressDesk::group(const QString& page, int number, double top, double left, double width, double height) {
    const QString s = QString::number(number);
    ini(page, s, QStringLiteral("top"), QString::number(top));
    ini(page, s, QStringLiteral("left"), QString::number(left));
    ini(page, s, QStringLiteral("width"), QString::number(width));
    ini(page, s, QStringLiteral("height"), QString::number(height));
}

void PressDesk::ini(const QString& page, const QString& section, const QString& key, const QString& value) {
    miscGlobalFunctions::writeIniValue(t.page(page) + QStringLiteral("/pageSetting.ini"), section, key, value);
}

QString PressDesk::status(const QString& section, const QString& key) const {
    return miscGlobalFunctions::readIniValue(t.showFolder() + QStringLiteral("/shortcutsStatus.ini"), section, key,
                                             QStringLiteral("<none>"));
}

ShortcutPages& PressDesk::open() {
    pages = &t.get().engine<ShortcutPages>();
    pages->start();
    return *pages;
}

int32_t PressDesk::index(const QString& name) { return pages->buttonIndex(name); }

const PageButton& PressDesk::at(const QString& name) { return pages->buttons[size_t(index(name))]; }

// The height comes first here but second in the engine's call: press("A", 900, 200) arrives as x
// 200, y 900.
void PressDesk::press(const QString& name, float y, float x) { pages->cmdSequence_MouseUp(index(name), 1, 0, x, y); }

int32_t PressDesk::playbackOf(const QString& name) { return pages->findPlaybackOfButton(name); }

GroupedPage::GroupedPage() {
    group("Main", 1, 500, 0, 4000, 1500);
    button("Main", "A", 585, 30, 1);
    button("Main", "B", 585, 1185, 1);
    button("Main", "C", 1281, 30, 1);
    // Group 1 spans heights 500 to 2000, so 3000 lies below it.
    button("Main", "D", 3000, 30, 0);
    open();
}

void GroupedPage::stackAAndD() {
    // Set before the presses, whose default height 0 would release the button's group in Default
    // mode.
    pages->pageMode = QStringLiteral("Stack");
    press("A");
    press("D");
}
