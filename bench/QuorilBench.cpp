// Benchmarks of the tag control at growing list sizes, offscreen, in the test window's size.
// Prints one table of all scenarios, then the target ratios, and writes the add-one-tag plot.
#include "BenchReport.h"

#include "control/Quoril.h"
#include "platform/Clipboard.h"
#include "platform/Forms.h"
#include "platform/QtEmbed.h"

#include <quoril/TagEdit.h>

#include <QAccessible>
#include <QApplication>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTest>
#include <QWidget>
#ifdef QUORIL_BENCH_QUICK
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#endif

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

/// A tag control that counts its paints.
class CountingQuoril : public TQuoril {
public:
    using TQuoril::TQuoril;
    long paints = 0;

protected:
    void Paint() override {
        ++paints;
        TQuoril::Paint();
    }
};

/// A window holding one multi-line control of 289 x 230 pixels, shown and active.
struct Harness {
    std::unique_ptr<TForm> form;
    CountingQuoril* tags = nullptr;

    Harness() {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        tags = new CountingQuoril(form.get());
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
    int Count() const { return tags->Tags()->Count(); }
    void SetTags(long n) {
        tags->Tags()->SetDelimitedText(DelimitedTags(n));
        QApplication::processEvents();
    }
    void ScrollToEnd() {
        tags->Perform(WM_VSCROLL, SB_BOTTOM, 0);
        QApplication::processEvents();
    }
};

void BM_SetDelimitedText(benchmark::State& state) {
    Harness h;
    const UnicodeString text = DelimitedTags(state.range(0));
    for (auto _ : state) h.tags->Tags()->SetDelimitedText(text);
    if (h.Count() != state.range(0)) state.SkipWithError("the list does not hold the tags set");
}

// A layout of every tag: moving the first tag behind the second is a change that the control
// answers with a full layout (UpdateMetrics from the first tag on, every width already kept).
void BM_FullLayout(benchmark::State& state) {
    Harness h;
    h.SetTags(state.range(0));
    for (auto _ : state) h.tags->Tags()->Move(0, 1);
    if (h.tags->LastLayout().Lefts.size() != static_cast<size_t>(state.range(0)))
        state.SkipWithError("the layout does not cover every tag");
}

void BM_FullPaint(benchmark::State& state) {
    Harness h;
    h.SetTags(state.range(0));
    h.ScrollToEnd();
    QWidget* w = h.Widget();
    const long paintsBefore = h.tags->paints;
    for (auto _ : state) w->repaint();
    if (h.tags->paints - paintsBefore != static_cast<long>(state.iterations()))
        state.SkipWithError("a repaint did not reach the control's Paint");
    if (h.tags->ScrollPos() == 0) state.SkipWithError("the control is not scrolled to the end");
}

/// Types "new<number>" and Enter into the open editor; returns true when the tag was added.
bool TypeTag(Harness& h, long number) {
    const int before = h.Count();
    QTest::keyClicks(h.Editor(), QString::fromStdString("new" + std::to_string(number)));
    QTest::keyClick(h.Editor(), Qt::Key_Return);
    h.Widget()->repaint();
    return h.Count() == before + 1;
}

/// Seconds that one call of operation takes on the steady clock.
template <class Operation>
double SecondsOf(Operation&& operation) {
    const auto start = std::chrono::steady_clock::now();
    operation();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double MedianMicroseconds(std::vector<double>& seconds) {
    if (seconds.empty()) return -1;
    auto middle = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    std::nth_element(seconds.begin(), middle, seconds.end());
    return *middle * 1e6;
}

// The time from the first typed character to the repainted control with the new tag, the
// editor open again after it: the median over all rounds, each timed by itself. The tag is
// removed untimed after each round. One round before the timing lets the list compute what it
// keeps per entry for the duplicate search, as the first search after a paste does once.
void BM_AddTypedTag(benchmark::State& state) {
    Harness h;
    const long n = state.range(0);
    h.SetTags(n);
    h.ScrollToEnd();
    h.tags->SetFocus();
    QTest::keyClick(h.Widget(), Qt::Key_End);  // opens the inline editor
    long next = n + 1;
    bool added = TypeTag(h, next++);
    h.tags->Tags()->Delete(h.Count() - 1);
    std::vector<double> adds;
    adds.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        adds.push_back(SecondsOf([&] { added &= TypeTag(h, next++); }));
        h.tags->Tags()->Delete(h.Count() - 1);
    }
    state.counters["add_us"] = MedianMicroseconds(adds);
    if (!added) state.SkipWithError("a typed tag was not added");
    if (!h.tags->InlineEditor()->Visible()) state.SkipWithError("the editor did not open again");
}

// The first tag typed after the program replaced every tag (SetTags, as a program hands over a
// list of its own): the duplicate check then meets N entries whose comparison digests are not
// computed yet. Each round replaces the tags by turns with two different lists, lets the control
// lay out and paint them and opens the editor again if it closed, all untimed, and then times
// the typed tag alone; the median over all rounds. One round before the timing leaves out what
// is done once per process (opening the collator).
void BM_FirstTypedTagAfterReplace(benchmark::State& state) {
    Harness h;
    const long n = state.range(0);
    TStringList lists[2];
    lists[0].SetDelimitedText(DelimitedTags(n));
    lists[1].SetDelimitedText(DelimitedTags(n, n + 1));
    long next = 2 * n + 1;  // "new" captions never repeat a listed tag
    bool added = true, replaced = true;
    int turn = 0;
    const auto replaceAndType = [&] {
        h.tags->SetTags(&lists[turn]);
        replaced &= h.Count() == n && h.tags->Tags()->View(0) == lists[turn].View(0);
        turn ^= 1;
        QApplication::processEvents();
        h.ScrollToEnd();
        h.Widget()->repaint();
        if (!h.tags->InlineEditor()->Visible()) {
            h.tags->SetFocus();
            QTest::keyClick(h.Widget(), Qt::Key_End);  // opens the inline editor
        }
        return SecondsOf([&] { added &= TypeTag(h, next++); });
    };
    replaceAndType();
    h.tags->Tags()->Delete(h.Count() - 1);
    std::vector<double> firsts;
    firsts.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        firsts.push_back(replaceAndType());
        h.tags->Tags()->Delete(h.Count() - 1);
    }
    state.counters["first_add_us"] = MedianMicroseconds(firsts);
    if (!replaced) state.SkipWithError("the control does not hold the tags set");
    if (!added) state.SkipWithError("a typed tag was not added");
}

