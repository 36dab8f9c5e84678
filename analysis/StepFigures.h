#pragma once

#include "analysis/StepTravel.h"
#include "link/Measurement.h"

#include <cstdint>
#include <optional>
#include <span>

// Rise, overshoot and settling of a measured step response, read as MATLAB's stepinfo reads
// measured data. Sample k is at time k, so every time is in samples.
//
// The initial value y0 is the first sample, the final value yf the last, the step yf - y0.
// Everything is taken in the step's direction, so a falling step reads like a rising one:
// "reaching" a level means getting to it or beyond it towards yf.
// - Rise time: from the first time the response reaches y0 + 10 % of the step to the first
//   time it reaches y0 + 90 %. Each time lies on the straight line between the last sample
//   short of the level and the first sample that reaches it.
// - Peak: the sample farthest in the step's direction (the minimum of a falling step) and the
//   first sample where it occurs. Overshoot is how far the peak goes past yf, in % of |step|;
//   0 when it never goes past.
// - Settling time: let m be the last sample with |y - yf| > 2 % of |step| (the settling band;
//   a sample exactly on the band's edge is inside). Sample 0 is |step| from yf, so m exists and m < last. The
//   settling time is where the straight line from sample m to sample m + 1 meets the edge of
//   the band on sample m's side, a time in (m, m + 1].
struct StepShape {
    double riseTime = 0.0;     // samples
    double overshoot = 0.0;    // % of |step|
    double peak = 0.0;         // value of the peak sample
    int peakSample = 0;        // index of its first occurrence
    double settlingTime = 0.0; // samples
};

struct StepFigures {
    double initialValue = 0.0; // y0, the first sample (0 when there are none)
    double finalValue = 0.0;   // yf, the last sample (0 when there are none)
    // Empty for fewer than two samples, |step| < stepresponse::MinStep, or a sample that is
    // not finite.
    std::optional<StepShape> shape;
};

StepFigures stepFigures(std::span<const double> samples);
StepFigures stepFigures(std::span<const std::int32_t> samples);

// Both curves of a measurement as drawn.
struct MeasurementFigures {
    StepFigures a;
    StepFigures b;
};
MeasurementFigures measurementFigures(const Measurement &measurement);
