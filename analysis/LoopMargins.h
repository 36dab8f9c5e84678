#pragma once

#include "analysis/Identification.h"
#include "analysis/TuningRules.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

// Robustness of a loop L(jw) from its frequency response. The response gives the magnitude and
// the phase summed from its parts (a lag's arctangent, the dead time's -w theta), so the phase is
// continuous in w and never wraps; the routine takes any such response, rational or with dead time.
//
// On a logarithmic grid of the range (PointsPerDecade a decade), refined between grid points:
// - gain margin 1/|L| at the first frequency where the phase falls through -180 degrees, refined
//   by regula falsi (Illinois) within the grid's bracket; absent when it never does in the range;
// - crossover wc where |L| passes 1, refined the same way; of several, the one with the least phase margin
//   pi + arg L(jwc) (in radians); absent when |L| never passes 1;
// - delay margin: the least of PM / wc over the crossovers (0 where PM <= 0): the extra dead time
//   that brings the loop to the edge;
// - maximum sensitivity Ms = max |1 / (1 + L)|, the grid's largest refined by golden section, and
//   never below 1: |S| is 1 where |L| vanishes, at high frequency;
// - stable: no gain margin of 1 or less and no phase margin of 0 or less (judged on the unwrapped
//   phase), the Nyquist criterion for a loop without unstable poles that crosses -180 degrees and
//   1 in that order. The phase margin is then reported in (-180, 180] degrees, the delay margin
//   only for a stable loop.
// Frequencies in radians per unit of the response's time (samples for the motors).
namespace margins {
// The grid only brackets: the refinements find each crossing and the peak exactly. 25 a decade
// gave every tuning row's figures as 50 did (within 1e-5 relative) at half the points.
inline constexpr int PointsPerDecade = 25;
} // namespace margins

struct LoopPoint {
    double magnitude = 0.0;
    double phase = 0.0; // radians, unwrapped
};
using FrequencyResponse = std::function<LoopPoint(double frequency)>;

struct FrequencyRange {
    double min = 1e-3;
    double max = 1e3;
};

struct LoopMargins {
    std::optional<double> gainMargin;     // absolute, not dB
    std::optional<double> phaseCrossover; // where it is taken
    std::optional<double> phaseMargin;    // radians
    std::optional<double> crossover;      // wc
    std::optional<double> delayMargin;    // time
    double maxSensitivity = 1.0;          // Ms >= 1
    double maxSensitivityFrequency = 0.0; // +inf where Ms is the high-frequency 1
    bool stable = true;
};

// An angle in (-pi, pi].
double wrappedAngle(double radians);

LoopMargins loopMargins(const FrequencyResponse &loop, FrequencyRange range);

struct BodePoint {
    double frequency = 0.0;
    double magnitude = 0.0;
    double phase = 0.0; // radians, unwrapped
};
// `points` >= 2 frequencies spaced evenly in log from range.min to range.max.
std::vector<BodePoint> bodeData(const FrequencyResponse &loop, FrequencyRange range, std::size_t points);

// The PID of the ideal form with its filtered derivative (N = 10) times the model (first or second
// order, or integrating K/s), with the dead time exact and the hold's half period added to it:
// theta = L + h/2. Kp K > 0 is assumed (a loop
// of the other sign has no margins); the caller checks.
FrequencyResponse pidLoop(const ProcessModel &model, const PidGains &gains, double period);
// A range that holds the loop's crossings: three decades beyond its slowest and fastest times.
FrequencyRange pidLoopRange(const ProcessModel &model, const PidGains &gains, double period);
