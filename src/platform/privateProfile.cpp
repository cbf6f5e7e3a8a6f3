#include "platform/privateProfile.h"

#include "platform/paths.h"
#include "platform/readBatch.h"
#include "platform/safeFile.h"
#include "platform/text1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// The lines of a file's bytes, without their line ends.
QStringList linesOf(const QByteArray& bytes) {
    const QString text = text1252::decode(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The lines of the file; empty when it does not exist. *readable is false
// when the file exists but cannot be read (or its reading fails), so that a write does not replace
// a file it could not see with a file of one line.
QStringList readLines(const QString& file, bool* readable = nullptr) {
    if (readable) *readable = true;
    QFile f(file);
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly)) {
        if (readable) *readable = false;
        return {};
    }
    const QByteArray bytes = f.readAll();
    // A read that fails part way is no shorter file.
    if (f.error() != QFileDevice::NoError) {
        if (readable) *readable = false;
        return {};
    }
    return linesOf(bytes);
}

// A section header line gives its trimmed name; any other line gives nullopt.
std::optional<QString> sectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0) return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// A key line gives its trimmed key; comments and other lines give nullopt.
std::optional<QString> keyOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) return std::nullopt;
    return t.left(eq).trimmed();
}

QString valueOf(const QString& line) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return line.mid(eq + 1).trimmed();
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a name or value would split the entry over two lines
// and change the file's structure, so the writer turns it into a blank; the
// reader looks names up by the same rule, so a value written under such a
// name reads back with it.
QString oneLine(QString t) {
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

struct SectionSpan {
    qsizetype header = -1; // index of the header line
    qsizetype end = -1;    // one past the last line of the section
};

SectionSpan findSection(const QStringList& lines, const QString& section) {
    SectionSpan span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionOf(lines[i]);
        if (!name) continue;
        if (span.header >= 0) { span.end = i; return span; }
        if (sameName(*name, section.trimmed())) span.header = i;
    }
    if (span.header >= 0) span.end = lines.size();
    return span;
}

qsizetype findKey(const QStringList& lines, const SectionSpan& span, const QString& key) {
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const auto k = keyOf(lines[i]);
        if (k && sameName(*k, key.trimmed())) return i;
    }
    return -1;
}

// The lines without every section of that name (header and body).
QStringList withoutSections(const QStringList& lines, const QString& section) {
    const QString wanted = section.trimmed();
    QStringList kept;
    kept.reserve(lines.size());
    bool dropping = false;
    for (const QString& line : lines) {
        if (const auto name = sectionOf(line)) dropping = sameName(*name, wanted);
        if (!dropping) kept.append(line);
    }
    return kept;
}

// The lines without every line of the section's span that holds the key.
QStringList withoutKeys(const QStringList& lines, const SectionSpan& span, const QString& key) {
    const QString wanted = key.trimmed();
    QStringList kept;
    kept.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > span.header && i < span.end) {
            const auto k = keyOf(lines[i]);
            if (k && sameName(*k, wanted)) continue;
        }
        kept.append(lines[i]);
    }
    return kept;
}

} // namespace

