#include "motor-sim/LinePacer.h"
#include "motor-sim/OutputQueue.h"
#include "motor-sim/RecordFramer.h"

#include <gtest/gtest.h>

#include <set>

using motorsim::LinePacer;
using motorsim::OutputQueue;
using motorsim::Piece;
using motorsim::RecordFramer;
using motorsim::SamplePair;

TEST(LinePacer, EveryByteIsDueExactlyAtItsTimeWithoutDrift)
{
    LinePacer pacer(9600, 10);
    const std::int64_t start = 5'000'000'123;
    pacer.restart(start);

    EXPECT_EQ(pacer.allowance(start - 1), 0u);
    for (std::uint64_t k = 0; k < 20'000; ++k) {
        const std::int64_t due = pacer.dueTime(k);
        // Waking at the due time must release the byte (else the loop would spin);
        // a nanosecond earlier it must not.
        ASSERT_EQ(pacer.allowance(due), k + 1) << k;
        if (k > 0) {
            ASSERT_EQ(pacer.allowance(due - 1), k) << k;
        }
    }
    // 9600 bytes of 10 bits take exactly ten seconds, however long the burst.
    EXPECT_EQ(pacer.dueTime(9600) - start, 10'000'000'000);
    EXPECT_EQ(pacer.dueTime(96'000'000) - start, 100'000'000'000'000);

    pacer.sent(3);
    EXPECT_EQ(pacer.nextDue(), pacer.dueTime(3));
    EXPECT_EQ(pacer.allowance(pacer.dueTime(7)), 5u);
}

TEST(RecordFramer, FaultBytesNeverForgeFramingAndSplitsVary)
{
    RecordFramer framer({.junk = 50, .extra = 4, .split = true}, 42);
    std::set<std::vector<std::size_t>> splitShapes;
    for (int i = 0; i < 200; ++i) {
        const SamplePair sample{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i)};
        const auto pieces = framer.frame(sample, i == 0);
        ASSERT_GE(pieces.size(), 2u);

        std::vector<std::uint8_t> bytes;
        std::vector<std::size_t> shape;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            EXPECT_EQ(pieces[p].endsRecord, p + 1 == pieces.size());
            ASSERT_FALSE(pieces[p].bytes.empty());
            bytes.insert(bytes.end(), pieces[p].bytes.begin(), pieces[p].bytes.end());
            shape.push_back(pieces[p].bytes.size());
        }
        splitShapes.insert(shape);

        const std::size_t junk = i == 0 ? 0 : 50;
        ASSERT_EQ(bytes.size(), junk + 4 + 4 + 1);
        for (std::size_t j = 0; j < junk; ++j)
            ASSERT_NE(bytes[j], '>') << "junk byte " << j << " of record " << i;
        EXPECT_EQ(bytes[junk], '>');
        EXPECT_EQ(bytes[junk + 1], 'R');
        EXPECT_EQ(bytes[junk + 2], sample.a);
        EXPECT_EQ(bytes[junk + 3], sample.b);
        for (std::size_t j = junk + 4; j < junk + 8; ++j)
            ASSERT_NE(bytes[j], ';') << "extra byte of record " << i;
        EXPECT_EQ(bytes.back(), ';');
    }
    EXPECT_GT(splitShapes.size(), 20u);

    RecordFramer plain({}, 1);
    const auto pieces = plain.frame({0x3E, 0x3B}, false);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].bytes, (std::vector<std::uint8_t>{0x3E, 0x52, 0x3E, 0x3B, 0x3B}));
}

TEST(OutputQueue, NewMeasurementKeepsOnlyTheRecordAlreadyOnTheLine)
{
    auto record = [](std::uint8_t a) { return std::vector<Piece>{{{'>', 'R'}, false}, {{a, a, ';'}, true}}; };
    std::uint8_t buffer[64];

    OutputQueue queue;
    for (std::uint8_t i = 1; i <= 3; ++i)
        queue.push(record(i));
    EXPECT_EQ(queue.pendingRecords(), 3);
    EXPECT_EQ(queue.bytesThroughRecords(2), 10u);
    EXPECT_EQ(queue.peek(buffer, sizeof buffer, true), 2u) << "one piece per write when split";
    EXPECT_EQ(queue.peek(buffer, sizeof buffer, false), 15u);

    // The first piece of record 1 went out: its rest must follow, records 2 and 3 go.
    EXPECT_EQ(queue.consume(2), 0);
    queue.dropUnstarted();
    EXPECT_EQ(queue.pendingBytes(), 3u);
    EXPECT_EQ(queue.peek(buffer, sizeof buffer, false), 3u);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(queue.consume(3), 1);
    EXPECT_TRUE(queue.empty());

    // Between records nothing is on the line, so everything queued goes.
    queue.push(record(4));
    queue.push(record(5));
    EXPECT_EQ(queue.consume(5), 1);
    queue.dropUnstarted();
    EXPECT_TRUE(queue.empty());

    // A write that stops inside a piece also counts as started.
    queue.push(record(6));
    queue.push(record(7));
    EXPECT_EQ(queue.consume(1), 0);
    queue.dropUnstarted();
    EXPECT_EQ(queue.pendingBytes(), 4u);
    EXPECT_EQ(queue.bytesThroughRecords(5), 4u);
}
