/*
 * Answers geometry questions over a finished tag layout: what lies under a point, where a dropped
 * tag would go, and which tags a vertical band can touch. Every query reads the same TagGeometry
 * without changing it and looks at no more than the first `limit` tags. Where TopsAscend holds,
 * binary searches narrow the range first; otherwise the tags are scanned or returned whole.
 */
#include "engine/HitTesting.h"

#include <algorithm>

namespace quoril {

namespace {

// Both ends count as inside; 64-bit operands let callers add a width or height without overflow.
inline bool Between(int64_t lo, int64_t v, int64_t hi) { return lo <= v && v <= hi; }

bool BoxHolds(const TagGeometry& g, size_t i, int32_t x, int32_t y) {
    return Between(g.Lefts[i], x, g.Rights[i]) && Between(g.Tops[i], y, g.Bottoms[i]);
}

bool MarkHolds(const TagGeometry& g, size_t i, int32_t x, int32_t y) {
    return Between(g.CloseBtnLefts[i], x, int64_t{g.CloseBtnLefts[i]} + g.CloseBtnWidth) &&
           Between(g.CloseBtnTops[i], y, int64_t{g.CloseBtnTops[i]} + g.ActualTagHeight);
}

}  // namespace

THitCode HitTestAt(const TagGeometry& g, int32_t x, int32_t y, size_t limit) {
    // Tested before the boxes, so the editor wins wherever its area overlaps a tag.
    if (x >= g.EditPos.X && y >= g.EditPos.Y) return EDITOR;
    size_t i = 0, end = std::min(g.Count(), limit);
    if (g.TopsAscend) {
        // Boxes ending above y come first and boxes starting below it last: neither holds y.
        const auto bottoms = g.Bottoms.begin();
        i = static_cast<size_t>(std::partition_point(bottoms, bottoms + static_cast<ptrdiff_t>(end),
                                                     [y](int32_t bottom) { return bottom < y; }) - bottoms);
        const auto tops = g.Tops.begin();
        end = static_cast<size_t>(std::partition_point(tops + static_cast<ptrdiff_t>(i), tops + static_cast<ptrdiff_t>(end),
                                                       [y](int32_t top) { return top <= y; }) - tops);
    }
    // Edges are inclusive, so a point on an edge shared by two boxes goes to the lower index.
    for (; i < end; ++i) {
        if (!BoxHolds(g, i, x, y)) continue;
        // An index above the limit is not turned into a code; the point counts as a miss.
        if (i > kMaxHitIndex) return NOWHERE;
        const THitCode body = static_cast<THitCode>(i);
        return g.ShowsMarks() && MarkHolds(g, i, x, y) ? body + PART_REMOVE_BUTTON : body;
    }
    return NOWHERE;
}

bool IsLastOnRow(const TagGeometry& g, int32_t index, size_t limit) {
    const int64_t count = static_cast<int64_t>(std::min(g.Count(), limit));
    if (index < 0 || index >= count - 1) return true;
    const size_t i = static_cast<size_t>(index);
    return g.Tops[i] < g.Tops[i + 1];
}

int32_t InsertionIndexAt(const TagGeometry& g, int32_t x, int32_t y, size_t limit) {
    const size_t count = std::min(g.Count(), limit);
    // A point above the first row is raised to just below the top margin, so it selects within
    // that row.
    const int64_t top = std::max<int64_t>(y, int64_t{g.TopMargin()} + 1);
    // The search starts at the last tag whose top is not below the point: the tags after it are
    // passed over in any case.
    size_t start = count;
    if (g.TopsAscend) {
        const auto tops = g.Tops.begin();
        start = static_cast<size_t>(std::partition_point(tops, tops + static_cast<ptrdiff_t>(count),
                                                         [top](int32_t t) { return t <= top; }) - tops);
    }
    // Walks backwards, so the lowest row starting at or above the point decides. With Rights 50
    // and 100 on one row, x = 20 gives 0, x = 60 gives 1 and x = 120 gives 2.
    for (size_t n = start; n-- > 0;) {
        if (top < g.Tops[n]) continue;
        const auto i = static_cast<int32_t>(n);
        const bool lastOnRow = n + 1 == count || g.Tops[n] < g.Tops[n + 1];
        if (lastOnRow && x >= g.Rights[n]) return i + 1;
        if (x < g.Rights[n] && (n == 0 || g.Tops[n] > g.Tops[n - 1] || x >= g.Rights[n - 1])) return i;
    }
    return static_cast<int32_t>(count);
}

std::pair<size_t, size_t> TagsReaching(const TagGeometry& g, int32_t top, int32_t bottom, size_t limit) {
    const size_t count = std::min(g.Count(), limit);
    if (!g.TopsAscend) return {0, count};
    // A box covers the rows from its top to its top + ActualTagHeight, whichever is lower.
    const int64_t below = std::max(0, g.ActualTagHeight);
    const int64_t above = std::min(0, g.ActualTagHeight);
    const auto tops = g.Tops.begin();
    const auto end = tops + static_cast<ptrdiff_t>(count);
    // With height 32 and a band from 100 to 200, tops 68 to 199 qualify; the result is half-open.
    const auto first = std::upper_bound(tops, end, int64_t{top} - below,
                                        [](int64_t value, int32_t t) { return value < t; });
    const auto last = std::lower_bound(first, end, int64_t{bottom} - above,
                                       [](int32_t t, int64_t value) { return t < value; });
    return {static_cast<size_t>(first - tops), static_cast<size_t>(last - tops)};
}

}  // namespace quoril
