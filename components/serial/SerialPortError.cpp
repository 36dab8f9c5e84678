#include "SerialPortError.h"

#include <cstdio>
#include <system_error>
#include <vector>

namespace {

std::string systemText(int errorNumber)
{
    return std::generic_category().message(errorNumber);
}

template <typename... Args>
std::string format(const char *pattern, Args... args)
{
    const int length = std::snprintf(nullptr, 0, pattern, args...);
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), pattern, args...);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

} // namespace

SerialPortError SerialPortError::fromErrno(const char *pattern, int errorNumber)
{
    return SerialPortError(format(pattern, errorNumber, systemText(errorNumber).c_str()));
}

SerialPortError SerialPortError::openFailed(const std::string &deviceName, int errorNumber)
{
    // Built by hand: the device name is the operator's text and may hold any characters.
    return SerialPortError("Unable to open specified device " + deviceName + " (" + std::to_string(errorNumber)
                           + "), " + systemText(errorNumber));
}
