#include "engine/TagLayout.h"

#include "engine/PixelMath.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quoril {

namespace {

// Running positions are summed in 64 bits so that extreme property values cannot overflow;
// stored values are 32-bit pixels, limited to that range where a sum leaves it.
inline int32_t Px(int64_t v) { return SaturatedPx(v); }

// A pass known to stay inside 32 bits stores its values as they are; only the others pay for
// limiting every one of them.
template <bool kLimit>
inline int32_t Store(int64_t v) {
    if constexpr (kLimit) return Px(v);
    return static_cast<int32_t>(v);
}

// Every magnitude up to this bound, times every count up to it, fits in 64 bits with room to
// add a few more such terms.
constexpr int64_t kSmallMagnitude = int64_t{1} << 26;

int64_t Magnitude(int64_t v) { return v < 0 ? -v : v; }

// The largest magnitude among the measured widths.
int64_t WidestOf(const int32_t* widths, size_t count) {
    int64_t widest = 0;
    for (size_t i = 0; i < count; ++i) widest = std::max(widest, Magnitude(widths[i]));
    return widest;
}

// The widest a caption (with its lead) may be in rows that fit their tags: its box, with the
// spacing on both sides and after it, as wide as the client.
int32_t RowCap(const LayoutParams& p) {
    return Px(std::max<int64_t>(0, int64_t{p.ClientWidth} - 4 * int64_t{p.Spacing}));
}

// Whether a box w wide (its spacing included) that would start at x goes to the next row.
bool Wraps(const LayoutParams& p, int64_t x, int64_t w) {
    if (int64_t{p.ClientWidth} >= x + w + p.Spacing) return false;
    return !(p.FitRows && x == p.Spacing);  // rows that fit their tags keep the one at their start
}

// The height of `rows` rows of TagHeight with their gaps, the margins above and below included.
int64_t ContentHeightOf(const LayoutParams& p, int64_t rows) {
    const int64_t margin = p.TopMargin(), gap = p.RowGap();
    return 2 * margin - gap + (int64_t{p.TagHeight} + gap) * rows;
}

// The output arrays as plain pointers, so that the loops below run over registers: nothing in
// them can change the arrays' storage.
struct Columns {
    int32_t* lefts;
    int32_t* rights;
    int32_t* widths;
    int32_t* tops;
    int32_t* bottoms;
    int32_t* markLefts;
    int32_t* markTops;
    int32_t* leads;
    size_t count;

    explicit Columns(TagGeometry& g)
        : lefts(g.Lefts.data()),
          rights(g.Rights.data()),
          widths(g.Widths.data()),
          tops(g.Tops.data()),
          bottoms(g.Bottoms.data()),
          markLefts(g.CloseBtnLefts.data()),
          markTops(g.CloseBtnTops.data()),
          leads(g.Leads.data()),
          count(g.Lefts.size()) {}

    template <bool kLimit>
    void Place(size_t i, int64_t x, int64_t y, int64_t w, int64_t h, int64_t markOffset) const {
        const int32_t right = Store<kLimit>(x + w);
        lefts[i] = Store<kLimit>(x);
        rights[i] = right;
        tops[i] = Store<kLimit>(y);
        bottoms[i] = Store<kLimit>(y + h);
        widths[i] = Store<kLimit>(w);
        // From the stored right edge, which differs from x + w only where that was limited.
        markLefts[i] = Store<kLimit>(int64_t{right} - markOffset);
        markTops[i] = Store<kLimit>(y);
    }
};

struct Layout {
    const LayoutParams& p;
    TagWidthSource& widths;
    TagGeometry& g;

    // The text widths of the tags from `first` on go into Widths first; every pass then turns
    // them into boxes.
    void MeasureInto(const Columns& c, bool withMark, size_t first = 0) const {
        widths.CaptionWidths(withMark, static_cast<int32_t>(first), std::span<int32_t>(c.widths + first, c.count - first));
        widths.LeadWidths(static_cast<int32_t>(first), std::span<int32_t>(c.leads + first, c.count - first));
        for (size_t i = first; i < c.count; ++i)
            if (c.leads[i] != 0) c.widths[i] = Px(int64_t{c.widths[i]} + c.leads[i]);
        if (p.FitRows && p.MultiLine) {
            const int32_t cap = RowCap(p);
            for (size_t i = first; i < c.count; ++i) c.widths[i] = std::min(c.widths[i], cap);
        }
        // The edited tag's caption gives way to its editor: as wide as the box it needs, less
        // the spacing every box adds.
        const size_t edited = EditedTag();
        if (edited >= first && edited < c.count)
            c.widths[edited] = Px(EditedBox(int64_t{c.widths[edited]} + 2 * int64_t{p.Spacing}) - 2 * int64_t{p.Spacing});
    }

