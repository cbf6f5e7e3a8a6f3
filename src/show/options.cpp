/*
 * Keeps the options window's choices in the settings store as text and passes those that act at
 * once to the shell service concerned. Setters write the key before calling a service, except the
 * refresh rate, which is set first and stored as the frame control then reports it. Stored choices
 * are fetched again at each call; the timing value is instead held in the shell and not loaded
 * from its key.
 */
#include "show/options.h"

#include "platform/prompts.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/numberText.h"
#include "shell/services/controlService.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/services/shortcutsService.h"
#include "shell/settingsKeys.h"
#include "shell/shell.h"

#include <cmath>

namespace options {

namespace {
// The timing value lives as long as the shell.
struct TimingValue {
    int value = 0;
};

// isOn tests for the spelling written here, so both must change together or stored choices would
// read as off.
QString truth(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }
bool isOn(const settingsKeys::Key& key) { return settingsKeys::read(key) == QLatin1String("True"); }
const QString midiDisabled = QStringLiteral("Disable MIDI Input");
} // namespace

const std::vector<std::pair<QString, int>>& refreshRates() {
    static const std::vector<std::pair<QString, int>> table{
        {QStringLiteral("20 Hz"), 50}, {QStringLiteral("25 Hz"), 40}, {QStringLiteral("27 Hz"), 37},
        {QStringLiteral("30 Hz"), 33}, {QStringLiteral("33 Hz"), 30}, {QStringLiteral("40 Hz"), 25},
    };
    return table;
}

// Matches by rounded rate, not by the table's interval: 37 ms gives 27.03 and so "27 Hz", while 36
// ms gives 27.8, rounds to 28 and finds no entry.
QString refreshEntryFor(int intervalMs) {
    if (intervalMs <= 0) return {};
    const QString text = QString::number(std::lrint(1000.0 / intervalMs)) + QStringLiteral(" Hz");
    for (const auto& entry : refreshRates())
        if (entry.first == text) return text;
    return {};
}

std::optional<int> intervalFor(const QString& entry) {
    for (const auto& e : refreshRates())
        if (e.first == entry) return e.second;
    return std::nullopt;
}

void applyDmxRefreshRate(const QString& entry) {
    PlaybackFrameControl& frame = shell().playbackFrameControl();
    if (const auto interval = intervalFor(entry)) frame.setRefreshIntervalMs(*interval);
    // The interval is read back from the frame control, so an unknown entry stores the tick in
    // force.
    settingsKeys::write(settingsKeys::dmxRefreshRate, QString::number(frame.refreshIntervalMs()));
}

QStringList timingEntries() {
    QStringList out;
    for (int v = 10; v <= 10000; v += 25) out.append(QString::number(v));
    return out;
}

int timingValue() { return shell().engine<TimingValue>().value; }

void chooseTiming(int value) {
    shell().engine<TimingValue>().value = value;
    settingsKeys::write(settingsKeys::hTiming, QString::number(value));
}

bool dualViewStored() { return isOn(settingsKeys::dualViewEnabled); }
bool oneConsoleStored() { return isOn(settingsKeys::oneConsole); }
bool artNetStored() { return isOn(settingsKeys::artNetEnabled); }
bool webServerStored() { return isOn(settingsKeys::webserverEnabled); }

void setDualView(bool on) {
    // cmdProgramingMode_Click is handed no value, so the choice is stored before it runs.
    settingsKeys::write(settingsKeys::dualViewEnabled, truth(on));
    shell().mastersTopBar().cmdProgramingMode_Click();
}

void setOneConsole(bool on) { settingsKeys::write(settingsKeys::oneConsole, truth(on)); }

bool chooseStartupShow(const QString& path) {
    if (path.isEmpty() || !miscGlobalFunctions::FileExists(path)) {
        shell().prompts().messageBox(QStringLiteral(" File Not Valid"));
        return false;
    }
    QString name = path;
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    settingsKeys::write(settingsKeys::startupFile, libParsePath::ParsePath(name, 6));
    return true;
}

QStringList midiEntries() {
    QStringList out{midiDisabled};
    out.append(shell().control().midiInputDevices());
    return out;
}

QString connectedMidiDevice() {
    const ControlService::MidiShown shown = shell().control().midiShown();
    // Position 0 counts as no connected input here, and a position past the list is not looked up;
    // both fall through to the stored name.
    if (shown.chosen > 0 && shown.chosen < shown.inputs.size()) return shown.inputs[shown.chosen];
    return settingsKeys::read(settingsKeys::midiDeviceName) == midiDisabled ? midiDisabled : QString();
}

void chooseMidiDevice(const QString& entry) {
    settingsKeys::write(settingsKeys::midiDeviceName, entry);
    ControlService& control = shell().control();
    control.closeMIDI();
    control.initMidi();
}

bool portTextChanged(const QString& text) {
    const double value = numberText::leadingValue(text);
    // Written as a negated range test so that a value that is not a number fails it too. Both
    // limits are excluded, and a refused text leaves the stored port as it was.
    if (!(value > 0 && value < 9999)) return false;
    settingsKeys::write(settingsKeys::webserverPort, QString::number(std::lrint(value)));
    return true;
}

QString storedPort() { return settingsKeys::read(settingsKeys::webserverPort); }

WebServerState setWebServer(bool on, const QString& portText) {
    settingsKeys::write(settingsKeys::webserverEnabled, truth(on));
    ControlService& control = shell().control();
    if (!on) {
        control.StopServer();
        return {QString(), QStringLiteral("REMOTE DISABLED")};
    }
    // Text that is no number, or a number toInt32 cannot convert, becomes port 0.
    int32_t port = numberText::isNumber(portText) ? numberText::toInt32(numberText::leadingValue(portText)).value_or(0) : 0;
    control.StartServer(port);
    WebServerState state;
    // Asked of the service after the start, because with port 0 the box's text is not the port in
    // use.
    state.portText = QString::number(control.getPort());
    state.address = QStringLiteral("http://") + control.getIP() + QLatin1Char(':') + state.portText;
    shell().shortcutsPages().startUpSequencesFromIniFile();
    shell().shortcutsPages().pressActivePageButton();
    return state;
}

} // namespace options
