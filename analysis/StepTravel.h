#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// What the step figures and the identification read alike, written once for both.
namespace stepresponse {

// Below this many counts of |step| a curve says nothing about the motor (and a flat line would
// divide by zero), so neither reads it.
inline constexpr double MinStep = 2.0;
// The settling band as a fraction of |step|; also the least overshoot that counts.
inline constexpr double SettlingBand = 0.02;

// A step to read: two samples at least, all finite, at least MinStep apart end to end. Written
// so that a NaN or infinite step fails too.
inline bool readable(std::span<const double> y)
{
    if (y.size() < 2)
        return false;
    const double step = y.back() - y.front();
    return std::abs(step) >= MinStep && std::isfinite(step)
        && std::all_of(y.begin(), y.end(), [](double v) { return std::isfinite(v); });
}

// The samples of a measurement as the readings take them.
inline std::vector<double> asDoubles(std::span<const std::int32_t> samples)
{
    return {samples.begin(), samples.end()};
}

} // namespace stepresponse

// A step response measured from its first sample in the step's direction: it runs from 0 to
// |step| whether the step rises or falls, so every reading is written once, for a rise.
struct StepTravel {
    std::span<const double> y;
    double direction; // +1 for a rising step, -1 for a falling one

    double operator()(std::size_t k) const { return direction * (y[k] - y.front()); }
};

// First time the travel reaches `level` (0 < level <= |step|), on the straight line between the
// last sample short of it and the first sample at or past it.
inline double firstReach(const StepTravel &z, double level)
{
    for (std::size_t k = 1; k < z.y.size(); ++k) {
        const double now = z(k);
        if (now >= level) {
            const double before = z(k - 1);
            return static_cast<double>(k - 1) + (level - before) / (now - before);
        }
    }
    return static_cast<double>(z.y.size() - 1);
}

// The sample farthest in the step's direction, the first where there are several.
inline std::size_t peakSample(const StepTravel &z)
{
    std::size_t peak = 0;
    for (std::size_t k = 1; k < z.y.size(); ++k) {
        if (z(k) > z(peak))
            peak = k;
    }
    return peak;
}