namespace privateProfile {

bool Document::load(const QString& file) {
    bool readable = true;
    lines = readLines(file, &readable);
    return readable;
}

QString Document::getString(const QString& section, const QString& key, const QString& defaultValue,
                            int maxChars) const {
    const SectionSpan span = findSection(lines, oneLine(section));
    QString result = defaultValue;
    if (span.header >= 0) {
        const qsizetype at = findKey(lines, span, oneLine(key));
        if (at >= 0) result = valueOf(lines[at]);
    }
    return result.left(maxChars);
}

bool Document::writeString(const QString& sectionName, const std::optional<QString>& keyName,
                           const std::optional<QString>& valueText) {
    const QString section = oneLine(sectionName);
    const std::optional<QString> key = keyName ? std::optional<QString>(oneLine(*keyName)) : std::nullopt;
    const std::optional<QString> value = valueText ? std::optional<QString>(oneLine(*valueText)) : std::nullopt;
    // Names that could not be read back as written are refused.
    if (section.contains(QLatin1Char(']')) || !isInCodePage(section)) return false;
    if (key && !isStorableKey(*key)) return false;
    const SectionSpan span = findSection(lines, section);

    // A removal takes every copy of the section or key that a reader could
    // find: with only the first gone, a hand-edited duplicate would surface
    // in its place and the removed value would read back.
    // Both are done in one pass over the file: a file holding thousands of
    // copies is still cleaned at once.
    if (!key) {
        if (span.header >= 0) lines = withoutSections(lines, section);
    } else if (!value) {
        if (span.header >= 0 && findKey(lines, span, *key) >= 0) lines = withoutKeys(lines, span, *key);
    } else {
        const QString entry = key->trimmed() + QLatin1Char('=') + value->trimmed();
        if (span.header < 0) {
            lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
            lines.append(entry);
        } else {
            const qsizetype at = findKey(lines, span, *key);
            if (at >= 0) {
                // The value is replaced in place; the key keeps its spelling.
                lines[at] = keyOf(lines[at]).value_or(key->trimmed()) + QLatin1Char('=') + value->trimmed();
            } else {
                // After the section's last non-blank line, so blank separators stay last.
                qsizetype insertAt = span.end;
                while (insertAt - 1 > span.header && lines[insertAt - 1].trimmed().isEmpty()) --insertAt;
                lines.insert(insertAt, entry);
            }
        }
    }
    return true;
}

QStringList Document::sectionNames() const {
    QStringList names;
    for (const QString& line : lines) {
        if (const auto name = sectionOf(line)) names.append(*name);
    }
    return names;
}

void Document::setBytes(const QByteArray& bytes) { lines = linesOf(bytes); }

QByteArray Document::bytes() const {
    QByteArray out;
    for (const QString& line : lines) {
        out.append(text1252::encode(line));
        out.append("\r\n");
    }
    return out;
}

bool Document::save(const QString& file) const { return safeFile::writeWhole(file, bytes()); }

QString getString(const QString& file, const QString& section, const QString& key,
                  const QString& defaultValue, int maxChars) {
    Document d;
    if (std::optional<QStringList> kept = readBatch::lines(file, [&file] { return readLines(file); }))
        d.lines = std::move(*kept);
    else
        d.load(file);
    return d.getString(section, key, defaultValue, maxChars);
}

bool writeString(const QString& file, const QString& section,
                 const std::optional<QString>& key, const std::optional<QString>& value) {
    Document d;
    if (!d.load(file)) return false;
    const QStringList before = d.lines;
    if (!d.writeString(section, key, value)) return false;
    // A removal of what is not there, or a value that already stands,
    // leaves the file as it is: the disk is not waited for when nothing
    // would change (a window's opening records what it recorded before).
    if (d.lines == before) return true;
    return d.save(file);
}

// ---- A file kept in memory ----------------------------------------------------------------------

namespace {

// The nearest folder above `path` that exists: whatever is made below it
// starts with an entry made in it, which changes its times.
QString nearestFolder(const QString& path) {
    QString p = QFileInfo(path).path();
    while (!QFileInfo(p).isDir()) {
        const QString up = QFileInfo(p).path();
        if (up == p) break;
        p = up;
    }
    return p;
}

// The folders whose entries decide which file `asked` names, now that
// realPath() found `real` for it: each folder in which a name was found
// under another case (a name made there as given would be found instead),
// and, when the file is not there, the nearest folder above it that exists.
// A name found as given stays the one found while it is there, which the
// stamp of the path itself shows.
QStringList namingFolders(const QString& asked, const QString& real, bool exists) {
    QString given = asked;
    given.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList givenParts = given.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList realParts = real.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The two name the same parts; should they not, every folder counts.
    const bool sameParts = givenParts.size() == realParts.size();
    QStringList folders;
    QString folder = real.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < realParts.size(); ++i) {
        if (!sameParts || givenParts[i] != realParts[i])
            folders.append(folder.isEmpty() ? QStringLiteral(".") : folder);
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
        folder += realParts[i];
    }
    if (!exists) folders.append(nearestFolder(real));
    folders.removeDuplicates();
    return folders;
}

} // namespace

bool KeptDocument::unchanged() const {
    if (!stamp.unchangedIn(FileStamp::of(real))) return false;
    for (const Watched& folder : folders) {
        if (!folder.stamp.unchangedIn(FileStamp::of(folder.path))) return false;
    }
    return true;
}

const Document& KeptDocument::current(const QString& file) {
    if (file == asked && readCount > 0 && unchanged()) return document;
    asked = file;
    real = paths::realPath(file);
    // Stamped before the read, so a change made while it reads shows at the
    // next look; a folder changed while the path was resolved has times too
    // recent for its stamp to tell, so it is looked at again too.
    stamp = FileStamp::of(real);
    folders.clear();
    for (const QString& folder : namingFolders(file, real, stamp.exists))
        folders.push_back({folder, FileStamp::of(folder)});
    document.load(real);
    ++readCount;
    return document;
}

bool isInCodePage(const QString& text) { return text1252::decode(text1252::encode(text)) == text; }

bool isStorableKey(const QString& name) {
    const QString k = oneLine(name).trimmed();
    return !k.isEmpty() && !k.contains(QLatin1Char('=')) && !k.startsWith(QLatin1Char(';')) &&
           !k.startsWith(QLatin1Char('[')) && isInCodePage(k);
}

bool isStorableSection(const QString& name) {
    const QString s = oneLine(name).trimmed();
    return !s.isEmpty() && !s.contains(QLatin1Char(']')) && isInCodePage(s);
}

QStringList sectionNames(const QString& file) {
    Document d;
    d.load(file);
    return d.sectionNames();
}

} // namespace privateProfile
