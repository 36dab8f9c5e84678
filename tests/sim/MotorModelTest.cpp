/*
 * Tests the simulator's motor model and controller. The model's stepping is compared with the
 * closed-form step response and with its settled value. The default motors' shape is checked,
 * along with the rounding and clamping of samples into bytes. The controller tests cover how a
 * measurement starts from the current motor state and applies commands that arrive mid-span, and
 * whether noise repeats for a seed. Times are in seconds, and 0.010 is the 10 ms sample period
 * throughout.
 */
#include "motor-sim/Controller.h"
#include "motor-sim/MotorModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using motorsim::Controller;
using motorsim::MotorModel;
using motorsim::MotorParams;
using motorsim::SamplePair;

namespace {

// Closed-form unit step response of the second-order system from rest.
double analyticStep(const MotorParams& p, double u, double t)
{
    // The natural frequency is 1 / tau; for tau 0.050 it is 20 rad/s. The three branches cover the
    // underdamped, critically damped and overdamped cases.
    const double w = 1.0 / p.tau;
    const double z = p.zeta;
    double shape = 0.0;
    if (z < 1.0) {
        // Damped frequency: for zeta 0.3 and w 20, this is 20 * sqrt(0.91) ≈ 19.08 rad/s.
        const double wd = w * std::sqrt(1.0 - z * z);
        shape = 1.0 - std::exp(-z * w * t) * (std::cos(wd * t) + z / std::sqrt(1.0 - z * z) * std::sin(wd * t));
    } else if (z == 1.0) {
        shape = 1.0 - (1.0 + w * t) * std::exp(-w * t);
    } else {
        const double r = std::sqrt(z * z - 1.0);
        const double s1 = -w * (z - r);
        const double s2 = -w * (z + r);
        // At t = 0 this gives 1 + (s2 - s1) / (s1 - s2) = 0, so the motor starts from rest like
        // the other branches.
        shape = 1.0 + (s2 * std::exp(s1 * t) - s1 * std::exp(s2 * t)) / (s1 - s2);
    }
    return p.gain * u * shape;
}

} // namespace

TEST(MotorModel, FollowsTheClosedFormStepResponse)
{
    // The three sets have zeta 0.3, 1.0 and 1.5, one for each branch of analyticStep.
    for (const MotorParams p :
         {MotorParams{2.0, 0.050, 0.3}, MotorParams{2.0, 0.050, 1.0}, MotorParams{0.8, 0.020, 1.5}}) {
        SCOPED_TRACE("zeta " + std::to_string(p.zeta));
        MotorModel motor(p);
        motor.setInput(50.0);
        // Sixty 10 ms steps cover 0.6 s, and the model is checked after every step against the
        // formula at i * 10 ms.
        for (int i = 1; i <= 60; ++i) {
            motor.advance(0.010);
            // Far below the rounding to whole sample values.
            EXPECT_NEAR(motor.output(), analyticStep(p, 50.0, i * 0.010), 1e-4) << "t = " << i * 10 << " ms";
        }
    }
}

TEST(MotorModel, SettlesAtGainTimesInput)
{
    for (const MotorParams p :
         {MotorParams{1.0, 0.040, 0.3}, MotorParams{0.5, 0.075, 1.2}, MotorParams{2.5, 0.010, 1.0}}) {
        SCOPED_TRACE("gain " + std::to_string(p.gain) + " zeta " + std::to_string(p.zeta));
        MotorModel stepped(p);
        stepped.setInput(80.0);
        // 500 steps are 5 s, many times the slowest time constant here, so the output should be
        // flat at its final value with no velocity left.
        for (int i = 0; i < 500; ++i)
            stepped.advance(0.010);
        EXPECT_NEAR(stepped.output(), p.gain * 80.0, 1e-6);
        EXPECT_NEAR(stepped.velocity(), 0.0, 1e-6);

        // One long idle stretch goes the same way.
        MotorModel idle(p);
        idle.setInput(80.0);
        // A single 3600 s advance must land on the same value, so the integration must hold up for
        // steps far longer than tau.
        idle.advance(3600.0);
        EXPECT_NEAR(idle.output(), p.gain * 80.0, 1e-6);
    }
}

TEST(MotorModel, DefaultsOvershootOnAOnlyAndSettleWithinSixtySamples)
{
    // The last two arguments are the noise sigma and the seed, as in the noise test's lambda.
    // Sigma 0 makes the samples exact.
    Controller controller(motorsim::DefaultMotorA, motorsim::DefaultMotorB, 0.0, 1);
    controller.setPointA(100);
    controller.setPointB(150);
    // measure(start time, count, period): 80 samples from t = 0.
    const auto samples = controller.measure(0.0, 80, 0.010);
    ASSERT_EQ(samples.size(), 80u);

    // The first sample is taken at the start time, before the motors have moved.
    EXPECT_EQ(samples.front(), (SamplePair{0, 0}));
    const auto peakA = std::max_element(samples.begin(), samples.end(), [](auto x, auto y) { return x.a < y.a; })->a;
    // zeta 0.3: exp(-pi * 0.3 / sqrt(1 - 0.09)) = 37 % overshoot.
    EXPECT_NEAR(peakA, 137, 1);
    for (std::size_t i = 1; i < samples.size(); ++i)
        EXPECT_GE(samples[i].b, samples[i - 1].b) << "B must rise monotonically, sample " << i;
    EXPECT_LE(samples.back().b, 150);
    // From sample 60 (0.6 s) on, both motors must stay within a few counts of their set-points.
    for (std::size_t i = 60; i < samples.size(); ++i) {
        EXPECT_NEAR(samples[i].a, 100, 2) << "sample " << i;
        EXPECT_NEAR(samples[i].b, 150, 3) << "sample " << i;
    }
}

