/*
 * Defines the ylc.ini keys and the functions that read and write settings through them. A Key
 * supplies section, key name and default; read() and write() turn these into strings and pass them
 * to miscGlobalFunctions with the shell's ini file. readNumber() and readTruth() build on read():
 * text they cannot convert is noted through report() and replaced by the key's default.
 */
#include "shell/settingsKeys.h"

#include "shell/miscGlobalFunctions.h"
#include "shell/shell.h"

#include <QStringList>

namespace settingsKeys {

// Namespace-scope constants are private to their source file unless declared extern first, so a
// key added here also needs its declaration in the header. The last two strings list subsystem
// numbers separated by blanks: oneConsole is read by 1, 7 and 6 and written by 6.
const Key startupFile{"StartupConfig", "File", "", "1", "6"};
const Key dmxRefreshRate{"Main", "DMX Refresh Rate", "50", "1", "6"};
const Key currentMode{"Status", "currentMode", "Programmer/User", "1", "6"};
const Key theThing{"Status", "theThing", "tulipvex", "1", "6"};
const Key oneConsole{"InterfaceType", "oneConsole", "False", "1 7 6", "6"};
const Key dualViewEnabled{"DualView", "Enabled", "False", "6 7", "6"};
const Key artNetEnabled{"ArtNet", "Enabled", "False", "6 10 2", "6"};
// Not written by the console: an address typed by hand replaces the
// broadcast address of Art-Net.
const Key artNetTarget{"ArtNet", "Target", "2.255.255.255", "2", "-"};
const Key webserverEnabled{"Webserver", "Enabled", "False", "6 16", "6"};
const Key webserverPort{"Webserver", "Port", "8080", "6 16", "6"};
const Key midiDeviceName{"Midi Input Device", "Device Name", "", "6 16", "6 16"};
const Key hTiming{"HTiming", "Timing", nullptr, "-", "6"};
const Key buttonsWidth{"Buttons", "Width", "1800", "1", "-"};
// The key is looked up by this exact text; spelling it differently would leave stored values
// unread and give 465 instead.
const Key buttonsHeigth{"Buttons", "Heigth", "465", "1", "-"};
const Key windowsAudioTrigger{"Windows", "AudioTrigger", "False", "1", "1"};
const Key windowsSubMaster{"Windows", "subMaster", nullptr, "-", "1"};
const Key windowsFogControl{"Windows", "frmFogControl", "False", "1", "1"};
const Key windowsPalettes{"Windows", "frmPalettes", "False", "1", "1"};
const Key windowsFixtureList{"Windows", "fixtureList", "False", "1", "1"};
const Key windowsStrobe{"Windows", "frmStrobe", "False", "1", "1"};
const Key windowsShortcuts{"Windows", "Shortcuts", nullptr, "-", "1"};
const Key windowsShortcutsFont{"Windows", "ShortcutsFont", "8", "9", "9"};
const Key interfaceOn{"Interface", "On", nullptr, "-", "1"};
const Key fixtureWindowFilename{"Fixture Window", "Filename", "ydc.ico", "1", "5"};
const Key fixtureWindowBackColor{"Fixture Window", "BackColor", "16777215", "1", "5"};
const Key fixtureWindowForeColor{"Fixture Window", "ForeColor", "0", "1", "5"};
const Key fixtureWindowOnTop{"Fixture Window", "On Top", "False", "5", "5"};
const Key strobeUseMin{"Strobe", "Use Min", "False", "1", "-"};
const Key strobeChaseIntensity{"Strobe", "Chase Intensity", "True", "1 14", "14"};
const Key strobeChaseRate{"Strobe", "Chase Rate", "False", "1 14", "14"};
const Key strobeRate{"Strobe", "Rate", "100", "14", "14"};
const Key strobeIntensity{"Strobe", "Intensity", "100", "14", "14"};
const Key strobeChaseSpeed{"Strobe", "Chase Speed", nullptr, "-", "14"};
const Key fogOutput{"Fog Controller", "Output", "1", "14", "14"};
const Key fogDuration{"Fog Controller", "Duration", "1", "14", "14"};
const Key fogFrequency{"Fog Controller", "Frequency", "1", "14", "14"};
const Key audioResponse{"Audio Trigger", "Response", "highTimer", "18", "18"};
const Key audioTriggerType{"Audio Trigger", "Trigger Type", "stepTrigger", "18", "18"};
const Key audioThreshold{"Audio Trigger", "Threshold", "False", "18", "18"};
const Key audioMusicStyle{"Audio Trigger", "Music Style", "uniStyle", "18", "18"};
const Key audioRange{"Audio Trigger", "Range", "8", "18", "18"};
const Key audioFrequency{"Audio Trigger", "Frequency", "6", "18", "18"};
const Key audioThresholdNum{"Audio Trigger", "ThresholdNum", "2500", "18", "18"};
const Key audioSensitivity{"Audio Trigger", "Sensitivity", "200", "18", "18"};
const Key audioSoundCard{"Audio Trigger", "SoundCard", "", "18", "18"};
const Key masterTimeSecond{"MasterTime", "Second", "1", "7", "7"};
const Key masterTimeMiliSecond{"MasterTime", "MiliSecond", "1", "7", "7"};
const Key shortcutsShowNumbers{"Shortcuts", "ShowNumbers", "0", "9", "9"};
const Key hideBottomTools{"HideBottomTools", "value", "False", "9", "9"};
const Key expandShortcutWindow{"expandShortcutWindow", "value", "False", "9", "9"};
const Key updateLocation{"Update", "Location", "", "20", "-"};
// The section of the playback keys carries no number, so callers pass playbackSection(n) to read()
// and write(); without it every playback would share one section.
const Key playbackPriority{"PlayBack ", "PlayBack Priority", "nop", "1", "-"};
const Key playbackVisible{"PlayBack ", "Visible", "False", "1", "3"};
const Key playbackMode{"PlayBack ", "Mode", nullptr, "-", "3"};
const Key playbackX{"PlayBack ", "X", nullptr, "-", "3"};
const Key playbackY{"PlayBack ", "Y", nullptr, "-", "3"};
const Key playbackShowShortcuts{"PlayBack ", "ShowShortcuts", nullptr, "-", "3"};
const Key playbackName{"PlayBack ", "Name", nullptr, "-", "3"};
const Key playbackTest{"PlayBack ", "test", nullptr, "-", "3"};

// The number is written with a blank in the place of its sign: two blanks
// stand before the digits.
QString playbackSection(int number) { return QStringLiteral("PlayBack  ") + QString::number(number); }

const std::vector<const Key*>& all() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The list is kept by hand: a new key is missing from all() until its address is added
    // here.
    static const std::vector<const Key*> table = {
        &startupFile, &dmxRefreshRate, &currentMode, &theThing, &oneConsole, &dualViewEnabled, &artNetEnabled,
        &artNetTarget, &webserverEnabled, &webserverPort, &midiDeviceName, &hTiming, &buttonsWidth,
        &buttonsHeigth, &interfaceOn, &windowsAudioTrigger, &windowsSubMaster, &windowsFogControl,
        &windowsPalettes, &windowsFixtureList, &windowsStrobe, &windowsShortcuts, &windowsShortcutsFont, &fixtureWindowFilename,
        &fixtureWindowBackColor, &fixtureWindowForeColor, &fixtureWindowOnTop, &strobeUseMin,
        &strobeChaseIntensity, &strobeChaseRate, &strobeRate, &strobeIntensity,
        &strobeChaseSpeed, &fogOutput, &fogDuration, &fogFrequency, &audioResponse, &audioTriggerType,
        &audioThreshold, &audioMusicStyle, &audioRange, &audioFrequency, &audioThresholdNum, &audioSensitivity,
        &audioSoundCard, &masterTimeSecond, &masterTimeMiliSecond, &shortcutsShowNumbers, &hideBottomTools,
        &expandShortcutWindow, &updateLocation, &playbackPriority, &playbackVisible, &playbackMode, &playbackX, &playbackY,
        &playbackShowShortcuts, &playbackName, &playbackTest};
    return table;
}

