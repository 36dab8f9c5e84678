#pragma once

#include <vector>

// A labelled major tick: where it sits along the axis (0 at Min, 1 at Max) and its value.
struct AxisTick {
    double fraction = 0.0;
    double value = 0.0;
};

// majorTicks + 1 ticks at min + (max - min) * i / majorTicks, i = 0..majorTicks.
// majorTicks below 1 counts as 1. Positions follow the index, not the value, so a
// zero-width axis still spreads its (equal) ticks over its whole length.
std::vector<AxisTick> majorAxisTicks(double min, double max, int majorTicks);

// Positions (0..1) of the minorTicks - 1 unlabelled ticks between each pair of
// neighbouring major ticks.
std::vector<double> minorTickFractions(int majorTicks, int minorTicks);
