#pragma once

#include "RecordFramer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace motorsim {

// Bytes waiting to be written to the line, kept as pieces so that splitting survives
// and so that the writer knows when a whole record has left.
class OutputQueue {
public:
    void push(std::vector<Piece> pieces);
    bool empty() const { return m_pieces.empty(); }
    std::size_t pendingBytes() const;
    int pendingRecords() const; // records not completely written yet
    // Bytes from the write position to the end of the `count`-th pending record
    // (all pending bytes if there are fewer records).
    std::size_t bytesThroughRecords(int count) const;

    // Copies up to `max` bytes from the write position into `buffer` without consuming
    // them. With `onePiece` the copy stops at the end of the current piece.
    std::size_t peek(std::uint8_t* buffer, std::size_t max, bool onePiece) const;

    // Marks `count` bytes as written; returns how many records were completed by them.
    int consume(std::size_t count);

    // Throws away every record that has not started to go out. A record that is partly
    // written is kept whole, so the line never carries half a record.
    void dropUnstarted();

private:
    std::deque<Piece> m_pieces;
    std::size_t m_offset = 0; // bytes of the front piece already written
    bool m_midRecord = false; // an earlier piece of the front record has been written
};

} // namespace motorsim
