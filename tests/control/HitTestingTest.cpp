// What lies at a point and where a dragged tag would be dropped, over fixed layouts.
#include "control/HitTesting.h"
#include "control/TagLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace quoril {
namespace {

/// Geometry arrays that a HitGeometry can view.
struct Layout {
    std::vector<int32_t> lefts, rights, tops, bottoms, markLefts, markTops;
    int32_t markWidth = 7;
    int32_t tagHeight = 32;
    bool shrunk = false;
    TPoint editPos;
    int32_t spacing = 8;

    void Add(int32_t left, int32_t right, int32_t top, int32_t markLeft) {
        lefts.push_back(left);
        rights.push_back(right);
        tops.push_back(top);
        bottoms.push_back(top + tagHeight);
        markLefts.push_back(markLeft);
        markTops.push_back(top);
    }

    HitGeometry View() const {
        HitGeometry g;
        g.Lefts = lefts;
        g.Rights = rights;
        g.Tops = tops;
        g.Bottoms = bottoms;
        g.CloseBtnLefts = markLefts;
        g.CloseBtnTops = markTops;
        g.CloseBtnWidth = markWidth;
        g.ActualTagHeight = tagHeight;
        g.Shrunk = shrunk;
        g.EditPos = editPos;
        g.Spacing = spacing;
        return g;
    }
};

/// Five tags A..E: A, B, C on the first row and D, E on the second; the editor after E.
Layout FiveTags() {
    Layout l;
    l.Add(8, 58, 8, 43);     // A
    l.Add(66, 126, 8, 111);  // B
    l.Add(134, 200, 8, 185); // C
    l.Add(8, 70, 48, 55);    // D
    l.Add(78, 150, 48, 135); // E
    l.editPos = {158, 53};
    return l;
}

struct PointCase {
    int32_t x, y;
    uint32_t expected;
};

TEST(HitTest, FiveTagsOnTwoRows) {
    const PointCase cases[] = {
        {30, 20, 0x00000000},   // body of A
        {45, 20, 0x00010000},   // remove mark of A
        {58, 40, 0x00000000},   // right and bottom edges belong to A, right of its mark
        {62, 20, 0x0000FFFF},   // gap between A and B
        {100, 60, 0x00000004},  // body of E
        {140, 60, 0x00010004},  // remove mark of E
        {200, 60, 0x0000FFFE},  // editor area
        {200, 50, 0x0000FFFF},  // above the editor's top, in no box
        {10, 90, 0x0000FFFF},   // below the last row, left of the editor
        {43, 8, 0x00010000},    // top-left corner of A's mark
        {50, 40, 0x00010000},   // mark edges are inclusive: 43 + 7 and 8 + 32
        {51, 40, 0x00000000},   // one column right of the mark: body
        {8, 8, 0x00000000},     // box's top-left corner
        {7, 8, 0x0000FFFF},
        {158, 53, 0x0000FFFE},  // the editor's corner itself
        {157, 1000, 0x0000FFFF},
        {100000, 100000, 0x0000FFFE},  // the editor area is unbounded
    };
    const Layout l = FiveTags();
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(HitTestAt(l.View(), c.x, c.y), c.expected);
    }
}

TEST(HitTest, EditorAreaWinsOverBoxesAndLowerIndexWinsOverlaps) {
    Layout l;
    l.Add(8, 100, 8, 85);
    l.Add(50, 150, 8, 135);  // overlaps the first
    l.editPos = {90, 20};    // the editor's corner lies inside the first box
    EXPECT_EQ(HitTestAt(l.View(), 95, 30), EDITOR);
    EXPECT_EQ(HitTestAt(l.View(), 88, 10), PART_REMOVE_BUTTON + 0);
    EXPECT_EQ(HitTestAt(l.View(), 95, 10), 0u);  // inside both boxes
    EXPECT_EQ(HitTestAt(l.View(), 140, 10), PART_REMOVE_BUTTON + 1);
}

TEST(HitTest, ShrunkLayoutHasNoRemoveMarks) {
    Layout l = FiveTags();
    l.shrunk = true;
    EXPECT_EQ(HitTestAt(l.View(), 45, 20), 0u);
    EXPECT_EQ(HitTestAt(l.View(), 140, 60), 4u);
}

