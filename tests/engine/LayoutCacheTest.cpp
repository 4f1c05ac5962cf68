// Resuming a layout: the row cursor lets tags added at the end be placed without placing the
// others again, and the geometry is the one a layout from scratch gives.
#include "support/FakeWidths.h"
#include "support/GeometryChecks.h"

#include "engine/TagLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace quoril {
namespace {

using namespace testing_support;

// Tags laid out in growing batches, each batch resuming the last layout, end where one layout
// of all of them ends; only the new tags are measured.
TEST(ResumedLayout, AppendingInBatchesEqualsOneLayoutOfAll) {
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        const int32_t count = static_cast<int32_t>(random() % 40);
        std::vector<int32_t> widths;
        for (int32_t i = 0; i < count; ++i) widths.push_back(static_cast<int32_t>(random() % 150) + 10);
        LayoutParams p;
        p.TagCount = count;
        p.Spacing = static_cast<int32_t>(random() % 12);
        p.TagHeight = 10 + static_cast<int32_t>(random() % 30);
        p.MultiLine = true;
        p.ClientWidth = 60 + static_cast<int32_t>(random() % 300);  // some tags fit no row
        p.ClientHeight = 100;
        p.EditorHeight = 14;
        SCOPED_TRACE(::testing::Message() << "round " << round << ": " << count << " tags, width " << p.ClientWidth);

        FakeWidths all(widths);
        TagGeometry expected;
        LayOutTags(p, all, expected);

        FakeWidths some(widths);
        TagGeometry resumed;
        RowCursor cursor;
        int32_t placed = 0;
        while (placed < count) {
            const int measuredBefore = some.Measured();
            const int32_t previous = placed;
            placed = std::min(count, placed + 1 + static_cast<int32_t>(random() % 5));
            LayoutParams part = p;
            part.TagCount = placed;
            LayOutTags(part, some, resumed, cursor);
            ASSERT_EQ(cursor.Placed, placed);
            ASSERT_EQ(some.Measured() - measuredBefore, placed - previous) << "measured more than the new tags";
        }
        if (count == 0) LayOutTags(p, some, resumed, cursor);
        ExpectSameGeometry(resumed, expected);
    }
}

TEST(ResumedLayout, StartsAfreshWithoutAUsableCursor) {
    const std::vector<int32_t> widths = {50, 60, 70, 80};
    LayoutParams p;
    p.TagCount = 4;
    p.MultiLine = true;
    p.ClientWidth = 200;
    p.ClientHeight = 100;
    p.EditorHeight = 14;
    FakeWidths source(widths);
    TagGeometry expected;
    LayOutTags(p, source, expected);

    struct Case {
        const char* name;
        std::function<void(TagGeometry&, RowCursor&, LayoutParams&)> spoil;
    };
    const Case cases[] = {
        {"cursor past the tags", [](TagGeometry&, RowCursor& c, LayoutParams&) { c.Placed = 5; }},
        {"geometry emptied", [](TagGeometry& g, RowCursor&, LayoutParams&) { g = TagGeometry{}; }},
        {"single line", [](TagGeometry&, RowCursor&, LayoutParams& q) { q.MultiLine = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagGeometry g;
        RowCursor cursor;
        LayoutParams q = p;
        q.TagCount = 2;
        LayOutTags(q, source, g, cursor);
        q.TagCount = 4;
        c.spoil(g, cursor, q);
        source.measuredWith = source.measuredWithout = 0;
        LayOutTags(q, source, g, cursor);
        EXPECT_GE(source.Measured(), 4) << "every tag measured";
        TagGeometry fresh;
        LayOutTags(q, source, fresh);
        ExpectSameGeometry(g, fresh);
        EXPECT_EQ(cursor.Placed, q.MultiLine ? 4 : 0);
    }
}

}  // namespace
}  // namespace quoril
