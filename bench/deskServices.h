#pragma once
// The platform services of a bench that runs the whole console (src/app's
// wiring) with its real timers, clock, output clock and MIDI ports: only the
// USB interfaces, prompts, window places, media and system power are fakes,
// and there is no port I/O, device arrival, Art-Net or sound input.

#include "app/console.h"
#include "platform/artNetSender.h"
#include "platform/deviceArrival.h"
#include "platform/portIo.h"
#include "platform/waveInput.h"
#include "shell/miscGlobalFunctions.h"
#include "support/fakeFtdiPort.h"
#include "support/fakeMediaPlayer.h"
#include "support/fakePlatform.h"
#include "support/fakeSystemPower.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

inline PlatformServices benchDeskServices() {
    PlatformServices services = console::desktopServices();
    services.prompts = std::make_unique<FakePrompts>();
    services.placement = std::make_unique<FakePlacementStore>();
    services.ftdi = std::make_unique<FakeFtdiDriver>();
    services.portIo.reset();
    services.deviceArrival.reset();
    services.artNet.reset();
    services.waveInput.reset();
    services.media = std::make_unique<FakeMediaPlayerFactory>();
    services.power = std::make_unique<FakeSystemPower>();
    return services;
}

// A fresh program folder in `dir`, seeded with the shipped files (the
// bench's VARNEL_RESOURCES_DIR); empty when it could not be made.
inline QString benchProgramFolder(const QTemporaryDir& dir) {
    const QString folder = dir.path() + QStringLiteral("/pf");
    return console::prepareProgramFolder(QStringLiteral(VARNEL_RESOURCES_DIR), folder).isEmpty() ? folder : QString();
}

// A fresh program folder in `dir` whose console takes its MIDI from JACK,
// from the server tests/control/withJack.sh names; empty, the run marked as
// failed, when no server is named or the folder could not be made.
inline QString jackProgramFolder(const QTemporaryDir& dir, benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER")) {
        state.SkipWithError("run through tests/control/withJack.sh (no JACK server named)");
        return {};
    }
    const QString folder = benchProgramFolder(dir);
    if (folder.isEmpty()) {
        state.SkipWithError("program folder");
        return folder;
    }
    miscGlobalFunctions::writeIniValue(folder + QStringLiteral("/ylc.ini"), QStringLiteral("Midi Input Device"),
                                       QStringLiteral("Back End"), QStringLiteral("JACK"));
    return folder;
}
