#include "link/SampleTableReader.h"

#include "link/SampleTableProperties.h"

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

// A line's fields: the first three, how many there are and how many up to the last one that is
// not empty (a spreadsheet ends the rows of a table with an empty column in ";;").
struct Fields {
    std::array<std::string_view, 3> first;
    std::size_t count = 0;
    std::size_t filled = 0;
};

Fields splitFields(std::string_view line, char separator)
{
    Fields fields;
    while (true) {
        const std::size_t end = line.find(separator);
        const std::string_view field = trimmed(line.substr(0, end));
        if (fields.count < fields.first.size())
            fields.first[fields.count] = field;
        ++fields.count;
        if (!field.empty())
            fields.filled = fields.count;
        if (end == std::string_view::npos)
            return fields;
        line.remove_prefix(end + 1);
    }
}

// The separator a first line "sep=;" names, as spreadsheets write it for one that is not their
// default; nothing for any other line.
std::optional<char> separatorLine(std::string_view line)
{
    if (line.size() < 5 || !equalsIgnoringCase(line.substr(0, 4), "sep="))
        return std::nullopt;
    const char separator = line[4];
    const bool usable = separator == '\t'
                     || (separator > ' ' && separator < 0x7F && separator != '"' && separator != '+' && separator != '-'
                         && !(separator >= '0' && separator <= '9') && !(separator >= 'A' && separator <= 'Z')
                         && !(separator >= 'a' && separator <= 'z'));
    // A spreadsheet that saves the line back may give it the table's empty columns.
    if (!usable || line.find_first_not_of(separator, 5) != std::string_view::npos)
        return std::nullopt;
    return separator;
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

bool startsTable(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '"'))
        line.remove_prefix(1);
    return line.starts_with('#') || (line.size() >= 6 && equalsIgnoringCase(line.substr(0, 6), "sample"));
}

namespace {

// The checks on the file as a whole, before any line is read; the bytes past a byte-order mark.
std::optional<SampleTableProblem> checkText(std::string_view &bytes)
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
    return std::nullopt;
}

// A table read line by line: the lines before its header, the header, then its rows.
class TableReading {
public:
    std::optional<SampleTableProblem> take(std::string_view line, int lineNumber)
    {
        return m_columns == 0 ? takeBeforeRows(line, lineNumber) : takeRow(line, lineNumber);
    }
    std::variant<Measurement, SampleTableProblem> finish(int lineNumber, std::string source) const
    {
        if (m_columns == 0)
            return SampleTableProblem{SampleTableError::NoHeader, std::max(lineNumber, 1)};
        if (m_store.SampleCount < 2)
            return SampleTableProblem{SampleTableError::TooFewRows, lineNumber};
        Measurement measurement(m_store, m_properties.trigger(), std::move(source));
        measurement.setSamplePeriodMs(m_properties.samplePeriodMs());
        return measurement;
    }

private:
    // "sep=", the property lines and the header.
    std::optional<SampleTableProblem> takeBeforeRows(std::string_view line, int lineNumber)
    {
        if (lineNumber == 1) {
            if (const auto named = separatorLine(line)) {
                m_separator = *named;
                return std::nullopt;
            }
        }
        switch (m_properties.take(line, m_separator, lineNumber)) {
        case TableProperties::Line::Taken:
            return std::nullopt;
        case TableProperties::Line::Bad:
            return SampleTableProblem{SampleTableError::BadProperty, lineNumber};
        case TableProperties::Line::NotComment:
            break;
        }
        return takeHeader(line, lineNumber);
    }

    std::optional<SampleTableProblem> takeHeader(std::string_view line, int lineNumber)
    {
        // Without "sep=" the header decides the separator: the first of the three after "sample".
        if (m_separator == 0) {
            const std::size_t at = line.find_first_of(",;\t");
            m_separator = at == std::string_view::npos ? ',' : line[at];
        }
        const Fields header = splitFields(line, m_separator);
        if (header.count < 3 || !equalsIgnoringCase(header.first[0], "sample")
            || !equalsIgnoringCase(header.first[1], "motor_a") || !equalsIgnoringCase(header.first[2], "motor_b"))
            return SampleTableProblem{SampleTableError::NoHeader, lineNumber};
        m_columns = header.filled;
        if (const auto bad = m_properties.badLine())
            return SampleTableProblem{SampleTableError::BadProperty, *bad};
        return std::nullopt;
    }

    std::optional<SampleTableProblem> takeRow(std::string_view line, int lineNumber)
    {
        if (blank(line, m_separator))
            return std::nullopt;
        if (startsTable(line))
            return SampleTableProblem{SampleTableError::SeveralMeasurements, lineNumber};
        if (m_store.SampleCount == SampleStore::Capacity)
            return SampleTableProblem{SampleTableError::TooManyRows, lineNumber};
        const Fields fields = splitFields(line, m_separator);
        if (fields.count < 3)
            return SampleTableProblem{SampleTableError::FieldCount, lineNumber};
        if (fields.filled > m_columns)
            return SampleTableProblem{SampleTableError::BeyondHeader, lineNumber};
        std::array<std::int64_t, 3> values{};
        if (const auto bad = rowValues(fields, values))
            return SampleTableProblem{*bad, lineNumber};
        if (values[0] != m_store.SampleCount)
            return SampleTableProblem{SampleTableError::IndexOutOfOrder, lineNumber};
        if (values[1] < 0 || values[1] > 255 || values[2] < 0 || values[2] > 255)
            return SampleTableProblem{SampleTableError::ValueOutOfRange, lineNumber};
        const auto at = static_cast<std::size_t>(m_store.SampleCount);
        m_store.SamplesA[at] = static_cast<std::int32_t>(values[1]);
        m_store.SamplesB[at] = static_cast<std::int32_t>(values[2]);
        ++m_store.SampleCount;
        return std::nullopt;
    }

    // A row's index and two samples as numbers; an index too long is out of order, a sample
    // too long out of range.
    static std::optional<SampleTableError> rowValues(const Fields &fields, std::array<std::int64_t, 3> &values)
    {
        for (std::size_t i = 0; i < 3; ++i) {
            switch (parseWhole(fields.first[i], values[i])) {
            case Number::Whole:
                break;
            case Number::NotWhole:
                return SampleTableError::NotWholeNumber;
            case Number::TooLarge:
                return i == 0 ? SampleTableError::IndexOutOfOrder : SampleTableError::ValueOutOfRange;
            }
        }
        return std::nullopt;
    }

    SampleStore m_store;
    TableProperties m_properties;
    char m_separator = 0;
    // Columns the header names: those after its three are ignored, and so are empty ones after
    // its last.
    std::size_t m_columns = 0;
};

} // namespace

std::variant<Measurement, SampleTableProblem> readSampleTable(std::string_view bytes, std::string source)
{
    if (const auto problem = checkText(bytes))
        return *problem;
    TableReading table;
    int lineNumber = 0;
    while (!bytes.empty()) {
        ++lineNumber;
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (const auto problem = table.take(line, lineNumber))
            return *problem;
    }
    return table.finish(lineNumber, std::move(source));
}
