#include "analysis/StepFigures.h"
#include "motor-sim/MotorModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// from + (to - from)(1 - e^(-k/tau)) at k = 0 .. n-1.
double firstOrderAt(double from, double to, double tau, double k)
{
    return from + (to - from) * (1.0 - std::exp(-k / tau));
}

std::vector<double> firstOrderSamples(double from, double to, double tau, int n)
{
    std::vector<double> y;
    for (int k = 0; k < n; ++k)
        y.push_back(firstOrderAt(from, to, tau, k));
    return y;
}

// The unit step response of y'' + 2 zeta w y' + w^2 y = w^2 u, with w chosen so that it rings
// at omegaD radians a sample: 1 - e^(-zeta w k) / sqrt(1 - zeta^2) * sin(omegaD k + acos zeta).
std::vector<double> secondOrderSamples(double from, double to, double zeta, double omegaD, int n)
{
    const double damped = std::sqrt(1.0 - zeta * zeta);
    const double w = omegaD / damped;
    std::vector<double> y;
    for (int k = 0; k < n; ++k) {
        const double unit = 1.0 - std::exp(-zeta * w * k) / damped * std::sin(omegaD * k + std::acos(zeta));
        y.push_back(from + (to - from) * unit);
    }
    return y;
}

std::vector<double> constant(int n, double value)
{
    return std::vector<double>(static_cast<std::size_t>(n), value);
}

std::vector<double> with(std::vector<double> y, std::size_t k, double value)
{
    y[k] = value;
    return y;
}

double overshootOfDamping(double zeta)
{
    return 100.0 * std::exp(-pi * zeta / std::sqrt(1.0 - zeta * zeta));
}

struct Expected {
    std::optional<double> rise;
    double overshoot;
    double peak;
    std::optional<int> peakSample; // a smooth curve's last samples tie for its peak
    std::optional<double> settling;
};

struct ExactCase {
    const char *name;
    std::vector<double> samples;
    double initial;
    double final;
    std::optional<Expected> shape; // empty: no figures
    double timeTolerance;          // samples, for each interpolated crossing
};

constexpr double Exact = 1e-9;

// A chord between two samples of e^(-t/tau) misses the curve's crossing of a level by at most
// e^(1/tau) / (8 tau) samples: the sag of a chord over one sample is |f''| / 8, the curve's
// slope against its curvature is tau, and both change by e^(1/tau) within the sample.
double chordError(double tau)
{
    return std::exp(1.0 / tau) / (8.0 * tau);
}

// Ringing at pi/12 a sample puts the continuous peak exactly on sample 12.
const double Ringing = pi / 12.0;
const double Os03 = overshootOfDamping(0.3); // 37.2 %

