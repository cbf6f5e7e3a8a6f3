#include "output/DmxOutput.h"

#include "output/clsCorvellDongle.h"
#include "output/outputViews.h"
#include "output/sentFrameCopy.h"
#include "platform/artNetSender.h"
#include "platform/deviceArrival.h"
#include "platform/ftdiPort.h"
#include "platform/outputClock.h"
#include "platform/prompts.h"
#include "platform/tickTimer.h"
#include "shell/afterTick.h"
#include "shell/libParsePath.h"
#include "shell/miscGlobalFunctions.h"
#include "shell/programVersion.h"
#include "shell/services/mainWindowService.h"
#include "shell/services/playbackService.h"
#include "shell/settingsKeys.h"
#include "shell/services/controlService.h"
#include "shell/services/shortcutsService.h"
#include "shell/shell.h"
#include "shell/tickPause.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {
constexpr int32_t universeSize = 512;

int32_t clampLevel(int32_t level) { return std::clamp(level, 0, 255); }

// A universe beyond the show's channels is cut to the show's last one (0
// when the show has less than one universe).
int32_t universeWithinShow(int32_t universe, int32_t totalChannels) {
    return int64_t(universe) * universeSize > totalChannels ? totalChannels / universeSize : universe;
}

// The universe an interface serves, within the configured universes.
int32_t servedUniverse(int32_t universe, int32_t totalChannels) {
    return std::max(universeWithinShow(universe, totalChannels), 1);
}

// Channels 1..total as sent, from index 0: clamped to 0..255, then inverted
// where the channel's invert flag is set.
void fillSentLevels(std::vector<uint8_t>& out, const ChannelModel& st, int32_t total) {
    out.resize(size_t(std::max(total, 0)));
    const size_t inverts = st.channelInvert.size();
    for (int32_t ch = 1; ch <= total; ++ch) {
        const int32_t v = clampLevel(st.channelOutput[size_t(ch)]);
        out[size_t(ch - 1)] = uint8_t(size_t(ch) < inverts && st.channelInvert[size_t(ch)] ? 255 - v : v);
    }
}
} // namespace

DmxOutput::DmxOutput() : dmxSendBuffer(universeSize + 1, 0), deferral(std::make_unique<QObject>()) {
    if (!hasShell()) return;
    dmxRecordStopChannel = shell().state.totalChannels;
    shell().lend<OutputService>(*this);
    if (DeviceArrival* arrival = shell().deviceArrival()) {
        if (!arrival->start([this](DeviceArrival::Kind kind) { deviceArrived(kind == DeviceArrival::Kind::dmxInterface); }))
            qWarning("Plugged-in DMX interfaces are not noticed: %s", qPrintable(arrival->lastError()));
    }
}

DmxOutput::~DmxOutput() {
    if (hasShell())
        if (AfterTick* after = shell().loadedEngine<AfterTick>()) after->forget(this);
    if (hasShell())
        if (DeviceArrival* arrival = shell().deviceArrival()) arrival->stop();
    closeInterfaces();
    if (hasShell()) shell().withdraw<OutputService>(*this);
}

// Every interface in the set and the one served last, which may be held
// elsewhere too (the timing editor).
void DmxOutput::closeInterfaces() {
    closeRetired();
    for (auto& d : dmxDongleCollection) d->closeUSB();
    if (currentDmxClass) currentDmxClass->closeUSB();
}

void DmxOutput::setMainCaption(const QString& caption) {
    mainCaption = caption;
    shell().mainWindowFrame().setMainCaption(caption);
}

QString DmxOutput::outcomeCaption() const {
    // Without an interface the levels still leave by Art-Net when it runs:
    // the caption says so rather than that nothing goes out.
    const QString head = !dmxDongleCollection.empty() ? QStringLiteral("VarnelDMX USB TO DMX Activated ")
                         : artNetEnabled              ? QStringLiteral("VarnelDMX Software Art-Net Output ")
                                                      : QStringLiteral("VarnelDMX Software No DMX Output ");
    return head + programVersion::text() + QStringLiteral(" || Show Name: ") +
           libParsePath::ParsePath(shell().state.showFileName, 4);
}

