#include "link/SampleTableReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Where the text stops being UTF-8 text without control characters other than tab, CR and
// LF: the offset of the first bad byte, or nothing.
std::optional<std::size_t> firstNonText(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F)
                return i;
            ++i;
            continue;
        }
        // Lead byte: how many continuation bytes follow and the smallest code point allowed,
        // so that overlong forms and surrogates are refused too.
        std::size_t length = 0;
        std::uint32_t point = 0;
        std::uint32_t least = 0;
        if (byte >= 0xC2 && byte <= 0xDF) {
            length = 1, point = byte & 0x1Fu, least = 0x80;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 2, point = byte & 0x0Fu, least = 0x800;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 3, point = byte & 0x07u, least = 0x10000;
        } else {
            return i;
        }
        if (bytes.size() - i <= length)
            return i;
        for (std::size_t k = 1; k <= length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return i;
            point = (point << 6) | (next & 0x3Fu);
        }
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return i;
        i += length + 1;
    }
    return std::nullopt;
}

std::string_view trimmed(std::string_view field)
{
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    // A spreadsheet may quote any field.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        field = field.substr(1, field.size() - 2);
    return field;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

// The three fields of a line, or nothing when it has another number of them.
std::optional<std::array<std::string_view, 3>> splitFields(std::string_view line, char separator)
{
    std::array<std::string_view, 3> fields;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t end = line.find(separator);
        if ((end == std::string_view::npos) != (i == 2))
            return std::nullopt;
        fields[i] = trimmed(line.substr(0, end));
        if (end != std::string_view::npos)
            line.remove_prefix(end + 1);
    }
    return fields;
}

// A whole number in decimal, with an optional sign; numbers too long for an int32 are out of
// range rather than not whole, as they are made of digits.
enum class Number { Whole, NotWhole, TooLarge };
Number parseWhole(std::string_view field, std::int64_t &value)
{
    std::string_view digits = field;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return Number::NotWhole;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return Number::NotWhole;
    }
    std::uint32_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc() || end != digits.data() + digits.size())
        return Number::TooLarge;
    value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return Number::Whole;
}

bool blank(std::string_view line, char separator)
{
    for (const char c : line) {
        if (c != ' ' && c != separator)
            return false;
    }
    return true;
}

} // namespace

std::variant<Measurement, SampleTableProblem> readSampleTable(std::string_view bytes, std::string source)
{
    if (bytes.size() > SampleTableMaxBytes)
        return SampleTableProblem{SampleTableError::TooLarge, 0};
    if (bytes.starts_with(ByteOrderMark))
        bytes.remove_prefix(ByteOrderMark.size());
    if (const auto bad = firstNonText(bytes)) {
        const std::string_view before = bytes.substr(0, *bad);
        return SampleTableProblem{SampleTableError::NotText,
                                  1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'))};
    }

    SampleStore store;
    char separator = 0;
    int lineNumber = 0;
    while (!bytes.empty()) {
        ++lineNumber;
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);

        if (separator == 0) {
            // The header decides the separator: the first of the three after "sample".
            const std::size_t at = line.find_first_of(",;\t");
            if (at != std::string_view::npos)
                separator = line[at];
            const auto header = separator ? splitFields(line, separator) : std::nullopt;
            if (!header || !equalsIgnoringCase((*header)[0], "sample") || !equalsIgnoringCase((*header)[1], "motor_a")
                || !equalsIgnoringCase((*header)[2], "motor_b"))
                return SampleTableProblem{SampleTableError::NoHeader, lineNumber};
            continue;
        }
        if (blank(line, separator))
            continue;
        if (store.SampleCount == SampleStore::Capacity)
            return SampleTableProblem{SampleTableError::TooManyRows, lineNumber};
        const auto fields = splitFields(line, separator);
        if (!fields)
            return SampleTableProblem{SampleTableError::FieldCount, lineNumber};
        std::array<std::int64_t, 3> values{};
        for (std::size_t i = 0; i < 3; ++i) {
            switch (parseWhole((*fields)[i], values[i])) {
            case Number::Whole:
                break;
            case Number::NotWhole:
                return SampleTableProblem{SampleTableError::NotWholeNumber, lineNumber};
            case Number::TooLarge:
                return SampleTableProblem{
                    i == 0 ? SampleTableError::IndexOutOfOrder : SampleTableError::ValueOutOfRange, lineNumber};
            }
        }
        if (values[0] != store.SampleCount)
            return SampleTableProblem{SampleTableError::IndexOutOfOrder, lineNumber};
        if (values[1] < 0 || values[1] > 255 || values[2] < 0 || values[2] > 255)
            return SampleTableProblem{SampleTableError::ValueOutOfRange, lineNumber};
        const auto at = static_cast<std::size_t>(store.SampleCount);
        store.SamplesA[at] = static_cast<std::int32_t>(values[1]);
        store.SamplesB[at] = static_cast<std::int32_t>(values[2]);
        ++store.SampleCount;
    }
    if (separator == 0)
        return SampleTableProblem{SampleTableError::NoHeader, 1};
    if (store.SampleCount < 2)
        return SampleTableProblem{SampleTableError::TooFewRows, lineNumber};
    return Measurement(store, std::nullopt, std::move(source));
}
