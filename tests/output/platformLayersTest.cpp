#include "platform/ftdiPort.h"
#include "platform/portIo.h"

#include <gtest/gtest.h>

namespace {

TEST(LibFtdiDriver, AnIndexBeyondTheAttachedDevicesIsNotFound) {
    LibFtdiDriver driver;
    std::unique_ptr<FtdiPort> port;
    EXPECT_EQ(driver.open(1000, port), ftStatus::deviceNotFound);
    EXPECT_EQ(port, nullptr);
    EXPECT_EQ(driver.open(-1, port), ftStatus::deviceNotFound);
}

TEST(LinuxPortIo, PortsNeverGrantedAreNotTouched) {
    LinuxPortIo io; // an access outside the granted range would kill the process
    io.writeByte(0x100, 1);
    EXPECT_EQ(io.readByte(0x102), 0xFF);
}

TEST(LinuxPortIo, RefusesCleanlyWhatIsNotGranted) {
    // Ports past the last one are refused to every user, root included; the
    // refusal says why and grants nothing, so the ports asked for are never
    // touched (an access there would kill the process).
    struct Case {
        uint16_t first, count;
    };
    for (const Case& c : {Case{0xFFF0, 0x20}, Case{0xFFFF, 2}}) {
        LinuxPortIo io;
        EXPECT_FALSE(io.acquire(c.first, c.count)) << c.first;
        EXPECT_FALSE(io.lastError().isEmpty()) << c.first;
        io.writeByte(c.first, 1);
        EXPECT_EQ(io.readByte(c.first), 0xFF) << c.first;
        EXPECT_EQ(io.readByte(0xFFFF), 0xFF) << c.first;
    }
}

} // namespace
