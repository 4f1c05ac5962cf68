// Vertical scrolling through the real scroll bar: range and page after each layout, the scroll
// codes and their limits, and the inline editor brought into view.
#include "ControlHarness.h"

#include "platform/ScrollBar.h"

#include <QScrollBar>

namespace quoril {
namespace {

using namespace testing_support;

// Drives the control with scroll messages, the bar's slider and typed keys, then compares its
// scroll position with the last layout and with what the bar reports. SetUp fills the control with
// far more rows than it can show, so that there is room to move. The helpers share one pattern:
// place the thumb or send a code, then read Pos, whose upper limit is MaxPos. Later tests change
// the tags, the row mode or the editor and check that the position follows the new content.
class ControlScroll : public ::testing::Test {
protected:
    void SetUp() override {
        // Forty tags of 46 pixels: many rows, far taller than the 89-pixel control.
        std::string tags;
        for (int i = 0; i < 40; ++i) tags += (i ? ",t" : "t") + std::to_string(i % 10);
        host.SetTags(tags.c_str());
        Pump();
    }

    SCROLLINFO Bar() const { return ScrollInfoOf(*host.q); }
    int32_t Pos() const { return host.q->ScrollPos(); }
    // Meaningful only while the content is taller than the client area. With 48 of content in a
    // height of 89 it would give -41, whereas the control's position stops at 0.
    int32_t MaxPos() const { return host.q->LastLayout().DesiredHeight - host.q->ClientHeight(); }
    // The parameter holds the low word only, so the case that sets a high word calls Perform
    // itself.
    void Scroll(uint16_t code) { host.q->Perform(WM_VSCROLL, code, 0); }
    void ScrollTo(int32_t pos) {
        // Places the bar's thumb; the control reads it at its next scroll command.
        SCROLLINFO info;
        info.fMask = SIF_POS;
        info.nPos = pos;
        SetScrollInfo(host.q->Handle(), SB_VERT, info, true);
        // This code asks for no movement of its own, so the control ends up where the thumb was
        // placed.
        Scroll(SB_ENDSCROLL);
    }