// Pasting N tags into an empty list, and parsing the same text alone into a list, by turns in
// one loop, so that a change in the machine's speed reaches both figures alike. Each operation
// is timed by itself (clearing the list before a paste is not timed, and no timer is paused),
// and each figure is the median over all rounds, which a round cut into by other work on the
// machine does not move. Every other round parses first, so neither always runs after the other.
void BM_PasteAndParse(benchmark::State& state) {
    Harness h;
    const UnicodeString text = DelimitedTags(state.range(0));
    Clipboard()->SetAsText(text);
    TStringList list;
    std::vector<double> pastes, parses;
    pastes.reserve(static_cast<size_t>(state.max_iterations));
    parses.reserve(static_cast<size_t>(state.max_iterations));
    const auto parse = [&] { list.SetDelimitedText(text); };
    bool parseFirst = false;
    for (auto _ : state) {
        if (parseFirst) parses.push_back(SecondsOf(parse));
        h.tags->Tags()->Clear();
        pastes.push_back(SecondsOf([&] { h.tags->Perform(WM_PASTE, 0, 0); }));
        if (!parseFirst) parses.push_back(SecondsOf(parse));
        parseFirst = !parseFirst;
    }
    state.counters["paste_us"] = MedianMicroseconds(pastes);
    state.counters["parse_us"] = MedianMicroseconds(parses);
    if (h.Count() != state.range(0)) state.SkipWithError("the paste did not give the N tags");
    if (list.Count() != state.range(0)) state.SkipWithError("parsing did not give the N tags");
}

/// A pointer move to p (client coordinates) with the given buttons held, delivered to the
/// control's window as the system delivers it. (QTest's moves go through the window system,
/// which drops a move that it takes for one to where the pointer already is.)
void MoveMouse(QWidget* w, QPoint p, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

/// A point on the last tag, dx pixels left of its middle, in client coordinates.
QPoint LastTagPoint(const Harness& h, int dx) {
    const TagGeometry& g = h.tags->LastLayout();
    const size_t last = g.Tops.size() - 1;
    const int y = g.Tops[last] - h.tags->ScrollPos() + g.ActualTagHeight / 2;
    return QPoint(g.Lefts[last] + g.Widths[last] / 2 - dx, y);
}

void BM_HoverMove(benchmark::State& state) {
    Harness h;
    h.SetTags(state.range(0));
    h.ScrollToEnd();
    QWidget* w = h.Widget();
    int flip = 0;
    for (auto _ : state) MoveMouse(w, LastTagPoint(h, (flip ^= 1) ? 0 : 20), Qt::NoButton);
    if (h.tags->Cursor() != crHandPoint) state.SkipWithError("the pointer is not over a tag");
}

void BM_DragStep(benchmark::State& state) {
    Harness h;
    h.SetTags(state.range(0));
    h.ScrollToEnd();
    QWidget* w = h.Widget();
    QTest::mousePress(w, Qt::LeftButton, {}, LastTagPoint(h, 0));
    int flip = 0;
    for (auto _ : state) MoveMouse(w, LastTagPoint(h, (flip ^= 1) ? 5 : 40), Qt::LeftButton);
    const bool dragging = h.tags->Dragging();
    QTest::mouseRelease(w, Qt::LeftButton, {}, LastTagPoint(h, 0));
    if (!dragging) state.SkipWithError("the moves made no drag");
}

// Bytes in use from the heap, large blocks that malloc maps on their own included.
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap growth of setting N tags (list, captions, geometry), per tag.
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
        bytesPerTag = (static_cast<double>(after) - static_cast<double>(before)) / static_cast<double>(n);
        h.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_tag"] = bytesPerTag;
    state.counters["caption_bytes_per_tag"] = static_cast<double>(Caption(1).size() * sizeof(char16_t));
}

