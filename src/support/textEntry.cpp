/*
 * Carries out OK and Cancel of the text-entry dialog without touching any widget. OK picks one
 * action by the request's mode; the action checks the typed text, makes its change and answers
 * with a Result that closes the dialog, gives a reason or fills the text box. Names live in the
 * shell's shared state, where a change also sets showChanged so that the show counts as edited.
 * Sequence renames work on files first, and what refers to the file is brought up to date after
 * the move has succeeded.
 */
#include "support/textEntry.h"

#include "shell/services/patchService.h"
#include "platform/prompts.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace textEntry {

namespace {

const QString enterName = QStringLiteral("Please enter a name.");

// The fields are close, problem and text; an empty text optional leaves the box as it is.
Result done() { return {true, {}, {}}; }
// An empty reason is allowed: the dialog then stays open without a message.
Result refused(const QString& why) { return {false, why, {}}; }

// Fixture names are compared trimmed and case-sensitively, so "Spot 1" and "spot 1" count as
// different. The table is read from index 1 up to fixtureCount, and also bounded by its own size
// in case it is shorter.
Result renameFixture(const Request& r, const QString& typed) {
    Shell& s = shell();
    ChannelModel& m = s.state;
    const QString name = typed.trimmed();
    if (name.isEmpty()) return refused(enterName);
    for (int32_t i = 1; i <= m.fixtureCount && i < m.fixtureName.size(); ++i)
        if (m.fixtureName[i] == name) return refused(duplicateFixtureName);
    // The number dates from the opening of the dialog, so it is checked against the present patch
    // before it is used.
    if (r.fixture < 1 || r.fixture > m.fixtureCount)
        return refused(QStringLiteral("The fixture is no longer patched."));
    if (!s.patchLayout().renameFixture(r.fixture, name)) return refused(QStringLiteral("The fixture could not be renamed."));
    m.showChanged = true;
    return done();
}

Result namePlayback(const Request& r, const QString& typed) {
    ChannelModel& m = shell().state;
    // An empty box names nothing and the dialog waits; a name of blanks is
    // a name like any other.
    if (typed.isEmpty()) return refused({});
    QStringList& names = m.tables.playbackNames;
    // Playbacks count from 1 and the list from 0: playback 8 is names[7], and playback 0 has to be
    // turned away here.
    if (r.playback < 1 || r.playback > names.size())
        return refused(QStringLiteral("Only playbacks 1 to ") + QString::number(names.size()) +
                       QStringLiteral(" can be named."));
    names[r.playback - 1] = typed;
    m.showChanged = true;
    return done();
}

QString gone(const QString& source) {
    return QStringLiteral("The sequence file ") + QFileInfo(source).fileName() + QStringLiteral(" is gone.");
}

QString taken(const QString& name) { return QStringLiteral("A sequence named ") + name + QStringLiteral(" already exists."); }

// Moves a sequence file to its new name, its step events (.UQF) with it;
// empty when done, else why not.
QString moveSequence(const QString& source, const QString& target) {
    // Retyping the present name counts as done, without a move.
    if (QFileInfo(target) == QFileInfo(source)) return {};
    // QFile::rename does not overwrite, so an existing target makes it fail. The events file is
    // moved after this step, so a failure here leaves the pair together under the old name.
    if (!QFile::rename(source, target)) return QStringLiteral("The sequence could not be renamed.");
    const QFileInfo from(source), to(target);
    // completeBaseName cuts just the last extension: "Intro.v2.YSQ" has its events in
    // "Intro.v2.UQF".
    const QString events = from.dir().filePath(from.completeBaseName() + QStringLiteral(".UQF"));
    if (QFileInfo(events).isFile())
        QFile::rename(events, to.dir().filePath(to.completeBaseName() + QStringLiteral(".UQF")));
    return {};
}

// The check fills target only when it finds no problem, so the move must not run before it has
// passed. The shortcuts are refreshed last, when the file already bears its new name.
Result renamePlaybackSequence(const Request& r, const QString& typed) {
    Shell& s = shell();
    const QString source = s.programPath(QStringLiteral("Sequences\\") + r.originalName);
    QString target;
    QString problem = checkSequenceRename(source, typed, &target);
    if (problem.isEmpty()) problem = moveSequence(source, target);
    if (!problem.isEmpty()) return refused(problem);
    s.playbackViews().refreshShortcuts(1, true);
    return done();
}

// The name of a MASTER sequence keeps its folders below Sequences
// ("Club\Main\Intro"): each part a plain name, so the file stays inside.
bool plainFolders(const QString& name) {
    // The split keeps empty parts, so a leading, trailing or doubled backslash is refused as well.
    // Callers turn "/" into "\" first; otherwise "../x" would pass as one part.
    for (const QString& part : name.split(QLatin1Char('\\')))
        if (part.trimmed().isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") ||
            part.contains(QLatin1Char(':')))
            return false;
    return true;
}

Result renameMasterSequence(const Request& r, const QString& typed) {
    Shell& s = shell();
    QStringList& table = s.state.masterShortcutFiles;
    const QString old = s.state.masterShortcutEntry(r.masterButton);
    if (old.isEmpty()) return refused(QStringLiteral("The MASTER button holds no sequence any more."));
    // The entry comes from the show file: one naming a file outside the
    // Sequences folder (..\..\x) is not renamed.
    if (!plainFolders(QString(old).replace(QLatin1Char('/'), QLatin1Char('\\'))))
        return refused(QStringLiteral("The MASTER button's sequence ") + old +
                       QStringLiteral(" is not a name below the Sequences folder."));
    // Either slash may be typed: "Club/Main/Intro" is looked up and stored as "Club\Main\Intro".
    const QString name = QString(typed.trimmed()).replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (name.isEmpty()) return refused(enterName);
    if (!plainFolders(name))
        return refused(QStringLiteral("A sequence name is a name below the Sequences folder, without \"..\" or \":\"."));
    const QString source = s.programPath(QStringLiteral("Sequences\\") + old);
    if (!QFileInfo(source).isFile()) return refused(gone(source));
    const QString target = s.programPath(QStringLiteral("Sequences\\") + name + QStringLiteral(".YSQ"));
    // A target that is the source itself is let through, so an unchanged name is no clash.
    if (QFileInfo::exists(target) && QFileInfo(target) != QFileInfo(source)) return refused(taken(name));
    // Renaming creates no folders, so a missing one is reported by name: for "Club\Main\Intro" the
    // message says "Club\Main".
    if (!QFileInfo(target).dir().exists())
        return refused(QStringLiteral("There is no folder ") + name.section(QLatin1Char('\\'), 0, -2) +
                       QStringLiteral(" in Sequences."));
    if (const QString problem = moveSequence(source, target); !problem.isEmpty()) return refused(problem);
    // Every MASTER button of that file follows it, so none is left on a
    // missing file; the table travels in the show.
    const QString entry = name + QStringLiteral(".YSQ");
    for (QString& e : table)
        if (e.trimmed() == old) e = entry;
    s.state.showChanged = true;
    s.shortcutsPlaybackEvents().checkActivePlaybacks(entry);
    return done();
}

// Browse: the picked schedule goes into the box; a cancelled choice leaves
// the pattern the chooser started with.
Result browseSchedule() {
    FileDialogRequest ask;
    ask.title = QStringLiteral("Select Schedule File");
    ask.folder = shell().programFolder();
    ask.fileName = anySchedule;
    ask.filter = QStringLiteral("Schedules (*.YSC)");
    const QString picked = shell().prompts().openFileName(ask);
    Result r;
    // close stays false, so the dialog remains open with this text until the operator saves it
    // with the other button.
    r.text = picked.isEmpty() ? anySchedule : picked;
    return r;
}

} // namespace

