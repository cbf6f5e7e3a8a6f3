// A service's base answers "nothing there". In the running program that is
// right only where nothing is there; a call that the registered
// implementation never took over does nothing, silently. This test finds
// every such call: for each service of src/shell/services it takes the class
// the running wiring registered (from the running console itself), reads the
// sources to see which of the service's methods that class and its ancestors
// override, and which of the others some code under src/ calls. Each one
// must be on the short list below, with the reason the base's answer is the
// right one.
//
// The reading of the sources is deliberately plain: comments and literals
// are blanked, a class is "class|struct Name [final] [: bases] { ... }", a
// method is the first "name(" of a declaration in a class body, an override
// is a declaration that says override or final, and a call is ".name(",
// "->name(" or "&Class::name" anywhere under src/ outside the service headers.
// A call of a same-named method of another class counts too: the test errs
// on the side of asking.

#include "app/console.h"
#include "runningDesk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cxxabi.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Methods the registered implementations leave at the base on purpose.
const QMap<QString, QString> answeredByTheBase = {
    {QStringLiteral("EffectsService::scaleSequence"),
     QStringLiteral("its one caller, PlaybackService::scaleSequenceForPlayback, is called by nothing: no command of "
                    "the console rescales a sequence's movement")},
    {QStringLiteral("MainWindowService::setGroupMenu"),
     QStringLiteral("the fixture group menu is built from the show's groups each time it opens (patch/ui/groupMenu), "
                    "so the main window keeps no copy to refill")},
    {QStringLiteral("MainWindowService::checkGroupSelected"),
     QStringLiteral("the group menu ticks the chosen group from fixtureGroups::modes() each time it opens, so the "
                    "main window keeps no tick to move")},
    {QStringLiteral("PresetsService::loadAllSelectedFixturePositions"),
     QStringLiteral("the palette window moves the pan/tilt pad's markers inside updateDMXValueDisplay, which the "
                    "same tick calls just before")},
    {QStringLiteral("ShortcutsService::globalTempoSelected"),
     QStringLiteral("the button pages carry no \"Global\" tempo option: only a playback in Audio mode follows the "
                    "detected tempo")},
};

// The text of a source file with comments, string and character literals
// blanked, so braces, parentheses and names inside them do not count.
QString codeOnly(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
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
            i = end < 0 ? n : end + 2;
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char('"')) {
            skipQuoted(c);
            out += QStringLiteral("\"\"");
        } else if (c == QLatin1Char('\'')) {
            // A quote inside a number is a digit separator (86'400'000).
            qsizetype start = i;
            while (start > 0 && (text[start - 1].isLetterOrNumber() || text[start - 1] == QLatin1Char('_'))) --start;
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

struct ClassDecl {
    QStringList bases;
    QMap<QString, QString> virtuals; // methods it declares virtual -> their inline body
    QSet<QString> overrides;         // methods it declares override or final
};

// One declaration of a class body (with the body of an inline definition):
// the method it names, if any.
void readDeclaration(const QString& decl, const QString& body, ClassDecl& into) {
    static const QRegularExpression method(QStringLiteral("(~?\\b\\w+)\\s*\\("));
    static const QRegularExpression isVirtual(QStringLiteral("\\bvirtual\\b"));
    static const QRegularExpression isOverride(QStringLiteral("\\b(override|final)\\b"));
    const auto m = method.match(decl);
    if (!m.hasMatch() || m.captured(1).startsWith(QLatin1Char('~'))) return;
    if (decl.contains(isOverride)) into.overrides.insert(m.captured(1));
    if (decl.contains(isVirtual)) into.virtuals.insert(m.captured(1), body);
}

// Every class and struct defined in the text, by name.
void readClasses(const QString& code, QMultiHash<QString, ClassDecl>& classes) {
    static const QRegularExpression head(
        QStringLiteral("\\b(?:class|struct)\\s+(\\w+)\\s*(?:final\\s*)?(?::([^{};()]*))?\\{"));
    static const QRegularExpression templateArguments(QStringLiteral("<[^<>]*>"));
    for (auto it = head.globalMatch(code); it.hasNext();) {
        const auto h = it.next();
        ClassDecl decl;
        QString baseList = h.captured(2);
        while (baseList.contains(templateArguments)) baseList.remove(templateArguments);
        for (const QString& base : baseList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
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
        classes.insert(h.captured(1), decl);
    }
}

// The bodies of methods defined outside their class ("Class::method" -> body).
void readDefinitions(const QString& code, QHash<QString, QString>& bodies) {
    static const QRegularExpression head(QStringLiteral("\\b(\\w+)::(\\w+)\\s*\\("));
    for (auto it = head.globalMatch(code); it.hasNext();) {
        const auto h = it.next();
        qsizetype i = h.capturedEnd();
        for (int parens = 1; i < code.size() && parens > 0; ++i) {
            if (code[i] == QLatin1Char('(')) ++parens;
            else if (code[i] == QLatin1Char(')')) --parens;
        }
        while (i < code.size() && code[i] != QLatin1Char('{') && code[i] != QLatin1Char(';') &&
               code[i] != QLatin1Char('(') && code[i] != QLatin1Char(','))
            ++i;
        if (i >= code.size() || code[i] != QLatin1Char('{')) continue; // a call or a declaration
        const qsizetype start = i + 1;
        for (int depth = 1; ++i < code.size() && depth > 0;) {
            if (code[i] == QLatin1Char('{')) ++depth;
            else if (code[i] == QLatin1Char('}')) --depth;
        }
        bodies.insert(h.captured(1) + QStringLiteral("::") + h.captured(2), code.mid(start, i - 1 - start));
    }
}

struct Sources {
    QMultiHash<QString, ClassDecl> classes;        // every class under src/
    QMultiHash<QString, ClassDecl> serviceClasses; // those of src/shell/services
    QHash<QString, QString> serviceBodies;         // their methods defined outside the class
    QHash<QString, QString> callerCode;            // file -> code, the services left out
};

Sources readSources() {
    Sources s;
    const QDir src(QStringLiteral(VARNEL_SOURCE_DIR "/src"));
    const QString services = src.filePath(QStringLiteral("shell/services/"));
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString code = codeOnly(QString::fromUtf8(f.readAll()));
        readClasses(code, s.classes);
        if (path.startsWith(services)) {
            readClasses(code, s.serviceClasses);
            readDefinitions(code, s.serviceBodies);
        } else {
            s.callerCode.insert(src.relativeFilePath(path), code);
        }
    }
    return s;
}

// The virtual methods of a service class and of the service classes it is
// made of, each with its base body.
QMap<QString, QString> serviceMethods(const Sources& s, const QString& service) {
    QMap<QString, QString> methods;
    for (const ClassDecl& d : s.serviceClasses.values(service)) {
        for (auto m = d.virtuals.cbegin(); m != d.virtuals.cend(); ++m)
            methods.insert(m.key(), s.serviceBodies.value(service + QStringLiteral("::") + m.key(), m.value()));
        for (const QString& base : d.bases) methods.insert(serviceMethods(s, base));
    }
    return methods;
}

// A base body answers "nothing there" when it calls nothing: it only marks
// its arguments unused, sets out-arguments and returns a constant. A base
// that does work of its own (reads the show's files, asks another service)
// is an implementation shared by all, not an empty answer.
bool answersNothing(const QString& body) {
    static const QRegularExpression call(
        QStringLiteral("\\b(?!QStringLiteral\\b|QString\\b|QStringList\\b|return\\b)\\w+\\s*\\("));
    return !body.contains(call);
}

// What a class and its ancestors below the service classes override.
QSet<QString> overridden(const Sources& s, const QString& cls, QSet<QString>& seen) {
    QSet<QString> result;
    if (s.serviceClasses.contains(cls) || seen.contains(cls)) return result;
    seen.insert(cls);
    for (const ClassDecl& d : s.classes.values(cls)) {
        result += d.overrides;
        for (const QString& base : d.bases) result += overridden(s, base, seen);
    }
    return result;
}

// The class name of a type, without namespaces ("(anonymous namespace)::X" is X).
QString className(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    const QString name = QString::fromLatin1(status == 0 ? demangled.get() : type.name());
    return name.section(QStringLiteral("::"), -1);
}

QStringList callersOf(const Sources& s, const QString& method) {
    const QRegularExpression call(QStringLiteral("(?:\\.|->)\\s*%1\\s*\\(|&\\s*\\w+::%1\\b").arg(method));
    QStringList files;
    for (auto it = s.callerCode.cbegin(); it != s.callerCode.cend(); ++it)
        if (it.value().contains(call)) files << it.key();
    files.sort();
    return files;
}

} // namespace

