#include "tuning/PredictionDisplay.h"

#include "analysis/StepTravel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Points of the Bode plot: smooth over its five or six decades.
constexpr std::size_t BodePoints = 400;
// Beyond any dB or degree the plot shows: the markers' vertical lines run off both ends.
constexpr double Far = 1e4;
// The dead time turns the phase without end; below a turn and a half it says nothing more.
constexpr double MinPhase = -540.0;

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

double decadeBelow(double value)
{
    return std::pow(10.0, std::floor(std::log10(value)));
}

double decadeAbove(double value)
{
    return std::pow(10.0, std::ceil(std::log10(value)));
}

// Two decades below the slowest crossing and a little above the fastest; the loop's own range
// where it crosses nothing.
FrequencyRange crossingRange(const ProcessModel &plant, const PidGains &gains, double period,
                             const LoopMargins &margins)
{
    std::vector<double> crossings;
    for (const std::optional<double> &w : {margins.crossover, margins.phaseCrossover})
        if (w && *w > 0.0)
            crossings.push_back(*w);
    if (crossings.empty())
        return pidLoopRange(plant, gains, period);
    const auto [low, high] = std::minmax_element(crossings.begin(), crossings.end());
    return {*low / 100.0, *high * 3.0};
}

void addMarks(BodeDisplay &bode, const LoopMargins &margins, double scale)
{
    if (margins.crossover) {
        const double x = *margins.crossover * scale;
        bode.crossoverMagnitude = {{x, -Far}, {x, Far}};
        bode.crossoverPhase = {{x, -Far}, {x, Far}};
        if (margins.phaseMargin)
            bode.phaseMargin = {{x, -180.0}, {x, -180.0 + degrees(*margins.phaseMargin)}};
    }
    if (margins.gainMargin && margins.phaseCrossover) {
        const double x = *margins.phaseCrossover * scale;
        bode.gainMargin = {{x, -20.0 * std::log10(*margins.gainMargin)}, {x, 0.0}};
    }
}

// The end of the last period in [from, to) whose output lies outside the band around the
// set-point; the phase's start when there is none.
double lastOutside(const LoopPrediction &p, std::size_t from, std::size_t to, double band)
{
    double last = from < p.time.size() ? p.time[from] : 0.0;
    for (std::size_t k = from; k < to; ++k)
        if (std::abs(p.output[k] - p.setpoint) > band)
            last = p.time[k] + p.period;
    return last;
}

} // namespace

AxisRange roundRange(double low, double high, int ticks, double unit)
{
    if (!std::isfinite(low) || !std::isfinite(high)) {
        low = 0.0;
        high = 1.0;
    }
    if (high - low < 1e-9 * std::max(1.0, std::abs(high))) {
        low -= 1.0;
        high += 1.0;
    }
    double step = unit;
    if (step > 0.0) {
        while ((high - low) / step > ticks)
            step *= 2.0;
    } else {
        const double raw = (high - low) / ticks;
        const double power = std::pow(10.0, std::floor(std::log10(raw)));
        step = power * (raw <= power ? 1.0 : raw <= 2.0 * power ? 2.0 : raw <= 5.0 * power ? 5.0 : 10.0);
    }
    const double from = std::floor(low / step) * step;
    const double to = std::ceil(high / step) * step;
    return {from, to, std::max(1, static_cast<int>(std::lround((to - from) / step)))};
}

void SeriesExtent::add(const PlotSeries &series)
{
    for (const PlotPoint &p : series) {
        xMin = empty ? p.x : std::min(xMin, p.x);
        xMax = empty ? p.x : std::max(xMax, p.x);
        yMin = empty ? p.y : std::min(yMin, p.y);
        yMax = empty ? p.y : std::max(yMax, p.y);
        empty = false;
    }
}

