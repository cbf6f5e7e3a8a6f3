// ylc.ini as typed by hand: every key of the table reads without a fault,
// a typed read that reports a problem falls back to the key's default, and
// writing one key changes no other key of the file.
#include "fuzzSupport.h"

#include "shell/settingsKeys.h"
#include "shell/shell.h"
#include "show/options.h"
#include "support/fakePlatform.h"

#include <QFile>
#include <QStringList>

namespace {

int defaultNumber(const settingsKeys::Key& k) {
    return QString::fromLatin1(k.defaultValue ? k.defaultValue : "0").toInt();
}

// A value a settings file can carry whole: letters, digits, blanks inside.
QString storableValue(const QByteArray& input) {
    QString v;
    for (const char c : input.left(24))
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '.')
            v.append(QLatin1Char(c));
    return v.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TestShell& t = fuzz::shell();
    const QByteArray input = fuzz::bytes(data, size);
    {
        QFile ini(t.get().iniFile());
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        ini.write(input);
    }
    const std::vector<const settingsKeys::Key*>& keys = settingsKeys::all();
    QStringList before;
    for (const settingsKeys::Key* k : keys) {
        before << settingsKeys::read(*k);
        QStringList problems;
        const int n = settingsKeys::readNumber(*k, &problems);
        if (!problems.isEmpty()) fuzz::check(n == defaultNumber(*k), "a number that is no number reads as the default");
        problems.clear();
        settingsKeys::readTruth(*k, &problems);
        fuzz::check(problems.size() <= 1, "a key is reported once");
    }
    // The options window's readers over the same file.
    options::dualViewStored();
    options::oneConsoleStored();
    options::artNetStored();
    options::webServerStored();
    options::storedPort();
    options::connectedMidiDevice();

    // One key written: it reads back, and every other key reads as before.
    if (keys.empty()) return 0;
    const size_t chosen = size ? size_t(data[0]) % keys.size() : 0;
    const QString value = storableValue(input);
    settingsKeys::write(*keys[chosen], value);
    fuzz::check(settingsKeys::read(*keys[chosen], QString()) == value, "a written key reads back");
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i == chosen) continue;
        const bool sameKey = QString::fromLatin1(keys[i]->section).compare(QString::fromLatin1(keys[chosen]->section),
                                                                            Qt::CaseInsensitive) == 0 &&
                             QString::fromLatin1(keys[i]->key).compare(QString::fromLatin1(keys[chosen]->key),
                                                                       Qt::CaseInsensitive) == 0;
        if (!sameKey) fuzz::check(settingsKeys::read(*keys[i]) == before[qsizetype(i)], "writing a key changes no other");
    }
    return 0;
}