    // The tag whose box the editor takes, or past every tag when none does.
    size_t EditedTag() const {
        return p.EditedIndex >= 0 && !p.EditedIsNew ? static_cast<size_t>(p.EditedIndex) : SIZE_MAX;
    }
    // Where a new tag's editor goes in (before this tag; the tag count: after the last), or
    // past every tag when there is none.
    size_t NewTagAt() const {
        return p.EditedIndex >= 0 && p.EditedIsNew ? static_cast<size_t>(p.EditedIndex) : SIZE_MAX;
    }
    // The edited box, from the box the tag has of its own (0 for a new tag).
    int64_t EditedBox(int64_t own) const {
        const int64_t spacing = p.Spacing;
        const int64_t grown = std::min(int64_t{p.EditedWidth} + 2 * spacing, int64_t{p.ClientWidth} - 2 * spacing);
        return std::max({own, grown, int64_t{0}});
    }
    // Records a new tag's editor box at (x, y); returns where the next box starts.
    int64_t PlaceNewTag(int64_t x, int64_t y) const {
        const int64_t w = EditedBox(0);
        g.EditedPos = {Px(x), Px(y)};
        g.EditedBoxWidth = Px(w);
        return x + w + p.Spacing;
    }

    // Whether a pass over the tags from `first` on, starting at (x, y), keeps every running
    // value and every stored one inside 32 bits. Each step moves x by at most the widest box
    // plus spacing and y by at most a row, so the start plus that many steps, one more for the
    // last box and the remove mark inside it, bounds them all.
    bool StaysIn32Bits(const Columns& c, size_t first, int64_t x, int64_t y, int64_t height) const {
        const int64_t steps = static_cast<int64_t>(c.count - first);
        // The largest of the gaps bounds each of them, across a row and down the rows.
        const int64_t spacing = std::max({Magnitude(p.Spacing), Magnitude(p.RowGap()), Magnitude(p.TopMargin())});
        const int64_t widest = WidestOf(c.widths + first, c.count - first);
        const int64_t terms[] = {steps, Magnitude(x), Magnitude(y), spacing, Magnitude(height),
                                 Magnitude(p.ClientWidth), Magnitude(g.CloseBtnWidth), widest};
        for (const int64_t t : terms)
            if (t > kSmallMagnitude) return false;
        const int64_t step = widest + 3 * spacing + Magnitude(height);
        const int64_t start = std::max({Magnitude(x), Magnitude(y), spacing, Magnitude(p.ClientWidth)});
        // A new tag's editor box adds at most the client width and a gap.
        const int64_t newTag = p.EditedIsNew ? Magnitude(p.ClientWidth) + spacing : 0;
        return start + (steps + 2) * step + Magnitude(g.CloseBtnWidth) + newTag <= INT32_MAX;
    }

    // Rows of TagHeight, RowGap() apart; a tag that does not fit (with Spacing after it) starts
    // the next row. Without FitRows the test ignores whether the tag already begins its row, so
    // a first tag too wide for the client leaves row 1 empty, and a wrapped tag is never tested
    // again. Starts at the cursor (the tags before it stay as they are) and leaves it after the
    // last tag.
    void Rows(RowCursor& cursor) const {
        g.ActualTagHeight = p.TagHeight;
        const Columns c(g);
        const auto first = static_cast<size_t>(cursor.Placed);
        MeasureInto(c, p.Marks, first);
        if (StaysIn32Bits(c, first, cursor.X, cursor.Y, p.TagHeight))
            RowsFrom<false>(c, first, cursor);
        else
            RowsFrom<true>(c, first, cursor);
    }

    template <bool kLimit>
    void RowsFrom(const Columns& c, size_t first, RowCursor& cursor) const {
        const int64_t spacing = p.Spacing, height = p.TagHeight, rowGap = p.RowGap();
        const int64_t markOffset = int64_t{g.CloseBtnWidth} + spacing;
        int64_t x = cursor.X;
        int64_t y = cursor.Y;
        int32_t rows = cursor.Rows;
        const auto wrapFor = [&](int64_t w) {
            if (Wraps(p, x, w)) {
                x = spacing;
                y += height + rowGap;
                ++rows;
            }
        };
        const size_t newAt = NewTagAt();
        for (size_t i = first; i < c.count; ++i) {
            if (i == newAt) {
                wrapFor(EditedBox(0));
                x = PlaceNewTag(x, y);
            }
            const int64_t w = int64_t{c.widths[i]} + 2 * spacing;
            wrapFor(w);
            c.Place<kLimit>(i, x, y, w, height, markOffset);
            x += w + spacing;
        }
        if (newAt == c.count) {
            wrapFor(EditedBox(0));
            x = PlaceNewTag(x, y);
        }
        g.NumRows = rows;
        cursor = RowCursor{static_cast<int32_t>(c.count), x, y, rows};
    }

