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
#include "sourceReading.h"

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

using sourceReading::ClassDecl;
using sourceReading::readClasses;

// Methods the registered implementations leave at the base on purpose.
const QMap<QString, QString> answeredByTheBase = {
    {QStringLiteral("EffectsService::scaleSequence"),
     QStringLiteral("its one caller, PlaybackService::scaleSequenceForPlayback, is called by nothing: no command of "
                    "the console rescales a sequence's movement")},
    {QStringLiteral("MainWindowService::setGroupMenu"),
     QStringLiteral("the fixture group menu is built from the show's groups each time it opens (patch/ui/groupMenu), "
                    "ticked from fixtureGroups::modes(), whose mark a rebuild clears (fixtureGroups::rebuildGroupMenu; "
                    "a show load through the layout's clearSelection), so the main window keeps no copy to refill")},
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
    const QMap<QString, QString> files = sourceReading::sourceFiles();
    EXPECT_FALSE(files.isEmpty()) << "no sources under " VARNEL_SOURCE_DIR "/src";
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        readClasses(it.value(), s.classes);
        if (it.key().startsWith(QLatin1String("shell/services/"))) {
            readClasses(it.value(), s.serviceClasses);
            readDefinitions(it.value(), s.serviceBodies);
        } else {
            s.callerCode.insert(it.key(), it.value());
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
