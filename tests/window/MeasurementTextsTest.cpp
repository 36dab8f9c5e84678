// The read-out's cells in Czech, the program's default language: decimal commas, no "nan".
#include "appcore/MeasurementTexts.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct RowCase {
    const char *name;
    StepFigures figures;
    QStringList cells;
};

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

std::vector<RowCase> rowCases()
{
    return {
        {"RisingStepWithDecimalCommas",
         figures(0, 150, shape(6.24, 37.2, 41.26)),
         {"0", "150", "6,2 vz.", "37 %", "41,3 vz."}},
        {"FallingStep", figures(200, 50, shape(17.58, 0.0, 31.3)), {"200", "50", "17,6 vz.", "0 %", "31,3 vz."}},
        {"WholeTimesKeepTheirDecimal",
         figures(0, 150, shape(1.0, 20.0, 41.0)),
         {"0", "150", "1,0 vz.", "20 %", "41,0 vz."}},
        {"OvershootRoundsToWholePercent",
         figures(10, 160, shape(0.04, 36.6, 0.96)),
         {"10", "160", "0,0 vz.", "37 %", "1,0 vz."}},
        {"LevelsThatAreNotWholeGetADecimal",
         figures(12.5, -3.27, shape(2.0, 0.4, 3.0)),
         {"12,5", "-3,3", "2,0 vz.", "0 %", "3,0 vz."}},
        {"NegativeZeroHasNoSign", figures(-0.0, -0.04, std::nullopt), {"0", "0,0", "–", "–", "–"}},
        {"NoFiguresAreDashes", figures(0, 1, std::nullopt), {"0", "1", "–", "–", "–"}},
        {"NotFiniteIsADash", figures(NaN, Inf, shape(NaN, Inf, -Inf)), {"–", "–", "–", "–", "–"}},
    };
}

void PrintTo(const RowCase &c, std::ostream *os)
{
    *os << c.name;
}

class MeasurementTextRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(MeasurementTextRows, ExactCells)
{
    EXPECT_EQ(MeasurementTexts::row(GetParam().figures).join(QLatin1Char('|')).toStdString(),
              GetParam().cells.join(QLatin1Char('|')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Rows, MeasurementTextRows, ::testing::ValuesIn(rowCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// The differences from a reference, signed, their times as the rows' are: in samples, or in ms and s
// with the sample period.
TEST(MeasurementTexts, DifferencesAreSignedAndFollowThePeriod)
{
    const StepFigures live = figures(0, 150, shape(6.24, 37.2, 41.26));
    const StepFigures reference = figures(10, 140, shape(9.5, 20.0, 12.0));
    struct Case {
        const char *name;
        StepFigures live;
        StepFigures reference;
        std::optional<double> periodMs;
        const char *cells;
    };
    const Case cases[] = {
        {"in samples", live, reference, std::nullopt, "-10|+10|-3,3 vz.|+17 %|+29,3 vz."},
        {"in ms", live, reference, 10.0, "-10|+10|-32,6 ms|+17 %|+293 ms"},
        {"from a second on in s", reference, live, 50.0, "+10|-10|+163 ms|-17 %|-1,46 s"},
        {"no change has no sign", live, live, 10.0, "0|0|0,0 ms|0 %|0,0 ms"},
        {"without a shape, dashes", live, figures(0, 1, std::nullopt), 10.0, "0|+149|–|–|–"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MeasurementTexts::difference(c.live, c.reference, c.periodMs).join(QLatin1Char('|')).toStdString(),
                  c.cells)
            << c.name;
}

TEST(MeasurementTexts, ProgressAndDefinitions)
{
    using Phase = MeasurementProgress::Phase;
    EXPECT_EQ(MeasurementTexts::progress(Phase::Idle, 0, 80).toStdString(), "");
    EXPECT_EQ(MeasurementTexts::progress(Phase::Measuring, 12, 80).toStdString(), "Měření… 12/80");
    EXPECT_EQ(MeasurementTexts::progress(Phase::Done, 80, 80).toStdString(), "Hotovo");
    EXPECT_EQ(MeasurementTexts::progress(Phase::NoAnswer, 37, 80).toStdString(), "Řadič neodpovídá (37/80)");
    EXPECT_EQ(MeasurementTexts::progress(Phase::Cancelled, 25, 80).toStdString(), "Měření přerušeno (25/80)");
    EXPECT_EQ(MeasurementTexts::progress(Phase::Untriggered, 80, 80).toStdString(), "Záznamy bez spuštění");

    QString all;
    for (int column = 0; column < MeasurementTexts::ColumnCount; ++column) {
        const auto c = static_cast<MeasurementTexts::Column>(column);
        EXPECT_FALSE(MeasurementTexts::header(c).isEmpty());
        EXPECT_TRUE(MeasurementTexts::definition(c).startsWith(MeasurementTexts::header(c).left(4)))
            << MeasurementTexts::definition(c).toStdString();
        all += MeasurementTexts::definition(c);
    }
    for (const char *words : {"10 % do 90 % skoku", "přesáhne konečnou hodnotu", "±2 % skoku", "první",
                              "poslední vykreslený vzorek", "ve vzorcích", "interpol"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(words))) << words;
}

} // namespace