    // One pass along the single row; returns x after the last tag and its spacing.
    int64_t RowPass(bool withMark) const {
        const Columns c(g);
        MeasureInto(c, withMark);
        if (StaysIn32Bits(c, 0, p.Spacing, p.TopMargin(), g.ActualTagHeight)) return RowPassOver<false>(c);
        return RowPassOver<true>(c);
    }

    template <bool kLimit>
    int64_t RowPassOver(const Columns& c) const {
        const int64_t spacing = p.Spacing, height = g.ActualTagHeight, top = p.TopMargin();
        const int64_t markOffset = int64_t{g.CloseBtnWidth} + spacing;
        const size_t newAt = NewTagAt();
        int64_t x = spacing;
        for (size_t i = 0; i < c.count; ++i) {
            if (i == newAt) x = PlaceNewTag(x, top);
            const int64_t w = int64_t{c.widths[i]} + 2 * spacing;
            c.Place<kLimit>(i, x, top, w, height, markOffset);
            x += w + spacing;
        }
        if (newAt == c.count) x = PlaceNewTag(x, top);
        return x;
    }

    bool Overflows(int64_t x) const { return p.ClientWidth < x + kEditorRoom; }

    // Caps every width to an equal share of the client width, but not below minWidth when that
    // is above 0; a box already narrower keeps its width. Without a floor the cap has no lower
    // bound: on a narrow control it reaches 0 and below. moveMarks keeps every mark at its box's
    // right edge, as a pass places them; the classic row leaves its dropped marks where the pass
    // without them put them.
    void Narrow(int32_t minWidth, bool moveMarks) const {
        const Columns c(g);
        const int64_t count = static_cast<int64_t>(c.count);
        const int64_t share = (int64_t{p.ClientWidth} - 2 * int64_t{p.Spacing} - kEditorRoom) / count;
        const int32_t equalShare = Px(share - p.Spacing);
        const int32_t cap = minWidth > 0 ? std::max(equalShare, minWidth) : equalShare;
        const int64_t markOffset = int64_t{g.CloseBtnWidth} + p.Spacing;
        // The editor keeps its width: it is where the user types.
        const size_t edited = EditedTag(), newAt = NewTagAt();
        int64_t x = p.Spacing;
        for (size_t i = 0; i < c.count; ++i) {
            if (i == newAt) x = PlaceNewTag(x, p.TopMargin());
            if (i != edited) c.widths[i] = std::min(c.widths[i], cap);
            c.lefts[i] = Px(x);
            c.rights[i] = Px(x + c.widths[i]);
            if (moveMarks) c.markLefts[i] = Px(int64_t{c.rights[i]} - markOffset);
            x += int64_t{c.widths[i]} + p.Spacing;
        }
        if (newAt == c.count) PlaceNewTag(x, p.TopMargin());
    }

    void SingleRow() const {
        g.ActualTagHeight = Px(int64_t{p.ClientHeight} - 2 * int64_t{p.TopMargin()});
        if (p.MinTagWidth > 0) {
            // A row that scrolls needs no room made for it, so it keeps the marks: they are how a
            // pointer removes a tag, and dropping them would shift every caption as the row
            // crosses the client's edge. Wide captions are still capped, down to the floor, so
            // that more tags stay in view.
            if (Overflows(RowPass(p.Marks)) && !g.Lefts.empty()) Narrow(p.MinTagWidth, true);
            return;
        }
        if (p.Marks) {
            g.Shrunk = Overflows(RowPass(true));
            if (!g.Shrunk) return;
        }
        if (Overflows(RowPass(false)) && !g.Lefts.empty()) Narrow(0, false);
    }

    // After the last tag, vertically centred on its row; in multi-line mode on a row of its own
    // when less than kEditorRoom is left.
    void PlaceEditor() const {
        const int64_t dy = (int64_t{g.ActualTagHeight} - p.EditorHeight) / 2;
        if (g.Lefts.empty()) {
            g.EditPos = {p.Spacing, Px(p.TopMargin() + dy)};
            return;
        }
        const size_t k = g.Lefts.size() - 1;
        g.EditPos = {Px(int64_t{g.Rights[k]} + p.Spacing), Px(g.Tops[k] + dy)};
        if (p.MultiLine && Overflows(g.EditPos.X)) {
            g.EditPos = {p.Spacing, Px(int64_t{g.Tops[k]} + p.TagHeight + p.RowGap() + dy)};
            ++g.NumRows;
        }
    }
};

}  // namespace

void LayOutTags(const LayoutParams& params, TagWidthSource& widths, TagGeometry& out) {
    RowCursor fresh;
    LayOutTags(params, widths, out, fresh);
}

