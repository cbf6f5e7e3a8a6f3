#include "control/controlEngine.h"

#include "control/shortcutAssignments.h"
#include "platform/clock.h"
#include "platform/midiPorts.h"
#include "platform/tickTimer.h"
#include "shell/afterTick.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/services/consoleService.h"
#include "shell/services/mastersService.h"
#include "shell/services/presetsService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"

#include <QDateTime>
#include <QDebug>

namespace sa = shortcutAssignments;

namespace {

const QString disabledEntry = QStringLiteral("Disable MIDI Input");
const QString wingName = QStringLiteral("Tessaly Control Wing");
const QString midiSection = QStringLiteral("Midi Input Device");
// A message's GO press comes this long after it (milliseconds).
constexpr int goDelayMs = 20;

// A port's name as the operator knows the device: ALSA and JACK put the
// client's name before a colon.
bool namesDevice(const QString& port, const QString& device) {
    return port == device || port.startsWith(device + QLatin1Char(':'));
}

QString clockTime(int64_t msSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toString(QStringLiteral("HH:mm:ss"));
}

// The mark beside the input's name, short enough for the top bar: the input
// chosen not there yet, its server gone or its port gone, how many messages
// it is known to have lost since it was opened and when last, and when it
// last ran late while notes came (how many notes went with it no one can
// tell, so no number is given); empty while none of these happened.
QString inputStateMark(const MidiInputReport& r) {
    if (r.waiting) return QStringLiteral("input not there yet");
    QStringList parts;
    if (r.serverGone) parts << QStringLiteral("JACK gone");
    else if (r.inputGone) parts << QStringLiteral("input gone");
    if (r.lost) parts << QStringLiteral("%1 lost at %2").arg(r.lost).arg(clockTime(r.lastLost));
    if (r.ranLate) parts << QStringLiteral("input ran late at %1").arg(clockTime(r.ranLate));
    return parts.join(QStringLiteral(", "));
}

// The mark's tooltip: each in words. `awaited` is the input chosen while it
// is not there yet.
QString inputStateDetail(const MidiInputReport& r, const QString& awaited) {
    if (r.waiting)
        return QStringLiteral("The MIDI input chosen, %1, is not there yet: it is connected as soon as its device "
                              "is plugged in, or on JACK as soon as its program or its JACK server starts")
            .arg(awaited);
    QStringList parts;
    if (r.lost)
        parts << QStringLiteral("%1 messages lost on their way or damaged, the last at %2")
                     .arg(r.lost)
                     .arg(clockTime(r.lastLost));
    if (r.ranLate)
        parts << QStringLiteral("the input ran late while notes came, last at %1: the JACK server skipped cycles "
                                "of it, and notes sent then may be lost")
                     .arg(clockTime(r.ranLate));
    if (r.leftOut) parts << QStringLiteral("%1 system exclusive or undefined messages left out").arg(r.leftOut);
    if (r.repeated) parts << QStringLiteral("%1 messages of cycles presented again taken once only").arg(r.repeated);
    QString detail = QStringLiteral("What the MIDI input lost since it was opened");
    if (!parts.isEmpty()) detail += QStringLiteral(": ") + parts.join(QStringLiteral("; "));
    if (r.serverGone) detail += QStringLiteral(". JACK server gone, waiting for it to come back");
    else if (r.inputGone)
        detail += QStringLiteral(". The input's port went away, waiting for it to come back: it is connected "
                                 "again then");
    return detail;
}

} // namespace

ControlEngine::ControlEngine()
    : heldMessages("MIDI messages",
                   [this](InputHold<HeldMessage>& hold) {
                       struct Held final : MidiFeed {
                           explicit Held(InputHold<HeldMessage>& h) : hold(h) {}
                           bool next(MidiMessage& m) override {
                               HeldMessage h;
                               if (!hold.next(h)) return false;
                               m = MidiMessage{h.status, h.data1, h.data2};
                               return true;
                           }
                           InputHold<HeldMessage>& hold;
                       } feed(hold);
                       turn(feed, true);
                   }),
      heldGo("MIDI GO presses", [this](InputHold<uint32_t>& hold) { handOnGo(hold); }),
      lateGo("MIDI GO presses", [this](InputHold<uint32_t>& hold) { handOnGo(hold); }),
      heldKeys("keys", [this](InputHold<Key>& hold) {
          Key k;
          while (hold.next(k)) key(k);
      }) {}