TEST(HitTest, NoTags) {
    Layout l;
    l.editPos = {8, 17};
    EXPECT_EQ(HitTestAt(l.View(), 8, 17), EDITOR);
    EXPECT_EQ(HitTestAt(l.View(), 500, 500), EDITOR);
    EXPECT_EQ(HitTestAt(l.View(), 7, 500), NOWHERE);
    EXPECT_EQ(HitTestAt(l.View(), 500, 16), NOWHERE);
    for (const PointCase& c : {PointCase{0, 0, 0}, {500, 500, 0}, {-50, -50, 0}})
        EXPECT_EQ(InsertionIndexAt(l.View(), c.x, c.y), 0);
}

TEST(HitTest, TagsBeyondWhatTheCodeCanNameAreNowhere) {
    // One tag per row, 70,000 rows: tag i spans rows 8 + 40 i .. 40 + 40 i.
    Layout l;
    for (int32_t i = 0; i < 70000; ++i) l.Add(8, 100, 8 + 40 * i, 85);
    l.editPos = {108, 8 + 40 * 70000};
    const auto bodyOf = [&](int32_t i) { return HitTestAt(l.View(), 20, 20 + 40 * i); };
    const auto markOf = [&](int32_t i) { return HitTestAt(l.View(), 90, 20 + 40 * i); };
    EXPECT_EQ(bodyOf(0xFFFD), 0xFFFDu);
    EXPECT_EQ(markOf(0xFFFD), 0x1FFFDu);
    // Unmasked these would read as EDITOR, NOWHERE, the body of tag 0 and the mark of tag 1.
    for (int32_t i : {0xFFFE, 0xFFFF, 0x10000, 0x10001, 69999}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bodyOf(i), NOWHERE);
        EXPECT_EQ(markOf(i), NOWHERE);
    }
    // Drop positions are plain indexes and stay exact.
    EXPECT_EQ(InsertionIndexAt(l.View(), 20, 20 + 40 * 69000), 69000);
    EXPECT_EQ(InsertionIndexAt(l.View(), 200, 20 + 40 * 69999), 70000);
}

TEST(HitTest, LimitHidesGeometryOfTagsThatNoLongerExist) {
    Layout l = FiveTags();
    HitGeometry g = l.View();
    g.Limit = 3;
    EXPECT_EQ(HitTestAt(g, 100, 60), NOWHERE);  // E is gone
    EXPECT_EQ(HitTestAt(g, 100, 20), 1u);
    EXPECT_EQ(InsertionIndexAt(g, 220, 100), 3);
    EXPECT_TRUE(IsLastOnRow(g, 2));
}

TEST(IsLastOnRow, ComparesWithTheNextTagsRow) {
    const Layout l = FiveTags();
    const bool expected[] = {false, false, true, false, true};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(IsLastOnRow(l.View(), i), expected[i]) << i;
    EXPECT_TRUE(IsLastOnRow(l.View(), 5));  // nothing follows
}

TEST(InsertionIndex, FiveTagsOnTwoRows) {
    const PointCase cases[] = {
        {30, 20, 0},    // left of A's right edge, the row's first tag
        {58, 20, 1},    // exactly on A's right edge
        {62, 20, 1},    // gap between A and B
        {100, 20, 1},   // on B
        {220, 20, 3},   // right of C: after C, before D
        {100, 2, 1},    // above the first row counts as on it
        {100, 44, 1},   // between the rows: still the upper row
        {5, 60, 3},     // left of D
        {120, 60, 4},   // on E
        {170, 100, 5},  // below and right of E: after the last tag
        {-20, 500, 3},  // the last row's band has no lower end
        {126, 8, 2},    // B's right edge on its top row
        {-1000, -1000, 0},
        {1000, -1000, 3},
        {1000, 47, 3},  // one pixel above D's row
        {1000, 48, 5},
    };
    const Layout l = FiveTags();
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(InsertionIndexAt(l.View(), c.x, c.y), static_cast<int32_t>(c.expected));
    }
}

TEST(InsertionIndex, OneTagGivesOnlyBeforeOrAfter) {
    Layout l;
    l.Add(8, 58, 8, 43);
    l.editPos = {66, 17};
    const PointCase cases[] = {{0, 0, 0}, {57, 40, 0}, {-500, 9000, 0}, {58, 20, 1}, {400, 20, 1}, {400, -400, 1}};
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(InsertionIndexAt(l.View(), c.x, c.y), static_cast<int32_t>(c.expected));
    }
}

TEST(InsertionIndex, FirstTagBelowTheFirstRow) {
    // A first tag too wide for row 1 sits on row 2; points above its top find no row at all.
    Layout l;
    l.Add(8, 98, 48, 83);
    l.editPos = {8, 97};
    EXPECT_EQ(InsertionIndexAt(l.View(), 20, 30), 1);
    EXPECT_EQ(InsertionIndexAt(l.View(), 20, 60), 0);
}

