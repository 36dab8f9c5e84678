#include "analysis/Identification.h"
#include "SimulatorMeasurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using M = IdentificationMethod;
using std::numbers::pi;

constexpr int Samples = 80;

// Unit step responses of the three plants, as the textbooks write them.
double fopdt(double t, double T, double L)
{
    return t <= L ? 0.0 : 1.0 - std::exp(-(t - L) / T);
}

double thirdOrder(double t, double T)
{
    const double x = t / T;
    return t <= 0.0 ? 0.0 : 1.0 - std::exp(-x) * (1.0 + x + x * x / 2.0);
}

double underdamped(double t, double zeta, double wn, double L)
{
    if (t <= L)
        return 0.0;
    const double u = t - L;
    const double root = std::sqrt(1.0 - zeta * zeta);
    return 1.0 - std::exp(-zeta * wn * u) * (std::cos(wn * root * u) + zeta / root * std::sin(wn * root * u));
}

struct Plant {
    std::string name;
    std::function<double(double)> unit;
    bool secondOrder; // the model it should be identified as
};

struct Placement {
    std::string name;
    double y0;
    double k;
};

// The curve as a formula of continuous time, and its samples.
struct Curve {
    std::function<double(double)> f;
    std::vector<double> samples;
};

Curve makeCurve(const Plant &plant, const Placement &at)
{
    Curve c;
    c.f = [unit = plant.unit, at](double t) { return at.y0 + at.k * unit(t); };
    for (int k = 0; k < Samples; ++k)
        c.samples.push_back(c.f(k));
    return c;
}

// The first time the exact curve travels p of the way from the first sample to the last.
double exactCrossing(const Curve &c, double p)
{
    const double y0 = c.samples.front();
    const double yf = c.samples.back();
    const double dir = yf > y0 ? 1.0 : -1.0;
    const double level = p * std::abs(yf - y0);
    auto travel = [&](double t) { return dir * (c.f(t) - y0); };
    double lo = 0.0;
    double hi = 0.0;
    for (double t = 0.0; t <= Samples - 1; t += 1e-3) {
        if (travel(t) >= level) {
            hi = t;
            break;
        }
        lo = t;
    }
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (travel(mid) >= level ? hi : lo) = mid;
    }
    return hi;
}

// The inflection tangent of the exact curve: Tu and Tg.
std::pair<double, double> exactTangent(const Curve &c)
{
    const double y0 = c.samples.front();
    const double yf = c.samples.back();
    const double dir = yf > y0 ? 1.0 : -1.0;
    const double h = 1e-6;
    double best = 0.0;
    double at = 0.0;
    for (double t = 0.0; t < Samples - 1; t += 1e-3) {
        const double s = dir * (c.f(t + h) - c.f(t)) / h;
        if (s > best) {
            best = s;
            at = t;
        }
    }
    const double tu = at - dir * (c.f(at) - y0) / best;
    return {tu, std::abs(yf - y0) / best};
}

// Each crossing time is interpolated on a straight line between samples; on these curves that
// is within this many samples of the exact time.
constexpr double CrossingTolerance = 0.025;

class ExactCurves : public testing::TestWithParam<std::tuple<Plant, Placement>> {};

