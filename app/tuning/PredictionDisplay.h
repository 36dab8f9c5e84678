#pragma once

#include "analysis/Identification.h"
#include "analysis/LoopMargins.h"
#include "analysis/LoopPrediction.h"
#include "analysis/TuningRules.h"
#include "link/Measurement.h"
#include "link/Motor.h"

#include <optional>
#include <string>
#include <vector>

// What the tuning window's plots draw, worked out apart from the widgets and without Qt: the
// predicted loop's series and span, the Bode plot's series, guides and marks, round axis ranges,
// and the prediction as a measurement. Times in samples of the measurement, frequencies in rad
// per sample, or in rad/s where a sample period is given.

struct PlotPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const PlotPoint &) const = default;
};
using PlotSeries = std::vector<PlotPoint>;

// A linear axis from `from` to `to` in `ticks` whole steps.
struct AxisRange {
    double from = 0.0;
    double to = 1.0;
    int ticks = 1;
};

// [low, high] widened to whole steps, so that every label is a round number: steps of `unit`
// doubled until at most `ticks` fit, or without a unit 1, 2 or 5 times a power of ten. A range
// that is not finite becomes [0, 1], one of no width a unit either side.
AxisRange roundRange(double low, double high, int ticks = 6, double unit = 0.0);

// The least and greatest x and y of some series; empty until one has a point.
struct SeriesExtent {
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    bool empty = true;

    void add(const PlotSeries &series);
};

// The predicted loop: the set-point, the process output at each controller period, and the
// controller's output held over each period, as the firmware holds it; each up to `end`.
//
// The span covers the response, not the prediction's whole horizon (which runs until the output
// has stayed within 0.1 % of the step as long as it took to get there, then as long again for the
// load): at least the measurement's length and half as long again as the set-point response takes
// to stay within the read-out's settling band; with the load step and its response when the load
// acts within three times that, else without it (`loadShown` false).
struct ResponseDisplay {
    PlotSeries setpoint;
    PlotSeries output;
    PlotSeries controller;
    double end = 0.0;
    bool loadShown = false;
};
ResponseDisplay responseDisplay(const LoopPrediction &prediction, double measuredLength);

// The plant the rows were judged on: the identification's chosen model, per unit of input where
// the input step is known. None without a model.
std::optional<ProcessModel> loopPlant(const CurveIdentification &identification, std::optional<double> inputStep);

// The Bode plot of the loop: |L| in dB and its phase in degrees over whole decades around the
// crossings, the 0 dB and -180 degree guides, the crossover's vertical on both and the two
// margins as marks.
struct BodeDisplay {
    PlotSeries magnitude;
    PlotSeries phase;
    PlotSeries unity;
    PlotSeries minus180;
    PlotSeries crossoverMagnitude;
    PlotSeries crossoverPhase;
    PlotSeries gainMargin;
    PlotSeries phaseMargin;
    double fromFrequency = 0.01;
    double toFrequency = 10.0;
    AxisRange magnitudeRange;
    AxisRange phaseRange;
};
BodeDisplay bodeDisplay(const ProcessModel &plant, const PidGains &gains, double period, const LoopMargins &margins,
                        std::optional<double> periodMs);

// The measurement a prediction stands for: the motor tuned as predicted in the set-point phase,
// sampled as `measured` was and rounded to counts, the other motor as measured. None for an empty
// prediction.
std::optional<Measurement> predictedMeasurement(const Measurement &measured, const LoopPrediction &prediction,
                                                Motor motor, std::string source);