TEST(InsertionIndex, SingleRowDependsOnXAlone) {
    Layout l;
    l.Add(8, 69, 8, 54);
    l.Add(77, 138, 8, 123);
    l.Add(146, 207, 8, 192);
    l.editPos = {215, 17};
    for (int32_t y : {-100, 8, 30, 5000}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(InsertionIndexAt(l.View(), 0, y), 0);
        EXPECT_EQ(InsertionIndexAt(l.View(), 70, y), 1);
        EXPECT_EQ(InsertionIndexAt(l.View(), 140, y), 2);
        EXPECT_EQ(InsertionIndexAt(l.View(), 207, y), 3);
    }
}

/// Random caption widths, the same for every query.
class RandomWidths final : public TagWidthSource {
public:
    explicit RandomWidths(uint32_t seed) : random_(seed) {}
    int32_t MarkWidth() override { return 7; }
    int32_t CaptionWidth(int32_t, bool withMark) override {
        return std::uniform_int_distribution<int32_t>(5, 120)(random_) + (withMark ? 12 : 0);
    }

private:
    std::mt19937 random_;
};

struct AscendingLayoutCase {
    const char* name;
    bool multiLine;
    int32_t tags, spacing, tagHeight;
};

// Searching the rows must find exactly what passing every tag finds: over real layouts,
// overlapping and empty boxes included, at every point of a grid that reaches past the edges.
TEST(HitQueries, SearchingAscendingRowsFindsWhatAScanFinds) {
    const AscendingLayoutCase cases[] = {
        {"rows", true, 120, 8, 32},
        {"rows without spacing", true, 120, 0, 20},
        {"rows overlapping by negative spacing", true, 120, -10, 32},
        {"rows of zero height", true, 60, 6, 0},
        {"boxes of negative height", true, 60, 12, -5},
        {"single row", false, 6, 8, 32},
        {"single row, narrowed", false, 20, 4, 32},
    };
    for (const AscendingLayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutParams p;
        p.TagCount = c.tags;
        p.Spacing = c.spacing;
        p.TagHeight = c.tagHeight;
        p.MultiLine = c.multiLine;
        p.ClientWidth = 289;
        p.ClientHeight = 48;
        p.EditorHeight = 14;
        RandomWidths widths(static_cast<uint32_t>(c.tags));
        TagGeometry layout;
        LayOutTags(p, widths, layout.Refs());

        HitGeometry scan;
        scan.Lefts = layout.Lefts;
        scan.Rights = layout.Rights;
        scan.Tops = layout.Tops;
        scan.Bottoms = layout.Bottoms;
        scan.CloseBtnLefts = layout.CloseBtnLefts;
        scan.CloseBtnTops = layout.CloseBtnTops;
        scan.CloseBtnWidth = layout.CloseBtnWidth;
        scan.ActualTagHeight = layout.ActualTagHeight;
        scan.Shrunk = layout.Shrunk;
        scan.Spacing = p.Spacing;
        scan.EditPos = {INT32_MAX, INT32_MAX};  // keeps the editor from answering first
        ASSERT_TRUE(std::is_sorted(layout.Tops.begin(), layout.Tops.end()));
        ASSERT_TRUE(std::is_sorted(layout.Bottoms.begin(), layout.Bottoms.end()));
        HitGeometry search = scan;
        search.TopsAscend = true;

        const int32_t low = std::min(layout.Tops.front(), layout.Bottoms.front()) - 12;
        const int32_t high = std::max(layout.Tops.back(), layout.Bottoms.back()) + 12;
        int tagHits = 0;
        for (int32_t y = low; y <= high; y += 3) {
            for (int32_t x = -10; x <= 300; x += 7) {
                const THitCode hit = HitTestAt(search, x, y);
                ASSERT_EQ(hit, HitTestAt(scan, x, y)) << "at (" << x << ", " << y << ")";
                ASSERT_EQ(InsertionIndexAt(search, x, y), InsertionIndexAt(scan, x, y)) << "at (" << x << ", " << y << ")";
                tagHits += HitIndex(hit) != NOWHERE;
            }
        }
        if (c.tagHeight > 0) {
            EXPECT_GT(tagHits, c.tags / 2) << "the grid must reach the boxes";
        }
    }
}

}  // namespace
}  // namespace quoril