// Text-form work on texts of a million items: parsing, producing the text again, copying the
// list and clearing the copy, at N and 4N items. Linear work takes four times as long at 4N.
void BM_DelimitedRoundTrip(benchmark::State& state) {
    const long items = state.range(0);
    std::u16string text;
    for (long i = 0; i < items; ++i) {
        if (i > 0) text += u',';
        text += (i % 3 == 0) ? u"\"t,q\"" : u"tag";
    }
    TStringList list;
    bool same = true;
    for (auto _ : state) {
        list.SetDelimitedText(text);
        same &= list.DelimitedText() == text;
        TStringList copy;
        copy.Assign(&list);
        copy.Clear();
    }
    if (!same || list.Count() != items) state.SkipWithError("the text did not come back unchanged");
}

// One quoted item of N/2 doubled quotation marks followed by N blanks, at N and 4N.
void BM_LongQuotedItem(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::u16string text = u"\"";
    for (size_t i = 0; i < n / 2; ++i) text += u"\"\"";
    text += u"\"";
    text += std::u16string(n, u' ');
    text += u"end";
    TStringList list;
    for (auto _ : state) list.SetDelimitedText(text);
    if (list.Count() != 2 || list.View(0).size() != n / 2) state.SkipWithError("the item was not read whole");
}

// What an assistive tool does over and over when it reads a list: an item by its index, its
// name, state and place in the list. Every item was asked for once before the timing, as a
// screen reader reading the whole list does; the items are visited in order, as it reads them.
void BM_AccessibleItem(benchmark::State& state) {
    Harness h;
    const long n = state.range(0);
    h.SetTags(n);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(h.Widget());
    if (!list) {
        state.SkipWithError("no accessible interface");
        return;
    }
    for (long i = 0; i < n; ++i) (void)list->child(static_cast<int>(i));
    long k = 0;
    bool named = true;
    for (auto _ : state) {
        k = (k + 1) % n;
        QAccessibleInterface* item = list->child(static_cast<int>(k));
        named &= !item->text(QAccessible::Name).isEmpty();
        benchmark::DoNotOptimize(item->state());
        named &= list->indexOfChild(item) == k;
    }
    if (!named) state.SkipWithError("an item had no name or another index");
}

/// A window holding one TagEdit of 289 x 230 pixels, shown and active, in Qt's own terms.
struct WidgetHarness {
    QWidget window;
    TagEdit* edit = new TagEdit(&window);

    WidgetHarness() {
        window.resize(400, 300);
        edit->setAutoHeight(false);
        edit->setGeometry(16, 16, 289, 230);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        QApplication::processEvents();
    }
};

QStringList WidgetTags(long n, char prefix) {
    QStringList tags;
    tags.reserve(n);
    for (long i = 1; i <= n; ++i) tags.append(QString::asprintf("%c%07ld", prefix, i));
    return tags;
}

/// The widget the keyboard's keys go to when it is the TagEdit or a part of it, else null.
QWidget* WidgetFocus(const WidgetHarness& h) {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == h.edit || h.edit->isAncestorOf(focus)) ? focus : nullptr;
}

/// Types "new<number>" and Enter as key events to the focus widget and repaints the widget; true
/// when the focus was the widget's and the tag reached its list.
bool TypeWidgetTag(WidgetHarness& h, long number) {
    QWidget* focus = WidgetFocus(h);
    if (!focus) return false;
    const int before = h.edit->count();
    QTest::keyClicks(focus, QString("new%1").arg(number));
    QTest::keyClick(focus, Qt::Key_Return);
    h.edit->repaint();
    return h.edit->count() == before + 1;
}

/// The widget's window made the active one, its focus widget told so, and what waits painted.
void Activate(QWidget* window) {
    if (!window->isActiveWindow()) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
    }
    QApplication::processEvents();
}

/// Gives the widget the focus and opens its inline editor with End, as a user starting to type
/// does; false, with the run marked failed, when the focus did not come.
bool OpenWidgetEditor(WidgetHarness& h, benchmark::State& state) {
    h.edit->setFocus();
    if (!WidgetFocus(h)) {
        state.SkipWithError("the widget did not take the focus");
        return false;
    }
    QTest::keyClick(WidgetFocus(h), Qt::Key_End);
    return true;
}

/// The widget with N tags, focused, its inline editor open, keeping the count of tags that
/// tagsChanged told last; `ready` false (the run marked failed) when the focus did not come.
struct TypingHarness : WidgetHarness {
    TypingHarness(long n, benchmark::State& state) {
        edit->setTags(WidgetTags(n, 't'));
        QObject::connect(edit, &TagEdit::tagsChanged, [this](const QStringList& tags) { seen = tags.size(); });
        ready = OpenWidgetEditor(*this, state);
    }
    long seen = 0;
    bool ready = false;
};

/// The widget's inline editor, whichever QLineEdit inside it is shown.
QLineEdit* WidgetEditor(const WidgetHarness& h) {
    for (QLineEdit* edit : h.edit->findChildren<QLineEdit*>())
        if (edit->isVisible()) return edit;
    return nullptr;
}

// As BM_AddTypedTag, through the Qt widget: the keys go to the application's focus widget, as
// the window system sends them, and the new tag reaches the program's list and its signals.
void BM_WidgetAddTypedTag(benchmark::State& state) {
    const long n = state.range(0);
    TypingHarness h(n, state);
    if (!h.ready) return;
    long next = 0;
    bool added = TypeWidgetTag(h, next++);
    h.edit->removeTag(h.edit->count() - 1);
    std::vector<double> adds;
    adds.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        adds.push_back(SecondsOf([&] { added &= TypeWidgetTag(h, next++); }));
        added &= h.seen == n + 1;
        h.edit->removeTag(h.edit->count() - 1);
    }
    state.counters["add_us"] = MedianMicroseconds(adds);
    if (!added) state.SkipWithError("a typed tag did not reach the widget's list through the focus widget");
}

