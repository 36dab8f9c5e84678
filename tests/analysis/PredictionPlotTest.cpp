#include "analysis/PredictionPlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Steps worked by hand from the rule: (high - low) / ticks rounded up to 1, 2 or 5 times a power
// of ten, or `unit` doubled; the ends floored and ceiled to whole steps.
TEST(AxisRange, RoundNumbersAtEveryLabel)
{
    struct Case {
        std::string name;
        double low, high;
        int ticks;
        double unit;
        AxisRange expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases{
        {"80 samples: steps of 20", 0.0, 83.0, 6, 0.0, {0.0, 100.0, 5}},
        {"below zero: steps of 50", -3.2, 251.0, 6, 0.0, {-50.0, 300.0, 7}},
        {"no width: widened by 1", 5.0, 5.0, 6, 0.0, {4.0, 6.0, 4}},
        {"not finite: 0 to 1", nan, 3.0, 6, 0.0, {0.0, 1.0, 5}},
        {"dB in steps of 20", -43.0, 12.0, 5, 20.0, {-60.0, 20.0, 4}},
        {"degrees: 90 doubled to 180", -540.0, 0.0, 5, 90.0, {-540.0, 0.0, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const AxisRange r = roundAxis(c.low, c.high, c.ticks, c.unit);
        EXPECT_DOUBLE_EQ(r.from, c.expected.from);
        EXPECT_DOUBLE_EQ(r.to, c.expected.to);
        EXPECT_EQ(r.majorTicks, c.expected.majorTicks);
    }
}

// A set-point phase of 10 periods and a load phase that leaves the 2 % band for its first four
// samples: the plot shows the load phase twice as long as that, 18 periods, not all 30.
TEST(PredictionPlot, SpansTheResponseNotTheWholeSimulation)
{
    LoopPrediction p;
    p.period = 0.5;
    p.setpoint = 100.0;
    p.load = 7.0;
    p.loadStart = 10;
    const std::vector<double> first{0.0, 50.0, 90.0, 99.0, 100.0, 100.0, 100.0, 100.0, 100.0, 100.0};
    for (std::size_t k = 0; k < 40; ++k) {
        p.time.push_back(0.5 * static_cast<double>(k));
        p.output.push_back(k < 10 ? first[k] : k < 14 ? 95.0 : 100.0);
        p.controllerOutput.push_back(k == 0 ? 180.0 : 120.0);
    }
    const std::vector<std::int32_t> measured{0, 10, 30, 60, 80, 90, 95, 98, 99, 100, 100, 100};
    const PredictionPlot plot = predictionPlot(measured, &p);
    ASSERT_EQ(plot.output.size(), 18u);
    EXPECT_DOUBLE_EQ(plot.output.back().t, 8.5);
    ASSERT_EQ(plot.controllerOutput.size(), 36u);
    EXPECT_DOUBLE_EQ(plot.controllerOutput[1].t, 0.5); // held to the next period
    EXPECT_DOUBLE_EQ(plot.controllerOutput[1].value, 180.0);
    ASSERT_TRUE(plot.loadStart);
    EXPECT_DOUBLE_EQ(*plot.loadStart, 5.0);
    EXPECT_DOUBLE_EQ(plot.end, 11.0); // the measurement is longer than the span shown
    EXPECT_DOUBLE_EQ(plot.time.to, 12.0);
    // Counts 0 to 100 in steps of 20; the controller's 120 to 180 set-point counts on its own
    // axis, 60 over 4 labels rounded up to steps of 20.
    EXPECT_DOUBLE_EQ(plot.value.from, 0.0);
    EXPECT_DOUBLE_EQ(plot.value.to, 100.0);
    EXPECT_DOUBLE_EQ(plot.controller.from, 120.0);
    EXPECT_DOUBLE_EQ(plot.controller.to, 180.0);
    EXPECT_EQ(plot.controller.majorTicks, 3);
}

TEST(PredictionPlot, LoadNeverBackInTheBandShowsAll)
{
    LoopPrediction p;
    p.period = 1.0;
    p.setpoint = 50.0;
    p.loadStart = 3;
    p.output = {0.0, 40.0, 50.0, 45.0, 44.0, 43.0};
    p.controllerOutput = {10.0, 10.0, 10.0, 10.0, 10.0, 10.0};
    const PredictionPlot plot = predictionPlot({}, &p);
    EXPECT_EQ(plot.output.size(), 6u);
    EXPECT_DOUBLE_EQ(plot.end, 6.0);
    const PredictionPlot none = predictionPlot({}, nullptr);
    EXPECT_TRUE(none.output.empty());
    EXPECT_TRUE(none.setpoint.empty());
}

} // namespace