TEST_P(ExactCurves, EveryMethodReadsItsFormula)
{
    const auto &[plant, placement] = GetParam();
    const Curve c = makeCurve(plant, placement);
    const CurveIdentification id = identifyCurve(std::span<const double>(c.samples));
    const double step = c.samples.back() - c.samples.front();
    auto t = [&](double p) { return exactCrossing(c, p); };

    struct TwoPoint {
        M method;
        double T, L, coefficients; // the formula's values and the sum of its |coefficients|
    };
    const double smithT = 1.5 * (t(0.632) - t(0.283));
    const double broidaT = 5.5 * (t(0.40) - t(0.28));
    const double broidaL = 2.8 * t(0.28) - 1.8 * t(0.40);
    const std::vector<TwoPoint> twoPoint{
        {M::Smith, smithT, t(0.632) - smithT, 4.0},
        {M::SundaresanKrishnaswamy, 0.67 * (t(0.853) - t(0.353)), 1.3 * t(0.353) - 0.29 * t(0.853), 1.6},
        {M::Broida, broidaT, broidaL, 11.0},
    };
    for (const TwoPoint &row : twoPoint) {
        SCOPED_TRACE(static_cast<int>(row.method));
        const MethodValues &v = id[row.method];
        ASSERT_TRUE(v.timeConstant && v.deadTime && v.gain && v.rms);
        EXPECT_DOUBLE_EQ(*v.gain, step);
        EXPECT_NEAR(*v.timeConstant, row.T, row.coefficients * CrossingTolerance);
        EXPECT_NEAR(*v.deadTime, std::max(0.0, row.L), row.coefficients * CrossingTolerance);
    }
    EXPECT_EQ(id.has(IdentificationNote::BroidaOutOfRange), broidaL / broidaT >= 0.25);

    // The tangent: slopes from parabolas through samples are within 1 % of the exact slope here.
    const auto [tu, tg] = exactTangent(c);
    const MethodValues &kupf = id[M::Kupfmuller];
    ASSERT_TRUE(kupf.timeConstant && kupf.deadTime);
    EXPECT_NEAR(*kupf.timeConstant, tg, 0.01 * tg);
    EXPECT_NEAR(*kupf.deadTime, std::max(0.0, tu), 0.01 * tg);

    struct Lags {
        int n;
        double tuT, tgT, ratio;
    };
    const std::vector<Lags> table{
        {2, 0.2817, 2.7183, 0.1036}, {3, 0.8055, 3.6945, 0.2180}, {4, 1.4254, 4.4635, 0.3194},
        {5, 2.1002, 5.1186, 0.4103}, {6, 2.8113, 5.6991, 0.4933}, {7, 3.5489, 6.2258, 0.5700},
        {8, 4.3069, 6.7113, 0.6417}, {9, 5.0810, 7.1640, 0.7092}, {10, 5.8685, 7.5898, 0.7732}};
    const MethodValues &strejc = id[M::Strejc];
    ASSERT_TRUE(strejc.order && strejc.timeConstant && strejc.deadTime);
    if (tu / tg < 0.1036) {
        EXPECT_EQ(*strejc.order, 1);
    } else {
        const Lags *nearest = &table.front();
        for (const Lags &row : table)
            nearest = std::abs(row.ratio - tu / tg) < std::abs(nearest->ratio - tu / tg) ? &row : nearest;
        EXPECT_EQ(*strejc.order, nearest->n);
        EXPECT_NEAR(*strejc.timeConstant, tg / nearest->tgT, 0.01 * tg / nearest->tgT);
        // A dead time the formula puts below 0 is given as 0.
        EXPECT_NEAR(*strejc.deadTime, std::max(0.0, tu - nearest->tuT * tg / nearest->tgT), 0.02 * tg);
    }

    const MethodValues &os = id[M::OvershootPeak];
    if (plant.name == "second_order") {
        // Peak of the exact curve: tp = L + pi / wd, overshoot e^(-zeta pi / sqrt(1 - zeta^2)).
        const double zeta = 0.3, wn = 0.25, L = 2.0;
        const double tp = L + pi / (wn * std::sqrt(1.0 - zeta * zeta));
        ASSERT_TRUE(os.damping && os.naturalFrequency);
        EXPECT_NEAR(*os.damping, zeta, 0.003);
        EXPECT_NEAR(*os.naturalFrequency, pi / (tp * std::sqrt(1.0 - zeta * zeta)), 0.002);
    } else {
        EXPECT_FALSE(os.damping || os.naturalFrequency || os.rms);
    }

    // The fits recover their own plant exactly, and the rule picks it.
    ASSERT_TRUE(id.firstOrder && id.secondOrder && id.model);
    if (plant.name == "fopdt") {
        EXPECT_NEAR(id.firstOrder->timeConstant, 8.0, 1e-3);
        EXPECT_NEAR(id.firstOrder->deadTime, 3.0, 1e-3);
        EXPECT_NEAR(id.firstOrder->gain, placement.k, 1e-2);
        EXPECT_NEAR(id.firstOrder->initialValue, placement.y0, 1e-2);
        EXPECT_LT(*id[M::FirstOrderFit].rms, 1e-3);
    }
    if (plant.name == "second_order") {
        EXPECT_NEAR(id.secondOrder->damping, 0.3, 1e-4);
        EXPECT_NEAR(id.secondOrder->naturalFrequency, 0.25, 1e-4);
        EXPECT_NEAR(id.secondOrder->deadTime, 2.0, 1e-3);
        EXPECT_NEAR(id.secondOrder->gain, placement.k, 1e-2);
        EXPECT_LT(*id[M::SecondOrderFit].rms, 1e-3);
    }
    EXPECT_EQ(id.model->kind, plant.secondOrder ? ProcessModel::Kind::SecondOrder : ProcessModel::Kind::FirstOrder);
    // The chosen model, evaluated, lies on the curve it was fitted to.
    for (double time : {5.5, 12.25, 40.0})
        EXPECT_NEAR(id.model->at(time), c.f(time), plant.name == "third_order" ? 0.02 * std::abs(step) : 0.01);
    EXPECT_FALSE(id.has(IdentificationNote::Clipped));
    EXPECT_FALSE(id.has(IdentificationNote::Unsettled));
    EXPECT_FALSE(id.has(IdentificationNote::StepTooSmall));
}

