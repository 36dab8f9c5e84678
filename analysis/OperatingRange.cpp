/*
 * Derives one motor's static characteristic from a staircase of set-point steps, and builds those
 * steps from measurements. operatingRange turns each step into a point and a per-level model.
 * Where consecutive steps on one branch join, it also records a local gain. It then sorts each
 * branch by set-point, reads the deadband and the limit on the branch with more levels, and reads
 * hysteresis from the levels both branches share. sweepStep supplies the steps, and localGainAt
 * finds a level model's local gain by its from, to and branch.
 */
#include "analysis/OperatingRange.h"

#include "analysis/InputSteps.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

double slopeOf(const CharacteristicPoint &low, const CharacteristicPoint &high)
{
    return (high.output - low.output) / (high.setpoint - low.setpoint);
}

SweepBranch branchOf(const SweepStep &step)
{
    // Equal set-points count as up.
    return step.to < step.from ? SweepBranch::Down : SweepBranch::Up;
}

// The points of one branch by rising set-point; a level reached twice keeps its later output.
std::vector<CharacteristicPoint> branchPoints(std::span<const CharacteristicPoint> points, SweepBranch branch)
{
    std::map<double, double> byLevel;
    for (const CharacteristicPoint &point : points) {
        if (point.branch == branch)
            byLevel[point.setpoint] = point.output;
    }
    std::vector<CharacteristicPoint> sorted;
    for (const auto &[setpoint, output] : byLevel)
        sorted.push_back({setpoint, output, branch});
    return sorted;
}

void findDeadband(std::span<const CharacteristicPoint> sorted, OperatingRange &range)
{
    if (sorted.empty())
        return;
    std::optional<double> still;
    std::size_t moving = 0;
    // Walks up from the lowest level while the output stays below NoMotion; still ends as the
    // highest such level.
    while (moving < sorted.size() && std::abs(sorted[moving].output) < operatingrange::NoMotion)
        still = sorted[moving++].setpoint;
    if (moving == sorted.size()) {
        range.noMotion = true;
        range.deadband = still;
        return;
    }
    const double floor = std::max(0.0, still.value_or(0.0));
    // With a single moving level there is no line to extend, so the highest still level, possibly
    // none, is the answer.
    if (moving + 1 >= sorted.size()) {
        range.deadband = still;
        return;
    }
    const CharacteristicPoint &low = sorted[moving];
    const CharacteristicPoint &high = sorted[moving + 1];
    const double slope = slopeOf(low, high);
    if (slope <= 0.0) {
        range.deadband = still;
        return;
    }
    // The line through (40, 10) and (60, 30) has slope 1 and reaches zero output at 30, which is
    // then clamped to [floor, 40].
    range.deadband = std::clamp(low.setpoint - low.output / slope, floor, low.setpoint);
}

void findLimit(std::span<const CharacteristicPoint> sorted, OperatingRange &range)
{
    // steepest is the largest slope of the segments before the current one; a limit is only taken
    // where the output already moves.
    double steepest = 0.0;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const CharacteristicPoint &low = sorted[i - 1];
        const CharacteristicPoint &high = sorted[i];
        const double slope = slopeOf(low, high);
        // A steepest slope needs a segment below: i >= 2 from here on.
        if (steepest > 0.0 && std::abs(low.output) >= operatingrange::NoMotion
            && slope < operatingrange::LimitSlopeShare * steepest) {
            // Example with (0,0), (50,50), (100,60), (150,61): at i = 2 the slope 0.2 is under
            // half of 1. The limit is the highest output from low on, 61. Extending the preceding
            // slope 1 from (50,50) meets it at 61, inside [50, 100].
            double limit = low.output;
            for (std::size_t j = i; j < sorted.size(); ++j)
                limit = std::max(limit, sorted[j].output);
            range.limit = limit;
            // The last slope that followed, carried on until it meets the limit.
            const double following = slopeOf(sorted[i - 2], low);
            // A preceding slope of zero or less cannot be extended, so the limit's set-point falls
            // back to low's.
            const double meets = following > 0.0 ? low.setpoint + (limit - low.output) / following : low.setpoint;
            range.limitSetpoint = std::clamp(meets, low.setpoint, high.setpoint);
            return;
        }
        steepest = std::max(steepest, slope);
    }
}

