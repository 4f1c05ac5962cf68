// Layout of tags, remove marks and the editor, checked to the pixel from measured widths.
#include "support/FakeWidths.h"

#include "engine/TagLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quoril {
namespace {

using namespace testing_support;

struct Box {
    int32_t left, right, top, bottom, markLeft;
    friend bool operator==(const Box&, const Box&) = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.left << ", " << b.right << ", " << b.top << ", " << b.bottom << "; mark " << b.markLeft
              << ")";
}

std::vector<Box> Boxes(const TagGeometry& g) {
    std::vector<Box> boxes;
    for (size_t i = 0; i < g.Lefts.size(); ++i) {
        EXPECT_EQ(g.Rights[i], g.Lefts[i] + g.Widths[i]) << "tag " << i;
        EXPECT_EQ(g.CloseBtnTops[i], g.Tops[i]) << "tag " << i;
        boxes.push_back({g.Lefts[i], g.Rights[i], g.Tops[i], g.Bottoms[i], g.CloseBtnLefts[i]});
    }
    return boxes;
}

LayoutParams Params(int32_t count, bool multiLine, int32_t clientWidth, int32_t clientHeight,
                    int32_t editorHeight = 14) {
    LayoutParams p;
    p.TagCount = count;
    p.Spacing = 8;
    p.TagHeight = 32;
    p.MultiLine = multiLine;
    p.ClientWidth = clientWidth;
    p.ClientHeight = clientHeight;
    p.EditorHeight = editorHeight;
    return p;
}

TagGeometry LayOut(const LayoutParams& p, TagWidthSource& widths) {
    TagGeometry g;
    LayOutTags(p, widths, g);
    return g;
}

TEST(TagLayoutMultiLine, ThirdTagWrapsAndEditorFollowsIt) {
    FakeWidths widths({60, 90, 70}, {50, 80, 60});
    const TagGeometry g = LayOut(Params(3, true, 289, 89), widths);
    EXPECT_EQ(Boxes(g), (std::vector<Box>{{8, 84, 8, 40, 69}, {92, 198, 8, 40, 183}, {8, 94, 48, 80, 79}}));
    EXPECT_EQ(g.Widths, (std::vector<int32_t>{76, 106, 86}));
    EXPECT_EQ(g.CloseBtnWidth, 7);
    EXPECT_EQ(g.ActualTagHeight, 32);
    EXPECT_FALSE(g.Shrunk);
    EXPECT_EQ(g.EditPos, (Point{102, 57}));
    EXPECT_EQ(g.NumRows, 2);
    EXPECT_EQ(g.DesiredHeight, 88);
    EXPECT_EQ(widths.measuredWithout, 0);
}

TEST(TagLayoutMultiLine, EditorTakesARowOfItsOwnWhenLessThanItsRoomIsLeft) {
    FakeWidths widths({60, 90}, {50, 80});
    const TagGeometry g = LayOut(Params(2, true, 250, 89), widths);
    EXPECT_EQ(g.Tops, (std::vector<int32_t>{8, 8}));
    EXPECT_EQ(g.EditPos, (Point{8, 57}));
    EXPECT_EQ(g.NumRows, 2);
    EXPECT_EQ(g.DesiredHeight, 88);
}

TEST(TagLayoutMultiLine, BoundariesAreExclusiveOfTheLastPixel) {
    // One tag of width 76 (60 measured + 2 x 8): it ends at 84, the editor would start at 92.
    struct Case {
        int32_t clientWidth;
        int32_t tagTop;
        Point editPos;
        int32_t rows;
    };
    const Case cases[] = {
        {156, 8, {92, 17}, 1},  // 92 + 64 = 156: the editor stays on the row
        {155, 8, {8, 57}, 2},   // one pixel less: the editor gets a row of its own
        {92, 8, {8, 57}, 2},    // 8 + 76 + 8 = 92: the tag stays on row 1
        {91, 48, {8, 97}, 3},   // one pixel less: the tag wraps, leaving row 1 empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientWidth);
        FakeWidths widths({60}, {50});
        const TagGeometry g = LayOut(Params(1, true, c.clientWidth, 89), widths);
        EXPECT_EQ(g.Tops, std::vector<int32_t>{c.tagTop});
        EXPECT_EQ(g.EditPos, c.editPos);
        EXPECT_EQ(g.NumRows, c.rows);
        EXPECT_EQ(g.DesiredHeight, 8 + 40 * c.rows);
    }
}

TEST(TagLayoutMultiLine, FirstTagTooWideLeavesRowOneEmptyAndOverhangs) {
    FakeWidths widths({74}, {64});
    const TagGeometry g = LayOut(Params(1, true, 100, 89), widths);
    EXPECT_EQ(Boxes(g), (std::vector<Box>{{8, 98, 48, 80, 83}}));
    EXPECT_EQ(g.EditPos, (Point{8, 88 + 9}));
    EXPECT_EQ(g.NumRows, 3);
    EXPECT_EQ(g.DesiredHeight, 128);

    // Wider than any row: it still stands alone on its row and overhangs the right edge.
    FakeWidths wide({60, 500, 60}, {50, 490, 50});
    const TagGeometry h = LayOut(Params(3, true, 289, 89), wide);
    EXPECT_EQ(Boxes(h), (std::vector<Box>{{8, 84, 8, 40, 69}, {8, 524, 48, 80, 509}, {8, 84, 88, 120, 69}}));
}

TEST(TagLayoutMultiLine, NoTags) {
    FakeWidths widths({}, {});
    const TagGeometry g = LayOut(Params(0, true, 289, 89), widths);
    EXPECT_TRUE(g.Lefts.empty());
    EXPECT_EQ(g.NumRows, 1);
    EXPECT_EQ(g.DesiredHeight, 2 * 8 + 32);
    EXPECT_EQ(g.EditPos, (Point{8, 17}));
}

// Rows of a face that keeps them to a line of text: their own margin above the first row and
// below the last, their own gap between rows, the tags' spacing left to the gaps along a row.
TEST(TagLayoutRowGaps, RowsKeepTheirOwnMarginAndGap) {
    struct Case {
        const char* name;
        int32_t margin, gap;
        std::vector<int32_t> tops;  // the three tags: two on the first row, one on the second
        int32_t desired;
        Point editor;                // after the third tag
        int32_t ownRowEditorY;       // the editor on a row of its own after two tags
        int32_t emptyEditorY;        // no tags
        int32_t emptyHeight;
    };
    // Boxes 32 high, the editor 14: it stands 9 below its row's top.
    const Case cases[] = {
        {"as the spacing (the classic rows)", -1, -1, {8, 8, 48}, 88, {102, 57}, 57, 17, 48},
        {"a margin of 1, rows 2 apart", 1, 2, {1, 1, 35}, 68, {102, 44}, 44, 10, 34},
        {"no margin, rows touching", 0, 0, {0, 0, 32}, 64, {102, 41}, 41, 9, 32},
        {"a margin of its own, rows a spacing apart", 3, -1, {3, 3, 43}, 78, {102, 52}, 52, 12, 38},
        {"the spacing's margin, rows 2 apart", -1, 2, {8, 8, 42}, 82, {102, 51}, 51, 17, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutParams p = Params(3, true, 289, 89);
        p.RowMargin = c.margin;
        p.RowSpacing = c.gap;
        FakeWidths widths({60, 90, 70});
        const TagGeometry g = LayOut(p, widths);
        EXPECT_EQ(g.Lefts, (std::vector<int32_t>{8, 92, 8})) << "the spacing along a row stays";
        EXPECT_EQ(g.Tops, c.tops);
        EXPECT_EQ(g.DesiredHeight, c.desired);
        EXPECT_EQ(g.EditPos, c.editor);
        EXPECT_EQ(g.TopMargin(), c.tops[0]);
        EXPECT_TRUE(g.TopsAscend);

        FakeWidths two({60, 90});
        LayoutParams q = Params(2, true, 250, 89);
        q.RowMargin = c.margin;
        q.RowSpacing = c.gap;
        const TagGeometry own = LayOut(q, two);
        EXPECT_EQ(own.EditPos, (Point{8, c.ownRowEditorY}));
        EXPECT_EQ(own.DesiredHeight, c.desired) << "the editor's row counts as a row of tags";

        FakeWidths none({}, {});
        q.TagCount = 0;
        const TagGeometry empty = LayOut(q, none);
        EXPECT_EQ(empty.EditPos, (Point{8, c.emptyEditorY}));
        EXPECT_EQ(empty.DesiredHeight, c.emptyHeight);
    }
    // The single row fills the client height less its margins.
    LayoutParams single = Params(3, false, 500, 48);
    single.RowMargin = 1;
    single.RowSpacing = 2;
    FakeWidths widths({60, 90, 70});
    const TagGeometry g = LayOut(single, widths);
    EXPECT_EQ(g.ActualTagHeight, 46);
    EXPECT_EQ(g.Tops, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(g.Lefts, (std::vector<int32_t>{8, 92, 206}));
}

// Rows that fit their tags: a box wider than a row is narrowed to the row, its mark at its right
// edge, and a tag that starts a row stays on it; the classic rows for the same tags beside them.
TEST(TagLayoutFitRows, AWideTagIsNarrowedToItsRowAndNoRowIsLeftEmpty) {
    struct Case {
        const char* name;
        bool fit;
        int32_t clientWidth;
        std::vector<int32_t> widths;
        std::vector<int32_t> leads;
        int32_t edited;  // a tag edited in place, its text 300 wide
        std::vector<Box> boxes;
        int32_t rows;
    };
    // Spacing 8: a row 120 wide holds a caption of 120 - 4 x 8 = 88, a box of 104.
    const Case cases[] = {
        {"a first tag wider than the row, on row 1", true, 120, {200}, {}, -1, {{8, 112, 8, 40, 97}}, 2},
        {"the classic rows: row 1 left empty, the box past the edge", false, 120, {200}, {}, -1,
         {{8, 224, 48, 80, 209}}, 3},
        {"a wide tag after another starts the next row, narrowed", true, 120, {30, 200, 30}, {}, -1,
         {{8, 54, 8, 40, 39}, {8, 112, 48, 80, 97}, {8, 54, 88, 120, 39}}, 4},
        {"narrow tags are left alone", true, 289, {60, 90, 70}, {}, -1,
         {{8, 84, 8, 40, 69}, {92, 198, 8, 40, 183}, {8, 94, 48, 80, 79}}, 2},
        {"a client narrower than any box: one tag a row, none empty", true, 20, {30, 40, 50}, {}, -1,
         {{8, 24, 8, 40, 9}, {8, 24, 48, 80, 9}, {8, 24, 88, 120, 9}}, 4},
        {"the classic rows on that client", false, 20, {30, 40}, {}, -1,
         {{8, 54, 48, 80, 39}, {8, 64, 88, 120, 49}}, 4},
        {"a lead counts into the narrowed box", true, 120, {60}, {100}, -1, {{8, 112, 8, 40, 97}}, 2},
        {"an edited tag's box stays within the row", true, 120, {200}, {}, 0, {{8, 112, 8, 40, 97}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWidths widths(c.widths);
        widths.leads = c.leads;
        LayoutParams p = Params(static_cast<int32_t>(c.widths.size()), true, c.clientWidth, 89);
        p.FitRows = c.fit;
        p.EditedIndex = c.edited;
        p.EditedWidth = c.edited >= 0 ? 300 : 0;
        const TagGeometry g = LayOut(p, widths);
        EXPECT_EQ(Boxes(g), c.boxes);
        EXPECT_EQ(g.NumRows, c.rows);
        EXPECT_EQ(g.DesiredHeight, 8 + 40 * c.rows);
        if (c.edited >= 0) {
            EXPECT_EQ(g.EditedBoxWidth, 104);
        }
        // A single row is no row to fit: it scrolls sideways instead.
        p.MultiLine = false;
        p.EditedIndex = -1;
        p.EditedWidth = 0;
        LayoutParams classic = p;
        classic.FitRows = false;
        EXPECT_EQ(Boxes(LayOut(p, widths)), Boxes(LayOut(classic, widths)));
    }
}

TEST(TagLayoutEditor, OddDifferencesHalveTowardZero) {
    struct Case {
        bool multiLine;
        int32_t clientHeight;
        int32_t editorHeight;
        int32_t editY;
    };
    const Case cases[] = {
        {true, 89, 15, 8 + 8},   // (32 - 15) / 2 = 8
        {true, 89, 41, 8 - 4},   // (32 - 41) / 2 = -4, not -5
        {false, 48, 15, 8 + 8},  // single-line: the box is ClientHeight - 16 = 32 high
        {false, 20, 15, 8 - 5},  // (4 - 15) / 2 = -5, not -6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multiLine << " " << c.clientHeight << " " << c.editorHeight);
        FakeWidths widths({}, {});
        const TagGeometry g = LayOut(Params(0, c.multiLine, 289, c.clientHeight, c.editorHeight), widths);
        EXPECT_EQ(g.EditPos.Y, c.editY);
    }
}

TEST(TagLayoutSingleLine, DropsMarksThenNarrowsToEqualShares) {
    FakeWidths widths({60, 90, 70}, {50, 80, 60});
    const TagGeometry g = LayOut(Params(3, false, 289, 48), widths);
    EXPECT_TRUE(g.Shrunk);
    EXPECT_EQ(g.ActualTagHeight, 32);
    EXPECT_EQ(g.Widths, (std::vector<int32_t>{61, 61, 61}));
    // Marks keep the places of the pass without marks (rights 74, 178, 262).
    EXPECT_EQ(Boxes(g), (std::vector<Box>{{8, 69, 8, 40, 59}, {77, 138, 8, 40, 163}, {146, 207, 8, 40, 247}}));
    EXPECT_EQ(g.EditPos, (Point{215, 17}));
    EXPECT_EQ(g.NumRows, 1);
    EXPECT_EQ(g.DesiredHeight, 48);
    EXPECT_EQ(widths.measuredWith, 3);
    EXPECT_EQ(widths.measuredWithout, 3);
}

// A layout without marks (a read-only control) measures the captions alone, in either mode;
// a single row too long for them narrows them as one that dropped its marks does.
TEST(TagLayoutWithoutMarks, CaptionsAloneInRowsAndInTheSingleRow) {
    struct Case {
        const char* name;
        bool multiLine;
        int32_t clientWidth;
        std::vector<Box> boxes;
        bool narrowed;
    };
    const Case cases[] = {
        {"rows", true, 289, {{8, 74, 8, 40, 59}, {82, 178, 8, 40, 163}, {186, 262, 8, 40, 247}}, false},
        {"single row that fits", false, 400, {{8, 74, 8, 40, 59}, {82, 178, 8, 40, 163}, {186, 262, 8, 40, 247}}, false},
        {"single row narrowed", false, 289, {{8, 69, 8, 40, 59}, {77, 138, 8, 40, 163}, {146, 207, 8, 40, 247}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWidths widths({60, 90, 70}, {50, 80, 60});
        LayoutParams p = Params(3, c.multiLine, c.clientWidth, 48);
        p.Marks = false;
        const TagGeometry g = LayOut(p, widths);
        EXPECT_EQ(Boxes(g), c.boxes);
        EXPECT_FALSE(g.Marks);
        EXPECT_FALSE(g.Shrunk) << "no marks were dropped";
        EXPECT_FALSE(g.ShowsMarks());
        EXPECT_EQ(widths.measuredWith, 0);
        EXPECT_EQ(g.Widths[1] < 96, c.narrowed);
    }
}

TEST(TagLayoutSingleLine, WidthDecidesBetweenMarksDroppedAndMarksKept) {
    struct Case {
        int32_t clientWidth;
        bool shrunk;
        std::vector<int32_t> widths;
        Point editPos;
        int measuredWithout;
    };
    const Case cases[] = {
        {340, true, {66, 96, 76}, {270, 17}, 3},   // fits once the marks are gone
        {400, false, {76, 106, 86}, {300, 17}, 0}, // fits with marks
        {364, false, {76, 106, 86}, {300, 17}, 0}, // 300 + 64 = 364 exactly
        {363, true, {66, 96, 76}, {270, 17}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientWidth);
        FakeWidths widths({60, 90, 70}, {50, 80, 60});
        const TagGeometry g = LayOut(Params(3, false, c.clientWidth, 48), widths);
        EXPECT_EQ(g.Shrunk, c.shrunk);
        EXPECT_EQ(g.Widths, c.widths);
        EXPECT_EQ(g.EditPos, c.editPos);
        EXPECT_EQ(widths.measuredWithout, c.measuredWithout);
    }
}

TEST(TagLayoutSingleLine, NarrowControlsGiveZeroOrNegativeSizes) {
    // share = (49 - 16 - 64) / 2 = -31 / 2 = -15 (toward zero); cap = -23 for both tags.
    FakeWidths widths({60, 90}, {50, 80});
    const TagGeometry g = LayOut(Params(2, false, 49, 10), widths);
    EXPECT_EQ(g.Widths, (std::vector<int32_t>{-23, -23}));
    EXPECT_EQ(g.Lefts, (std::vector<int32_t>{8, -7}));
    EXPECT_EQ(g.Rights, (std::vector<int32_t>{-15, -30}));
    EXPECT_EQ(g.ActualTagHeight, -6);
    EXPECT_EQ(g.Bottoms, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(g.EditPos, (Point{-22, 8 + (-6 - 14) / 2}));
    // The content height still counts a row of TagHeight, so a low control can scroll.
    EXPECT_EQ(g.DesiredHeight, 48);
}

TEST(TagLayoutSingleLine, NoTagsOnANarrowControlOnlySetsShrunk) {
    FakeWidths widths({}, {});
    const TagGeometry g = LayOut(Params(0, false, 40, 48), widths);
    EXPECT_TRUE(g.Shrunk);
    EXPECT_TRUE(g.Widths.empty());
    EXPECT_EQ(g.EditPos, (Point{8, 17}));
    EXPECT_EQ(g.NumRows, 1);
    EXPECT_EQ(g.DesiredHeight, 48);
}

TEST(TagLayoutSingleLine, NeverWrapsAndEditorNeverTakesARow) {
    FakeWidths widths({200, 200}, {190, 190});
    LayoutParams p = Params(2, false, 150, 48);
    const TagGeometry g = LayOut(p, widths);
    EXPECT_EQ(g.Tops, (std::vector<int32_t>{8, 8}));
    EXPECT_EQ(g.NumRows, 1);
    EXPECT_EQ(g.EditPos.Y, 17);
}

/// count boxes `width` wide and `pitch` apart from x = 8, on the single row of a client 48 high;
/// their marks from firstMark on, markPitch apart.
std::vector<Box> EvenRow(int32_t count, int32_t width, int32_t pitch, int32_t firstMark, int32_t markPitch) {
    std::vector<Box> boxes;
    for (int32_t i = 0; i < count; ++i)
        boxes.push_back({8 + pitch * i, 8 + pitch * i + width, 8, 40, firstMark + markPitch * i});
    return boxes;
}

// A floor under the single row's cap: the row keeps its marks, caps wide captions to an equal
// share of the client but none below the floor, and when that does not fit, runs past the client
// for the face to scroll. DesiredWidth is the narrowest client the row fits in as laid out.
TEST(TagLayoutSingleLine, MinTagWidthKeepsCaptionsReadableAndTheRowScrolls) {
    struct Case {
        const char* name;
        bool multiLine;
        bool marks;
        int32_t minTagWidth;
        int32_t clientWidth;
        std::vector<int32_t> captions;  // measured with the mark; 10 less without
        std::vector<Box> boxes;
        bool shrunk;
        Point editPos;
        int32_t desiredWidth;
        int measuredWithout;
    };
    const std::vector<int32_t> three = {60, 90, 70}, many(24, 60);
    const Case cases[] = {
        // Without a floor, the classic row.
        {"off, fits with marks", false, true, 0, 364, three,
         {{8, 84, 8, 40, 69}, {92, 198, 8, 40, 183}, {206, 292, 8, 40, 277}}, false, {300, 17}, 364, 0},
        {"off, a pixel short: marks dropped", false, true, 0, 363, three,
         {{8, 74, 8, 40, 59}, {82, 178, 8, 40, 163}, {186, 262, 8, 40, 247}}, true, {270, 17}, 334, 3},
        // share = (378 - 16 - 64) / 24 = 12: boxes 4 wide; the dropped marks stay where the pass
        // without them put them.
        {"off, 24 tags in 378 px: blank slivers", false, true, 0, 378, many, EvenRow(24, 4, 12, 59, 74), true,
         {296, 17}, 360, 24},
        // With a floor.
        {"on, fits: as without", false, true, 40, 364, three,
         {{8, 84, 8, 40, 69}, {92, 198, 8, 40, 183}, {206, 292, 8, 40, 277}}, false, {300, 17}, 364, 0},
        // share = (363 - 80) / 3 = 94, cap 86 above the floor: the row fits again, marks and all.
        {"on, a pixel short: equal shares, marks kept", false, true, 40, 363, three,
         {{8, 84, 8, 40, 69}, {92, 178, 8, 40, 163}, {186, 272, 8, 40, 257}}, false, {280, 17}, 344, 0},
        // Where dropping the marks would have been enough: cap (340 - 80) / 3 - 8 = 78.
        {"on, 340 px: the marks stay, the captions share", false, true, 40, 340, three,
         {{8, 84, 8, 40, 69}, {92, 170, 8, 40, 155}, {178, 256, 8, 40, 241}}, false, {264, 17}, 328, 0},
        // The equal share (4) is below the floor: every box is 40 wide and the row runs to 1224.
        {"on, 24 tags in 378 px: the floor holds", false, true, 40, 378, many, EvenRow(24, 40, 48, 33, 48), false,
         {1160, 17}, 1224, 0},
        {"on, a floor above every box: nothing capped", false, true, 1000, 378, many, EvenRow(24, 76, 84, 69, 84),
         false, {2024, 17}, 2088, 0},
        // Boxes 46, 216, 36, 166; cap max((200 - 80) / 4 - 8, 60) = 60.
        {"on, captions narrower than the floor keep their widths", false, true, 60, 200, {30, 200, 20, 150},
         {{8, 54, 8, 40, 39}, {62, 122, 8, 40, 107}, {130, 166, 8, 40, 151}, {174, 234, 8, 40, 219}}, false,
         {242, 17}, 306, 0},
        {"on, without marks: the captions alone", false, false, 40, 378, many, EvenRow(24, 40, 48, 33, 48), false,
         {1160, 17}, 1224, 24},
        {"on, no tags on a narrow control", false, true, 40, 40, {}, {}, false, {8, 17}, 72, 0},
        {"multi-line ignores the floor and is as wide as the client", true, true, 100, 289, three,
         {{8, 84, 8, 40, 69}, {92, 198, 8, 40, 183}, {8, 94, 48, 80, 79}}, false, {102, 57}, 289, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWidths widths(c.captions);
        LayoutParams p = Params(static_cast<int32_t>(c.captions.size()), c.multiLine, c.clientWidth, 48);
        p.Marks = c.marks;
        p.MinTagWidth = c.minTagWidth;
        const TagGeometry g = LayOut(p, widths);
        EXPECT_EQ(Boxes(g), c.boxes);
        EXPECT_EQ(g.Shrunk, c.shrunk);
        EXPECT_EQ(g.EditPos, c.editPos);
        EXPECT_EQ(g.DesiredWidth, c.desiredWidth);
        EXPECT_EQ(widths.measuredWithout, c.measuredWithout);
        EXPECT_EQ(g.NumRows, c.multiLine ? 2 : 1);
        EXPECT_EQ(g.DesiredHeight, c.multiLine ? 88 : 48);
        EXPECT_TRUE(g.TopsAscend);
    }
}

// Rows whose ends leave 32 bits: every stored edge, the editor and the content width stop at
// INT32_MAX and never wrap, so the columns keep ascending.
TEST(TagLayoutSingleLine, ScrollingRowSaturatesAtThe32BitLimits) {
    constexpr int32_t kMax = INT32_MAX;
    struct Probe {
        size_t index;
        int32_t left, right, markLeft;
    };
    struct Case {
        const char* name;
        int32_t count;
        int32_t caption;  // every caption, measured with the mark
        int32_t minTagWidth;
        int32_t cappedWidth;
        std::vector<Probe> probes;
        int32_t editX;
        int32_t desiredWidth;
    };
    const Case cases[] = {
        // Boxes 50016 capped to 40000, 40008 apart: tag 53676 starts at 8 + 40008 * 53676 and is
        // the first to end past the limit.
        {"70,000 tags", 70000, 50000, 40000, 40000,
         {{0, 8, 40008, 39993},
          {53675, 2147429408, 2147469408, 2147469393},
          {53676, 2147469416, kMax, kMax - 15},
          {53677, kMax, kMax, kMax - 15},
          {69999, kMax, kMax, kMax - 15}},
         kMax, kMax},
        {"captions as wide as the limit", 3, kMax, kMax, kMax,
         {{0, 8, kMax, kMax - 15}, {1, kMax, kMax, kMax - 15}, {2, kMax, kMax, kMax - 15}}, kMax, kMax},
        // The editor starts 10 short of the limit; its room of 64 would take a plain sum past it.
        {"one tag ending just short", 1, kMax - 42, kMax, kMax - 26, {{0, 8, kMax - 18, kMax - 33}}, kMax - 10, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWidths widths = FakeWidths::Uniform(c.caption);
        LayoutParams p = Params(c.count, false, 378, 48);
        p.MinTagWidth = c.minTagWidth;
        const TagGeometry g = LayOut(p, widths);
        ASSERT_EQ(g.Count(), static_cast<size_t>(c.count));
        for (const Probe& probe : c.probes) {
            SCOPED_TRACE(probe.index);
            EXPECT_EQ(g.Lefts[probe.index], probe.left);
            EXPECT_EQ(g.Rights[probe.index], probe.right);
            EXPECT_EQ(g.CloseBtnLefts[probe.index], probe.markLeft);
        }
        EXPECT_EQ(g.Widths, std::vector<int32_t>(static_cast<size_t>(c.count), c.cappedWidth));
        EXPECT_TRUE(std::is_sorted(g.Lefts.begin(), g.Lefts.end()));
        EXPECT_TRUE(std::is_sorted(g.Rights.begin(), g.Rights.end()));
        EXPECT_FALSE(g.Shrunk);
        EXPECT_EQ(g.EditPos, (Point{c.editX, 17}));
        EXPECT_EQ(g.DesiredWidth, c.desiredWidth);
        EXPECT_EQ(g.DesiredHeight, 48);
    }
}

// A tag edited where it stands: its box holds the editor and grows with its text (never below
// the tag's own box, never past the client less its margins); a new tag's editor takes a box of
// its own between two tags. The tags after it flow around either.
struct Span {
    int32_t left, right, top;
    friend bool operator==(const Span&, const Span&) = default;
};

std::ostream& operator<<(std::ostream& os, const Span& s) {
    return os << "(" << s.left << ".." << s.right << " at " << s.top << ")";
}

TEST(TagLayoutEdited, TheEditorsBoxTakesTheTagsPlaceAndTheRowsReflow) {
    struct Case {
        const char* name;
        bool multiLine;
        int32_t clientWidth;
        int32_t minTagWidth;
        int32_t editedIndex;
        bool isNew;
        int32_t editedWidth;
        std::vector<Span> tags;
        Span edited;  // the editor's box: left, right, top
        int32_t rows;
    };
    // Captions 60, 90 and 70 wide with their marks: boxes 76, 106 and 86, spacing 8.
    const Case cases[] = {
        {"narrower text: the tag's own box", true, 289, 0, 0, false, 40, {{8, 84, 8}, {92, 198, 8}, {8, 94, 48}},
         {8, 84, 8}, 2},
        {"grown, the row still holds the next tag", true, 289, 0, 0, false, 100,
         {{8, 124, 8}, {132, 238, 8}, {8, 94, 48}}, {8, 124, 8}, 2},
        {"grown, the next tag wraps and the last follows it", true, 289, 0, 0, false, 170,
         {{8, 194, 8}, {8, 114, 48}, {122, 208, 48}}, {8, 194, 8}, 2},
        {"capped at the client less its margins", true, 289, 0, 0, false, 1000,
         {{8, 281, 8}, {8, 114, 48}, {122, 208, 48}}, {8, 281, 8}, 2},
        {"the middle tag grown wraps itself and pushes the last a row down", true, 289, 0, 1, false, 180,
         {{8, 84, 8}, {8, 204, 48}, {8, 94, 88}}, {8, 204, 48}, 3},
        {"a new tag after the first", true, 289, 0, 1, true, 20, {{8, 84, 8}, {136, 242, 8}, {8, 94, 48}},
         {92, 128, 8}, 2},
        {"a new tag after the last, empty", true, 289, 0, 3, true, 0, {{8, 84, 8}, {92, 198, 8}, {8, 94, 48}},
         {102, 118, 48}, 2},
        {"a new tag too wide for the rest of the row", true, 289, 0, 2, true, 100,
         {{8, 84, 8}, {92, 198, 8}, {132, 218, 48}}, {8, 124, 48}, 3},  // the editor room: a row of its own
        {"single row: the edited tag grown", false, 400, 0, 1, false, 120, {{8, 84, 8}, {92, 228, 8}, {236, 322, 8}},
         {92, 228, 8}, 1},
        {"single row: a new tag before the last", false, 500, 0, 2, true, 30,
         {{8, 84, 8}, {92, 198, 8}, {260, 346, 8}}, {206, 252, 8}, 1},
        {"single row narrowed: the edited box keeps its width", false, 200, 40, 1, false, 100,
         {{8, 48, 8}, {56, 172, 8}, {180, 220, 8}}, {56, 172, 8}, 1},
        {"single row narrowed: a new tag's box keeps its width", false, 200, 40, 1, true, 30,
         {{8, 48, 8}, {110, 150, 8}, {158, 198, 8}}, {56, 102, 8}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWidths widths({60, 90, 70});
        LayoutParams p = Params(3, c.multiLine, c.clientWidth, c.multiLine ? 129 : 48);
        p.MinTagWidth = c.minTagWidth;
        p.EditedIndex = c.editedIndex;
        p.EditedIsNew = c.isNew;
        p.EditedWidth = c.editedWidth;
        const TagGeometry g = LayOut(p, widths);
        std::vector<Span> tags;
        for (size_t i = 0; i < g.Count(); ++i) {
            tags.push_back({g.Lefts[i], g.Rights[i], g.Tops[i]});
            EXPECT_EQ(g.Rights[i], g.Lefts[i] + g.Widths[i]);
        }
        EXPECT_EQ(tags, c.tags) << "the tags";
        EXPECT_EQ((Span{g.EditedPos.X, g.EditedPos.X + g.EditedBoxWidth, g.EditedPos.Y}), c.edited) << "the editor";
        EXPECT_EQ(g.NumRows, c.rows);
        EXPECT_EQ(g.DesiredHeight, 8 + 40 * g.NumRows);

    }
}

// A layout resumed after an append places every tag while an edit is open: the edited box
// may stand anywhere, and the cursor of the layout before knows nothing of it.
TEST(TagLayoutEdited, AnOpenEditLaysOutFromScratchWhateverTheCursor) {
    FakeWidths widths({60, 90, 70, 40});
    for (const bool isNew : {false, true}) {
        SCOPED_TRACE(isNew ? "a new tag" : "a tag edited");
        LayoutParams p = Params(3, true, 289, 129);
        TagGeometry resumed;
        RowCursor cursor;
        LayOutTags(p, widths, resumed, cursor);
        p.TagCount = 4;
        p.EditedIndex = 1;
        p.EditedIsNew = isNew;
        p.EditedWidth = 150;
        LayOutTags(p, widths, resumed, cursor);
        const TagGeometry fresh = LayOut(p, widths);
        EXPECT_EQ(Boxes(resumed), Boxes(fresh));
        EXPECT_EQ(resumed.EditedPos, fresh.EditedPos);
        EXPECT_EQ(resumed.EditedBoxWidth, fresh.EditedBoxWidth);
        EXPECT_EQ(resumed.NumRows, fresh.NumRows);
    }
}

// A tag's lead (its icon) widens its box by that much, in every mode; the marks stay at the
// boxes' right edges and the tags after it move on.
TEST(TagLayoutLeads, WidenTheirBoxesAndMoveTheTagsAfter) {
    struct Case {
        const char* name;
        bool multiLine;
        int32_t clientWidth;
        std::vector<int32_t> leads;
        std::vector<Box> boxes;
        std::vector<int32_t> widths;
        bool shrunk;
    };
    const Case cases[] = {
        {"rows, no lead", true, 289, {}, {{8, 84, 8, 40, 69}, {92, 198, 8, 40, 183}, {8, 94, 48, 80, 79}},
         {76, 106, 86}, false},
        // 90 + 20 + 2 x 8: the second box ends at 218, and the third no longer fits the row.
        {"rows, the second tag leads", true, 289, {0, 20, 0},
         {{8, 84, 8, 40, 69}, {92, 218, 8, 40, 203}, {8, 94, 48, 80, 79}}, {76, 126, 86}, false},
        // The first box's lead pushes the second onto the next row.
        {"rows, the first tag's lead wraps the second", true, 220, {40, 0, 0},
         {{8, 124, 8, 40, 109}, {8, 114, 48, 80, 99}, {122, 208, 48, 80, 193}}, {116, 106, 86}, false},
        {"single row, every tag leads", false, 500, {18, 18, 18},
         {{8, 102, 8, 40, 87}, {110, 234, 8, 40, 219}, {242, 346, 8, 40, 331}}, {94, 124, 104}, false},
        // Without marks the row is 8 + (68 + 8) + (98 + 8) + (78 + 8) = 268 + 64 > 320 still:
        // equal shares of (320 - 16 - 64) / 3 - 8 = 72, the leads inside them; the dropped marks
        // stay where the pass without marks put them (rights 92, 214, 316).
        {"single row narrowed, leads inside the share", false, 320, {18, 18, 18},
         {{8, 80, 8, 40, 77}, {88, 160, 8, 40, 199}, {168, 240, 8, 40, 301}}, {72, 72, 72}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWidths widths({60, 90, 70}, {50, 80, 60});
        widths.leads = c.leads;
        const TagGeometry g = LayOut(Params(3, c.multiLine, c.clientWidth, 48), widths);
        EXPECT_EQ(g.Widths, c.widths);
        EXPECT_EQ(g.Shrunk, c.shrunk);
        EXPECT_EQ(Boxes(g), c.boxes);
        std::vector<int32_t> leads = c.leads;
        leads.resize(3, 0);
        EXPECT_EQ(g.Leads, leads);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(g.Lead(i), leads[i]);
        EXPECT_EQ(g.Lead(3), 0) << "past the end";
    }
}

TEST(TagLayout, ArraysFollowTheTagCountOnEveryLayout) {
    TagGeometry g;
    FakeWidths three({60, 90, 70}, {50, 80, 60});
    LayOutTags(Params(3, true, 289, 89), three, g);
    FakeWidths one({40}, {30});
    LayOutTags(Params(1, false, 289, 48), one, g);
    for (const std::vector<int32_t>* a :
         {&g.Lefts, &g.Rights, &g.Widths, &g.Tops, &g.Bottoms, &g.CloseBtnLefts, &g.CloseBtnTops})
        EXPECT_EQ(a->size(), 1u);
    EXPECT_EQ(Boxes(g), (std::vector<Box>{{8, 64, 8, 40, 49}}));
    EXPECT_FALSE(g.Shrunk);
    EXPECT_EQ(g.NumRows, 1);
}

// Whether the content passes a height is the full layout's answer, at each height around the
// content's own (the editor's own row included), while it measures only the tags that fit.
TEST(TagLayout, ContentTallerThanAnswersAsTheFullLayoutAndStopsEarly) {
    struct Case {
        const char* name;
        int32_t count;
        bool multiLine;
        int32_t clientWidth;
        int32_t tagHeight;
        int32_t spacing;
        bool marks;
        int32_t edited = -1;  // a tag edited in place, its editor 150 wide
        bool leads = false;   // every third tag leads with 30 pixels
        int32_t rowMargin = -1, rowSpacing = -1;
        bool fitRows = false;
    };
    const Case cases[] = {
        {"no tags", 0, true, 289, 32, 8, true},
        {"one row", 3, true, 289, 32, 8, true},
        {"editor on a row of its own", 2, true, 250, 32, 8, true},
        {"many rows", 500, true, 289, 32, 8, true},
        {"captions alone", 500, true, 289, 32, 8, false},
        {"first tag wider than the client", 40, true, 60, 32, 8, true},
        {"no spacing", 300, true, 200, 20, 0, true},
        {"rows that climb (negative advance)", 50, true, 289, -40, 8, true},
        {"rows that stay (zero advance)", 50, true, 289, -8, 8, true},
        {"single row", 500, false, 289, 32, 8, true},
        {"a tag edited in place", 12, true, 289, 32, 8, true, 3},
        {"tags with leads", 500, true, 289, 32, 8, true, -1, true},
        {"rows with their own margin and gap", 500, true, 289, 20, 8, true, -1, false, 1, 2},
        {"rows with margin and gap 0", 300, true, 200, 20, 4, true, -1, false, 0, 0},
        {"rows that fit their tags, some wider than the client", 200, true, 120, 32, 8, true, -1, false, -1, -1, true},
        {"rows that fit their tags on a client narrower than any box", 60, true, 20, 32, 8, true, -1, false, 1, 2,
         true},
        {"rows that fit their tags, with leads", 200, true, 120, 32, 8, true, -1, true, 1, 2, true},
        {"rows that fit their tags, one edited", 30, true, 120, 32, 8, true, 4, false, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutParams p = Params(c.count, c.multiLine, c.clientWidth, 89);
        p.TagHeight = c.tagHeight;
        p.Spacing = c.spacing;
        p.Marks = c.marks;
        p.EditedIndex = c.edited;
        p.EditedWidth = c.edited >= 0 ? 150 : 0;
        p.RowMargin = c.rowMargin;
        p.RowSpacing = c.rowSpacing;
        p.FitRows = c.fitRows;
        std::vector<int32_t> leads;
        for (int32_t i = 0; c.leads && i < c.count; ++i) leads.push_back(i % 3 == 0 ? 30 : 0);
        FakeWidths full = FakeWidths::Random(7, static_cast<size_t>(std::max(c.count, 1)));
        full.leads = leads;
        const int32_t desired = LayOut(p, full).DesiredHeight;
        for (const int32_t height : {desired - 41, desired - 40, desired - 1, desired, desired + 1, 0, -5}) {
            FakeWidths widths = FakeWidths::Random(7, static_cast<size_t>(std::max(c.count, 1)));
            widths.leads = leads;
            EXPECT_EQ(ContentTallerThan(p, widths, height), desired > height) << "height " << height;
        }
    }
    // A screenful of 89 pixels holds at most two rows of tags at least 17 wide: asking about
    // 500 tags measures the tags of the rows up to the one that passes it, not the list.
    FakeWidths widths = FakeWidths::Random(7, 500);
    ASSERT_TRUE(ContentTallerThan(Params(500, true, 289, 89), widths, 89));
    EXPECT_LE(widths.Measured(), 3 * 64);
}

}  // namespace
}  // namespace quoril
