#pragma once

#include "analysis/AxisRange.h"
#include "analysis/LoopMargins.h"
#include "analysis/PredictionPlot.h"
#include "analysis/TuningRules.h"

#include <optional>
#include <vector>

// The Bode plot of the loop as the tuning window draws it, without Qt: |L| in dB and its phase in
// degrees over whole decades around the crossings, the 0 dB and -180 degree guides, the
// crossover's vertical on both and the two margins as marks. Points as the prediction's plot has
// them, t the frequency: rad per sample, or rad/s where a sample period is given.
struct BodeDisplay {
    std::vector<PlotPoint> magnitude;
    std::vector<PlotPoint> phase;
    std::vector<PlotPoint> unity;
    std::vector<PlotPoint> minus180;
    std::vector<PlotPoint> crossoverMagnitude;
    std::vector<PlotPoint> crossoverPhase;
    std::vector<PlotPoint> gainMargin;
    std::vector<PlotPoint> phaseMargin;
    double fromFrequency = 0.01;
    double toFrequency = 10.0;
    AxisRange magnitudeRange;
    AxisRange phaseRange;
};
BodeDisplay bodeDisplay(const ProcessModel &plant, const PidGains &gains, double period, const LoopMargins &margins,
                        std::optional<double> periodMs);