void DmxOutput::showNameChanged() {
    // Before the first enumeration the caption names no show yet; the
    // enumeration names the one in force then.
    if (mainCaption.isEmpty()) return;
    setMainCaption(outcomeCaption());
}

void DmxOutput::artNetChanged() {
    // Before the first enumeration the enumeration tells it.
    if (mainCaption.isEmpty()) return;
    const QString caption = outcomeCaption();
    if (caption == mainCaption) return;
    setMainCaption(caption);
    miscGlobalFunctions::showStatusText(mainCaption);
}

void DmxOutput::clkCorvellDmxDongle_Click() {
    const TickPause tickOff;
    // Every old interface is closed before the devices are opened again,
    // also one still referred to elsewhere (the timing editor, the last one
    // served), or its device would refuse the new open.
    closeInterfaces();
    currentDmxClass.reset();
    dmxDongleCollection.clear();
    ++setVersion;

    const int32_t totalChannels = shell().state.totalChannels;
    std::shared_ptr<clsCorvellDongle> held;
    int failures = 0;
    QString openProblem;
    while (int(dmxDongleCollection.size()) < maxInterfaces) {
        if (!held) held = std::make_shared<clsCorvellDongle>();
        int32_t status = held->openPort(int32_t(dmxDongleCollection.size()));
        if (status != ftStatus::ok && shell().ftdi() && !shell().ftdi()->openProblem().isEmpty())
            openProblem = shell().ftdi()->openProblem();
        held->dmxReadSerialNumber();
        held->readUserMemory();
        held->myUniverseNumber = universeWithinShow(held->myUniverseNumber, totalChannels);
        // No device at this index: the list is complete.
        if (status == ftStatus::invalidHandle || status == ftStatus::deviceNotFound) break;
        if (status == ftStatus::ok) {
            DMXDongle = true;
            dmxDongleCollection.push_back(std::move(held));
            held.reset();
            failures = 0;
            continue;
        }
        // A device held by another program: a few more tries, then it ends
        // the list (later indexes must keep their place in the order).
        if (++failures >= openRetries) break;
    }
    if (held) held->closeUSB();

    for (size_t n = 1; n <= dmxDongleCollection.size(); ++n)
        setMainCaption(QStringLiteral("Activating USB to DMX Interface:") + QString::number(n));
    if (!dmxDongleCollection.empty()) copyLength = universeSize * 4;
    setMainCaption(outcomeCaption());
    miscGlobalFunctions::showStatusText(mainCaption);
    // An interface the user may not open is said once, with what mends it.
    if (!openProblem.isEmpty()) reportOnce(openProblemReported, openProblem);
}

void DmxOutput::reportOnce(bool& reported, const QString& text) {
    if (reported) return;
    reported = true;
    qWarning("%s", qPrintable(text));
    miscGlobalFunctions::showStatusText(text);
}

void DmxOutput::deviceArrived(bool dmxInterface) {
    if (dmxInterface) {
        // The tick stays off until the enumeration; whatever else holds it off
        // (a show load, a universe change) keeps it off past that. A second
        // arrival within the wait is covered by the first one's pause.
        if (!arrivalPause) arrivalPause.emplace();
        currentDmxClass.reset();
        // The enumeration below replaces whatever rebuild was still to come.
        rebuildQueued = false;
        rebuildAttempts = 0;
        enumerationDue = true;
    }
    if (!arrivalWait) {
        arrivalWait = shell().timers().create();
        arrivalWait->onTick = [this] {
            arrivalWait->setEnabled(false);
            if (enumerationDue) {
                enumerationDue = false;
                clkCorvellDmxDongle_Click();
            }
            // Whatever arrived may be a MIDI device (a controller plugged
            // back in, under the sequencer or a USB hub): MIDI opens again
            // from the settings, which joins a chosen input that is there again.
            rejoinMidi();
            shell().shortcutsPages().checkForDrive();
            arrivalPause.reset();
        };
    }
    arrivalWait->setEnabled(false);
    arrivalWait->setInterval(arrivalDelayMs);
    arrivalWait->setEnabled(true);
}

