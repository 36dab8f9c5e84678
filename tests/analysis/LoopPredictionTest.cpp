#include "analysis/LoopPrediction.h"
#include "analysis/TuningRules.h"
#include "ProcessModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// Unit step responses as the textbooks write them, each branch of its own.
double unitStep(const ProcessModel &m, double t)
{
    const double u = t - m.deadTime;
    if (u <= 0.0)
        return 0.0;
    if (m.kind == ProcessModel::Kind::FirstOrder)
        return 1.0 - std::exp(-u / m.timeConstant);
    const double z = m.damping, w = m.naturalFrequency;
    if (z < 1.0) {
        const double wd = w * std::sqrt(1.0 - z * z);
        return 1.0 - std::exp(-z * w * u) * (std::cos(wd * u) + z * w / wd * std::sin(wd * u));
    }
    if (z == 1.0)
        return 1.0 - std::exp(-w * u) * (1.0 + w * u);
    const double r = std::sqrt(z * z - 1.0);
    const double p1 = w * (z - r), p2 = w * (z + r); // the poles' magnitudes
    return 1.0 - (p2 * std::exp(-p1 * u) - p1 * std::exp(-p2 * u)) / (p2 - p1);
}

// The discrete plant under a held unit input equals the continuous response at every sampling
// instant, whatever fraction of a period the dead time ends on.
TEST(DiscretePlant, ExactAtTheSamplingInstants)
{
    struct Case {
        std::string name;
        ProcessModel model;
        double h;
    };
    const std::vector<Case> cases{
        {"first order, L = 2.3 periods", firstOrder(3.0, 5.0, 2.3), 1.0},
        {"first order, L = 1.75 periods of 0.4", firstOrder(-1.5, 2.0, 0.7), 0.4},
        {"first order, L on a sample", firstOrder(1.0, 5.0, 3.0), 1.0},
        {"first order, L within the first period", firstOrder(1.0, 0.8, 0.3), 1.0},
        // 0.59 / 0.01 is 58.99... in doubles, though 0.59 - 58 * 0.01 is a whole period.
        {"first order, L = 59 periods of 0.01", firstOrder(1.0, 0.5, 0.59), 0.01},
        {"underdamped, L = 1.6", secondOrder(2.0, 0.3, 0.25, 1.6), 1.0},
        {"underdamped, no dead time", secondOrder(1.0, 0.05, 1.3, 0.0), 0.5},
        {"critically damped, L = 0.9", secondOrder(1.0, 1.0, 0.4, 0.9), 1.0},
        {"overdamped, L = 6.5 periods of 0.5", secondOrder(1.0, 2.0, 0.5, 3.25), 0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DiscretePlant plant(c.model, c.h);
        double worst = 0.0;
        for (int k = 0; k < 200; ++k) {
            worst = std::max(worst, std::abs(plant.output() - c.model.gain * unitStep(c.model, k * c.h)));
            plant.advance(1.0);
        }
        EXPECT_LT(worst, 1e-9);
    }
}

// A pulse of one period runs through both parts of the split hold interval: the response is the
// step response less itself one period later.
TEST(DiscretePlant, PulseIsDifferenceOfSteps)
{
    const ProcessModel m = secondOrder(1.0, 0.6, 0.7, 1.35);
    DiscretePlant plant(m, 1.0);
    for (int k = 0; k < 40; ++k) {
        EXPECT_NEAR(plant.output(), unitStep(m, k) - unitStep(m, k - 1.0), 1e-9) << k;
        plant.advance(k == 0 ? 1.0 : 0.0);
    }
}

struct IntegralCase {
    std::string name;
    ProcessModel model;
    PidGains gains;
    double h;
};

std::vector<IntegralCase> integralCases()
{
    return {
        {"PI, first order, L = 2.3", firstOrder(2.0, 8.0, 2.3), {0.9, 7.0, 0.0}, 1.0},
        {"PID, first order, L = 0.4 at h = 0.25", firstOrder(0.5, 3.0, 0.4), {4.0, 3.0, 0.6}, 0.25},
        // SIMC's direct synthesis at theta = tauC = 1.2.
        {"PID, underdamped, L = 0.7", secondOrder(1.5, 0.3, 0.25, 0.7), {2.0 / 3.0, 2.4, 1.0 / 0.15}, 1.0},
        {"PI, overdamped, negative gain", secondOrder(-1.0, 1.5, 0.2, 1.2), {-0.8, 9.0, 0.0}, 1.0},
    };
}

double errorIntegral(const LoopPrediction &p, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t k = from; k < to; ++k)
        sum += (p.setpoint - p.output[k]) * p.period;
    return sum;
}

