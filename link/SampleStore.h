#pragma once

#include <array>
#include <cstdint>

// Receiver states of the record decoder; the values are part of the store's contract.
enum RxStates : std::int32_t {
    RxIdle = 0,      // waiting for '>'
    RxGotMark = 1,   // waiting for 'R'
    RxExpectA = 2,   // waiting for the motor A sample
    RxExpectB = 3,   // waiting for the motor B sample
    RxSkipToEnd = 4, // waiting for ';'
};

// Decoded samples of the current measurement and the decoder's position in the stream.
struct SampleStore {
    static constexpr int Capacity = 100;
    // A measurement is drawn once this many pairs have arrived.
    static constexpr int PairsShown = 80;

    std::array<std::int32_t, Capacity> SamplesA{};
    std::array<std::int32_t, Capacity> SamplesB{};
    std::int32_t SampleCount = 0;
    std::int32_t RxState = RxIdle;

    bool measurementComplete() const { return SampleCount >= PairsShown; }

    bool operator==(const SampleStore &) const = default;
};
