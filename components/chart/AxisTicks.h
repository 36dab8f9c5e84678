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

// A logarithmic axis from min to max (both > 0, min < max): a labelled tick at each power of ten
// within the range, at the fraction its log10 lies between those of the ends. None for a range
// that is not positive or not increasing.
std::vector<AxisTick> decadeAxisTicks(double min, double max);

// Positions (0..1) of its unlabelled ticks: 2 to 9 times each power of ten, within the range.
std::vector<double> decadeMinorTickFractions(double min, double max);