void DmxOutput::rejoinMidi() {
    ControlService& control = shell().control();
    control.initMidi();
    const ControlService::MidiShown midi = control.midiShown();
    if (midi.chosen > 0 && midi.chosen < midi.inputs.size())
        qInfo("A device arrived: MIDI opened again, input \"%s\"", qPrintable(midi.inputs[midi.chosen]));
    else
        qInfo("A device arrived: MIDI opened again; no chosen input is there");
}

void DmxOutput::sendOutputFrame() {
    ChannelModel& st = shell().state;
    if (st.currentPlayback != lastShownPlayback) {
        lastShownPlayback = st.currentPlayback;
        // The button is captioned after the tick (at once outside it), and
        // the band shows the step, times and PAUSE of the playback it now
        // acts on: a release's end or a page's press turns it to another
        // playback, and what the one before wrote there stayed.
        shell().engine<AfterTick>().mark(this, 0, [] {
            MainWindowFrame& main = shell().mainWindowFrame();
            main.setAllPlaybacksCaption(main.returnSequenceNameForCurrentChaser());
            shell().playbackViews().UpdateMainDisplay(shell().state.currentPlayback);
        });
    }
    if (OutputClock* clock = shell().outputClock()) clock->setPeriodMs(shell().playbackFrameControl().refreshIntervalMs());
    std::vector<std::shared_ptr<clsCorvellDongle>> lost;
    try {
        // Channels actually held by the arrays, in case they lag the count.
        const int32_t total = std::min<int64_t>(st.totalChannels, int64_t(st.channelOutput.size()) - 1);
        const bool toInterfaces = DMXDongle && !dmxDongleCollection.empty();
        // Each channel's level is worked out once per tick, whoever sends it.
        if (toInterfaces || artNetEnabled) fillSentLevels(sentLevels, st, total);
        if (toInterfaces) {
            for (const auto& dongle : dmxDongleCollection) {
                currentDmxClass = dongle;
                clsCorvellDongle& d = *dongle;
                if (d.myReadMode) continue;
                const int32_t base = (servedUniverse(d.myUniverseNumber, st.totalChannels) - 1) * universeSize;
                const int32_t present = std::clamp(total - base, 0, universeSize);
                const auto firstSlot = dmxSendBuffer.begin() + 1;
                if (present > 0) std::copy_n(sentLevels.begin() + base, present, firstSlot);
                std::fill(firstSlot + present, dmxSendBuffer.end(), 0);
                d.sendDmxData(dmxSendBuffer);
                if (d.errorLimitReached()) lost.push_back(dongle);
            }
        }
        if (artNetEnabled) {
            if (ArtNetLayer* art = shell().artNet()) {
                art->setTxBlock(0, sentLevels.data(), uint32_t(sentLevels.size()));
                art->readWrite(-1);
                if (const uint64_t dropped = art->droppedPackets())
                    reportOnce(artNetDropsReported,
                               QStringLiteral("Art-Net output: %1 packets could not be sent (the network took no more)")
                                   .arg(dropped));
            }
        }
        if (st.channelLastSent.size() != st.channelOutput.size()) st.channelLastSent.resize(st.channelOutput.size());
        sentFrameCopy::copyLevels(st.channelLastSent.data(), st.channelOutput.data(), st.channelOutput.size());
    } catch (const std::exception& e) {
        reportTickError(QString::fromLocal8Bit(e.what()));
    }
    if (!lost.empty()) dropLostInterfaces(lost);
}

