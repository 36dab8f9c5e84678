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
        if (m_pendingLength == 0 && byte != Start) {
            ++m_skipped;
            continue;
        }
        m_pending[m_pendingLength++] = byte;

        while (m_pendingLength > 0) {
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
            ++m_skipped;
            dropFront(1);
            std::size_t junk = 0;
            while (junk < m_pendingLength && m_pending[junk] != Start)
                ++junk;
            m_skipped += junk;
            dropFront(junk);
        }
    }
}

CommandParser::Check CommandParser::check(Command& command, std::size_t& length) const
{
    if (m_pending[0] != Start)
        return Check::Invalid;
    if (m_pendingLength < 2)
        return Check::Incomplete;

    switch (m_pending[1]) {
    case 'A':
    case 'B':
        if (m_pendingLength < 4)
            return Check::Incomplete;
        if (m_pending[3] != End)
            return Check::Invalid;
        command.kind = m_pending[1] == 'A' ? Command::Kind::SetPointA : Command::Kind::SetPointB;
        command.value = m_pending[2];
        length = 4;
        return Check::Complete;
    case 'N':
    case 'M':
        if (m_pendingLength < 3)
            return Check::Incomplete;
        if (m_pending[2] != End)
            return Check::Invalid;
        command.kind = m_pending[1] == 'N' ? Command::Kind::Apply : Command::Kind::Measure;
        length = 3;
        return Check::Complete;
    default:
        return Check::Invalid;
    }
}

void CommandParser::dropFront(std::size_t count)
{
    count = std::min(count, m_pendingLength);
    std::copy(m_pending.begin() + static_cast<std::ptrdiff_t>(count),
              m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingLength), m_pending.begin());
    m_pendingLength -= count;
}

} // namespace motorsim
