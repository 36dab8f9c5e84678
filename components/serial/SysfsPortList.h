#pragma once

#include "serial/AvailablePorts.h"

#include <filesystem>
#include <functional>

// Whether a UART answers behind a device node. The 8250 driver makes ttyS0..ttyS3 (or more)
// whether or not the chips exist, so their nodes alone say nothing.
using UartProbe = std::function<bool(const std::filesystem::path &deviceNode)>;

// Asks the driver for the port's type (TIOCGSERIAL): anything but "unknown" is a real UART.
// A port held exclusively by someone else counts as present.
bool uartAnswers(const std::filesystem::path &deviceNode);

// Where the Linux enumeration looks; tests point it at a tree of their own.
struct SysfsPortSources {
    std::filesystem::path sysfs = "/sys";
    std::filesystem::path dev = "/dev";
    UartProbe uartPresent = uartAnswers;
};

// The terminals under <sysfs>/class/tty that have a device behind them (virtual consoles and
// pseudo-terminals have none) and a node under <dev>, ttyS* only where the UART is real: by
// the port type in sysfs where the kernel gives it, otherwise by asking uartPresent.
// USB adapters are described by their product, manufacturer and serial number; a UART by its COM
// name.
std::vector<AvailablePort> listSysfsPorts(const SysfsPortSources &sources);
