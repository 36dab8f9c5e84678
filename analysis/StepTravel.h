#pragma once

#include <cstddef>
#include <span>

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