// With integral action the integrator's final change is what the plant needs: for a stable loop,
// sum e h = Ti / (K Kp) per unit of set-point step and -Ti / Kp per unit of load at the input.
TEST(LoopPrediction, ErrorIntegralsOfIntegralAction)
{
    for (const IntegralCase &c : integralCases()) {
        SCOPED_TRACE(c.name);
        LoopSetup setup;
        setup.initialValue = 3.0;
        setup.setpointStep = 1.0;
        setup.initialInput = 0.0;
        setup.loadStep = 1.0;
        setup.outputMin = -Inf;
        setup.outputMax = Inf;
        const std::optional<LoopPrediction> p = predictLoop(c.model, c.gains, c.h, setup);
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->notes.empty());
        EXPECT_FALSE(p->saturated);
        const double setpointPart = c.gains.ti / (c.model.gain * c.gains.kp);
        EXPECT_NEAR(errorIntegral(*p, 0, p->loadStart), setpointPart, 2e-3 * std::abs(setpointPart));
        const double loadPart = -c.gains.ti / c.gains.kp;
        EXPECT_NEAR(errorIntegral(*p, p->loadStart, p->output.size()), loadPart, 2e-3 * std::abs(loadPart));
        EXPECT_NEAR(p->output.back(), 4.0, 1e-3); // back on the set-point
    }
}

// At a small period the prediction approaches the continuous loop e^(-s) / (2s) (SIMC, theta = 1):
// 4.1 % overshoot and IAE = 2.17 theta per unit of step.
TEST(LoopPrediction, ConvergesToTheContinuousLoop)
{
    for (double h : {0.01, 0.002}) {
        SCOPED_TRACE(h);
        // The tuning's theta = L + h/2 = 1.
        const ProcessModel m = firstOrder(1.0, 4.0, 1.0 - h / 2.0);
        const Tuning t = tune(TuningRule::Simc, ControllerType::PI, {m, std::nullopt}, {h, std::nullopt});
        ASSERT_TRUE(t.gains);
        LoopSetup setup;
        setup.setpointStep = 100.0;
        setup.outputMin = -Inf;
        setup.outputMax = Inf;
        setup.maxSamples = 100000;
        const std::optional<LoopPrediction> p = predictLoop(m, *t.gains, h, setup);
        ASSERT_TRUE(p && p->shape);
        EXPECT_NEAR(p->shape->overshoot, 4.1, 0.05);
        EXPECT_NEAR(p->iae / 100.0, 2.17, 0.01);
    }
}

// The figures a user reads, against loop_prediction_reference.py (beside this file): the same
// loop worked in closed form piece by piece in python3, no matrix exponential, e.g.
//   loop_prediction_reference.py 1.5 4 0.9 1.6 4 0 0.011 150 -inf inf
// The plant 1.5 e^(-0.9 s) / (4 s + 1), its dead time 81.8 periods at h = 0.011 (0.01 theta)
// and 1.5 at h = 0.6 (0.5 theta); the PID's kick asks for 450 of the byte's 255.
TEST(LoopPrediction, FiguresAgainstAnIndependentReference)
{
    struct Figures {
        std::size_t samples; // of the set-point phase
        double overshoot, iae, loadPeak, loadIae;
    };
    struct Case {
        std::string name;
        PidGains gains;
        double h;
        bool limited;
        Figures expected;
    };
    const std::vector<Case> cases{
        {"PI at 0.01 theta", {1.6, 4.0, 0.0}, 0.011, false, {1604, 7.06840998, 288.203246, 4.67859933, 24.9979662}},
        {"PI at 0.5 theta", {1.6, 4.0, 0.0}, 0.6, false, {48, 19.4240332, 392.143566, 5.23937167, 25.0024326}},
        {"PID held at 0.01 theta", {3.0, 3.0, 0.5}, 0.011, true, {2442, 3.9002712, 310.290256, 3.24438747, 10.0056254}},
        {"PID held at 0.5 theta", {3.0, 3.0, 0.5}, 0.6, true, {124, 10.3238858, 447.01391, 4.06747484, 14.0232309}},
    };
    const ProcessModel m = firstOrder(1.5, 4.0, 0.9);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoopSetup setup;
        setup.setpointStep = 150.0;
        if (!c.limited) {
            setup.outputMin = -Inf;
            setup.outputMax = Inf;
        }
        const std::optional<LoopPrediction> p = predictLoop(m, c.gains, c.h, setup);
        ASSERT_TRUE(p && p->shape);
        EXPECT_TRUE(p->notes.empty());
        EXPECT_EQ(p->saturated, c.limited);
        const Figures &e = c.expected;
        EXPECT_EQ(p->loadStart, e.samples);
        EXPECT_NEAR(p->shape->overshoot, e.overshoot, 1e-6);
        EXPECT_NEAR(p->iae, e.iae, 1e-6 * e.iae);
        EXPECT_NEAR(p->loadPeak, e.loadPeak, 1e-6 * e.loadPeak);
        EXPECT_NEAR(p->loadIae, e.loadIae, 1e-6 * e.loadIae);
    }
}

