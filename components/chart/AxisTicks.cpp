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
