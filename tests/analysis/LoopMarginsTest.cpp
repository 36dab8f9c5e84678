#include "analysis/LoopMargins.h"
#include "analysis/TuningRules.h"
#include "ProcessModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;

constexpr double Degree = pi / 180.0;

// SIMC's PI with tauC = theta on a first-order plant with T <= 8 theta cancels the lag: the loop is
// e^(-theta s) / (2 theta s), whose margins follow from it alone: the phase -90 deg - w theta is
// -180 deg at w = pi / (2 theta), where |L| = 1/pi; |L| = 1 at wc = 1/(2 theta), PM = 90 deg - 0.5 rad.
TEST(LoopMargins, SimcLoopIsDelayOverIntegrator)
{
    struct Case {
        double K, T, L, h; // theta = L + h/2
    };
    for (const Case &c : std::vector<Case>{{1.0, 4.0, 0.5, 1.0}, {2.5, 24.0, 2.0, 2.0}, {0.3, 1.0, 0.125, 0.0}}) {
        const double theta = c.L + c.h / 2.0;
        SCOPED_TRACE(theta);
        const ProcessModel m = firstOrder(c.K, c.T, c.L);
        const Tuning t = tune(TuningRule::Simc, ControllerType::PI, {m, std::nullopt}, {c.h, std::nullopt});
        ASSERT_TRUE(t.gains);
        const LoopMargins lm = loopMargins(pidLoop(m, *t.gains, c.h), pidLoopRange(m, *t.gains, c.h));
        ASSERT_TRUE(lm.gainMargin && lm.phaseMargin && lm.crossover && lm.delayMargin);
        EXPECT_NEAR(*lm.gainMargin, pi, 1e-9);
        EXPECT_NEAR(*lm.phaseCrossover, pi / (2.0 * theta), 1e-9 / theta);
        EXPECT_NEAR(*lm.phaseMargin / Degree, 61.352, 1e-3);
        EXPECT_NEAR(*lm.crossover, 1.0 / (2.0 * theta), 1e-9 / theta);
        EXPECT_NEAR(*lm.delayMargin, 2.1416 * theta, 1e-4 * theta);
        EXPECT_NEAR(lm.maxSensitivity, 1.590, 1e-3);
    }
}

// 25 / (s^3 + 10 s^2 + 10 s + 10), a textbook loop with published margins. Its phase is summed over
// its poles p, each -arg(jw - p), which lies within (-90, 90) degrees for a stable pole: no wrap.
struct RationalLoop {
    std::vector<std::complex<double>> poles;

    RationalLoop()
    {
        // The real root by bisection, then the quadratic left over.
        auto cubic = [](double s) { return ((s + 10.0) * s + 10.0) * s + 10.0; };
        double lo = -10.0, hi = -1.0;
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            (cubic(mid) < 0.0 ? lo : hi) = mid;
        }
        const double r = 0.5 * (lo + hi);
        // s^3 + 10 s^2 + 10 s + 10 = (s - r)(s^2 + b s + c)
        const double b = 10.0 + r, c = 10.0 + r * b;
        const std::complex<double> root = std::sqrt(std::complex<double>(b * b - 4.0 * c));
        poles = {r, (-b + root) / 2.0, (-b - root) / 2.0};
    }

    LoopPoint operator()(double w) const
    {
        const std::complex<double> jw(0.0, w);
        LoopPoint l{25.0, 0.0};
        for (const auto &p : poles) {
            l.magnitude /= std::abs(jw - p);
            l.phase -= std::arg(jw - p);
        }
        return l;
    }
};

TEST(LoopMargins, RationalLoopPublishedMargins)
{
    const RationalLoop loop;
    const LoopMargins lm = loopMargins(loop, {1e-3, 1e3});
    ASSERT_TRUE(lm.gainMargin && lm.phaseMargin && lm.crossover && lm.delayMargin);
    EXPECT_NEAR(*lm.gainMargin, 3.6, 1e-9);
    EXPECT_NEAR(*lm.phaseCrossover, std::sqrt(10.0), 1e-9);
    EXPECT_NEAR(*lm.phaseMargin / Degree, 29.11, 0.005);
    EXPECT_NEAR(*lm.crossover, 1.7844, 5e-5);
    EXPECT_NEAR(*lm.delayMargin, 0.2847, 5e-5);
    // Ms is the peak of |1 / (1 + L)|; a dense sweep cannot find a larger one.
    double dense = 0.0;
    for (double w = 0.5; w < 6.0; w += 1e-5) {
        const LoopPoint l = loop(w);
        dense = std::max(dense, 1.0 / std::abs(1.0 + std::polar(l.magnitude, l.phase)));
    }
    EXPECT_GE(lm.maxSensitivity, dense - 1e-12);
    EXPECT_LT(lm.maxSensitivity, dense * (1.0 + 1e-9));
}

