#include "analysis/OperatingRange.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

namespace {

using std::nullopt;

// Steps as (from, to, steady output), without models.
std::vector<SweepStep> levels(std::initializer_list<std::array<double, 3>> steps)
{
    std::vector<SweepStep> list;
    for (const auto &[from, to, steady] : steps)
        list.push_back({from, to, steady, nullopt});
    return list;
}

struct RangeCase {
    const char *name;
    std::vector<SweepStep> steps;
    std::optional<double> deadband;
    bool noMotion;
    std::optional<double> limit;
    std::optional<double> limitSetpoint;
    std::optional<double> hysteresis;
    std::vector<double> localGains; // in step order
};

void PrintTo(const RangeCase &c, std::ostream *os)
{
    *os << c.name;
}

class OperatingRangeCases : public testing::TestWithParam<RangeCase> {};

// Every expected value worked by hand from the steady outputs: the deadband where the line
// through the two lowest moving levels meets output 0, the limit where a segment climbs less than
// half the steepest one below it.
TEST_P(OperatingRangeCases, ReadsTheCharacteristic)
{
    const RangeCase &c = GetParam();
    const OperatingRange range = operatingRange(c.steps);
    ASSERT_EQ(range.points.size(), c.steps.size());
    EXPECT_EQ(range.noMotion, c.noMotion);
    ASSERT_EQ(range.deadband.has_value(), c.deadband.has_value());
    if (c.deadband) {
        EXPECT_NEAR(*range.deadband, *c.deadband, 1e-9);
    }
    ASSERT_EQ(range.limit.has_value(), c.limit.has_value());
    if (c.limit) {
        EXPECT_NEAR(*range.limit, *c.limit, 1e-9);
        EXPECT_NEAR(*range.limitSetpoint, *c.limitSetpoint, 1e-9);
    }
    ASSERT_EQ(range.hysteresis.has_value(), c.hysteresis.has_value());
    if (c.hysteresis) {
        EXPECT_NEAR(*range.hysteresis, *c.hysteresis, 1e-9);
    }
    ASSERT_EQ(range.localGains.size(), c.localGains.size());
    for (std::size_t i = 0; i < c.localGains.size(); ++i)
        EXPECT_NEAR(range.localGains[i].gain, c.localGains[i], 1e-9) << "gain " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, OperatingRangeCases,
    testing::Values(
        // A deadband of 30 with gain 1: 50 → 20, 90 → 60, 130 → 100.
        RangeCase{"deadband",
                  levels({{0, 50, 20}, {50, 90, 60}, {90, 130, 100}}),
                  30.0,
                  false,
                  nullopt,
                  nullopt,
                  nullopt,
                  {1.0, 1.0}},
        // Gain 1 up to a limit of 180: 210 gives 180, the slope 1 meets it at 180.
        RangeCase{"limit",
                  levels({{0, 50, 50}, {50, 90, 90}, {90, 130, 130}, {130, 170, 170}, {170, 210, 180}}),
                  0.0,
                  false,
                  180.0,
                  180.0,
                  nullopt,
                  {1.0, 1.0, 1.0, 0.25}},
        // Down 66 at 90 against 60 up, 24 at 50 against 20: 6 the larger. The turn at 130 has no
        // slope of either branch; down from 90 it is (24 - 66) / -40 = 1.05.
        RangeCase{"hysteresis",
                  levels({{0, 50, 20}, {50, 90, 60}, {90, 130, 100}, {130, 90, 66}, {90, 50, 24}}),
                  30.0,
                  false,
                  nullopt,
                  nullopt,
                  6.0,
                  {1.0, 1.0, 1.05}},
        RangeCase{"no motion at all",
                  levels({{0, 10, 0.4}, {10, 20, 1.2}}),
                  20.0,
                  true,
                  nullopt,
                  nullopt,
                  nullopt,
                  {0.08}},
        RangeCase{"a single level", levels({{0, 100, 70}}), nullopt, false, nullopt, nullopt, nullopt, {}},
        // From 0 to the top, then down: the down branch has the levels, deadband 30 on it; the
        // first step down follows a step up and has no slope of its branch.
        RangeCase{"falling levels",
                  levels({{0, 210, 180}, {210, 170, 140}, {170, 130, 100}, {130, 90, 60}, {90, 50, 20}}),
                  30.0,
                  false,
                  nullopt,
                  nullopt,
                  nullopt,
                  {1.0, 1.0, 1.0}},
        // 20 does not move it; the line through 40 → 10 and 60 → 30 meets 0 at 30.
        RangeCase{"a still level below",
                  levels({{0, 20, 0.5}, {20, 40, 10}, {40, 60, 30}}),
                  30.0,
                  false,
                  nullopt,
                  nullopt,
                  nullopt,
                  {0.475, 1.0}},
        // The line through the lowest moving levels would meet 0 at 10, below the still level 20.
        RangeCase{"deadband not below a still level",
                  levels({{0, 20, 0.0}, {20, 40, 15}, {40, 60, 25}}),
                  20.0,
                  false,
                  nullopt,
                  nullopt,
                  nullopt,
                  {0.75, 0.5}}),
    [](const testing::TestParamInfo<RangeCase> &info) {
        std::string name = info.param.name;
        for (char &c : name) {
            if (c == ' ')
                c = '_';
        }
        return name;
    });

// Each level's model gain per set-point count from its signed step: a fall of 40 counts for a step
// of -40 is a gain of 1, as a rise of 40 for +40 is.
TEST(OperatingRange, ModelGainPerSetpointCountIsSigned)
{
    ProcessModel up;
    up.gain = 40.0;
    ProcessModel down;
    down.gain = -40.0;
    const std::vector<SweepStep> steps{{50, 90, 60, up}, {90, 50, 20, down}, {50, 50, 20, up}};
    const OperatingRange range = operatingRange(steps);
    ASSERT_EQ(range.models.size(), 3u);
    EXPECT_EQ(range.models[0].branch, SweepBranch::Up);
    EXPECT_EQ(range.models[1].branch, SweepBranch::Down);
    ASSERT_TRUE(range.models[0].gainPerCount);
    ASSERT_TRUE(range.models[1].gainPerCount);
    EXPECT_DOUBLE_EQ(*range.models[0].gainPerCount, 1.0);
    EXPECT_DOUBLE_EQ(*range.models[1].gainPerCount, 1.0);
    EXPECT_FALSE(range.models[2].gainPerCount) << "no change of set-point, no gain per count";
}

} // namespace
