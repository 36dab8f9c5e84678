#pragma once

#include <stdexcept>
#include <string>

// The one error type of the serial port. Messages keep the operating system's error number
// and its text, because that is what tells the operator what went wrong with the device.
class SerialPortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // format holds "%d" for the error number and then "%s" for the system's text.
    static SerialPortError fromErrno(const char *format, int errorNumber);
    // "Unable to open specified device %s (%d), %s".
    static SerialPortError openFailed(const std::string &deviceName, int errorNumber);
};
