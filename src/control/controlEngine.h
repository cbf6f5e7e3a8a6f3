#pragma once
// External control as the others see it (the control service): the MIDI
// input and the control wing's output, every short message decoded into
// note, channel code and velocity and offered to the receivers in a fixed
// order, the GO keys 20 ms later, MIDI time code, the key and note
// triggering of the shortcut pages, the assignment dialog's engine and the
// wing's lamps.

#include "control/assignShortcut.h"
#include "control/midiEngine.h"
#include "control/shortcutTriggers.h"
#include "shell/inputHold.h"
#include "shell/services/controlService.h"

#include <QString>
#include <memory>
#include <vector>

class MidiPorts;
class TickTimer;
struct MidiMessage;
class MidiFeed;

// The windows of external control, attached by controlUi.
class ControlWindows {
public:
    virtual ~ControlWindows() = default;
    // Opens the assignment dialog afresh on the engine's parameters (closing
    // one that is open), modeless and above the others.
    virtual void showAssignDialog() = 0;
    // Whether the dialog is shown (it then learns MIDI first).
    virtual bool assignDialogVisible() = 0;
    // The dialog's fields changed; close: the dialog is done.
    virtual void assignDialogChanged(bool close) = 0;
};

class ControlEngine : public ControlService {
public:
    ControlEngine();
    ~ControlEngine() override;

    // The windows side (controlUi, or a test's), kept as long as the engine.
    void setWindows(std::unique_ptr<ControlWindows> w) { windows = std::move(w); }

    // ---- MIDI set-up ----
    // The input list (entry 0 "Disable MIDI Input", then every input), the
    // chosen input opened (ylc.ini [Midi Input Device] "Device Name"; the
    // wing's input when none is chosen) and the wing's output found. A
    // chosen input that is not there, or does not open, is waited for: the
    // top bar's mark and the log (once) say so, and it is opened, listed and
    // shown as soon as it comes.
    void initMidi() override;
    void closeMIDI() override;
    QStringList midiInputDevices() override;
    MidiShown midiShown() override;
    void setMidiDisplay(std::function<void()> changed) override { display = std::move(changed); }
    // The list initMidi filled and the entry chosen (0: nothing opened).
    QStringList cmbMidiList;
    int32_t selectedInput = 0;

    // ---- Messages ----
    // The messages of one turn, each handled once and in order; what they
    // change is shown once the turn is done (the windows repaint once per
    // turn, not per message). Messages after one that closed the input are
    // dropped. While the console waits for an answer, the messages other
    // than time code wait too (shell/inputHold.h).
    void received(MidiFeed& feed);
    // One short message from the input; its GO press is armed 20 ms later,
    // unless it waits in the input hold already (a held message's).
    void received(const MidiMessage& m, bool armGo = true);
    // Offers the last message to the receivers; true when one handled it.
    bool dispatchMidiNote();
    // The last message as texts, and the top bar's "note:velocity".
    midiEngine::NoteTexts last;
    // The channel text the receivers were handed for the last message.
    QString dispatchedChannel;
    QString noteCaption() const { return last.note + QLatin1Char(':') + last.velocity; }
    // The GO presses still waiting on their timers (each message arms its
    // own; those of one turn share a timer).
    size_t pendingGoTimers() const;

    // ---- Time code ----
    bool openTimeCodeInput(int32_t device) override;
    void closeTimeCodeInput() override;
    QString timeCode() override;
    QString timeCodeRate() override;
    const midiEngine::TimeCodeDecoder& timeCodeDecoder() const { return decoder; }

    // ---- The wing ----
    bool controlWingAttached() override { return TessalyControlWing; }
    void switchWingButton(const QString& name, bool on) override;
    void sendWingNoteOff(int32_t channelIndex, int32_t note, int32_t velocity) override;
    void sendWingNoteOn(int32_t channelIndex, int32_t note, int32_t velocity) override;
    bool midiValueChanged(const QString& value) override { return filter.midiValueChanged(value); }
    QString returnMidiWingString(const QString& key) override { return triggers.returnMidiWingString(key); }
    void pageShown(int32_t tab) override;
    void releaseWingFaderOfGroup(const QString& page, int32_t group) override;

    // ---- Keys ----
    // Held like the messages while the console waits.
    void shortcutKeyDown(int keyCode, int shift) override;
    void shortcutKeyUp(int keyCode, int shift) override;
    // The messages and keys held now.
    size_t heldInput() const { return heldMessages.waiting() + heldKeys.waiting(); }

    // ---- The assignment dialog ----
    void assignShortcut(const QString& item, const QString& mode) override;
    AssignShortcut& assignment() { return dialog; }

    ShortcutTriggers triggers{*this};
    bool TessalyControlWing = false;

private:
    // One short message to the wing's output, only while a wing is attached.
    void sendWing(int32_t status, int32_t note, int32_t velocity);
    // The GO presses of one turn's messages wait on one timer: they fire
    // together and read the same latest message anyway, and a burst's
    // thousands of presses then come as a few timer events, each followed
    // by one window update, not one event and one update per note.
    struct GoTimer {
        std::unique_ptr<TickTimer> timer;
        size_t presses = 0;
        uint64_t turn = 0; // the turn that armed it; 0: a message outside a turn
        int64_t due = 0;   // when it falls due (monotonic milliseconds)
        bool fired = false;
    };
    struct Key {
        int code = 0, shift = 0;
        bool down = false;
    };
    void turn(MidiFeed& feed, bool held);
    void key(const Key& k);
    void armGoTimer();
    // GO pressed `presses` times, the windows following once after.
    void pressGo(uint32_t presses);
    void handOnGo(InputHold<uint32_t>& hold);
    void midiGoTimerProc();
    bool openInput(const QString& name);
    void awaitInput(const QString& name);
    // Opens the wing's output when the outputs list one (by its name): the
    // wing is attached from then on.
    void findWing(MidiPorts& ports);
    // The ports' report changed: an input waited for may have come.
    void inputReportChanged();
    // The input is opened or closed: its turns and held messages end, and
    // an input waited for is no longer.
    void inputChanged();
    void fillAndOpen();
    // The top bar's MIDI display is brought up to date once the batch or
    // tick that changed it is done.
    void showMidi();

    AssignShortcut dialog{triggers};
    // Input that came while the console waited (MidiMessage is declared
    // elsewhere; a held one is its three bytes).
    struct HeldMessage {
        uint8_t status = 0, data1 = 0, data2 = 0;
    };
    InputHold<HeldMessage> heldMessages;
    // The GO presses of held messages, due 20 ms after they came (a message
    // handed on later arms none); they go with the messages of an input
    // closed meanwhile.
    InputHold<uint32_t> heldGo;
    // GO presses of messages handled already that fall due while input is
    // held: they take their place among it by the time they fell due.
    InputHold<uint32_t> lateGo;
    InputHold<Key> heldKeys;
    std::unique_ptr<ControlWindows> windows;
    midiEngine::TimeCodeDecoder decoder;
    midiEngine::RepeatFilter filter;
    std::vector<GoTimer> goTimers;
    bool timeCodeSource = false;
    uint64_t inputsOpened = 0; // counts the inputs opened and closed
    uint64_t turns = 0, turnUnderWay = 0; // the turns taken, and the one under way (0: none)
    std::function<void()> display;
    // The input chosen that is waited for (empty: none is), and the one
    // whose waiting the log told, until it is connected.
    QString awaited, toldWaiting;
    // The top bar's time code: shown from the first quarter frame on, and
    // not while the scheduler reads time code from its own input.
    QString shownTimeCode;
};