INSTANTIATE_TEST_SUITE_P(
    Plants, ExactCurves,
    testing::Combine(testing::Values(Plant{"fopdt", [](double t) { return fopdt(t, 8.0, 3.0); }, false},
                                     Plant{"third_order", [](double t) { return thirdOrder(t, 6.0); }, true},
                                     Plant{"second_order", [](double t) { return underdamped(t, 0.3, 0.25, 2.0); },
                                           true}),
                     testing::Values(Placement{"rising_from_0", 0.0, 150.0}, Placement{"rising_from_40", 40.0, 150.0},
                                     Placement{"falling", 230.0, -150.0})),
    [](const auto &info) { return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name; });

TEST(Identification, ThirdOrderIsStrejcsThird)
{
    const Curve c = makeCurve({"third_order", [](double t) { return thirdOrder(t, 6.0); }, true}, {"", 0.0, 150.0});
    const CurveIdentification id = identifyCurve(std::span<const double>(c.samples));
    ASSERT_TRUE(id[M::Strejc].order);
    EXPECT_EQ(*id[M::Strejc].order, 3);
    EXPECT_NEAR(*id[M::Strejc].timeConstant, 6.0, 0.06);
    EXPECT_NEAR(*id[M::Strejc].deadTime, 0.0, 0.1);
    // Its own model fits the curve far better than a first order does.
    EXPECT_LT(*id[M::Strejc].rms, 0.2 * *id[M::FirstOrderFit].rms);
}

// Rounded to whole counts with Gaussian noise, seeded: the fits stay within these bounds, about
// five standard deviations of their spread over 200 seeds (T 0.049, L 0.036; zeta 0.0016,
// wn 0.0006, L 0.027).
TEST(Identification, NoisyBytesStayClose)
{
    std::mt19937 random(19);
    std::normal_distribution<double> noise(0.0, 1.0);
    auto bytes = [&](auto &&unit, double y0, double k) {
        std::vector<std::int32_t> v;
        for (int t = 0; t < Samples; ++t)
            v.push_back(
                static_cast<std::int32_t>(std::clamp(std::round(y0 + k * unit(t) + noise(random)), 0.0, 255.0)));
        return v;
    };
    for (int seed = 0; seed < 50; ++seed) {
        SCOPED_TRACE(seed);
        const auto first = identifyCurve(bytes([](double t) { return fopdt(t, 8.0, 3.0); }, 20.0, 200.0));
        ASSERT_TRUE(first.model);
        EXPECT_EQ(first.model->kind, ProcessModel::Kind::FirstOrder);
        EXPECT_NEAR(first.firstOrder->timeConstant, 8.0, 0.25);
        EXPECT_NEAR(first.firstOrder->deadTime, 3.0, 0.2);
        EXPECT_NEAR(*first[M::FirstOrderFit].rms, 1.04, 0.3); // noise and rounding: sqrt(1 + 1/12)

        const auto second = identifyCurve(bytes([](double t) { return underdamped(t, 0.3, 0.25, 2.0); }, 20.0, 160.0));
        ASSERT_TRUE(second.model);
        EXPECT_EQ(second.model->kind, ProcessModel::Kind::SecondOrder);
        EXPECT_NEAR(second.secondOrder->damping, 0.3, 0.008);
        EXPECT_NEAR(second.secondOrder->naturalFrequency, 0.25, 0.003);
        EXPECT_NEAR(second.secondOrder->deadTime, 2.0, 0.15);
    }
}

