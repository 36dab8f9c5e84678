#pragma once

#include "analysis/Identification.h"
#include "analysis/LoopMargins.h"
#include "analysis/LoopPrediction.h"
#include "analysis/TuningRules.h"

#include <optional>
#include <span>
#include <vector>

// A rule's settings judged on the plant: the identification's chosen model (gain per unit of input
// where the input step is known) carries the margins and the predicted loop, whichever model the
// rule itself took. The prediction steps the set-point by the measured step from the measured
// initial value.
struct TuningEvaluation {
    Tuning tuning;
    std::optional<DiscretePid> discrete;
    std::optional<LoopMargins> margins; // absent without settings or when Kp K <= 0
    std::optional<LoopPrediction> prediction;
};

struct EvaluationOptions {
    TuningOptions tuning;
    bool predict = true;
};

std::vector<TuningEvaluation> evaluateTunings(const CurveIdentification &identification,
                                              std::optional<double> inputStep, std::span<const TuningRule> rules,
                                              std::span<const ControllerType> controllers,
                                              const EvaluationOptions &options = {});