namespace {
// Picks the section for one access: playbackX with playbackSection(9) goes to that playback's
// section, while an empty argument, the default of read() and write(), leaves the key's own.
QString sectionOf(const Key& key, const QString& section) {
    return section.isEmpty() ? QString::fromLatin1(key.section) : section;
}

void report(const Key& key, const QString& value, QStringList* problems) {
    // Callers that don't want the messages pass null; the typed readers still fall back to the
    // default.
    if (!problems) return;
    // Stored text abc for dmxRefreshRate gives [Main] DMX Refresh Rate = "abc". The three-argument
    // arg() fills all markers in one pass, so a value that itself contains %1 is shown unchanged.
    const QString line = QStringLiteral("[%1] %2 = \"%3\"")
                             .arg(QString::fromLatin1(key.section), QString::fromLatin1(key.key), value);
    // The value is part of the compared line, so repeated reads of the same bad text add one line,
    // but a different bad text for the same key adds another.
    if (!problems->contains(line)) problems->append(line);
}
} // namespace

QString read(const Key& key, const std::optional<QString>& fallback, const QString& section) {
    // A fallback that is given wins even when it is an empty string; only nullopt selects the
    // key's default. A null default becomes empty text, because it must not reach the string
    // conversion as null.
    const QString def = fallback ? *fallback : QString::fromLatin1(key.defaultValue ? key.defaultValue : "");
    return miscGlobalFunctions::readIniValue(shell().iniFile(), sectionOf(key, section),
                                             QString::fromLatin1(key.key), def);
}

// Stores the text as it comes, without checking that it suits the key; an unsuitable number or
// truth value is noticed only when a typed reader meets it.
void write(const Key& key, const QString& value, const QString& section) {
    miscGlobalFunctions::writeIniValue(shell().iniFile(), sectionOf(key, section), QString::fromLatin1(key.key),
                                       value);
}

int readNumber(const Key& key, QStringList* problems) {
    const QString text = read(key).trimmed();
    bool ok = false;
    const int v = text.toInt(&ok);
    // Only the conversion is checked, not the range: 0 or a negative number is returned as stored,
    // so the caller has to apply its own limits.
    if (ok) return v;
    report(key, text, problems);
    // With 50x stored for dmxRefreshRate, toInt() fails, the text is reported and 50 is returned.
    // A null default counts as 0, and so does one that is not a number, since a failed toInt()
    // yields 0.
    return QString::fromLatin1(key.defaultValue ? key.defaultValue : "0").toInt();
}

bool readTruth(const Key& key, QStringList* problems) {
    const QString text = read(key).trimmed();
    // The condition tests whether a truth value was found, not whether it is true. A stored false
    // is therefore returned as false and does not fall through to a default such as the True of
    // strobeChaseIntensity.
    if (const auto v = miscGlobalFunctions::truthFromText(text)) return *v;
    report(key, text, problems);
    // The default goes through the same conversion as stored text, and false is the last resort
    // when it gives no truth value either.
    return miscGlobalFunctions::truthFromText(QString::fromLatin1(key.defaultValue ? key.defaultValue : ""))
        .value_or(false);
}

} // namespace settingsKeys
