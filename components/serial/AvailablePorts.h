#pragma once

#include <string>
#include <vector>

// A serial port present on this machine, named as the operator types it into the port box.
struct AvailablePort {
    std::string name;
    // What the system knows of the hardware behind it (product, maker, serial number); may be empty.
    std::string description;

    bool operator==(const AvailablePort &) const = default;
};

// The serial ports present now, in the order a person would list them. Looked up anew on
// every call: adapters come and go while the program runs.
std::vector<AvailablePort> availablePorts();
