#pragma once

#include <chrono>

// A moment in UTC from the calendar, for expected values that do not come from the code under
// test; exact on both platforms' clocks for whole multiples of 100 ns.
inline std::chrono::system_clock::time_point utcTime(std::chrono::year_month_day date,
                                                     std::chrono::nanoseconds sinceMidnight)
{
    return std::chrono::sys_days{date} + std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceMidnight);
}
