/*
 * Turns a measurement's trigger into each motor's signed set-point step, using the recorded
 * set-points before the trigger where known and otherwise the start-from-rest rule.
 */
#include "analysis/InputSteps.h"

#include "analysis/StepTravel.h"

#include <cmath>
#include <cstdint>
#include <span>

namespace {

std::optional<double> inputStep(std::span<const std::int32_t> samples, std::optional<int> from, int to)
{
    if (from)
        return to != *from ? std::optional<double>(to - *from) : std::nullopt;
    // Without earlier set-points, a step counts only if the first sample's magnitude is under
    // stepresponse::MinStep and the target is positive, read as a step from 0.
    if (samples.empty() || std::abs(samples.front()) >= stepresponse::MinStep || to <= 0)
        return std::nullopt;
    return to;
}

} // namespace

InputSteps inputSteps(const Measurement &measurement)
{
    const auto &trigger = measurement.trigger();
    if (!trigger)
        return {};
    const Measurement::Curves drawn = measurement.drawn();
    const auto &from = trigger->from;
    return {inputStep(drawn.a, from ? std::optional<int>(from->a) : std::nullopt, trigger->setpoints.a),
            inputStep(drawn.b, from ? std::optional<int>(from->b) : std::nullopt, trigger->setpoints.b)};
}
