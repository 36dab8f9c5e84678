#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

// The one error type of the serial port. Messages keep the operating system's error number
// and its text, because that is what tells the operator what went wrong with the device;
// code() keeps the number for callers that decide by it.
class SerialPortError : public std::runtime_error {
public:
    explicit SerialPortError(const std::string &message, std::error_code code = {})
        : std::runtime_error(message)
        , m_code(code)
    {
    }

    const std::error_code &code() const noexcept { return m_code; }

    // format holds "%d" for the error number and then "%s" for the system's text.
    static SerialPortError fromSystem(const char *format, std::error_code code);
    // "Unable to open specified device %s (%d), %s".
    static SerialPortError openFailed(const std::string &deviceName, std::error_code code);

private:
    std::error_code m_code;
};

// An errno value; its message is the C library's text for it.
std::error_code errnoCode(int errorNumber);