TEST(Console, noCallLandsOnAnEmptyBase) {
    QTemporaryDir dir;
    auto c = runningDesk::startWithSavedShow(dir.path(), dir.filePath(QStringLiteral("Bases.YCF")));
    const Sources sources = readSources();

    QStringList serviceNames;
    QMap<QString, QString> landing; // "Service::method" -> what calls it and what is registered
    for (const runningDesk::RegisteredService& r : runningDesk::registeredServices(c->shell())) {
        serviceNames << r.name;
        const QMap<QString, QString> methods = serviceMethods(sources, r.name);
        ASSERT_FALSE(methods.isEmpty()) << r.name.toStdString() << " was not found in src/shell/services";
        const QString impl = className(*r.registered);
        QSet<QString> seen;
        const QSet<QString> taken = *r.registered == *r.base ? QSet<QString>() : overridden(sources, impl, seen);
        if (*r.registered != *r.base) {
            EXPECT_FALSE(sources.classes.values(impl).isEmpty()) << impl.toStdString() << " was not found under src/";
        }
        for (auto it = methods.cbegin(); it != methods.cend(); ++it) {
            const QString& m = it.key();
            if (taken.contains(m) || !answersNothing(it.value())) continue;
            const QStringList callers = callersOf(sources, m);
            if (!callers.isEmpty())
                landing.insert(r.name + QStringLiteral("::") + m,
                               impl + QStringLiteral(" leaves it at the base; called in ") + callers.join(QStringLiteral(", ")));
        }
    }

    // Every service class of src/shell/services is one the console holds.
    QStringList declared;
    for (const QString& name : sources.serviceClasses.uniqueKeys())
        if (name.endsWith(QLatin1String("Service"))) declared << name;
    declared.sort();
    serviceNames.sort();
    EXPECT_EQ(declared.join(' ').toStdString(), serviceNames.join(' ').toStdString());

    for (auto it = landing.cbegin(); it != landing.cend(); ++it) {
        EXPECT_TRUE(answeredByTheBase.contains(it.key())) << it.key().toStdString() << ": " << it.value().toStdString();
    }
    // A row whose call no longer lands on the base goes.
    for (auto it = answeredByTheBase.cbegin(); it != answeredByTheBase.cend(); ++it)
        EXPECT_TRUE(landing.contains(it.key())) << it.key().toStdString() << " is listed but no longer reaches the base";
}
