// libFuzzer target: arbitrary received bytes through the record decoder into the sample store.
// The input is the byte stream as the port delivers it. Every input is decoded three times,
// whole, in pieces whose sizes follow from its first byte, and one byte at a time; the three
// stores must be equal, and each must hold only what a store can hold.

#include "link/RecordDecoder.h"
#include "link/SampleStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void fail(const char *what, const char *how)
{
    std::fprintf(stderr, "record decoder: %s (%s)\n", what, how);
    std::abort();
}

void checkBounds(const SampleStore &store, const char *how)
{
    if (store.SampleCount < 0 || store.SampleCount > SampleStore::Capacity)
        fail("sample count out of 0..100", how);
    if (store.RxState < RxIdle || store.RxState > RxSkipToEnd)
        fail("receiver state is none of the five", how);
    for (int i = 0; i < SampleStore::Capacity; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (store.SamplesA[at] < 0 || store.SamplesA[at] > 255 || store.SamplesB[at] < 0 || store.SamplesB[at] > 255)
            fail("stored sample out of 0..255", how);
    }
}

// Piece sizes 1..seed+1 from a small generator seeded by the first byte, with an empty piece
// first: reads that return nothing new must change nothing either.
void decodeInPieces(SampleStore &store, std::string_view bytes, std::uint8_t seed)
{
    decodeRecords(store, {});
    std::uint32_t state = seed * 2654435761u + 1;
    while (!bytes.empty()) {
        state = state * 1103515245u + 12345u;
        const std::size_t piece = std::min<std::size_t>(bytes.size(), 1 + (state >> 16) % (seed + 1u));
        decodeRecords(store, bytes.substr(0, piece));
        bytes.remove_prefix(piece);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    SampleStore whole;
    decodeRecords(whole, bytes);
    checkBounds(whole, "whole");

    SampleStore pieces;
    decodeInPieces(pieces, bytes, size > 0 ? data[0] : 0);
    checkBounds(pieces, "in pieces");
    if (whole != pieces)
        fail("pieces decode differently from the whole", "in pieces");

    SampleStore single;
    for (const char byte : bytes)
        decodeRecords(single, std::string_view(&byte, 1));
    checkBounds(single, "byte by byte");
    if (whole != single)
        fail("single bytes decode differently from the whole", "byte by byte");

    // A new measurement decodes as if the store were fresh, whatever the stream left behind:
    // the same count and state, and the same pairs below the count.
    resetReceiver(whole);
    decodeRecords(whole, bytes);
    checkBounds(whole, "after a reset");
    if (whole.SampleCount != single.SampleCount || whole.RxState != single.RxState
        || !std::equal(whole.SamplesA.begin(), whole.SamplesA.begin() + whole.SampleCount, single.SamplesA.begin())
        || !std::equal(whole.SamplesB.begin(), whole.SamplesB.begin() + whole.SampleCount, single.SamplesB.begin()))
        fail("a reset store decodes differently from a fresh one", "after a reset");
    return 0;
}
