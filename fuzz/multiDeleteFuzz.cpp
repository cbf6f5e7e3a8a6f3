// Deleting a multi button whose file holds any bytes: the button file goes,
// and besides it only the sequences (.YSQ) and their events (.UQF) that the
// file's hidden members name in the show folder itself. Nothing outside the
// show folder, in a page folder or in another show changes, whatever a member
// name holds (.., separators, drive letters, blanks).
#include "fuzzSupport.h"

#include "platform/prompts.h"
#include "shell/shell.h"
#include "shortcuts/multiButtons.h"
#include "shortcuts/shortcutFiles.h"
#include "shortcuts/shortcutPages.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// Every file under the program folder with its bytes.
std::map<QString, QByteArray> snapshot(const QString& root) {
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) files[path] = f.readAll();
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TestShell& t = fuzz::shell();
    t.get().state.showName = QStringLiteral("Fuzz");
    const QString root = QDir(t.folder()).canonicalPath();
    // Each input starts from the same folders.
    QDir(root + QStringLiteral("/Sequences")).removeRecursively();
    QDir().mkpath(shortcutFiles::showFolder());
    const QString show = QDir(shortcutFiles::showFolder()).canonicalPath();
    // What a careless member name could reach: the program folder, the
    // sequences folder, another show, a page of this show, and this show's
    // own sequences (which hidden members may name).
    for (const QString& name : {QStringLiteral("Outside"), QStringLiteral("Member"), QStringLiteral("Visible")}) {
        write(root + QStringLiteral("/") + name + QStringLiteral(".YSQ"), "program folder");
        write(root + QStringLiteral("/Sequences/") + name + QStringLiteral(".YSQ"), "sequences folder");
        write(root + QStringLiteral("/Sequences/Other show/") + name + QStringLiteral(".YSQ"), "other show");
        write(show + QStringLiteral("/Main/") + name + QStringLiteral(".YSQ"), "page");
        write(show + QStringLiteral("/Main/") + name + QStringLiteral(".UQF"), "page events");
        write(show + QLatin1Char('/') + name + QStringLiteral(".YSQ"), "show folder");
        write(show + QLatin1Char('/') + name + QStringLiteral(".UQF"), "show folder events");
    }
    const QByteArray bytes = fuzz::bytes(data, size);
    const QString button = show + QStringLiteral("/Main/Multi.MUL");
    write(button, bytes);

    QStringList named; // file titles the hidden members give
    for (const multiButtons::Member& m : multiButtons::decode(bytes))
        if (m.kind == multiButtons::hiddenMemberKind) named << m.theName.trimmed();

    const auto before = snapshot(root);
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    pages.trash = [](const QString& path) { return QFile::remove(path); };
    pages.currentPage = QStringLiteral("Main");
    pages.currentButtonName = QStringLiteral("Multi");
    t.prompts().answers.push_back(msgBox::Yes);
    pages.clkDeleteShortcut_Click();
    t.prompts().answers.clear();
    const auto after = snapshot(root);

    fuzz::check(!after.count(button), "the multi button's file goes");
    for (const auto& [path, content] : before) {
        const auto now = after.find(path);
        if (now != after.end()) {
            fuzz::check(now->second == content, "a delete changes no file's bytes");
            continue;
        }
        if (path == button) continue;
        const QFileInfo gone(path);
        fuzz::check(gone.path() == show, "nothing outside the show folder itself goes");
        fuzz::check(gone.suffix() == QLatin1String("YSQ") || gone.suffix() == QLatin1String("UQF"),
                    "only sequences and their events go");
        fuzz::check(named.contains(gone.completeBaseName()), "only what a hidden member names goes");
    }
    for (const auto& entry : after)
        fuzz::check(before.count(entry.first) ||
                        (entry.first.startsWith(show + QLatin1Char('/')) && entry.first.endsWith(QLatin1String(".ini"))),
                    "a delete makes no file but the show's settings");
    return 0;
}
