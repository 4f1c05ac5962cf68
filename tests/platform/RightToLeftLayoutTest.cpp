// A window laid out right to left (TWinControl::SetRightToLeftLayout): the control works in its
// client coordinates and the window shows them mirrored: drawing, clip rectangles, text at its
// leading edge, mouse messages, child windows, scrolled pixels and invalidated areas.
#include "PlatformHarness.h"

#include "platform/Gdi.h"
#include "platform/ScrollBar.h"
#include "platform/StdCtrls.h"

namespace quoril {
namespace {

using namespace platform_testing;

constexpr TColor kWhite = 0x00FFFFFF;

QColor Q(TColor c) {
    const COLORREF rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
TColor T(const QColor& c) { return static_cast<TColor>(RGB(c.red(), c.green(), c.blue())); }

/// A 200 x 60 control laid out right to left.
class RightToLeftLayout : public ::testing::Test {
protected:
    void SetUp() override {
        probe->SetRightToLeftLayout(true);
        Pump();
    }
    QWidget* W() const { return WidgetOf(probe); }
    /// The widget's column of client column x.
    int Shown(int x) const { return W()->width() - 1 - x; }
    /// The columns of row y that are not white, as [first, last]; {-1, -1} when none.
    static std::pair<int, int> InkedColumns(const QImage& image, int top, int bottom) {
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = top; y < bottom; ++y)
                if (image.pixelColor(x, y) != Q(kWhite)) {
                    if (first < 0) first = x;
                    last = x;
                }
        return {first, last};
    }

    Window window;
    Probe* probe = window.Add<Probe>(10, 10, 200, 60);
};

TEST_F(RightToLeftLayout, RectanglesAndTheClipShowMirrored) {
    TRect clipRead;
    probe->paint = [&](TCanvas& c) {
        c.Brush().SetColor(kWhite);
        c.Pen().SetColor(kWhite);
        c.Rectangle(0, 0, 200, 60);
        c.Brush().SetColor(clNavy);
        c.Pen().SetColor(clRed);
        c.Rectangle(TRect{2, 3, 10, 8});
        HRGN clip = CreateRectRgnIndirect(TRect{20, 20, 50, 40});
        SelectClipRgn(c.Handle(), clip);
        DeleteObject(clip);
        clipRead = c.ClipRect();
        c.Brush().SetColor(clNavy);
        c.Pen().SetColor(clNavy);
        c.Rectangle(0, 0, 200, 60);
        SelectClipRgn(c.Handle(), nullptr);
    };
    const QImage image = Rendered(W());
    EXPECT_EQ(clipRead, (TRect{20, 20, 50, 40})) << "read back in client coordinates";
    struct Case {
        int x, y;  // client
        TColor expected;
    };
    const Case cases[] = {
        {2, 3, clRed},   {9, 3, clRed},   {2, 7, clRed},    {9, 7, clRed},    {3, 4, clNavy},
        {8, 6, clNavy},  {10, 5, kWhite}, {1, 5, kWhite},   {20, 20, clNavy}, {49, 39, clNavy},
        {19, 30, kWhite}, {50, 30, kWhite}, {30, 19, kWhite}, {30, 40, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(image.pixelColor(Shown(c.x), c.y), Q(c.expected));
    }
}

TEST_F(RightToLeftLayout, TextStartsAtItsRectanglesLeadingEdgeAndStaysInside) {
    struct Case {
        const char* name;
        uint32_t format;
        bool atRight;  // on screen
    };
    const Case cases[] = {
        {"DT_LEFT: the leading edge, on the right", DT_LEFT, true},
        {"DT_RIGHT: the trailing edge, on the left", DT_RIGHT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe->paint = [&c](TCanvas& canvas) {
            canvas.Brush().SetColor(kWhite);
            canvas.Pen().SetColor(kWhite);
            canvas.Rectangle(0, 0, 200, 60);
            canvas.Font().SetColor(clBlack);
            canvas.Brush().SetStyle(bsClear);
            TRect r{40, 10, 160, 40};
            DrawTextW(canvas.Handle(), u"Mm", -1, r, c.format | DT_SINGLELINE | DT_VCENTER);
        };
        probe->Invalidate();
        const auto [first, last] = InkedColumns(Rendered(W()), 10, 40);
        ASSERT_GE(first, 0);
        // The rectangle shows at columns Shown(159) .. Shown(40).
        EXPECT_GE(first, Shown(159));
        EXPECT_LE(last, Shown(40));
        if (c.atRight) {
            EXPECT_GE(last, Shown(40) - 3);
        } else {
            EXPECT_LE(first, Shown(159) + 3);
        }
    }
}

TEST_F(RightToLeftLayout, MouseMessagesCarryClientCoordinates) {
    QTest::mouseClick(W(), Qt::LeftButton, {}, QPoint(Shown(9), 12));
    EXPECT_EQ(probe->log, (std::vector<std::string>{"Down 0 9,12", "Up 0 9,12"}));
    const TPoint screen = probe->ClientToScreen({9, 12});
    EXPECT_EQ(screen, (TPoint{W()->mapToGlobal(QPoint(Shown(9), 12)).x(), W()->mapToGlobal(QPoint(0, 12)).y()}));
    EXPECT_EQ(probe->ScreenToClient(screen), (TPoint{9, 12}));
}

TEST_F(RightToLeftLayout, ChildWindowsHangOnTheMirroredEdge) {
    auto* edit = new TEdit(window.form.get());
    edit->SetParent(probe);
    edit->SetBounds(10, 5, 50, 21);
    QWidget* shown = WidgetOf(edit);
    EXPECT_EQ(shown->geometry(), QRect(200 - 60, 5, 50, 21));
    EXPECT_EQ(edit->Left(), 10);

    probe->SetWidth(150);  // the parent narrows: the child keeps its client place
    EXPECT_EQ(shown->geometry(), QRect(150 - 60, 5, 50, 21));
    EXPECT_EQ(edit->Left(), 10);
    probe->SetRightToLeftLayout(false);
    EXPECT_EQ(shown->geometry(), QRect(10, 5, 50, 21));
    EXPECT_EQ(shown->layoutDirection(), Qt::LeftToRight);
    probe->SetRightToLeftLayout(true);
    EXPECT_EQ(shown->geometry(), QRect(150 - 60, 5, 50, 21));
    EXPECT_EQ(shown->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(edit->Left(), 10);

    // A control laid out right to left before it has a window gets it mirrored.
    auto* later = new Probe(window.form.get());
    later->SetRightToLeftLayout(true);
    later->SetBounds(10, 100, 100, 40);
    auto* inner = new TEdit(window.form.get());
    inner->SetParent(later);
    inner->SetBounds(5, 5, 30, 21);
    later->SetParent(window.form.get());
    Pump();
    EXPECT_EQ(WidgetOf(inner)->geometry(), QRect(100 - 35, 5, 30, 21));
}

/// Paints each client pixel in a colour of its column and row, shifted by the scroll offsets;
/// all red once `flat`.
class Patterned : public Probe {
public:
    using Probe::Probe;
    bool flat = false;
    static QColor At(int x, int y) { return QColor((x * 5) % 256, (y * 11) % 256, 90); }

protected:
    void Paint() override {
        Probe::Paint();
        const TRect clip = Canvas().ClipRect();
        for (int y = clip.Top; y < clip.Bottom; ++y)
            for (int x = clip.Left; x < clip.Right; ++x) {
                const TColor c = T(flat ? QColor(Qt::red) : At(x, y));
                Canvas().Brush().SetColor(c);
                Canvas().Pen().SetColor(c);
                Canvas().Rectangle(x, y, x + 1, y + 1);
            }
    }
};

TEST_F(RightToLeftLayout, ScrolledPixelsAndTheUncoveredStripAreMirrored) {
    auto* patterned = window.Add<Patterned>(10, 100, 60, 40);
    patterned->SetRightToLeftLayout(true);
    Pump();
    QWidget* widget = WidgetOf(patterned);
    const auto shownAt = [&](const QImage& image, int x, int y) { return image.pixelColor(widget->width() - 1 - x, y); };
    ASSERT_EQ(shownAt(ShownPixels(widget), 5, 20), Patterned::At(5, 20));

    const TRect area{3, 3, 40, 37};  // nearer the leading edge: its mirror lies elsewhere
    patterned->flat = true;
    ScrollWindowEx(patterned->Handle(), 4, -10, &area, &area, nullptr, nullptr, SW_INVALIDATE);
    const QImage moved = ShownPixels(widget);
    EXPECT_EQ(shownAt(moved, 20, 10), Patterned::At(16, 20)) << "moved right by 4 and up by 10";
    EXPECT_EQ(shownAt(moved, 39, 26), Patterned::At(35, 36));
    EXPECT_EQ(shownAt(moved, 45, 10), Patterned::At(45, 10)) << "outside the area nothing moves";
    EXPECT_EQ(shownAt(moved, 1, 10), Patterned::At(1, 10));

    patterned->Update();
    const QImage updated = ShownPixels(widget);
    // Uncovered: the four columns on the area's left and the ten rows at its bottom.
    for (const QPoint p : {QPoint(3, 10), QPoint(6, 20), QPoint(20, 27), QPoint(39, 36)}) {
        SCOPED_TRACE(std::to_string(p.x()) + "," + std::to_string(p.y()));
        EXPECT_EQ(shownAt(updated, p.x(), p.y()), QColor(Qt::red));
    }
    EXPECT_EQ(shownAt(updated, 20, 10), Patterned::At(16, 20)) << "the moved pixels are not painted again";
    // Outside the area nothing is painted, at the strip's mirror image either.
    for (const QPoint p : {QPoint(45, 10), QPoint(54, 10), QPoint(50, 30), QPoint(1, 30)}) {
        SCOPED_TRACE(std::to_string(p.x()) + "," + std::to_string(p.y()));
        EXPECT_EQ(shownAt(updated, p.x(), p.y()), Patterned::At(p.x(), p.y()));
    }
}

}  // namespace
}  // namespace quoril
