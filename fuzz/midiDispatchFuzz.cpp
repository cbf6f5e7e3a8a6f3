// Any MIDI byte triples arriving from the control wing, with notes assigned
// to buttons and a page. Every message is dispatched (the GO timers run
// out after each input): only buttons of the shown page are pressed, only
// existing pages shown, and what goes back to the wing is valid MIDI (a
// status byte, then data bytes below 128). Time code (F1 quarter frames) is
// never dispatched and follows a model of the quarter-frame steps: eight
// types in a row, each half of a field, a break dropping the frame that
// breaks it; the time reads "hh:mm:ss.ff" once a whole cycle was read, and
// every whole cycle names its rate.
//
// Input: byte triples (status, data 1, data 2).
#include "fuzzSupport.h"

#include "control/controlEngine.h"
#include "control/controlFakes.h"
#include "control/midiEngine.h"
#include "control/shortcutAssignments.h"
#include "shell/miscGlobalFunctions.h"
#include "support/fakeMidiPorts.h"
#include "support/fakePlatform.h"

#include <QDir>
#include <QRegularExpression>

namespace sa = shortcutAssignments;

namespace {

// The receivers the engine offers messages to, recording what they are asked.
ControlEngine& withReceivers(Shell& s) {
    s.provide<PlaybackService>(std::make_unique<FakePlayback>());
    s.provide<MastersService>(std::make_unique<FakeMasters>());
    s.provide<ConsoleService>(std::make_unique<FakeConsole>());
    s.provide<PresetsService>(std::make_unique<FakePalette>());
    return s.provide<ControlService>(std::make_unique<ControlEngine>());
}

struct Wing {
    FakePages& pages;
    ControlEngine& control;
    FakeMidiPorts& ports;

    explicit Wing(TestShell& t)
        : pages(t.get().provide<ShortcutsService>(std::make_unique<FakePages>())), control(withReceivers(t.get())),
          ports(static_cast<FakeMidiPorts&>(*t.get().midi())) {
        t.get().state.showName = QStringLiteral("Club");
        QDir().mkpath(t.folder() + QStringLiteral("/Sequences/Club"));
        for (const char* name : {"Intro", "Chase", "Finale"}) pages.buttons.push_back({QLatin1String(name), QStringLiteral("off")});
        // Notes on the wing's keys and a keyboard's, latched and bumped, and a page's note.
        sa::midiAssign(pages.page, QString(), QStringLiteral("Intro"), QStringLiteral("1"), QStringLiteral("3"), true);
        sa::midiAssign(pages.page, QString(), QStringLiteral("Chase"), QStringLiteral("1"), QStringLiteral("60"), false);
        sa::midiAssign(pages.page, QString(), QStringLiteral("Finale"), QStringLiteral("2"), QStringLiteral("50"), true);
        sa::midiAssign(QStringLiteral("Page 2"), QString(), QString(), QStringLiteral("1"), QStringLiteral("61"), true);
        ports.inputs = ports.outputs = QStringList{QStringLiteral("Tessaly Control Wing")};
        miscGlobalFunctions::writeIniValue(t.get().iniFile(), QStringLiteral("Midi Input Device"),
                                           QStringLiteral("Device Name"), QStringLiteral("Disable MIDI Input"));
        control.initMidi();
        if (!control.controlWingAttached()) fuzz::check(false, "the wing is attached");
    }
};

// The quarter-frame steps, kept apart from the console's decoder.
struct TimeCodeModel {
    int expected = 0, saved = 0, hours = 0, minutes = 0, seconds = 0, frames = 0;
    bool seen = false;
    QString rate;
    void quarterFrame(int data) {
        const int type = data & 0xF0, nibble = data & 0x0F;
        if (type > 0x70) return;
        if (type != expected) {
            expected = 0;
            return;
        }
        if (type % 32 == 0 && type < 112) saved = nibble;
        else if (type == 16) frames = nibble * 16 + saved;
        else if (type == 48) seconds = nibble * 16 + saved;
        else if (type == 80) minutes = nibble * 16 + saved;
        if (type == 112) {
            hours = (data & 1) * 16 + saved;
            rate = midiEngine::rateName((data & 6) / 2);
            seen = true;
            expected = 0;
            return;
        }
        expected = type + 16;
    }
    QString text() const {
        if (!seen) return {};
        const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        return two(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(seconds) + QLatin1Char('.') + two(frames);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TestShell& t = fuzz::shell();
    static Wing wing(t);
    static TimeCodeModel model;
    auto& timers = static_cast<FakeTimerFactory&>(t.get().timers());
    const size_t timersBefore = timers.created.size();
    wing.pages.calls.clear();
    wing.ports.sent.clear();

    for (size_t i = 0; i + 3 <= size && i < 3 * 256; i += 3) {
        const uint8_t status = data[i], d1 = data[i + 1], d2 = data[i + 2];
        const int32_t dispatched = int32_t(wing.pages.calls.size());
        wing.ports.receive(status, d1, d2);
        if (status != 0xF1) continue;
        model.quarterFrame(d1);
        fuzz::check(wing.pages.calls.size() == dispatched, "time code is never dispatched");
        fuzz::check(wing.control.timeCode() == model.text(), "time code follows the quarter frames");
        if (model.seen) fuzz::check(wing.control.timeCodeRate() == model.rate, "every whole cycle names its rate");
    }
    // The GO keys' timers run out; each fires once and then goes.
    const size_t created = timers.created.size();
    for (size_t k = timersBefore; k < created; ++k) timers.created[k]->fire();
    timers.created.resize(timersBefore);

    static const QRegularExpression press(QStringLiteral("^press (\\d+) "));
    static const QRegularExpression page(QStringLiteral("^page (\\d+)$"));
    for (const QString& call : wing.pages.calls) {
        if (const auto m = press.match(call); m.hasMatch())
            fuzz::check(wing.pages.valid(m.captured(1).toInt()), "only buttons of the shown page are pressed");
        if (const auto m = page.match(call); m.hasMatch()) {
            const int tab = m.captured(1).toInt();
            fuzz::check(tab >= 1 && tab <= wing.pages.pages.size(), "only existing pages are shown");
        }
    }
    for (const MidiMessage& m : wing.ports.sent)
        fuzz::check(m.status >= 0x80 && m.data1 < 0x80 && m.data2 < 0x80, "what goes to the wing is valid MIDI");
    // Pages shown by a note come back to the first for the next input.
    wing.pages.page = wing.pages.pages.front();
    return 0;
}
