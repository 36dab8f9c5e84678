#include "serial/PosixSerialDevice.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(DevicePath, NamesMeanDevicesUnderDevAndComNumbersTheUarts)
{
    const std::pair<const char *, const char *> cases[] = {
        // The designed names and any other COM number up to 256, in any case.
        {"COM1", "/dev/ttyS0"},
        {"COM4", "/dev/ttyS3"},
        {"COM10", "/dev/ttyS9"},
        {"com2", "/dev/ttyS1"},
        {"Com256", "/dev/ttyS255"},
        // Not a COM number: taken as a name under /dev like any other.
        {"COM0", "/dev/COM0"},
        {"COM01", "/dev/COM01"},
        {"COM257", "/dev/COM257"},
        {"COM1000", "/dev/COM1000"},
        {"COMx", "/dev/COMx"},
        {"COM", "/dev/COM"},
        {"COM1a", "/dev/COM1a"},
        {"COM+1", "/dev/COM+1"},
        {" COM1", "/dev/ COM1"},
        {"xCOM1", "/dev/xCOM1"},
        // Bare names, also below a folder of /dev, and paths.
        {"ttyUSB0", "/dev/ttyUSB0"},
        {"ttyS0", "/dev/ttyS0"},
        {"pts/3", "/dev/pts/3"},
        {"/dev/ttyACM0", "/dev/ttyACM0"},
        {"/tmp/ttySIM", "/tmp/ttySIM"},
        {"./port", "./port"},
        {"../port", "../port"},
        {"", ""},
    };
    for (const auto &[name, path] : cases)
        EXPECT_EQ(PosixSerialDevice::pathFor(name), path) << "name \"" << name << '"';
}

} // namespace