// A tag edited where it stands, as the user does it: the last tag opened (editTag, as F2 on the
// marked tag opens it; the view scrolls to it), a new text typed over its selected one, Enter,
// the repaint. The rename is one change of the list, told as every user change is; the rows
// are laid out anew with the editor's box at each step, as the tags after it may reflow.
void BM_WidgetEditInPlace(benchmark::State& state) {
    WidgetHarness h;
    const long n = state.range(0);
    h.edit->setTags(WidgetTags(n, 't'));
    long renamed = 0;
    QObject::connect(h.edit, &TagEdit::tagTextChanged, [&renamed] { ++renamed; });
    h.edit->setFocus();
    if (!WidgetFocus(h)) {
        state.SkipWithError("the widget did not take the focus");
        return;
    }
    const auto editLast = [&](long number) {
        h.edit->editTag(h.edit->count() - 1);
        QWidget* focus = WidgetFocus(h);
        if (!focus) return false;
        const QString text = QString("e%1").arg(number);
        QTest::keyClicks(focus, text);
        QTest::keyClick(focus, Qt::Key_Return);
        h.edit->repaint();
        return h.edit->tags().constLast() == text && !WidgetEditor(h);  // read without a copy
    };
    long next = 0;
    bool edited = editLast(next++);
    std::vector<double> edits;
    edits.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) edits.push_back(SecondsOf([&] { edited &= editLast(next++); }));
    state.counters["edit_us"] = MedianMicroseconds(edits);
    if (!edited || renamed != next) state.SkipWithError("an edit in place did not rename the last tag");
}

// The widget over a QStandardItemModel of N rows, by turns in each round: a typed tag (a row
// inserted and its text set, then the list's change, its signals and the repaint), a keystroke
// into the open editor with the repaint, a repaint alone, and one row's background changed (the
// model's dataChanged of one row) with the repaint. Each should cost what it costs at 100 rows.
void BM_WidgetModel(benchmark::State& state) {
    const long n = state.range(0);
    WidgetHarness h;
    QStandardItemModel model;
    for (const QString& tag : WidgetTags(n, 't')) model.appendRow(new QStandardItem(tag));
    h.edit->setModel(&model);
    if (!OpenWidgetEditor(h, state)) return;
    long next = 0;
    bool followed = true;
    std::vector<double> adds, keys, paints, changes;
    for (auto _ : state) {
        adds.push_back(SecondsOf([&] { followed &= TypeWidgetTag(h, next++); }));
        followed &= model.rowCount() == n + 1 && model.item(static_cast<int>(n))->text() == h.edit->tags().constLast();
        model.removeRow(static_cast<int>(n));
        QWidget* focus = WidgetFocus(h);
        if (!focus) break;
        keys.push_back(SecondsOf([&] {
            QTest::keyClick(focus, Qt::Key_K);
            h.edit->repaint();
        }));
        QTest::keyClick(focus, Qt::Key_Backspace);
        paints.push_back(SecondsOf([&] { h.edit->repaint(); }));
        QStandardItem* last = model.item(static_cast<int>(n - 1));
        changes.push_back(SecondsOf([&] {
            last->setBackground(next % 2 ? Qt::darkCyan : Qt::darkMagenta);
            h.edit->repaint();
        }));
    }
    state.counters["add_us"] = MedianMicroseconds(adds);
    state.counters["key_us"] = MedianMicroseconds(keys);
    state.counters["paint_us"] = MedianMicroseconds(paints);
    state.counters["data_us"] = MedianMicroseconds(changes);
    h.edit->setModel(nullptr);
    if (!followed || !WidgetFocus(h)) state.SkipWithError("a typed tag did not reach the model, or the focus went");
}

// Ctrl+Z taking back a tag just typed, through the Qt widget: the key to the focus widget, the
// list's one change, its signals and the repaint. Typing the tag is outside the timing.
void BM_WidgetUndoTypedTag(benchmark::State& state) {
    const long n = state.range(0);
    TypingHarness h(n, state);
    if (!h.ready) return;
    long next = 0;
    bool undone = true;
    std::vector<double> undos;
    undos.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        undone &= TypeWidgetTag(h, next++);
        undos.push_back(SecondsOf([&] {
            QTest::keyClick(WidgetFocus(h), Qt::Key_Z, Qt::ControlModifier);
            h.edit->repaint();
        }));
        undone &= h.seen == n && h.edit->count() == n;
    }
    state.counters["undo_us"] = MedianMicroseconds(undos);
    if (!undone) state.SkipWithError("Ctrl+Z did not take the typed tag back");
}

