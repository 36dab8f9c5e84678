#include "analysis/LevelDesigns.h"

#include "analysis/LoopMargins.h"

CrossLoop crossLoop(const ProcessModel &model, const PidGains &gains, double period)
{
    // A loop of the other sign runs away: no margins to take.
    if (model.gain * gains.kp <= 0.0)
        return {};
    const LoopMargins margins = loopMargins(pidLoop(model, gains, period), pidLoopRange(model, gains, period));
    return {margins.stable, margins.stable ? margins.maxSensitivity : 0.0};
}

LevelDesigns levelDesigns(ControllerType controller, std::span<const ProcessModel> models,
                          std::span<const TuningModels> fits, double period, const RobustTarget &target)
{
    LevelDesigns designs;
    designs.joint = designRobust(controller, models, period, target);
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
