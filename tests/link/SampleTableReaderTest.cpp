#include "link/SampleTable.h"
#include "link/SampleTableReader.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(measurement.source(), "zkouska.csv") << c.name;
    }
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
}

} // namespace
