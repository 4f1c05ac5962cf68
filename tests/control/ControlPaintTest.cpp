// Painting, checked on the pixels of the rendered control.
#include "ControlHarness.h"

#include <QImage>

namespace quoril {
namespace {

using namespace testing_support;

// Renders the control into an image and compares its pixels with exact colours and positions. The
// fixture gives each painted part its own colour, the tests set tags, focus or scroll position
// through the host, and Shot then pumps and grabs the client area. AllOf checks whole rectangles
// of that image, so the expectations rest on the layout's fixed numbers: 8 pixels of margin,
// padding and gap, and boxes 32 high. Where the focus frame would disturb a background check, the
// test moves the focus elsewhere before taking its picture.
constexpr TColor kBg = 0x00E6F0FA;         // RGB 250, 240, 230
constexpr TColor kBorder = 0x000000C8;     // RGB 200, 0, 0
constexpr TColor kTagBg = 0x0000C800;      // RGB 0, 200, 0
constexpr TColor kTagBorder = 0x00C80000;  // RGB 0, 0, 200
constexpr TColor kText = 0x00000000;

// TColor keeps red in the lowest byte, while QRgb keeps it in the third, so the channels are taken
// apart and reassembled: 0x00E6F0FA gives red 0xFA, green 0xF0 and blue 0xE6. qRgb also sets the
// alpha to 0xFF, which At relies on.
QRgb Rgb(TColor c) {
    const COLORREF v = ColorToRGB(c);
    return qRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

class ControlPaint : public ::testing::Test {
protected:
    void SetUp() override {
        TQuoril* q = host.q;
        q->SetBgColor(kBg);
        q->SetBorderColor(kBorder);
        q->SetTagBgColor(kTagBg);
        q->SetTagBorderColor(kTagBorder);
        q->SetTextColor(kText);
    }
    /// The control's client area as drawn now.
    QImage Shot() {
        Pump();
        return host.Widget()->grab(QRect(0, 0, host.q->ClientWidth(), host.q->ClientHeight())).toImage();
    }
    // Forces the alpha to 0xFF, so that a comparison with Rgb depends on the colour channels
    // alone, whatever alpha the grabbed image carries.
    static QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

    /// True when every pixel of the rectangle [x0, x1) x [y0, y1) has the colour.
    static ::testing::AssertionResult AllOf(const QImage& img, int x0, int y0, int x1, int y1, TColor c) {
        // The right and bottom limits are exclusive, so a one-pixel line is written as y to y + 1.
        // An empty rectangle succeeds, and the first pixel that differs ends the search and is
        // reported.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(img, x, y) != Rgb(c))
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is " << std::hex << At(img, x, y);
        return ::testing::AssertionSuccess();
    }

    // Declared before the host, so it is constructed before the host and destroyed after it; the
    // box positions in these tests depend on the text widths.
    TextWidths widths;
    Host host;
};

TEST_F(ControlPaint, BorderBackgroundAndTagBoxes) {
    host.SetTags("ab,cd");
    // With the control focused, the frame at inset 2 would cross the background band checked
    // below.
    host.FocusElsewhere();
    const QImage img = Shot();
    const int w = img.width(), h = img.height();
    EXPECT_TRUE(AllOf(img, 0, 0, w, 1, kBorder));
    EXPECT_TRUE(AllOf(img, 0, h - 1, w, h, kBorder));
    EXPECT_TRUE(AllOf(img, 0, 0, 1, h, kBorder));
    EXPECT_TRUE(AllOf(img, w - 1, 0, w, h, kBorder));
    EXPECT_TRUE(AllOf(img, 1, 1, w - 1, 8, kBg));

    // "ab ×" measures 30: boxes (8..54, 8..40) and (62..108, 8..40).
    for (int left : {8, 62}) {
        // A box is the caption's 30 pixels plus 8 of padding on each side, 46 in all. The next one
        // starts after a gap of 8: 8 + 46 + 8 = 62.
        SCOPED_TRACE(left);
        EXPECT_TRUE(AllOf(img, left, 8, left + 46, 9, kTagBorder));
        EXPECT_TRUE(AllOf(img, left, 39, left + 46, 40, kTagBorder));
        EXPECT_TRUE(AllOf(img, left, 8, left + 1, 40, kTagBorder));
        EXPECT_TRUE(AllOf(img, left + 45, 8, left + 46, 40, kTagBorder));
        EXPECT_TRUE(AllOf(img, left + 1, 9, left + 8, 39, kTagBg));  // left of the caption
        EXPECT_TRUE(AllOf(img, left + 46, 8, left + 54, 40, kBg));   // the gap after the box
    }
    EXPECT_TRUE(AllOf(img, 1, 40, w - 1, h - 1, kBg));
}

TEST_F(ControlPaint, ScrolledTagsStayInsideTheTagArea) {
    std::string tags;
    // The remainder keeps every name at two characters, so each box is 46 wide like that of "ab";
    // names repeat after ten tags.
    for (int i = 0; i < 20; ++i) tags += (i ? ",t" : "t") + std::to_string(i % 10);
    host.SetTags(tags.c_str());
    host.FocusElsewhere();
    // 20 scrolls the second row (tops at 48) to client row 28 and cuts the first (8..40) at 20.
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = 20;
    // This only places the bar's thumb. The control takes the position over when it handles the
    // scroll message that follows, which the assertion then confirms.
    SetScrollInfo(host.q->Handle(), SB_VERT, info, true);
    host.q->Perform(WM_VSCROLL, SB_ENDSCROLL, 0);
    ASSERT_EQ(host.q->ScrollPos(), 20);

    for (const bool fullRepaint : {false, true}) {
        SCOPED_TRACE(fullRepaint ? "after a full repaint" : "after the scroll");
        if (fullRepaint) host.q->Invalidate();
        const QImage img = Shot();
        const int w = img.width(), h = img.height();
        EXPECT_TRUE(AllOf(img, 0, 0, w, 1, kBorder));
        EXPECT_TRUE(AllOf(img, 1, 1, w - 1, 3, kBg));  // the band above the tag area
        EXPECT_TRUE(AllOf(img, 1, h - 3, w - 1, h - 1, kBg));
        EXPECT_TRUE(AllOf(img, 0, h - 1, w, h, kBorder));
        // The first row is cut at the tag area's top: fill from row 3, its bottom outline at 19.
        EXPECT_TRUE(AllOf(img, 9, 3, 16, 19, kTagBg));
        EXPECT_TRUE(AllOf(img, 8, 19, 54, 20, kTagBorder));
        EXPECT_TRUE(AllOf(img, 8, 28, 54, 29, kTagBorder));  // the second row's top outline
    }
}

TEST_F(ControlPaint, FocusFrameOnlyWhileTheControlItselfIsFocused) {
    host.SetTags("ab");
    const auto frameShows = [&] {
        const QImage img = Shot();
        // Looks for some pixel that is not background on both the top row and the left column at
        // inset 2. It asks for no particular colour, so a broken line counts as a frame too.
        return !AllOf(img, 2, 2, img.width() - 2, 3, kBg) && !AllOf(img, 2, 2, 3, img.height() - 2, kBg);
    };
    host.FocusElsewhere();
    EXPECT_FALSE(frameShows());
    host.q->SetFocus();
    ASSERT_TRUE(host.q->Focused());
    EXPECT_TRUE(frameShows());
    const QImage focused = Shot();
    EXPECT_TRUE(AllOf(focused, 3, 3, 8, 8, kBg));  // the frame is one line at inset 2

    QTest::keyClick(host.Widget(), Qt::Key_End);  // the editor takes the focus
    ASSERT_TRUE(host.q->InlineEditor()->Focused());
    EXPECT_FALSE(frameShows());
}

TEST_F(ControlPaint, ShrunkCaptionsAreCutInsideTheirBoxes) {
    host.q->SetMultiLine(false);
    // Three captions of 16 letters cannot fit in 200 pixels on a single row, so the layout has to
    // shrink them. The height of 48 holds exactly one row: 8 + 32 + 8.
    host.q->SetBounds(16, 16, 200, 48);
    host.SetTags("abcdefghijklmnop,qrstuvwxyzabcdef,ghijklmnopqrstuv");
    host.FocusElsewhere();
    const auto g = host.q->LastLayout();
    ASSERT_TRUE(g.Shrunk);
    const QImage img = Shot();
    for (size_t i = 0; i < g.Lefts.size(); ++i) {
        SCOPED_TRACE(i);
        const int left = g.Lefts[i], right = g.Lefts[i] + g.Widths[i];
        EXPECT_TRUE(AllOf(img, left, 8, right, 9, kTagBorder));
        EXPECT_TRUE(AllOf(img, right, 8, right + 8, 40, kBg));  // nothing in the gap
        // Counts whatever differs from the fill between the left padding and the right outline. It
        // must not be zero, or the box would have lost its caption altogether instead of having it
        // cut.
        int textPixels = 0;
        for (int y = 9; y < 39; ++y)
            for (int x = left + 8; x < right - 1; ++x) textPixels += At(img, x, y) != Rgb(kTagBg);
        EXPECT_GT(textPixels, 0);
    }
}

TEST_F(ControlPaint, VisibleEditorIsPlacedAtEveryPaint) {
    host.SetTags("ab");
    host.q->SetFocus();
    QTest::keyClick(host.Widget(), Qt::Key_End);
    TEdit* editor = host.q->InlineEditor();
    // Puts the editor in a wrong place on purpose; the paint that Shot causes has to move it back.
    // The image itself is not used.
    editor->SetBounds(0, 0, 10, editor->Height());
    Shot();
    const auto g = host.q->LastLayout();
    EXPECT_EQ(editor->Left(), g.EditPos.X);
    EXPECT_EQ(editor->Top(), g.EditPos.Y - host.q->ScrollPos());
    // The editor reaches to 8 pixels before the client's right edge, whatever its start.
    EXPECT_EQ(editor->Width(), host.q->ClientWidth() - g.EditPos.X - 8);
}

TEST_F(ControlPaint, NoTagsDrawsOnlyTheBackground) {
    host.FocusElsewhere();
    const QImage img = Shot();
    EXPECT_TRUE(AllOf(img, 1, 1, img.width() - 1, img.height() - 1, kBg));
}

TEST_F(ControlPaint, MoreTagsThanTheLastLayoutCoversPaintsOnlyTheLaidOutOnes) {
    host.SetTags("ab");
    host.FocusElsewhere();
    // Until EndUpdate the list holds six tags while the layout still describes one, so painting
    // and hit testing must go by the layout's count and not by the list's.
    host.q->Tags()->BeginUpdate();
    for (int i = 0; i < 5; ++i) host.q->Tags()->Add(u"new");
    const QImage img = Shot();
    EXPECT_TRUE(AllOf(img, 8, 8, 54, 9, kTagBorder));
    EXPECT_TRUE(AllOf(img, 54, 8, img.width() - 1, 40, kBg));
    // x = 70 lies beyond the only box laid out, which ends at 54. After EndUpdate the second box
    // starts at 62, and the same point hits tag 1.
    EXPECT_EQ(host.q->HitTest(70, 10), NOWHERE);
    host.q->Tags()->EndUpdate();
    EXPECT_EQ(host.q->HitTest(70, 10), 1u);
}

}  // namespace
}  // namespace quoril
