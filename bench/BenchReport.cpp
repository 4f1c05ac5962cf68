#include "BenchReport.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace quoril::bench {

bool CollectingReporter::ReportContext(const Context& context) {
    std::fprintf(stderr, "Running on %d CPU(s) at %.0f MHz", context.cpu_info.num_cpus,
                 context.cpu_info.cycles_per_second / 1e6);
    if (!context.cpu_info.load_avg.empty())
        std::fprintf(stderr, ", load average %.2f", context.cpu_info.load_avg.front());
    std::fprintf(stderr, "\n");
    return true;
}

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        const std::string name = run.run_name.function_name + "/" + run.run_name.args;
        if (run.error_occurred) {
            errors_.push_back(name + ": " + run.error_message);
            std::fprintf(stderr, "  %s FAILED: %s\n", name.c_str(), run.error_message.c_str());
            continue;
        }
        if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
        // Processor time of the thread that runs the control: other work on a shared machine
        // stretches the wall clock, not this.
        const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
        Result& r = results_[name];
        if (r.seconds < 0 || seconds < r.seconds) {
            r.seconds = seconds;
            for (const auto& [counterName, counter] : run.counters) r.counters[counterName] = counter.value;
        }
        std::fprintf(stderr, "  %-28s %12.2f us\n", name.c_str(), seconds * 1e6);
    }
}

void CollectingReporter::Finalize() {}

double CollectingReporter::Seconds(const std::string& function, long n) const {
    auto it = results_.find(function + "/" + std::to_string(n));
    return it == results_.end() ? -1 : it->second.seconds;
}

double CollectingReporter::Counter(const std::string& function, long n, const std::string& counter) const {
    auto it = results_.find(function + "/" + std::to_string(n));
    if (it == results_.end()) return -1;
    auto c = it->second.counters.find(counter);
    return c == it->second.counters.end() ? -1 : c->second;
}

