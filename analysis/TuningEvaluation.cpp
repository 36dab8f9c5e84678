#include "analysis/TuningEvaluation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// What every row of one motor shares: the plant per set-point count and the loop's scenario.
struct Plant {
    std::optional<ProcessModel> model;
    LoopSetup setup;
    bool predictable = false;
};

// The input step the model's gain is divided by: the known one, else the model's own gain.
std::optional<double> judgedStep(const CurveIdentification &identification, std::optional<double> inputStep)
{
    if (!identification.model)
        return std::nullopt;
    const bool known = inputStep && *inputStep != 0.0 && std::isfinite(*inputStep);
    const double step = known ? *inputStep : identification.model->gain;
    if (!(step != 0.0) || !std::isfinite(step))
        return std::nullopt;
    return step;
}

Plant judgedPlant(const CurveIdentification &identification, std::optional<double> inputStep,
                  const EvaluationOptions &options)
{
    Plant plant;
    const std::optional<double> step = judgedStep(identification, inputStep);
    if (!step)
        return plant;
    plant.model = identification.model;
    plant.model->gain /= *step;
    const double y0 = plant.model->initialValue;
    std::optional<double> yf = options.finalValue;
    if (const std::optional<double> measured = identification[IdentificationMethod::Smith].gain; !yf && measured)
        yf = y0 + *measured;
    if (!yf)
        return plant;
    LoopSetup &s = plant.setup;
    s.initialValue = y0;
    s.setpointStep = std::clamp(*yf, s.outputMin, s.outputMax) - y0;
    if (options.initialInput)
        s.initialInput = std::clamp(*options.initialInput, s.outputMin, s.outputMax);
    else if (plant.model->kind == ProcessModel::Kind::Integrating)
        s.initialInput = 0.0; // its rest is no ratio of y0
    s.loadStep = prediction::LoadFraction * *step;
    plant.predictable = true;
    return plant;
}

void judge(TuningEvaluation &row)
{
    const bool runaway = row.prediction && row.prediction->has(PredictionNote::Unstable);
    if ((row.margins && !row.margins->stable) || runaway) {
        row.notes.push_back(EvaluationNote::Unstable);
        return;
    }
    if (!row.margins)
        return;
    const double pm = row.margins->phaseMargin.value_or(std::numbers::pi) * 180.0 / std::numbers::pi;
    if (row.margins->maxSensitivity > evaluation::PoorMaxSensitivity || pm < evaluation::PoorPhaseMarginDegrees)
        row.notes.push_back(EvaluationNote::PoorRobustness);
}

TuningEvaluation evaluate(Tuning tuning, const Plant &plant, const EvaluationOptions &options)
{
    TuningEvaluation row;
    row.tuning = std::move(tuning);
    const double h = options.tuning.period;
    if (!row.tuning.gains)
        return row;
    const PidGains &g = *row.tuning.gains;
    row.discrete = discretePid(g, h);
    if (plant.model && g.kp * plant.model->gain > 0.0)
        row.margins = loopMargins(pidLoop(*plant.model, g, h), pidLoopRange(*plant.model, g, h));
    if (options.predict && plant.predictable) {
        if (h < prediction::MinPeriod)
            row.notes.push_back(EvaluationNote::PeriodTooShort);
        else
            row.prediction = predictLoop(*plant.model, g, h, plant.setup);
    }
    judge(row);
    return row;
}

} // namespace

bool TuningEvaluation::has(EvaluationNote note) const
{
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

std::optional<double> TuningEvaluation::maxSensitivity() const
{
    return margins && !unstable() ? std::optional(margins->maxSensitivity) : std::nullopt;
}

std::optional<double> TuningEvaluation::delayMargin() const
{
    return margins && !unstable() ? margins->delayMargin : std::nullopt;
}

std::optional<double> TuningEvaluation::overshoot() const
{
    if (!prediction || !prediction->shape || unstable())
        return std::nullopt;
    return prediction->shape->overshoot;
}

std::optional<double> TuningEvaluation::settlingTime() const
{
    if (!prediction || !prediction->shape || unstable() || prediction->has(PredictionNote::Unsettled))
        return std::nullopt;
    return prediction->shape->settlingTime;
}

std::optional<double> TuningEvaluation::iae() const
{
    if (!prediction || unstable() || prediction->has(PredictionNote::Unsettled))
        return std::nullopt;
    return prediction->iae;
}

std::optional<ProcessModel> judgedModel(const CurveIdentification &identification, std::optional<double> inputStep)
{
    const std::optional<double> step = judgedStep(identification, inputStep);
    if (!step)
        return std::nullopt;
    std::optional<ProcessModel> model = identification.model;
    model->gain /= *step;
    return model;
}

void setMeasured(EvaluationOptions &options, const Measurement &measurement, Motor motor,
                 std::optional<double> inputStep)
{
    const Measurement::Curves drawn = measurement.drawn();
    const std::span<const std::int32_t> curve = motor == Motor::A ? drawn.a : drawn.b;
    options.finalValue = curve.empty() ? std::nullopt : std::optional<double>(curve.back());
    options.initialInput.reset();
    const auto &trigger = measurement.trigger();
    if (!trigger)
        return;
    const auto of = [motor](const Setpoints &s) { return static_cast<double>(motor == Motor::A ? s.a : s.b); };
    if (trigger->from)
        options.initialInput = of(*trigger->from);
    else if (inputStep)
        options.initialInput = of(trigger->setpoints) - *inputStep;
}

std::vector<TuningEvaluation> evaluateTunings(const CurveIdentification &identification,
                                              std::optional<double> inputStep, std::span<const TuningRule> rules,
                                              std::span<const ControllerType> controllers,
                                              const EvaluationOptions &options)
{
    const TuningModels models = tuningModels(identification, inputStep);
    const Plant plant = judgedPlant(identification, inputStep, options);
    std::vector<TuningEvaluation> rows;
    for (TuningRule rule : rules) {
        for (ControllerType controller : controllers)
            rows.push_back(evaluate(tune(rule, controller, models, options.tuning), plant, options));
    }
    return rows;
}

TuningEvaluation evaluateTuning(Tuning tuning, const CurveIdentification &identification,
                                std::optional<double> inputStep, const EvaluationOptions &options)
{
    return evaluate(std::move(tuning), judgedPlant(identification, inputStep, options), options);
}
