// What lies at a point and where a dragged tag would be dropped, over fixed layouts.
#include "support/FakeWidths.h"

#include "engine/HitTesting.h"
#include "engine/TagLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace quoril {
namespace {

using namespace testing_support;

/// A layout built tag by tag: boxes as tall as the tags, marks 7 wide, spacing 8.
struct Layout {
    TagGeometry g;

    Layout() {
        g.CloseBtnWidth = 7;
        g.ActualTagHeight = 32;
        g.Spacing = 8;
    }
    void Add(int32_t left, int32_t right, int32_t top, int32_t markLeft) {
        g.Lefts.push_back(left);
        g.Rights.push_back(right);
        g.Widths.push_back(right - left);
        g.Tops.push_back(top);
        g.Bottoms.push_back(top + g.ActualTagHeight);
        g.CloseBtnLefts.push_back(markLeft);
        g.CloseBtnTops.push_back(top);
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
    l.g.EditPos = {158, 53};
    return l;
}

struct PointCase {
    int32_t x, y;
    uint32_t expected;
};

// Every point: what lies there, and where a tag dropped there would go.
TEST(HitQueries, FiveTagsOnTwoRows) {
    struct Case {
        int32_t x, y;
        THitCode hit;
        int32_t drop;
        const char* what;
    };
    const Case cases[] = {
        {30, 20, 0x00000000, 0, "body of A, left of its right edge"},
        {45, 20, 0x00010000, 0, "remove mark of A"},
        {58, 40, 0x00000000, 1, "A's right and bottom edges belong to it, right of its mark"},
        {58, 20, 0x00000000, 1, "exactly on A's right edge"},
        {62, 20, 0x0000FFFF, 1, "the gap between A and B"},
        {100, 20, 0x00000001, 1, "on B"},
        {126, 8, 0x00000001, 2, "B's right edge on its top row"},
        {220, 20, 0x0000FFFF, 3, "right of C: after C, before D"},
        {100, 2, 0x0000FFFF, 1, "above the first row counts as on it"},
        {100, 44, 0x0000FFFF, 1, "between the rows: still the upper row"},
        {5, 60, 0x0000FFFF, 3, "left of D"},
        {100, 60, 0x00000004, 4, "body of E"},
        {120, 60, 0x00000004, 4, "on E"},
        {140, 60, 0x00010004, 4, "remove mark of E"},
        {200, 60, 0x0000FFFE, 5, "the editor area"},
        {200, 50, 0x0000FFFF, 5, "above the editor's top, in no box"},
        {170, 100, 0x0000FFFE, 5, "below and right of E: after the last tag"},
        {10, 90, 0x0000FFFF, 3, "below the last row, left of the editor"},
        {-20, 500, 0x0000FFFF, 3, "the last row's band has no lower end"},
        {43, 8, 0x00010000, 0, "top-left corner of A's mark"},
        {50, 40, 0x00010000, 0, "mark edges are inclusive: 43 + 7 and 8 + 32"},
        {51, 40, 0x00000000, 0, "one column right of the mark: body"},
        {8, 8, 0x00000000, 0, "a box's top-left corner"},
        {7, 8, 0x0000FFFF, 0, "left of it"},
        {158, 53, 0x0000FFFE, 5, "the editor's corner itself"},
        {157, 1000, 0x0000FFFF, 5, "left of the editor area"},
        {100000, 100000, 0x0000FFFE, 5, "the editor area is unbounded"},
        {-1000, -1000, 0x0000FFFF, 0, "far above and left"},
        {1000, -1000, 0x0000FFFF, 3, "far above and right"},
        {1000, 47, 0x0000FFFF, 3, "one pixel above D's row"},
        {1000, 48, 0x0000FFFF, 5, "on D's row, right of everything"},
    };
    const Layout l = FiveTags();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << "): " << c.what);
        EXPECT_EQ(HitTestAt(l.g, c.x, c.y), c.hit);
        EXPECT_EQ(InsertionIndexAt(l.g, c.x, c.y), c.drop);
    }
}

