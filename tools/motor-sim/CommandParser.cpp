#include "CommandParser.h"

#include <algorithm>

namespace motorsim {

namespace {
constexpr std::uint8_t Start = '>';
constexpr std::uint8_t End = ';';
} // namespace

std::string describe(const Command& command)
{
    switch (command.kind) {
    case Command::Kind::SetPointA:
        return "A=" + std::to_string(command.value);
    case Command::Kind::SetPointB:
        return "B=" + std::to_string(command.value);
    case Command::Kind::Apply:
        return "apply";
    case Command::Kind::Measure:
        return "measure";
    }
    return "?";
}

std::vector<Command> CommandParser::feed(std::span<const std::uint8_t> bytes)
{
    std::vector<Command> out;
    feed(bytes, out);
    return out;
}

void CommandParser::feed(std::span<const std::uint8_t> bytes, std::vector<Command>& out)
{
    for (std::uint8_t byte : bytes) {
        if (pendingLength_ == 0 && byte != Start) {
            ++skipped_;
            continue;
        }
        pending_[pendingLength_++] = byte;

        while (pendingLength_ > 0) {
            Command command{};
            std::size_t length = 0;
            const Check result = check(command, length);
            if (result == Check::Incomplete)
                break;
            if (result == Check::Complete) {
                out.push_back(command);
                dropFront(length);
                continue;
            }
            // Drop the failed start and look for the next '>' among the bytes already held.
            ++skipped_;
            dropFront(1);
            std::size_t junk = 0;
            while (junk < pendingLength_ && pending_[junk] != Start)
                ++junk;
            skipped_ += junk;
            dropFront(junk);
        }
    }
}

CommandParser::Check CommandParser::check(Command& command, std::size_t& length) const
{
    if (pending_[0] != Start)
        return Check::Invalid;
    if (pendingLength_ < 2)
        return Check::Incomplete;

    switch (pending_[1]) {
    case 'A':
    case 'B':
        if (pendingLength_ < 4)
            return Check::Incomplete;
        if (pending_[3] != End)
            return Check::Invalid;
        command.kind = pending_[1] == 'A' ? Command::Kind::SetPointA : Command::Kind::SetPointB;
        command.value = pending_[2];
        length = 4;
        return Check::Complete;
    case 'N':
    case 'M':
        if (pendingLength_ < 3)
            return Check::Incomplete;
        if (pending_[2] != End)
            return Check::Invalid;
        command.kind = pending_[1] == 'N' ? Command::Kind::Apply : Command::Kind::Measure;
        length = 3;
        return Check::Complete;
    default:
        return Check::Invalid;
    }
}

void CommandParser::dropFront(std::size_t count)
{
    count = std::min(count, pendingLength_);
    std::copy(pending_.begin() + static_cast<std::ptrdiff_t>(count),
              pending_.begin() + static_cast<std::ptrdiff_t>(pendingLength_), pending_.begin());
    pendingLength_ -= count;
}

} // namespace motorsim
