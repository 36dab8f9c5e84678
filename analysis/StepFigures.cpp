#include "analysis/StepFigures.h"
#include "analysis/StepTravel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr double RiseFrom = 0.10;
constexpr double RiseTo = 0.90;
constexpr double SettlingBand = 0.02;

} // namespace

StepFigures stepFigures(std::span<const double> y)
{
    StepFigures figures;
    if (y.empty())
        return figures;
    figures.initialValue = y.front();
    figures.finalValue = y.back();
    const double step = figures.finalValue - figures.initialValue;
    // Written so that a NaN or infinite step also ends here.
    if (!(std::abs(step) >= StepFigures::MinStep && std::isfinite(step)))
        return figures;
    if (!std::all_of(y.begin(), y.end(), [](double v) { return std::isfinite(v); }))
        return figures;

    const double size = std::abs(step);
    const StepTravel z{y, step > 0 ? 1.0 : -1.0};
    StepShape shape;

    shape.riseTime = firstReach(z, RiseTo * size) - firstReach(z, RiseFrom * size);

    std::size_t peakAt = 0;
    for (std::size_t k = 1; k < y.size(); ++k) {
        if (z(k) > z(peakAt))
            peakAt = k;
    }
    shape.peak = y[peakAt];
    shape.peakSample = static_cast<int>(peakAt);
    shape.overshoot = std::max(0.0, (z(peakAt) - size) / size * 100.0);

    const double band = SettlingBand * size;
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
    const std::vector<double> values(samples.begin(), samples.end());
    return stepFigures(std::span<const double>(values));
}

MeasurementFigures measurementFigures(const Measurement &measurement)
{
    const Measurement::Curves drawn = measurement.drawn();
    return {stepFigures(drawn.a), stepFigures(drawn.b)};
}
