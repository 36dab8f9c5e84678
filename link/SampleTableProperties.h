#pragma once

#include "link/Measurement.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a measurement knows beyond its pairs, as lines "# key=value" above a sample table's
// header. A spreadsheet shows each as one text cell in the first column and reads the table
// below it as before; '#' is the comment mark of most tools that read such tables.
//   # time=2026-12-15T06:12:33.123Z       the trigger's moment, UTC
//   # from_a=0  # from_b=0                 the set-points in force before it, where known
//   # to_a=100  # to_b=150                 the set-points it stepped to
//   # period_ms=10                         the sample period, where known
// A measurement without a trigger has no time, from or to lines; one without a period either is
// the plain table of old. Where the pairs came from is not written: a file read back is named
// after itself.
std::string propertyLines(const Measurement &measurement);

// Reads the lines above a table's header, one at a time, as spreadsheets may give them back:
// quoted, with empty fields after them. Lines of unknown keys and comments without '=' are
// taken and ignored, so later keys do not make a file unreadable here.
class TableProperties {
public:
    enum class Line {
        NotComment, // no '#' line: the header or anything else
        Taken,
        Bad, // a value its key does not take, or a key given twice
    };
    Line take(std::string_view line, char separator, int lineNumber);

    // The trigger and the period the lines give; a pair of which one half is missing, or set-points
    // without the trigger's time, is bad: its line is `badLine`.
    std::optional<Measurement::Trigger> trigger() const;
    std::optional<double> samplePeriodMs() const { return m_periodMs.value; }
    std::optional<int> badLine() const;

private:
    // A key's value and the line it was on.
    template <typename T>
    struct Value {
        std::optional<T> value;
        int line = 0;
    };
    template <typename T>
    static Line keep(Value<T> &into, std::optional<T> parsed, int lineNumber);

    Value<std::uint8_t> m_fromA, m_fromB, m_toA, m_toB;
    Value<std::chrono::system_clock::time_point> m_time;
    Value<double> m_periodMs;
};
