#include "link/SampleTable.h"

#include "UtcTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every slot filled, so a table that reads past the count shows it.
SampleStore filledStore(int count)
{
    SampleStore store;
    for (int i = 0; i < SampleStore::Capacity; ++i) {
        store.SamplesA[static_cast<std::size_t>(i)] = (i * 37) % 256;
        store.SamplesB[static_cast<std::size_t>(i)] = 255 - (i * 11) % 256;
    }
    store.SampleCount = count;
    return store;
}

// The table of what a store holds, as the window takes it.
std::string sampleTable(const SampleStore &store, char separator)
{
    return sampleTable(Measurement(store, std::nullopt, "test"), separator);
}

std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

TEST(SampleTable, SmallTablesExactly)
{
    SampleStore store;
    store.SamplesA[0] = 0;
    store.SamplesB[0] = 255;
    store.SamplesA[1] = 62;
    store.SamplesB[1] = 59;
    store.SamplesA[2] = 7; // beyond the count: not listed
    struct Case {
        const char *name;
        int count;
        char separator;
        std::string expected;
    };
    const Case cases[] = {
        {"NoPairsHeaderOnly", 0, ',', "sample,motor_a,motor_b\n"},
        {"NoPairsTabs", 0, '\t', "sample\tmotor_a\tmotor_b\n"},
        {"TwoPairsComma", 2, ',', "sample,motor_a,motor_b\n0,0,255\n1,62,59\n"},
        {"TwoPairsTab", 2, '\t', "sample\tmotor_a\tmotor_b\n0\t0\t255\n1\t62\t59\n"},
    };
    for (const Case &c : cases) {
        store.SampleCount = c.count;
        EXPECT_EQ(sampleTable(store, c.separator), c.expected) << c.name;
    }
}

TEST(SampleTable, PropertyLinesAboveTheHeader)
{
    using namespace std::chrono;
    using Trigger = Measurement::Trigger;
    constexpr year_month_day day = 2026y / 12 / 15;
    constexpr nanoseconds morning = 6h + 12min + 33s;
    struct Case {
        const char *name;
        std::optional<Trigger> trigger;
        std::optional<double> periodMs;
        std::string above;
    };
    const Case cases[] = {
        {"nothing known: the plain table", std::nullopt, std::nullopt, ""},
        {"period only", std::nullopt, 2.5, "# period_ms=2.5\n"},
        {"set-points before unknown", Trigger{{100, 150}, utcTime(day, morning + 123ms)}, std::nullopt,
         "# time=2026-12-15T06:12:33.123Z\n# to_a=100\n# to_b=150\n"},
        {"everything", Trigger{{0, 255}, utcTime(day, morning + 123ms), Setpoints{255, 0}}, 10.0,
         "# time=2026-12-15T06:12:33.123Z\n# from_a=255\n# from_b=0\n# to_a=0\n# to_b=255\n# period_ms=10\n"},
        {"microseconds", Trigger{{1, 2}, utcTime(day, morning + 123456us)}, 0.1,
         "# time=2026-12-15T06:12:33.123456Z\n# to_a=1\n# to_b=2\n# period_ms=0.1\n"},
        {"the clock's 100 ns of Windows", Trigger{{1, 2}, utcTime(day, morning + 1234567 * 100ns)}, std::nullopt,
         "# time=2026-12-15T06:12:33.123456700Z\n# to_a=1\n# to_b=2\n"},
        {"the epoch", Trigger{{1, 2}, {}}, std::nullopt, "# time=1970-01-01T00:00:00.000Z\n# to_a=1\n# to_b=2\n"},
        {"the last millisecond of 2199", Trigger{{1, 2}, utcTime(2199y / 12 / 31, 23h + 59min + 59s + 999ms)},
         std::nullopt, "# time=2199-12-31T23:59:59.999Z\n# to_a=1\n# to_b=2\n"},
        // A period no reader takes is left out rather than make the file unreadable.
        {"zero period", std::nullopt, 0.0, ""},
        {"negative period", std::nullopt, -1.0, ""},
        {"period not a number", std::nullopt, std::nan(""), ""},
    };
    SampleStore store;
    store.SamplesB[0] = 255;
    store.SamplesA[1] = 62;
    store.SamplesB[1] = 59;
    store.SampleCount = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Measurement measurement(store, c.trigger, "COM1");
        measurement.setSamplePeriodMs(c.periodMs);
        EXPECT_EQ(sampleTable(measurement, ','), c.above + "sample,motor_a,motor_b\n0,0,255\n1,62,59\n");
    }
}

TEST(SampleTable, ListsEveryStoredPairUpToTheCapacity)
{
    struct Case {
        const char *name;
        int count;
        int rows;
    };
    const Case cases[] = {
        {"OnePair", 1, 1},
        {"PairsDrawn", SampleStore::PairsShown, 80},
        {"LatePairsToo", 93, 93},
        {"FullStore", SampleStore::Capacity, 100},
        // Counts the decoder never produces; the table must not read outside the arrays.
        {"CountAboveCapacity", 150, 100},
        {"NegativeCount", -3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SampleStore store = filledStore(c.count);
        for (const char separator : {',', '\t'}) {
            const std::string table = sampleTable(store, separator);
            ASSERT_FALSE(table.empty());
            EXPECT_EQ(table.back(), '\n');
            EXPECT_EQ(table.find('\r'), std::string::npos);
            const std::vector<std::string> lines = split(table, '\n');
            ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.rows) + 1);
            for (int i = 0; i < c.rows; ++i) {
                const auto index = static_cast<std::size_t>(i);
                const std::vector<std::string> fields = split(lines[index + 1], separator);
                ASSERT_EQ(fields.size(), 3u) << "line " << i + 1 << ": " << lines[index + 1];
                EXPECT_EQ(std::stoi(fields[0]), i);
                EXPECT_EQ(std::stoi(fields[1]), store.SamplesA[index]) << "A at " << i;
                EXPECT_EQ(std::stoi(fields[2]), store.SamplesB[index]) << "B at " << i;
            }
        }
    }
}

} // namespace