std::vector<ExactCase> exactCases()
{
    std::vector<double> ramp;
    for (int k = 0; k <= 100; ++k)
        ramp.push_back(10.0 + k);
    std::vector<double> lateExcursion = with(constant(80, 150.0), 0, 0.0);
    lateExcursion[60] = 160.0;

    // Long tails: the last sample is the final value to within 1e-12 of a count.
    return {
        {"FirstOrderRising", firstOrderSamples(20, 170, 8.0, 240), 20, 170,
         Expected{8.0 * std::log(9.0), 0.0, 170, std::nullopt, 8.0 * std::log(50.0)}, chordError(8.0)},
        {"FirstOrderFalling", firstOrderSamples(230, 30, 5.0, 240), 230, 30,
         Expected{5.0 * std::log(9.0), 0.0, 30, std::nullopt, 5.0 * std::log(50.0)}, chordError(5.0)},
        {"SecondOrderRisingOvershoots", secondOrderSamples(0, 150, 0.3, Ringing, 400), 0, 150,
         Expected{std::nullopt, Os03, 150 + 150 * Os03 / 100, 12, std::nullopt}, Exact},
        {"SecondOrderFallingUndershootsItsEnd", secondOrderSamples(200, 50, 0.3, Ringing, 400), 200, 50,
         Expected{std::nullopt, Os03, 50 - 150 * Os03 / 100, 12, std::nullopt}, Exact},
        // Straight lines are what the interpolation assumes, so these are exact.
        {"LinearRampFromTenToNinetyPercent", ramp, 10, 110, Expected{90.0 - 10.0, 0.0, 110, 100, 98.0}, Exact},
        {"StepInTheLastSample", with(constant(80, 0.0), 79, 150.0), 0, 150,
         Expected{0.8, 0.0, 150, 79, 78 + 147.0 / 150.0}, Exact},
        {"FallAfterTheFirstSample", with(constant(80, 0.0), 0, 150.0), 150, 0,
         Expected{0.8, 0.0, 0, 1, (150.0 - 3.0) / 150.0}, Exact},
        {"PeakPlateauCountsFromItsFirstSample",
         {0, 100, 180, 180, 150, 150},
         0,
         150,
         Expected{(1 + 35.0 / 80.0) - 0.15, 20.0, 180, 2, 3 + 27.0 / 30.0},
         Exact},
        {"LateExcursionRestartsSettling", lateExcursion, 0, 150, Expected{0.8, 100.0 / 15.0, 160, 60, 60 + 7.0 / 10.0},
         Exact},
        // Back on the edge after being inside: it never left the band.
        {"SamplesOnTheBandEdgeAreInside",
         {0, 147, 150, 147, 150},
         0,
         150,
         Expected{(135.0 - 15.0) / 147.0, 0.0, 150, 2, 1.0},
         Exact},
        {"StepOfTwoHasFigures", {5, 5, 7, 7, 7}, 5, 7, Expected{1.9 - 1.1, 0.0, 7, 2, 1 + 1.96 / 2.0}, Exact},
        {"FlatLine", constant(80, 100.0), 100, 100, std::nullopt, Exact},
        {"StepOfOne", {0, 0, 1, 1}, 0, 1, std::nullopt, Exact},
        {"FallJustUnderTwo", {4.99, 4.99, 3, 3}, 4.99, 3, std::nullopt, Exact},
        {"SpikeOnAFlatLine", with(constant(80, 40.0), 30, 255.0), 40, 40, std::nullopt, Exact},
        {"OneSample", {42}, 42, 42, std::nullopt, Exact},
        {"NoSamples", {}, 0, 0, std::nullopt, Exact},
        {"NotANumberInside", {0, std::numeric_limits<double>::quiet_NaN(), 150}, 0, 150, std::nullopt, Exact},
        {"InfiniteEnd",
         {0, 75, std::numeric_limits<double>::infinity()},
         0,
         std::numeric_limits<double>::infinity(),
         std::nullopt,
         Exact},
    };
}

void PrintTo(const ExactCase &c, std::ostream *os)
{
    *os << c.name;
}

// Equal, or within Exact of each other: an infinite end is expected as it is.
::testing::AssertionResult matches(double actual, double expected)
{
    if (actual == expected || std::abs(actual - expected) <= Exact)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " where " << expected << " was expected";
}

class StepFiguresCases : public ::testing::TestWithParam<ExactCase> {};

TEST_P(StepFiguresCases, FiguresFromTheirDefinitions)
{
    const ExactCase &c = GetParam();
    const StepFigures f = stepFigures(c.samples);
    EXPECT_TRUE(matches(f.initialValue, c.initial)) << "initial value";
    EXPECT_TRUE(matches(f.finalValue, c.final)) << "final value";
    ASSERT_EQ(f.shape.has_value(), c.shape.has_value());
    if (!c.shape)
        return;
    const StepShape &s = *f.shape;
    const Expected &e = *c.shape;
    if (e.rise) {
        EXPECT_NEAR(s.riseTime, *e.rise, 2 * c.timeTolerance) << "rise";
    }
    EXPECT_NEAR(s.overshoot, e.overshoot, Exact) << "overshoot";
    EXPECT_NEAR(s.peak, e.peak, Exact) << "peak";
    if (e.peakSample) {
        EXPECT_EQ(s.peakSample, *e.peakSample);
    }
    if (e.settling) {
        EXPECT_NEAR(s.settlingTime, *e.settling, c.timeTolerance) << "settling";
    }
}

