#include "analysis/PredictionPlot.h"

#include "analysis/StepTravel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The controller's chart is the smaller one.
constexpr int ControllerTicks = 4;

// The first sample from which |y - r| stays within `band` up to `last` (exclusive), from `first`.
std::size_t settledFrom(const LoopPrediction &p, std::size_t first, std::size_t last, double band)
{
    std::size_t settled = first;
    for (std::size_t k = first; k < last; ++k) {
        if (std::abs(p.output[k] - p.setpoint) > band)
            settled = k + 1;
    }
    return std::min(settled, last);
}

// How many samples of the prediction are worth showing: the set-point phase whole, the load
// phase until it is back within the band for good, twice that; all of it where it never is.
std::size_t shownSamples(const LoopPrediction &p)
{
    const std::size_t n = p.output.size();
    const std::size_t loadStart = std::min(p.loadStart, n);
    if (loadStart >= n)
        return n;
    const double band = stepresponse::SettlingBand * std::abs(p.setpoint - p.output.front());
    const std::size_t settled = settledFrom(p, loadStart, n, band);
    if (settled >= n)
        return n;
    return std::min(n, loadStart + 2 * std::max<std::size_t>(settled - loadStart, 1));
}

} // namespace

PredictionPlot predictionPlot(std::span<const std::int32_t> measured, const LoopPrediction *prediction)
{
    PredictionPlot plot;
    for (std::size_t k = 0; k < measured.size(); ++k)
        plot.measured.push_back({static_cast<double>(k), static_cast<double>(measured[k])});
    plot.end = measured.empty() ? 0.0 : static_cast<double>(measured.size() - 1);
    if (prediction && !prediction->output.empty()) {
        const LoopPrediction &p = *prediction;
        const std::size_t n = shownSamples(p);
        const double end = static_cast<double>(n) * p.period;
        plot.setpoint = {{0.0, p.setpoint}, {end, p.setpoint}};
        for (std::size_t k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) * p.period;
            plot.output.push_back({t, p.output[k]});
            plot.controllerOutput.push_back({t, p.controllerOutput[k]});
            plot.controllerOutput.push_back({t + p.period, p.controllerOutput[k]});
        }
        if (p.loadStart < n)
            plot.loadStart = static_cast<double>(p.loadStart) * p.period;
        plot.load = p.load;
        plot.end = std::max(plot.end, end);
    }
    PlotExtent extent;
    for (const auto *points : {&plot.measured, &plot.setpoint, &plot.output})
        extent.add(*points);
    PlotExtent controller;
    controller.add(plot.controllerOutput);
    plot.time = roundAxis(0.0, plot.end);
    plot.value = roundAxis(extent.low, extent.high);
    plot.controller = roundAxis(controller.low, controller.high, ControllerTicks);
    return plot;
}
