#pragma once

#include "analysis/LoopPrediction.h"

#include <cstddef>
#include <vector>

// Loops simulated apart from predictLoop, to measure it against: the plant integrated by RK4 in
// small steps instead of discretised, the controller written from the manual's formulas. Each
// returns the output at t = k h for k = 0 .. samples - 1, from the plant at rest with the
// set-point stepped at t = 0, the output held to the setup's range and the integral stopped while
// it is held, as in predictLoop's set-point phase.
namespace loopreference {

enum class Controller {
    Continuous, // the PID in continuous time, its output never sampled
    Held,       // the same continuous PID, its output sampled at k h and held for the period
    Firmware,   // the firmware's difference equations run at k h, their output held
};

// RK4 at h/10: for the held outputs, ten steps within each of the two parts of a period that the
// dead time's fraction splits, so no step straddles a change of the plant's input.
std::vector<double> simulate(const ProcessModel &model, const PidGains &gains, const LoopSetup &setup, double h,
                             std::size_t samples, Controller controller);

} // namespace loopreference
