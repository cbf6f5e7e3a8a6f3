// The USB-to-DMX interface's answers: input frames, the universe record in
// its EEPROM, the timing block and the serial number, all from the input.
#include "fuzzSupport.h"

#include "output/clsCorvellDongle.h"
#include "platform/ftdiPort.h"
#include "support/fakeFtdiPort.h"
#include "support/fakePlatform.h"

#include <memory>
#include <vector>

// Input: capacity byte, 16 bytes of universe record, then what the interface
// sends (the timing and serial answers, then input frames).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 17) return 0;
    auto& driver = static_cast<FakeFtdiDriver&>(*fuzz::shell().get().ftdi());
    // A fresh interface for every input.
    driver.devices.clear();
    FakeFtdiDevice& device = driver.attach();
    clsCorvellDongle dongle;
    dongle.openPort(0);

    device.userArea.assign(data + 1, data + 17);
    dongle.readUserMemory();

    const std::vector<uint8_t> answers(data + 17, data + size);
    device.replies[0x08] = answers; // timing query
    dongle.getMyConfigurationSettings();
    device.replies[0x04] = answers; // serial number query
    dongle.dmxReadSerialNumber();

    dongle.closeUSB();

    // Input frames as the reading thread takes them from the port.
    std::unique_ptr<FtdiPort> port;
    if (driver.open(0, port) != 0 || !port) return 0;
    device.input.assign(answers.begin(), answers.end());
    std::vector<int32_t> values;
    const uint32_t capacity = uint32_t(data[0]) * 2;
    for (size_t before = device.input.size() + 1; !device.input.empty() && device.input.size() < before;) {
        before = device.input.size();
        if (clsCorvellDongle::readInputFrame(*port, values, capacity))
            fuzz::check(values.size() <= capacity + 1, "a frame gave more levels than there are channels");
    }
    return 0;
}
