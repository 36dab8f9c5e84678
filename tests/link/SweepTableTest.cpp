#include "link/SweepTable.h"

#include "UtcTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

// A step from `from` to `to` of both motors, its pairs rising from `from` by one a sample.
Measurement step(std::uint8_t from, std::uint8_t to, seconds at)
{
    SampleStore store;
    store.SampleCount = 100;
    for (int i = 0; i < store.SampleCount; ++i) {
        store.SamplesA[static_cast<std::size_t>(i)] = from + i % 40;
        store.SamplesB[static_cast<std::size_t>(i)] = 255 - from - i % 40;
    }
    Measurement measurement(
        store, Measurement::Trigger{{to, to}, utcTime(2026y / 12 / 18, 1h + at), Setpoints{from, from}}, "sweep.csv");
    measurement.setSamplePeriodMs(10.0);
    return measurement;
}

TEST(SweepTable, EveryStepReadsBackAsItWasTaken)
{
    const std::vector<Measurement> steps{step(0, 50, 1s), step(50, 90, 3s), step(90, 50, 5s)};
    for (const char separator : {',', ';', '\t'}) {
        SCOPED_TRACE(std::string(1, separator));
        const auto read = readSweepTable(sweepTable(steps, separator), "sweep.csv");
        ASSERT_TRUE(std::holds_alternative<std::vector<Measurement>>(read))
            << "line " << std::get<SampleTableProblem>(read).line;
        EXPECT_EQ(std::get<std::vector<Measurement>>(read), steps);
    }
}

// As a spreadsheet saves it back: a separator line, quoted "#" cells padded to the table's width,
// "\r\n", and no blank line between the blocks.
TEST(SweepTable, ReadsASpreadsheetsCopy)
{
    const std::string block = "\"# time=2026-12-18T01:00:01Z\";;\r\n# from_a=0;;\r\n# from_b=0;;\r\n# to_a=50;;\r\n"
                              "# to_b=50;;\r\nsample;motor_a;motor_b\r\n0;0;0\r\n1;5;7\r\n";
    const std::string second = "# time=2026-12-18T01:00:03Z;;\r\n# from_a=50;;\r\n# from_b=50;;\r\n# to_a=90;;\r\n"
                               "# to_b=90;;\r\nSAMPLE;MOTOR_A;MOTOR_B\r\n0;20;20\r\n1;30;31\r\n";
    const auto read = readSweepTable("sep=;\r\n" + block + second, "x.csv");
    ASSERT_TRUE(std::holds_alternative<std::vector<Measurement>>(read))
        << "line " << std::get<SampleTableProblem>(read).line;
    const auto &steps = std::get<std::vector<Measurement>>(read);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].trigger()->from, (Setpoints{50, 50}));
    EXPECT_EQ(steps[1].trigger()->setpoints, (Setpoints{90, 90}));
    EXPECT_EQ(steps[1].pairs().b[1], 31);
}

// A problem names its line in the whole file; the reader of one table refuses a sweep's file at
// the line where its second step begins, not at a field it cannot read.
TEST(SweepTable, NamesTheLineInTheWholeFile)
{
    const std::string first =
        "# to_a=50\n# to_b=50\n# time=2026-12-18T01:00:01Z\nsample,motor_a,motor_b\n0,0,0\n1,5,7\n";
    const std::string badSecond = "\n# to_a=90\n# to_b=90\n# time=2026-12-18T01:00:03Z\nsample,motor_a,motor_b\n"
                                  "0,20,20\n1,300,31\n";
    const auto sweep = readSweepTable(first + badSecond, "x.csv");
    ASSERT_TRUE(std::holds_alternative<SampleTableProblem>(sweep));
    EXPECT_EQ(std::get<SampleTableProblem>(sweep), (SampleTableProblem{SampleTableError::ValueOutOfRange, 13}));

    const auto single = readSampleTable(first + badSecond, "x.csv");
    ASSERT_TRUE(std::holds_alternative<SampleTableProblem>(single));
    EXPECT_EQ(std::get<SampleTableProblem>(single), (SampleTableProblem{SampleTableError::SeveralMeasurements, 8}));
}

} // namespace