ControlEngine::~ControlEngine() {
    if (AfterTick* after = shell().loadedEngine<AfterTick>()) after->forget(this);
    for (GoTimer& g : goTimers) g.timer->setEnabled(false);
    if (MidiPorts* ports = shell().midi()) {
        ports->setInputReportChanged({});
        ports->closeInput();
        ports->closeOutput();
    }
}

// ---- Set-up ---------------------------------------------------------------------------------

QStringList ControlEngine::midiInputDevices() {
    MidiPorts* ports = shell().midi();
    return ports ? ports->inputNames() : QStringList();
}

void ControlEngine::initMidi() {
    fillAndOpen();
    showMidi();
}

ControlService::MidiShown ControlEngine::midiShown() {
    MidiShown m;
    m.inputs = cmbMidiList;
    m.chosen = selectedInput;
    if (!last.note.isEmpty()) m.lastNote = noteCaption();
    m.timeCode = shownTimeCode;
    if (selectedInput != 0 || !awaited.isEmpty())
        if (MidiPorts* ports = shell().midi()) {
            const MidiInputReport r = ports->inputReport();
            m.inputState = inputStateMark(r);
            m.inputDetail = inputStateDetail(r, awaited);
        }
    return m;
}

void ControlEngine::fillAndOpen() {
    MidiPorts* ports = shell().midi();
    if (!ports) return;
    // Losses, a server gone and an input connected once it came come
    // without a message: the top bar follows.
    ports->setInputReportChanged([this] { inputReportChanged(); });
    ports->setBackEnd(miscGlobalFunctions::readIniValue(shell().iniFile(), midiSection, QStringLiteral("Back End"),
                                                        QString()).trimmed());
    const QStringList inputs = ports->inputNames();
    cmbMidiList = QStringList{disabledEntry} + inputs;
    selectedInput = 0;
    closeMIDI();
    QString wanted =
        miscGlobalFunctions::readIniValue(shell().iniFile(), midiSection, QStringLiteral("Device Name"), QString());
    // An input the operator chose is waited for while it is not there; the
    // wing's, taken when none is chosen, is looked for at each opening.
    const bool chosen = !wanted.isEmpty() && wanted != disabledEntry;
    if (!chosen) wanted = wingName;
    for (int i = 1; i < cmbMidiList.size(); ++i)
        if (cmbMidiList[i] == wanted) selectedInput = i;
    // A device plugged in again may come back at another sequencer address
    // (another card took its number meanwhile): the same client and port
    // under another address is the input chosen.
    if (const QString device = withoutSequencerAddress(wanted); selectedInput == 0 && !device.isEmpty())
        for (int i = 1; i < cmbMidiList.size() && selectedInput == 0; ++i)
            if (withoutSequencerAddress(cmbMidiList[i]) == device) selectedInput = i;
    // The wing's own input is known by its device name, whatever the port.
    if (selectedInput == 0 && wanted == wingName)
        for (int i = 1; i < cmbMidiList.size() && selectedInput == 0; ++i)
            if (namesDevice(cmbMidiList[i], wingName)) selectedInput = i;
    if (selectedInput == 0) {
        if (chosen) awaitInput(wanted);
        return;
    }
    findWing(*ports);
    timeCodeSource = false;
    const QString input = cmbMidiList[selectedInput];
    miscGlobalFunctions::writeIniValue(shell().iniFile(), midiSection, QStringLiteral("Device Name"), input);
    if (openInput(input)) {
        toldWaiting.clear();
        return;
    }
    // Listed but not opened (its port went meanwhile, or the server refused
    // the connection): not connected, so not shown as chosen, and tried
    // again as it is waited for.
    selectedInput = 0;
    if (chosen) awaitInput(input);
}

