/*
 * Puts a control wing on the fake MIDI ports and fills submaster strips, so that tests start from
 * a known state.
 */
#include "mastersFixture.h"

#include "shell/miscGlobalFunctions.h"

void MastersTest::attachWing() {
    ports.inputs = ports.outputs = QStringList{QStringLiteral("Tessaly Control Wing")};
    miscGlobalFunctions::writeIniValue(shell().iniFile(), QStringLiteral("Midi Input Device"),
                                       QStringLiteral("Device Name"), QStringLiteral("Tessaly Control Wing"));
    // The ports and the ini have to name the same device before this call.
    wing.initMidi();
    ASSERT_TRUE(wing.controlWingAttached());
}

void MastersTest::loadGroups(int count) {
    for (int k = 1; k <= count; ++k) m.loadNewSubmaster(k, 0x00FF00, QStringLiteral("G%1").arg(k));
    m.showAllSubmasters();
}
