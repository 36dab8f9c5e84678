/*
 * Tunes one motor's levels jointly and separately. levelDesigns builds the joint robust design,
 * predicts it on each level's step with levelPredictions, then gives each level's fit its own SIMC
 * gains and runs those gains against every level's model with crossLoop. crossLoop takes margins
 * only when the model's gain and Kp share a sign.
 */
#include "analysis/LevelDesigns.h"

#include "analysis/LoopMargins.h"

CrossLoop crossLoop(const ProcessModel &model, const PidGains &gains, double period)
{
    // A loop of the other sign runs away: no margins to take.
    if (model.gain * gains.kp <= 0.0)
        return {};
    const LoopMargins margins = loopMargins(pidLoop(model, gains, period), pidLoopRange(model, gains, period));
    // An unstable loop reports Ms as 0, so the cross table shows no peak for a loop that runs
    // away.
    return {margins.stable, margins.stable ? margins.maxSensitivity : 0.0};
}

std::vector<TuningEvaluation> levelPredictions(const RobustDesign &design, std::span<const LevelStep> steps,
                                               double period)
{
    std::vector<TuningEvaluation> rows;
    if (!design.gains)
        return rows;
    Tuning tuning;
    tuning.rule = TuningRule::Robust;
    tuning.controller = design.controller;
    tuning.maxSensitivity = design.target.maxSensitivity;
    tuning.gains = design.gains;
    for (const LevelStep &step : steps) {
        EvaluationOptions options = step.options;
        options.tuning.period = period;
        options.tuning.maxSensitivity = design.target.maxSensitivity;
        if (step.identification.model) {
            tuning.modelKind = step.identification.model->kind;
            // The row takes the level's model kind and its dead time plus half a period, as
            // pidLoop's theta does: L = 3 with period 2 gives 4.
            tuning.deadTime = step.identification.model->deadTime + period / 2.0;
        }
        rows.push_back(evaluateTuning(tuning, step.identification, step.inputStep, options));
    }
    return rows;
}

LevelDesigns levelDesigns(ControllerType controller, std::span<const ProcessModel> models,
                          std::span<const TuningModels> fits, double period, const RobustTarget &target,
                          std::span<const LevelStep> steps)
{
    LevelDesigns designs;
    designs.joint = designRobust(controller, models, period, target);
    designs.predicted = levelPredictions(designs.joint, steps, period);
    TuningOptions options;
    options.period = period;
    for (const TuningModels &fit : fits) {
        OwnDesign own;
        own.gains = tune(TuningRule::Simc, controller, fit, options).gains;
        if (own.gains) {
            for (const ProcessModel &model : models)
                own.loops.push_back(crossLoop(model, *own.gains, period));
        }
        designs.own.push_back(std::move(own));
    }
    return designs;
}
