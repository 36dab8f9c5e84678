#pragma once

#include <cstdint>

// Figures a benchmark reads from the system about itself.
namespace benchstats {

// CLOCK_MONOTONIC in nanoseconds: comparable between processes on the same machine.
std::int64_t monotonicNs();

// Resident set of this process now, in bytes.
std::int64_t residentBytes();

} // namespace benchstats