// Second orders whose fit used to stall: lightly damped with a dead time, ending in a trough that
// lies farther below the peak than the whole step (no overshoot reading then), and one whose
// damping was clamped at its bound on the way.
TEST(Identification, LightlyDampedSecondOrdersBehindADeadTime)
{
    struct Case {
        const char *name;
        double zeta, wn, L;
        Placement at;
    };
    const Case cases[] = {
        {"zeta 0.1, L 2.5", 0.1, 0.1, 2.5, {"", 20.0, 100.0}},
        {"zeta 0.1, L 9, falling", 0.1, 0.1, 9.0, {"", 200.0, -100.0}},
        {"zeta 0.2, L 9", 0.2, 0.1, 9.0, {"", 20.0, 100.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Curve curve = makeCurve({"", [&](double t) { return underdamped(t, c.zeta, c.wn, c.L); }, true}, c.at);
        const CurveIdentification id = identifyCurve(std::span<const double>(curve.samples));
        ASSERT_TRUE(id.secondOrder && id.model);
        EXPECT_NEAR(id.secondOrder->damping, c.zeta, 1e-4);
        EXPECT_NEAR(id.secondOrder->naturalFrequency, c.wn, 1e-4);
        EXPECT_NEAR(id.secondOrder->deadTime, c.L, 1e-3);
        EXPECT_NEAR(id.secondOrder->gain, c.at.k, 1e-2);
        EXPECT_LT(*id[M::SecondOrderFit].rms, 1e-3);
        EXPECT_EQ(id.model->kind, ProcessModel::Kind::SecondOrder);
        // An overshoot reading, where there is one, is a damping the formula can give.
        if (const auto zeta = id[M::OvershootPeak].damping) {
            EXPECT_GT(*zeta, 0.0);
            EXPECT_LT(*zeta, 1.0);
        }
    }
}

// Small noisy steps behind a long dead time: the noise moves the two-point estimates' crossings
// far from the plant's, so a fit started only from them stalls at another dead time. The fit is
// the least-squares optimum, so it is at least as close to the samples as the plant that made
// them.
TEST(Identification, SmallNoisyStepsFitAtLeastAsWellAsTheirPlant)
{
    constexpr double L = 25.6, y0 = 120.0, k = 20.0;
    std::mt19937 random(16);
    std::normal_distribution<double> noise(0.0, 3.0);
    for (int seed = 0; seed < 60; ++seed) {
        SCOPED_TRACE(seed);
        const double T = std::array{2.0, 8.0, 16.0}[std::size_t(seed % 3)];
        std::vector<double> y;
        for (int t = 0; t < Samples; ++t)
            y.push_back(std::round(y0 + k * fopdt(t, T, L) + noise(random)));
        double plant = 0.0;
        for (int t = 0; t < Samples; ++t)
            plant += std::pow(y[std::size_t(t)] - (y0 + k * fopdt(t, T, L)), 2);
        plant = std::sqrt(plant / Samples);
        const CurveIdentification id = identifyCurve(std::span<const double>(y));
        if (id.has(IdentificationNote::StepTooSmall))
            continue; // the noise took the step away
        ASSERT_TRUE(id[M::FirstOrderFit].rms);
        EXPECT_LE(*id[M::FirstOrderFit].rms, plant);
    }
}

// The fit's overshoot rule and the reading's threshold are one: the damping whose overshoot is
// the threshold, by zeta = -ln Mp / sqrt(pi^2 + ln^2 Mp).
TEST(Identification, OvershootDampingIsTheThresholdsDamping)
{
    const double lnMp = std::log(identification::OvershootThreshold / 100.0);
    EXPECT_NEAR(identification::OvershootDamping, -lnMp / std::sqrt(pi * pi + lnMp * lnMp), 1e-4);
    const double zeta = identification::OvershootDamping;
    EXPECT_NEAR(100.0 * std::exp(-pi * zeta / std::sqrt(1.0 - zeta * zeta)), identification::OvershootThreshold, 1e-3);
}

// Settled curves with noise keep quiet however the noise falls on their last tenth; curves still
// drifting or ringing are noted through the same noise.
TEST(Identification, UnsettledIsDriftBeyondTheNoise)
{
    struct Case {
        std::string name;
        std::function<double(double)> curve;
        double sigma;
        bool unsettled;
    };
    const std::vector<Case> cases{
        {"first order settled, noise 1", [](double t) { return 20.0 + 100.0 * fopdt(t, 4.0, 3.0); }, 1.0, false},
        {"second order settled, noise 1", [](double t) { return 20.0 + 100.0 * underdamped(t, 0.5, 0.3, 2.0); }, 1.0,
         false},
        {"small step settled, noise 1", [](double t) { return 120.0 + 20.0 * fopdt(t, 4.0, 3.0); }, 1.0, false},
        {"falling settled, noise 3", [](double t) { return 230.0 - 200.0 * fopdt(t, 6.0, 0.0); }, 3.0, false},
        {"still rising, rounded", [](double t) { return 20.0 + 200.0 * fopdt(t, 60.0, 3.0); }, 0.0, true},
        {"still rising steadily, noise 1", [](double t) { return 20.0 + 2.5 * t; }, 1.0, true},
        {"still falling steadily, noise 3", [](double t) { return 250.0 - 4.0 * std::max(t - 20.0, 0.0); }, 3.0, true},
        {"still ringing, noise 1", [](double t) { return 60.0 + 100.0 * underdamped(t, 0.05, 0.25, 0.0); }, 1.0, true},
    };
    std::mt19937 random(17);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::normal_distribution<double> noise(0.0, 1.0);
        int noted = 0;
        for (int seed = 0; seed < 40; ++seed) {
            std::vector<std::int32_t> y;
            for (int t = 0; t < Samples; ++t)
                y.push_back(static_cast<std::int32_t>(
                    std::clamp(std::round(c.curve(t) + c.sigma * noise(random)), 0.0, 255.0)));
            noted += identifyCurve(std::span<const std::int32_t>(y)).has(IdentificationNote::Unsettled);
        }
        EXPECT_EQ(noted, c.unsettled ? 40 : 0);
    }
}

TEST(Identification, NoStepNoValues)
{
    const std::vector<std::vector<std::int32_t>> curves{
        {},
        {100},
        std::vector<std::int32_t>(80, 0),
        std::vector<std::int32_t>(80, 255),
        {100, 101, 100, 101, 101}, // a step of one count
        {0, 50, 255, 120, 1},      // moves, but ends where it was but a count
    };
    for (const auto &curve : curves) {
        const CurveIdentification id = identifyCurve(std::span<const std::int32_t>(curve));
        EXPECT_EQ(id.notes, std::vector{IdentificationNote::StepTooSmall});
        EXPECT_FALSE(id.model || id.firstOrder || id.secondOrder);
        for (M m : AllIdentificationMethods) {
            const MethodValues &v = id[m];
            EXPECT_FALSE(v.gain || v.timeConstant || v.deadTime || v.order || v.damping || v.naturalFrequency || v.rms);
        }
    }
}

TEST(Identification, ShortCurveHasNoFit)
{
    const std::vector<std::int32_t> curve{0, 40, 70, 90, 100};
    const CurveIdentification id = identifyCurve(std::span<const std::int32_t>(curve));
    EXPECT_TRUE(id.has(IdentificationNote::TooFewSamples));
    EXPECT_FALSE(id.model || id.firstOrder || id.secondOrder);
    EXPECT_TRUE(id[M::Smith].timeConstant);
}

TEST(Identification, Notes)
{
    auto curve = [](auto &&value) {
        std::vector<std::int32_t> v;
        for (int t = 0; t < Samples; ++t)
            v.push_back(static_cast<std::int32_t>(std::clamp(std::round(value(t)), 0.0, 255.0)));
        return v;
    };
    struct Case {
        std::string name;
        std::vector<std::int32_t> samples;
        bool clipped;
        bool unsettled;
    };
    const std::vector<Case> cases{
        {"rising from rest at 0", curve([](double t) { return 200.0 * fopdt(t, 8.0, 3.0); }), false, false},
        {"held at 255", curve([](double t) { return 20.0 + 300.0 * underdamped(t, 0.3, 0.25, 0.0); }), true, false},
        {"falling onto 0", curve([](double t) { return 200.0 - 200.0 * fopdt(t, 8.0, 3.0); }), true, false},
        {"undershooting 0", curve([](double t) { return 150.0 - 140.0 * underdamped(t, 0.3, 0.25, 0.0); }), true,
         false},
        {"still rising", curve([](double t) { return 20.0 + 200.0 * fopdt(t, 40.0, 3.0); }), false, true},
        {"still ringing", curve([](double t) { return 20.0 + 100.0 * underdamped(t, 0.05, 0.25, 0.0); }), false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CurveIdentification id = identifyCurve(std::span<const std::int32_t>(c.samples));
        EXPECT_EQ(id.has(IdentificationNote::Clipped), c.clipped);
        EXPECT_EQ(id.has(IdentificationNote::Unsettled), c.unsettled);
        EXPECT_TRUE(id.model); // a note warns; it does not take the model away
    }
}

// The overdamped second order 1 / ((T1 s + 1)(T2 s + 1)) behind a dead time, as the textbooks
// write its unit step response for T1 != T2.
double twoLagStep(double t, double T1, double T2, double L)
{
    if (t <= L)
        return 0.0;
    const double u = t - L;
    return 1.0 - (T1 * std::exp(-u / T1) - T2 * std::exp(-u / T2)) / (T1 - T2);
}

// The two lags of a second-order model with zeta >= 1: (zeta +- sqrt(zeta^2 - 1)) / wn.
std::pair<double, double> lagsOf(const ProcessModel &m)
{
    const double root = std::sqrt(std::max(0.0, m.damping * m.damping - 1.0));
    return {(m.damping + root) / m.naturalFrequency, (m.damping - root) / m.naturalFrequency};
}

// Exact curves of two lags are found by them. The model holds the plant and the samples are
// exact, so what is left is the search's stopping rule: the lags within 0.5 % (the shorter within
// 2 % where it is a tenth of the longer or less, and changes the curve by little more than that),
// the dead time within 0.02 samples and the gain within 0.2 %.
TEST(Identification, OverdampedSecondOrdersAreFoundByTheirTwoLags)
{
    struct Case {
        const char *name;
        double y0, K, T1, T2, L;
    };
    for (const Case &c : {
             Case{"K 100, T1 8, T2 2, L 3", 20.0, 100.0, 8.0, 2.0, 3.0},
             Case{"K 50, T1 5, T2 0.3, L 3", 40.0, 50.0, 5.0, 0.3, 3.0},
             Case{"falling, K -150, T1 12, T2 4, L 0.4", 220.0, -150.0, 12.0, 4.0, 0.4},
             Case{"fast, K 100, T1 1.5, T2 0.5, L 2.3", 20.0, 100.0, 1.5, 0.5, 2.3},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<double> y;
        for (int k = 0; k < Samples; ++k)
            y.push_back(c.y0 + c.K * twoLagStep(k, c.T1, c.T2, c.L));
        const CurveIdentification id = identifyCurve(std::span<const double>(y));
        ASSERT_TRUE(id.secondOrder);
        const auto [T1, T2] = lagsOf(*id.secondOrder);
        EXPECT_NEAR(T1, c.T1, 0.005 * c.T1);
        EXPECT_NEAR(T2, c.T2, (c.T2 <= 0.1 * c.T1 ? 0.02 : 0.005) * c.T2);
        EXPECT_NEAR(id.secondOrder->deadTime, c.L, 0.02);
        EXPECT_NEAR(id.secondOrder->gain, c.K, 0.002 * std::abs(c.K));
        EXPECT_TRUE(id[M::SecondOrderFit].damping);
        EXPECT_TRUE(id[M::SecondOrderFit].naturalFrequency);
        EXPECT_FALSE(id.has(IdentificationNote::FitAtBound));
    }
}

// A first order is a second order whose shorter lag is nothing: its second-order fit is an
// overdamped model that lies on the curve (within a hundredth of a count) with the first order's
// lag, a second lag far shorter and its zeta and wn given, not a wn run to a bound; down to a lag
// of half a sample. So short a second lag is told from a dead time of the same length by the first
// sample past the dead time alone: what the samples fix is the sum of the two, and the lag itself
// only as under a fifth of the first.
TEST(Identification, FirstOrdersSecondOrderFitIsOverdamped)
{
    struct Case {
        const char *name;
        double T, L;
    };
    for (const Case &c : {Case{"T 8, L 3", 8.0, 3.0}, Case{"T 0.5, L 2.3", 0.5, 2.3}, Case{"T 0.5, L 0", 0.5, 0.0}}) {
        SCOPED_TRACE(c.name);
        std::vector<double> y;
        for (int k = 0; k < Samples; ++k)
            y.push_back(20.0 + 100.0 * fopdt(k, c.T, c.L));
        const CurveIdentification id = identifyCurve(std::span<const double>(y));
        ASSERT_TRUE(id.secondOrder);
        const auto [T1, T2] = lagsOf(*id.secondOrder);
        EXPECT_NEAR(T1, c.T, 0.01 * c.T);
        EXPECT_LT(T2, 0.2 * c.T);
        EXPECT_NEAR(id.secondOrder->deadTime + T2, c.L, 0.02);
        EXPECT_LT(*id[M::SecondOrderFit].rms, 0.01);
        EXPECT_TRUE(id[M::SecondOrderFit].damping);
        EXPECT_TRUE(id[M::SecondOrderFit].naturalFrequency);
        EXPECT_FALSE(id.has(IdentificationNote::FitAtBound));
        ASSERT_TRUE(id.model);
        EXPECT_EQ(id.model->kind, ProcessModel::Kind::FirstOrder);
    }
}

// motor-sim's motors from rest to set-point 150, 10 ms a sample, as it sends them.
MeasurementIdentification simulatorIdentification()
{
    return identifyMeasurement(simulatorMeasurement(150, 150));
}

TEST(Identification, RecoversTheSimulatorsMotors)
{
    const MeasurementIdentification id = simulatorIdentification();
    const double a = motorsim::DefaultMotorA.zeta;
    const double wa = 0.010 / motorsim::DefaultMotorA.tau; // rad per sample
    ASSERT_TRUE(id.a.model);
    EXPECT_EQ(id.a.model->kind, ProcessModel::Kind::SecondOrder);
    EXPECT_NEAR(id.a.model->damping, a, 0.02 * a);
    EXPECT_NEAR(id.a.model->naturalFrequency, wa, 0.02 * wa);
    EXPECT_NEAR(id.a.model->gain, 150.0 * motorsim::DefaultMotorA.gain, 1.5);
    EXPECT_LT(id.a.model->deadTime, 0.2);

    // B is overdamped and still 2 % short at the last drawn sample: its fit finds it so all
    // the same.
    const double b = motorsim::DefaultMotorB.zeta;
    const double wb = 0.010 / motorsim::DefaultMotorB.tau;
    ASSERT_TRUE(id.b.secondOrder);
    EXPECT_NEAR(id.b.secondOrder->damping, b, 0.05 * b);
    EXPECT_NEAR(id.b.secondOrder->naturalFrequency, wb, 0.05 * wb);
}

} // namespace