// Ctrl+A and Delete from the empty editor, through the Qt widget: every tag selected, then gone
// in one change of the list (with what undo needs kept), its signals and the repaint. Setting
// the N tags again is outside the timing.
void BM_WidgetSelectAllDelete(benchmark::State& state) {
    WidgetHarness h;
    const long n = state.range(0);
    const QStringList tags = WidgetTags(n, 't');
    long changes = 0;
    QObject::connect(h.edit, &TagEdit::tagsChanged, [&changes] { ++changes; });
    if (!OpenWidgetEditor(h, state)) return;
    bool gone = true;
    std::vector<double> deletes;
    deletes.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        h.edit->setTags(tags);
        QApplication::processEvents();
        changes = 0;
        deletes.push_back(SecondsOf([&] {
            QTest::keyClick(WidgetFocus(h), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(WidgetFocus(h), Qt::Key_Delete);
            h.edit->repaint();
        }));
        gone &= h.edit->count() == 0 && changes == 1 && h.edit->isUndoAvailable();
    }
    state.counters["delete_us"] = MedianMicroseconds(deletes);
    if (!gone) state.SkipWithError("Ctrl+A and Delete did not remove every tag in one undoable change");
}

// The widget and the control each in a window of its own, with N tags, a tag typed into each by
// turns in one loop and each typed tag timed by itself (keys to the focus widget, Enter, the
// repaint), so that a change in the machine's speed reaches both figures alike. Before its turn
// each one's window is made the active one, as the user clicking into it would, and its editor
// opened with End; that, the tag's removal and the paints they leave are outside the timing.
// Every other round the control goes first.
void BM_WidgetVsControlTypedTag(benchmark::State& state) {
    const long n = state.range(0);
    WidgetHarness widget;
    Harness control;
    widget.edit->setTags(WidgetTags(n, 't'));
    control.SetTags(n);
    control.ScrollToEnd();
    QWidget* const windows[2] = {&widget.window, WidgetOf(control.form.get())};
    long next = n + 1;
    bool widgetAdded = true, controlAdded = true;
    const auto widgetTurn = [&](std::vector<double>* times) {
        Activate(windows[0]);
        if (!WidgetFocus(widget)) widget.edit->setFocus();
        if (QWidget* focus = WidgetFocus(widget)) QTest::keyClick(focus, Qt::Key_End);
        QApplication::processEvents();
        const long number = next++;
        const double seconds = SecondsOf([&] { widgetAdded &= TypeWidgetTag(widget, number); });
        if (times) times->push_back(seconds);
        widget.edit->removeTag(widget.edit->count() - 1);
    };
    const auto controlTurn = [&](std::vector<double>* times) {
        Activate(windows[1]);
        if (!control.tags->InlineEditor()->Visible()) {
            control.tags->SetFocus();
            QTest::keyClick(control.Widget(), Qt::Key_End);
        }
        QApplication::processEvents();
        controlAdded &= QApplication::focusWidget() == control.Editor();
        const long number = next++;
        const double seconds = SecondsOf([&] { controlAdded &= TypeTag(control, number); });
        if (times) times->push_back(seconds);
        control.tags->Tags()->Delete(control.Count() - 1);
    };
    // One untimed round first: the lists compute what they keep per entry for the duplicate search.
    widgetTurn(nullptr);
    controlTurn(nullptr);
    std::vector<double> widgetAdds, controlAdds;
    widgetAdds.reserve(static_cast<size_t>(state.max_iterations));
    controlAdds.reserve(static_cast<size_t>(state.max_iterations));
    bool controlFirst = false;
    for (auto _ : state) {
        if (controlFirst) controlTurn(&controlAdds);
        widgetTurn(&widgetAdds);
        if (!controlFirst) controlTurn(&controlAdds);
        controlFirst = !controlFirst;
    }
    state.counters["widget_us"] = MedianMicroseconds(widgetAdds);
    state.counters["control_us"] = MedianMicroseconds(controlAdds);
    if (!widgetAdded) state.SkipWithError("a tag typed to the widget's focus widget was not added");
    if (!controlAdded) state.SkipWithError("a tag typed into the control's focused editor was not added");
    if (widget.edit->count() != n || control.Count() != n) state.SkipWithError("a typed tag was not removed again");
}

