// Collects benchmark results, prints the table and the target ratios, and draws the plot.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace quoril::bench {

/// Remembers the time per iteration of every run by "scenario/N" while printing as usual.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    /// Seconds per iteration, or a negative value when the run is missing.
    double Seconds(const std::string& scenario, long n) const;
    /// A user counter of a run, or a negative value.
    double Counter(const std::string& scenario, long n, const std::string& counter) const;

private:
    struct Result {
        double seconds = -1;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Result> results_;
};

/// Prints each ratio with its target and PASS or FAIL; returns true when all pass.
bool PrintRatios(const CollectingReporter& results, const std::vector<long>& sizes);
/// Writes an SVG plot of the add-one-tag time against N, both axes logarithmic.
void WriteAddTagPlot(const CollectingReporter& results, const std::vector<long>& sizes,
                     const std::string& path);

}  // namespace quoril::bench
