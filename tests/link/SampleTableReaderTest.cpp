#include "link/SampleTable.h"
#include "link/SampleTableReader.h"

#include "UtcTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

struct Pairs {
    std::vector<std::int32_t> a;
    std::vector<std::int32_t> b;
};

Pairs pairsOf(const Measurement &measurement)
{
    const Measurement::Curves curves = measurement.pairs();
    return {{curves.a.begin(), curves.a.end()}, {curves.b.begin(), curves.b.end()}};
}

// "header\nrows" with n rows, index i: a = i*37 % 256, b = 255 - i*11 % 256.
std::string tableOf(int rows, const std::string &header = "sample,motor_a,motor_b")
{
    std::string text = header + "\n";
    for (int i = 0; i < rows; ++i)
        text += std::to_string(i) + "," + std::to_string(i * 37 % 256) + "," + std::to_string(255 - i * 11 % 256)
              + "\n";
    return text;
}

TEST(SampleTableReader, ReadsWhatSpreadsheetsMake)
{
    struct Case {
        const char *name;
        std::string bytes;
        Pairs expected;
    };
    const Pairs two{{0, 62}, {255, 59}};
    const Case cases[] = {
        {"OwnFormat", "sample,motor_a,motor_b\n0,0,255\n1,62,59\n", two},
        {"NoFinalNewline", "sample,motor_a,motor_b\n0,0,255\n1,62,59", two},
        {"ByteOrderMark", "\xEF\xBB\xBFsample,motor_a,motor_b\n0,0,255\n1,62,59\n", two},
        {"CzechExcel", "\xEF\xBB\xBFsample;motor_a;motor_b\r\n0;0;255\r\n1;62;59\r\n", two},
        {"Tabs", "sample\tmotor_a\tmotor_b\n0\t0\t255\n1\t62\t59\n", two},
        {"HeaderInAnyCase", "SAMPLE,Motor_A,motor_B\r\n0,0,255\r\n1,62,59\r\n", two},
        {"QuotedHeaderAndSpaces", "\"sample\";\"motor_a\";\"motor_b\"\n0; 0 ;255\n1;\"62\";59\n", two},
        {"BlankAndEmptyRowsAtTheEnd", "sample;motor_a;motor_b\r\n0;0;255\r\n1;62;59\r\n;;\r\n\r\n", two},
        {"LeadingZerosAndPlus", "sample,motor_a,motor_b\n000,+0,255\n1,062,59\n", two},
        {"Extremes", "sample,motor_a,motor_b\n0,255,0\n1,0,255\n", {{255, 0}, {0, 255}}},
        // A spreadsheet names a separator other than its own in a first line.
        {"SeparatorLine", "sep=;\r\nsample;motor_a;motor_b\r\n0;0;255\r\n1;62;59\r\n", two},
        {"SeparatorLineAfterByteOrderMarkInAnyCase", "\xEF\xBB\xBFSEP=|\nsample|motor_a|motor_b\n0|0|255\n1|62|59\n",
         two},
        {"SeparatorLineSavedWithEmptyColumns", "sep=;;;\nsample;motor_a;motor_b\n0;0;255\n1;62;59\n", two},
        {"TrailingEmptyColumns", "sample;motor_a;motor_b;;\r\n0;0;255;;\r\n1;62;59;;\r\n", two},
        {"RowsEndingInEmptyColumnsUnderAPlainHeader", "sample;motor_a;motor_b\n0;0;255;\n1;62;59;;\n", two},
        {"NotesColumnIgnored", "sample,motor_a,motor_b,poznámka\n0,0,255,start\n1,62,59,\n", two},
        {"SeparatorLineNotesAndEmptyColumns",
         "sep=\t\nsample\tmotor_a\tmotor_b\tnote\t\n0\t0\t255\t\t\n1\t62\t59\tx\t\n", two},
    };
    for (const Case &c : cases) {
        const auto read = readSampleTable(c.bytes, "zkouska.csv");
        ASSERT_TRUE(std::holds_alternative<Measurement>(read)) << c.name;
        const auto &measurement = std::get<Measurement>(read);
        const Pairs got = pairsOf(measurement);
        EXPECT_EQ(got.a, c.expected.a) << c.name;
        EXPECT_EQ(got.b, c.expected.b) << c.name;
        EXPECT_FALSE(measurement.trigger()) << c.name;
        EXPECT_FALSE(measurement.samplePeriodMs()) << c.name;
        EXPECT_EQ(measurement.source(), "zkouska.csv") << c.name;
    }
}

