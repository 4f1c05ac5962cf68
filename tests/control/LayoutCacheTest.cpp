// What the control's layout keeps between runs: widths measured once per caption and canvas
// font, and tags added at the end placed without placing the others again. Whatever was kept,
// the geometry must be the one a new control gives. (Resuming a layout alone:
// tests/engine/LayoutCacheTest.cpp.)
#include "ControlHarness.h"
#include "support/GeometryChecks.h"

#include <functional>
#include <random>

namespace quoril {
namespace {

using namespace testing_support;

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
