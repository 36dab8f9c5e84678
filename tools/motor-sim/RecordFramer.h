#pragma once

#include "Controller.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace motorsim {

// '>' 'R' a b ';' — samples are raw bytes, never escaped.
std::array<std::uint8_t, 5> encodeRecord(SamplePair sample);
// The same as a byte string, for whoever plays the controller by hand (tests, benchmarks).
std::string recordBytes(int a, int b);

// Deliberate damage to the outgoing stream, for exercising the program's receiver.
struct FaultOptions {
    int junk = 0;       // random bytes (never '>') between consecutive records
    int extra = 0;      // random bytes (never ';') between the B sample and ';'
    bool split = false; // cut every record into pieces written by separate write() calls
};

// Bytes that must go out in one write() call at most; a write may join pieces
// only when splitting is off.
struct Piece {
    std::vector<std::uint8_t> bytes;
    bool endsRecord = false; // the last piece of a record (its ';')
};

class RecordFramer {
public:
    RecordFramer(FaultOptions faults, std::uint64_t seed);

    // The pieces carrying one record. Junk goes before every record except the first
    // of a measurement, so it always sits between two records.
    std::vector<Piece> frame(SamplePair sample, bool firstOfMeasurement);

private:
    std::uint8_t randomByteExcept(std::uint8_t excluded);

    FaultOptions m_faults;
    std::mt19937_64 m_rng;
};

} // namespace motorsim