TEST(SampleTableReader, ReadsTheLinesAboveTheHeader)
{
    using namespace std::chrono;
    using Trigger = Measurement::Trigger;
    const auto morning = [](nanoseconds fraction) { return utcTime(2026y / 12 / 15, 6h + 12min + 33s + fraction); };
    const std::string table = "sample,motor_a,motor_b\n0,0,255\n1,62,59\n";
    struct Case {
        const char *name;
        std::string bytes;
        std::optional<Trigger> trigger;
        std::optional<double> periodMs;
    };
    const Case cases[] = {
        {"own format",
         "# time=2026-12-15T06:12:33.123Z\n# from_a=255\n# from_b=0\n# to_a=0\n# to_b=255\n# period_ms=2.5\n" + table,
         Trigger{{0, 255}, morning(123ms), Setpoints{255, 0}}, 2.5},
        {"set-points before unknown", "# time=2026-12-15T06:12:33.123Z\n# to_a=100\n# to_b=150\n" + table,
         Trigger{{100, 150}, morning(123ms)}, std::nullopt},
        {"saved back by a spreadsheet",
         "sep=;\r\n\"# time=2026-12-15T06:12:33.123Z\";;\r\n# to_a=100;;\r\n# to_b=150;;\r\n"
         "sample;motor_a;motor_b\r\n0;0;255\r\n1;62;59\r\n",
         Trigger{{100, 150}, morning(123ms)}, std::nullopt},
        {"in any order, spaced, without a fraction of the second",
         "#to_b = 150\n#  period_ms =10\n# to_a=100 \n#time=2026-12-15T06:12:33Z\n" + table,
         Trigger{{100, 150}, morning(0ns)}, 10.0},
        {"tenths and nanoseconds of a second",
         "# time=2026-12-15T06:12:33.5Z\n# to_a=1\n# to_b=2\n# period_ms=1e-3\n" + table,
         Trigger{{1, 2}, morning(500ms)}, 0.001},
        {"100 ns", "# time=2026-12-15T06:12:33.1234567Z\n# to_a=1\n# to_b=2\n" + table,
         Trigger{{1, 2}, morning(1234567 * 100ns)}, std::nullopt},
        {"unknown keys and plain comments", "# operator=Novák\n# bench 2, motor B loaded\n#\n" + table, std::nullopt,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readSampleTable(c.bytes, "x.csv");
        ASSERT_TRUE(std::holds_alternative<Measurement>(read))
            << static_cast<int>(std::get<SampleTableProblem>(read).kind) << " at "
            << std::get<SampleTableProblem>(read).line;
        const Measurement &measurement = std::get<Measurement>(read);
        EXPECT_EQ(measurement.trigger(), c.trigger);
        EXPECT_EQ(measurement.samplePeriodMs(), c.periodMs);
        EXPECT_EQ(pairsOf(measurement).b, (std::vector<std::int32_t>{255, 59}));
    }
}

TEST(SampleTableReader, NamesTheLineOfAPropertyItCannotTake)
{
    const std::string table = "sample,motor_a,motor_b\n0,0,255\n1,62,59\n";
    const std::string time = "# time=2026-12-15T06:12:33.123Z\n";
    const std::string to = "# to_a=100\n# to_b=150\n";
    struct Case {
        const char *name;
        std::string above;
        int line;
    };
    const Case cases[] = {
        {"set-point above 255", time + "# to_a=256\n# to_b=150\n", 2},
        {"negative set-point", time + "# to_a=-1\n# to_b=150\n", 2},
        {"set-point not whole", time + "# to_a=1.5\n# to_b=150\n", 2},
        {"set-point empty", time + "# to_a=\n# to_b=150\n", 2},
        {"set-point of four digits", time + "# to_a=0100\n# to_b=150\n", 2},
        {"key twice", time + to + "# to_b=150\n", 4},
        {"half a pair", time + "# to_a=100\n", 2},
        {"half of the pair before", time + to + "# from_b=3\n", 4},
        {"set-points without the time", to, 1},
        {"time without set-points", time, 1},
        {"set-points before without a trigger", "# from_a=1\n# from_b=2\n", 1},
        {"no such day", "# time=2026-02-29T06:12:33Z\n" + to, 1},
        {"hour 24", "# time=2026-12-15T24:00:00Z\n" + to, 1},
        {"before 1970", "# time=1969-12-31T23:59:59.999Z\n" + to, 1},
        {"after 2199", "# time=2200-01-01T00:00:00Z\n" + to, 1},
        {"local time", "# time=2026-12-15T06:12:33.123\n" + to, 1},
        {"offset from UTC", "# time=2026-12-15T07:12:33.123+01:00\n" + to, 1},
        {"space for T", "# time=2026-12-15 06:12:33.123Z\n" + to, 1},
        {"ten digits of the second", "# time=2026-12-15T06:12:33.1234567890Z\n" + to, 1},
        {"a point without digits", "# time=2026-12-15T06:12:33.Z\n" + to, 1},
        {"period zero", "# period_ms=0\n", 1},
        {"period negative", "# period_ms=-10\n", 1},
        {"period not a number", "# period_ms=nan\n", 1},
        {"period infinite", "# period_ms=inf\n", 1},
        {"period beyond a double", "# period_ms=1e999\n", 1},
        {"period with its unit", "# period_ms=10 ms\n", 1},
        {"period with a decimal comma", "# period_ms=2,5\n", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readSampleTable(c.above + table, "x.csv");
        ASSERT_TRUE(std::holds_alternative<SampleTableProblem>(read));
        EXPECT_EQ(std::get<SampleTableProblem>(read), (SampleTableProblem{SampleTableError::BadProperty, c.line}));
    }
    // Above the header only: among the rows a '#' line begins a further measurement (a sweep's
    // file), which one table does not hold.
    const auto among = readSampleTable("sample,motor_a,motor_b\n0,0,255\n# to_a=1\n1,62,59\n", "x.csv");
    ASSERT_TRUE(std::holds_alternative<SampleTableProblem>(among));
    EXPECT_EQ(std::get<SampleTableProblem>(among), (SampleTableProblem{SampleTableError::SeveralMeasurements, 3}));
}

TEST(SampleTableReader, NamesTheKindAndLineOfWhatIsWrong)
{
    using enum SampleTableError;
    using namespace std::string_literals;
    struct Case {
        const char *name;
        std::string bytes;
        SampleTableProblem expected;
    };
    const std::string header = "sample,motor_a,motor_b\n";
    const Case cases[] = {
        {"Empty", "", {NoHeader, 1}},
        {"OnlyBlankLines", "\n\n", {NoHeader, 1}},
        {"NoHeaderJustNumbers", "0,0,255\n1,62,59\n", {NoHeader, 1}},
        {"HeaderMisspelt", "sample,motor_a,motorb\n0,0,255\n1,62,59\n", {NoHeader, 1}},
        {"HeaderColumnsInAnotherOrder", "motor_a,sample,motor_b\n0,0,255\n1,62,59\n", {NoHeader, 1}},
        {"SeparatorLineWithoutHeader", "sep=;\n0;0;255\n1;62;59\n", {NoHeader, 2}},
        {"SeparatorLineThenHeaderInAnother", "sep=;\nsample,motor_a,motor_b\n0,0,255\n1,62,59\n", {NoHeader, 2}},
        {"SeparatorLineOfALetter", "sep=x\nsample,motor_a,motor_b\n0,0,255\n1,62,59\n", {NoHeader, 1}},
        {"SeparatorLineNotFirst", header + "sep=;\n0,0,255\n1,62,59\n", {FieldCount, 2}},
        {"HeaderSeparatorsMixed", "sample;motor_a,motor_b\n0;0;255\n1;62;59\n", {NoHeader, 1}},
        {"RowWithTwoFields", header + "0,0,255\n1,62\n", {FieldCount, 3}},
        {"RowWithAValueBeyondTheHeader", header + "0,0,255,7\n1,62,59\n", {BeyondHeader, 2}},
        {"RowWithAValueBeyondTheNotes", "sample;motor_a;motor_b;note;\n0;0;255;a;b\n1;62;59\n", {BeyondHeader, 2}},
        {"RowInOtherSeparator", header + "0,0,255\n1;62;59\n", {FieldCount, 3}},
        {"DecimalComma", "sample;motor_a;motor_b\n0;0;255\n1;62,5;59\n", {NotWholeNumber, 3}},
        {"DecimalPoint", header + "0,0.0,255\n1,62,59\n", {NotWholeNumber, 2}},
        {"EmptyField", header + "0,0,255\n1,,59\n", {NotWholeNumber, 3}},
        {"Letters", header + "0,0,255\n1,62,5x\n", {NotWholeNumber, 3}},
        {"BareSign", header + "0,-,255\n1,62,59\n", {NotWholeNumber, 2}},
        {"Above255", header + "0,0,256\n1,62,59\n", {ValueOutOfRange, 2}},
        {"Negative", header + "0,0,255\n1,-1,59\n", {ValueOutOfRange, 3}},
        {"TooLongForAnyInteger", header + "0,0,255\n1,99999999999999999999,59\n", {ValueOutOfRange, 3}},
        {"IndexNotFromZero", header + "1,0,255\n2,62,59\n", {IndexOutOfOrder, 2}},
        {"IndexSkips", header + "0,0,255\n2,62,59\n", {IndexOutOfOrder, 3}},
        {"IndexRepeats", header + "0,0,255\n0,62,59\n", {IndexOutOfOrder, 3}},
        {"IndexHuge", header + "0,0,255\n99999999999999999999,62,59\n", {IndexOutOfOrder, 3}},
        {"HeaderOnly", header, {TooFewRows, 1}},
        {"OneRow", header + "0,0,255\n", {TooFewRows, 2}},
        {"OneRowThenBlanks", header + "0,0,255\n\n\n", {TooFewRows, 4}},
        {"HundredAndOneRows", tableOf(101), {TooManyRows, 102}},
        {"NulByte", header + "0,0,255\n1,6\0002,59\n"s, {NotText, 3}},
        {"Utf16WithBom", "\xFF\xFEs\0a\0"s, {NotText, 1}},
        {"LoneContinuationByte", header + "0,0,255\n\x80\n", {NotText, 3}},
        {"OverlongSlash", header + "\xC0\xAF", {NotText, 2}},
        {"Surrogate", header + "\xED\xA0\x80", {NotText, 2}},
        {"TruncatedSequence", header + "0,0,255\n1,62,59\xE2\x82", {NotText, 3}},
        {"ControlCharacter", header + "0,0,255\x1B\n1,62,59\n", {NotText, 2}},
        {"OverOneMebibyte", header + std::string(SampleTableMaxBytes, '\n'), {TooLarge, 0}},
    };
    for (const Case &c : cases) {
        const auto read = readSampleTable(c.bytes, "x.csv");
        ASSERT_TRUE(std::holds_alternative<SampleTableProblem>(read)) << c.name;
        const auto problem = std::get<SampleTableProblem>(read);
        EXPECT_EQ(static_cast<int>(problem.kind), static_cast<int>(c.expected.kind)) << c.name;
        EXPECT_EQ(problem.line, c.expected.line) << c.name;
    }
}

TEST(SampleTableReader, UnicodeTextElsewhereIsNotBinary)
{
    // A Czech note in a blank-looking row is text, so the row is what is judged.
    const auto read = readSampleTable("sample,motor_a,motor_b\n0,0,255\n1,62,59\nPoznámka ✓ 𝄞\n", "x.csv");
    ASSERT_TRUE(std::holds_alternative<SampleTableProblem>(read));
    EXPECT_EQ(std::get<SampleTableProblem>(read), (SampleTableProblem{SampleTableError::FieldCount, 4}));
}

TEST(SampleTableReader, WrittenReadAndWrittenAgainIsByteIdentical)
{
    for (const int rows : {2, 80, 93, 100}) {
        const std::string written = tableOf(rows);
        const auto read = readSampleTable(written, "x.csv");
        ASSERT_TRUE(std::holds_alternative<Measurement>(read)) << rows;
        EXPECT_EQ(sampleTable(std::get<Measurement>(read), ','), written) << rows;
        EXPECT_EQ(std::get<Measurement>(read).pairs().size(), static_cast<std::size_t>(rows));
    }
    // A store's own table, as the window exports it, comes back as the same pairs.
    SampleStore store;
    for (int i = 0; i < SampleStore::Capacity; ++i) {
        store.SamplesA[static_cast<std::size_t>(i)] = (i * 53) % 256;
        store.SamplesB[static_cast<std::size_t>(i)] = (i * 7 + 3) % 256;
    }
    store.SampleCount = 97;
    const Measurement original(store, std::nullopt, "x.csv");
    const auto read = readSampleTable(sampleTable(original, ','), "x.csv");
    ASSERT_TRUE(std::holds_alternative<Measurement>(read));
    EXPECT_EQ(std::get<Measurement>(read), original);

    // With all it knows of its step, in each separator a spreadsheet uses.
    using namespace std::chrono;
    Measurement known(store,
                      Measurement::Trigger{{7, 200},
                                           utcTime(2026y / 1 / 31, 23h + 59min + 59s + 999999999ns / 100 * 100),
                                           Setpoints{200, 7}},
                      "x.csv");
    // The double nearest 10/3: all its digits must come back.
    known.setSamplePeriodMs(3.3333333333333335);
    for (const char separator : {',', ';', '\t'}) {
        const auto again = readSampleTable(sampleTable(known, separator), "x.csv");
        ASSERT_TRUE(std::holds_alternative<Measurement>(again)) << separator;
        EXPECT_EQ(std::get<Measurement>(again), known) << separator;
    }
}

} // namespace
