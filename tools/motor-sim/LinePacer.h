#pragma once

#include <cstdint>

namespace motorsim {

// When each byte may leave a serial line of the given speed. Byte k of a burst is due
// at start + ceil(k * bitsPerByte / baud) seconds, computed from the burst's start
// rather than by adding rounded byte times, so long bursts do not drift.
// Times are nanoseconds on the caller's monotonic clock.
class LinePacer {
public:
    explicit LinePacer(std::int64_t baud = 9600, std::int64_t bitsPerByte = 10);

    // Starts a new burst whose first byte is due at `start`.
    void restart(std::int64_t start);

    // Time the k-th byte of the burst (counting from 0) may go out.
    std::int64_t dueTime(std::uint64_t k) const;
    std::int64_t nextDue() const { return dueTime(m_sent); }

    // How many more bytes may go out at `now`.
    std::uint64_t allowance(std::int64_t now) const;
    void sent(std::uint64_t count) { m_sent += count; }

private:
    std::uint64_t dueBy(std::int64_t now) const; // bytes of the burst due at `now`

    std::int64_t m_nanosPerBaud; // bitsPerByte * 1e9
    std::int64_t m_baud;
    std::int64_t m_start = 0;
    std::uint64_t m_sent = 0;
};

} // namespace motorsim
