#include "link/RecordDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

std::string records(int count, int firstA = 0)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += bytes({0x3E, 0x52, (firstA + i) & 0xFF, (200 - i) & 0xFF, 0x3B});
    return s;
}

struct DecoderCase {
    const char *name;
    std::string input;
    std::vector<std::pair<int, int>> pairs; // what must be stored from index 0
    int count;
    int state;
    int pendingA = -1; // an A sample already written for the pair that is not yet complete
};

std::vector<DecoderCase> cases()
{
    std::vector<std::pair<int, int>> hundred;
    for (int i = 0; i < 100; ++i)
        hundred.emplace_back(i, 200 - i);
    return {
        {"OneRecord", bytes({0x3E, 0x52, 0x10, 0x20, 0x3B}), {{16, 32}}, 1, RxIdle},
        {"SecondMarkRestartsAndSkipsTheRecord", bytes({0x3E, 0x3E, 0x52, 0x10, 0x20, 0x3B}), {}, 0, RxIdle},
        {"MarkSamplesAreSamples", bytes({0x3E, 0x52, 0x3E, 0x3B, 0x3B}), {{62, 59}}, 1, RxIdle},
        {"LetterAndZeroSamplesAreSamples", bytes({0x3E, 0x52, 0x52, 0x00, 0x3B}), {{82, 0}}, 1, RxIdle},
        {"ExtraBytesBeforeEndIgnored", bytes({0x3E, 0x52, 0x01, 0x02, 0x41, 0x42, 0x3B}), {{1, 2}}, 1, RxIdle},
        {"PairCountsBeforeItsEnd", bytes({0x3E, 0x52, 0x07, 0x08}), {{7, 8}}, 1, RxSkipToEnd},
        {"JunkBetweenRecords",
         bytes({0x00, 0x3B, 0x3E, 0x52, 1, 2, 0x3B, 0x52, 0x3B, 0x3E, 0x52, 3, 4, 0x3B}),
         {{1, 2}, {3, 4}},
         2,
         RxIdle},
        {"WrongLetterDropsBackToIdle", bytes({0x3E, 0x41, 0x3E, 0x52, 5, 6, 0x3B}), {{5, 6}}, 1, RxIdle},
        {"HalfRecordWaitsForB", bytes({0x3E, 0x52, 0x09}), {}, 0, RxExpectB, 9},
        {"HundredRecordsFillTheStore", records(100), hundred, 100, RxIdle},
        // Past the hundredth pair: framed as usual, but neither stored nor counted.
        {"RecordsPastTheHundredthDropped", records(100) + bytes({0x3E, 0x52, 0xAA, 0xBB, 0x3B, 0x3E, 0x52}), hundred,
         100, RxExpectA},
    };
}

void expectStore(const SampleStore &store, const DecoderCase &c, const std::string &how)
{
    SCOPED_TRACE(how);
    EXPECT_EQ(store.SampleCount, c.count);
    EXPECT_EQ(store.RxState, c.state);
    for (std::size_t i = 0; i < c.pairs.size(); ++i) {
        EXPECT_EQ(store.SamplesA[i], c.pairs[i].first) << "A at " << i;
        EXPECT_EQ(store.SamplesB[i], c.pairs[i].second) << "B at " << i;
    }
    // Nothing is written beyond the pairs that were stored.
    for (std::size_t i = c.pairs.size(); i < SampleStore::Capacity; ++i) {
        EXPECT_EQ(store.SamplesA[i], i == c.pairs.size() ? c.pendingA : -1) << "A at " << i;
        EXPECT_EQ(store.SamplesB[i], -1) << "B at " << i;
    }
}

SampleStore marked()
{
    SampleStore store;
    store.SamplesA.fill(-1);
    store.SamplesB.fill(-1);
    return store;
}

class RecordDecoderCases : public ::testing::TestWithParam<DecoderCase> {};

TEST_P(RecordDecoderCases, SameStoreWhateverTheSplit)
{
    const DecoderCase &c = GetParam();

    SampleStore whole = marked();
    decodeRecords(whole, c.input);
    expectStore(whole, c, "whole");

    SampleStore byteWise = marked();
    for (char b : c.input)
        decodeRecords(byteWise, std::string_view(&b, 1));
    expectStore(byteWise, c, "one byte per event");

    for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
        SampleStore split = marked();
        decodeRecords(split, std::string_view(c.input).substr(0, cut));
        decodeRecords(split, std::string_view(c.input).substr(cut));
        expectStore(split, c, "split at " + std::to_string(cut));
    }
}

INSTANTIATE_TEST_SUITE_P(Records, RecordDecoderCases, ::testing::ValuesIn(cases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RecordDecoder, ResetStartsOverAndOverwritesFromIndexZero)
{
    SampleStore store;
    decodeRecords(store, records(81) + bytes({0x3E, 0x52, 0x01}));
    resetReceiver(store);
    EXPECT_EQ(store.SampleCount, 0);
    EXPECT_EQ(store.RxState, RxIdle);
    // The half record before the reset must not leak into the next one.
    decodeRecords(store, bytes({0x77, 0x3E, 0x52, 0x11, 0x22, 0x3B}));
    EXPECT_EQ(store.SampleCount, 1);
    EXPECT_EQ(store.SamplesA[0], 0x11);
    EXPECT_EQ(store.SamplesB[0], 0x22);
    EXPECT_EQ(store.SamplesA[1], 1); // older samples stay until overwritten
}

} // namespace
