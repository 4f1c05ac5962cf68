/*
 * Gathers Google Benchmark runs and turns them into a Markdown table, a list of pass or fail
 * targets and an SVG plot. ReportRuns stores the figures under a key such as "BM_FullPaint/1000",
 * and the three printing functions read them back by function name and N, so they give figures
 * only after the benchmarks have run. A negative number stands for a missing figure all the way
 * through: the table shows a dash, a target fails and the plot leaves the point out. Progress goes
 * to stderr and results to stdout, so the results can be redirected alone.
 */
#include "BenchReport.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace quoril::bench {

// The library asks this once before the first benchmark; returning false would make it skip the
// runs.
bool CollectingReporter::ReportContext(const Context& context) {
    std::fprintf(stderr, "Running on %d CPU(s) at %.0f MHz", context.cpu_info.num_cpus,
                 context.cpu_info.cycles_per_second / 1e6);
    // The list is empty where the platform gives no load average, and front() needs at least one
    // entry.
    if (!context.cpu_info.load_avg.empty())
        std::fprintf(stderr, ", load average %.2f", context.cpu_info.load_avg.front());
    std::fprintf(stderr, "\n");
    return true;
}

// The library may hand over the repetitions of one benchmark together or in several calls. Both
// work, because each run is merged into what results_ already holds by taking the minimum,
// whatever the order.
void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Built from the function name and arguments alone. The library's full name also carries
        // suffixes for fixed repetitions or iterations, which the lookups by "function/N" would
        // not match.
        const std::string name = run.run_name.function_name + "/" + run.run_name.args;
        // A failed run leaves no figures. If other repetitions of the same name succeed, their
        // figures stay, but the stored message still makes PrintRatios return false.
        if (run.error_occurred) {
            errors_.push_back(name + ": " + run.error_message);
            std::fprintf(stderr, "  %s FAILED: %s\n", name.c_str(), run.error_message.c_str());
            continue;
        }
        // With repetitions the library also reports aggregates such as the mean and standard
        // deviation. A standard deviation is usually far below the times themselves and would be
        // kept as the best one. Zero iterations would divide by zero below.
        if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
        // Processor time of the thread that runs the control: other work on a shared machine
        // stretches the wall clock, not this.
        const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
        // Every figure is the best of the repetitions: other work only ever adds time.
        Result& r = results_[name];
        // A new Result starts at -1, so the first run is taken whatever its time; later ones must
        // be faster.
        if (r.seconds < 0 || seconds < r.seconds) r.seconds = seconds;
        // Each counter keeps its own minimum, so two counters of one benchmark, such as paste_us
        // and parse_us, can come from different repetitions.
        for (const auto& [counterName, counter] : run.counters) {
            auto kept = r.counters.find(counterName);
            if (kept == r.counters.end() || counter.value < kept->second) r.counters[counterName] = counter.value;
        }
        std::fprintf(stderr, "  %-28s %12.2f us\n", name.c_str(), seconds * 1e6);
    }
}

// Nothing is held back until the end: ReportRuns has stored every figure by then.
void CollectingReporter::Finalize() {}

// The number is written without separators, as the library writes a single argument: 10000 gives
// "BM_FullPaint/10000". Using find keeps a lookup of an unknown name from adding an entry.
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
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three. In "65534" that is at i = 2, with 3 left; the test on i keeps "100" from becoming
        // ",100".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return grouped;
}

}  // namespace

