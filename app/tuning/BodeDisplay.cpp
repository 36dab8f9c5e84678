#include "tuning/BodeDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

} // namespace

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
    PlotExtent magnitude;
    magnitude.add(bode.magnitude);
    magnitude.add(bode.unity);
    bode.magnitudeRange = roundAxis(magnitude.low, magnitude.high, 5, 20.0);
    PlotExtent phase;
    phase.add(bode.phase);
    phase.add(bode.minus180);
    bode.phaseRange = roundAxis(std::max(phase.low, MinPhase), phase.high, 5, 90.0);
    return bode;
}