void ControlEngine::findWing(MidiPorts& ports) {
    for (const QString& out : ports.outputNames()) {
        if (namesDevice(out, QStringLiteral("USB Audio Device")) || namesDevice(out, wingName)) {
            // The wing is there whether or not its output opens; an output
            // that did not open takes its lamps nowhere.
            if (!ports.openOutput(out)) qWarning("%s", qPrintable(ports.lastError()));
            TessalyControlWing = true;
            break;
        }
    }
}

void ControlEngine::awaitInput(const QString& name) {
    MidiPorts* ports = shell().midi();
    if (!ports) return;
    inputChanged();
    awaited = name;
    ports->awaitInput(name, [this](MidiFeed& feed) { received(feed); });
    // Said once while it waits, however often MIDI is opened again meanwhile
    // (each device plugged in opens it again).
    if (toldWaiting == name) return;
    toldWaiting = name;
    qWarning("MIDI input \"%s\" is not there yet: it is connected as soon as its device is plugged in, or on JACK "
             "as soon as its program or its JACK server starts",
             qPrintable(name));
}

void ControlEngine::inputReportChanged() {
    MidiPorts* ports = shell().midi();
    if (ports && !awaited.isEmpty() && !ports->inputReport().waiting) {
        // The input waited for came and is connected: the list holds it now,
        // and the wing's output is looked for as when the input opens at
        // once (connected after the input, as there).
        cmbMidiList = QStringList{disabledEntry} + ports->inputNames();
        if (!cmbMidiList.contains(awaited)) cmbMidiList << awaited;
        selectedInput = int32_t(cmbMidiList.indexOf(awaited));
        awaited.clear();
        toldWaiting.clear();
        if (!ports->outputOpen()) findWing(*ports);
    }
    showMidi();
}

bool ControlEngine::openInput(const QString& name) {
    MidiPorts* ports = shell().midi();
    if (!ports) return false;
    inputChanged();
    if (ports->openInput(name, [this](MidiFeed& feed) { received(feed); })) return true;
    qWarning("%s", qPrintable(ports->lastError()));
    return false;
}

void ControlEngine::inputChanged() {
    ++inputsOpened;
    awaited.clear();
    // Nothing of an input closed reaches the next one.
    heldMessages.clear();
    heldGo.clear();
}

void ControlEngine::closeMIDI() {
    inputChanged();
    if (MidiPorts* ports = shell().midi()) {
        ports->closeInput();
        ports->closeOutput();
    }
}

// ---- Messages -------------------------------------------------------------------------------

void ControlEngine::showMidi() {
    shell().engine<AfterTick>().mark(this, 0, [this] {
        if (display) display();
    });
}

void ControlEngine::received(MidiFeed& feed) { turn(feed, false); }

void ControlEngine::turn(MidiFeed& feed, bool held) {
    // The engines mark what the messages change; the windows follow once.
    AfterTick::Scope after(shell().engine<AfterTick>());
    const uint64_t input = inputsOpened;
    const uint64_t outer = turnUnderWay;
    turnUnderWay = ++turns;
    // Taken one at a time: the messages that come while a handler waits for
    // an answer (a message box) wait for it too, in order, and are handed
    // on once it has it. Time code is read at once: it only shows. A held
    // message's GO press waits with it, due when it would have fired had
    // the message been handled as it came.
    MidiMessage m;
    uint32_t heldPresses = 0;
    while (inputsOpened == input && feed.next(m)) {
        if (!held && m.status != 0xF1 && heldMessages.keep(HeldMessage{m.status, m.data1, m.data2})) {
            if (!timeCodeSource) ++heldPresses;
            continue;
        }
        received(m, !held);
    }
    if (heldPresses > 0) heldGo.keepDue(heldPresses, shell().clock().monotonicMs() + goDelayMs);
    turnUnderWay = outer;
}

