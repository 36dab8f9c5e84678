/*
 * Builds, for each motor the request names, the levels its sweep identified and, for each
 * requested controller, the joint and own designs, the gain schedule and each zone's predicted
 * steps. stepInputs pairs each measured step with its fits and replay scenario. takeLevels keeps
 * the levels that have a model and picks one per set-point for the schedule. robustDesigns then
 * feeds both to levelDesigns and gainSchedule, and zonePredictions replays each zone's design on
 * the steps it covers. Step numbers count from 1 and link motor.levels, skipped and scheduled; the
 * schedule's zones index scheduled, which takeLevels leaves in set-point order.
 */
#include "cli/RobustDesigns.h"

#include <algorithm>

namespace {

// A step's fits for its own SIMC design and the step as its predictions repeat it.
struct StepInput {
    TuningModels fits;
    LevelStep scenario;
};

// Each step's in the order sweepRanges took the steps of `motor`.
std::vector<StepInput> stepInputs(const QList<JudgedMeasurement> &steps, Motor motor)
{
    std::vector<StepInput> inputs;
    for (const JudgedMeasurement &judged : steps) {
        const CurveIdentification &identification = judged.values.identification(motor);
        const auto step = sweepStep(judged.measurement, motor, identification.model);
        // A step sweepStep yields nothing for is left out of the result.
        if (!step)
            continue;
        // The input step is the set-point change, e.g. 40 → 80 gives 40; it goes to both the fits
        // and the scenario.
        const double inputStep = step->to - step->from;
        StepInput input{tuningModels(identification, inputStep), {identification, inputStep, {}}};
        // The scenario is built with default options first; setMeasured then fills them from this
        // step's measurement.
        setMeasured(input.scenario.options, judged.measurement, motor, inputStep);
        inputs.push_back(std::move(input));
    }
    return inputs;
}

// The levels with a model, and the first of each set-point for the schedule in set-point order.
void takeLevels(MotorRobust &motor, const MotorRange &range, const std::vector<StepInput> &inputs,
                std::vector<OperatingLevel> &levels)
{
    for (std::size_t i = 0; i < range.range.models.size(); ++i) {
        const LevelModel &level = range.range.models[i];
        // A level without a model or without a gain per count is listed as skipped by its 1-based
        // step number and takes no part in the designs or the schedule.
        if (!level.model || !level.gainPerCount) {
            motor.skipped.push_back(i + 1);
            continue;
        }
        // The designs get the identified model restated per set-point count and starting from
        // zero.
        ProcessModel model = *level.model;
        model.gain = *level.gainPerCount;
        model.initialValue = 0.0;
        // Where inputs has no entry at this index, the level gets empty fits and a default
        // scenario.
        const StepInput input = i < inputs.size() ? inputs[i] : StepInput{};
        motor.levels.push_back({i + 1, level, model, input.fits, input.scenario});
        // Only the first level to reach a set-point is scheduled: with to values 40, 80, 40, the
        // third is a level but not a scheduled step.
        const auto taken = std::find_if(levels.begin(), levels.end(),
                                        [&](const OperatingLevel &l) { return l.setPoint == level.to; });
        if (taken == levels.end()) {
            levels.push_back({level.to, model});
            motor.scheduled.push_back(i + 1);
        }
    }
    // levels and motor.scheduled grew in the same order. Sorting indices by set-point and
    // reordering scheduled by them puts scheduled in set-point order: set-points 80 then 40 for
    // steps 1 and 2 give order 1, 0 and scheduled 2, 1. levels itself keeps its order.
    std::vector<std::size_t> order(levels.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return levels[a].setPoint < levels[b].setPoint; });
    std::vector<std::size_t> scheduled;
    for (std::size_t i : order)
        scheduled.push_back(motor.scheduled[i]);
    motor.scheduled = std::move(scheduled);
}

// One prediction list per schedule zone, in zone order. zone.first to zone.last, inclusive, index
// scheduled, and its step numbers lead through level() to the scenarios the zone's design is
// replayed on.
std::vector<std::vector<TuningEvaluation>> zonePredictions(const MotorRobust &motor, const GainSchedule &schedule,
                                                           double period)
{
    std::vector<std::vector<TuningEvaluation>> zones;
    for (const ScheduleZone &zone : schedule.zones) {
        std::vector<LevelStep> steps;
        for (std::size_t i = zone.first; i <= zone.last; ++i)
            steps.push_back(motor.level(motor.scheduled[i]).scenario);
        zones.push_back(levelPredictions(zone.design, steps, period));
    }
    return zones;
}

} // namespace

// Linear search by step number; the step must be one of levels, as the match is dereferenced.
const RobustLevel &MotorRobust::level(std::size_t step) const
{
    return *std::find_if(levels.begin(), levels.end(), [&](const RobustLevel &level) { return level.step == step; });
}

std::vector<MotorRobust> robustDesigns(const std::vector<MotorRange> &ranges, const QList<JudgedMeasurement> &steps,
                                       const RobustRequest &request)
{
    std::vector<MotorRobust> result;
    // One target Ms for every controller, level and zone of this request.
    const RobustTarget target{request.maxSensitivity, std::nullopt};
    for (const MotorRange &range : ranges) {
        // Ranges of motors the request does not name are passed over.
        if (std::find(request.motors.begin(), request.motors.end(), range.motor) == request.motors.end())
            continue;
        MotorRobust motor;
        motor.motor = range.motor;
        std::vector<OperatingLevel> levels;
        // takeLevels fills levels, skipped and scheduled before the designs read them.
        takeLevels(motor, range, stepInputs(steps, range.motor), levels);
        std::vector<ProcessModel> models;
        std::vector<TuningModels> fits;
        std::vector<LevelStep> scenarios;
        // Models, fits and scenarios are parallel lists in motor.levels order.
        for (const RobustLevel &level : motor.levels) {
            models.push_back(level.model);
            fits.push_back(level.fits);
            scenarios.push_back(level.scenario);
        }
        for (ControllerType controller : request.controllers) {
            ScheduleOptions options{controller, request.period, target};
            ControllerDesigns designs{controller,
                                      levelDesigns(controller, models, fits, request.period, target, scenarios),
                                      gainSchedule(levels, options),
                                      {}};
            // Filled after the aggregate is built, as it needs the schedule's zones.
            designs.zonePredictions = zonePredictions(motor, designs.schedule, request.period);
            motor.controllers.push_back(std::move(designs));
        }
        result.push_back(std::move(motor));
    }
    return result;
}
