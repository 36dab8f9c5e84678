#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace motorsim {

// One command message received from the program.
struct Command {
    enum class Kind { SetPointA, SetPointB, Apply, Measure };
    Kind kind;
    std::uint8_t value = 0; // set-point byte; 0 for Apply and Measure

    bool operator==(const Command&) const = default;
};

// Short human-readable form ("A=100", "B=150", "apply", "measure"), used in logs and tests.
std::string describe(const Command& command);

// Splits the incoming byte stream into command messages:
//   '>' 'A' v ';'   set-point of motor A (v is a raw byte, never escaped)
//   '>' 'B' v ';'   set-point of motor B
//   '>' 'N' ';'     apply the set-points
//   '>' 'M' ';'     measure
// Bytes may arrive in chunks split anywhere. Anything that does not form a message is
// skipped. A '>' in the value position is a value, not a new start; when a candidate
// fails (unknown letter, no ';' where it belongs) its first byte is dropped and the
// remaining bytes are scanned again, so a message hidden behind a truncated one is not lost.
class CommandParser {
public:
    void feed(std::span<const std::uint8_t> bytes, std::vector<Command>& out);
    std::vector<Command> feed(std::span<const std::uint8_t> bytes);

    // Bytes thrown away so far because they were not part of a message.
    std::uint64_t skippedBytes() const { return m_skipped; }

private:
    enum class Check { Incomplete, Complete, Invalid };
    Check check(Command& command, std::size_t& length) const;
    void dropFront(std::size_t count);

    std::array<std::uint8_t, 4> m_pending{}; // the longest message has 4 bytes
    std::size_t m_pendingLength = 0;
    std::uint64_t m_skipped = 0;
};

} // namespace motorsim
