#include "analysis/StepFigures.h"

#include "analysis/StepTravel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double RiseFrom = 0.10;
constexpr double RiseTo = 0.90;

} // namespace

StepFigures stepFigures(std::span<const double> y)
{
    StepFigures figures;
    if (y.empty())
        return figures;
    figures.initialValue = y.front();
    figures.finalValue = y.back();
    if (!stepresponse::readable(y))
        return figures;
    const double step = figures.finalValue - figures.initialValue;

    const double size = std::abs(step);
    const StepTravel z{y, step > 0 ? 1.0 : -1.0};
    StepShape shape;

    shape.riseTime = firstReach(z, RiseTo * size) - firstReach(z, RiseFrom * size);

    const std::size_t peakAt = peakSample(z);
    shape.peak = y[peakAt];
    shape.peakSample = static_cast<int>(peakAt);
    shape.overshoot = std::max(0.0, (z(peakAt) - size) / size * 100.0);

    const double band = stepresponse::SettlingBand * size;
    std::size_t lastOutside = y.size() - 1;
    while (std::abs(y[lastOutside] - figures.finalValue) <= band)
        --lastOutside; // stops at sample 0 at the latest, which is |step| away
    const double outside = y[lastOutside];
    const double inside = y[lastOutside + 1];
    const double edge = outside > figures.finalValue ? figures.finalValue + band : figures.finalValue - band;
    shape.settlingTime = static_cast<double>(lastOutside) + (outside - edge) / (outside - inside);

    figures.shape = shape;
    return figures;
}

StepFigures stepFigures(std::span<const std::int32_t> samples)
{
    return stepFigures(stepresponse::asDoubles(samples));
}

MeasurementFigures measurementFigures(const Measurement &measurement)
{
    const Measurement::Curves drawn = measurement.drawn();
    return {stepFigures(drawn.a), stepFigures(drawn.b)};
}
