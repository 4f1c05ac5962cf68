// Layout through the real control: measured captions, client size, automatic height, and the
// layouts that a change of size starts inside another.
#include "ControlHarness.h"

#include "platform/ScrollBar.h"

namespace quoril {
namespace {

using namespace testing_support;

class ControlLayout : public ::testing::Test {
protected:
    void SetUp() override {
        widths.Set(u"\u00D7", 7);
        widths.Set(u"t0 \u00D7", 60);
        widths.Set(u"t1 \u00D7", 90);
        widths.Set(u"t2 \u00D7", 70);
        widths.Set(u"t0", 50);
        widths.Set(u"t1", 80);
        widths.Set(u"t2", 60);
    }
    int EditorDy(int boxHeight) const { return (boxHeight - host->q->InlineEditor()->Height()) / 2; }

    TextWidths widths;
    std::unique_ptr<Host> host;
};

TEST_F(ControlLayout, MultiLineWithAutoHeightTakesTheContentHeight) {
    host = std::make_unique<Host>(289, 89, true);
    TQuoril* q = host->q;
    q->SetMaxHeight(230);
    q->SetAutoHeight(true);
    host->SetTags("t0,t1,t2");
    ASSERT_EQ(q->ClientWidth(), 289);
    const auto g = q->LastLayout();
    EXPECT_EQ(g.Lefts, (std::vector<int32_t>{8, 92, 8}));
    EXPECT_EQ(g.Rights, (std::vector<int32_t>{84, 198, 94}));
    EXPECT_EQ(g.Tops, (std::vector<int32_t>{8, 8, 48}));
    EXPECT_EQ(g.Bottoms, (std::vector<int32_t>{40, 40, 80}));
    EXPECT_EQ(g.CloseBtnLefts, (std::vector<int32_t>{69, 183, 79}));
    EXPECT_EQ(g.EditPos, (Point{102, 48 + EditorDy(32)}));
    EXPECT_EQ(g.NumRows, 2);
    EXPECT_EQ(g.DesiredHeight, 88);
    EXPECT_EQ(q->ClientHeight(), 88);

    // Content beyond MaxHeight: the height stops there and the rest scrolls.
    host->SetTags("t0,t1,t2,t0,t1,t2,t0,t1,t2,t0,t1,t2,t0,t1,t2,t0,t1,t2");
    EXPECT_EQ(q->ClientHeight(), 230);
    EXPECT_GT(q->LastLayout().DesiredHeight, 230);
    EXPECT_LT(q->ClientWidth(), q->Width());  // the scroll bar shows
}

TEST_F(ControlLayout, SingleLineNarrowsToEqualShares) {
    host = std::make_unique<Host>(289, 48, false);
    host->SetTags("t0,t1,t2");
    const auto g = host->q->LastLayout();
    EXPECT_TRUE(g.Shrunk);
    EXPECT_EQ(g.ActualTagHeight, 32);
    EXPECT_EQ(g.Widths, (std::vector<int32_t>{61, 61, 61}));
    EXPECT_EQ(g.Lefts, (std::vector<int32_t>{8, 77, 146}));
    EXPECT_EQ(g.EditPos, (Point{215, 8 + EditorDy(32)}));
    EXPECT_EQ(g.DesiredHeight, 48);

    host->q->SetBounds(16, 16, 400, 48);  // a resize lays out again
    EXPECT_FALSE(host->q->LastLayout().Shrunk);
    EXPECT_EQ(host->q->LastLayout().EditPos.X, 300);
}

TEST_F(ControlLayout, AutoHeightActsOnlyInMultiLineMode) {
    host = std::make_unique<Host>(289, 89, false);
    TQuoril* q = host->q;
    host->SetTags("t0,t1,t2");
    q->SetAutoHeight(true);
    EXPECT_EQ(q->ClientHeight(), 89);
    q->SetMultiLine(true);
    EXPECT_EQ(q->ClientHeight(), 88);
    // Leaving either mode keeps the height of the moment.
    q->SetMultiLine(false);
    EXPECT_EQ(q->ClientHeight(), 88);
    q->SetAutoHeight(false);
    q->SetMultiLine(true);
    host->SetTags("t0");
    EXPECT_EQ(q->ClientHeight(), 88);
}

TEST_F(ControlLayout, LowSingleLineControlScrollsByTheMissingHeight) {
    host = std::make_unique<Host>(289, 30, false);
    host->SetTags("t0");
    const SCROLLINFO info = ScrollInfoOf(*host->q);
    EXPECT_EQ(host->q->LastLayout().ActualTagHeight, 30 - 16);
    EXPECT_EQ(info.nMax, 48 - 1);
    EXPECT_EQ(info.nPage, static_cast<uint32_t>(host->q->ClientHeight()));
    host->q->Perform(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(host->q->ScrollPos(), 48 - host->q->ClientHeight());
}

TEST_F(ControlLayout, NestedLayoutsEndWithTheGeometryOfTheFinalSize) {
    // AutoHeight up to MaxHeight, then the scroll bar takes width, which wraps more tags,
    // which grows the content: every step arrives as WM_SIZE inside the layout before it.
    // Boxes are 76 wide: two fit on a row of 180 pixels, one once the scroll bar shows.
    host = std::make_unique<Host>(180, 89, true);
    TQuoril* q = host->q;
    q->SetMaxHeight(100);
    q->SetAutoHeight(true);
    host->SetTags("aaaaa,bbbbb,ccccc,ddddd,eeeee,fffff");
    EXPECT_EQ(q->ClientHeight(), 100);
    ASSERT_LT(q->ClientWidth(), 176);
    EXPECT_EQ(q->LastLayout().Tops[1], 48);
    EXPECT_EQ(q->LastLayout().NumRows, 6);

    const auto settled = q->LastLayout();
    const std::vector<int32_t> lefts = settled.Lefts, tops = settled.Tops;
    const int32_t desired = settled.DesiredHeight;
    q->UpdateMetrics();  // laying out again changes nothing
    EXPECT_EQ(q->LastLayout().Lefts, lefts);
    EXPECT_EQ(q->LastLayout().Tops, tops);
    EXPECT_EQ(q->LastLayout().DesiredHeight, desired);
    EXPECT_EQ(q->ClientHeight(), 100);
}

TEST_F(ControlLayout, MeasuresWithTheFontTheLastPaintLeftOnTheCanvas) {
    widths.scaleByFont = true;
    host = std::make_unique<Host>(289, 89, true);
    TQuoril* q = host->q;
    const int canvasHeight = std::abs(q->Canvas().Font().Height());
    q->Font().SetHeight(-(canvasHeight + 5));
    q->Tags()->Add(u"ab");  // before a paint with the new font: still the canvas's font
    const int before = q->LastLayout().Widths[0];
    EXPECT_EQ(before, (10 + 10 + 3 + 7) * canvasHeight + 16);

    q->Repaint();
    EXPECT_EQ(q->Canvas().Font().Height(), q->Font().Height());
    EXPECT_EQ(q->LastLayout().Widths[0], before);  // a font change alone lays nothing out
    q->UpdateMetrics();
    EXPECT_EQ(q->LastLayout().Widths[0], 30 * (canvasHeight + 5) + 16);
}

}  // namespace
}  // namespace quoril