ResponseDisplay responseDisplay(const LoopPrediction &p, double measuredLength)
{
    ResponseDisplay shown;
    if (p.time.empty())
        return shown;
    const double horizon = p.time.back() + p.period;
    const std::size_t load = std::min(p.loadStart, p.time.size());
    const double band = stepresponse::SettlingBand * std::abs(p.setpoint - p.output.front());
    const double setpointSettled = lastOutside(p, 0, load, band);
    const double base = std::max(measuredLength, 1.5 * setpointSettled);
    shown.end = base;
    if (load < p.time.size() && p.time[load] <= 3.0 * base) {
        const double loadTime = p.time[load];
        const double loadSettled = std::max(lastOutside(p, load, p.time.size(), band), loadTime) - loadTime;
        shown.end = std::max(base, loadTime + 1.5 * std::max(loadSettled, setpointSettled));
        shown.loadShown = true;
    }
    shown.end = std::min(shown.end, horizon);
    shown.setpoint = {{0.0, p.setpoint}, {shown.end, p.setpoint}};
    for (std::size_t k = 0; k < p.time.size() && p.time[k] <= shown.end; ++k) {
        shown.output.push_back({p.time[k], p.output[k]});
        const double next = k + 1 < p.time.size() ? std::min(p.time[k + 1], shown.end) : shown.end;
        shown.controller.push_back({p.time[k], p.controllerOutput[k]});
        shown.controller.push_back({next, p.controllerOutput[k]});
    }
    return shown;
}

std::optional<ProcessModel> loopPlant(const CurveIdentification &identification, std::optional<double> inputStep)
{
    std::optional<ProcessModel> plant = identification.model;
    if (plant && inputStep && *inputStep != 0.0)
        plant->gain /= *inputStep;
    return plant;
}

BodeDisplay bodeDisplay(const ProcessModel &plant, const PidGains &gains, double period, const LoopMargins &margins,
                        std::optional<double> periodMs)
{
    BodeDisplay bode;
    const double scale = periodMs ? 1000.0 / *periodMs : 1.0;
    const FrequencyRange range = crossingRange(plant, gains, period, margins);
    bode.fromFrequency = decadeBelow(range.min * scale);
    bode.toFrequency = decadeAbove(range.max * scale);
    const FrequencyResponse loop = pidLoop(plant, gains, period);
    for (const BodePoint &point : bodeData(loop, {bode.fromFrequency / scale, bode.toFrequency / scale}, BodePoints)) {
        bode.magnitude.push_back({point.frequency * scale, 20.0 * std::log10(point.magnitude)});
        bode.phase.push_back({point.frequency * scale, degrees(point.phase)});
    }
    bode.unity = {{bode.fromFrequency, 0.0}, {bode.toFrequency, 0.0}};
    bode.minus180 = {{bode.fromFrequency, -180.0}, {bode.toFrequency, -180.0}};
    addMarks(bode, margins, scale);
    SeriesExtent magnitude;
    magnitude.add(bode.magnitude);
    magnitude.add(bode.unity);
    bode.magnitudeRange = roundRange(magnitude.yMin, magnitude.yMax, 5, 20.0);
    SeriesExtent phase;
    phase.add(bode.phase);
    phase.add(bode.minus180);
    bode.phaseRange = roundRange(std::max(phase.yMin, MinPhase), phase.yMax, 5, 90.0);
    return bode;
}

std::optional<Measurement> predictedMeasurement(const Measurement &measured, const LoopPrediction &p, Motor motor,
                                                std::string source)
{
    if (p.output.empty())
        return std::nullopt;
    // The set-point phase only: past it the loop had settled, and stays so without the load.
    const std::size_t last = std::clamp<std::size_t>(p.loadStart, 1, p.output.size()) - 1;
    const auto at = [&](double t) {
        const double position = t / p.period;
        if (position >= static_cast<double>(last))
            return p.output[last];
        const auto k = static_cast<std::size_t>(position);
        const double f = position - static_cast<double>(k);
        return p.output[k] + f * (p.output[k + 1] - p.output[k]);
    };
    const Measurement::Curves pairs = measured.pairs();
    SampleStore store;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto predicted = static_cast<std::int32_t>(std::clamp(std::lround(at(static_cast<double>(k))), 0L, 255L));
        store.SamplesA[k] = motor == Motor::A ? predicted : pairs.a[k];
        store.SamplesB[k] = motor == Motor::B ? predicted : pairs.b[k];
    }
    store.SampleCount = static_cast<std::int32_t>(pairs.size());
    return Measurement(store, measured.trigger(), std::move(source));
}