void ControlEngine::received(const MidiMessage& m, bool armGo) {
    if (m.status == 0xF1) {
        decoder.decodeMtcQuarterFrame(m.data1);
        if (!timeCodeSource) {
            shownTimeCode = decoder.showTimecode();
            showMidi();
        }
        return;
    }
    // While the scheduler reads time code from the input, its notes are not
    // the console's.
    if (timeCodeSource) return;
    last = midiEngine::decode(m);
    showMidi();
    if (armGo) armGoTimer();
    dispatchMidiNote();
    // The wing gets back exactly what it sent for its lit keys, judged by
    // the channel the receivers were handed (the assignment dialog, while
    // shown, makes every channel but a controller's 1, or 2 under the
    // wing's shift); a velocity no MIDI message can carry (a damaged
    // stream) is not sent on.
    const int32_t note = m.data1;
    if (TessalyControlWing && dispatchedChannel == QLatin1String("1") && note >= 33 && note <= 95 && m.data2 < 0x80)
        if (MidiPorts* ports = shell().midi()) ports->send(m);
}

bool ControlEngine::dispatchMidiNote() {
    QString note = last.note, channel = last.channel, velocity = last.velocity;
    if (windows && windows->assignDialogVisible()) {
        const bool done = dialog.recieveMidi(note, channel, velocity);
        windows->assignDialogChanged(done);
    }
    dispatchedChannel = channel;
    if (TessalyControlWing) triggers.recieveMidiForWing(note, channel, velocity);
    bool handled = shell().presetsPaletteWindow().recieveMidiNote(channel, note, velocity);
    const int32_t n = note.toInt(), c = channel.toInt(), v = velocity.toInt();
    if (!handled) handled = triggers.recieveMidiNote(note, channel, velocity);
    if (!handled) handled = shell().mastersPageSubmasters().pageSubmastersRecieveMidiNote(n, c, v);
    if (!handled) handled = shell().console().recieveMidiNote(note, channel, velocity);
    if (!handled) handled = shell().mastersTopBar().topBarRecieveMidiNote(c, n, v);
    return handled;
}

void ControlEngine::shortcutKeyDown(int keyCode, int shift) {
    const Key k{keyCode, shift, true};
    if (!heldKeys.keep(k)) key(k);
}

void ControlEngine::shortcutKeyUp(int keyCode, int shift) {
    const Key k{keyCode, shift, false};
    if (!heldKeys.keep(k)) key(k);
}

void ControlEngine::key(const Key& k) {
    if (k.down) triggers.Form_KeyDown(k.code, k.shift);
    else triggers.Form_KeyUp(k.code, k.shift);
}

void ControlEngine::armGoTimer() {
    // Fired timers go once a later message comes, never inside their own tick.
    std::erase_if(goTimers, [](const GoTimer& g) { return g.fired; });
    if (turnUnderWay != 0 && !goTimers.empty() && goTimers.back().turn == turnUnderWay) {
        ++goTimers.back().presses;
        return;
    }
    GoTimer g;
    g.timer = shell().timers().create();
    g.presses = 1;
    g.turn = turnUnderWay;
    g.due = shell().clock().monotonicMs() + goDelayMs;
    TickTimer* t = g.timer.get();
    t->setInterval(goDelayMs);
    goTimers.push_back(std::move(g));
    t->onTick = [this, t] {
        t->setEnabled(false);
        uint32_t presses = 0;
        int64_t due = 0;
        for (GoTimer& each : goTimers)
            if (each.timer.get() == t && !each.fired) {
                each.fired = true;
                presses = uint32_t(each.presses);
                due = each.due;
            }
        // Due while input is held (a question is open, or what came during
        // one still waits): it goes after what came before it fell due, and
        // before what came after.
        if (presses > 0 && !lateGo.keepDue(presses, due)) pressGo(presses);
    };
    t->setEnabled(true);
}

void ControlEngine::handOnGo(InputHold<uint32_t>& hold) {
    uint32_t presses = 0;
    while (hold.next(presses)) pressGo(presses);
}

