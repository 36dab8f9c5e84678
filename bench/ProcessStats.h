#pragma once

#include <cstdint>

// Figures a benchmark reads from the system about itself. One implementation per system:
// ProcessStatsLinux.cpp, ProcessStatsWindows.cpp.
namespace benchstats {

// A monotonic clock in nanoseconds, for intervals within this process.
std::int64_t monotonicNs();

// When the process that started us took its start time (process_bench puts it into the
// environment right before it starts us), on monotonicNs()'s clock; now when no one did.
std::int64_t launchedAtNs();

// Resident set (working set) of this process now, in bytes.
std::int64_t residentBytes();

} // namespace benchstats
