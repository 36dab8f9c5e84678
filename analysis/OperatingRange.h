#pragma once

#include "analysis/Identification.h"
#include "link/Measurement.h"
#include "link/Motor.h"

#include <optional>
#include <span>
#include <vector>

// What a staircase sweep tells about one motor beyond each step: the static characteristic
// (steady output against set-point), where the motor starts to move, where its output stops
// following, how far the branches up and down differ, the slope between levels and a model per
// level. Set-points and outputs are in counts.
namespace operatingrange {

// A steady output below this many counts is no motion (stepresponse::MinStep, the smallest step
// the figures read).
inline constexpr double NoMotion = 2.0;
// A segment of the characteristic whose slope is less than this share of the largest slope
// below it no longer follows: the output is at its limit from there on.
inline constexpr double LimitSlopeShare = 0.5;

} // namespace operatingrange

enum class SweepBranch { Up, Down };

// One step of the sweep for one motor: the set-points before and after it, the steady output it
// reached and the identification's model of it (gain in counts), if any.
struct SweepStep {
    double from = 0.0;
    double to = 0.0;
    double steady = 0.0;
    std::optional<ProcessModel> model;
};

struct CharacteristicPoint {
    double setpoint = 0.0;
    double output = 0.0;
    SweepBranch branch = SweepBranch::Up;
};

// The slope of the characteristic between two levels one step apart on the same branch.
struct LocalGain {
    double from = 0.0;
    double to = 0.0;
    double gain = 0.0; // counts of output per set-point count
    SweepBranch branch = SweepBranch::Up;
};

// A level reached on both branches: down minus up.
struct HysteresisPoint {
    double setpoint = 0.0;
    double difference = 0.0;
};

struct LevelModel {
    double from = 0.0;
    double to = 0.0;
    SweepBranch branch = SweepBranch::Up;
    std::optional<ProcessModel> model;
    // The model's gain per set-point count, K / (to - from); none without a model or a change.
    std::optional<double> gainPerCount;
};

struct OperatingRange {
    std::vector<CharacteristicPoint> points; // in the order of the steps
    std::vector<LocalGain> localGains;
    std::vector<HysteresisPoint> hysteresisPoints;
    std::vector<LevelModel> models;
    // The set-point below which the motor does not move: where the line through the two lowest
    // moving levels reaches no output, not below the highest level without motion nor below 0.
    // None when it cannot be told (fewer than two moving levels and none still).
    std::optional<double> deadband;
    // No level moved the motor at all: the deadband is at least the highest level.
    bool noMotion = false;
    // The output the motor stops at (the highest steady output from the first segment that no
    // longer follows on), and the set-point where the slope below it meets it.
    std::optional<double> limit;
    std::optional<double> limitSetpoint;
    // The largest |down - up| over the levels on both branches.
    std::optional<double> hysteresis;
};

// Steps in the order they were taken. A step up is on the up branch, a step down on the down
// branch; a step without a change of set-point counts as up. Deadband and limit are read on the
// branch with more levels (up on a tie).
OperatingRange operatingRange(std::span<const SweepStep> steps);

// The local gain of the segment that ends at step `index`'s level on its branch, if there is one.
std::optional<double> localGainAt(const OperatingRange &range, std::size_t index);

// The step of `motor` in a measurement: the set-points from its trigger (from 0 when those before
// it are unknown and the curve starts from rest, as analysis/InputSteps says), the mean of the
// last tenth of the drawn curve as the steady output, and the identification's chosen model.
// None without a trigger, or not from rest with the set-points before unknown.
std::optional<SweepStep> sweepStep(const Measurement &measurement, Motor motor,
                                   const std::optional<ProcessModel> &model);
