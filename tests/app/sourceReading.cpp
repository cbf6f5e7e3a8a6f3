/*
 * Indexes C++ classes by pattern matching and counting braces, without a real parser. sourceFiles
 * gathers the files and passes their text through codeOnly; readClasses relies on that blanked
 * text, because its depth counts take every brace at face value. It cuts a class body into
 * declarations and hands them to readDeclaration, which fills the ClassDecl. Between calls only
 * the compiled patterns persist; results gather in the caller's hash.
 */
#include "sourceReading.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace sourceReading {

QString codeOnly(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Starts on the opening quote and leaves i just past the closing one. A backslash takes the
    // next character with it, so \" does not end the literal; with no closing quote i runs past n
    // and the outer loop ends.
    auto skipQuoted = [&](QChar quote) {
        for (++i; i < n && text[i] != quote; ++i)
            if (text[i] == QLatin1Char('\\')) ++i;
        ++i;
    };
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('/')) {
            while (i < n && text[i] != QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QLatin1Char(' ');
            // The space keeps the words on either side of the comment apart.
            out += QString(text.mid(i, stop - i).count(QLatin1Char('\n')), QLatin1Char('\n'));
            i = stop;
        } else if (c == QLatin1Char('"')) {
            skipQuoted(c);
            out += QStringLiteral("\"\"");
        } else if (c == QLatin1Char('\'')) {
            // A quote inside a number is a digit separator (86'400'000).
            qsizetype start = i;
            while (start > 0 && (text[start - 1].isLetterOrNumber() || text[start - 1] == QLatin1Char('_'))) --start;
            // In 86'400 the walk back stops at 8, a digit, so only the quote is dropped and 86400
            // remains. In u8'x' it stops at u, so a literal follows.
            if (start < i && text[start].isDigit()) {
                ++i;
                continue;
            }
            skipQuoted(c);
            out += QStringLiteral("' '");
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// One declaration of a class body (with the body of an inline definition):
// the method it names, if any.
static void readDeclaration(const QString& decl, const QString& body, ClassDecl& into) {
    static const QRegularExpression method(QStringLiteral("(~?\\b\\w+)\\s*\\("));
    static const QRegularExpression isVirtual(QStringLiteral("\\bvirtual\\b"));
    static const QRegularExpression isOverride(QStringLiteral("\\b(override|final)\\b"));
    const auto m = method.match(decl);
    if (!m.hasMatch() || m.captured(1).startsWith(QLatin1Char('~'))) return;
    into.methods << m.captured(1);
    if (decl.contains(isOverride)) into.overrides.insert(m.captured(1));
    // An overload replaces the body stored under the same name; without an inline definition the
    // body is empty.
    if (decl.contains(isVirtual)) into.virtuals.insert(m.captured(1), body);
}

void readClasses(const QString& code, QMultiHash<QString, ClassDecl>& classes) {
    // The opening brace is required, so forward declarations do not match. Matching resumes right
    // after it, which gives nested classes entries of their own.
    static const QRegularExpression head(
        QStringLiteral("\\b(?:class|struct)\\s+(\\w+)\\s*(?:final\\s*)?(?::([^{};()]*))?\\{"));
    static const QRegularExpression templateArguments(QStringLiteral("<[^<>]*>"));
    for (auto it = head.globalMatch(code); it.hasNext();) {
        const auto h = it.next();
        ClassDecl decl;
        QString baseList = h.captured(2);
        while (baseList.contains(templateArguments)) baseList.remove(templateArguments);
        for (const QString& base : baseList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // "public ns::Base" gives "ns::Base", then "Base".
            const QString name = base.trimmed().section(QLatin1Char(' '), -1).section(QStringLiteral("::"), -1);
            if (!name.isEmpty()) decl.bases << name;
        }
        // The body, declaration by declaration: a declaration ends at a ';'
        // or with the body of an inline definition; braces inside
        // parentheses (default arguments) are part of it.
        int depth = 1, parens = 0;
        QString current, body;
        for (qsizetype i = h.capturedEnd(); i < code.size() && depth > 0; ++i) {
            const QChar c = code[i];
            if (depth > 1) {
                if (c == QLatin1Char('{')) ++depth;
                else if (c == QLatin1Char('}') && --depth == 1) {
                    // An inline definition needs no ';', so its closing brace ends the
                    // declaration.
                    readDeclaration(current, body, decl);
                    current.clear();
                    body.clear();
                    continue;
                }
                body += c;
                continue;
            }
            if (c == QLatin1Char('(')) ++parens;
            else if (c == QLatin1Char(')')) --parens;
            if (parens == 0 && c == QLatin1Char('{')) {
                ++depth;
            } else if (parens == 0 && (c == QLatin1Char(';') || c == QLatin1Char('}'))) {
                readDeclaration(current, QString(), decl);
                current.clear();
                if (c == QLatin1Char('}')) depth = 0;
            } else {
                current += c;
            }
        }
        decl.methods.removeAll(h.captured(1)); // its constructors
        // A multi-hash insert keeps classes of the same name side by side.
        classes.insert(h.captured(1), decl);
    }
}

QMap<QString, QString> sourceFiles() {
    QMap<QString, QString> files;
    const QDir src(QStringLiteral(VARNEL_SOURCE_DIR "/src"));
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A file that cannot be opened gets no entry.
        if (f.open(QIODevice::ReadOnly)) files.insert(src.relativeFilePath(path), codeOnly(QString::fromUtf8(f.readAll())));
    }
    return files;
}

} // namespace sourceReading
