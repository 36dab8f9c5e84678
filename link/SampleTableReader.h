#pragma once

#include "link/Measurement.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

// What can be wrong with a file offered as a sample table. The app words each kind.
enum class SampleTableError {
    TooLarge,        // more bytes than any table of 100 rows can take
    NotText,         // a NUL, a control character or bytes that are not UTF-8
    NoHeader,        // the first line (after "sep=") does not begin "sample,motor_a,motor_b"
    FieldCount,      // a row of fewer than three fields
    BeyondHeader,    // a row with a value in a column the header does not have
    NotWholeNumber,  // a field that is not a whole number
    ValueOutOfRange, // a sample outside 0..255
    IndexOutOfOrder, // a row's index is not the one after the previous row's
    TooFewRows,      // fewer than two rows
    TooManyRows,     // more rows than a measurement has pairs
    BadProperty,     // a "# key=value" line the key does not take, a key twice, half of a pair
    // A "#" line or a header after the rows: a further measurement follows (a sweep's file,
    // which readSweepTable reads).
    SeveralMeasurements,
};

// Where the table went wrong: the kind and the line, counted from 1 (0 for the file as a whole).
struct SampleTableProblem {
    SampleTableError kind;
    int line;

    bool operator==(const SampleTableProblem &) const = default;
};

// Files above this many bytes are refused unread.
constexpr std::size_t SampleTableMaxBytes = 1024 * 1024;

// Reads what sampleTable() writes and what spreadsheets make of it: UTF-8 with or without a
// byte-order mark, '\n' or "\r\n", fields separated by ',', ';' or tab (as the header is, or
// as a first line "sep=;" names), lines "# key=value" between that line and the header (see
// TableProperties), the header in any case, columns after its three ignored (notes, or the
// empty ones of ";;"), blank lines ignored. The measurement holds the pairs in file order, the
// trigger and the sample period the lines give (none without them, as in files of old), and
// `source` as where they came from.
// Whether a line begins a table: a "# …" line (quoted or not) or a header "sample…".
bool startsTable(std::string_view line);

std::variant<Measurement, SampleTableProblem> readSampleTable(std::string_view bytes, std::string source);
