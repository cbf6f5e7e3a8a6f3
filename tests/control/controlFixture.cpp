#include "controlFixture.h"

#include "shell/miscGlobalFunctions.h"

void ControlTest::setIni(const QString& device) {
    miscGlobalFunctions::writeIniValue(shell().iniFile(), QStringLiteral("Midi Input Device"),
                                       QStringLiteral("Device Name"), device);
}

QStringList ControlTest::sent() const {
    QStringList out;
    for (const MidiMessage& m : ports.sent)
        out << QStringLiteral("%1 %2 %3")
                   .arg(m.status, 2, 16, QLatin1Char('0'))
                   .arg(m.data1, 2, 16, QLatin1Char('0'))
                   .arg(m.data2, 2, 16, QLatin1Char('0'))
                   .toUpper();
    return out;
}
