// The record decoder on a long stream of measurements, records mixed with line noise, beside
// a memchr scan of the same bytes: the least any pass over them can cost.
#include "link/RecordDecoder.h"
#include "MedianReporter.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// About 1 MiB of measurements of 80 records each, as the controller answers a trigger, with
// random bytes between the records and inside them before ';'. The noise never holds '>'
// between records, so every record is decoded and the count can be checked.
struct Stream {
    std::string bytes;
    std::vector<std::string_view> measurements;
};

const Stream &stream()
{
    static const Stream s = [] {
        Stream s;
        std::mt19937 random(7);
        std::uniform_int_distribution<int> byte(0, 255), gap(0, 6), extra(0, 2);
        std::vector<std::size_t> starts;
        while (s.bytes.size() < (1u << 20)) {
            starts.push_back(s.bytes.size());
            for (int r = 0; r < SampleStore::PairsShown; ++r) {
                for (int n = gap(random); n > 0; --n) {
                    int b;
                    do
                        b = byte(random);
                    while (b == '>');
                    s.bytes += static_cast<char>(b);
                }
                s.bytes += ">R";
                s.bytes += static_cast<char>(byte(random));
                s.bytes += static_cast<char>(byte(random));
                for (int n = extra(random); n > 0; --n) {
                    int b;
                    do
                        b = byte(random);
                    while (b == ';');
                    s.bytes += static_cast<char>(b);
                }
                s.bytes += ';';
            }
        }
        starts.push_back(s.bytes.size());
        for (std::size_t i = 0; i + 1 < starts.size(); ++i)
            s.measurements.emplace_back(s.bytes.data() + starts[i], starts[i + 1] - starts[i]);
        return s;
    }();
    return s;
}

// Each measurement whole, the receiver reset before it as the trigger does.
void BM_DecodeMeasurements(benchmark::State &state)
{
    const Stream &s = stream();
    SampleStore store;
    for (auto _ : state) {
        for (std::string_view m : s.measurements) {
            resetReceiver(store);
            decodeRecords(store, m);
        }
        benchmark::DoNotOptimize(store);
    }
    if (store.SampleCount != SampleStore::PairsShown)
        state.SkipWithError("the decoder lost records");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_DecodeMeasurements);

// One byte a call, as the port hands them over at 9600 bit/s: the cost of each call.
void BM_DecodeByteByByte(benchmark::State &state)
{
    const Stream &s = stream();
    SampleStore store;
    for (auto _ : state) {
        for (std::string_view m : s.measurements) {
            resetReceiver(store);
            for (std::size_t i = 0; i < m.size(); ++i)
                decodeRecords(store, m.substr(i, 1));
        }
        benchmark::DoNotOptimize(store);
    }
    if (store.SampleCount != SampleStore::PairsShown)
        state.SkipWithError("the decoder lost records");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_DecodeByteByByte);

// Counting '>' with memchr.
void BM_MemchrScan(benchmark::State &state)
{
    const Stream &s = stream();
    const std::size_t expected = s.measurements.size() * SampleStore::PairsShown;
    std::size_t marks = 0;
    for (auto _ : state) {
        marks = 0;
        const char *p = s.bytes.data();
        const char *end = p + s.bytes.size();
        while ((p = static_cast<const char *>(std::memchr(p, '>', static_cast<std::size_t>(end - p))))) {
            ++marks;
            ++p;
        }
        benchmark::DoNotOptimize(marks);
    }
    // Samples may be '>' too, so there are at least as many marks as records.
    if (marks < expected)
        state.SkipWithError("memchr missed marks");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_MemchrScan);

} // namespace

int main(int argc, char **argv)
{
    MedianReporter reporter;
    if (!runForMedians(argc, argv, reporter))
        return 1;
    const double mb = 1e6;
    const auto &decode = reporter.at("BM_DecodeMeasurements");
    const auto &byteByByte = reporter.at("BM_DecodeByteByByte");
    const auto &scan = reporter.at("BM_MemchrScan");
    const double size = static_cast<double>(stream().bytes.size());
    std::printf("| decoder throughput, %.2f MB of records and noise, measurement by measurement (median of 5) | "
                "%.0f MB/s | memchr counting '>' %.0f MB/s | %.2f | |\n",
                size / mb, decode.bytesPerSecond / mb, scan.bytesPerSecond / mb,
                decode.bytesPerSecond / scan.bytesPerSecond);
    std::printf("| decoder, one byte a call as the port delivers them at 9600 bit/s | %.0f MB/s (%.1f ns a byte) | "
                "| | |\n",
                byteByByte.bytesPerSecond / mb, 1e9 / byteByByte.bytesPerSecond);
    return 0;
}