    TextWidths widths;
    Host host;
};

TEST_F(ControlScroll, RangeAndPageFollowEveryLayout) {
    const SCROLLINFO bar = Bar();
    EXPECT_EQ(bar.nMin, 0);
    // The bar's maximum is inclusive, hence the - 1. With the page set to the client height, the
    // furthest position is nMax - nPage + 1, which equals MaxPos.
    EXPECT_EQ(bar.nMax, host.q->LastLayout().DesiredHeight - 1);
    EXPECT_EQ(bar.nPage, static_cast<uint32_t>(host.q->ClientHeight()));
    EXPECT_LT(host.q->ClientWidth(), host.q->Width());

    host.SetTags("t0");
    // One row needs 8 + 32 + 8 = 48 pixels.
    EXPECT_EQ(Bar().nMax, 48 - 1);
    EXPECT_EQ(host.q->ClientWidth(), host.q->Width());  // content fits: the bar hides
    Scroll(SB_BOTTOM);
    EXPECT_EQ(Pos(), 0);
}

TEST_F(ControlScroll, CommandsMoveByTheirStepAndStopAtTheLimits) {
    const int32_t max = MaxPos();
    const int32_t page = host.q->ClientHeight();
    // Keeps the cases below independent of the limits they do not test: a start at page + 7 must
    // be reachable, and a page down from 0 must not be cut short.
    ASSERT_GT(max, 2 * page);
    struct Case {
        const char* name;
        int32_t start;
        uint32_t code;
        int32_t expected;
    };
    // A line is 32 pixels, so going up from 50 gives 18, and from 10 it stops at 0. The thumb
    // codes carry 0 in their high word yet expect 50: the position comes from the bar, not from
    // the message.
    const Case cases[] = {
        {"line down", 0, SB_LINEDOWN, 32},  // TagHeight, less than a row of 40
        {"line down at the end", max, SB_LINEDOWN, max},
        {"line up", 50, SB_LINEUP, 18},
        {"line up past the top", 10, SB_LINEUP, 0},
        {"page down", 0, SB_PAGEDOWN, page},
        {"page down past the end", max - 5, SB_PAGEDOWN, max},
        {"page up", page + 7, SB_PAGEUP, 7},
        {"page up at the top", 0, SB_PAGEUP, 0},
        {"top", 50, SB_TOP, 0},
        {"bottom", 0, SB_BOTTOM, max},
        {"thumb position", 50, SB_THUMBPOSITION, 50},
        {"thumb track while not dragging", 50, SB_THUMBTRACK, 50},
        {"end scroll", 50, SB_ENDSCROLL, 50},
        {"unknown code", 50, 99, 50},
        {"high word ignored", 0, SB_LINEDOWN | (77u << 16), 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollTo(c.start);
        ASSERT_EQ(Pos(), c.start);
        EXPECT_EQ(host.q->Perform(WM_VSCROLL, c.code, 0), 0);
        EXPECT_EQ(Pos(), c.expected);
        EXPECT_EQ(Bar().nPos, c.expected);
    }
}

TEST_F(ControlScroll, AScrollThatChangesNothingRepaintsNothing) {
    Scroll(SB_BOTTOM);
    // Lets the paints caused by the first scroll happen before the count is taken, so that they
    // are not blamed on the second.
    Pump();
    const int paints = host.q->paints;
    Scroll(SB_LINEDOWN);
    Pump();
    EXPECT_EQ(host.q->paints, paints);
    Scroll(SB_LINEUP);  // a real move paints the uncovered strip at once
    EXPECT_GT(host.q->paints, paints);
}

TEST_F(ControlScroll, DraggingTheThumbScrollsContinuously) {
    auto* bar = host.Widget()->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    // Holding the slider down makes the moves below a drag. Nothing is pumped between them, so
    // each move has to scroll the control before the call returns.
    bar->setSliderDown(true);
    bar->setSliderPosition(40);
    EXPECT_EQ(Pos(), 40);
    bar->setSliderPosition(70);
    EXPECT_EQ(Pos(), 70);
    bar->setSliderDown(false);
    Pump();
    EXPECT_EQ(Pos(), 70);
}

TEST_F(ControlScroll, ShrinkingContentPullsThePositionBack) {
    Scroll(SB_BOTTOM);
    ASSERT_EQ(Pos(), MaxPos());
    const int32_t before = Pos();
    // Deletes from the end, so that the remaining indices stay valid while the list shrinks.
    for (int i = 39; i >= 30; --i) host.q->Tags()->Delete(i);
    EXPECT_LT(Pos(), before);
    EXPECT_EQ(Pos(), MaxPos());
    host.SetTags("t0,t1");
    EXPECT_EQ(Pos(), 0);
}

TEST_F(ControlScroll, SwitchingModesLimitsThePositionButNeverRestoresIt) {
    Scroll(SB_PAGEDOWN);
    ASSERT_EQ(Pos(), host.q->ClientHeight());
    host.q->SetMultiLine(false);  // one row of 48 fits: the position drops to 0
    EXPECT_EQ(Pos(), 0);
    host.q->SetMultiLine(true);
    EXPECT_EQ(Pos(), 0);
    // Shows that the content is scrollable again, so the 0 above is a position that was kept and
    // not one forced by the limit.
    EXPECT_GT(MaxPos(), 0);
}

TEST_F(ControlScroll, OpeningTheEditorBelowTheViewScrollsItsBottomToTheEdge) {
    Scroll(SB_TOP);
    host.q->SetFocus();
    QTest::keyClick(host.Widget(), Qt::Key_End);
    const auto g = host.q->LastLayout();
    const int editorHeight = host.q->InlineEditor()->Height();
    // The smallest scroll that reveals the whole editor: its bottom in content coordinates, less
    // the client height.
    EXPECT_EQ(Pos(), g.EditPos.Y + editorHeight - host.q->ClientHeight());
    Pump();
    EXPECT_EQ(host.q->InlineEditor()->Top(), g.EditPos.Y - Pos());
    EXPECT_EQ(host.q->InlineEditor()->Top() + editorHeight, host.q->ClientHeight());
}

// Scrolled to the end, the editor shows above the bottom edge: opening it keeps the position
// (lining its bottom up with the edge would scroll back up).
TEST_F(ControlScroll, EditorAlreadyInViewKeepsThePosition) {
    Scroll(SB_BOTTOM);
    const int32_t bottom = Pos();
    ASSERT_GT(bottom, 0);
    host.q->SetFocus();
    QTest::keyClick(host.Widget(), Qt::Key_End);
    ASSERT_TRUE(host.q->InlineEditor()->Visible());
    const auto g = host.q->LastLayout();
    // The editor's bottom must lie strictly above the edge; if it were level with it, aligning the
    // editor would give the same position and the test could not tell the two apart.
    ASSERT_LT(g.EditPos.Y + host.q->InlineEditor()->Height(), bottom + host.q->ClientHeight());
    EXPECT_EQ(Pos(), bottom);
}

TEST_F(ControlScroll, EachTypedTagBringsTheReopenedEditorIntoView) {
    host.SetTags("t0,t1,t2");
    host.q->SetFocus();
    QTest::keyClick(host.Widget(), Qt::Key_End);
    const int editorHeight = host.q->InlineEditor()->Height();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // The space ends the tag and the editor opens again after it. Pass i therefore leaves 3 +
        // i + 1 tags, the 4 + i expected below.
        QTest::keyClicks(host.Editor(), QString("n%1 ").arg(i));
        const auto g = host.q->LastLayout();
        EXPECT_EQ(g.Lefts.size(), static_cast<size_t>(4 + i));
        // Together the two limits keep the editor's bottom from falling below the view and its top
        // from rising above it.
        EXPECT_GE(Pos() + host.q->ClientHeight(), g.EditPos.Y + editorHeight);
        EXPECT_LE(Pos(), std::max(0, g.EditPos.Y));
    }
    // Without this the loop could pass with all rows fitting and no scroll ever needed.
    EXPECT_GT(Pos(), 0);
}

}  // namespace
}  // namespace quoril