// One character typed into the open editor and the widget or the control repainted, by turns in
// one loop as above, each keystroke timed by itself. Before each turn the window is activated,
// the editor opened and "new" typed into it; after the keystroke Backspace takes the editor back
// to empty, so that leaving the window adds no tag. None of that is timed.
void BM_WidgetVsControlKeystroke(benchmark::State& state) {
    const long n = state.range(0);
    WidgetHarness widget;
    Harness control;
    widget.edit->setTags(WidgetTags(n, 't'));
    control.SetTags(n);
    control.ScrollToEnd();
    QWidget* const windows[2] = {&widget.window, WidgetOf(control.form.get())};
    const auto emptyEditor = [](QWidget* focus) {
        for (int i = 0; i < 4; ++i) QTest::keyClick(focus, Qt::Key_Backspace);
    };
    bool widgetTyped = true, controlTyped = true;
    const auto widgetTurn = [&](std::vector<double>& times) {
        Activate(windows[0]);
        if (!WidgetFocus(widget)) widget.edit->setFocus();
        QWidget* focus = WidgetFocus(widget);
        if (!focus) {
            widgetTyped = false;
            return;
        }
        QTest::keyClick(focus, Qt::Key_End);
        focus = WidgetFocus(widget);  // the editor itself, where the widget passes the focus on to it
        if (!focus) {
            widgetTyped = false;
            return;
        }
        QTest::keyClicks(focus, "new");
        QApplication::processEvents();
        times.push_back(SecondsOf([&] {
            QTest::keyClick(focus, Qt::Key_X);
            widget.edit->repaint();
        }));
        const QLineEdit* editor = qobject_cast<QLineEdit*>(focus);
        if (!editor) editor = WidgetEditor(widget);
        widgetTyped &= editor && editor->text() == "newx";
        emptyEditor(focus);
    };
    const auto controlTurn = [&](std::vector<double>& times) {
        Activate(windows[1]);
        if (!control.tags->InlineEditor()->Visible()) {
            control.tags->SetFocus();
            QTest::keyClick(control.Widget(), Qt::Key_End);
        }
        QWidget* focus = QApplication::focusWidget();
        if (focus != control.Editor()) {
            controlTyped = false;
            return;
        }
        QTest::keyClicks(focus, "new");
        QApplication::processEvents();
        times.push_back(SecondsOf([&] {
            QTest::keyClick(focus, Qt::Key_X);
            control.Widget()->repaint();
        }));
        controlTyped &= control.tags->InlineEditor()->Text() == u"newx";
        emptyEditor(focus);
    };
    std::vector<double> widgetKeys, controlKeys;
    widgetKeys.reserve(static_cast<size_t>(state.max_iterations));
    controlKeys.reserve(static_cast<size_t>(state.max_iterations));
    bool controlFirst = false;
    for (auto _ : state) {
        if (controlFirst) controlTurn(controlKeys);
        widgetTurn(widgetKeys);
        if (!controlFirst) controlTurn(controlKeys);
        controlFirst = !controlFirst;
    }
    state.counters["widget_us"] = MedianMicroseconds(widgetKeys);
    state.counters["control_us"] = MedianMicroseconds(controlKeys);
    if (!widgetTyped) state.SkipWithError("a key to the widget's focus widget did not reach its editor");
    if (!controlTyped) state.SkipWithError("a key to the control's focused editor did not reach it");
    if (widget.edit->count() != n || control.Count() != n) state.SkipWithError("a keystroke changed the tags");
}

// The first tag typed after the program set a list of N tags: each round sets a list not set
// before (untimed, the event loop then runs once, as it does before the user can type), then
// times one typed tag through the focus widget. The median over the rounds, in milliseconds.
void BM_WidgetFirstTypedTag(benchmark::State& state) {
    const long n = state.range(0);
    WidgetHarness h;
    h.edit->setFocus();
    QWidget* focus = WidgetFocus(h);
    if (!focus) {
        state.SkipWithError("the widget did not take the focus");
        return;
    }
    QTest::keyClick(focus, Qt::Key_End);  // opens the inline editor
    long round = 0, next = 0;
    bool added = true;
    std::vector<double> firsts;
    firsts.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        QStringList tags;
        tags.reserve(n);
        for (long i = 1; i <= n; ++i) tags.append(QString::asprintf("r%ld-%07ld", round, i));
        ++round;
        h.edit->setTags(tags);
        QApplication::processEvents();
        firsts.push_back(SecondsOf([&] { added &= TypeWidgetTag(h, next++); }));
    }
    state.counters["first_ms"] = MedianMicroseconds(firsts) / 1000;
    if (!added) state.SkipWithError("a typed tag did not reach the widget's list through the focus widget");
}

// Setting N tags through the widget (setTags, then tags()), setting N tags as the control's
// delimited text, and handing the control a list of N strings (SetTags of a TStringList the
// program built, what setTags is in the control's terms), by turns in one loop and each timed by
// itself, so that a change in the machine's speed reaches all three figures alike (the rows apart
// were run minutes apart and their ratio moved from 1.1 to 2.7). Each one sets two lists in turn
// on a window of its own, so no set is a no-op; the three take turns at going first.
void BM_WidgetSetTags(benchmark::State& state) {
    const long n = state.range(0);
    WidgetHarness widget;
    Harness control, listControl;
    const QStringList lists[2] = {WidgetTags(n, 'a'), WidgetTags(n, 'b')};
    const UnicodeString texts[2] = {DelimitedTags(n), DelimitedTags(n, n + 1)};
    TStringList strings[2];
    for (int i = 0; i < 2; ++i) strings[i].SetDelimitedText(texts[i]);
    std::vector<double> widgetSets, controlSets, listSets;
    widgetSets.reserve(static_cast<size_t>(state.max_iterations));
    controlSets.reserve(static_cast<size_t>(state.max_iterations));
    listSets.reserve(static_cast<size_t>(state.max_iterations));
    int turn = 0, first = 0;
    bool same = true;
    const auto setWidget = [&] {
        widgetSets.push_back(SecondsOf([&] {
            widget.edit->setTags(lists[turn]);
            same &= widget.edit->tags().size() == lists[turn].size();
        }));
    };
    const auto setText = [&] {
        controlSets.push_back(SecondsOf([&] { control.tags->Tags()->SetDelimitedText(texts[turn]); }));
    };
    const auto setList = [&] { listSets.push_back(SecondsOf([&] { listControl.tags->SetTags(&strings[turn]); })); };
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            switch ((first + k) % 3) {
                case 0: setWidget(); break;
                case 1: setText(); break;
                default: setList(); break;
            }
        }
        first = (first + 1) % 3;
        turn ^= 1;
    }
    state.counters["widget_us"] = MedianMicroseconds(widgetSets);
    state.counters["control_us"] = MedianMicroseconds(controlSets);
    state.counters["control_list_us"] = MedianMicroseconds(listSets);
    if (!same) state.SkipWithError("the widget does not hold the tags set");
    if (control.Count() != n || listControl.Count() != n) state.SkipWithError("the control does not hold the tags set");
}

