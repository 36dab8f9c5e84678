#include "motor-sim/MonotonicClock.h"
#include "ProcessStats.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace benchstats {

std::int64_t monotonicNs()
{
    // The simulator's clock, so that its times and ours line up.
    return motorsim::monotonicNs();
}

// CLOCK_MONOTONIC is shared by all processes of the machine: the starter's figure is ours.
std::int64_t launchedAtNs()
{
    const char *t0 = std::getenv("PRECHODOVKA_BENCH_T0");
    return t0 ? std::atoll(t0) : monotonicNs();
}

std::int64_t residentBytes()
{
    long long size = 0;
    long long resident = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    const int got = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    if (got != 2)
        return -1;
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace benchstats