void findHysteresis(std::span<const CharacteristicPoint> up, std::span<const CharacteristicPoint> down,
                    OperatingRange &range)
{
    for (const CharacteristicPoint &u : up) {
        // Levels match only on exactly equal set-points; an up level with no down match adds no
        // point.
        const auto d = std::find_if(down.begin(), down.end(),
                                    [&u](const CharacteristicPoint &p) { return p.setpoint == u.setpoint; });
        if (d == down.end())
            continue;
        const double difference = d->output - u.output;
        range.hysteresisPoints.push_back({u.setpoint, difference});
        range.hysteresis = std::max(range.hysteresis.value_or(0.0), std::abs(difference));
    }
}

} // namespace

OperatingRange operatingRange(std::span<const SweepStep> steps)
{
    OperatingRange range;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const SweepStep &step = steps[i];
        const SweepBranch branch = branchOf(step);
        range.points.push_back({step.to, step.steady, branch});
        const double change = step.to - step.from;
        LevelModel level{step.from, step.to, branch, step.model, std::nullopt};
        if (step.model && change != 0.0)
            level.gainPerCount = step.model->gain / change;
        range.models.push_back(level);
        // The level before is the previous step's, where it was the one this step left.
        if (i > 0 && steps[i - 1].to == step.from && change != 0.0 && branchOf(steps[i - 1]) == branch)
            range.localGains.push_back({step.from, step.to, (step.steady - steps[i - 1].steady) / change, branch});
    }
    const auto up = branchPoints(range.points, SweepBranch::Up);
    const auto down = branchPoints(range.points, SweepBranch::Down);
    const auto &read = down.size() > up.size() ? down : up;
    findDeadband(read, range);
    findLimit(read, range);
    findHysteresis(up, down, range);
    return range;
}

std::optional<SweepStep> sweepStep(const Measurement &measurement, Motor motor,
                                   const std::optional<ProcessModel> &model)
{
    const auto &trigger = measurement.trigger();
    if (!trigger)
        return std::nullopt;
    const double to = motor == Motor::A ? trigger->setpoints.a : trigger->setpoints.b;
    double from = to;
    if (trigger->from) {
        from = motor == Motor::A ? trigger->from->a : trigger->from->b;
    } else {
        // Without the set-points before the trigger, from is recovered from the step inputSteps
        // reads; no such step gives none.
        const InputSteps steps = inputSteps(measurement);
        const auto step = motor == Motor::A ? steps.a : steps.b;
        if (!step)
            return std::nullopt;
        from = to - *step;
    }
    const Measurement::Curves drawn = measurement.drawn();
    const auto curve = motor == Motor::A ? drawn.a : drawn.b;
    if (curve.empty())
        return std::nullopt;
    // The steady output is the mean of the last tenth, at least one sample: 95 samples average the
    // last 9.
    const std::size_t tail = std::max<std::size_t>(1, curve.size() / 10);
    double sum = 0.0;
    for (std::size_t i = curve.size() - tail; i < curve.size(); ++i)
        sum += curve[i];
    return SweepStep{from, to, sum / static_cast<double>(tail), model};
}

std::optional<double> localGainAt(const OperatingRange &range, std::size_t index)
{
    // index must lie within range.models. The first local gain with the same from, to and branch
    // is returned.
    const LevelModel &level = range.models[index];
    for (const LocalGain &gain : range.localGains) {
        if (gain.from == level.from && gain.to == level.to && gain.branch == level.branch)
            return gain.gain;
    }
    return std::nullopt;
}
