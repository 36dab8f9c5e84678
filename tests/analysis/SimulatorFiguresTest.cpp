#include "analysis/StepFigures.h"
#include "SimulatorMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

// A measurement from rest at set-point 150 on both motors, as motor-sim sends it (no noise,
// samples 10 ms apart).
MeasurementFigures simulatorFigures()
{
    return measurementFigures(simulatorMeasurement(150, 150));
}

// Within a point of the analytic overshoot: the sampled peak misses the continuous one by at most
// w^2 / 8 of the overshoot (w = 0.25 rad a sample, 0.3 points), the byte rounding of peak and end
// by 1/150 of the step (0.7 points).
TEST(SimulatorFigures, MotorAOvershootsAsItsDampingSays)
{
    const motorsim::MotorParams a = motorsim::DefaultMotorA;
    const double damped = std::sqrt(1.0 - a.zeta * a.zeta);
    const double analytic = 100.0 * std::exp(-pi * a.zeta / damped);
    const double peakTime = pi / (damped / a.tau) / 0.010; // in samples

    const StepFigures f = simulatorFigures().a;
    EXPECT_EQ(f.initialValue, 0);
    ASSERT_TRUE(f.shape);
    EXPECT_NEAR(f.shape->overshoot, analytic, 1.0);
    // The rounding can tie the peak with the sample before it.
    EXPECT_NEAR(f.shape->peakSample, peakTime, 1.0);
}

TEST(SimulatorFigures, MotorBDoesNotOvershoot)
{
    const StepFigures f = simulatorFigures().b;
    EXPECT_EQ(f.initialValue, 0);
    ASSERT_TRUE(f.shape);
    EXPECT_EQ(f.shape->overshoot, 0.0);
    // B is still short of 150 at the last drawn sample, so the peak is the final value.
    EXPECT_EQ(f.shape->peak, f.finalValue);
}

} // namespace
