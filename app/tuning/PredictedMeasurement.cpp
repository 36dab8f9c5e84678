#include "tuning/PredictedMeasurement.h"

#include <algorithm>
#include <cmath>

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