void ControlEngine::pressGo(uint32_t presses) {
    // The windows follow once, after all of the presses.
    AfterTick::Scope after(shell().engine<AfterTick>());
    for (uint32_t i = 0; i < presses; ++i) midiGoTimerProc();
}

void ControlEngine::midiGoTimerProc() {
    // Every GO timer reads the latest message, as the GO keys always did.
    shell().mastersPageSubmasters().recieveMidiGO(last.note.toInt(), last.channel.toInt(), last.velocity.toInt());
}

size_t ControlEngine::pendingGoTimers() const {
    size_t presses = 0;
    for (const GoTimer& g : goTimers)
        if (!g.fired) presses += g.presses;
    return presses;
}

// ---- Time code ------------------------------------------------------------------------------

bool ControlEngine::openTimeCodeInput(int32_t device) {
    MidiPorts* ports = shell().midi();
    if (!ports) return false;
    inputChanged();
    ports->closeInput();
    const QStringList inputs = ports->inputNames();
    if (device < 0 || device >= inputs.size()) return false;
    timeCodeSource = openInput(inputs[device]);
    return timeCodeSource;
}

void ControlEngine::closeTimeCodeInput() {
    inputChanged();
    if (MidiPorts* ports = shell().midi()) ports->closeInput();
    timeCodeSource = false;
}

QString ControlEngine::timeCode() { return decoder.seen ? decoder.showTimecode() : QString(); }
QString ControlEngine::timeCodeRate() { return decoder.midiTimecodeRate; }

// ---- The wing -------------------------------------------------------------------------------

void ControlEngine::switchWingButton(const QString& name, bool on) {
    if (name != QLatin1String("autogo")) return;
    if (on) sendWingNoteOn(0, 45, 64);
    else sendWingNoteOff(0, 45, 64);
}

void ControlEngine::sendWing(int32_t status, int32_t note, int32_t velocity) {
    MidiPorts* ports = shell().midi();
    if (!TessalyControlWing || !ports) return;
    ports->send(MidiMessage{uint8_t(status & 0xFF), uint8_t(note & 0x7F), uint8_t(velocity & 0x7F)});
}

void ControlEngine::sendWingNoteOff(int32_t channelIndex, int32_t note, int32_t velocity) {
    sendWing(128 + channelIndex, note, velocity);
}

void ControlEngine::sendWingNoteOn(int32_t channelIndex, int32_t note, int32_t velocity) {
    sendWing(144 + channelIndex, note, velocity);
}

void ControlEngine::pageShown(int32_t tab) {
    if (!TessalyControlWing) return;
    for (int32_t k = 1; k <= 8; ++k) sendWingNoteOff(1, 52 + 5 * (k - 1), 0);
    const int32_t lit = tab + 97;
    for (int32_t n = 98; n <= 103; ++n)
        if (n != lit) sendWingNoteOff(0, n, 0);
    sendWingNoteOn(0, lit, 127);
}

void ControlEngine::releaseWingFaderOfGroup(const QString& page, int32_t group) {
    if (!TessalyControlWing || group < 1) return;
    const QString fader = QString::number((group - 1) * 5 + 48) + QStringLiteral(",33");
    const QString owner = sa::returnIfMidiIsAssigned(page, fader);
    if (!owner.isEmpty()) sa::deleteMidi(page, owner, fader);
}

// ---- The assignment dialog -----------------------------------------------------------------

void ControlEngine::assignShortcut(const QString& item, const QString& mode) {
    const QString page = shell().shortcutsPages().currentPage();
    // A page's own binding is read as an item named after the page.
    const QString current = sa::getMyKeyboardShortcut(page, item.isEmpty() ? page : item);
    QString latch;
    if (!item.isEmpty())
        latch = mode == QLatin1String("keyboard") ? sa::getMyKeyboardShortcutLatch(current, item)
                                                  : sa::getMyMIDIAssignmentLatch(current, item);
    dialog.setParamaters(item, page, current, mode, latch);
    dialog.load();
    if (windows) windows->showAssignDialog();
}
