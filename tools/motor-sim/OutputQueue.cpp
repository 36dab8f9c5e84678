/*
 * Holds outgoing bytes as a queue of pieces plus a write offset into the front piece. push appends
 * pieces, peek copies from the offset without moving it, and consume advances the offset and pops
 * whole pieces, counting the records they finish. The three counting methods derive their answers
 * by walking the pieces and subtracting the offset. m_midRecord, set by consume, lets
 * dropUnstarted tell whether the front record has begun to leave.
 */
#include "OutputQueue.h"

#include <algorithm>

namespace motorsim {

void OutputQueue::push(std::vector<Piece> pieces)
{
    // Empty pieces are skipped, so every stored piece has at least one byte.
    for (Piece& piece : pieces) {
        if (!piece.bytes.empty())
            m_pieces.push_back(std::move(piece));
    }
}

std::size_t OutputQueue::pendingBytes() const
{
    std::size_t total = 0;
    for (const Piece& piece : m_pieces)
        total += piece.bytes.size();
    return total - m_offset;
}

int OutputQueue::pendingRecords() const
{
    return static_cast<int>(
        std::count_if(m_pieces.begin(), m_pieces.end(), [](const Piece& p) { return p.endsRecord; }));
}

std::size_t OutputQueue::bytesThroughRecords(int count) const
{
    std::size_t total = 0;
    for (const Piece& piece : m_pieces) {
        if (count <= 0)
            break;
        total += piece.bytes.size();
        if (piece.endsRecord)
            --count;
    }
    // With count <= 0 the loop adds nothing and this returns 0; min stops the subtraction from
    // wrapping.
    return total - std::min(total, m_offset);
}

std::size_t OutputQueue::peek(std::uint8_t* buffer, std::size_t max, bool onePiece) const
{
    std::size_t copied = 0;
    std::size_t skip = m_offset;
    for (const Piece& piece : m_pieces) {
        if (copied == max)
            break;
        const std::size_t count = std::min(piece.bytes.size() - skip, max - copied);
        std::copy_n(piece.bytes.begin() + static_cast<std::ptrdiff_t>(skip), count, buffer + copied);
        copied += count;
        skip = 0;
        if (onePiece)
            break;
    }
    return copied;
}

int OutputQueue::consume(std::size_t count)
{
    int records = 0;
    while (count > 0 && !m_pieces.empty()) {
        Piece& front = m_pieces.front();
        // E.g. pieces of 3 and 2 bytes with consume(4): the first is taken whole and popped, then
        // 1 byte of the second sets m_offset to 1.
        const std::size_t take = std::min(count, front.bytes.size() - m_offset);
        m_offset += take;
        count -= take;
        if (m_offset < front.bytes.size())
            break;
        if (front.endsRecord)
            ++records;
        // After popping a piece that does not end its record, the next front piece continues a
        // record already started.
        m_midRecord = !front.endsRecord;
        m_offset = 0;
        m_pieces.pop_front();
    }
    return records;
}

void OutputQueue::dropUnstarted()
{
    if (m_offset == 0 && !m_midRecord) {
        m_pieces.clear();
        return;
    }
    // Keeps the pieces through the first record end, which completes the started record, and
    // erases the rest.
    auto end = std::find_if(m_pieces.begin(), m_pieces.end(), [](const Piece& p) { return p.endsRecord; });
    if (end != m_pieces.end())
        m_pieces.erase(end + 1, m_pieces.end());
}

} // namespace motorsim
