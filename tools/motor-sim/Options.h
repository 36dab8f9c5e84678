#pragma once

#include "MotorModel.h"
#include "RecordFramer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace motorsim {

struct Options {
    std::string linkPath;    // empty: no link
    std::string capturePath; // empty: no capture
    int records = 100;
    double sampleMs = 10.0;
    bool fast = false;
    double noise = 0.0;
    std::uint64_t seed = 1;
    MotorParams motorA = DefaultMotorA;
    MotorParams motorB = DefaultMotorB;
    Nonlinearity nonlinearA;
    Nonlinearity nonlinearB;
    FaultOptions faults;
    std::optional<int> hangupAfter;
    bool noRead = false;
    bool verbose = false;
};

struct ParsedCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    Options options;
    std::string error; // set for Action::Error
};

// Accepts "--name value" and "--name=value".
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

std::string usageText();

// One line: the program, the application it belongs to and their common version.
std::string versionText();

} // namespace motorsim
