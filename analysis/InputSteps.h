#pragma once

#include "link/Measurement.h"

#include <optional>

// The signed step in each motor's input, Δu = to − from in set-point counts (a step down is
// negative), from the set-points the measurement recorded. Where those before the trigger are
// not known, only a curve that starts from rest (|y0| < stepresponse::MinStep) with a set-point
// u > 0 tells it: stepped from 0 to u. None without a trigger, for a motor whose set-point did not
// change, and for one not from rest whose set-points before are unknown. A gain divided by it is
// the plant's gain per set-point count; without it gains stay in counts.
struct InputSteps {
    std::optional<double> a;
    std::optional<double> b;
};
InputSteps inputSteps(const Measurement &measurement);
