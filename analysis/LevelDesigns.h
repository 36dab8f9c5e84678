#pragma once

#include "analysis/RobustDesign.h"
#include "analysis/TuningEvaluation.h"

#include <optional>
#include <span>
#include <vector>

// One motor's operating levels tuned three ways: one target-Ms controller for every level's model
// at once, each level's own SIMC design, and the Ms of each own design on every level's model. The
// cross table shows what a controller tuned on one level does on the others, the reason to hold
// one controller against them all. Models with gains per set-point count, times in samples.
struct CrossLoop {
    bool stable = false;
    double maxSensitivity = 0.0; // Ms, where stable
};

struct OwnDesign {
    std::optional<PidGains> gains; // absent where SIMC has no model of this kind for the controller
    std::vector<CrossLoop> loops;  // with each level's model, in their order
};

// The step a level was measured on, as the tuning rows judge a controller on it: the curve's
// identification, the input's signed step in set-point counts and the measured scenario
// (setMeasured). Its plant is judgedModel(identification, inputStep), the level's model.
struct LevelStep {
    CurveIdentification identification;
    std::optional<double> inputStep;
    EvaluationOptions options;
};

struct LevelDesigns {
    RobustDesign joint;
    std::vector<OwnDesign> own; // one per level
    // The joint controller on each level's step, margins, predicted loop and verdict as a tuning
    // row's (rule Robust); one per level where the steps were given, none without the joint gains.
    std::vector<TuningEvaluation> predicted;
};

// The loop of `gains` with `model` at controller period h, as the margins take it (theta = L + h/2).
CrossLoop crossLoop(const ProcessModel &model, const PidGains &gains, double period);

// `design`'s controller on each step at period h, as a tuning row of the robust rule; none without
// gains. An unstable loop has no overshoot, settling or IAE, an unsettled one no settling or IAE.
std::vector<TuningEvaluation> levelPredictions(const RobustDesign &design, std::span<const LevelStep> steps,
                                               double period);

// `fits`: each level's fits for its own SIMC design, as tuningModels gives them (the PI takes the
// first-order fit, the PID the second-order one), one per model; the models are what every design
// is held against. `steps`, one per model where given, are where the joint design is predicted.
LevelDesigns levelDesigns(ControllerType controller, std::span<const ProcessModel> models,
                          std::span<const TuningModels> fits, double period, const RobustTarget &target,
                          std::span<const LevelStep> steps = {});
