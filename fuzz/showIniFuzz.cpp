// The four settings files of a show folder (shortcutsStatus.ini,
// buttonTimers.ini, keyboardShortcuts.ini, MIDIShortcuts.ini), one of them
// holding any bytes, and a page and button named from the input. Their
// readers take whatever the file holds. When the name check accepts the
// names, everything the console writes under them reads back through its
// own readers: the button's state (replayed at the next start), its timers,
// its key and its MIDI note; and another button's entries stay as they were.
// Refused names are replaced by plain ones, so the files are still written.
// Nothing outside the show folder is written, and nothing in it but the
// pages and the four files.
//
// Input: a selector byte (which file), the page name, a line feed, the
// button name, a line feed, three bytes for the key, the note and the
// timers, then the file's bytes.
#include "fuzzSupport.h"

#include "control/shortcutAssignments.h"
#include "shell/miscGlobalFunctions.h"
#include "shortcuts/buttonTimers.h"
#include "shortcuts/shortcutFiles.h"
#include "shortcuts/shortcutPages.h"
#include "shortcuts/shortcutsTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <algorithm>
#include <array>

namespace sa = shortcutAssignments;

namespace {

const char* const fileNames[] = {"shortcutsStatus.ini", "buttonTimers.ini", "keyboardShortcuts.ini", "MIDIShortcuts.ini"};

// A name from the input's text, fitted as the console fits typed names; the
// plain name when the check refuses it.
QString typedName(const QByteArray& text, bool isButton, const QString& plain) {
    const QString name = shortcutFiles::fitName(QString::fromLatin1(text.left(24)));
    return shortcutFiles::nameProblem(name, isButton).isEmpty() ? name : plain;
}

// What a button's entries read as, through the console's readers.
struct Entries {
    QString key, midiOwner, state;
    bool timerMark = false;
    std::optional<buttonTimers::Settings> timers;
    bool operator==(const Entries& o) const {
        return key == o.key && midiOwner == o.midiOwner && state == o.state && timerMark == o.timerMark &&
               timers.has_value() == o.timers.has_value() &&
               (!timers || (timers->onDays == o.timers->onDays && timers->offDays == o.timers->offDays &&
                            timers->onTime == o.timers->onTime && timers->offTime == o.timers->offTime));
    }
};

Entries entriesOf(const QString& page, const QString& button, const QString& midiKey) {
    Entries e;
    e.key = sa::getMyKeyboardShortcut(page, button);
    e.midiOwner = sa::returnIfMidiIsAssigned(page, midiKey);
    e.state = miscGlobalFunctions::readIniValue(shortcutFiles::showFolder() + QStringLiteral("/shortcutsStatus.ini"),
                                                button, page);
    e.timerMark = buttonTimers::isActive(page, button);
    return e;
}

// The days as they are kept: "Daily" stands for every day and alone.
std::array<bool, 8> keptDays(std::array<bool, 8> days) {
    if (days[0]) days = {true};
    return days;
}

// The timers read back (b) are the ones written (a), times only where a side has days.
bool sameSides(const buttonTimers::Settings& a, const buttonTimers::Settings& b) {
    if (keptDays(a.onDays) != b.onDays || keptDays(a.offDays) != b.offDays) return false;
    const bool on = std::find(a.onDays.begin(), a.onDays.end(), true) != a.onDays.end();
    const bool off = std::find(a.offDays.begin(), a.offDays.end(), true) != a.offDays.end();
    return (!on || a.onTime == b.onTime) && (!off || a.offTime == b.offTime);
}

// Every file under the program folder, the show folder's apart.
QStringList filesOutsideTheShow(const QString& root, const QString& show) {
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(show + QLatin1Char('/'))) out << path;
    }
    out.sort();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::shell();
    static PagesShell t;
    const QByteArray input = fuzz::bytes(data, size);
    if (input.isEmpty()) return 0;
    const int which = uint8_t(input[0]) % 4;
    const qsizetype firstBreak = input.indexOf('\n', 1);
    const qsizetype secondBreak = firstBreak < 0 ? -1 : input.indexOf('\n', firstBreak + 1);
    if (secondBreak < 0 || input.size() < secondBreak + 4) return 0;
    const QString page = typedName(input.mid(1, firstBreak - 1), false, QStringLiteral("Main"));
    const QString button = typedName(input.mid(firstBreak + 1, secondBreak - firstBreak - 1), true, QStringLiteral("Chase"));
    const uint8_t keyByte = uint8_t(input[secondBreak + 1]), noteByte = uint8_t(input[secondBreak + 2]),
                  timerByte = uint8_t(input[secondBreak + 3]);
    const QByteArray content = input.mid(secondBreak + 4);

    // The show folder holds the page with the button, another page with its
    // own button, and the chosen file with the input's bytes.
    const QString show = t.showFolder();
    QDir(show).removeRecursively();
    t.put(page, button + QStringLiteral(".YSQ"));
    const bool otherIsOurs = page.compare(QStringLiteral("Other"), Qt::CaseInsensitive) == 0;
    if (!otherIsOurs) t.put(QStringLiteral("Other"), QStringLiteral("Keep.YSQ"));
    writeWholeFile(show + QLatin1Char('/') + QLatin1String(fileNames[which]), content);

    const QStringList outside = filesOutsideTheShow(t.folder(), show);

    // The readers over whatever the file holds.
    buttonTimers::dueAction(t.clock().now());
    buttonTimers::take(page, button);
    sa::getPageShortcut(page);
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    pages.start();
    t.prompts().messages.clear();
    pages.replayButtonStates();

    // Another button's entries, written before ours.
    const QString otherMidi = QStringLiteral("60,1");
    if (!otherIsOurs) {
        sa::assignKey(QStringLiteral("Other"), QStringLiteral("Keep"), QStringLiteral("K"), true);
        sa::midiAssign(QStringLiteral("Other"), QString(), QStringLiteral("Keep"), QStringLiteral("1"), QStringLiteral("60"), true);
        buttonTimers::Settings daily;
        daily.onDays[0] = true;
        buttonTimers::save(QStringLiteral("Other"), QStringLiteral("Keep"), daily);
        const QString status = show + QStringLiteral("/shortcutsStatus.ini");
        miscGlobalFunctions::writeIniValue(status, QStringLiteral("Keep"), QStringLiteral("Other"), QStringLiteral("on"));
        miscGlobalFunctions::writeIniValue(status, QStringLiteral("Keep"), QStringLiteral("Locked"), QStringLiteral("False"));
    }
    const Entries other = entriesOf(QStringLiteral("Other"), QStringLiteral("Keep"), otherMidi);

    // Our button's key, note, timers and state, written by the console's writers.
    const QString key = sa::keyName(keyByte);
    if (!key.isEmpty()) {
        sa::assignKey(page, button, key, true);
        fuzz::check(sa::getMyKeyboardShortcut(page, button) == key, "a button's key reads back");
        fuzz::check(sa::returnIfShortcutIsAssigned(page, key) == button, "a key names its button back");
    }
    const QString note = QString::number(noteByte & 0x7F);
    const QString midiKey = sa::midiAssign(page, QString(), button, QStringLiteral("2"), note, true);
    fuzz::check(sa::returnIfMidiIsAssigned(page, midiKey) == button, "a MIDI note names its button back");
    fuzz::check(sa::read(sa::midiFile(), button, page) == midiKey, "a button's MIDI note reads back");

    buttonTimers::Settings timers;
    for (int day = 0; day < 8; ++day) {
        timers.onDays[size_t(day)] = (timerByte >> (day % 4)) & 1 && day < 4;
        timers.offDays[size_t(day)] = (timerByte >> (4 + day % 4)) & 1 && day >= 4;
    }
    timers.onTime = QTime(timerByte % 24, timerByte % 60);
    timers.offTime = QTime((timerByte / 3) % 24, (timerByte / 5) % 60);
    buttonTimers::save(page, button, timers);
    const bool anyOn = std::find(timers.onDays.begin(), timers.onDays.end(), true) != timers.onDays.end();
    fuzz::check(buttonTimers::isActive(page, button) == anyOn, "a button shows its timer mark when it has an ON time");
    const std::optional<buttonTimers::Settings> back = buttonTimers::take(page, button);
    fuzz::check(back && sameSides(timers, *back), "a button's timers read back");
    buttonTimers::save(page, button, timers);

    // The state: written when the button goes on, replayed at the next start.
    pages.start();
    const int32_t tab = int32_t(pages.pages.indexOf(page)) + 1;
    fuzz::check(tab > 0, "the page is listed");
    pages.cmdPages_Click(tab);
    const int32_t index = pages.buttonIndex(button);
    fuzz::check(index > 0, "the button is on its page");
    pages.saveButtonLocked(false, index);
    pages.setButtonState(index, QStringLiteral("on"));
    if (!otherIsOurs)
        fuzz::check(entriesOf(QStringLiteral("Other"), QStringLiteral("Keep"), otherMidi) == other,
                    "writing one button's entries leaves another's as they were");
    pages.buttons[size_t(index)].tag = QStringLiteral("off"); // as after a restart
    t.playback->loads.clear();
    t.prompts().messages.clear();
    pages.replayButtonStates();
    bool replayed = false;
    for (const LoadCall& l : t.playback->loads) replayed = replayed || l.path.endsWith(QLatin1Char('/') + button + QStringLiteral(".YSQ"));
    fuzz::check(replayed, "a button's state is replayed");


    fuzz::check(filesOutsideTheShow(t.folder(), show) == outside, "nothing outside the show folder is written");
    const QStringList kept = {QStringLiteral("Other"), page, QLatin1String(fileNames[0]), QLatin1String(fileNames[1]),
                              QLatin1String(fileNames[2]), QLatin1String(fileNames[3])};
    for (const QString& entry : QDir(show).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        fuzz::check(kept.contains(entry), "the show folder holds only its pages and its four settings files");
    t.playback->loads.clear();
    t.playback->loaded.clear();
    return 0;
}
