#include "link/Measurement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

SampleStore storeWith(int count)
{
    SampleStore store;
    for (int i = 0; i < SampleStore::Capacity; ++i) {
        store.SamplesA[static_cast<std::size_t>(i)] = i;
        store.SamplesB[static_cast<std::size_t>(i)] = 1000 + i;
    }
    store.SampleCount = count;
    return store;
}

std::vector<std::int32_t> values(std::span<const std::int32_t> samples)
{
    return {samples.begin(), samples.end()};
}

TEST(Measurement, HoldsThePairsReceivedAndDrawsTheFirstOnes)
{
    struct Case {
        const char *name;
        int count;
        std::size_t received;
        std::size_t drawn;
    };
    const Case cases[] = {
        {"Nothing", 0, 0, 0},
        {"FewerThanDrawn", 5, 5, 5},
        {"ExactlyDrawn", SampleStore::PairsShown, 80, 80},
        {"LatePairs", 93, 93, 80},
        {"FullStore", SampleStore::Capacity, 100, 80},
        // Counts only a store set by hand can have; nothing is read outside the arrays.
        {"CountAboveCapacity", 150, 100, 80},
        {"NegativeCount", -3, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Measurement measurement(storeWith(c.count), std::nullopt, "COM1");
        ASSERT_EQ(measurement.pairs().size(), c.received);
        ASSERT_EQ(measurement.drawn().size(), c.drawn);
        ASSERT_EQ(measurement.drawn().b.size(), c.drawn);
        for (std::size_t i = 0; i < c.received; ++i) {
            EXPECT_EQ(measurement.pairs().a[i], static_cast<std::int32_t>(i));
            EXPECT_EQ(measurement.pairs().b[i], static_cast<std::int32_t>(1000 + i));
        }
        EXPECT_EQ(values(measurement.drawn().a), values(measurement.pairs().a.first(c.drawn)));
    }
}

TEST(Measurement, IsACopyThatKeepsItsTriggerAndSource)
{
    SampleStore store = storeWith(SampleStore::PairsShown);
    const Measurement::Trigger trigger{{100, 150}, std::chrono::system_clock::time_point(std::chrono::seconds(1))};
    const Measurement measurement(store, trigger, "/dev/ttyUSB0");
    store.SamplesA.fill(7);
    store.SampleCount = 3;
    EXPECT_EQ(measurement.pairs().size(), 80u) << "the store going on does not change the measurement";
    EXPECT_EQ(measurement.pairs().a[0], 0);
    ASSERT_TRUE(measurement.trigger());
    EXPECT_EQ(measurement.trigger()->setpoints.a, 100);
    EXPECT_EQ(measurement.trigger()->setpoints.b, 150);
    EXPECT_EQ(*measurement.trigger(), trigger);
    EXPECT_EQ(measurement.source(), "/dev/ttyUSB0");

    const Measurement unprompted(storeWith(SampleStore::PairsShown), std::nullopt, "/dev/ttyUSB0");
    EXPECT_FALSE(unprompted.trigger());
    EXPECT_NE(unprompted, measurement);
}

} // namespace
