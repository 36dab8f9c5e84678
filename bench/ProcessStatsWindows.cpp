#include "ProcessStats.h"

#include <windows.h>
#include <psapi.h>

#include <cstdlib>

namespace benchstats {

namespace {

// 100 ns ticks between 1601-01-01 (FILETIME) and 1970-01-01 (Unix time).
constexpr std::int64_t UnixEpochTicks = 116'444'736'000'000'000;

std::int64_t wallClockNs()
{
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const std::int64_t ticks = (static_cast<std::int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return (ticks - UnixEpochTicks) * 100;
}

} // namespace

std::int64_t monotonicNs()
{
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart / frequency * 1'000'000'000 + counter.QuadPart % frequency * 1'000'000'000 / frequency;
}

// A Linux starter's monotonic clock means nothing here, but the wall clock is the same one on
// both sides (Wine reads the system time from Linux's CLOCK_REALTIME, to 100 ns): the starter
// passes its wall-clock time too, and the time elapsed since then is moved onto our clock.
std::int64_t launchedAtNs()
{
    const char *t0 = std::getenv("PRECHODOVKA_BENCH_T0_WALL");
    const std::int64_t monotonicNow = monotonicNs();
    if (!t0)
        return monotonicNow;
    return monotonicNow - (wallClockNs() - std::atoll(t0));
}

std::int64_t residentBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return static_cast<std::int64_t>(counters.WorkingSetSize);
}

} // namespace benchstats
