/*
 * Turns sample pairs into the five-byte record and, per FaultOptions, damages it before it is
 * queued. Junk goes before the record, extra bytes go before its final ';', and splitting cuts the
 * result into pieces. Only the last piece carries endsRecord. Every random choice comes from one
 * generator seeded at construction, so the same seed and call sequence give the same bytes.
 */
#include "RecordFramer.h"

#include <algorithm>

namespace motorsim {

std::array<std::uint8_t, 5> encodeRecord(SamplePair sample)
{
    return {'>', 'R', sample.a, sample.b, ';'};
}

std::string recordBytes(int a, int b)
{
    // Values are cast to uint8_t and so taken modulo 256, e.g. 300 becomes 44.
    const auto record = encodeRecord({static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)});
    return {record.begin(), record.end()};
}

RecordFramer::RecordFramer(FaultOptions faults, std::uint64_t seed)
    : m_faults(faults)
    , m_rng(seed)
{
}

std::uint8_t RecordFramer::randomByteExcept(std::uint8_t excluded)
{
    // 255 equally likely values: draw from 0..254 and step over the excluded one.
    std::uniform_int_distribution<int> dist(0, 254);
    const int value = dist(m_rng);
    // With excluded 62, draws of 0..61 stay as they are and 62..254 become 63..255, so 62 never
    // appears.
    return static_cast<std::uint8_t>(value >= excluded ? value + 1 : value);
}

std::vector<Piece> RecordFramer::frame(SamplePair sample, bool firstOfMeasurement)
{
    std::vector<std::uint8_t> bytes;
    if (!firstOfMeasurement) {
        for (int i = 0; i < m_faults.junk; ++i)
            bytes.push_back(randomByteExcept('>'));
    }
    const auto record = encodeRecord(sample);
    // Everything but the closing ';' first, so the extra bytes land between the B sample and ';'.
    bytes.insert(bytes.end(), record.begin(), record.end() - 1);
    for (int i = 0; i < m_faults.extra; ++i)
        bytes.push_back(randomByteExcept(';'));
    bytes.push_back(record.back());

    if (!m_faults.split)
        return {Piece{std::move(bytes), true}};

    // One to three cuts at distinct random places, so each record breaks differently.
    const int maxCuts = static_cast<int>(std::min<std::size_t>(3, bytes.size() - 1));
    const int cuts = std::uniform_int_distribution<int>(1, maxCuts)(m_rng);
    std::vector<std::size_t> at;
    // Cut positions lie in 1..size-1, and duplicates are redrawn, so no piece is empty.
    std::uniform_int_distribution<std::size_t> where(1, bytes.size() - 1);
    while (static_cast<int>(at.size()) < cuts) {
        const std::size_t position = where(m_rng);
        if (std::find(at.begin(), at.end(), position) == at.end())
            at.push_back(position);
    }
    std::sort(at.begin(), at.end());
    // The end is added as a final boundary. E.g. size 5 with cuts {2,4} gives pieces [0,2), [2,4)
    // and [4,5), and only the last one ends the record.
    at.push_back(bytes.size());

    std::vector<Piece> pieces;
    std::size_t from = 0;
    for (std::size_t to : at) {
        pieces.push_back(
            Piece{{bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to)},
                  to == bytes.size()});
        from = to;
    }
    return pieces;
}

} // namespace motorsim
