#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Framed command messages for the motor controller: '>' letter [value] ';'.
// Values are raw bytes and never escaped, so every set-point message is 4 bytes long.
namespace CommandMessages {

std::string setpointA(std::uint8_t value);
std::string setpointB(std::uint8_t value);
std::string apply();   // ">N;": the controller applies the set-points it has received
std::string measure(); // ">M;": the controller starts a step-response measurement

} // namespace CommandMessages

struct Setpoints {
    std::uint8_t a = 0;
    std::uint8_t b = 0;

    bool operator==(const Setpoints &) const = default;
};

// Hands one whole message to the port; may throw, which ends the sequence there.
using MessageWriter = std::function<void(std::string_view message)>;
// Reads the sliders; asked again for every message so each one carries the positions of the moment.
using SetpointSource = std::function<Setpoints()>;

// A, B, A, B, ... with the current positions: `pairs` pairs, each message a write of its own.
void sendSetpointBurst(const MessageWriter &write, const SetpointSource &positions, int pairs);
// The same alternation with both values 0, three pairs.
void sendZeroBurst(const MessageWriter &write);
