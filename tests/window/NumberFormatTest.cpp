// Numbers in Czech, the program's default language, as NumberFormat's header states its rule:
// rounded to three significant digits first, the decimals from the rounded value's place, a
// power of ten below 0.001 and from 10^6 on. The expected strings are written from that rule.
#include "appcore/NumberFormat.h"
#include "appcore/TuningTexts.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

TEST(NumberFormat, RoundsBeforeItPicksTheDecimals)
{
    struct Case {
        const char *name;
        double value;
        int minDecimals;
        QString text;
    };
    const QString nbsp(QChar(0x00a0));
    const std::vector<Case> cases{
        {"just below 1 reads as 1", 0.99985, 0, QStringLiteral("1,00")},
        {"1 itself", 1.0, 0, QStringLiteral("1,00")},
        {"just below 100 reads as 100", 99.985, 0, QStringLiteral("100")},
        {"just below 10 reads as 10", 9.9996, 0, QStringLiteral("10,0")},
        {"a half", 0.5, 0, QStringLiteral("0,500")},
        {"hundredths: three decimals", 0.0123, 0, QStringLiteral("0,012")},
        {"just below a hundredth rounds up to it", 0.0099996, 0, QStringLiteral("0,010")},
        {"thousandths: three significant", 0.00595, 0, QStringLiteral("0,00595")},
        {"a nanosecond's worth: a power of ten", 5.95e-9, 0, QStringLiteral("5,95·10⁻⁹")},
        {"negative and tiny", -4e-5, 0, QStringLiteral("-4,00·10⁻⁵")},
        {"rounds up to a power of ten", 9.9996e-5, 0, QStringLiteral("1,00·10⁻⁴")},
        {"large, grouped", 608960.0, 0, QStringLiteral("608") + nbsp + QStringLiteral("960")},
        {"rounds up to a million", 999999.7, 0, QStringLiteral("1,00·10⁶")},
        {"an astronomic gain", 3.9e12, 0, QStringLiteral("3,90·10¹²")},
        {"at least two decimals asked", 150.0, 2, QStringLiteral("150,00")},
        {"zero", 0.0, 0, QStringLiteral("0,000")},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0, QStringLiteral("–")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NumberFormat::significant(c.value, NumberFormat::Unit::None, c.minDecimals).text().toStdString(),
                  c.text.toStdString());
    }
}

// What the text says, back as a number: the limits of the command line compare with it.
TEST(NumberFormat, RoundedIsWhatTheTextSays)
{
    EXPECT_DOUBLE_EQ(NumberFormat::significant(0.99985).rounded(), 1.0);
    EXPECT_DOUBLE_EQ(NumberFormat::significant(99.985).rounded(), 100.0);
    EXPECT_NEAR(NumberFormat::significant(5.9512e-9).rounded(), 5.95e-9, 1e-22);
    EXPECT_EQ(NumberFormat::withSign(NumberFormat::significant(5.95e-9)).toStdString(), "+5,95·10⁻⁹");
    EXPECT_EQ(NumberFormat::significant(5.9512e-9).precise().text().toStdString(), "5,9512·10⁻⁹");
}

TEST(NumberFormat, TimesTakeTheSameRule)
{
    // 0.99985 ms and 999.85 ms (which rounds to a second) from modelMilliseconds.
    EXPECT_EQ(NumberFormat::modelMilliseconds(0.99985).text().toStdString(), "1,00 ms");
    EXPECT_EQ(NumberFormat::modelMilliseconds(5.95e-9).text().toStdString(), "5,95·10⁻⁹ ms");
    EXPECT_EQ(NumberFormat::modelMilliseconds(1500.0).text().toStdString(), "1,50 s");
}

// The margins under the Bode plot: an unstable loop's Ms is no robustness to read.
TEST(TuningTexts, UnstableMarginsShowNoMs)
{
    LoopMargins m;
    m.maxSensitivity = 1.43;
    EXPECT_TRUE(TuningTexts::margins(m, std::nullopt).endsWith(QStringLiteral("Ms = 1,43")));
    m.stable = false;
    EXPECT_TRUE(TuningTexts::margins(m, std::nullopt).endsWith(QStringLiteral("Ms = –")));
}

} // namespace