namespace {

// 65534 -> "65,534"
std::string Grouped(long n) {
    std::string digits = std::to_string(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return digits;
}

}  // namespace

void PrintTable(const CollectingReporter& r, const std::vector<Scenario>& scenarios, const std::vector<long>& sizes) {
    std::printf("\n| Scenario | unit |");
    for (long n : sizes) std::printf(" N = %s |", Grouped(n).c_str());
    std::printf("\n|---|---|");
    for (size_t i = 0; i < sizes.size(); ++i) std::printf("---:|");
    std::printf("\n");
    for (const Scenario& s : scenarios) {
        std::printf("| %s | %s |", s.label.c_str(), s.unit.c_str());
        for (long n : sizes) {
            const double value = s.counter.empty() ? r.Seconds(s.function, n) * 1e6 : r.Counter(s.function, n, s.counter);
            if (value < 0)
                std::printf(" – |");
            else if (value < 10)
                std::printf(" %.2f |", value);
            else if (value < 1000)
                std::printf(" %.1f |", value);
            else
                std::printf(" %.0f |", value);
        }
        std::printf("\n");
    }
}

namespace {

// A missing or failed figure makes the ratio missing, which fails its target.
double Ratio(double numerator, double denominator) {
    return numerator >= 0 && denominator > 0 ? numerator / denominator : -1;
}

bool Report(const std::string& what, double value, double limit) {
    const bool pass = value >= 0 && value <= limit;
    if (value >= 0)
        std::printf("%-64s %7.2f  (target <= %.2f)  %s\n", what.c_str(), value, limit, pass ? "PASS" : "FAIL");
    else
        std::printf("%-64s %7s  (target <= %.2f)  %s\n", what.c_str(), "missing", limit, "FAIL");
    return pass;
}

}  // namespace

bool PrintRatios(const CollectingReporter& r, const std::vector<long>& sizes) {
    const long small = sizes.front();
    const long large = sizes.back();
    std::printf("\nTargets (ratios of figures measured in this run)\n");
    bool ok = true;
    ok &= Report("add one typed tag: time at " + Grouped(large) + " / time at " + Grouped(small),
                 Ratio(r.Seconds("BM_AddTypedTag", large), r.Seconds("BM_AddTypedTag", small)), 3.0);
    ok &= Report("full paint: time at " + Grouped(large) + " / time at " + Grouped(small),
                 Ratio(r.Seconds("BM_FullPaint", large), r.Seconds("BM_FullPaint", small)), 2.0);
    for (long n : sizes) {
        ok &= Report("paste of " + Grouped(n) + " items / parsing the same text alone",
                     Ratio(r.Seconds("BM_Paste", n), r.Seconds("BM_ParseOnly", n)), 3.0);
    }
    for (long n : sizes) {
        const double captionBytes = r.Counter("BM_Memory", n, "caption_bytes_per_tag");
        ok &= Report("memory at " + Grouped(n) + ": bytes per tag / (caption bytes + 64)",
                     Ratio(r.Counter("BM_Memory", n, "bytes_per_tag"), captionBytes >= 0 ? captionBytes + 64 : -1), 2.0);
    }
    for (const std::string& error : r.Errors()) {
        std::printf("error: %s\n", error.c_str());
        ok = false;
    }
    std::printf("%s\n", ok ? "All targets met." : "Some targets missed.");
    return ok;
}

void WriteAddTagPlot(const CollectingReporter& r, const std::vector<long>& sizes, const std::string& path) {
    const double width = 480, height = 300, left = 70, right = 20, top = 30, bottom = 50;
    std::vector<std::pair<double, double>> points;  // (N, microseconds)
    for (long n : sizes) {
        const double s = r.Seconds("BM_AddTypedTag", n);
        if (s > 0) points.emplace_back(static_cast<double>(n), s * 1e6);
    }
    if (points.empty()) return;
    const double xMin = std::log10(static_cast<double>(sizes.front()) / 2);
    const double xMax = std::log10(static_cast<double>(sizes.back()) * 2);
    double yLo = 1e300, yHi = 0;
    for (auto& p : points) { yLo = std::min(yLo, p.second); yHi = std::max(yHi, p.second); }
    const double yMin = std::floor(std::log10(yLo)) , yMax = std::ceil(std::log10(yHi)) + (yHi == yLo ? 1 : 0);
    auto px = [&](double n) { return left + (std::log10(n) - xMin) / (xMax - xMin) * (width - left - right); };
    auto py = [&](double us) {
        return height - bottom - (std::log10(us) - yMin) / (yMax - yMin) * (height - top - bottom);
    };
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
        << "' font-family='sans-serif' font-size='11'>\n<rect width='100%' height='100%' fill='white'/>\n"
        << "<text x='" << width / 2 << "' y='18' text-anchor='middle' font-size='13'>"
        << "Add one typed tag: time per keystroke sequence vs. tags already present</text>\n";
    for (double e = yMin; e <= yMax; e += 1) {
        const double y = py(std::pow(10, e));
        svg << "<line x1='" << left << "' x2='" << width - right << "' y1='" << y << "' y2='" << y
            << "' stroke='#ddd'/><text x='" << left - 6 << "' y='" << y + 4 << "' text-anchor='end'>"
            << std::pow(10, e) << " µs</text>\n";
    }
    for (long n : sizes) {
        const double x = px(static_cast<double>(n));
        svg << "<line x1='" << x << "' x2='" << x << "' y1='" << top << "' y2='" << height - bottom
            << "' stroke='#eee'/><text x='" << x << "' y='" << height - bottom + 16
            << "' text-anchor='middle'>" << n << "</text>\n";
    }
    svg << "<text x='" << (left + width - right) / 2 << "' y='" << height - 12
        << "' text-anchor='middle'>tags in the list (log)</text>\n<polyline fill='none' stroke='#1f5fa8' stroke-width='2' points='";
    for (auto& p : points) svg << px(p.first) << ',' << py(p.second) << ' ';
    svg << "'/>\n";
    for (auto& p : points)
        svg << "<circle cx='" << px(p.first) << "' cy='" << py(p.second) << "' r='3.5' fill='#1f5fa8'/>\n";
    svg << "</svg>\n";
    std::ofstream(path) << svg.str();
    std::printf("Plot written to %s\n", path.c_str());
}

}  // namespace quoril::bench
