// libFuzzer target: arbitrary bytes offered as a sample table file. Each gives a table or a
// problem of a known kind, never anything else; a table holds 2..100 pairs of byte values and a positive period
// if any, and reads back from its own export (with any of the three separators) as the same
// pairs, trigger and period; a problem's line lies within the file.

#include "link/SampleTable.h"
#include "link/SampleTableReader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "sample table reader: %s\n", what);
    std::abort();
}

void checkTable(const Measurement &measurement)
{
    const Measurement::Curves pairs = measurement.pairs();
    if (pairs.size() < 2 || pairs.size() > static_cast<std::size_t>(SampleStore::Capacity))
        fail("a table of fewer than 2 or more than 100 pairs");
    if (pairs.a.size() != pairs.b.size())
        fail("curves of different lengths");
    const auto byteValue = [](std::int32_t v) { return v >= 0 && v <= 255; };
    if (!std::all_of(pairs.a.begin(), pairs.a.end(), byteValue)
        || !std::all_of(pairs.b.begin(), pairs.b.end(), byteValue))
        fail("a sample outside 0..255");
    if (const auto ms = measurement.samplePeriodMs(); ms && !(std::isfinite(*ms) && *ms > 0.0))
        fail("a period that is not a positive number");
    for (const char separator : {',', ';', '\t'}) {
        const std::string written = sampleTable(measurement, separator);
        const auto again = readSampleTable(written, measurement.source());
        if (!std::holds_alternative<Measurement>(again) || std::get<Measurement>(again) != measurement)
            fail("its own export does not read back as the same table");
        if (separator == ',' && sampleTable(std::get<Measurement>(again), ',') != written)
            fail("written, read and written again differs");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto read = readSampleTable(bytes, "fuzz.csv");
    if (const auto *measurement = std::get_if<Measurement>(&read)) {
        checkTable(*measurement);
        return 0;
    }
    const SampleTableProblem problem = std::get<SampleTableProblem>(read);
    if (problem.kind < SampleTableError::TooLarge || problem.kind > SampleTableError::SeveralMeasurements)
        fail("a problem of no known kind");
    const auto lines = 1 + std::count(bytes.begin(), bytes.end(), '\n');
    if (problem.line < 0 || problem.line > lines || (problem.line == 0) != (problem.kind == SampleTableError::TooLarge))
        fail("a problem's line outside the file");
    return 0;
}