void DmxOutput::dropLostInterfaces(const std::vector<std::shared_ptr<clsCorvellDongle>>& lost) {
    for (const auto& d : lost) {
        const auto at = std::find(dmxDongleCollection.begin(), dmxDongleCollection.end(), d);
        const int number = int(at - dmxDongleCollection.begin()) + 1;
        reportTickError(QStringLiteral("DMX interface %1 (serial %2, universe %3) stopped answering")
                            .arg(number)
                            .arg(d->mySerialNumber)
                            .arg(d->myUniverseNumber));
        if (at != dmxDongleCollection.end()) dmxDongleCollection.erase(at);
        ++setVersion;
        if (currentDmxClass == d) currentDmxClass.reset();
        retired.push_back(d);
    }
    // Closing waits for a write under way to end: after the tick, not in it.
    QTimer::singleShot(0, deferral.get(), [this] { closeRetired(); });
    if (!dmxDongleCollection.empty()) return;
    // The last one went: say so, and enumerate again after the tick a
    // bounded number of times. With others still sending, the lost one is
    // found again when it is plugged back in (device arrival).
    stopDMXOutput();
    scheduleRebuild();
}

void DmxOutput::closeRetired() {
    for (auto& d : retired) d->closeUSB();
    retired.clear();
}

void DmxOutput::reportTickError(const QString& text) {
    if (text == reportedTickError) return;
    reportedTickError = text;
    qWarning("DMX send stage: %s", qPrintable(text));
    miscGlobalFunctions::showStatusText(QStringLiteral("DMX output error: ") + text);
}

void DmxOutput::stopDMXOutput() {
    closeInterfaces();
    dmxDongleCollection.clear();
    ++setVersion;
    DMXDongle = false;
    shell().playbackFrameControl().setFrameCaption(QStringLiteral("Dmx to USB Interface Disconected, Please Check USB Cable"));
}

void DmxOutput::scheduleRebuild() {
    if (rebuildQueued) return;
    rebuildQueued = true;
    QTimer::singleShot(rebuildAttempts == 0 ? 0 : 1000, deferral.get(), [this] { runPendingRebuild(); });
}

void DmxOutput::runPendingRebuild() {
    if (!rebuildQueued) return;
    rebuildQueued = false;
    clkCorvellDmxDongle_Click();
    if (dmxDongleCollection.empty() && ++rebuildAttempts < maxRebuildAttempts) {
        scheduleRebuild();
        return;
    }
    rebuildAttempts = 0;
}

void DmxOutput::startArtNet() {
    Prompts& prompts = shell().prompts();
    try {
        ArtNetLayer* art = shell().artNet();
        if (!art) throw std::runtime_error("no Art-Net sender on this system");
        QString address = settingsKeys::read(settingsKeys::artNetTarget).trimmed();
        if (address.isEmpty()) address = QStringLiteral("2.255.255.255");
        const int16_t status = art->init(address);
        if (status == artNetStatus::ready || status == artNetStatus::readyAlready) {
            artNetDropsReported = false;
            prompts.messageBox(QStringLiteral("ArtNet Output Device Detected and Enabled"), msgBox::OKOnly);
            artNetEnabled = true;
            art->setTxPipeUniverse(0, 0);
            art->clearDataBuffer(0);
        } else {
            artNetEnabled = false;
            if (!art->lastError().isEmpty())
                prompts.messageBox(QStringLiteral("Error setting up ArtNet Drivers: ") + art->lastError(), msgBox::OKOnly);
        }
    } catch (const std::exception& e) {
        prompts.messageBox(QStringLiteral("Error setting up ArtNet Drivers: ") + QString::fromLocal8Bit(e.what()),
                           msgBox::OKOnly);
    }
    artNetChanged();
}

void DmxOutput::stopArtnet() {
    try {
        if (ArtNetLayer* art = shell().artNet()) art->end();
        artNetEnabled = false;
        artNetChanged();
    } catch (const std::exception& e) {
        shell().prompts().messageBox(QStringLiteral("Error setting up ArtNet Drivers: ") + QString::fromLocal8Bit(e.what()),
                                     msgBox::OKOnly);
    }
}

void DmxOutput::startArtNetIfEnabled() {
    const QString text = settingsKeys::read(settingsKeys::artNetEnabled);
    if (miscGlobalFunctions::truthFromText(text.trimmed()).value_or(false)) startArtNet();
}

