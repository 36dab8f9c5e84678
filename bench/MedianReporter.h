#pragma once

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>

// Google Benchmark's console report, sent to stderr, plus the median of each benchmark's
// repetitions kept for the table that goes to stdout.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    struct Figures {
        double nsPerIteration = 0;
        double bytesPerSecond = 0;
    };

    MedianReporter()
        : ConsoleReporter(OO_Tabular) // no colour codes in the log
    {
        SetOutputStream(&std::cerr);
        SetErrorStream(&std::cerr);
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                failed = true;
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            Figures f;
            f.nsPerIteration = run.GetAdjustedRealTime() * nanosPer(run.time_unit);
            const auto bytes = run.counters.find("bytes_per_second");
            if (bytes != run.counters.end())
                f.bytesPerSecond = bytes->second.value;
            medians[run.run_name.function_name] = f;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const Figures &at(const std::string &name) const
    {
        const auto found = medians.find(name);
        if (found == medians.end()) {
            std::cerr << "no figures for " << name << "\n";
            std::exit(1);
        }
        return found->second;
    }

    bool failed = false;

private:
    static double nanosPer(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1;
        }
    }

    std::map<std::string, Figures> medians;
};

// Every benchmark of the program, 5 repetitions each, the median kept.
inline void repeatForMedians(int &argc, char **argv)
{
    static std::string repetitions = "--benchmark_repetitions=5";
    static std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::vector<char *> args(argv, argv + argc);
    args.insert(args.begin() + 1, {repetitions.data(), aggregates.data()});
    static std::vector<char *> kept;
    kept = args;
    int count = static_cast<int>(kept.size());
    benchmark::Initialize(&count, kept.data());
    benchmark::ReportUnrecognizedArguments(count, kept.data());
    argc = count;
}

// Runs the benchmarks the command line names, each repeated for its median, into `reporter`;
// false when one failed.
inline bool runForMedians(int &argc, char **argv, MedianReporter &reporter)
{
    repeatForMedians(argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return !reporter.failed;
}
