#include "analysis/GainSchedule.h"
#include "ProcessModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

OperatingLevel level(double setPoint, double K, double T, double L)
{
    return {setPoint, firstOrder(K, T, L)};
}

// Levels alike are one zone: one controller serves them all, with each level's margins.
TEST(GainSchedule, AlikeLevelsShareOneZone)
{
    const std::vector<OperatingLevel> levels{level(50, 1.0, 20, 3), level(90, 1.05, 21, 3), level(130, 1.1, 20, 3.2)};
    const GainSchedule s = gainSchedule(levels);
    ASSERT_EQ(s.zones.size(), 1u);
    EXPECT_TRUE(s.thresholds.empty());
    EXPECT_EQ(s.zones[0].first, 0u);
    EXPECT_EQ(s.zones[0].last, 2u);
    ASSERT_EQ(s.zones[0].design.checks.size(), 3u);
    EXPECT_TRUE(s.zones[0].design.meetsTarget());
    for (const RobustCheck &c : s.zones[0].design.checks)
        EXPECT_TRUE(c.margins.phaseMargin && c.margins.gainMargin);
}

// A gain that grows fourfold across the range splits it; the zones keep the set-point order whatever
// the levels' order, the thresholds lie halfway between the zones' neighbouring levels with a band of
// a fifth of their gap, and every zone's controller keeps 70 % of each of its levels' own ki.
TEST(GainSchedule, GrowingGainSplitsTheRange)
{
    const std::vector<OperatingLevel> levels{level(210, 4.0, 20, 3), level(50, 1.0, 20, 3), level(130, 2.0, 20, 3),
                                             level(90, 1.4, 20, 3), level(170, 2.8, 20, 3)};
    const GainSchedule s = gainSchedule(levels);
    ASSERT_GE(s.zones.size(), 2u);
    ASSERT_EQ(s.thresholds.size(), s.zones.size() - 1);
    EXPECT_EQ(s.levels.front().setPoint, 50.0);
    EXPECT_EQ(s.levels.back().setPoint, 210.0);
    EXPECT_EQ(s.zones.front().first, 0u);
    EXPECT_EQ(s.zones.back().last, 4u);
    for (std::size_t z = 0; z < s.zones.size(); ++z) {
        const ScheduleZone &zone = s.zones[z];
        EXPECT_TRUE(zone.design.meetsTarget());
        for (std::size_t i = zone.first; i <= zone.last; ++i)
            EXPECT_GE(zone.design.integralGain, 0.7 * s.ownIntegralGain[i] * (1.0 - 1e-12));
        if (z + 1 < s.zones.size()) {
            EXPECT_EQ(s.zones[z + 1].first, zone.last + 1);
            const double lo = s.levels[zone.last].setPoint, hi = s.levels[zone.last + 1].setPoint;
            EXPECT_DOUBLE_EQ(s.thresholds[z].setPoint, 0.5 * (lo + hi));
            EXPECT_DOUBLE_EQ(s.thresholds[z].riseAbove - s.thresholds[z].fallBelow, 0.2 * (hi - lo));
            // The greedy zone could not take the next level.
            std::vector<ProcessModel> more;
            for (std::size_t i = zone.first; i <= zone.last + 1; ++i)
                more.push_back(s.levels[i].model);
            const RobustDesign d = designRobust(ControllerType::PI, more, 1.0);
            bool kept = d.meetsTarget();
            for (std::size_t i = zone.first; i <= zone.last + 1; ++i)
                kept = kept && d.integralGain >= 0.7 * s.ownIntegralGain[i];
            EXPECT_FALSE(kept);
        }
    }
}

// Switching with hysteresis on two zones split at 100 with a band from 96 to 104.
TEST(GainSchedule, SwitchingKeepsTheZoneWithinTheBand)
{
    GainSchedule s;
    s.zones.resize(2);
    s.thresholds = {{100.0, 104.0, 96.0}};
    struct Case {
        std::string name;
        double setPoint;
        std::size_t current, expected;
    };
    for (const Case &c : std::vector<Case>{{"lower stays below the band's top", 103.0, 0, 0},
                                           {"lower leaves above it", 104.5, 0, 1},
                                           {"upper stays above the band's bottom", 97.0, 1, 1},
                                           {"upper leaves below it", 95.0, 1, 0},
                                           {"far below", 0.0, 1, 0},
                                           {"a zone past the end is the last", 150.0, 7, 1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scheduleZone(s, c.setPoint, c.current), c.expected);
    }
    EXPECT_EQ(scheduleZone(GainSchedule{}, 10.0, 0), 0u);
}

// A level no design serves (a model without dead time) stands alone and is not merged.
TEST(GainSchedule, FailedLevelStandsAlone)
{
    std::vector<OperatingLevel> levels{level(50, 1.0, 20, 3), level(90, 1.0, 20, 0), level(130, 1.0, 20, 3)};
    ScheduleOptions o;
    o.period = 0.0;
    const GainSchedule s = gainSchedule(levels, o);
    ASSERT_EQ(s.zones.size(), 3u);
    EXPECT_FALSE(s.zones[1].design.gains);
    EXPECT_TRUE(s.zones[1].design.has(RobustNote::NoPhaseCrossover));
    EXPECT_EQ(s.ownIntegralGain[1], 0.0);
    EXPECT_TRUE(s.zones[0].design.meetsTarget() && s.zones[2].design.meetsTarget());
}

} // namespace