// A single row with a floor under its cap runs past its client; points are in content
// coordinates, so the tags beyond the client's right edge answer where the layout put them.
TEST(HitQueries, ScrollingRowWiderThanTheClient) {
    // 24 tags in 378 px with a floor of 40: tag i spans 8 + 48 i .. 48 + 48 i, its mark the last
    // 15 .. 8 pixels of it; the editor follows at 1160.
    FakeWidths widths = FakeWidths::Uniform(60);
    LayoutParams p;
    p.TagCount = 24;
    p.ClientWidth = 378;
    p.ClientHeight = 48;
    p.EditorHeight = 14;
    p.MinTagWidth = 40;
    TagGeometry g;
    LayOutTags(p, widths, g);
    ASSERT_EQ(g.EditPos, (Point{1160, 17}));
    ASSERT_EQ(g.DesiredWidth, 1224);

    struct Case {
        int32_t x, y;
        THitCode hit;
        int32_t drop;
        const char* what;
    };
    const Case cases[] = {
        {100, 20, 0x0000FFFF, 2, "the gap between tags 1 and 2, in view"},
        {378, 20, 0x00000007, 7, "the client's right edge cuts tag 7"},
        {980, 20, 0x00000014, 20, "body of tag 20, out of view"},
        {995, 20, 0x00010014, 20, "remove mark of tag 20: the marks stay"},
        {1010, 20, 0x0000FFFF, 21, "the gap after tag 20"},
        {1120, 20, 0x00000017, 23, "body of the last tag"},
        {1140, 40, 0x00010017, 23, "the last tag's mark, on its bottom edge"},
        {1152, 20, 0x00000017, 24, "the last tag's right edge"},
        {1159, 30, 0x0000FFFF, 24, "between the last tag and the editor"},
        {1160, 17, 0x0000FFFE, 24, "the editor's corner"},
        {2000, 30, 0x0000FFFE, 24, "past the content's width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << "): " << c.what);
        EXPECT_EQ(HitTestAt(g, c.x, c.y), c.hit);
        EXPECT_EQ(InsertionIndexAt(g, c.x, c.y), c.drop);
    }
}

TEST(HitTest, EditorAreaWinsOverBoxesAndLowerIndexWinsOverlaps) {
    Layout l;
    l.Add(8, 100, 8, 85);
    l.Add(50, 150, 8, 135);  // overlaps the first
    l.g.EditPos = {90, 20};    // the editor's corner lies inside the first box
    EXPECT_EQ(HitTestAt(l.g, 95, 30), EDITOR);
    EXPECT_EQ(HitTestAt(l.g, 88, 10), PART_REMOVE_BUTTON + 0);
    EXPECT_EQ(HitTestAt(l.g, 95, 10), 0u);  // inside both boxes
    EXPECT_EQ(HitTestAt(l.g, 140, 10), PART_REMOVE_BUTTON + 1);
}

TEST(HitTest, ShrunkLayoutHasNoRemoveMarks) {
    Layout l = FiveTags();
    l.g.Shrunk = true;
    EXPECT_EQ(HitTestAt(l.g, 45, 20), 0u);
    EXPECT_EQ(HitTestAt(l.g, 140, 60), 4u);
}

TEST(HitTest, NoTags) {
    Layout l;
    l.g.EditPos = {8, 17};
    EXPECT_EQ(HitTestAt(l.g, 8, 17), EDITOR);
    EXPECT_EQ(HitTestAt(l.g, 500, 500), EDITOR);
    EXPECT_EQ(HitTestAt(l.g, 7, 500), NOWHERE);
    EXPECT_EQ(HitTestAt(l.g, 500, 16), NOWHERE);
    for (const PointCase& c : {PointCase{0, 0, 0}, {500, 500, 0}, {-50, -50, 0}})
        EXPECT_EQ(InsertionIndexAt(l.g, c.x, c.y), 0);
}

TEST(HitTest, TagsBeyondWhatTheCodeCanNameAreNowhere) {
    // One tag per row, 70,000 rows: tag i spans rows 8 + 40 i .. 40 + 40 i.
    Layout l;
    for (int32_t i = 0; i < 70000; ++i) l.Add(8, 100, 8 + 40 * i, 85);
    l.g.EditPos = {108, 8 + 40 * 70000};
    const auto bodyOf = [&](int32_t i) { return HitTestAt(l.g, 20, 20 + 40 * i); };
    const auto markOf = [&](int32_t i) { return HitTestAt(l.g, 90, 20 + 40 * i); };
    EXPECT_EQ(bodyOf(0xFFFD), 0xFFFDu);
    EXPECT_EQ(markOf(0xFFFD), 0x1FFFDu);
    // Unmasked these would read as EDITOR, NOWHERE, the body of tag 0 and the mark of tag 1.
    for (int32_t i : {0xFFFE, 0xFFFF, 0x10000, 0x10001, 69999}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bodyOf(i), NOWHERE);
        EXPECT_EQ(markOf(i), NOWHERE);
    }
    // Drop positions are plain indexes and stay exact.
    EXPECT_EQ(InsertionIndexAt(l.g, 20, 20 + 40 * 69000), 69000);
    EXPECT_EQ(InsertionIndexAt(l.g, 200, 20 + 40 * 69999), 70000);
}

TEST(HitTest, LimitHidesGeometryOfTagsThatNoLongerExist) {
    const Layout l = FiveTags();
    EXPECT_EQ(HitTestAt(l.g, 100, 60, 3), NOWHERE);  // E is gone
    EXPECT_EQ(HitTestAt(l.g, 100, 20, 3), 1u);
    EXPECT_EQ(InsertionIndexAt(l.g, 220, 100, 3), 3);
    EXPECT_TRUE(IsLastOnRow(l.g, 2, 3));
}

TEST(IsLastOnRow, ComparesWithTheNextTagsRow) {
    const Layout l = FiveTags();
    const bool expected[] = {false, false, true, false, true};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(IsLastOnRow(l.g, i), expected[i]) << i;
    EXPECT_TRUE(IsLastOnRow(l.g, 5));  // nothing follows
}