// A keystroke into the editor with the suggestions' popup open, over a sorted model of N
// suggestions matched by prefix (the completer's binary search). The typed prefix narrows the
// matches to the same hundred entries at every N, and each round times one character typed and
// one Backspace, each by itself: what the matches cost, whatever the model's size.
void BM_WidgetSuggestionKeystroke(benchmark::State& state) {
    const long n = state.range(0);
    WidgetHarness h;
    QStringList words;
    words.reserve(n);
    for (long i = 0; i < n; ++i) words.append(QString::asprintf("s%06ld", i));  // already sorted
    QCompleter completer(words);
    completer.setModelSorting(QCompleter::CaseSensitivelySortedModel);
    completer.setCaseSensitivity(Qt::CaseSensitive);
    h.edit->setCompleter(&completer);
    h.edit->setFocus();
    QTest::keyClick(h.edit, Qt::Key_End);
    const auto key = [](Qt::Key k, char c) {
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        if (c) QTest::keyClick(target, c); else QTest::keyClick(target, k);
    };
    for (const char c : std::string("s0005")) key(Qt::Key_unknown, c);
    QApplication::processEvents();
    std::vector<double> keys;
    keys.reserve(2 * static_cast<size_t>(state.max_iterations));
    bool shown = true;
    for (auto _ : state) {
        keys.push_back(SecondsOf([&] { key(Qt::Key_unknown, '0'); }));
        shown &= completer.popup()->isVisible() && completer.completionCount() == 10;
        keys.push_back(SecondsOf([&] { key(Qt::Key_Backspace, 0); }));
        shown &= completer.popup()->isVisible() && completer.completionCount() == 100;
    }
    state.counters["key_us"] = MedianMicroseconds(keys);
    if (!shown) state.SkipWithError("the popup did not show the matches of the typed prefix");
    h.edit->setCompleter(nullptr);
}

#ifdef QUORIL_BENCH_QUICK
// As BM_WidgetAddTypedTag, through the Qt Quick TagField of the module in the build tree, in a
// QQuickWindow of the control's size: the keys go to the window, which hands them to the field's
// TextInput; the tag is laid out, the field's texture painted and a frame rendered (grabWindow).
void BM_QuickAddTypedTag(benchmark::State& state) {
    const long n = state.range(0);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(QUORIL_BENCH_QML_DIR));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Quoril\nTagField { width: 289; height: 230 }", QUrl());
    std::unique_ptr<QObject> object(component.create());
    auto* field = qobject_cast<QQuickItem*>(object.get());
    if (!field) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    QQuickWindow window;
    window.resize(289, 230);
    field->setParentItem(window.contentItem());
    field->setProperty("tags", WidgetTags(n, 't'));
    window.show();
    auto* editor = field->property("editor").value<QQuickItem*>();
    editor->forceActiveFocus();
    const auto count = [&] { return field->property("count").toInt(); };
    const auto typeTag = [&](long number) {
        const int before = count();
        for (const char c : QString("new%1").arg(number).toLatin1()) QTest::keyClick(&window, c);
        QTest::keyClick(&window, Qt::Key_Return);
        (void)window.grabWindow();
        return count() == before + 1;
    };
    const auto removeLast = [&] { QMetaObject::invokeMethod(field, "removeTag", Q_ARG(QVariant, count() - 1)); };
    long next = 0;
    bool added = editor->hasActiveFocus() && typeTag(next++);
    removeLast();
    std::vector<double> adds;
    adds.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        adds.push_back(SecondsOf([&] { added &= typeTag(next++); }));
        removeLast();
    }
    state.counters["add_us"] = MedianMicroseconds(adds);
    if (!added) state.SkipWithError("a typed tag did not reach the TagField's list through the window");
}
#endif

// Best of five repetitions: other work on a shared machine only ever adds time.
void Sizes(benchmark::internal::Benchmark* b) {
    for (long n : kSizes) b->Arg(n);
    b->Unit(benchmark::kMicrosecond)->Repetitions(5);
}

