// The simulator's nonlinear motor: deadband, gain curve and output limit, first as the
// formula, then as a user of motor-sim sees them on the line. Expected values are worked
// by hand from "settles at K(u) * max(0, u - deadband), saturated at the limit".

#include "SimTerminal.h"
#include "motor-sim/Nonlinearity.h"
#include "motor-sim/Options.h"

#include <gtest/gtest.h>

#include <cstring>

using motorsim::Nonlinearity;
using namespace simterminal;

// Worked targets. Linear: 1.5 * 100 = 150. With deadband 30 and gain 2: 2 * (100 - 30) = 140. With
// a gain curve, the gain argument of 5.0 is never used. Below the first point the curve's first
// gain holds (0.8 * 30 = 24), and beyond the last point its last gain holds (1.4 * 250 = 350).
// Between points the gain is interpolated: 0.9 * 75 = 67.5, and 1.2 * 150 = 180.
TEST(Nonlinearity, SettlesAtTheCurvesGainTimesWhatPassesTheDeadband)
{
    const Nonlinearity linear{};
    Nonlinearity deadband;
    deadband.deadband = 30.0;
    Nonlinearity curve;
    curve.gainCurve = {{50, 0.8}, {100, 1.0}, {200, 1.4}};
    Nonlinearity both = deadband;
    both.gainCurve = {{0, 1.0}, {200, 2.0}};
    struct Case {
        const char* name;
        const Nonlinearity& nonlinearity;
        double u;
        double gain;
        double target;
    };
    const Case cases[] = {
        {"linear", linear, 100, 1.5, 150},
        {"below the deadband", deadband, 20, 1.0, 0},
        {"at the deadband", deadband, 30, 1.0, 0},
        {"above the deadband", deadband, 100, 2.0, 140},
        {"curve below its first point", curve, 30, 5.0, 24},
        {"curve at a point", curve, 100, 5.0, 100},
        {"curve between points", curve, 75, 5.0, 67.5},
        {"curve between the upper points", curve, 150, 5.0, 180},
        {"curve beyond its last point", curve, 250, 5.0, 350},
        {"gain of the set-point, drive past the deadband", both, 100, 5.0, 105},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.nonlinearity.target(c.u, c.gain), c.target) << c.name;

    // saturate caps at the limit. With no limit set, even 900 passes through unchanged.
    Nonlinearity limit;
    limit.limit = 180.0;
    EXPECT_DOUBLE_EQ(limit.saturate(200.0), 180.0);
    EXPECT_DOUBLE_EQ(limit.saturate(179.5), 179.5);
    EXPECT_DOUBLE_EQ(linear.saturate(900.0), 900.0);
}

TEST(Nonlinearity, GainCurvesAreReadOnlyWhenWhole)
{
    using Points = std::vector<std::pair<double, double>>;
    EXPECT_EQ(motorsim::parseGainCurve("0:1,200:2"), (Points{{0, 1}, {200, 2}}));
    EXPECT_EQ(motorsim::parseGainCurve("50:0.8"), (Points{{50, 0.8}}));
    // Rejected inputs include: empty, a trailing comma, a repeated or falling x, a non-number,
    // trailing space, the wrong separator, a missing half, three fields, and an infinite gain.
    for (const char* bad : {"", "0:1,", "0:1,0:2", "100:1,50:2", "a:1", "0:1 ", "0-1", ":1", "0:", "0:1:2", "0:inf"})
        EXPECT_FALSE(motorsim::parseGainCurve(bad)) << '"' << bad << '"';

    // Both the "--option value" and "--option=value" forms are accepted. An option left out, such
    // as A's limit, stays unset.
    const auto parsed =
        motorsim::parseCommandLine({"--deadband-a", "30", "--limit-b=180", "--gain-curve-b", "0:1,200:2"});
    ASSERT_EQ(parsed.action, motorsim::ParsedCommandLine::Action::Run) << parsed.error;
    EXPECT_DOUBLE_EQ(parsed.options.nonlinearA.deadband, 30.0);
    EXPECT_EQ(parsed.options.nonlinearB.limit, 180.0);
    EXPECT_EQ(parsed.options.nonlinearB.gainCurve, (Points{{0, 1}, {200, 2}}));
    EXPECT_FALSE(parsed.options.nonlinearA.limit);
    // A negative deadband, a limit of 300 and a curve with a repeated x each make the whole
    // command line an error.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--deadband-b", "-1"}, {"--limit-a", "300"}, {"--gain-curve-a", "1:1,1:2"}})
        EXPECT_EQ(motorsim::parseCommandLine(bad).action, motorsim::ParsedCommandLine::Action::Error) << bad[0];
    for (const char* option :
         {"--deadband-a", "--limit-a", "--gain-curve-a", "--deadband-b", "--limit-b", "--gain-curve-b"})
        EXPECT_NE(motorsim::usageText().find(option), std::string::npos) << option;
}

namespace {

struct LineCase {
    const char* name;
    std::vector<std::string> args;
    std::uint8_t a, b;
    Sample last; // after 100 records the default motors have settled
    Sample most; // the highest sample of each motor
};

class NonlinearMotorOnTheLine : public testing::TestWithParam<LineCase> {};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

// --fast always comes first, and the case's own options are added after it. Reading up to 500
// bytes covers the 100 records of 5 bytes each.
TEST_P(NonlinearMotorOnTheLine, ShowsInTheRecords)
{
    const LineCase& c = GetParam();
    std::vector<std::string> args = {"--fast"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    MotorSimProcess sim = startSim(args);
    const int fd = openTerminal(sim.readPath().toStdString());
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_TRUE(sendAll(fd, measureSequence(c.a, c.b)));
    const auto samples = decodeStrict(readFrom(fd, 500, Clock::now() + WaitLimit).bytes);
    close(fd);
    ASSERT_EQ(samples.size(), 100u);
    // Worked values. Deadband 30: A settles at 100 - 30 = 70 and peaks at about 70 * 1.37 ≈ 96,
    // and B settles at 130 - 30 = 100. Limits: A's peak of 137 is cut to 120, and B's 200 to 180.
    // Curves: A's gain at 60 is 1.3, giving 78 and a peak of 107. B's set-point of 150 lies beyond
    // the curve's last point of gain 1.0, giving 150.
    EXPECT_EQ(samples.back(), c.last);
    Sample most{0, 0};
    for (const Sample& s : samples)
        most = {std::max(most.a, s.a), std::max(most.b, s.b)};
    EXPECT_EQ(most, c.most);
    sim.terminate();
    EXPECT_EQ(sim.waitForExit(), 0);
}

// A alone overshoots (zeta 0.3: 37 %, 137 from 100); B rises without overshoot.
INSTANTIATE_TEST_SUITE_P(
    Cases, NonlinearMotorOnTheLine,
    testing::Values(
        LineCase{"below_the_deadband_no_motion", {"--deadband-a", "30"}, 20, 0, {0, 0}, {0, 0}},
        LineCase{"above_the_deadband_less",
                 {"--deadband-a", "30", "--deadband-b", "30"},
                 100,
                 130,
                 {70, 100},
                 {96, 100}},
        LineCase{"limit_flattens_the_top", {"--limit-a", "120", "--limit-b", "180"}, 100, 200, {100, 180}, {120, 180}},
        LineCase{"gain_of_the_operating_point",
                 {"--gain-curve-a", "0:1,200:2", "--gain-curve-b", "0:2,100:1"},
                 60,
                 150,
                 {78, 150},
                 {107, 150}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });
