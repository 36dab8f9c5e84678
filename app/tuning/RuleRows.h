#pragma once

#include "analysis/TuningEvaluation.h"

#include <optional>
#include <vector>

// The tuning table's rows: every rule for one controller, as evaluateTunings judges them. A τc
// that is not a time (not finite or below 0) leaves only the rules that take one (SIMC, Lambda,
// IMC) without settings, each with the note why; the others are as with τc absent.
bool takesClosedLoopTime(TuningRule rule);
std::vector<TuningEvaluation> ruleRows(const CurveIdentification &identification, std::optional<double> inputStep,
                                       ControllerType controller, const EvaluationOptions &options);
