#include "serial/SerialPortError.h"

#include <cstdio>
#include <vector>

namespace {

template <typename... Args>
std::string format(const char *pattern, Args... args)
{
    const int length = std::snprintf(nullptr, 0, pattern, args...);
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), pattern, args...);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

} // namespace

std::error_code errnoCode(int errorNumber)
{
    return {errorNumber, std::generic_category()};
}

SerialPortError SerialPortError::fromSystem(const char *pattern, std::error_code code)
{
    return SerialPortError(format(pattern, code.value(), code.message().c_str()), code);
}

SerialPortError SerialPortError::openFailed(const std::string &deviceName, std::error_code code)
{
    // Built by hand: the device name is the operator's text and may hold any characters.
    return SerialPortError("Unable to open specified device " + deviceName + " (" + std::to_string(code.value()) + "), "
                               + code.message(),
                           code);
}
