#include "link/SampleTableProperties.h"

#include <charconv>
#include <cmath>

namespace {

constexpr std::string_view TimeKey = "time";
constexpr std::string_view FromAKey = "from_a";
constexpr std::string_view FromBKey = "from_b";
constexpr std::string_view ToAKey = "to_a";
constexpr std::string_view ToBKey = "to_b";
constexpr std::string_view PeriodKey = "period_ms";

// Years whose nanoseconds since 1970 fit the clocks of both platforms.
constexpr int FirstYear = 1970;
constexpr int LastYear = 2199;

void appendPadded(std::string &text, long long value, int width)
{
    const std::string digits = std::to_string(value);
    text.append(digits.size() < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - digits.size() : 0,
                '0');
    text += digits;
}

// "2026-12-15T06:12:33.123Z": UTC, with as many digits of the second as the time needs
// (ms, µs or ns), so that it reads back as the same moment.
std::string isoTime(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const long long nanos = duration_cast<nanoseconds>(time - day).count();
    const long long second = nanos / 1'000'000'000;
    long long fraction = nanos % 1'000'000'000;
    int digits = 9;
    if (fraction % 1'000'000 == 0)
        digits = 3, fraction /= 1'000'000;
    else if (fraction % 1'000 == 0)
        digits = 6, fraction /= 1'000;
    std::string text;
    appendPadded(text, static_cast<int>(date.year()), 4);
    text += '-';
    appendPadded(text, static_cast<unsigned>(date.month()), 2);
    text += '-';
    appendPadded(text, static_cast<unsigned>(date.day()), 2);
    text += 'T';
    appendPadded(text, second / 3600, 2);
    text += ':';
    appendPadded(text, second / 60 % 60, 2);
    text += ':';
    appendPadded(text, second % 60, 2);
    text += '.';
    appendPadded(text, fraction, digits);
    return text + 'Z';
}

// Exactly `count` digits at `at`, or nothing.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count)
{
    if (text.size() < at + count)
        return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// What isoTime() writes, with 1 to 9 digits of the second (or none, without the point).
std::optional<std::chrono::system_clock::time_point> parseTime(std::string_view text)
{
    using namespace std::chrono;
    const auto y = digitsAt(text, 0, 4), mo = digitsAt(text, 5, 2), d = digitsAt(text, 8, 2);
    const auto h = digitsAt(text, 11, 2), mi = digitsAt(text, 14, 2), s = digitsAt(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':'
        || text[16] != ':' || !text.ends_with('Z'))
        return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
    if (*y < FirstYear || *y > LastYear || !date.ok() || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    std::string_view fraction = text.substr(19, text.size() - 20);
    long long nanos = 0;
    if (!fraction.empty()) {
        if (fraction.front() != '.' || fraction.size() < 2 || fraction.size() > 10)
            return std::nullopt;
        fraction.remove_prefix(1);
        const auto value = digitsAt(fraction, 0, fraction.size());
        if (!value)
            return std::nullopt;
        nanos = *value;
        for (std::size_t i = fraction.size(); i < 9; ++i)
            nanos *= 10;
    }
    const auto moment = sys_days{date} + hours{*h} + minutes{*mi} + seconds{*s} + nanoseconds{nanos};
    return time_point_cast<system_clock::duration>(moment);
}

std::optional<std::uint8_t> parseSetpoint(std::string_view text)
{
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    const auto value = digitsAt(text, 0, text.size());
    if (!value || *value > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

bool usablePeriod(double ms)
{
    return std::isfinite(ms) && ms > 0.0;
}

std::optional<double> parsePeriod(std::string_view text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !usablePeriod(value))
        return std::nullopt;
    return value;
}

// The shortest digits that read back as the same double, with a decimal point whatever the locale.
std::string periodText(double ms)
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, ms);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string_view trimmedSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string propertyLines(const Measurement &measurement)
{
    std::string lines;
    const auto add = [&lines](std::string_view key, const std::string &value) {
        lines += "# ";
        lines += key;
        lines += '=';
        lines += value;
        lines += '\n';
    };
    if (const auto &trigger = measurement.trigger()) {
        add(TimeKey, isoTime(trigger->time));
        if (const auto &from = trigger->from) {
            add(FromAKey, std::to_string(from->a));
            add(FromBKey, std::to_string(from->b));
        }
        add(ToAKey, std::to_string(trigger->setpoints.a));
        add(ToBKey, std::to_string(trigger->setpoints.b));
    }
    // A period no reader takes is not written: the file must open again.
    if (const auto period = measurement.samplePeriodMs(); period && usablePeriod(*period))
        add(PeriodKey, periodText(*period));
    return lines;
}

template <typename T>
TableProperties::Line TableProperties::keep(Value<T> &into, std::optional<T> parsed, int lineNumber)
{
    if (into.value || !parsed)
        return Line::Bad;
    into = {parsed, lineNumber};
    return Line::Taken;
}

TableProperties::Line TableProperties::take(std::string_view line, char separator, int lineNumber)
{
    // As a spreadsheet saves a one-cell row back: the empty fields of the table's width after
    // it, and quotes around it.
    while (!line.empty()
           && (line.back() == ' ' || line.back() == ',' || line.back() == ';' || line.back() == '\t'
               || (separator != 0 && line.back() == separator)))
        line.remove_suffix(1);
    line = trimmedSpaces(line);
    std::string unquoted;
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
        for (std::size_t i = 1; i + 1 < line.size(); ++i) {
            unquoted += line[i];
            if (line[i] == '"' && line[i + 1] == '"')
                ++i;
        }
        line = unquoted;
    }
    if (!line.starts_with('#'))
        return Line::NotComment;
    line.remove_prefix(1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return Line::Taken;
    const std::string_view key = trimmedSpaces(line.substr(0, equals));
    const std::string_view value = trimmedSpaces(line.substr(equals + 1));
    if (key == TimeKey)
        return keep(m_time, parseTime(value), lineNumber);
    if (key == FromAKey)
        return keep(m_fromA, parseSetpoint(value), lineNumber);
    if (key == FromBKey)
        return keep(m_fromB, parseSetpoint(value), lineNumber);
    if (key == ToAKey)
        return keep(m_toA, parseSetpoint(value), lineNumber);
    if (key == ToBKey)
        return keep(m_toB, parseSetpoint(value), lineNumber);
    if (key == PeriodKey)
        return keep(m_periodMs, parsePeriod(value), lineNumber);
    // Keys not known here: a later version's, or a person's own.
    return Line::Taken;
}

std::optional<int> TableProperties::badLine() const
{
    // One half of a pair is missing: the other's line.
    const auto half = [](const auto &one, const auto &other) -> std::optional<int> {
        if (one.value.has_value() == other.value.has_value())
            return std::nullopt;
        return one.value ? one.line : other.line;
    };
    if (const auto line = half(m_fromA, m_fromB))
        return line;
    if (const auto line = half(m_toA, m_toB))
        return line;
    // Set-points stepped to and the moment they were sent make the trigger; the set-points before
    // belong to one.
    if (const auto line = half(m_toA, m_time))
        return line;
    if (m_fromA.value && !m_toA.value)
        return m_fromA.line;
    return std::nullopt;
}

std::optional<Measurement::Trigger> TableProperties::trigger() const
{
    if (badLine() || !m_toA.value)
        return std::nullopt;
    std::optional<Setpoints> from;
    if (m_fromA.value)
        from = Setpoints{*m_fromA.value, *m_fromB.value};
    return Measurement::Trigger{Setpoints{*m_toA.value, *m_toB.value}, *m_time.value, from};
}