void PrintTable(const CollectingReporter& r, const std::vector<Scenario>& scenarios, const std::vector<long>& sizes) {
    std::printf("\n| Scenario | unit |");
    for (long n : sizes) std::printf(" N = %s |", Grouped(n).c_str());
    std::printf("\n|---|---|");
    // The colon on the right makes Markdown align the figures to the right.
    for (size_t i = 0; i < sizes.size(); ++i) std::printf("---:|");
    std::printf("\n");
    for (const Scenario& s : scenarios) {
        std::printf("| %s | %s |", s.label.c_str(), s.unit.c_str());
        for (long n : sizes) {
            // A time is turned from seconds into microseconds, so a scenario without a counter
            // must name µs as its unit; a counter is printed in the unit it was stored in. A
            // missing -1 becomes -1,000,000 and is still caught as negative.
            const double value = s.counter.empty() ? r.Seconds(s.function, n) * 1e6 : r.Counter(s.function, n, s.counter);
            // Fewer decimals as values grow: 3.456 prints as 3.46, 34.56 as 34.6 and 3456.7 as
            // 3457.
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

// A line of text from a format with string arguments.
template <class... Strings>
std::string Text(const char* format, const Strings&... args) {
    // Holds 159 characters and the closing zero; snprintf cuts a longer text off there.
    char line[160];
    // The pack expands to one C string per argument, so the format needs exactly one %s for each
    // and no other conversion.
    std::snprintf(line, sizeof line, format, args.c_str()...);
    return line;
}

// A missing or failed figure makes the ratio missing, which fails its target.
double Ratio(double numerator, double denominator) {
    // Ratio(30, 10) gives 3. Ratio(30, -1) and Ratio(30, 0) both give -1, so neither a negative
    // quotient nor a division by zero gets out.
    return numerator >= 0 && denominator > 0 ? numerator / denominator : -1;
}

bool Report(const std::string& what, double value, double limit) {
    // The lower bound matters: a missing -1 is below every limit and would otherwise pass. A value
    // equal to the limit passes.
    const bool pass = value >= 0 && value <= limit;
    if (value >= 0)
        std::printf("%-64s %7.2f  (target <= %.2f)  %s\n", what.c_str(), value, limit, pass ? "PASS" : "FAIL");
    else
        std::printf("%-64s %7s  (target <= %.2f)  %s\n", what.c_str(), "missing", limit, "FAIL");
    return pass;
}

}  // namespace

// Every benchmark named here has to have run at the sizes asked for. A run narrowed by a benchmark
// filter leaves figures missing, and the result is then false.
bool PrintRatios(const CollectingReporter& r, const std::vector<long>& sizes) {
    // The sizes must not be empty and must be in ascending order, since the first and last are
    // taken as the smallest and largest.
    const long small = sizes.front();
    const long large = sizes.back();
    std::printf("\nTargets (ratios of figures measured in this run, and one time against a frame)\n");
    bool ok = true;
    // With &= every Report call runs and prints its line even after an earlier failure; && would
    // stop at the first one.
    ok &= Report(Text("add one typed tag: time at %s / time at %s", Grouped(large), Grouped(small)),
                 Ratio(r.Counter("BM_AddTypedTag", large, "add_us"), r.Counter("BM_AddTypedTag", small, "add_us")), 3.0);
    // Not a ratio: a user's single action should fit in one frame at 60 Hz.
    const double firstAdd = r.Counter("BM_FirstTypedTagAfterReplace", large, "first_add_us");
    ok &= Report(Text("first typed tag after replacing %s tags: ms (one 60 Hz frame)", Grouped(large)),
                 firstAdd >= 0 ? firstAdd / 1000 : -1, 16.0);
    ok &= Report(Text("full paint: time at %s / time at %s", Grouped(large), Grouped(small)),
                 Ratio(r.Seconds("BM_FullPaint", large), r.Seconds("BM_FullPaint", small)), 2.0);
    for (long n : sizes) {
        ok &= Report(Text("paste of %s items / parsing the same text alone", Grouped(n)),
                     Ratio(r.Counter("BM_PasteAndParse", n, "paste_us"), r.Counter("BM_PasteAndParse", n, "parse_us")),
                     3.0);
    }
    for (long n : sizes) {
        // A caption such as "tag00001" has 8 characters of 2 bytes, so 16 bytes, and the budget is
        // 2 x 16 + 64 = 96. Without the test below, a missing -1 would give a believable budget of
        // 62.
        const double captionBytes = r.Counter("BM_Memory", n, "caption_bytes_per_tag");
        // Budget per tag: twice the caption's bytes, plus 64 bytes for everything else.
        ok &= Report(Text("memory at %s: bytes per tag / (2 x caption bytes + 64)", Grouped(n)),
                     Ratio(r.Counter("BM_Memory", n, "bytes_per_tag"), captionBytes >= 0 ? 2 * captionBytes + 64 : -1), 1.0);
    }
    ok &= Report(Text("accessible item lookup: time at %s / time at %s", Grouped(large), Grouped(small)),
                 Ratio(r.Seconds("BM_AccessibleItem", large), r.Seconds("BM_AccessibleItem", small)), 2.0);
    ok &= Report(Text("widget: add one typed tag: time at %s / time at %s", Grouped(large), Grouped(small)),
                 Ratio(r.Counter("BM_WidgetAddTypedTag", large, "add_us"), r.Counter("BM_WidgetAddTypedTag", small, "add_us")),
                 3.0);
#ifdef QUORIL_BENCH_QUICK  // built with the Qt Quick module
    // The benchmark is registered under the same macro; without it this line would count as
    // missing and fail.
    ok &= Report(Text("Qt Quick: add one typed tag: time at %s / time at %s", Grouped(large), Grouped(small)),
                 Ratio(r.Counter("BM_QuickAddTypedTag", large, "add_us"), r.Counter("BM_QuickAddTypedTag", small, "add_us")),
                 3.0);
#endif
    ok &= Report(Text("widget: edit one tag in place: time at %s / time at %s", Grouped(large), Grouped(small)),
                 Ratio(r.Counter("BM_WidgetEditInPlace", large, "edit_us"), r.Counter("BM_WidgetEditInPlace", small, "edit_us")),
                 3.0);
    ok &= Report(Text("widget: undo a typed tag: time at %s / time at %s", Grouped(large), Grouped(small)),
                 Ratio(r.Counter("BM_WidgetUndoTypedTag", large, "undo_us"), r.Counter("BM_WidgetUndoTypedTag", small, "undo_us")),
                 3.0);
    ok &= Report(Text("widget: select all then delete: time at %s / time at %s", Grouped(large), Grouped(small)),
                 Ratio(r.Counter("BM_WidgetSelectAllDelete", large, "delete_us"),
                       r.Counter("BM_WidgetSelectAllDelete", small, "delete_us")),
                 3.0);
    // The second strings must match the counter names that BM_WidgetModel sets.
    const std::pair<const char*, const char*> modelRows[] = {{"add one typed tag", "add_us"},
                                                             {"one keystroke into the editor", "key_us"},
                                                             {"one repaint", "paint_us"},
                                                             {"one row's dataChanged", "data_us"}};
    for (const auto& [what, counter] : modelRows) {
        // Text calls c_str() on each argument, hence the std::string around the plain pointer.
        ok &= Report(Text("widget on an item model: %s: time at %s / time at %s", std::string(what), Grouped(large), Grouped(small)),
                     Ratio(r.Counter("BM_WidgetModel", large, counter), r.Counter("BM_WidgetModel", small, counter)), 3.0);
    }
    for (long n : sizes) {
        ok &= Report(Text("widget / control, add one typed tag at %s, by turns (medians)", Grouped(n)),
                     Ratio(r.Counter("BM_WidgetVsControlTypedTag", n, "widget_us"),
                           r.Counter("BM_WidgetVsControlTypedTag", n, "control_us")),
                     1.2);
    }
    for (long n : sizes) {
        ok &= Report(Text("widget / control, one keystroke into the editor at %s, by turns", Grouped(n)),
                     Ratio(r.Counter("BM_WidgetVsControlKeystroke", n, "widget_us"),
                           r.Counter("BM_WidgetVsControlKeystroke", n, "control_us")),
                     1.2);
    }
    // Compared at the largest size only, because BM_WidgetSetTags is registered for no other.
    ok &= Report(Text("widget: setTags and tags() at %s / control's SetTags of a list", Grouped(large)),
                 Ratio(r.Counter("BM_WidgetSetTags", large, "widget_us"),
                       r.Counter("BM_WidgetSetTags", large, "control_list_us")),
                 1.2);
    ok &= Report(Text("widget: setTags and tags() at %s / control's DelimitedText set", Grouped(large)),
                 Ratio(r.Counter("BM_WidgetSetTags", large, "widget_us"), r.Counter("BM_WidgetSetTags", large, "control_us")),
                 2.0);
    // These sizes are not from the list passed in; they must equal the arguments this benchmark is
    // registered with, as must those of the two text benchmarks below.
    ok &= Report("widget: keystroke with the suggestions' popup open: 100,000 suggestions / 1,000",
                 Ratio(r.Counter("BM_WidgetSuggestionKeystroke", 100'000, "key_us"),
                       r.Counter("BM_WidgetSuggestionKeystroke", 1'000, "key_us")),
                 3.0);
    // Linear work at four times the size takes four times as long; 6 leaves room for caches.
    ok &= Report("text of a million items: time at 1,000,000 / time at 250,000",
                 Ratio(r.Seconds("BM_DelimitedRoundTrip", 1'000'000), r.Seconds("BM_DelimitedRoundTrip", 250'000)), 6.0);
    ok &= Report("one long quoted item: time at 2,000,000 / time at 500,000",
                 Ratio(r.Seconds("BM_LongQuotedItem", 2'000'000), r.Seconds("BM_LongQuotedItem", 500'000)), 6.0);
    // An error fails the whole run even when its benchmark has no target, so this comes before the
    // verdict is printed.
    for (const std::string& error : r.Errors()) {
        std::printf("error: %s\n", error.c_str());
        ok = false;
    }
    std::printf("%s\n", ok ? "All targets met." : "Some targets missed.");
    // An absolute time on this machine, so no target: the frame it is read against.
    const double first = r.Counter("BM_WidgetFirstTypedTag", large, "first_ms");
    std::printf("\nFor information: widget, first typed tag after setTags of %s tags (median): ", Grouped(large).c_str());
    if (first >= 0)
        std::printf("%.1f ms, %.2f frames of 16 ms\n", first, first / 16);
    else
        std::printf("missing\n");
    // main turns this into the exit code; the figure printed for information has no part in it.
    return ok;
}

void WriteAddTagPlot(const CollectingReporter& r, const std::vector<long>& sizes, const std::string& path) {
    const double width = 520, height = 320, left = 70, right = 20, top = 34, bottom = 50;
    std::vector<std::pair<double, double>> points;  // (N, microseconds)
    for (long n : sizes) {
        const double us = r.Counter("BM_AddTypedTag", n, "add_us");
        // A logarithm needs a positive value, so sizes with no figure are left out and the curve
        // joins their neighbours.
        if (us > 0) points.emplace_back(static_cast<double>(n), us);
    }
    // No file is written then, and front() below is sure of an element.
    if (points.empty()) return;
    // The target: at most three times the time at the smallest N.
    const double limit = 3 * points.front().second;
    // Starting both ends at the limit keeps the target line inside the plot even when all times
    // lie far below it.
    double yLo = limit, yHi = limit;
    for (const auto& p : points) {
        yLo = std::min(yLo, p.second);
        yHi = std::max(yHi, p.second);
    }
    // Half the smallest N to twice the largest keeps the points off the edges, and keeps the range
    // above zero when there is only one size.
    const double xMin = std::log10(static_cast<double>(sizes.front()) / 2);
    const double xMax = std::log10(static_cast<double>(sizes.back()) * 2);
    // Widened to whole decades. With times of 40 to 60 and a limit of 120, the axis runs from 10
    // to 1000, since 120 x 1.2 = 144 lies above 100. The factor also keeps yMax above yMin, so py
    // never divides by zero.
    const double yMin = std::floor(std::log10(yLo)), yMax = std::ceil(std::log10(yHi * 1.2));
    auto px = [&](double n) { return left + (std::log10(n) - xMin) / (xMax - xMin) * (width - left - right); };
    // SVG counts y downwards, so larger times are subtracted from the bottom edge. On an axis from
    // 10 to 1000, 100 µs lies halfway, at 270 - 118 = 152.
    auto py = [&](double us) {
        return height - bottom - (std::log10(us) - yMin) / (yMax - yMin) * (height - top - bottom);
    };
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
        << "' font-family='sans-serif' font-size='11'>\n<rect width='100%' height='100%' fill='white'/>\n"
        << "<text x='" << width / 2 << "' y='20' text-anchor='middle' font-size='13'>"
        << "Add one typed tag: median time against tags already in the list</text>\n";
    // Grid lines at 1, 2 and 5 of every decade; labels on 1 and on the others when few decades show.
    for (double e = yMin; e < yMax + 0.5; e += 1) {
        for (double m : {1.0, 2.0, 5.0}) {
            const double us = m * std::pow(10, e);
            // In the last decade only the line at 1 fits; the small tolerance keeps rounding in
            // the logarithm from dropping it.
            if (std::log10(us) > yMax + 1e-9) break;
            const double y = py(us);
            svg << "<line x1='" << left << "' x2='" << width - right << "' y1='" << y << "' y2='" << y << "' stroke='"
                << (m == 1 ? "#ccc" : "#eee") << "'/>";
            if (m == 1 || yMax - yMin <= 2)
                svg << "<text x='" << left - 6 << "' y='" << y + 4 << "' text-anchor='end'>" << us << " µs</text>";
            svg << "\n";
        }
    }
    // Every size gets its line and label, also one whose figure is missing.
    for (long n : sizes) {
        const double x = px(static_cast<double>(n));
        svg << "<line x1='" << x << "' x2='" << x << "' y1='" << top << "' y2='" << height - bottom
            << "' stroke='#eee'/><text x='" << x << "' y='" << height - bottom + 16 << "' text-anchor='middle'>" << n
            << "</text>\n";
    }
    svg << "<text x='" << (left + width - right) / 2 << "' y='" << height - 12
        << "' text-anchor='middle'>tags in the list (logarithmic)</text>\n";
    // SVG paints in document order, so the curve and its points, written later, lie over the
    // target line.
    svg << "<line x1='" << left << "' x2='" << width - right << "' y1='" << py(limit) << "' y2='" << py(limit)
        << "' stroke='#c0392b' stroke-dasharray='6 4'/><text x='" << width - right - 4 << "' y='" << py(limit) - 5
        << "' text-anchor='end' fill='#c0392b'>target: 3 × the time at " << sizes.front() << " tags</text>\n";
    svg << "<polyline fill='none' stroke='#1f5fa8' stroke-width='2' points='";
    for (const auto& p : points) svg << px(p.first) << ',' << py(p.second) << ' ';
    svg << "'/>\n";
    // The circles also show a lone point, for which the polyline has no segment to draw.
    for (const auto& p : points)
        svg << "<circle cx='" << px(p.first) << "' cy='" << py(p.second) << "' r='3.5' fill='#1f5fa8'/>\n";
    svg << "</svg>\n";
    // An existing file is replaced. The stream creates no folders, so the path's directory has to
    // exist.
    std::ofstream(path) << svg.str();
    std::printf("Plot written to %s\n", path.c_str());
}

}  // namespace quoril::bench
