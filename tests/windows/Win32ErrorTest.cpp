#include "serial/SerialPort.h"
#include "serial/SerialPortError.h"
#include "serial/Win32Error.h"
#include "Win32ConditionCases.h"

#include <gtest/gtest.h>

#include <system_error>

namespace {

TEST(Win32Error, NumbersCompareWithTheirPortableConditions)
{
    expectConditionsOfTheTable(win32ErrorCode);
}

// What the port reports is the system's own error, and a caller asks it the same question as on
// Linux. COM42 is mapped nowhere (run-under-wine.sh maps COM5 to COM7).
TEST(Win32Error, PortThatDoesNotExistFailsAsNoSuchFile)
{
    SerialPort port;
    port.setDeviceName(QStringLiteral("COM42"));
    try {
        port.open();
        FAIL() << "COM42 opened";
    } catch (const SerialPortError &error) {
        EXPECT_TRUE(error.code() == std::errc::no_such_file_or_directory) << error.what();
        EXPECT_FALSE(error.code() == std::errc::permission_denied) << error.what();
        EXPECT_EQ(&error.code().category(), &win32ErrorCode(0).category()) << error.what();
    }
    EXPECT_FALSE(port.isOpen());
}

} // namespace
