// Benchmarks of the tag control at growing list sizes, offscreen, in the test window's size.
// Prints Google Benchmark's table, then the target ratios, and writes the add-one-tag plot.
#include "BenchReport.h"

#include "control/Quoril.h"
#include "platform/Clipboard.h"
#include "platform/Forms.h"
#include "platform/QtEmbed.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace quoril;

const std::vector<long> kSizes = {100, 1000, 10000, 65534};

UnicodeString Caption(long i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "tag%05ld", i);
    return FromUtf8(buf);
}

UnicodeString DelimitedTags(long n, long firstIndex = 1) {
    UnicodeString text;
    text.reserve(static_cast<size_t>(n) * 9);
    for (long i = 0; i < n; ++i) {
        if (i) text += u',';
        text += Caption(firstIndex + i);
    }
    return text;
}

/// A window holding one multi-line control of 289 x 230 pixels, shown and active.
struct Harness {
    std::unique_ptr<TForm> form;
    TQuoril* tags = nullptr;

    Harness() {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        tags = new TQuoril(form.get());
        tags->SetParent(form.get());
        tags->SetBounds(16, 16, 289, 230);
        tags->SetMultiLine(true);
        form->ShowForm();
        QWidget* window = WidgetOf(form.get());
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
        QApplication::processEvents();
    }
    QWidget* Widget() const { return WidgetOf(tags); }
    QWidget* Editor() const { return WidgetOf(tags->InlineEditor()); }
    void SetTags(long n) { tags->Tags()->SetDelimitedText(DelimitedTags(n)); }
    void ScrollToEnd() { tags->Perform(WM_VSCROLL, SB_BOTTOM, 0); }
};

void BM_SetDelimitedText(benchmark::State& state) {
    Harness h;
    const UnicodeString text = DelimitedTags(state.range(0));
    for (auto _ : state) h.tags->Tags()->SetDelimitedText(text);
}

void BM_UpdateMetrics(benchmark::State& state) {
    Harness h;
    h.SetTags(state.range(0));
    for (auto _ : state) h.tags->UpdateMetrics();
}

void BM_FullPaint(benchmark::State& state) {
    Harness h;
    h.SetTags(state.range(0));
    h.ScrollToEnd();
    QWidget* w = h.Widget();
    for (auto _ : state) w->repaint();
}

void BM_AddTypedTag(benchmark::State& state) {
    Harness h;
    const long n = state.range(0);
    h.SetTags(n);
    h.ScrollToEnd();
    h.tags->SetFocus();
    QTest::keyClick(h.Widget(), Qt::Key_End);  // opens the inline editor
    QWidget* editor = h.Editor();
    long next = n + 1;
    for (auto _ : state) {
        const std::string typed = "new" + std::to_string(next++);
        QTest::keyClicks(editor, QString::fromStdString(typed));
        QTest::keyClick(editor, Qt::Key_Return);
        h.Widget()->repaint();
        state.PauseTiming();
        h.tags->Tags()->Delete(h.tags->Tags()->Count() - 1);
        state.ResumeTiming();
    }
}

void BM_Paste(benchmark::State& state) {
    Harness h;
    Clipboard()->SetAsText(DelimitedTags(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        h.tags->Tags()->Clear();
        state.ResumeTiming();
        h.tags->Perform(WM_PASTE, 0, 0);
    }
}

void BM_ParseOnly(benchmark::State& state) {
    const UnicodeString text = DelimitedTags(state.range(0));
    TStringList list;
    for (auto _ : state) list.SetDelimitedText(text);
}

/// A point on the middle of the last visible row, in client coordinates.
QPoint LastRowPoint(const Harness& h, int dx) {
    auto g = h.tags->LastLayout();
    const int last = static_cast<int>(g.Tops.size()) - 1;
    const int y = g.Tops[last] - g.ScrollPos + g.ActualTagHeight / 2;
    return QPoint(g.Lefts[last] + g.Widths[last] / 2 - dx, y);
}

void BM_HoverMove(benchmark::State& state) {
    Harness h;
    h.SetTags(state.range(0));
    h.ScrollToEnd();
    QWidget* w = h.Widget();
    int flip = 0;
    for (auto _ : state) QTest::mouseMove(w, LastRowPoint(h, (flip ^= 1) ? 0 : 20));
}

void BM_DragStep(benchmark::State& state) {
    Harness h;
    h.SetTags(state.range(0));
    h.ScrollToEnd();
    QWidget* w = h.Widget();
    QTest::mousePress(w, Qt::LeftButton, {}, LastRowPoint(h, 0));
    int flip = 0;
    for (auto _ : state) QTest::mouseMove(w, LastRowPoint(h, (flip ^= 1) ? 5 : 40));
    QTest::mouseRelease(w, Qt::LeftButton, {}, LastRowPoint(h, 0));
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_Memory(benchmark::State& state) {
    const long n = state.range(0);
    const UnicodeString text = DelimitedTags(n);
    double bytesPerTag = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<Harness>();
        malloc_trim(0);
        const size_t before = HeapInUse();
        state.ResumeTiming();
        h->tags->Tags()->SetDelimitedText(text);
        state.PauseTiming();
        const size_t after = HeapInUse();
        bytesPerTag = static_cast<double>(after - before) / static_cast<double>(n);
        h.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_tag"] = bytesPerTag;
    state.counters["caption_bytes_per_tag"] = static_cast<double>(Caption(1).size() * sizeof(char16_t));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (long n : kSizes) b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_SetDelimitedText)->Apply(Sizes);
BENCHMARK(BM_UpdateMetrics)->Apply(Sizes);
BENCHMARK(BM_FullPaint)->Apply(Sizes);
BENCHMARK(BM_AddTypedTag)->Apply(Sizes);
BENCHMARK(BM_Paste)->Apply(Sizes);
BENCHMARK(BM_ParseOnly)->Apply(Sizes);
BENCHMARK(BM_HoverMove)->Apply(Sizes);
BENCHMARK(BM_DragStep)->Apply(Sizes);
BENCHMARK(BM_Memory)->Apply(Sizes)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Application->Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    quoril::bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool ok = quoril::bench::PrintRatios(reporter, kSizes);
    quoril::bench::WriteAddTagPlot(reporter, kSizes, "docs/bench-add-tag.svg");
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
