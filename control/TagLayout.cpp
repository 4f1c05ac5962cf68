#include "control/TagLayout.h"

#include "control/PixelMath.h"

#include <algorithm>

namespace quoril {

namespace {

// Running positions are summed in 64 bits so that extreme property values cannot overflow;
// stored values are 32-bit pixels, limited to that range where a sum leaves it.
inline int32_t Px(int64_t v) { return SaturatedPx(v); }

struct Layout {
    const LayoutParams& p;
    TagWidthSource& widths;
    const TagGeometryRefs& g;

    void Place(size_t i, int64_t x, int64_t y, int64_t w, int64_t h) const {
        g.Lefts[i] = Px(x);
        g.Rights[i] = Px(x + w);
        g.Tops[i] = Px(y);
        g.Bottoms[i] = Px(y + h);
    }

    void PlaceMark(size_t i, int64_t top) const {
        g.CloseBtnLefts[i] = Px(int64_t{g.Rights[i]} - g.CloseBtnWidth - p.Spacing);
        g.CloseBtnTops[i] = Px(top);
    }

    int64_t BoxWidth(size_t i, bool withMark) const {
        return int64_t{widths.CaptionWidth(static_cast<int32_t>(i), withMark)} + 2 * int64_t{p.Spacing};
    }

    // Rows of TagHeight; a tag that does not fit (with Spacing after it) starts the next row.
    // The test ignores whether the tag already begins its row, so a first tag too wide for the
    // client leaves row 1 empty, and a wrapped tag is never tested again.
    void Rows() const {
        g.ActualTagHeight = p.TagHeight;
        int64_t x = p.Spacing;
        int64_t y = p.Spacing;
        for (size_t i = 0; i < g.Lefts.size(); ++i) {
            const int64_t w = BoxWidth(i, true);
            g.Widths[i] = Px(w);
            Place(i, x, y, w, p.TagHeight);
            if (p.ClientWidth < x + w + p.Spacing) {
                x = p.Spacing;
                y += int64_t{p.TagHeight} + p.Spacing;
                ++g.NumRows;
                Place(i, x, y, w, p.TagHeight);
            }
            PlaceMark(i, y);
            x += w + p.Spacing;
        }
    }

    // One pass along the single row; returns x after the last tag and its spacing.
    int64_t RowPass(bool withMark) const {
        int64_t x = p.Spacing;
        for (size_t i = 0; i < g.Lefts.size(); ++i) {
            const int64_t w = BoxWidth(i, withMark);
            g.Widths[i] = Px(w);
            Place(i, x, p.Spacing, w, g.ActualTagHeight);
            PlaceMark(i, p.Spacing);
            x += w + p.Spacing;
        }
        return x;
    }

    bool Overflows(int64_t x) const { return p.ClientWidth < x + kEditorRoom; }

    // Caps every width to an equal share of the client width. The cap has no lower bound.
    void Narrow() const {
        const int64_t count = static_cast<int64_t>(g.Lefts.size());
        const int64_t share = (int64_t{p.ClientWidth} - 2 * int64_t{p.Spacing} - kEditorRoom) / count;
        const int32_t cap = Px(share - p.Spacing);
        int64_t x = p.Spacing;
        for (size_t i = 0; i < g.Lefts.size(); ++i) {
            g.Widths[i] = std::min(g.Widths[i], cap);
            g.Lefts[i] = Px(x);
            g.Rights[i] = Px(x + g.Widths[i]);
            x += int64_t{g.Widths[i]} + p.Spacing;
        }
    }

    void SingleRow() const {
        g.ActualTagHeight = Px(int64_t{p.ClientHeight} - 2 * int64_t{p.Spacing});
        g.Shrunk = Overflows(RowPass(true));
        if (!g.Shrunk) return;
        if (Overflows(RowPass(false)) && !g.Lefts.empty()) Narrow();
    }

    // After the last tag, vertically centred on its row; in multi-line mode on a row of its own
    // when less than kEditorRoom is left.
    void PlaceEditor() const {
        const int64_t dy = (int64_t{g.ActualTagHeight} - p.EditorHeight) / 2;
        if (g.Lefts.empty()) {
            g.EditPos = {p.Spacing, Px(p.Spacing + dy)};
            return;
        }
        const size_t k = g.Lefts.size() - 1;
        g.EditPos = {Px(int64_t{g.Rights[k]} + p.Spacing), Px(g.Tops[k] + dy)};
        if (p.MultiLine && Overflows(g.EditPos.X)) {
            g.EditPos = {p.Spacing, Px(int64_t{g.Tops[k]} + p.TagHeight + p.Spacing + dy)};
            ++g.NumRows;
        }
    }
};

}  // namespace

void LayOutTags(const LayoutParams& params, TagWidthSource& widths, const TagGeometryRefs& out) {
    const size_t count = static_cast<size_t>(std::max(params.TagCount, 0));
    for (std::vector<int32_t>* a : {&out.Lefts, &out.Rights, &out.Tops, &out.Bottoms, &out.Widths,
                                    &out.CloseBtnLefts, &out.CloseBtnTops})
        a->resize(count);
    out.CloseBtnWidth = widths.MarkWidth();
    out.Shrunk = false;
    out.NumRows = 1;

    const Layout layout{params, widths, out};
    if (params.MultiLine)
        layout.Rows();
    else
        layout.SingleRow();
    layout.PlaceEditor();

    // Both modes count rows of TagHeight here, also the single row whose boxes are taller or lower.
    out.DesiredHeight =
        Px(int64_t{params.Spacing} + (int64_t{params.TagHeight} + params.Spacing) * out.NumRows);
}

}  // namespace quoril
