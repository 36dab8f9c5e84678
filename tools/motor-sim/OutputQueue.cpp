#include "OutputQueue.h"

#include <algorithm>

namespace motorsim {

void OutputQueue::push(std::vector<Piece> pieces)
{
    for (Piece& piece : pieces) {
        if (!piece.bytes.empty())
            pieces_.push_back(std::move(piece));
    }
}

std::size_t OutputQueue::pendingBytes() const
{
    std::size_t total = 0;
    for (const Piece& piece : pieces_)
        total += piece.bytes.size();
    return total - offset_;
}

int OutputQueue::pendingRecords() const
{
    return static_cast<int>(std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.endsRecord; }));
}

std::size_t OutputQueue::bytesThroughRecords(int count) const
{
    std::size_t total = 0;
    for (const Piece& piece : pieces_) {
        if (count <= 0)
            break;
        total += piece.bytes.size();
        if (piece.endsRecord)
            --count;
    }
    return total - std::min(total, offset_);
}

std::size_t OutputQueue::peek(std::uint8_t* buffer, std::size_t max, bool onePiece) const
{
    std::size_t copied = 0;
    std::size_t skip = offset_;
    for (const Piece& piece : pieces_) {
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
    while (count > 0 && !pieces_.empty()) {
        Piece& front = pieces_.front();
        const std::size_t take = std::min(count, front.bytes.size() - offset_);
        offset_ += take;
        count -= take;
        if (offset_ < front.bytes.size())
            break;
        if (front.endsRecord)
            ++records;
        midRecord_ = !front.endsRecord;
        offset_ = 0;
        pieces_.pop_front();
    }
    return records;
}

void OutputQueue::dropUnstarted()
{
    if (offset_ == 0 && !midRecord_) {
        pieces_.clear();
        return;
    }
    auto end = std::find_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.endsRecord; });
    if (end != pieces_.end())
        pieces_.erase(end + 1, pieces_.end());
}

} // namespace motorsim
