/*
 * Rounds a value range outward to whole multiples of a chosen step and counts the steps between
 * its ends.
 */
#include "analysis/AxisRange.h"

#include <algorithm>
#include <cmath>

AxisRange roundAxis(double low, double high, int ticks, double unit)
{
    if (!std::isfinite(low) || !std::isfinite(high)) {
        low = 0.0;
        high = 1.0;
    }
    if (high - low < 1e-9 * std::max(1.0, std::abs(high))) {
        low -= 1.0;
        high += 1.0;
    }
    ticks = std::max(ticks, 1);
    double step = unit;
    if (step > 0.0) {
        while ((high - low) / step > ticks)
            step *= 2.0;
    } else {
        const double raw = (high - low) / ticks;
        const double power = std::pow(10.0, std::floor(std::log10(raw)));
        // For example low 3, high 47 and six ticks: raw 7.33 over power 1 exceeds 5, so the step
        // is 10, giving [0, 50] with 5 intervals.
        step = power * (raw <= power ? 1.0 : raw <= 2.0 * power ? 2.0 : raw <= 5.0 * power ? 5.0 : 10.0);
    }
    const double from = std::floor(low / step) * step;
    const double to = std::ceil(high / step) * step;
    return {from, to, std::max(1, static_cast<int>(std::lround((to - from) / step)))};
}