void LayOutTags(const LayoutParams& params, TagWidthSource& widths, TagGeometry& out, RowCursor& cursor) {
    const size_t count = static_cast<size_t>(std::max(params.TagCount, 0));
    const size_t kept = std::min(count, out.Count());  // entries the columns hold already
    // An edited box before the cursor would move tags the cursor takes as placed.
    const bool editedBefore = params.EditedIndex >= 0 && params.EditedIndex < cursor.Placed;
    if (!params.MultiLine || cursor.Placed <= 0 || static_cast<size_t>(cursor.Placed) > kept || editedBefore)
        cursor = RowCursor{0, params.Spacing, params.TopMargin(), 1};
    for (std::vector<int32_t>* a : {&out.Lefts, &out.Rights, &out.Tops, &out.Bottoms, &out.Widths,
                                    &out.CloseBtnLefts, &out.CloseBtnTops, &out.Leads})
        a->resize(count);
    out.TopsAscend = false;  // until the layout is complete
    out.Spacing = params.Spacing;
    out.RowMargin = params.RowMargin;
    out.Marks = params.Marks;
    out.CloseBtnWidth = widths.MarkWidth();
    out.Shrunk = false;
    out.NumRows = 1;
    out.EditedPos = {};
    out.EditedBoxWidth = 0;

    const Layout layout{params, widths, out};
    if (params.MultiLine) {
        layout.Rows(cursor);
    } else {
        layout.SingleRow();
        cursor.Placed = 0;
    }
    if (const size_t edited = layout.EditedTag(); edited < count) {
        out.EditedPos = {out.Lefts[edited], out.Tops[edited]};
        out.EditedBoxWidth = out.Widths[edited];
    }
    layout.PlaceEditor();

    // Where the single row's editor room ends: the same sum Overflows tests, so the row fits
    // exactly when the client is at least this wide.
    out.DesiredWidth = params.MultiLine ? params.ClientWidth : Px(int64_t{out.EditPos.X} + kEditorRoom);
    // Both modes count rows of TagHeight here, also the single row whose boxes are taller or lower.
    out.DesiredHeight = Px(ContentHeightOf(params, out.NumRows));
    // Rows advance by TagHeight + RowGap(); while that is not negative and the last row's top
    // fits in 32 bits, tops never decrease along the list. A single row has one top.
    const int64_t rowAdvance = int64_t{params.TagHeight} + params.RowGap();
    out.TopsAscend = !params.MultiLine ||
                     (rowAdvance >= 0 && params.TopMargin() + rowAdvance * (int64_t{params.TagCount} + 1) <= INT32_MAX);
}

bool ContentTallerThan(const LayoutParams& params, TagWidthSource& widths, int32_t height) {
    const int64_t spacing = params.Spacing;
    const int64_t rowAdvance = int64_t{params.TagHeight} + params.RowGap();
    // Rows count from 1; every row of TagHeight adds rowAdvance, as LayOutTags sums them.
    const auto taller = [&](int64_t rows) { return Px(ContentHeightOf(params, rows)) > height; };
    if (!params.MultiLine) return taller(1);
    const size_t count = static_cast<size_t>(std::max(params.TagCount, 0));
    // An edited box's width depends on where it lands; such layouts are rare and go the full way.
    if (rowAdvance <= 0 || params.EditedIndex >= 0) {
        TagGeometry full;
        LayOutTags(params, widths, full);
        return full.DesiredHeight > height;
    }
    // While no row passes the height, rows * rowAdvance stays within 32 bits plus a row.
    if (taller(1)) return true;
    const int64_t clientWidth = params.ClientWidth;
    const int32_t cap = params.FitRows ? RowCap(params) : INT32_MAX;
    int64_t x = spacing, lastRight = 0;
    int64_t rows = 1;
    constexpr size_t kBatch = 64;
    std::array<int32_t, kBatch> batch{}, leads{};
    for (size_t first = 0; first < count; first += kBatch) {
        const size_t n = std::min(kBatch, count - first);
        widths.CaptionWidths(params.Marks, static_cast<int32_t>(first), std::span<int32_t>(batch.data(), n));
        widths.LeadWidths(static_cast<int32_t>(first), std::span<int32_t>(leads.data(), n));
        for (size_t i = 0; i < n; ++i) {
            // The box's width as the rows store it.
            const int64_t w = int64_t{std::min(Px(int64_t{batch[i]} + leads[i]), cap)} + 2 * spacing;
            // The wrap rule of LayOutTags' rows.
            if (Wraps(params, x, w)) {
                x = spacing;
                if (taller(++rows)) return true;
            }
            lastRight = x + w;
            x += w + spacing;
        }
    }
    // The editor takes a row of its own where the last row has no room left for it, from the
    // last box's right edge as stored.
    if (count > 0 && clientWidth < int64_t{Px(int64_t{Px(lastRight)} + spacing)} + kEditorRoom) ++rows;
    return taller(rows);
}

}  // namespace quoril
