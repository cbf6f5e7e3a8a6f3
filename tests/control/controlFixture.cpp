/*
 * Stores the MIDI input choice and reads back sent bytes for the control tests.
 */
#include "controlFixture.h"

#include "shell/miscGlobalFunctions.h"

// Call before initMidi, which goes by the name saved here.
void ControlTest::setIni(const QString& device) {
    miscGlobalFunctions::writeIniValue(shell().iniFile(), QStringLiteral("Midi Input Device"),
                                       QStringLiteral("Device Name"), device);
}

QStringList ControlTest::sent() const { return ports.sentText(); }