INSTANTIATE_TEST_SUITE_P(Responses, StepFiguresCases, ::testing::ValuesIn(exactCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// Where the figures of the first-order step from -> to can lie when every sample is within
// sampleOff of the clean curve and the first and last within endsOff of from and to; reasoned
// from the definitions, with the clean curve, not from the code.
struct Range {
    double low;
    double high;
};

struct Bounds {
    Range rise;
    Range settling; // low excluded
    double overshootMax;
};

Bounds firstOrderBounds(double from, double to, double tau, int n, double sampleOff, double endsOff)
{
    const double a = std::abs(to - from);
    const double off = sampleOff + endsOff; // a level moves with the ends, a sample on its own
    // When the clean curve has covered x counts of the step.
    auto at = [&](double x) { return -tau * std::log(1.0 - x / a); };
    // A chord lies below the concave curve, by at most its curvature / 8 near the level x.
    auto sag = [&](double x) { return (a - x) * std::exp(1.0 / tau) / (8.0 * tau * tau); };
    auto reach = [&](double fraction) {
        const double x = fraction * a;
        return Range{at(x - off), at(x + off + sag(x - off))};
    };
    const Range r10 = reach(0.1);
    const Range r90 = reach(0.9);

    // |y_k - yf| is within off of the clean distance a e^(-k/tau); the band moves with the ends.
    const double bandLow = 0.02 * (a - 2 * endsOff);
    const double bandHigh = 0.02 * (a + 2 * endsOff);
    int lastSurelyOutside = 0;
    int firstSurelyInside = n - 1;
    for (int k = n - 1; k >= 0; --k) {
        const double distance = a * std::exp(-k / tau);
        if (distance - off > bandHigh)
            lastSurelyOutside = std::max(lastSurelyOutside, k);
        if (distance + off <= bandLow)
            firstSurelyInside = k;
    }
    return {{r90.low - r10.high, r90.high - r10.low},
            {static_cast<double>(lastSurelyOutside), static_cast<double>(firstSurelyInside)},
            100.0 * off / (a - 2 * endsOff)};
}

void expectWithin(const std::vector<double> &y, double from, double to, double tau)
{
    double sampleOff = 0.0;
    for (std::size_t k = 0; k < y.size(); ++k)
        sampleOff = std::max(sampleOff, std::abs(y[k] - firstOrderAt(from, to, tau, static_cast<double>(k))));
    const double endsOff = std::max(std::abs(y.front() - from), std::abs(y.back() - to));
    const Bounds b = firstOrderBounds(from, to, tau, static_cast<int>(y.size()), sampleOff, endsOff);

    const StepFigures f = stepFigures(y);
    ASSERT_TRUE(f.shape);
    EXPECT_GE(f.shape->riseTime, b.rise.low);
    EXPECT_LE(f.shape->riseTime, b.rise.high);
    EXPECT_GE(f.shape->overshoot, 0.0);
    EXPECT_LE(f.shape->overshoot, b.overshootMax);
    EXPECT_GT(f.shape->settlingTime, b.settling.low);
    EXPECT_LE(f.shape->settlingTime, b.settling.high);
}

// 80 samples rounded to bytes as the simulator sends them: each is within half a count, the ends
// exact. Clean rise 8 ln 9 = 17.6 and settling 8 ln 50 = 31.3; the bounds are 17.3-17.9 and
// 30-33, the band being 3 counts on a slope of 0.4 counts a sample.
TEST(StepFiguresOfSamples, ByteRoundedFirstOrder)
{
    std::vector<double> y;
    for (int k = 0; k < SampleStore::PairsShown; ++k)
        y.push_back(motorsim::toSample(firstOrderAt(0, 150, 8.0, k)));
    expectWithin(y, 0, 150, 8.0);
}

// A count of noise either way on byte samples, ends included: rise stays within 16.2-19.2 of
// the clean 17.6 and overshoot under 1.7 %; settling moves most (26-47), as the noise is a third
// of the 3-count band.
TEST(StepFiguresOfSamples, NoiseOfOneCountOnAHundredFiftyCountStep)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> noise(-1, 1);
        std::vector<double> y;
        for (int k = 0; k < SampleStore::PairsShown; ++k)
            y.push_back(motorsim::toSample(firstOrderAt(50, 200, 8.0, k) + noise(random)));
        expectWithin(y, 50, 200, 8.0);
    }
}

TEST(StepFiguresOfAMeasurement, OnlyTheDrawnSamplesCount)
{
    SampleStore store;
    for (int k = 0; k < SampleStore::Capacity; ++k) {
        // Stepped at sample 10; the records past the drawn ones went back to 0.
        store.SamplesA[static_cast<std::size_t>(k)] = k >= 10 && k < SampleStore::PairsShown ? 150 : 0;
        store.SamplesB[static_cast<std::size_t>(k)] = k < SampleStore::PairsShown ? 90 : 250;
    }
    store.SampleCount = SampleStore::Capacity;
    const MeasurementFigures figures = measurementFigures(Measurement(store, std::nullopt, "test"));
    const StepFigures &a = figures.a;
    EXPECT_EQ(a.initialValue, 0);
    EXPECT_EQ(a.finalValue, 150);
    ASSERT_TRUE(a.shape);
    EXPECT_NEAR(a.shape->riseTime, 0.8, Exact);
    EXPECT_EQ(a.shape->peakSample, 10);
    EXPECT_NEAR(a.shape->settlingTime, 9 + 147.0 / 150.0, Exact);

    const StepFigures &b = figures.b;
    EXPECT_EQ(b.finalValue, 90);
    EXPECT_FALSE(b.shape);
}

} // namespace
