#pragma once

#include "analysis/Identification.h"
#include "analysis/LoopMargins.h"
#include "analysis/LoopPrediction.h"
#include "analysis/TuningRules.h"
#include "link/Measurement.h"
#include "link/Motor.h"

#include <optional>
#include <span>
#include <vector>

// A rule's settings judged on the plant: the identification's chosen model, gain per set-point
// count of the input (or per unit step where the input's step is unknown: the rows' notes say
// so), carries the margins and the predicted loop, whichever model the rule itself took.
//
// The prediction starts from the model's rest y0 with the controller's output at the set-point in
// force before the step (EvaluationOptions::initialInput; y0 / K where unknown), and steps the
// loop's set-point to the measured final value (EvaluationOptions::finalValue, or y0 plus the
// identification's measured yf - y0), within 0-255; the controller's output is held to 0-255
// set-point counts; the load step is a tenth of the input's step.
//
// A row's verdict, in its notes:
// - Unstable: the margins say so (LoopMargins::stable) or the prediction runs away. Such a row has
//   no Ms, delay margin, overshoot, settling or IAE to show (the margins and the prediction stay
//   for the plots).
// - PoorRobustness: stable, but Ms > 2 or PM < 30 degrees.
// - PeriodTooShort: h < prediction::MinPeriod: no prediction.
// Count is not a note: how many, for the table of their ids and texts (TuningTexts).
enum class EvaluationNote { Unstable, PoorRobustness, PeriodTooShort, Count };

namespace evaluation {
inline constexpr double PoorMaxSensitivity = 2.0;
inline constexpr double PoorPhaseMarginDegrees = 30.0;
} // namespace evaluation

struct TuningEvaluation {
    Tuning tuning;
    std::optional<DiscretePid> discrete;
    std::optional<LoopMargins> margins; // absent without settings or when Kp K <= 0
    std::optional<LoopPrediction> prediction;
    std::vector<EvaluationNote> notes;

    bool has(EvaluationNote note) const;
    bool unstable() const { return has(EvaluationNote::Unstable); }
    // What a row shows, none where it has no such value or the loop is unstable (settling also
    // where the prediction did not settle).
    std::optional<double> maxSensitivity() const;
    std::optional<double> delayMargin() const;
    std::optional<double> overshoot() const;    // % of the step
    std::optional<double> settlingTime() const; // samples
    std::optional<double> iae() const;          // counts x samples
};

struct EvaluationOptions {
    TuningOptions tuning;
    bool predict = true;
    std::optional<double> initialInput; // the set-point in force before the step, set-point counts
    std::optional<double> finalValue;   // the curve's last sample, counts
};

// The measured parts of `options` for one motor: the drawn curve's last sample, and the set-point
// in force before the step (the trigger's `from`, or the set-point stepped to less `inputStep`).
void setMeasured(EvaluationOptions &options, const Measurement &measurement, Motor motor,
                 std::optional<double> inputStep);

// The plant the rows are judged on and their Bode plot drawn for: the identification's chosen model,
// its gain per set-point count of the input step, or per unit step where the step is unknown. None
// without a model or a gain to divide by.
std::optional<ProcessModel> judgedModel(const CurveIdentification &identification, std::optional<double> inputStep);

// `inputStep` is the motor's input step, signed, in set-point counts; none where unknown.
std::vector<TuningEvaluation> evaluateTunings(const CurveIdentification &identification,
                                              std::optional<double> inputStep, std::span<const TuningRule> rules,
                                              std::span<const ControllerType> controllers,
                                              const EvaluationOptions &options = {});

// Settings made elsewhere (one target-Ms controller for several levels' models) judged on this
// curve's plant and scenario as every row is; `options.tuning.period` is the controller's.
TuningEvaluation evaluateTuning(Tuning tuning, const CurveIdentification &identification,
                                std::optional<double> inputStep, const EvaluationOptions &options = {});
