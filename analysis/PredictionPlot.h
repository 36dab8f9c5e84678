#pragma once

#include "analysis/AxisRange.h"
#include "analysis/LoopPrediction.h"

#include <limits>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What the tuning window draws of one row's predicted loop beside the measured curve, as plain
// numbers: every curve as (time, value) points in samples of the measurement and counts, and
// the axes that hold them. The controller's output is drawn in the set-point counts it is held
// at (a step per period); the output and the set-point in counts of the curve.
//
// The time axis spans the measurement and the prediction as far as it tells something: the
// set-point phase whole, then the load phase until it is back within the read-out's settling
// band (2 % of |step|) for good, twice that; all of it where it never is. The value axis holds
// the measured curve, the set-point and the output; the controller's output, in other units, has
// an axis of its own with fewer labels (it is drawn on a smaller chart under the response).
struct PlotPoint {
    double t = 0.0;
    double value = 0.0;
};

// The least and greatest value of some series, for an axis to hold them.
struct PlotExtent {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void add(const std::vector<PlotPoint> &points)
    {
        for (const PlotPoint &point : points) {
            low = std::min(low, point.value);
            high = std::max(high, point.value);
        }
    }
};

struct PredictionPlot {
    std::vector<PlotPoint> measured;
    std::vector<PlotPoint> setpoint; // none without a prediction
    std::vector<PlotPoint> output;
    std::vector<PlotPoint> controllerOutput; // two points a period: held, as the firmware holds it
    std::optional<double> loadStart;         // when the load step acts, where the span reaches it
    double load = 0.0;                       // at the plant's input, set-point counts
    double end = 0.0;                        // the time axis' last value before rounding
    AxisRange time;
    AxisRange value;
    AxisRange controller;
};

PredictionPlot predictionPlot(std::span<const std::int32_t> measured, const LoopPrediction *prediction);
