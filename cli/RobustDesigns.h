#pragma once

#include "analysis/GainSchedule.h"
#include "analysis/LevelDesigns.h"
#include "cli/SweepReport.h"

#include <QList>

#include <cstddef>
#include <vector>

// tune --robust on a sweep's file: for each motor tuned, its steps' models with gains per
// set-point count, and for each controller the one target-Ms design for all of them, each step's
// own SIMC design with its Ms on every step's model, and the gain schedule over the set-points.
struct RobustLevel {
    std::size_t step = 0; // the step's number in the sweep's table, from 1
    LevelModel level;
    ProcessModel model; // gain per set-point count
    TuningModels fits;  // the step's fits, gains per set-point count, for its own SIMC design
    LevelStep scenario; // the step as its tuning rows are judged on it, for the predictions
};

struct ControllerDesigns {
    ControllerType controller = ControllerType::PI;
    LevelDesigns designs; // over the levels, in their order
    GainSchedule schedule;
    // Each zone's controller on each of its levels' steps, in the zone's order.
    std::vector<std::vector<TuningEvaluation>> zonePredictions;
};

struct MotorRobust {
    Motor motor = Motor::A;
    std::vector<RobustLevel> levels;
    std::vector<std::size_t> skipped; // steps without a model
    // The steps the schedule takes, one per set-point, in set-point order: the first step with a
    // model that reached it (the way up before the way down). Two levels of one set-point would
    // put a zone's edge at no gap, a threshold without a band.
    std::vector<std::size_t> scheduled;
    std::vector<ControllerDesigns> controllers;

    // The level of the step numbered `step`: one of `levels`.
    const RobustLevel &level(std::size_t step) const;
};

struct RobustRequest {
    std::vector<ControllerType> controllers;
    std::vector<Motor> motors;
    double period = 1.0; // controller period h, samples
    double maxSensitivity = 1.4;
};

// `steps`: the sweep's, from which `ranges` were read (sweepRanges).
std::vector<MotorRobust> robustDesigns(const std::vector<MotorRange> &ranges, const QList<JudgedMeasurement> &steps,
                                       const RobustRequest &request);
