/*
 * Builds a gain schedule by sorting levels by set-point and designing each level alone to record
 * its own integral gain. Zones then grow greedily upward while a joint design over the zone still
 * holds. Hysteresis thresholds go between neighbouring zones, and scheduleZone moves across them
 * from the zone in force.
 */
#include "analysis/GainSchedule.h"

#include <algorithm>
#include <cmath>

namespace {

RobustDesign zoneDesign(const GainSchedule &s, std::size_t first, std::size_t last, const ScheduleOptions &o)
{
    std::vector<ProcessModel> models;
    for (std::size_t i = first; i <= last; ++i)
        models.push_back(s.levels[i].model);
    return designRobust(o.controller, models, o.period, o.target);
}

// Within the target on every level and close enough to each level's own best.
bool holds(const GainSchedule &s, std::size_t first, const RobustDesign &d, const ScheduleOptions &o)
{
    if (!d.meetsTarget())
        return false;
    // The index first + i maps each of the design's checks back to its level, and a level whose
    // own gain is 0 rejects any zone.
    for (std::size_t i = 0; i < d.checks.size(); ++i) {
        const double own = s.ownIntegralGain[first + i];
        if (own <= 0.0 || std::abs(d.integralGain) < o.keptIntegralGain * own)
            return false;
    }
    return true;
}

} // namespace

GainSchedule gainSchedule(std::span<const OperatingLevel> levels, const ScheduleOptions &options)
{
    GainSchedule s;
    s.levels.assign(levels.begin(), levels.end());
    std::stable_sort(s.levels.begin(), s.levels.end(),
                     [](const OperatingLevel &a, const OperatingLevel &b) { return a.setPoint < b.setPoint; });
    std::vector<RobustDesign> own;
    for (std::size_t i = 0; i < s.levels.size(); ++i) {
        own.push_back(zoneDesign(s, i, i, options));
        s.ownIntegralGain.push_back(own.back().meetsTarget() ? std::abs(own.back().integralGain) : 0.0);
    }
    for (std::size_t first = 0; first < s.levels.size();) {
        ScheduleZone zone{first, first, own[first]};
        // A level whose own design failed is not extended, so its zone keeps that failed design
        // alone.
        if (s.ownIntegralGain[first] > 0.0) {
            for (std::size_t last = first + 1; last < s.levels.size(); ++last) {
                RobustDesign d = zoneDesign(s, first, last, options);
                if (!holds(s, first, d, options))
                    break;
                zone.last = last;
                zone.design = std::move(d);
            }
        }
        s.zones.push_back(std::move(zone));
        // Resumes at the level after the zone's last, so the zones cover every level once.
        first = s.zones.back().last + 1;
    }
    const double band = std::clamp(options.hysteresis, 0.0, 1.0);
    for (std::size_t z = 0; z + 1 < s.zones.size(); ++z) {
        const double below = s.levels[s.zones[z].last].setPoint;
        const double above = s.levels[s.zones[z + 1].first].setPoint;
        // For example, levels at 40 and 60 with hysteresis 0.2 give mid 50 and half 2, so the rise
        // is above 52 and the fall below 48.
        const double mid = 0.5 * (below + above), half = 0.5 * band * (above - below);
        s.thresholds.push_back({mid, mid + half, mid - half});
    }
    return s;
}

std::size_t scheduleZone(const GainSchedule &schedule, double setPoint, std::size_t current)
{
    if (schedule.zones.empty())
        return 0;
    // Clamps an out-of-range current index, then the loops step across as many thresholds as the
    // set-point has passed.
    std::size_t z = std::min(current, schedule.zones.size() - 1);
    while (z + 1 < schedule.zones.size() && setPoint > schedule.thresholds[z].riseAbove)
        ++z;
    while (z > 0 && setPoint < schedule.thresholds[z - 1].fallBelow)
        --z;
    return z;
}