TEST(MotorModel, SamplesAreRoundedAndClamped)
{
    // Rounding is half up (0.5 to 1, 254.5 to 255), and results are clamped to 0..255. NaN maps to
    // 0.
    const std::vector<std::pair<double, int>> table = {
        {-3.2, 0},
        {0.49, 0},
        {0.5, 1},
        {99.6, 100},
        {254.5, 255},
        {300.0, 255},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [value, expected] : table)
        EXPECT_EQ(motorsim::toSample(value), expected) << value;

    // The clamp is what a measurement sends when the model leaves the byte range.
    Controller controller({2.0, 0.010, 1.0}, {-1.0, 0.010, 1.0}, 0.0, 1);
    controller.setPointA(200);
    controller.setPointB(200);
    const auto samples = controller.measure(0.0, 50, 0.010);
    EXPECT_EQ(samples.back(), (SamplePair{255, 0}));
}

TEST(Controller, MeasureStartsFromTheCurrentStateAndStepsToTheNewestSetPoints)
{
    Controller controller(motorsim::DefaultMotorA, motorsim::DefaultMotorB, 0.0, 1);
    controller.setPointA(100);
    controller.setPointB(150);
    // Applying at t = 0 starts both motors toward 100 and 150.
    controller.apply(0.0);
    // New set-points alone do not move the motors; the measurement applies them.
    controller.setPointA(20);
    controller.setPointB(30);
    // The first sample is the motors 50 ms into the earlier step, which the two stand-alone models
    // below reproduce. The last sample has settled at 20 and 30, the newest set-points.
    const auto samples = controller.measure(0.050, 100, 0.010);

    MotorModel a(motorsim::DefaultMotorA);
    MotorModel b(motorsim::DefaultMotorB);
    a.setInput(100);
    b.setInput(150);
    a.advance(0.050);
    b.advance(0.050);
    ASSERT_EQ(samples.size(), 100u);
    EXPECT_EQ(samples.front(), (SamplePair{motorsim::toSample(a.output()), motorsim::toSample(b.output())}));
    // A is still well above 20, so the new set-points had not acted by the first sample.
    EXPECT_GT(samples.front().a, 20);
    EXPECT_EQ(samples.back(), (SamplePair{20, 30}));
    // The model clock ends at the last sample: 0.050 + 99 * 0.010 = 1.04 s.
    EXPECT_DOUBLE_EQ(controller.modelTime(), 0.050 + 99 * 0.010);
}

TEST(Controller, ACommandDuringTheSpanActsOnTheSamplesAfterIt)
{
    // Motors of 0.1 ms settle well within one 10 ms sample: each sample is the input then.
    const motorsim::MotorParams quick{1.0, 0.0001, 1.0};
    Controller controller(quick, quick, 0.0, 1);
    controller.setPointA(100);
    controller.setPointB(200);
    // Sample 0 is taken at once at t = 0, and the next is due at 10 ms.
    controller.startMeasurement(0.0, 10, 0.010);
    EXPECT_EQ(controller.takeSamples(), (std::vector<SamplePair>{{0, 0}}));
    EXPECT_TRUE(controller.sampling());
    EXPECT_DOUBLE_EQ(controller.nextSampleTime(), 0.010);

    // Samples 1 to 4 are due by 45 ms; 5 is not, so the set-points applied then reach it.
    controller.setPointA(30);
    controller.apply(0.045);
    // Advancing to 60 ms yields samples 1 to 6. Samples 1 to 4 (10 to 40 ms) come before the 45 ms
    // apply and show 100. Samples 5 and 6 (50 and 60 ms) show the new A of 30.
    controller.advanceTo(0.060);
    EXPECT_EQ(controller.takeSamples(),
              (std::vector<SamplePair>{{100, 200}, {100, 200}, {100, 200}, {100, 200}, {30, 200}, {30, 200}}));
    // Finishing takes the remaining samples 7, 8 and 9, so the model time ends at 9 * 0.010 =
    // 0.090.
    controller.finishMeasurement();
    EXPECT_EQ(controller.takeSamples().size(), 3u);
    EXPECT_FALSE(controller.sampling());
    EXPECT_DOUBLE_EQ(controller.modelTime(), 0.090);
}

TEST(Controller, NoiseIsReproducibleForASeed)
{
    // Each call builds a fresh controller, so equal seeds must give identical sequences.
    auto run = [](double sigma, std::uint64_t seed) {
        Controller controller(motorsim::DefaultMotorA, motorsim::DefaultMotorB, sigma, seed);
        controller.setPointA(100);
        controller.setPointB(150);
        return controller.measure(0.0, 100, 0.010);
    };
    const auto clean = run(0.0, 7);
    const auto noisy = run(2.0, 7);
    EXPECT_EQ(noisy, run(2.0, 7));
    EXPECT_NE(noisy, run(2.0, 8));
    EXPECT_NE(noisy, clean);
    for (std::size_t i = 0; i < clean.size(); ++i) {
        // A tolerance of 12 counts is six times the sigma of 2.
        EXPECT_NEAR(noisy[i].a, clean[i].a, 12) << i; // 6 sigma
        EXPECT_NEAR(noisy[i].b, clean[i].b, 12) << i;
    }
}
