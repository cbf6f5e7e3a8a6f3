/*
 * Maps the current show's pages and buttons to folders and files: a page is a folder, and a button
 * is a file in it whose extension tells its kind. The paths build on pageFolder and read the show
 * name at each call, so they follow a change of show. They take names as given; fitName and the
 * two problem checks are separate calls for whoever accepts a name.
 */
#include "shortcuts/shortcutFiles.h"

#include "platform/paths.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/shell.h"

#include <QDir>
#include <QFileInfo>

namespace shortcutFiles {

QString showFolder() { return shell().programPath(QStringLiteral("Sequences\\") + shell().state.showName); }

QString pageFolder(const QString& page) {
    return shell().programPath(QStringLiteral("Sequences\\") + shell().state.showName + QLatin1Char('\\') + page);
}

QString pageSettingsFile(const QString& page) { return pageFolder(page) + QStringLiteral("/pageSetting.ini"); }

QString extensionOf(ButtonKind kind) {
    switch (kind) {
    case ButtonKind::sequence: return QStringLiteral(".YSQ");
    case ButtonKind::autoPilot: return QStringLiteral(".YTO");
    case ButtonKind::multi: return QStringLiteral(".MUL");
    case ButtonKind::timeline: return QStringLiteral(".YSC");
    case ButtonKind::none: break;
    }
    // Reached for ButtonKind::none, which has no extension.
    return {};
}

QString buttonFile(const QString& page, const QString& name, ButtonKind kind) {
    return paths::realPath(pageFolder(page) + QLatin1Char('/') + name + extensionOf(kind));
}

QString presetEventsFile(const QString& page, const QString& name) {
    return paths::realPath(pageFolder(page) + QLatin1Char('/') + name + QStringLiteral(".UQF"));
}

ButtonKind kindOf(const QString& page, const QString& name) {
    // An empty name would otherwise probe for a file that is nothing but an extension.
    if (name.isEmpty()) return ButtonKind::none;
    // The order settles a shared title: with Intro.YSQ and Intro.MUL both present the button is a
    // sequence.
    for (ButtonKind k : {ButtonKind::sequence, ButtonKind::autoPilot, ButtonKind::multi, ButtonKind::timeline})
        if (QFileInfo(buttonFile(page, name, k)).isFile()) return k;
    return ButtonKind::none;
}

QStringList listPages() {
    return QDir(showFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QStringList listTitles(const QString& folder, const QString& extension) {
    QStringList titles;
    const QStringList files = QDir(folder).entryList(QStringList{QLatin1Char('*') + extension},
                                                     QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The ending is tested again before the cut, so left removes exactly the extension:
    // "Intro.ysq" gives "Intro".
    for (const QString& f : files)
        if (f.endsWith(extension, Qt::CaseInsensitive)) titles << f.left(f.size() - extension.size());
    return titles;
}

QString fitName(const QString& typed) {
    // "Act 1/2.b" becomes "Act 1&2,b". Other forbidden characters, such as a colon, stay for
    // fileNameProblem to report, and the result may be empty.
    QString name = typed;
    name.replace(QLatin1Char('.'), QLatin1Char(','));
    name.replace(QLatin1Char('/'), QLatin1Char('&'));
    name.replace(QLatin1Char('\\'), QLatin1Char('&'));
    return name.trimmed();
}

QString fileNameProblem(const QString& name) {
    if (name.trimmed().isEmpty()) return QStringLiteral("The name is empty.");
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar c : name)
        if (forbidden.contains(c) || c.unicode() < 32)
            return QStringLiteral("The name \"%1\" holds a character a file name cannot have.").arg(name);
    // Single dots pass; two in a row are refused anywhere in the name, so "a..b" fails too.
    if (name.contains(QLatin1String("..")))
        return QStringLiteral("The name \"%1\" cannot hold \"..\".").arg(name);
    return {};
}

QString nameProblem(const QString& name, bool isButton) {
    if (QString problem = fileNameProblem(name); !problem.isEmpty()) return problem;
    // The button states, timers and key assignments file the name as a
    // section and as a key; a name they cannot read back would lose them.
    if (QString problem = miscGlobalFunctions::iniNameProblem(name); !problem.isEmpty()) return problem;
    if (isButton) {
        bool number = false;
        const int n = name.trimmed().toInt(&number);
        // The number is compared by value, so "07" is refused like "7", while "11" passes. "0"
        // passes here but falls to the one-character rule below.
        if ((number && n >= 1 && n <= 10) || name.trimmed().compare(QLatin1String("ReleaseorStack"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("The name \"%1\" is kept for the page's groups and mode; please choose another.")
                .arg(name);
        // The key assignments file keeps each key as a section named after
        // it (one character, or "spaceBar"), beside the buttons' own sections,
        // and sections are matched without regard to case: a button with such
        // a name would take over that key's entries, and binding the key
        // would overwrite the button's.
        const QString trimmed = name.trimmed();
        if (trimmed.size() == 1 || trimmed.compare(QLatin1String("spaceBar"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("The name \"%1\" would be read as a key in the page's key assignments; please "
                                  "choose a longer one.")
                .arg(name);
    }
    return {};
}

bool removeFolder(const QString& folder) {
    QDir dir(folder);
    // A folder that is already gone counts as removed. False means something could not be deleted,
    // though other contents may be gone by then.
    if (!dir.exists()) return true;
    return dir.removeRecursively();
}

} // namespace shortcutFiles