BENCHMARK(BM_SetDelimitedText)->Apply(Sizes);
BENCHMARK(BM_FullLayout)->Apply(Sizes);
BENCHMARK(BM_FullPaint)->Apply(Sizes);
BENCHMARK(BM_AddTypedTag)->Apply(Sizes);
BENCHMARK(BM_FirstTypedTagAfterReplace)->Apply(Sizes);
BENCHMARK(BM_PasteAndParse)->Apply(Sizes);
BENCHMARK(BM_HoverMove)->Apply(Sizes);
BENCHMARK(BM_DragStep)->Apply(Sizes);
BENCHMARK(BM_Memory)->Apply(Sizes)->Iterations(1)->Repetitions(1);
BENCHMARK(BM_AccessibleItem)->Arg(kSizes.front())->Arg(kSizes.back())->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_WidgetAddTypedTag)->Arg(kSizes.front())->Arg(kSizes.back())->Unit(benchmark::kMicrosecond)->Repetitions(5);
#ifdef QUORIL_BENCH_QUICK
BENCHMARK(BM_QuickAddTypedTag)->Arg(kSizes.front())->Arg(kSizes.back())->Unit(benchmark::kMicrosecond)->Repetitions(5);
#endif
BENCHMARK(BM_WidgetEditInPlace)->Arg(kSizes.front())->Arg(kSizes.back())->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_WidgetUndoTypedTag)->Arg(kSizes.front())->Arg(kSizes.back())->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_WidgetSelectAllDelete)->Arg(kSizes.front())->Arg(kSizes.back())->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_WidgetModel)->Arg(kSizes.front())->Arg(kSizes.back())->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_WidgetSetTags)->Arg(kSizes.back())->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_WidgetVsControlTypedTag)->Apply(Sizes);
BENCHMARK(BM_WidgetVsControlKeystroke)->Apply(Sizes);
BENCHMARK(BM_WidgetSuggestionKeystroke)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_WidgetFirstTypedTag)->Arg(kSizes.back())->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(3);
BENCHMARK(BM_DelimitedRoundTrip)->Arg(250'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LongQuotedItem)->Arg(500'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->Repetitions(5);

const std::vector<quoril::bench::Scenario> kScenarios = {
    {"BM_SetDelimitedText", "set all N tags through DelimitedText", "", "µs"},
    {"BM_FullLayout", "one full layout (UpdateMetrics over every tag)", "", "µs"},
    {"BM_FullPaint", "one full paint, scrolled to the end", "", "µs"},
    {"BM_AddTypedTag", "add one typed tag (keys, Enter, layout, events, repaint; median)", "add_us", "µs"},
    {"BM_FirstTypedTagAfterReplace", "the first typed tag after the program replaced all N tags (median)", "first_add_us", "µs"},
    {"BM_PasteAndParse", "paste of an N-item text into an empty list (median)", "paste_us", "µs"},
    {"BM_PasteAndParse", "parsing that text alone into a list (median)", "parse_us", "µs"},
    {"BM_HoverMove", "hover move over the last row", "", "µs"},
    {"BM_DragStep", "drag step over the last row", "", "µs"},
    {"BM_Memory", "memory: heap growth per tag, captions included", "bytes_per_tag", "bytes"},
    {"BM_WidgetVsControlTypedTag", "Qt widget: add one typed tag, by turns with the control (median)", "widget_us", "µs"},
    {"BM_WidgetVsControlTypedTag", "control: add one typed tag, by turns with the widget (median)", "control_us", "µs"},
    {"BM_WidgetVsControlKeystroke", "Qt widget: one keystroke into the open editor, repainted, by turns (median)", "widget_us", "µs"},
    {"BM_WidgetVsControlKeystroke", "control: one keystroke into the open editor, repainted, by turns (median)", "control_us", "µs"},
    {"BM_WidgetSetTags", "Qt widget: setTags of N strings and tags(), by turns with the two below (median)", "widget_us", "µs"},
    {"BM_WidgetSetTags", "control: set N tags as DelimitedText, by turns (median)", "control_us", "µs"},
    {"BM_WidgetSetTags", "control: SetTags of a list of N strings, by turns (median)", "control_list_us", "µs"},
    {"BM_WidgetFirstTypedTag", "Qt widget: first typed tag after setTags of N new tags (median)", "first_ms", "ms"},
    {"BM_QuickAddTypedTag", "Qt Quick TagField: add one typed tag (keys, Enter, layout, a frame rendered; median)", "add_us", "µs"},
    {"BM_WidgetEditInPlace", "Qt widget: edit one tag in place (open, type, Enter, repaint; median)", "edit_us", "µs"},
    {"BM_WidgetUndoTypedTag", "Qt widget: undo a typed tag (Ctrl+Z, events, repaint; median)", "undo_us", "µs"},
    {"BM_WidgetSelectAllDelete", "Qt widget: select all then delete (Ctrl+A, Delete, events, repaint; median)", "delete_us", "µs"},
    {"BM_WidgetModel", "Qt widget on a QStandardItemModel: add one typed tag (rows inserted, repaint; median)", "add_us", "µs"},
    {"BM_WidgetModel", "Qt widget on a QStandardItemModel: one keystroke into the editor, repainted (median)", "key_us", "µs"},
    {"BM_WidgetModel", "Qt widget on a QStandardItemModel: one repaint (median)", "paint_us", "µs"},
    {"BM_WidgetModel", "Qt widget on a QStandardItemModel: one row's background changed, repainted (median)", "data_us", "µs"},
};

/// Holds the allocator's thresholds fixed. glibc raises them as the rows before free their large
/// blocks, so whether a row's multi-megabyte buffers are reused or mapped and zeroed afresh by
/// the kernel every round would depend on which rows ran before it (the million-item ratio
/// measured anything from 1.3 to 14.5 that way, and about 4 run alone).
void FixAllocatorThresholds() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    FixAllocatorThresholds();
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Application->Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    quoril::bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Quoril benchmarks: multi-line control of 289 x 230 pixels, offscreen, captions like tag00001;\n"
                "times are the processor time of the UI thread per operation, best of five runs; rows marked\n"
                "median time each operation alone on the steady clock and give the median of all rounds.\n");
    quoril::bench::PrintTable(reporter, kScenarios, kSizes);
    const bool ok = quoril::bench::PrintRatios(reporter, kSizes);
    quoril::bench::WriteAddTagPlot(reporter, kSizes, "docs/bench-add-tag.svg");
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
