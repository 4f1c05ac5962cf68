#include "BenchReport.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace quoril::bench {

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
        Result& r = results_[run.run_name.function_name + "/" + run.run_name.args];
        r.seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
        for (const auto& [name, counter] : run.counters) r.counters[name] = counter.value;
    }
}

double CollectingReporter::Seconds(const std::string& scenario, long n) const {
    auto it = results_.find(scenario + "/" + std::to_string(n));
    return it == results_.end() ? -1 : it->second.seconds;
}

double CollectingReporter::Counter(const std::string& scenario, long n, const std::string& counter) const {
    auto it = results_.find(scenario + "/" + std::to_string(n));
    if (it == results_.end()) return -1;
    auto c = it->second.counters.find(counter);
    return c == it->second.counters.end() ? -1 : c->second;
}

namespace {

bool Report(const char* what, double value, double limit) {
    const bool pass = value >= 0 && value <= limit;
    std::printf("%-58s %8.2f  (target <= %.2f)  %s\n", what, value, limit, pass ? "PASS" : "FAIL");
    return pass;
}

}  // namespace

bool PrintRatios(const CollectingReporter& r, const std::vector<long>& sizes) {
    const long small = sizes.front();
    const long large = sizes.back();
    std::printf("\nTargets (ratios measured in this run)\n");
    bool ok = true;
    char label[128];
    std::snprintf(label, sizeof label, "add one typed tag: time at %ld / time at %ld", large, small);
    ok &= Report(label, r.Seconds("BM_AddTypedTag", large) / r.Seconds("BM_AddTypedTag", small), 3.0);
    std::snprintf(label, sizeof label, "full paint: time at %ld / time at %ld", large, small);
    ok &= Report(label, r.Seconds("BM_FullPaint", large) / r.Seconds("BM_FullPaint", small), 2.0);
    for (long n : sizes) {
        std::snprintf(label, sizeof label, "paste of %ld items / parsing the same text alone", n);
        ok &= Report(label, r.Seconds("BM_Paste", n) / r.Seconds("BM_ParseOnly", n), 3.0);
    }
    for (long n : sizes) {
        const double bytesPerTag = r.Counter("BM_Memory", n, "bytes_per_tag");
        const double captionBytes = r.Counter("BM_Memory", n, "caption_bytes_per_tag");
        std::snprintf(label, sizeof label, "memory at %ld: bytes per tag / (caption bytes + 64)", n);
        ok &= Report(label, bytesPerTag / (captionBytes + 64), 2.0);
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