// The output stays in the byte's range, and anti-windup keeps a saturated step's overshoot near the
// unsaturated one's; without it the wound-up integrator overshoots far more.
TEST(LoopPrediction, SaturationAndAntiWindup)
{
    // SIMC's PI at theta = 2.5: Kp = 4, Ti = 20, about 4 % overshoot; the step needs 200 of the
    // output's 255 and the kick asks for 800.
    const ProcessModel m = firstOrder(1.0, 20.0, 2.0);
    const Tuning t = tune(TuningRule::Simc, ControllerType::PI, {m, std::nullopt});
    ASSERT_TRUE(t.gains);
    const PidGains g = *t.gains;
    LoopSetup setup;
    setup.setpointStep = 200.0;
    auto run = [&](double lo, double hi, bool antiWindup) {
        LoopSetup s = setup;
        s.outputMin = lo;
        s.outputMax = hi;
        s.antiWindup = antiWindup;
        const std::optional<LoopPrediction> p = predictLoop(m, g, 1.0, s);
        EXPECT_TRUE(p && p->shape);
        return *p;
    };
    const LoopPrediction free = run(-Inf, Inf, true);
    const LoopPrediction held = run(0.0, 255.0, true);
    const LoopPrediction wound = run(0.0, 255.0, false);
    EXPECT_FALSE(free.saturated);
    EXPECT_GT(free.outputPeak, 255.0);
    EXPECT_TRUE(held.saturated);
    for (const LoopPrediction *p : {&held, &wound}) {
        const auto [lo, hi] = std::minmax_element(p->controllerOutput.begin(), p->controllerOutput.end());
        EXPECT_GE(*lo, 0.0);
        EXPECT_LE(*hi, 255.0);
        EXPECT_DOUBLE_EQ(*hi, 255.0);
    }
    EXPECT_LE(held.shape->overshoot, free.shape->overshoot + 5.0);
    EXPECT_GT(wound.shape->overshoot, free.shape->overshoot + 5.0);
}

TEST(LoopPrediction, FiguresOfTheSetpointAndLoadSteps)
{
    // A loop with a hand-checkable start: Kp = 0.5 on a first order, no dead time, h = 1. The
    // first sample's error is the step, the output kicks by Kp step at once and holds there.
    const ProcessModel m = firstOrder(1.0, 5.0, 0.0);
    LoopSetup setup;
    setup.initialValue = 10.0;
    setup.setpointStep = 50.0;
    const std::optional<LoopPrediction> p = predictLoop(m, {0.5, 5.0, 0.0}, 1.0, setup);
    ASSERT_TRUE(p && p->shape);
    EXPECT_DOUBLE_EQ(p->output.front(), 10.0);
    EXPECT_DOUBLE_EQ(p->controllerOutput.front(), 10.0 + 25.0); // u0 = y0 / K, then the kick
    EXPECT_DOUBLE_EQ(p->time[3], 3.0);
    EXPECT_DOUBLE_EQ(p->load, 5.0); // 10 % of the step's input
    EXPECT_GT(p->loadPeak, 0.0);
    EXPECT_LT(p->loadPeak, 5.0); // never the open loop's full 5 counts
    EXPECT_GT(p->loadIae, 0.0);
    EXPECT_GE(p->totalVariation, 25.0);
    EXPECT_GE(p->iae, 0.0);
}

TEST(LoopPrediction, NothingWithoutAPeriodOrIntegralTime)
{
    const ProcessModel m = firstOrder(1.0, 5.0, 0.0);
    LoopSetup setup;
    setup.setpointStep = 50.0;
    EXPECT_FALSE(predictLoop(m, {0.5, 5.0, 0.0}, 0.0, setup));
    EXPECT_FALSE(predictLoop(m, {0.5, 0.0, 0.0}, 1.0, setup));
    EXPECT_FALSE(predictLoop(firstOrder(0.0, 5.0, 0.0), {0.5, 5.0, 0.0}, 1.0, setup));
}

// A loop that cannot settle says so instead of running on.
TEST(LoopPrediction, UnstableLoopIsNoted)
{
    LoopSetup setup;
    setup.initialValue = 100.0;
    setup.setpointStep = 50.0;
    setup.maxSamples = 2000;
    const std::optional<LoopPrediction> p = predictLoop(firstOrder(1.0, 2.0, 4.0), {5.0, 2.0, 0.0}, 1.0, setup);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->has(PredictionNote::Unsettled));
    EXPECT_LE(p->output.size(), 4000u);
}

} // namespace
