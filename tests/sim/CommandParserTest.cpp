/*
 * Checks the simulator's command parser against a table of hex byte streams, each fed whole, then
 * split once at every inner position, then one byte at a time. The three feedings must give the
 * same commands, so a message cut across two feeds has to be put back together by the single
 * parser that parseInChunks keeps. Commands are compared as their describe() text, so a case lists
 * strings such as "A=100" rather than building Command values.
 */
#include "motor-sim/CommandParser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using motorsim::Command;
using motorsim::CommandParser;

namespace {

// Reads whitespace-separated hex tokens: "3E 4E 3B" gives three bytes, and an empty string gives
// none. A token that is not hex makes stoul throw.
std::vector<std::uint8_t> fromHex(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    std::istringstream in(hex);
    std::string token;
    while (in >> token)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(token, nullptr, 16)));
    return bytes;
}

std::vector<std::string> describeAll(const std::vector<Command>& commands)
{
    std::vector<std::string> out;
    for (const Command& c : commands)
        out.push_back(motorsim::describe(c));
    return out;
}

// The cuts are ascending end offsets, and each feed covers the bytes from the previous cut to this
// one. The rest after the last cut is always fed, so no cuts means a single feed of everything.
// For four bytes with cuts {1, 2, 3}, four one-byte spans go in. Commands pile up in one vector
// across the feeds.
std::vector<std::string> parseInChunks(const std::vector<std::uint8_t>& bytes, const std::vector<std::size_t>& cuts)
{
    CommandParser parser;
    std::vector<Command> out;
    std::size_t from = 0;
    for (std::size_t to : cuts) {
        parser.feed(std::span(bytes.data() + from, to - from), out);
        from = to;
    }
    // For the empty case this feeds an empty span, which must add nothing.
    parser.feed(std::span(bytes.data() + from, bytes.size() - from), out);
    return describeAll(out);
}

struct ParserCase {
    const char* name;
    std::string hex;
    std::vector<std::string> expected;
};

// Every copy is followed by a space, which fromHex's stream extraction skips.
std::string repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text + " ";
    return out;
}

} // namespace

TEST(CommandParser, TableFedWholeSplitAnywhereAndByteByByte)
{
    // The expected lists pin down the resynchronising rules. A value byte equal to 3E or 3B is
    // taken as a value when the terminator follows (A=62, B=59). A set-point whose value byte is
    // 3E and that is not followed by 3B gives way to a message starting at that 3E. An
    // unterminated fragment yields nothing.
    const std::vector<ParserCase> cases = {
        {"set-point A", "3E 41 64 3B", {"A=100"}},
        {"set-point B", "3E 42 96 3B", {"B=150"}},
        {"apply", "3E 4E 3B", {"apply"}},
        {"measure", "3E 4D 3B", {"measure"}},
        {"values that look like framing or are extreme",
         "3E 41 3E 3B 3E 42 3B 3B 3E 41 00 3B 3E 42 FF 3B",
         {"A=62", "B=59", "A=0", "B=255"}},
        {"the program's measure sequence",
         repeat("3E 41 64 3B 3E 42 96 3B", 4) + "3E 4D 3B",
         {"A=100", "B=150", "A=100", "B=150", "A=100", "B=150", "A=100", "B=150", "measure"}},
        {"junk before a message", "00 FF 3B 4D 52 3E 4E 3B", {"apply"}},
        {"junk between messages", "3E 4E 3B 12 3B 41 3E 4D 3B", {"apply", "measure"}},
        {"truncated set-point followed by another", "3E 41 3E 42 07 3B", {"B=7"}},
        {"truncated set-point hiding a measure", "3E 41 3E 4D 3B", {"measure"}},
        {"truncated apply followed by measure", "3E 4E 3E 4D 3B", {"measure"}},
        {"set-point without its terminator", "3E 41 10 00 3E 4E 3B", {"apply"}},
        {"doubled start byte", "3E 3E 4D 3B", {"measure"}},
        {"unknown letters, lower case and a record", "3E 58 3B 3E 61 05 3B 3E 52 01 02 3B 3E 4E 3B", {"apply"}},
        {"fragment is not a message yet", "3E 42 05", {}},
        {"nothing", "", {}},
    };

    for (const ParserCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = fromHex(c.hex);

        EXPECT_EQ(parseInChunks(bytes, {}), c.expected);
        // Only inner cuts from 1 to size - 1, so both chunks hold at least one byte.
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
            SCOPED_TRACE("split at " + std::to_string(cut));
            EXPECT_EQ(parseInChunks(bytes, {cut}), c.expected);
        }
        // Cuts at 1 to size - 1 make every feed exactly one byte long. With one byte or none, the
        // loop adds no cuts.
        std::vector<std::size_t> everyByte;
        for (std::size_t i = 1; i < bytes.size(); ++i)
            everyByte.push_back(i);
        EXPECT_EQ(parseInChunks(bytes, everyByte), c.expected) << "byte by byte";
    }
}
