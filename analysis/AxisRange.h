#pragma once

// A linear axis over [low, high] widened to whole steps so that every label is a round number:
// steps of `unit` doubled until at most `ticks` fit, or without a unit (unit <= 0) 1, 2 or 5 times
// a power of ten. A range of no width is widened by 1 on each side; one that is not finite
// becomes [0, 1].
struct AxisRange {
    double from = 0.0;
    double to = 1.0;
    int majorTicks = 1; // the intervals between labels
};

AxisRange roundAxis(double low, double high, int ticks = 6, double unit = 0.0);
