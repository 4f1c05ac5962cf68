// What the layout keeps between runs: widths measured once per caption and font, and the row
// cursor that lets tags added at the end be placed without placing the others again. Whatever
// was kept, the geometry must be the one a layout from scratch gives.
#include "ControlHarness.h"
#include "FakeWidths.h"

#include "control/TagLayout.h"

#include <functional>
#include <random>

namespace quoril {
namespace {

using namespace testing_support;

// ---- Resuming a layout ----------------------------------------------------------------------

void ExpectSameGeometry(const TagGeometry& a, const TagGeometry& b) {
    EXPECT_EQ(a.Lefts, b.Lefts);
    EXPECT_EQ(a.Rights, b.Rights);
    EXPECT_EQ(a.Widths, b.Widths);
    EXPECT_EQ(a.Tops, b.Tops);
    EXPECT_EQ(a.Bottoms, b.Bottoms);
    EXPECT_EQ(a.CloseBtnLefts, b.CloseBtnLefts);
    EXPECT_EQ(a.CloseBtnTops, b.CloseBtnTops);
    EXPECT_EQ(a.CloseBtnWidth, b.CloseBtnWidth);
    EXPECT_EQ(a.ActualTagHeight, b.ActualTagHeight);
    EXPECT_EQ(a.Shrunk, b.Shrunk);
    EXPECT_EQ(a.EditPos.X, b.EditPos.X);
    EXPECT_EQ(a.EditPos.Y, b.EditPos.Y);
    EXPECT_EQ(a.NumRows, b.NumRows);
    EXPECT_EQ(a.DesiredHeight, b.DesiredHeight);
    EXPECT_EQ(a.Spacing, b.Spacing);
    EXPECT_EQ(a.TopsAscend, b.TopsAscend);
}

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

// ---- The control: kept widths and appended tags ------------------------------------------------

/// The geometry of the control's last layout, as a value.
TagGeometry GeometryOf(const TQuoril& q) { return q.LastLayout(); }

/// The geometry a new control of the same size and font gives for the same tags.
TagGeometry FreshGeometry(const TQuoril& q) {
    Host fresh(q.Width(), q.Height(), q.MultiLine());
    fresh.q->SetSpacing(q.Spacing());
    fresh.q->SetTagHeight(q.TagHeight());
    fresh.q->Font().Assign(q.Font());
    fresh.q->Repaint();  // the canvas takes the font
    fresh.q->SetTags(q.Tags());
    return GeometryOf(*fresh.q);
}

class ControlLayoutCache : public ::testing::Test {
protected:
    ControlLayoutCache() { host.SetTags("alpha,b,\"a caption wider than the whole control, alone on its row\",gamma"); }
    TQuoril* Q() const { return host.q; }
    void Check(const char* step) {
        SCOPED_TRACE(step);
        ExpectSameGeometry(GeometryOf(*Q()), FreshGeometry(*Q()));
    }
    Host host{289, 120, true};
};

TEST_F(ControlLayoutCache, AppendedTagsEndWhereALayoutOfAllEnds) {
    Check("set");
    const char* const added[] = {"delta", "epsilon", "z", "a rather long caption", "eta", "theta", "iota", "k"};
    for (const char* caption : added) {
        Q()->Tags()->Add(FromUtf8(caption));
        Check(caption);
    }
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"moved", [&] { Q()->Tags()->Move(1, 5); }},
        {"deleted", [&] { Q()->Tags()->Delete(0); }},
        {"narrower", [&] { Q()->SetBounds(16, 16, 200, 120); }},
        {"spacing", [&] { Q()->SetSpacing(5); }},
        {"tag height", [&] { Q()->SetTagHeight(20); }},
        {"bigger font", [&] {
             Q()->Font().SetHeight(Q()->Font().Height() - 4);
             Q()->Repaint();
             Q()->UpdateMetrics();
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        Check("changed");
        Q()->Tags()->Add(u"one more");
        Check("then one added");
    }
}

TEST_F(ControlLayoutCache, TypedTagsEndWhereALayoutOfAllEnds) {
    Q()->SetFocus();
    QTest::keyClick(host.Widget(), Qt::Key_End);
    for (const char* typed : {"red", "green", "blue", "a much longer typed caption"}) {
        QTest::keyClicks(host.Editor(), typed);
        QTest::keyClick(host.Editor(), Qt::Key_Return);
        Check(typed);
    }
    QTest::keyClick(host.Editor(), Qt::Key_Backspace);  // removes the last tag
    Check("backspace");
}

// Without a measuring hook, widths are kept per tag; they must follow the canvas font when a
// paint changes it, and never stand in for a hook's answers.
TEST_F(ControlLayoutCache, KeptWidthsFollowTheCanvasFontAndGiveWayToAHook) {
    const auto measured = [&](int i, bool withMark) {
        const UnicodeString caption = Q()->Tags()->Strings(i) + (withMark ? u" \u00D7" : u"");
        return Q()->Canvas().TextWidth(caption) + 2 * Q()->Spacing();
    };
    const auto widthsMatchCanvas = [&] {
        for (int i = 0; i < Q()->Tags()->Count(); ++i)
            if (Q()->LastLayout().Widths[static_cast<size_t>(i)] != measured(i, true)) return false;
        return true;
    };
    ASSERT_TRUE(widthsMatchCanvas());
    const std::vector<int32_t> before = Q()->LastLayout().Widths;

    Q()->Font().SetHeight(Q()->Font().Height() - 6);
    Q()->UpdateMetrics();
    EXPECT_EQ(Q()->LastLayout().Widths, before) << "the canvas keeps its font until the next paint";
    Q()->Repaint();
    Q()->UpdateMetrics();
    EXPECT_TRUE(widthsMatchCanvas());
    EXPECT_GT(Q()->LastLayout().Widths[0], before[0]);

    {
        TextWidths hook;  // 10 per character, 3 per blank, 7 per mark
        Q()->UpdateMetrics();
        EXPECT_EQ(Q()->LastLayout().Widths[0], 5 * 10 + 3 + 7 + 2 * Q()->Spacing());  // "alpha ×"
        EXPECT_EQ(Q()->LastLayout().Widths[1], 10 + 3 + 7 + 2 * Q()->Spacing());      // "b ×"
        const int calls = hook.Calls();
        Q()->UpdateMetrics();
        EXPECT_EQ(hook.Calls() - calls, Q()->Tags()->Count() + 1) << "every layout asks the hook for every caption";
    }
    Q()->UpdateMetrics();
    EXPECT_TRUE(widthsMatchCanvas()) << "the hook gone, the font measures again";

    Q()->Tags()->Move(0, 3);  // widths go with their tags
    EXPECT_TRUE(widthsMatchCanvas());
}

}  // namespace
}  // namespace quoril
