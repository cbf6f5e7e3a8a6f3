#include "shortcuts/buttonTimers.h"

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/privateProfile.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/shell.h"
#include "shortcuts/shortcutFiles.h"
#include "shortcuts/shortcutPages.h"

#include <QFileInfo>
#include <QRegularExpression>

using miscGlobalFunctions::readIniValue;

namespace buttonTimers {

namespace {

QString buttonSection(const QString& page, const QString& button) { return page + QLatin1Char(',') + button; }
QString key(const char* prefix, int day) { return QLatin1String(prefix) + dayNames()[day]; }

// The timer file in memory: a change of one button's timers touches up to
// a dozen keys in several sections, which only make sense together, so
// they are made in memory and the file is replaced once.
// Nothing when the file is there but cannot be read: it is then left alone.
// `f` is the file's real path, as saved back to.
std::optional<privateProfile::Document> loaded(const QString& f) {
    privateProfile::Document d;
    if (!d.load(f)) return std::nullopt;
    return d;
}

QString read(const privateProfile::Document& d, const QString& section, const QString& k) {
    return d.getString(section, k, QString());
}

// An action section goes only when it names this page and button: another
// button's action of the same minute stays.
void removeAction(privateProfile::Document& d, const QString& section, const QString& page, const QString& button) {
    if (read(d, section, QStringLiteral("PageName")) != page || read(d, section, QStringLiteral("Button")) != button)
        return;
    d.writeString(section, std::nullopt, std::nullopt);
}

// The action sections the button's section names, each removed when it is this button's.
void removeNamedActions(privateProfile::Document& d, const QString& page, const QString& button) {
    const QString b = buttonSection(page, button);
    for (int day = 0; day < 8; ++day)
        for (const char* prefix : {"TimeOn", "TimeOff"}) {
            const QString section = read(d, b, key(prefix, day));
            if (!section.isEmpty()) removeAction(d, section, page, button);
        }
}

} // namespace

const QStringList& dayNames() {
    static const QStringList names = {QStringLiteral("Daily"),    QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                      QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                                      QStringLiteral("Friday"),   QStringLiteral("Saturday")};
    return names;
}

QString weekdayName(const QDate& date) {
    // Qt counts Monday 1 .. Sunday 7; the list counts Sunday 1 .. Saturday 7.
    return dayNames()[date.dayOfWeek() % 7 + 1];
}

QString timeText(const QTime& time) {
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

std::optional<QTime> parseTime(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*(AM|PM)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const int hour = m.captured(1).toInt(), minute = m.captured(2).toInt();
    if (hour < 1 || hour > 12 || minute > 59) return std::nullopt;
    const bool pm = m.captured(3).compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
    return QTime(hour % 12 + (pm ? 12 : 0), minute);
}

QString timersFile() { return shortcutFiles::showFolder() + QStringLiteral("/buttonTimers.ini"); }

std::optional<Settings> take(const QString& page, const QString& button) {
    const QString f = paths::realPath(timersFile());
    std::optional<privateProfile::Document> file = loaded(f);
    if (!file) return Settings{}; // nothing can be read, nor taken out
    privateProfile::Document& d = *file;
    const QString b = buttonSection(page, button);
    Settings s;
    bool readable = true;
    for (int day = 0; day < 8; ++day) {
        const struct {
            const char* prefix;
            bool& ticked;
            QTime& time;
        } sides[] = {{"TimeOn", s.onDays[size_t(day)], s.onTime}, {"TimeOff", s.offDays[size_t(day)], s.offTime}};
        for (const auto& side : sides) {
            const QString section = read(d, b, key(side.prefix, day));
            if (section.isEmpty()) continue;
            const std::optional<QTime> t = parseTime(section.section(QLatin1Char(','), 0, 0));
            if (!t) readable = false;
            else {
                side.ticked = true;
                side.time = *t;
            }
        }
    }
    const QStringList before = d.lines;
    removeNamedActions(d, page, button);
    if (!readable) d.writeString(b, std::nullopt, std::nullopt);
    if (d.lines != before) d.save(f);
    if (!readable) return std::nullopt;
    return s;
}

void save(const QString& page, const QString& button, const Settings& s) {
    if (button.isEmpty()) return;
    const QString f = paths::realPath(timersFile());
    std::optional<privateProfile::Document> file = loaded(f);
    if (!file) return;
    privateProfile::Document& d = *file;
    const QString b = buttonSection(page, button);
    removeNamedActions(d, page, button);
    d.writeString(b, std::nullopt, std::nullopt);
    const struct {
        const std::array<bool, 8>& days;
        const QTime& time;
        const char* prefix;
        bool on;
    } sides[] = {{s.onDays, s.onTime, "TimeOn", true}, {s.offDays, s.offTime, "TimeOff", false}};
    for (const auto& side : sides) {
        for (int day = 0; day < 8; ++day) {
            if (!side.days[size_t(day)]) continue;
            const QString section = timeText(side.time) + QLatin1Char(',') + dayNames()[day];
            d.writeString(section, QStringLiteral("PageName"), page);
            d.writeString(section, QStringLiteral("Button"), button);
            d.writeString(section, QStringLiteral("Status"), side.on ? QStringLiteral("ON") : QStringLiteral("OFF"));
            d.writeString(b, key(side.prefix, day), section);
            if (side.on) d.writeString(b, QStringLiteral("Active"), QStringLiteral("True"));
            // "Daily" covers every weekday.
            if (day == 0) break;
        }
    }
    d.save(f);
}

void removeTimerEntry(const QString& section, const QString& page, const QString& button) {
    const QString f = paths::realPath(timersFile());
    std::optional<privateProfile::Document> file = loaded(f);
    if (!file) return;
    const QStringList before = file->lines;
    removeAction(*file, section, page, button);
    if (file->lines != before) file->save(f);
}

bool isActive(const QString& page, const QString& button) {
    return readIniValue(timersFile(), buttonSection(page, button), QStringLiteral("Active"), QStringLiteral("False")) ==
           QLatin1String("True");
}

std::optional<Action> dueAction(const QDateTime& now) {
    // Read once for every look-up below; one that cannot be read answers as none.
    privateProfile::Document d;
    d.load(paths::realPath(timersFile()));
    const QString t = timeText(now.time());
    for (const QString& day : {QStringLiteral("Daily"), weekdayName(now.date())}) {
        const QString section = t + QLatin1Char(',') + day;
        Action a;
        a.page = read(d, section, QStringLiteral("PageName"));
        a.button = read(d, section, QStringLiteral("Button"));
        if (a.page.isEmpty() && a.button.isEmpty()) continue;
        if (a.page.isEmpty() || a.button.isEmpty()) return std::nullopt;
        a.on = read(d, section, QStringLiteral("Status")) == QLatin1String("ON");
        return a;
    }
    return std::nullopt;
}

} // namespace buttonTimers

// ---- The pages' side ------------------------------------------------------------------------

void ShortcutPages::checkTimers() {
    const QDateTime now = shell().clock().now();
    // This runs on the refresh tick. A look-up gives the same answer until
    // the minute or the file changes, so the file is read only then.
    const QFileInfo file(paths::realPath(buttonTimers::timersFile()));
    const QString lookup = QStringLiteral("%1|%2|%3|%4")
                               .arg(file.filePath(), now.toString(QStringLiteral("yyyyMMddHHmm")))
                               .arg(file.exists() ? file.size() : -1)
                               .arg(file.lastModified().toMSecsSinceEpoch());
    if (lookup == lastTimerLookup) return;
    lastTimerLookup = lookup;
    if (const std::optional<buttonTimers::Action> a = buttonTimers::dueAction(now))
        switchTimedButton(a->page, a->button, a->on, now);
}

void ShortcutPages::switchTimedButton(const QString& page, const QString& button, bool on, const QDateTime& at) {
    // Found on every check within its minute, carried out once that minute;
    // the next day's same minute is another action.
    const QString action = QStringLiteral("%1|%2|%3|%4").arg(on).arg(page, button, at.toString(QStringLiteral("yyyyMMddHHmm")));
    if (action == lastTimerAction) return;
    lastTimerAction = action;
    if (page != currentPage) {
        const int32_t tab = int32_t(pages.indexOf(page)) + 1;
        if (tab > 0) cmdPages_Click(tab);
    }
    for (int32_t i = 1; i <= currentPageButtonCount; ++i) {
        if (buttons[size_t(i)].name != button) continue;
        const bool isOff = buttons[size_t(i)].tag.endsWith(QLatin1String("off"));
        if (isOff == on) cmdSequence_MouseUp(i, 1, 0, 0, 0);
        return;
    }
}

bool ShortcutPages::returnIfTimerIsActive(const QString& button, const QString& page) const {
    return buttonTimers::isActive(page, button);
}