TEST(InsertionIndex, OneTagGivesOnlyBeforeOrAfter) {
    Layout l;
    l.Add(8, 58, 8, 43);
    l.g.EditPos = {66, 17};
    const PointCase cases[] = {{0, 0, 0}, {57, 40, 0}, {-500, 9000, 0}, {58, 20, 1}, {400, 20, 1}, {400, -400, 1}};
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(InsertionIndexAt(l.g, c.x, c.y), static_cast<int32_t>(c.expected));
    }
}

TEST(InsertionIndex, FirstTagBelowTheFirstRow) {
    // A first tag too wide for row 1 sits on row 2; points above its top find no row at all.
    Layout l;
    l.Add(8, 98, 48, 83);
    l.g.EditPos = {8, 97};
    EXPECT_EQ(InsertionIndexAt(l.g, 20, 30), 1);
    EXPECT_EQ(InsertionIndexAt(l.g, 20, 60), 0);
}

TEST(InsertionIndex, PointsAboveTheFirstRowOfRowsWithTheirOwnMarginAreOnIt) {
    // Wide gaps along the rows (30) over rows 1 pixel from the top and 2 apart: the first row is
    // the one from 1 to 17, the second from 19; a point above the first row is on the first.
    LayoutParams p;
    p.TagCount = 4;
    p.Spacing = 30;
    p.TagHeight = 16;
    p.MultiLine = true;
    p.ClientWidth = 400;
    p.RowMargin = 1;
    p.RowSpacing = 2;
    FakeWidths widths({60, 60, 60, 60});
    TagGeometry g;
    LayOutTags(p, widths, g);
    ASSERT_EQ(g.Tops, (std::vector<int32_t>{1, 1, 19, 19}));
    EXPECT_EQ(InsertionIndexAt(g, 40, 0), 0);
    EXPECT_EQ(InsertionIndexAt(g, 350, 0), 2) << "after the first row's last tag";
    EXPECT_EQ(InsertionIndexAt(g, 40, 25), 2);
}

TEST(InsertionIndex, SingleRowDependsOnXAlone) {
    Layout l;
    l.Add(8, 69, 8, 54);
    l.Add(77, 138, 8, 123);
    l.Add(146, 207, 8, 192);
    l.g.EditPos = {215, 17};
    for (int32_t y : {-100, 8, 30, 5000}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(InsertionIndexAt(l.g, 0, y), 0);
        EXPECT_EQ(InsertionIndexAt(l.g, 70, y), 1);
        EXPECT_EQ(InsertionIndexAt(l.g, 140, y), 2);
        EXPECT_EQ(InsertionIndexAt(l.g, 207, y), 3);
    }
}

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
        FakeWidths widths = FakeWidths::Random(static_cast<uint32_t>(c.tags), static_cast<size_t>(c.tags));
        TagGeometry scan;
        LayOutTags(p, widths, scan);
        scan.EditPos = {INT32_MAX, INT32_MAX};  // keeps the editor from answering first
        ASSERT_TRUE(std::is_sorted(scan.Tops.begin(), scan.Tops.end()));
        ASSERT_TRUE(std::is_sorted(scan.Bottoms.begin(), scan.Bottoms.end()));
        ASSERT_TRUE(scan.TopsAscend) << "the layout vouches for its rows";
        TagGeometry search = scan;
        scan.TopsAscend = false;
        const TagGeometry& layout = scan;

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

// The tags a painted band of rows reaches: rows 8..40 and 48..80; a band touching a row's
// last pixel reaches it, one ending at a row's top does not. The count limit cuts the search.
TEST(HitQueries, TagsReachingABand) {
    Layout l = FiveTags();
    l.g.TopsAscend = true;
    struct Case {
        int32_t top, bottom;
        size_t limit;
        size_t first, last;
    };
    const Case cases[] = {
        {0, 8, SIZE_MAX, 0, 0},      // above the first row
        {0, 9, SIZE_MAX, 0, 3},      // the first row's top pixel
        {39, 41, SIZE_MAX, 0, 3},    // the first row's last pixel
        {40, 48, SIZE_MAX, 3, 3},    // the gap between the rows
        {40, 49, SIZE_MAX, 3, 5},    // the second row
        {0, 1000, SIZE_MAX, 0, 5},   // everything
        {100, 200, SIZE_MAX, 5, 5},  // below the last row
        {0, 1000, 4, 0, 4},          // the list shrank under the geometry
    };
    for (const Case& c : cases) {
        const auto [first, last] = TagsReaching(l.g, c.top, c.bottom, c.limit);
        EXPECT_EQ(first, c.first) << c.top << ".." << c.bottom;
        EXPECT_EQ(last, c.last) << c.top << ".." << c.bottom;
    }
    // Rows that do not advance downwards are not searched: every tag is drawn.
    l.g.TopsAscend = false;
    EXPECT_EQ(TagsReaching(l.g, 100, 200), (std::pair<size_t, size_t>{0, 5}));
}

}  // namespace
}  // namespace quoril
