/*
 * Evaluates every rule for one controller into the tuning table's rows. A τc that is absent, or a
 * finite time of 0 or more, goes to evaluateTunings in one call for all rules. Any other τc (NaN,
 * infinite, negative) makes each rule be evaluated alone: only SIMC, Lambda and IMC see it, and
 * the rest get the options without it.
 */
#include "tuning/RuleRows.h"

#include <array>
#include <cmath>

bool takesClosedLoopTime(TuningRule rule)
{
    return rule == TuningRule::Simc || rule == TuningRule::Lambda || rule == TuningRule::Imc;
}

std::vector<TuningEvaluation> ruleRows(const CurveIdentification &identification, std::optional<double> inputStep,
                                       ControllerType controller, const EvaluationOptions &options)
{
    const std::array<ControllerType, 1> controllers{controller};
    const std::optional<double> tau = options.tuning.closedLoopTime;
    // For example, τc = -3 or NaN fails this test and takes the loop below; τc = 0 passes.
    if (!tau || (std::isfinite(*tau) && *tau >= 0.0))
        return evaluateTunings(identification, inputStep, AllTuningRules, controllers, options);
    EvaluationOptions withoutTau = options;
    withoutTau.tuning.closedLoopTime.reset();
    std::vector<TuningEvaluation> rows;
    for (TuningRule rule : AllTuningRules) {
        const std::array<TuningRule, 1> one{rule};
        const EvaluationOptions &used = takesClosedLoopTime(rule) ? options : withoutTau;
        // One rule and one controller give one row, taken with front(). The loop keeps
        // AllTuningRules' order, so row i belongs to rule i as the table expects.
        rows.push_back(evaluateTunings(identification, inputStep, one, controllers, used).front());
    }
    return rows;
}
