#include "link/SampleTable.h"

#include <gtest/gtest.h>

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
