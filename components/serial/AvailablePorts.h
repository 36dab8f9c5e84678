#pragma once

#include <optional>
#include <string>
#include <vector>

// A serial port present on this machine, named as the operator types it into the port box.
// Facts only: the program words them in its own language.
struct AvailablePort {
    // Another name the port box offers the same device by: the on-board UART ttyS0 is COM1.
    struct OtherName {
        enum class Kind { Com };
        Kind kind = Kind::Com;
        unsigned number = 0;

        bool operator==(const OtherName &) const = default;
    };

    std::string name;
    // What the system knows of the hardware behind it (product, maker); may be empty.
    std::string description;
    // The adapter's serial number; may be empty.
    std::string serialNumber;
    std::optional<OtherName> sameAs;

    bool operator==(const AvailablePort &) const = default;
};

// The serial ports present now, in the order a person would list them. Looked up anew on
// every call: adapters come and go while the program runs.
std::vector<AvailablePort> availablePorts();
