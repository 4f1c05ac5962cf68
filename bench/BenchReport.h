// Collects benchmark results, prints them as one table with the target ratios, and draws the plot.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace quoril::bench {

/// One row of the table: a benchmark function and how its figures read.
struct Scenario {
    std::string function;  // "BM_AddTypedTag"
    std::string label;     // "add one typed tag"
    std::string counter;   // empty: time per operation; else the user counter to show
    std::string unit;      // "µs" or the counter's unit
};

/// Keeps the best (lowest) processor time per iteration of every run by "function/N" over its
/// repetitions, and the lowest value of each user counter; prints only a progress mark per run
/// (to stderr).
class CollectingReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    /// Seconds per iteration, or a negative value when the run is missing or failed.
    double Seconds(const std::string& function, long n) const;
    /// A user counter of a run, or a negative value.
    double Counter(const std::string& function, long n, const std::string& counter) const;
    /// The runs that reported an error, with their messages.
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    struct Result {
        double seconds = -1;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Result> results_;
    std::vector<std::string> errors_;
};

/// Prints the table: one row per scenario, one column per N, as Markdown.
void PrintTable(const CollectingReporter& results, const std::vector<Scenario>& scenarios,
                const std::vector<long>& sizes);
/// Prints each ratio with its target and PASS or FAIL; returns true when all pass.
bool PrintRatios(const CollectingReporter& results, const std::vector<long>& sizes);
/// Writes an SVG plot of the add-one-tag time against N, both axes logarithmic.
void WriteAddTagPlot(const CollectingReporter& results, const std::vector<long>& sizes,
                     const std::string& path);

}  // namespace quoril::bench
