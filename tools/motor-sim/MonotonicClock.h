#pragma once

#include <cstdint>
#include <ctime>

namespace motorsim {

// Nanoseconds on CLOCK_MONOTONIC, which every process of the machine shares: the simulator's
// times and a benchmark's can be compared.
inline std::int64_t monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

} // namespace motorsim