void DmxOutput::endArtNet() {
    if (!artNetEnabled) return;
    stopArtnet();
}

void DmxOutput::startRecording() {
    const TickPause tickOff;
    for (size_t n = 0; n < dmxDongleCollection.size(); ++n) {
        currentDmxClass = dmxDongleCollection[n];
        currentDmxClass->Class_Terminate();
        currentDmxClass->openPort(int32_t(n));
        currentDmxClass->pleaseSleep(2000);
        currentDmxClass->switchToReadMode();
    }
    dmxRecordActive = true;
}

void DmxOutput::stopRecording() {
    dmxRecordActive = false;
    // Back to output: the open sequence resets the interface's line, after
    // which it takes output frames again.
    const TickPause tickOff;
    for (size_t n = 0; n < dmxDongleCollection.size(); ++n) {
        clsCorvellDongle& d = *dmxDongleCollection[n];
        if (!d.myReadMode) continue;
        d.Class_Terminate();
        d.openPort(int32_t(n));
        d.myReadMode = false;
    }
}

clsCorvellDongle* DmxOutput::inputInterface(int32_t i) {
    if (!interfaceAt(i)) return nullptr;
    currentDmxClass = dmxDongleCollection[size_t(i - 1)];
    return currentDmxClass.get();
}

QString DmxOutput::dmxInterfaceSerialNumber(int32_t i) {
    const clsCorvellDongle* d = interfaceAt(i);
    return d ? d->mySerialNumber : QString();
}

int32_t DmxOutput::dmxInterfaceUniverse(int32_t i) {
    const clsCorvellDongle* d = interfaceAt(i);
    return d ? d->myUniverseNumber : 0;
}

void DmxOutput::switchInterfaceToInput(int32_t i) {
    clsCorvellDongle* d = inputInterface(i);
    if (!d) return;
    d->Class_Terminate();
    d->openPort(i - 1);
    d->pleaseSleep(2000);
    d->switchToReadMode();
}

void DmxOutput::switchInterfaceToOutput(int32_t i) {
    clsCorvellDongle* d = inputInterface(i);
    if (!d) return;
    d->Class_Terminate();
    d->openPort(i - 1);
    d->myReadMode = false;
}

void DmxOutput::listenToInterfaceInput(int32_t i, std::function<void(const std::vector<int32_t>&)> frame) {
    if (clsCorvellDongle* d = inputInterface(i)) d->listenToInput(std::move(frame));
}

void DmxOutput::attachWindows(std::unique_ptr<OutputWindows> w) { windows = std::move(w); }

void DmxOutput::showOutputMonitor() {
    if (windows) windows->showOutputMonitor();
}

void DmxOutput::showDmxRecord() {
    if (windows) windows->showDmxRecord();
}

void DmxOutput::showDmxTiming() { showDmxTimingOf(1); }

void DmxOutput::showDmxTimingOf(int32_t position) {
    if (windows && interfaceAt(position)) windows->showDmxTiming(position);
}

clsCorvellDongle* DmxOutput::interfaceAt(int32_t position) const {
    if (position < 1 || position > int32_t(dmxDongleCollection.size())) return nullptr;
    return dmxDongleCollection[size_t(position - 1)].get();
}

std::optional<int32_t> DmxOutput::readInterfaceUniverse(int32_t position) {
    clsCorvellDongle* d = interfaceAt(position);
    if (!d) return std::nullopt;
    d->readUserMemory();
    return d->myUniverseNumber;
}

int32_t DmxOutput::writeInterfaceUniverse(int32_t position, const QString& text) {
    clsCorvellDongle* d = interfaceAt(position);
    if (!d) return -1;
    d->writeToUserMemory(QString());
    const int32_t written = d->writeToUserMemory(text);
    if (written > 0) d->readUserMemory();
    return written;
}

void DmxOutput::closeInterface(int32_t position) {
    if (clsCorvellDongle* d = interfaceAt(position)) d->closeUSB();
}

void DmxOutput::closeAllInterfaces() {
    for (const auto& d : dmxDongleCollection)
        if (d) d->closeUSB();
}
