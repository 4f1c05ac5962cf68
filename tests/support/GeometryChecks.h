// Comparing two layouts' geometry column by column.
#pragma once

#include "engine/TagGeometry.h"

#include <gtest/gtest.h>

namespace quoril::testing_support {

// Each column is an EXPECT of its own, so a mismatch in one still lets the others report and a
// single run shows how far two layouts differ. Vectors compare by length as well as content, and
// positions by X and Y apart. A field added to TagGeometry goes uncompared until it gets a line
// here.
inline void ExpectSameGeometry(const TagGeometry& a, const TagGeometry& b) {
    EXPECT_EQ(a.Lefts, b.Lefts);
    EXPECT_EQ(a.Rights, b.Rights);
    EXPECT_EQ(a.Widths, b.Widths);
    EXPECT_EQ(a.Tops, b.Tops);
    EXPECT_EQ(a.Bottoms, b.Bottoms);
    EXPECT_EQ(a.CloseBtnLefts, b.CloseBtnLefts);
    EXPECT_EQ(a.CloseBtnTops, b.CloseBtnTops);
    EXPECT_EQ(a.Leads, b.Leads);
    EXPECT_EQ(a.CloseBtnWidth, b.CloseBtnWidth);
    EXPECT_EQ(a.ActualTagHeight, b.ActualTagHeight);
    EXPECT_EQ(a.Shrunk, b.Shrunk);
    EXPECT_EQ(a.EditPos.X, b.EditPos.X);
    EXPECT_EQ(a.EditPos.Y, b.EditPos.Y);
    EXPECT_EQ(a.EditedPos.X, b.EditedPos.X);
    EXPECT_EQ(a.EditedPos.Y, b.EditedPos.Y);
    EXPECT_EQ(a.EditedBoxWidth, b.EditedBoxWidth);
    EXPECT_EQ(a.NumRows, b.NumRows);
    EXPECT_EQ(a.DesiredHeight, b.DesiredHeight);
    EXPECT_EQ(a.DesiredWidth, b.DesiredWidth);
    EXPECT_EQ(a.Spacing, b.Spacing);
    EXPECT_EQ(a.RowMargin, b.RowMargin);
    EXPECT_EQ(a.TopsAscend, b.TopsAscend);
}

}  // namespace quoril::testing_support
