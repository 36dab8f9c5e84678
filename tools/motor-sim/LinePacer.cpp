#include "LinePacer.h"

namespace motorsim {

LinePacer::LinePacer(std::int64_t baud, std::int64_t bitsPerByte)
    : m_nanosPerBaud(bitsPerByte * 1'000'000'000)
    , m_baud(baud)
{
}

void LinePacer::restart(std::int64_t start)
{
    m_start = start;
    m_sent = 0;
}

std::int64_t LinePacer::dueTime(std::uint64_t k) const
{
    // Rounded up so that at dueTime(k) byte k is really due (no wake-up a nanosecond early).
    const unsigned __int128 scaled = static_cast<unsigned __int128>(k) * static_cast<unsigned __int128>(m_nanosPerBaud);
    const unsigned __int128 baud = static_cast<unsigned __int128>(m_baud);
    return m_start + static_cast<std::int64_t>((scaled + baud - 1) / baud);
}

std::uint64_t LinePacer::dueBy(std::int64_t now) const
{
    if (now < m_start)
        return 0;
    const unsigned __int128 elapsed = static_cast<unsigned __int128>(now - m_start);
    return static_cast<std::uint64_t>(elapsed * static_cast<unsigned __int128>(m_baud)
                                      / static_cast<unsigned __int128>(m_nanosPerBaud))
         + 1;
}

std::uint64_t LinePacer::allowance(std::int64_t now) const
{
    const std::uint64_t due = dueBy(now);
    return due > m_sent ? due - m_sent : 0;
}

} // namespace motorsim