// A lag under a PI without dead time never reaches -180 degrees: no gain margin, a phase margin still.
TEST(LoopMargins, NoPhaseCrossing)
{
    const ProcessModel m = firstOrder(1.0, 4.0, 0.0);
    const LoopMargins lm = loopMargins(pidLoop(m, {2.0, 4.0, 0.0}, 0.0), {1e-4, 1e4});
    EXPECT_FALSE(lm.gainMargin);
    EXPECT_FALSE(lm.phaseCrossover);
    ASSERT_TRUE(lm.phaseMargin && lm.crossover);
    // L = 0.5 / s: wc = 0.5, PM = 90 degrees, Ms = 1.
    EXPECT_NEAR(*lm.crossover, 0.5, 1e-9);
    EXPECT_NEAR(*lm.phaseMargin, pi / 2.0, 1e-9);
    EXPECT_NEAR(lm.maxSensitivity, 1.0, 1e-6);
}

// The PID loop against its textbook product, each factor's argument taken apart and summed so the
// phase runs on unwrapped: Kp K (1 + 1/(jw Ti) + jw Td / (1 + jw Td / N)) G(jw) e^(-jw theta).
// Second orders whose own phase nears -180 deg under a controller's lag pass -180 deg before the
// dead time adds anything, where one atan2 of the product would wrap.
TEST(LoopMargins, PidLoopIsTheProductOfItsFactors)
{
    using C = std::complex<double>;
    ProcessModel integrating;
    integrating.kind = ProcessModel::Kind::Integrating;
    integrating.gain = 0.02;
    integrating.deadTime = 1.5;
    struct Case {
        const char *name;
        ProcessModel model;
        PidGains gains;
        double h;
    };
    const std::vector<Case> cases{
        {"first order PI", firstOrder(1.2, 25.0, 4.0), {0.8, 20.0, 0.0}, 1.0},
        {"first order PID", firstOrder(0.5, 10.0, 0.0), {3.0, 8.0, 2.0}, 0.0},
        {"resonance PI", secondOrder(1.0, 0.1, 0.5, 0.0), {0.5, 4.0, 0.0}, 0.0},
        {"resonance PID", secondOrder(1.0, 0.1, 0.5, 0.0), {0.5, 4.0, 1.0}, 0.0},
        {"two lags PI", twoLags(2.0, 30.0, 5.0, 2.0), {1.5, 12.0, 0.0}, 2.0},
        {"integrating PID", integrating, {2.0, 30.0, 3.0}, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FrequencyResponse loop = pidLoop(c.model, c.gains, c.h);
        const ProcessModel &m = c.model;
        const double theta = m.deadTime + c.h / 2.0;
        for (double w = 1e-3; w < 1e2; w *= 1.07) {
            const C jw(0.0, w);
            const C controller = 1.0 + 1.0 / (jw * c.gains.ti) + jw * c.gains.td / (1.0 + jw * c.gains.td / 10.0);
            C plant = m.gain;
            if (m.kind == ProcessModel::Kind::Integrating)
                plant /= jw;
            else if (m.kind == ProcessModel::Kind::FirstOrder)
                plant /= 1.0 + jw * m.timeConstant;
            else
                plant *=
                    m.naturalFrequency * m.naturalFrequency
                    / (jw * jw + 2.0 * m.damping * m.naturalFrequency * jw + m.naturalFrequency * m.naturalFrequency);
            const double magnitude = std::abs(c.gains.kp * controller * plant);
            double phase = std::arg(controller) - w * theta;
            if (m.kind == ProcessModel::Kind::Integrating)
                phase -= pi / 2.0;
            else if (m.kind == ProcessModel::Kind::FirstOrder)
                phase -= std::atan(w * m.timeConstant);
            else // the resonance's own argument lies in [0, 180) deg
                phase -= std::atan2(2.0 * m.damping * m.naturalFrequency * w,
                                    m.naturalFrequency * m.naturalFrequency - w * w);
            const LoopPoint l = loop(w);
            EXPECT_NEAR(l.magnitude, magnitude, 1e-12 * magnitude) << w;
            EXPECT_NEAR(l.phase, phase, 1e-12 * std::max(1.0, std::abs(phase))) << w;
        }
    }
}

TEST(LoopMargins, BodeDataOnALogGrid)
{
    const RationalLoop loop;
    const std::vector<BodePoint> bode = bodeData(loop, {0.01, 100.0}, 81);
    ASSERT_EQ(bode.size(), 81u);
    EXPECT_DOUBLE_EQ(bode.front().frequency, 0.01);
    EXPECT_NEAR(bode.back().frequency, 100.0, 1e-9);
    EXPECT_NEAR(bode[40].frequency, 1.0, 1e-12); // the middle of four decades
    // The phase runs on below -180 degrees towards -270 without a jump.
    EXPECT_LT(bode.back().phase, -1.4 * pi);
    EXPECT_GT(bode.back().phase, -1.5 * pi);
    for (std::size_t i = 1; i < bode.size(); ++i) {
        EXPECT_LT(bode[i].phase, bode[i - 1].phase);
        EXPECT_GT(bode[i].phase - bode[i - 1].phase, -0.3);
    }
    EXPECT_NEAR(bode.front().magnitude, 2.5, 0.01);
}

} // namespace
