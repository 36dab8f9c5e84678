#include "chart/AxisTicks.h"

#include <algorithm>
#include <cmath>

std::vector<AxisTick> majorAxisTicks(double min, double max, int majorTicks)
{
    const int count = std::max(1, majorTicks);
    const double width = max - min;
    std::vector<AxisTick> ticks;
    ticks.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i <= count; ++i) {
        double value;
        if (i == count)
            value = max;
        else if (std::isfinite(width))
            // Multiply before dividing: 79 * 3 / 10 is the double nearest 23.7.
            value = min + width * i / count;
        else
            value = min + (max / count - min / count) * i;
        // A tick meant to be zero can come out as 1e-17 after rounding; show it as 0.
        if (std::abs(value) < 1e-12 * std::max(std::abs(min), std::abs(max)))
            value = 0.0;
        ticks.push_back(AxisTick{static_cast<double>(i) / count, value});
    }
    return ticks;
}

std::vector<double> minorTickFractions(int majorTicks, int minorTicks)
{
    const int majors = std::max(1, majorTicks);
    std::vector<double> fractions;
    if (minorTicks < 2)
        return fractions;
    fractions.reserve(static_cast<std::size_t>(majors) * static_cast<std::size_t>(minorTicks - 1));
    for (int i = 0; i < majors; ++i)
        for (int j = 1; j < minorTicks; ++j)
            fractions.push_back((i + static_cast<double>(j) / minorTicks) / majors);
    return fractions;
}

namespace {

bool logarithmicRange(double min, double max)
{
    return min > 0.0 && max > min && std::isfinite(max);
}

// Where log10(value) lies between log10(min) and log10(max).
double logFraction(double value, double min, double max)
{
    return (std::log10(value) - std::log10(min)) / (std::log10(max) - std::log10(min));
}

// A relative tolerance, so that an end set to 1e-3 still counts the decade on it, whatever
// pow's rounding.
constexpr double DecadeSnap = 1e-9;

} // namespace

std::vector<AxisTick> decadeAxisTicks(double min, double max)
{
    std::vector<AxisTick> ticks;
    if (!logarithmicRange(min, max))
        return ticks;
    const int first = static_cast<int>(std::ceil(std::log10(min) - DecadeSnap));
    const int last = static_cast<int>(std::floor(std::log10(max) + DecadeSnap));
    for (int exponent = first; exponent <= last; ++exponent) {
        const double value = std::pow(10.0, exponent);
        ticks.push_back(AxisTick{std::clamp(logFraction(value, min, max), 0.0, 1.0), value});
    }
    return ticks;
}

std::vector<double> decadeMinorTickFractions(double min, double max)
{
    std::vector<double> fractions;
    if (!logarithmicRange(min, max))
        return fractions;
    const int first = static_cast<int>(std::floor(std::log10(min)));
    const int last = static_cast<int>(std::floor(std::log10(max)));
    for (int exponent = first; exponent <= last; ++exponent) {
        for (int digit = 2; digit <= 9; ++digit) {
            const double value = digit * std::pow(10.0, exponent);
            if (value >= min * (1.0 - DecadeSnap) && value <= max * (1.0 + DecadeSnap))
                fractions.push_back(logFraction(value, min, max));
        }
    }
    return fractions;
}
