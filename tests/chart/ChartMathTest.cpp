// Axis maths, data containers and automatic scaling, without any widget.
#include "chart/AutoScale.h"
#include "chart/AxisMapping.h"
#include "chart/AxisTicks.h"
#include "chart/CurveBinding.h"
#include "chart/DataContainer.h"
#include "chart/DataRow.h"
#include "chart/TickLabel.h"
#include "ValueRangePrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <vector>

namespace {

std::vector<std::string> axisLabels(double min, double max)
{
    std::vector<std::string> labels;
    for (const AxisTick& tick : majorAxisTicks(min, max, 10))
        labels.push_back(formatTickLabel(tick.value, 5, 2));
    return labels;
}

// Rows (i, values[i]) as the step-response loader builds them.
DataContainer samplesContainer(const std::vector<double>& values)
{
    DataContainer container;
    for (std::size_t i = 0; i < values.size(); ++i)
        container.append(DataRow{static_cast<double>(i), values[i]});
    return container;
}

CurveBinding boundTo(const DataContainer& container, int lastLine)
{
    CurveBinding binding;
    binding.container = &container;
    binding.xColumn = 1;
    binding.yColumn = 2;
    binding.firstLine = 0;
    binding.lastLine = lastLine;
    return binding;
}

std::vector<double> ramp(double from, double to, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(from + (to - from) * i / (count - 1));
    return values;
}

} // namespace

