#pragma once

#include "analysis/RobustDesign.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// A gain schedule over the operating range from a model per level (set-point): adjacent levels are
// grouped into zones, each with one target-Ms controller (designRobust over the zone's models).
//
// The rule, level by level upwards in set-point: a zone takes the next level while its joint design
// still meets the target on every level of the zone and keeps, on each, at least keptIntegralGain of
// the integral gain that level's own design reaches (ki is the inverse of the integrated error after
// a load step, so 0.7 allows that error to grow by at most 1/0.7, 43 %, over the best the level
// could have); else a new zone starts there. Being held by a set of levels implies being held by any
// of its parts, so taking levels greedily gives the fewest zones. A level whose own design fails
// (its notes say why) makes a zone of its own with that failed design.
//
// Between two zones the threshold lies halfway between the last level of the lower zone and the
// first of the upper, and a band of `hysteresis` times the gap between those two levels is centred
// on it: the upper zone's controller takes over when the set-point rises above the band, the lower
// one's when it falls below it; within the band the controller in force stays.
namespace schedule {

inline constexpr double DefaultKeptIntegralGain = 0.7;
inline constexpr double DefaultHysteresis = 0.2;

} // namespace schedule

struct OperatingLevel {
    double setPoint = 0.0;
    ProcessModel model;
};

struct ScheduleOptions {
    ControllerType controller = ControllerType::PI;
    double period = 1.0; // h, samples
    RobustTarget target;
    double keptIntegralGain = schedule::DefaultKeptIntegralGain; // in (0, 1]
    double hysteresis = schedule::DefaultHysteresis;             // of the gap between the levels, in [0, 1)
};

struct ScheduleZone {
    std::size_t first = 0, last = 0; // levels, both included, in set-point order
    RobustDesign design;             // its checks are the zone's levels', in order
};

struct ScheduleThreshold {
    double setPoint = 0.0;  // halfway between the zones' neighbouring levels
    double riseAbove = 0.0; // to the upper zone when the set-point passes this upwards
    double fallBelow = 0.0; // to the lower zone when it passes this downwards
};

struct GainSchedule {
    std::vector<OperatingLevel> levels;        // in set-point order
    std::vector<double> ownIntegralGain;       // each level's own best ki (0 where its design failed)
    std::vector<ScheduleZone> zones;           // covering the levels in order
    std::vector<ScheduleThreshold> thresholds; // one between each two zones
};

// Levels of the same set-point are taken in the order given. No levels, no zones.
GainSchedule gainSchedule(std::span<const OperatingLevel> levels, const ScheduleOptions &options = {});

// The zone for `setPoint` when zone `current` is in force.
std::size_t scheduleZone(const GainSchedule &schedule, double setPoint, std::size_t current);
