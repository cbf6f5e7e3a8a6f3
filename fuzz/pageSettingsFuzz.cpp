// A page's settings file as typed by hand: every number it holds is read
// without a cast out of range (the sanitizers watch), and a button's group
// and a group's colour stay within what they can be. Text that is no number
// raises NotANumber, the one error the readers' callers catch and report.
#include "fuzzSupport.h"

#include "shell/shell.h"
#include "shortcuts/pageSettings.h"
#include "shortcuts/shortcutFiles.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TestShell& t = fuzz::shell();
    t.get().state.showName = QStringLiteral("Fuzz");
    const QString page = QStringLiteral("Main");
    QDir().mkpath(shortcutFiles::pageFolder(page));
    QFile file(shortcutFiles::pageSettingsFile(page));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    // A key holding no number raises NotANumber, which every caller reports;
    // anything else escaping would end the console.
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Intro")}) {
        try {
            float x = 0, y = 0;
            pageSettings::readButtonPosition(page, name, x, y);
        } catch (const pageSettings::NotANumber&) {
        }
        try {
            fuzz::check(pageSettings::groupOfButtonOnPage(page, name) >= 0, "a group is never negative");
        } catch (const pageSettings::NotANumber&) {
        }
    }
    try {
        const auto groups = pageSettings::loadGroups(page);
        fuzz::check(groups.size() <= size_t(pageSettings::maxGroups), "no more groups than a page holds");
    } catch (const pageSettings::NotANumber&) {
    }
    return 0;
}
