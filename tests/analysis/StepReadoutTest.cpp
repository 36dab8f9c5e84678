/*
 * Checks the text of the step readout: each row of the parameterised table feeds one motor's start
 * and end levels and optional rise, overshoot and settling figures to stepReadoutLine and compares
 * the exact line. The expected lines use decimal commas and show a dash for any missing or
 * non-finite figure. A second test fills both motors of a SampleStore and expects their two lines
 * joined by a newline. A third test checks that the help text defines every figure.
 */
#include "StepReadout.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// NaN and infinity feed the case where every level and figure is non-finite and each must print as
// a dash.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct LineCase {
    const char *name;
    const char *motor;
    StepFigures figures;
    std::string line;
};

// A nullopt shape stands for a step with no figures, whose three figures the expected lines show
// as dashes.
StepFigures figures(double y0, double yf, std::optional<StepShape> shape)
{
    StepFigures f;
    f.initialValue = y0;
    f.finalValue = yf;
    f.shape = shape;
    return f;
}

StepShape shape(double rise, double overshoot, double settling)
{
    StepShape s;
    s.riseTime = rise;
    s.overshoot = overshoot;
    s.settlingTime = settling;
    return s;
}

std::vector<LineCase> lineCases()
{
    return {
        {"RisingStepWithDecimalCommas", "A", figures(0, 150, shape(6.24, 37.2, 41.26)),
         "A: 0 → 150   náběh 6,2 vz.   překmit 37 %   ustálení 41,3 vz."},
        {"FallingStepArrowsDown", "B", figures(200, 50, shape(17.58, 0.0, 31.3)),
         "B: 200 → 50   náběh 17,6 vz.   překmit 0 %   ustálení 31,3 vz."},
        {"WholeTimesKeepTheirDecimal", "A", figures(0, 150, shape(1.0, 20.0, 41.0)),
         "A: 0 → 150   náběh 1,0 vz.   překmit 20 %   ustálení 41,0 vz."},
        {"OvershootRoundsToWholePercent", "A", figures(10, 160, shape(0.04, 36.6, 0.96)),
         "A: 10 → 160   náběh 0,0 vz.   překmit 37 %   ustálení 1,0 vz."},
        {"LevelsThatAreNotWholeGetADecimal", "B", figures(12.5, -3.27, shape(2.0, 0.4, 3.0)),
         "B: 12,5 → -3,3   náběh 2,0 vz.   překmit 0 %   ustálení 3,0 vz."},
        {"NegativeZeroHasNoSign", "A", figures(-0.0, -0.04, std::nullopt),
         "A: 0 → 0,0   náběh –   překmit –   ustálení –"},
        {"NoFiguresAreDashes", "A", figures(0, 1, std::nullopt), "A: 0 → 1   náběh –   překmit –   ustálení –"},
        {"NotFiniteIsADash", "B", figures(NaN, Inf, shape(NaN, Inf, -Inf)),
         "B: – → –   náběh –   překmit –   ustálení –"},
    };
}

// Makes gtest print only the case name when a row fails, instead of the raw bytes of the struct.
void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}

class StepReadoutLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(StepReadoutLines, ExactText)
{
    const LineCase &c = GetParam();
    EXPECT_EQ(stepReadoutLine(c.motor, c.figures), c.line);
}

// The case name becomes the test's name, so it must be a valid identifier with no spaces.
INSTANTIATE_TEST_SUITE_P(Lines, StepReadoutLines, ::testing::ValuesIn(lineCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StepReadout, BothMotorsOfAMeasurement)
{
    SampleStore store;
    for (int k = 0; k < SampleStore::PairsShown; ++k) {
        const auto i = static_cast<std::size_t>(k);
        store.SamplesA[i] = k == 0 ? 0 : 150; // rise 0.8, settled at 0.98
        // B moves only from 200 to 199, and its expected line has dashes for all three figures.
        store.SamplesB[i] = k < 40 ? 200 : 199;
    }
    EXPECT_EQ(stepReadout(store), "A: 0 → 150   náběh 0,8 vz.   překmit 0 %   ustálení 1,0 vz.\n"
                                  "B: 200 → 199   náběh –   překmit –   ustálení –");
}

TEST(StepReadout, HelpDefinesEveryFigure)
{
    const std::string help = stepReadoutHelp();
    // Each phrase is matched as a substring, and the streamed phrase names the one that is
    // missing.
    for (const char *words : {"Náběh", "10 % do 90 % skoku", "Překmit", "přesáhne konečnou hodnotu", "Ustálení",
                              "±2 % skoku", "první", "poslední vykreslený vzorek", "ve vzorcích", "interpol"})
        EXPECT_NE(help.find(words), std::string::npos) << words;
}

} // namespace
