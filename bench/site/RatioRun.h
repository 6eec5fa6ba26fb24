#pragma once
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// The console table, then a summary written from each run's adjusted real
// time (by benchmark name, aggregates included).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using Times = std::map<std::string, double>;
    // Colours only on a terminal: piped, the summary after the table stays clean.
    explicit RatioReporter(std::function<void(Times&)> summary)
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular), summary_(std::move(summary))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        summary_(times_);
    }

private:
    std::function<void(Times&)> summary_;
    Times times_;
};

// Runs every benchmark with its repetitions interleaved with the others', so
// that a slow spell of the machine weighs on the baseline and the subject alike.
inline int runInterleaved(int argc, char** argv, RatioReporter& reporter)
{
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
