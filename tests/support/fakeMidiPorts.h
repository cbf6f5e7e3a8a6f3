#pragma once
// MIDI ports a test drives: named ports, messages delivered at once (one
// batch per call), every sent message recorded, a report of the open
// input's losses the test sets, and an input waited for until its port comes.

#include "platform/midiPorts.h"
#include "platform/monitors.h"

#include <vector>

class FakeMidiPorts final : public MidiPorts {
public:
    QStringList inputNames() override { return inputs; }
    QStringList outputNames() override { return outputs; }
    bool openInput(const QString& name, MidiReceiver received) override {
        if (!inputs.contains(name) || refused.contains(name)) return false;
        openIn = name;
        onReceived = std::move(received);
        return true;
    }
    bool openOutput(const QString& name) override {
        if (!outputs.contains(name) || refused.contains(name)) return false;
        openOut = name;
        return true;
    }
    // The input waits until portCame names it.
    void awaitInput(const QString& name, MidiReceiver received) override {
        closeInput();
        awaitedIn = name;
        onReceived = std::move(received);
        report.waiting = true;
    }
    // A port comes: listed, and connected when it is the input waited for,
    // which is told as the real ports tell it.
    void portCame(const QString& name) {
        if (!inputs.contains(name)) inputs << name;
        if (awaitedIn != name) return;
        openIn = name;
        awaitedIn.clear();
        reportChanged(MidiInputReport{});
    }
    void closeInput() override {
        openIn.clear();
        awaitedIn.clear();
        report.waiting = false;
        onReceived = nullptr;
    }
    void closeOutput() override { openOut.clear(); }
    bool outputOpen() const override { return !openOut.isEmpty(); }
    void send(const MidiMessage& m) override {
        if (!openOut.isEmpty()) sent.push_back(m);
    }
    QString lastError() const override { return {}; }
    MidiInputReport inputReport() override { return report; }
    void setInputReportChanged(std::function<void()> changed) override { onReport = std::move(changed); }
    // The open input's report changed to `r`, told as the real ports tell it.
    void reportChanged(const MidiInputReport& r) {
        report = r;
        if (onReport) onReport();
    }
    // A message arriving on the open input.
    void receive(uint8_t status, uint8_t d1, uint8_t d2) { receive(MidiBatch{MidiMessage{status, d1, d2}}); }
    // Messages that arrived together, handed over in one turn.
    void receive(const MidiBatch& batch) {
        // A copy: the receiver may close the input meanwhile.
        const auto handler = onReceived;
        MidiBatchFeed feed(batch);
        if (handler) handler(feed);
    }

    // The sent messages as "90 2D 40" (status, data bytes in hex).
    QStringList sentText() const {
        QStringList out;
        for (const MidiMessage& m : sent)
            out << QStringLiteral("%1 %2 %3")
                       .arg(m.status, 2, 16, QLatin1Char('0'))
                       .arg(m.data1, 2, 16, QLatin1Char('0'))
                       .arg(m.data2, 2, 16, QLatin1Char('0'))
                       .toUpper();
        return out;
    }

    QStringList inputs, outputs;
    // Listed ports that do not open (a device busy or gone meanwhile).
    QStringList refused;
    QString openIn, openOut;
    QString awaitedIn; // the input waited for
    std::vector<MidiMessage> sent;
    MidiReceiver onReceived;
    MidiInputReport report;
    std::function<void()> onReport;
};

class FakeMonitors final : public Monitors {
public:
    std::vector<QRect> list() override { return rects; }
    std::vector<QRect> workAreas() override { return work.empty() ? rects : work; }
    std::vector<QRect> rects{QRect(0, 0, 1920, 1080)};
    std::vector<QRect> work; // empty: the whole monitors
};
