#include "LinePacer.h"

namespace motorsim {

LinePacer::LinePacer(std::int64_t baud, std::int64_t bitsPerByte)
    : nanosPerBaud_(bitsPerByte * 1'000'000'000)
    , baud_(baud)
{
}

void LinePacer::restart(std::int64_t start)
{
    start_ = start;
    sent_ = 0;
}

std::int64_t LinePacer::dueTime(std::uint64_t k) const
{
    // Rounded up so that at dueTime(k) byte k is really due (no wake-up a nanosecond early).
    const unsigned __int128 scaled = static_cast<unsigned __int128>(k) * static_cast<unsigned __int128>(nanosPerBaud_);
    const unsigned __int128 baud = static_cast<unsigned __int128>(baud_);
    return start_ + static_cast<std::int64_t>((scaled + baud - 1) / baud);
}

std::uint64_t LinePacer::dueBy(std::int64_t now) const
{
    if (now < start_)
        return 0;
    const unsigned __int128 elapsed = static_cast<unsigned __int128>(now - start_);
    return static_cast<std::uint64_t>(elapsed * static_cast<unsigned __int128>(baud_)
                                      / static_cast<unsigned __int128>(nanosPerBaud_))
         + 1;
}

std::uint64_t LinePacer::allowance(std::int64_t now) const
{
    const std::uint64_t due = dueBy(now);
    return due > sent_ ? due - sent_ : 0;
}

} // namespace motorsim