// Backslashes become "/" because QFileInfo splits at a backslash on Windows only. "Club\Intro.YSQ"
// gives "Intro".
QString sequenceBaseName(const QString& originalName) {
    QString name = originalName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(name).completeBaseName();
}

// The new path is built in the folder of source with .YSQ added, so the name is typed without its
// extension. target may be null, and is left alone when a reason is returned.
QString checkSequenceRename(const QString& source, const QString& typed, QString* target) {
    const QString name = typed.trimmed();
    if (name.isEmpty()) return enterName;
    // A name, not a path: the file stays in its page's folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return QStringLiteral("A sequence name cannot hold \\ or / or be \"..\".");
    if (!QFileInfo(source).isFile()) return gone(source);
    const QString path = QFileInfo(source).dir().filePath(name + QStringLiteral(".YSQ"));
    if (QFileInfo::exists(path) && QFileInfo(path) != QFileInfo(source)) return taken(name);
    if (target) *target = path;
    return {};
}

// The order matters: the empty mode is taken first, then the keywords, and whatever is left is
// treated as a fixture rename. A new keyword therefore needs its own line above the last one.
Result OKButton_Click(const Request& request, const QString& typed) {
    const QString& mode = request.dialogMode;
    if (mode.isEmpty()) return namePlayback(request, typed);
    if (mode == renameSequenceOnPlayback) return renamePlaybackSequence(request, typed);
    if (mode == renameSequence) return renameMasterSequence(request, typed);
    if (mode == editScheduleShortcut) return browseSchedule();
    // These modes do nothing on OK; the dialog stays until Cancel.
    if (mode == editMultiChasers || mode == renameDmxPilot) return {};
    return renameFixture(request, typed);
}

// Nothing is kept when the box still holds the pattern or the slot's present schedule, so
// showChanged is not set without a change. The slot's range is tested before the list is indexed.
// An emptied box is stored as an empty name if the slot held one.
bool CancelButton_Click(const Request& request, const QString& typed) {
    if (request.dialogMode != editScheduleShortcut) return false;
    QStringList& names = shell().state.tables.scheduleShortcutNames;
    const QString schedule = typed.trimmed();
    if (request.slot < 1 || request.slot > names.size() || schedule == anySchedule ||
        schedule == names[request.slot - 1].trimmed())
        return false;
    names[request.slot - 1] = schedule;
    shell().state.showChanged = true;
    return true;
}

QString masterSequenceText(const QString& entry) {
    const QString e = entry.trimmed();
    // The last four characters are taken to be the extension: "Club\Main\Intro.YSQ" has 19 and
    // keeps 15. An entry of four or fewer gives an empty text.
    return e.size() > 4 ? e.left(e.size() - 4) : QString();
}

} // namespace textEntry
