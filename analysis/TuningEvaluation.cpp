#include "analysis/TuningEvaluation.h"

std::vector<TuningEvaluation> evaluateTunings(const CurveIdentification &identification,
                                              std::optional<double> inputStep, std::span<const TuningRule> rules,
                                              std::span<const ControllerType> controllers,
                                              const EvaluationOptions &options)
{
    const TuningModels models = tuningModels(identification, inputStep);
    std::optional<ProcessModel> plant = identification.model;
    if (plant && inputStep && *inputStep != 0.0)
        plant->gain /= *inputStep;
    const double h = options.tuning.period;

    std::vector<TuningEvaluation> rows;
    for (TuningRule rule : rules) {
        for (ControllerType controller : controllers) {
            TuningEvaluation row;
            row.tuning = tune(rule, controller, models, options.tuning);
            if (row.tuning.gains) {
                const PidGains &g = *row.tuning.gains;
                row.discrete = discretePid(g, h);
                if (plant && g.kp * plant->gain > 0.0)
                    row.margins = loopMargins(pidLoop(*plant, g, h), pidLoopRange(*plant, g, h));
                if (plant && options.predict) {
                    LoopSetup setup;
                    setup.initialValue = plant->initialValue;
                    setup.setpointStep = plant->gain * (inputStep ? *inputStep : 1.0);
                    if (inputStep)
                        setup.initialInput = 0.0;
                    row.prediction = predictLoop(*plant, g, h, setup);
                }
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}