TEST(TickLabels, AxesOfTheStepResponse)
{
    EXPECT_EQ(axisLabels(0, 79), (std::vector<std::string>{"0", "7.9", "15.8", "23.7", "31.6", "39.5", "47.4", "55.3",
                                                           "63.2", "71.1", "79"}));
    EXPECT_EQ(axisLabels(0, 200),
              (std::vector<std::string>{"0", "20", "40", "60", "80", "100", "120", "140", "160", "180", "200"}));
    EXPECT_EQ(axisLabels(0, 10), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST(TickLabels, GeneralFormat)
{
    struct Case {
        double value;
        int width;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {23.7, 5, 2, "23.7"},         {0 + 79.0 * 3 / 10, 5, 2, "23.7"},
        {2.0 / 3.0, 5, 2, "0.66667"}, {99999, 5, 2, "99999"},
        {99999.5, 5, 2, "1E+05"},     {123456, 5, 2, "1.2346E+05"},
        {100000, 5, 2, "1E+05"},      {123456, 5, 3, "1.2346E+005"},
        {123456, 5, 1, "1.2346E+5"},  {1.5e100, 5, 2, "1.5E+100"},
        {0.0001, 5, 2, "0.0001"},     {0.00001234, 5, 2, "1.234E-05"},
        {-7.9, 5, 2, "-7.9"},         {-0.0, 5, 2, "0"},
        {123.456, 3, 2, "123"},       {1234.5, 3, 2, "1.23E+03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatTickLabel(c.value, c.width, c.decimals), c.expected)
            << "value " << c.value << " width " << c.width << " decimals " << c.decimals;
}

TEST(AxisTicks, MajorAndMinorPositions)
{
    const std::vector<AxisTick> majors = majorAxisTicks(0, 79, 10);
    ASSERT_EQ(majors.size(), 11u);
    for (std::size_t i = 0; i < majors.size(); ++i)
        EXPECT_DOUBLE_EQ(majors[i].fraction, i / 10.0);
    EXPECT_EQ(majors.back().value, 79.0);

    // Four minor ticks in each of the ten intervals, none on a major tick.
    const std::vector<double> minors = minorTickFractions(10, 5);
    ASSERT_EQ(minors.size(), 40u);
    for (std::size_t i = 0; i < minors.size(); ++i) {
        const std::size_t interval = i / 4;
        const std::size_t step = i % 4 + 1;
        EXPECT_NEAR(minors[i], interval / 10.0 + step / 50.0, 1e-12);
    }
    EXPECT_TRUE(minorTickFractions(10, 1).empty());
}

TEST(AxisTicks, RoundingNoiseAtZeroIsLabelledZero)
{
    // -0.1 + (0.2 - -0.1) / 3 is 1.4e-17 in doubles.
    const std::vector<AxisTick> ticks = majorAxisTicks(-0.1, 0.2, 3);
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_EQ(formatTickLabel(ticks[1].value, 5, 2), "0");
}

TEST(LogarithmicAxis, LabelledTicksAtTheDecadesWithinTheRange)
{
    struct Case {
        const char* name;
        double min, max;
        std::vector<std::string> labels;
        std::vector<double> fractions;
    };
    const Case cases[] = {
        {"decade to decade", 1e-3, 1e2, {"0.001", "0.01", "0.1", "1", "10", "100"}, {0, 0.2, 0.4, 0.6, 0.8, 1}},
        // log10(0.05) = -1.301, log10(20) = 1.301: the decades in between, not the ends.
        {"between decades", 0.05, 20, {"0.1", "1", "10"}, {0.1157, 0.5, 0.8843}},
        {"one decade's end only", 2, 10, {"10"}, {1}},
        {"within a decade", 2, 9, {}, {}},
        {"not positive", 0, 100, {}, {}},
        {"inverted", 100, 1, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> labels;
        std::vector<double> fractions;
        for (const AxisTick& tick : decadeAxisTicks(c.min, c.max)) {
            labels.push_back(formatTickLabel(tick.value, 5, 2));
            fractions.push_back(tick.fraction);
        }
        EXPECT_EQ(labels, c.labels) << c.name;
        ASSERT_EQ(fractions.size(), c.fractions.size()) << c.name;
        for (std::size_t i = 0; i < fractions.size(); ++i)
            EXPECT_NEAR(fractions[i], c.fractions[i], 1e-4) << c.name << " " << i;
    }
}

TEST(LogarithmicAxis, MinorTicksAtTwoToNineTimesEachDecade)
{
    // 1..100: 2..9 and 20..90, at log10 of each over 2.
    const std::vector<double> minors = decadeMinorTickFractions(1, 100);
    ASSERT_EQ(minors.size(), 16u);
    EXPECT_NEAR(minors[0], std::log10(2.0) / 2, 1e-12);
    EXPECT_NEAR(minors[8], (1 + std::log10(2.0)) / 2, 1e-12);
    EXPECT_NEAR(minors[15], (1 + std::log10(9.0)) / 2, 1e-12);
    // Only those within the range; none on a decade.
    const std::vector<double> part = decadeMinorTickFractions(3, 50);
    ASSERT_EQ(part.size(), 7u + 4u); // 3..9, 20..50
    EXPECT_NEAR(part.front(), 0.0, 1e-12);
    EXPECT_NEAR(part.back(), 1.0, 1e-12);
    EXPECT_TRUE(decadeMinorTickFractions(-1, 10).empty());
}

TEST(LogarithmicAxis, MapsByTheLogarithmAndBack)
{
    EXPECT_DOUBLE_EQ(mapLogValueToPixel(10, 1, 1000, 0, 300), 100.0);
    EXPECT_DOUBLE_EQ(mapLogValueToPixel(1000, 1, 1000, 340, 10), 10.0); // upwards, as on screen
    // Nothing at or below zero has a logarithm: far below Min, still finite.
    for (double value : {0.0, -5.0}) {
        const double pixel = mapLogValueToPixel(value, 1, 1000, 0, 300);
        EXPECT_TRUE(std::isfinite(pixel));
        EXPECT_LT(pixel, -1000.0) << value;
    }
    EXPECT_EQ(mapLogValueToPixel(10, 0, 1000, 0, 300), 150.0) << "an axis that is not positive";
    EXPECT_EQ(mapLogValueToPixel(0, 1, 1000, 50, 50), 50.0) << "a zero-length axis";
    for (double fraction : {0.0, 0.25, 0.5, 1.0}) {
        const double value = axisValueAt(fraction, 0.01, 100, true);
        EXPECT_NEAR(mapLogValueToPixel(value, 0.01, 100, 0, 1), fraction, 1e-12);
    }
    EXPECT_DOUBLE_EQ(axisValueAt(0.5, 0.01, 100, true), 1.0);
    EXPECT_DOUBLE_EQ(axisValueAt(0.5, 0.01, 100, false), 50.005);
}

TEST(AutoScale, RangeCoversAllPointsOfBothCurves)
{
    const DataContainer a = samplesContainer(ramp(10, 200, 80));
    const DataContainer b = samplesContainer(ramp(120, 0, 80));
    const CurveBinding curveA = boundTo(a, 79);
    const CurveBinding curveB = boundTo(b, 79);
    const CurveBinding* bindings[] = {&curveA, &curveB};

    const DataBounds bounds = dataBounds(bindings);
    ASSERT_TRUE(bounds.x && bounds.y);
    EXPECT_EQ(*bounds.x, (ValueRange{0, 79}));
    EXPECT_EQ(*bounds.y, (ValueRange{0, 200}));

    const ValueRange fixed{0, 10};
    EXPECT_EQ(autoScaledRange(fixed, bounds.y, 0.0), (ValueRange{0, 200}));
    EXPECT_EQ(autoScaledRange(fixed, bounds.y, 0.1), (ValueRange{-20, 220}));
    // No points at all: the axis keeps what it had.
    EXPECT_EQ(autoScaledRange(fixed, std::nullopt, 0.1), fixed);
}

TEST(AutoScale, EqualSamplesGiveAZeroWidthAxis)
{
    const DataContainer a = samplesContainer(std::vector<double>(80, 100));
    const CurveBinding curve = boundTo(a, 79);
    const CurveBinding* bindings[] = {&curve};

    const ValueRange y = autoScaledRange({0, 10}, dataBounds(bindings).y, 0.0);
    EXPECT_EQ(y, (ValueRange{100, 100}));
    EXPECT_EQ(axisLabels(y.min, y.max), std::vector<std::string>(11, "100"));
    // Every value lands in the middle, whichever way the axis runs.
    for (double value : {100.0, 0.0, 255.0})
        EXPECT_EQ(mapValueToPixel(value, y.min, y.max, 340.0, 10.0), 175.0);
}

TEST(AxisMapping, LinearBetweenTheEnds)
{
    EXPECT_EQ(mapValueToPixel(0, 0, 79, 50, 708), 50.0);
    EXPECT_EQ(mapValueToPixel(79, 0, 79, 50, 708), 708.0);
    EXPECT_DOUBLE_EQ(mapValueToPixel(50, 0, 200, 340, 10), 257.5); // upwards, as on screen
    EXPECT_DOUBLE_EQ(mapValueToPixel(-10, 0, 10, 0, 100), -100.0); // outside: extrapolated
}

TEST(AutoScale, CurvesThatDrawNothingDoNotCount)
{
    const DataContainer drawn = samplesContainer(ramp(0, 10, 11));
    const DataContainer outliers = samplesContainer({-1000, 1000, 500});
    const CurveBinding good = boundTo(drawn, 10);

    const std::pair<const char*, std::function<void(CurveBinding&)>> rules[] = {
        {"no container", [](CurveBinding& b) { b.container = nullptr; }},
        {"XColumn 0", [](CurveBinding& b) { b.xColumn = 0; }},
        {"YColumn 0", [](CurveBinding& b) { b.yColumn = 0; }},
        {"XColumn negative", [](CurveBinding& b) { b.xColumn = -1; }},
        {"FirstLine negative", [](CurveBinding& b) { b.firstLine = -1; }},
        {"LastLine -1", [](CurveBinding& b) { b.lastLine = -1; }},
        {"LastLine before FirstLine",
         [](CurveBinding& b) {
             b.firstLine = 2;
             b.lastLine = 1;
         }},
        {"reset binding", [](CurveBinding& b) { b.reset(); }},
    };
    for (const auto& [name, breakBinding] : rules) {
        CurveBinding silent = boundTo(outliers, 2);
        breakBinding(silent);
        EXPECT_FALSE(silent.drawsSomething()) << name;

        const CurveBinding* bindings[] = {&silent, &good};
        const DataBounds bounds = dataBounds(bindings);
        ASSERT_TRUE(bounds.x && bounds.y) << name;
        EXPECT_EQ(*bounds.x, (ValueRange{0, 10})) << name;
        EXPECT_EQ(*bounds.y, (ValueRange{0, 10})) << name;

        const CurveBinding* alone[] = {&silent};
        const DataBounds none = dataBounds(alone);
        EXPECT_FALSE(none.x || none.y) << name;
    }
    // A single bound row is a valid range.
    CurveBinding one = boundTo(outliers, 1);
    one.firstLine = 1;
    EXPECT_TRUE(one.drawsSomething());
}

TEST(CurveBinding, TakesOnlyRowsThatExistAndHaveTheColumns)
{
    DataContainer container = samplesContainer({5, 6, 7, 8, 9});
    DataRow shortRow;
    shortRow.append(5.0); // has no column 2
    container.append(shortRow);
    container.append(DataRow{6, std::numeric_limits<double>::quiet_NaN()});
    container.append(DataRow{7, 70});

    const auto points = [](const CurveBinding& binding) {
        std::vector<std::pair<double, double>> out;
        binding.forEachPoint([&out](double x, double y) { out.emplace_back(x, y); });
        return out;
    };
    using Points = std::vector<std::pair<double, double>>;

    CurveBinding binding = boundTo(container, 1000); // far past the last row
    EXPECT_EQ(points(binding), (Points{{0, 5}, {1, 6}, {2, 7}, {3, 8}, {4, 9}, {7, 70}}));

    binding.firstLine = 1;
    binding.lastLine = 4;
    binding.interleave = 2;
    EXPECT_EQ(points(binding), (Points{{1, 6}, {3, 8}}));

    binding.firstLine = 50; // starts past the end
    binding.lastLine = 60;
    EXPECT_TRUE(points(binding).empty());

    binding = boundTo(container, std::numeric_limits<int>::max());
    binding.interleave = std::numeric_limits<int>::max();
    EXPECT_EQ(points(binding), (Points{{0, 5}}));

    binding = boundTo(container, 7);
    binding.yColumn = 3; // no row has it
    EXPECT_TRUE(points(binding).empty());
}

TEST(DataRow, HoldsAtMostTwentySixValues)
{
    DataRow row;
    for (int i = 1; i <= DataRow::MaxColumns; ++i)
        row.append(i * 1.5);
    ASSERT_EQ(row.columnCount(), 26);
    EXPECT_EQ(row.value(1), 1.5);
    EXPECT_EQ(row.value(26), 39.0);
    EXPECT_FALSE(row.hasColumn(0));
    EXPECT_FALSE(row.hasColumn(27));
    EXPECT_THROW(row.value(0), std::out_of_range);

    try {
        row.append(27);
        FAIL() << "the 27th value was accepted";
    } catch (const DataRowError& error) {
        EXPECT_STREQ(error.what(), "Cannot insert item!");
    }
    EXPECT_EQ(row.columnCount(), 26);
    static_assert(std::is_base_of_v<std::runtime_error, DataRowError>);
}

TEST(DataContainer, ClearRemovesAllRows)
{
    DataContainer container = samplesContainer({1, 2, 3});
    ASSERT_EQ(container.rowCount(), 3);
    EXPECT_EQ(container.row(2).value(2), 3.0);
    EXPECT_THROW(container.row(3), std::out_of_range);
    EXPECT_THROW(container.row(-1), std::out_of_range);

    container.clear();
    EXPECT_EQ(container.rowCount(), 0);
    EXPECT_TRUE(container.isEmpty());
    EXPECT_THROW(container.row(0), std::out_of_range);
    container.append(DataRow{4, 5});
    EXPECT_EQ(container.row(0).value(1), 4.0);
}
