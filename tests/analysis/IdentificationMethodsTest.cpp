#include "analysis/IdentificationMethods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <string>
#include <vector>

namespace {

using namespace identification;

// At rest at 0 for samples 0-2, a straight line of 10 counts a sample to 100 at sample 12, then
// flat: every crossing is exactly t_p = 2 + 10 p, so each method's values follow by hand.
std::vector<double> brokenLine(double y0, double direction)
{
    std::vector<double> y;
    for (int k = 0; k < 20; ++k)
        y.push_back(y0 + direction * 10.0 * std::clamp(k - 2, 0, 10));
    return y;
}

// Rises to a peak of 120 at sample 10 between two samples of 110 (the parabola's vertex is the
// sample itself), then settles at 100: Mp = 0.2, tp = 10.
std::vector<double> overshooting(double y0, double direction)
{
    const std::vector<double> travel{0, 10, 25, 40, 55, 70, 85, 95, 105, 110, 120, 110, 100, 100, 100, 100};
    std::vector<double> y;
    for (double v : travel)
        y.push_back(y0 + direction * v);
    return y;
}

struct MethodCase {
    std::string name;
    MethodValues (*read)(const StepCurve &);
    bool overshoots;                                                 // read off overshooting() rather than brokenLine()
    double timeConstant, deadTime, order, damping, naturalFrequency; // NaN where the method has none
};

constexpr double None = std::numeric_limits<double>::quiet_NaN();

// Worked with python3 from the methods' published formulas and the crossings above:
// Smith T = 1.5 (t63.2 - t28.3), L = t63.2 - T; Sundaresan-Krishnaswamy T = 0.67 (t85.3 - t35.3),
// L = 1.3 t35.3 - 0.29 t85.3; Broida T = 5.5 (t40 - t28), L = 2.8 t28 - 1.8 t40. The steepest
// five-point slope is at sample 3, (0 - 8 * 0 + 8 * 20 - 30) / 12 = 130/12 counts a sample past
// the corner, so Tu = 3 - 10 / (130/12) and Tg = 100 / (130/12); Tu/Tg = 0.225 is nearest to
// Strejc's n = 3 (0.2180): T = Tg / 3.6945, L = Tu - 0.8055 T. Overshoot: zeta = -ln 0.2 /
// sqrt(pi^2 + ln^2 0.2), wn = pi / (10 sqrt(1 - zeta^2)).
const std::vector<MethodCase> MethodCases{
    {"Smith", smith, false, 5.235, 3.085, None, None, None},
    {"Sundaresan-Krishnaswamy", sundaresanKrishnaswamy, false, 3.35, 4.1353, None, None, None},
    {"Broida", broida, false, 6.6, 2.64, None, None, None},
    {"Kupfmuller", kupfmuller, false, 9.230769230769230, 2.076923076923077, None, None, None},
    {"Strejc", strejc, false, 2.498516505824666, 0.06436803148130865, 3.0, None, None},
    {"overshoot and peak time", overshootPeak, true, None, None, None, 0.4559498107691261, 0.35298576168267176},
};

void expectValue(const std::optional<double> &value, double expected, const char *what)
{
    SCOPED_TRACE(what);
    if (std::isnan(expected)) {
        EXPECT_FALSE(value);
        return;
    }
    ASSERT_TRUE(value);
    EXPECT_NEAR(*value, expected, 1e-9);
}

TEST(IdentificationMethods, EachReadsItsFormulaRisingAndFalling)
{
    for (const MethodCase &c : MethodCases) {
        for (const double direction : {1.0, -1.0}) {
            SCOPED_TRACE(c.name + (direction > 0 ? " rising" : " falling"));
            const double y0 = direction > 0 ? 20.0 : 240.0;
            const std::vector<double> y = c.overshoots ? overshooting(y0, direction) : brokenLine(y0, direction);
            const MethodValues v = c.read(StepCurve(y));
            expectValue(v.gain, direction * 100.0, "K");
            expectValue(v.timeConstant, c.timeConstant, "T");
            expectValue(v.deadTime, c.deadTime, "L");
            expectValue(v.order, c.order, "n");
            expectValue(v.damping, c.damping, "zeta");
            expectValue(v.naturalFrequency, c.naturalFrequency, "wn");
            ASSERT_TRUE(v.rms);
            EXPECT_GE(*v.rms, 0.0);
        }
    }
}

// Without an overshoot beyond the settling band, or a slope, a method gives nothing rather than
// a value from points that are not there.
TEST(IdentificationMethods, NoValuesWithoutTheirPoints)
{
    const std::vector<double> line = brokenLine(20.0, 1.0);
    EXPECT_FALSE(overshootPeak(StepCurve(line)).damping);
    const std::vector<double> four{0.0, 30.0, 60.0, 100.0};
    EXPECT_FALSE(kupfmuller(StepCurve(four)).timeConstant);
    EXPECT_FALSE(strejc(StepCurve(four)).timeConstant);
}

} // namespace
