// Painting part of the control gives, inside that part, exactly the pixels of painting all of
// it: the control skips the tags that cannot reach the painted area, and nothing may show it.
#include "ControlHarness.h"

#include <QImage>
#include <QPainter>
#include <QScreen>

#include <functional>

namespace quoril {
namespace {

using namespace testing_support;

constexpr QRgb kUnpainted = 0xFFFF00FF;  // magenta: no paint of the control uses it

class PartialRepaint : public ::testing::Test {
protected:
    PartialRepaint() {
        TQuoril* q = host.q;
        q->SetMultiLine(true);
        q->SetTagBgColor(0x0000C800);
        q->SetTagBorderColor(0x00C80000);
        q->SetTextColor(0x00000000);
        // Rows of different fill; a caption wider than the control (alone on its row, cut by
        // the tag area); an ampersand; a blank inside a caption.
        std::string tags;
        for (int i = 0; i < 60; ++i) {
            if (i) tags += ',';
            tags += i % 17 == 5   ? "\"a caption far too wide for any row of this control, cut at its right\""
                    : i % 7 == 3  ? "R&D" + std::to_string(i)
                    : i % 5 == 1  ? "\"two words\""
                                  : "tag" + std::to_string(i);
        }
        host.SetTags(tags.c_str());
        Pump();
    }

    QWidget* W() const { return host.Widget(); }
    QRect Client() const { return QRect(0, 0, host.q->ClientWidth(), host.q->ClientHeight()); }

    void ScrollTo(int32_t pos) {
        SCROLLINFO info;
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        info.nPos = pos;
        SetScrollInfo(host.q->Handle(), SB_VERT, info, true);
        host.q->Perform(WM_VSCROLL, SB_ENDSCROLL, 0);
        Pump();
    }

    /// The whole client area painted at once.
    QImage Full() const {
        QImage image(Client().size(), QImage::Format_RGB32);
        image.fill(kUnpainted);
        W()->render(&image, QPoint(), QRegion(Client()));
        return image;
    }

    /// Only the area painted: everything else keeps the unpainted colour.
    QImage Partial(const QRect& area) const {
        QImage image(Client().size(), QImage::Format_RGB32);
        image.fill(kUnpainted);
        W()->render(&image, area.topLeft(), QRegion(area));  // the area's corner lands at the offset
        return image;
    }

    /// The pixels the window shows now, from earlier paints and scrolls.
    QImage Shown() const {
        QWidget* window = W()->window();
        const QPoint origin = W()->mapTo(window, QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), origin.x(), origin.y(), Client().width(), Client().height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    /// Every pixel of area equal in both pictures.
    static ::testing::AssertionResult SameIn(const QImage& actual, const QImage& expected, const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (actual.pixel(x, y) != expected.pixel(x, y))
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                                         << actual.pixel(x, y) << ", full paint has "
                                                         << expected.pixel(x, y);
        return ::testing::AssertionSuccess();
    }

    Host host{289, 230, true};
};

TEST_F(PartialRepaint, AnyPartOfTheWindowMatchesTheFullPicture) {
    struct Case {
        const char* name;
        int32_t scroll;
        bool focused;
    };
    const Case states[] = {
        {"top, focused", 0, true},
        {"scrolled into a row, unfocused", 157, false},
        {"scrolled to the end, focused", 1 << 20, true},
    };
    const int w = host.q->ClientWidth(), h = host.q->ClientHeight();
    for (const Case& state : states) {
        SCOPED_TRACE(state.name);
        if (state.focused)
            host.q->SetFocus();
        else
            host.FocusElsewhere();
        ScrollTo(state.scroll);
        const auto g = host.q->LastLayout();
        ASSERT_EQ(host.q->Focused(), state.focused);
        ASSERT_EQ(host.q->ScrollPos() > 0, state.scroll > 0);
        const QImage full = Full();

        // Strips that start and end on a box's edge, a pixel either side of it, in the gaps
        // between rows and across the border band; a column; a single pixel.
        size_t row = 0;  // the first row that begins well inside the client area
        while (g.Tops[row] - host.q->ScrollPos() < 40) ++row;
        const int rowTop = g.Tops[row] - host.q->ScrollPos();
        const QRect areas[] = {
            {0, 0, w, 1},
            {0, 0, w, 4},
            {0, rowTop, w, 1},
            {0, rowTop - 1, w, 2},
            {0, rowTop + g.ActualTagHeight - 1, w, 1},
            {0, rowTop + g.ActualTagHeight, w, host.q->Spacing()},
            {0, rowTop + 5, w, 20},
            {0, h / 2, w, h - h / 2},
            {0, h - 4, w, 4},
            {40, 0, 30, h},
            {w - 5, 100, 5, 30},
            {100, rowTop + 10, 1, 1},
        };
        for (const QRect& area : areas) {
            SCOPED_TRACE(::testing::Message() << "area " << area.x() << "," << area.y() << " " << area.width() << "x"
                                              << area.height());
            const QRect inside = area & Client();
            ASSERT_FALSE(inside.isEmpty());
            const QImage partial = Partial(inside);
            EXPECT_TRUE(SameIn(partial, full, inside));
        }
    }
}

TEST_F(PartialRepaint, SingleLineRowMatchesTheFullPicture) {
    host.q->SetMultiLine(false);
    host.q->SetBounds(16, 16, 289, 60);
    Pump();
    ASSERT_TRUE(host.q->LastLayout().Shrunk);
    const QImage full = Full();
    const int w = host.q->ClientWidth();
    const int rowTop = host.q->LastLayout().Tops[0];
    for (const QRect& area : {QRect(0, 0, w, rowTop), QRect(0, rowTop, w, 1), QRect(0, rowTop + 10, w, 3),
                              QRect(0, 0, w, host.q->ClientHeight())}) {
        SCOPED_TRACE(::testing::Message() << "strip from " << area.y() << ", " << area.height() << " high");
        EXPECT_TRUE(SameIn(Partial(area), full, area));
    }
}

// Scrolling moves the drawn pixels and paints only the strip they uncover; the window must
// then show what a full paint at the new position draws.
TEST_F(PartialRepaint, ScrolledWindowShowsTheFullPictureOfTheNewPosition) {
    host.FocusElsewhere();
    W()->repaint();
    const auto scroll = [this](uint16_t code) {
        host.q->Perform(WM_VSCROLL, code, 0);
        Pump();
    };
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"line down", [&] { scroll(SB_LINEDOWN); }},
        {"page down", [&] { scroll(SB_PAGEDOWN); }},
        {"to an odd position", [&] { ScrollTo(333); }},
        {"line up", [&] { scroll(SB_LINEUP); }},
        {"to the end", [&] { scroll(SB_BOTTOM); }},
        {"page up", [&] { scroll(SB_PAGEUP); }},
    };
    int32_t previous = host.q->ScrollPos();
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        ASSERT_NE(host.q->ScrollPos(), previous) << "the step did not scroll";
        previous = host.q->ScrollPos();
        EXPECT_TRUE(SameIn(Shown(), Full(), Client()));
    }
}

}  // namespace
}  // namespace quoril
