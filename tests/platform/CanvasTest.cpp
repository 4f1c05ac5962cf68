// Drawing through the canvas and the device context: exact rectangles, text kept inside its
// rectangle with an ellipsis and literal '&', background modes, the XOR focus rectangle, clip
// regions, device colours and their failure seam, text measuring and system colours.
#include "PlatformHarness.h"

#include "platform/Gdi.h"

#include <QFontMetrics>
#include <QPalette>

namespace quoril {
namespace {

using namespace platform_testing;

// Paint covers the probe with this colour before each drawing, so a pixel that differs from it was
// drawn by the test. A test that looks for untouched pixels must draw in some other colour.
constexpr TColor kBackground = 0x00FFFFFF;

// A COLORREF keeps red in its low byte and blue in its third, the reverse of the usual 0xRRGGBB
// notation. Navy, RGB(0, 0, 128), is 0x00800000, so the shift by 16 yields blue 128. ColorToRGB
// comes first because system colours have to be resolved to real values before they are taken
// apart.
QColor Q(TColor c) {
    const COLORREF rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

/// A 60 x 40 control on a white background that paints with `draw`, rendered once.
class CanvasTest : public ::testing::Test {
protected:
    // Installs the drawing as the probe's paint handler and returns the picture it makes. The
    // handler keeps its own copy of `draw` until the next call replaces it; what `draw` captured
    // by reference is filled in by the time Paint returns, which is how several tests bring
    // results out.
    QImage Paint(std::function<void(TCanvas&)> draw) {
        probe->paint = [draw](TCanvas& canvas) {
            // Brush and pen get the same colour so that the rectangle has no visible outline. Both
            // are still white when `draw` starts, so a test sets whichever it relies on.
            canvas.Brush().SetColor(kBackground);
            canvas.Pen().SetColor(kBackground);
            canvas.Rectangle(0, 0, 200, 100);
            draw(canvas);
        };
        return Rendered(WidgetOf(probe));
    }
    // QRect's bottom() and right() name the last row and column inside it, hence the `<=`.
    // QRect(10, 10, 60, 30) covers columns 10 to 69 and rows 10 to 39. The area must lie within
    // the image, because a pixel outside it reads as an invalid colour and would count as touched.
    static bool Untouched(const QImage& image, const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y) != Q(kBackground)) return false;
        return true;
    }

    // Declared before `probe`, whose initializer already uses it; members are initialized in the
    // order of declaration.
    Window window;
    Probe* probe = window.Add<Probe>(10, 10, 200, 100);
};

// The right and bottom of a TRect lie outside it: {2, 3, 10, 8} covers columns 2 to 9 and rows 3
// to 7. The pen takes the border of that area, which leaves columns 3 to 8 and rows 4 to 6 to the
// brush.
TEST_F(CanvasTest, RectangleOutlinesItsLastColumnAndRowInsideAndFillsTheRest) {
    const QImage image = Paint([](TCanvas& c) {
        c.Brush().SetColor(clNavy);
        c.Pen().SetColor(clRed);
        c.Rectangle(TRect{2, 3, 10, 8});
    });
    struct Case {
        int x, y;
        TColor expected;
    };
    // The four corners and a point on the top edge, two opposite corners of the filled inside,
    // then one pixel just beyond each of the four sides.
    const Case cases[] = {
        {2, 3, clRed},      {9, 3, clRed},       {2, 7, clRed},  {9, 7, clRed},    {5, 3, clRed},
        {3, 4, clNavy},     {8, 6, clNavy},      {10, 5, kBackground}, {5, 8, kBackground},
        {1, 5, kBackground}, {5, 2, kBackground},
    };
    for (const Case& c : cases) EXPECT_EQ(image.pixelColor(c.x, c.y), Q(c.expected)) << c.x << "," << c.y;
}

TEST_F(CanvasTest, AClearBrushDrawsOnlyTheOutline) {
    const QImage image = Paint([](TCanvas& c) {
        c.Brush().SetColor(clNavy);
        c.Rectangle(0, 0, 200, 100);
        // The navy fill beneath tells a clear brush from one that paints white: (15, 15) must
        // still show navy inside the red outline.
        c.Brush().SetStyle(bsClear);
        c.Pen().SetColor(clRed);
        c.Rectangle(10, 10, 20, 20);
    });
    EXPECT_EQ(image.pixelColor(10, 10), Q(clRed));
    EXPECT_EQ(image.pixelColor(15, 15), Q(clNavy));
}

TEST_F(CanvasTest, TheClipRegionBoundsDrawingUntilRemoved) {
    const QImage image = Paint([](TCanvas& c) {
        // The region covers columns and rows 3 to 19. The 30 x 30 rectangle drawn through it is
        // cut on every side, so (19, 19) is painted while (2, 2) and (20, 10) are not.
        HRGN region = CreateRectRgnIndirect(TRect{3, 3, 20, 20});
        SelectClipRgn(c.Handle(), region);
        DeleteObject(region);  // the device keeps its own copy
        c.Brush().SetColor(clNavy);
        c.Pen().SetColor(clNavy);
        c.Rectangle(0, 0, 30, 30);
        // A null region takes the clipping away. The next rectangle lies entirely outside the old
        // region, so it shows up only if the removal worked.
        SelectClipRgn(c.Handle(), nullptr);
        c.Rectangle(40, 0, 50, 10);
    });
    EXPECT_EQ(image.pixelColor(3, 3), Q(clNavy));
    EXPECT_EQ(image.pixelColor(19, 19), Q(clNavy));
    EXPECT_EQ(image.pixelColor(2, 2), Q(kBackground));
    EXPECT_EQ(image.pixelColor(20, 10), Q(kBackground));
    EXPECT_EQ(image.pixelColor(45, 5), Q(clNavy));
}

TEST_F(CanvasTest, TextThatDoesNotFitEndsInAnEllipsisInsideItsRectangle) {
    const std::u16string text = u"A caption far too wide for its box";
    // 60 pixels wide, columns 10 to 69 and rows 10 to 39; the checks below count from these edges.
    TRect box{10, 10, 70, 40};
    const QImage image = Paint([&](TCanvas& c) {
        c.Font().SetColor(clBlack);
        c.Brush().SetStyle(bsClear);
        // A length of -1 means the text ends at its NUL, which c_str() supplies.
        DrawTextW(c.Handle(), text.c_str(), -1, box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    });
    EXPECT_FALSE(Untouched(image, QRect(10, 10, 60, 30))) << "some text is drawn";
    EXPECT_TRUE(Untouched(image, QRect(70, 0, 130, 100))) << "nothing right of the box";
    EXPECT_TRUE(Untouched(image, QRect(0, 0, 200, 10)));
    EXPECT_TRUE(Untouched(image, QRect(0, 40, 200, 60)));
    // The last text column lies in the box's right part, where the ellipsis stands.
    int lastInk = -1;
    // Looks at one-pixel-wide columns from left to right and keeps the last that holds ink. A
    // result above 55 means ink within the last 14 columns, so the text was shortened to fill the
    // box and not cut back much further than needed.
    for (int x = 10; x < 70; ++x)
        if (!Untouched(image, QRect(x, 10, 1, 30))) lastInk = x;
    EXPECT_GT(lastInk, 55);
}

TEST_F(CanvasTest, TextIsCentredVerticallyOnOneLine) {
    TRect box{0, 0, 200, 100};
    int lineHeight = 0;
    const QImage image = Paint([&](TCanvas& c) {
        c.Font().SetHeight(-20);
        c.Brush().SetStyle(bsClear);
        // The returned height is taken as the height of the line, and the expected position is
        // computed from it, so the test does not depend on the metrics of the font in use.
        lineHeight = DrawTextW(c.Handle(), u"Hxy", -1, box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    });
    ASSERT_GT(lineHeight, 0);
    // With a line height of 25 the top is 37: rows 0 to 36 and 62 to 99 must stay blank, and the
    // ink must fall in rows 37 to 61.
    const int top = (100 - lineHeight) / 2;
    EXPECT_TRUE(Untouched(image, QRect(0, 0, 200, top)));
    EXPECT_TRUE(Untouched(image, QRect(0, top + lineHeight, 200, 100 - top - lineHeight)));
    EXPECT_FALSE(Untouched(image, QRect(0, top, 200, lineHeight)));
}

TEST_F(CanvasTest, AmpersandsAreLiteralWithNoPrefixAndMarkersWithout) {
    const auto draw = [&](const char16_t* text, uint32_t flags) {
        return Paint([text, flags](TCanvas& c) {
            TRect box{0, 0, 200, 100};
            c.Brush().SetStyle(bsClear);
            DrawTextW(c.Handle(), text, -1, box, DT_SINGLELINE | flags);
        });
    };
    // With prefixes on, each pair of ampersands draws one, so four give the same two that
    // DT_NOPREFIX draws literally. The images are compared pixel by pixel.
    EXPECT_EQ(draw(u"a&&b", DT_NOPREFIX), draw(u"a&&&&b", 0));
    // Here the prefix rule swallows the single ampersand and marks the b instead.
    EXPECT_NE(draw(u"a&b", DT_NOPREFIX), draw(u"a&b", 0));

    TRect literal{0, 0, 0, 0}, prefixed{0, 0, 0, 0};
    Paint([&](TCanvas& c) {
        // DT_CALCRECT writes the needed extent into the rectangle instead of drawing. The call
        // still sits inside Paint because the canvas has a device only while painting. The literal
        // text is wider by the width of its ampersand, and the height is the same.
        DrawTextW(c.Handle(), u"a&b", -1, literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        DrawTextW(c.Handle(), u"a&b", -1, prefixed, DT_CALCRECT | DT_SINGLELINE);
    });
    EXPECT_GT(literal.Right, prefixed.Right);
    EXPECT_EQ(literal.Bottom, prefixed.Bottom);
}

TEST_F(CanvasTest, ASolidBrushGivesTextAnOpaqueBackgroundAndAClearOneNone) {
    // The brush also decides what lies behind text: its colour becomes the device's background
    // colour, and its style says whether that background is painted at all.
    const auto draw = [&](TBrushStyle style) {
        return Paint([style](TCanvas& c) {
            c.Font().SetColor(clBlack);
            c.Brush().SetColor(clSkyBlue);
            c.Brush().SetStyle(style);
            TRect box{0, 0, 200, 100};
            DrawTextW(c.Handle(), u"....", -1, box, DT_SINGLELINE | DT_NOPREFIX);
        });
    };
    // The top-left pixel of the line lies above the dots' ink.
    EXPECT_EQ(draw(bsSolid).pixelColor(1, 0), Q(clSkyBlue));
    EXPECT_EQ(draw(bsClear).pixelColor(1, 0), Q(kBackground));
}

TEST_F(CanvasTest, TextTakesTheFontColour) {
    const QImage image = Paint([](TCanvas& c) {
        // Smoothed glyph edges mix the text colour with the background. Large bold strokes are
        // thick enough to contain pixels of the pure font colour, which the search below needs.
        c.Font().SetHeight(-30);
        c.Font().SetStyle(fsBold);
        c.Font().SetColor(clRed);
        c.Brush().SetStyle(bsClear);
        TRect box{0, 0, 200, 100};
        DrawTextW(c.Handle(), u"IIII", -1, box, DT_SINGLELINE | DT_NOPREFIX);
    });
    bool found = false;
    // Both loops test `found`, so the search stops at the first match; otherwise the next pixel
    // would overwrite the result.
    for (int y = 0; y < 100 && !found; ++y)
        for (int x = 0; x < 200 && !found; ++x) found = image.pixelColor(x, y) == Q(clRed);
    EXPECT_TRUE(found);
}

TEST_F(CanvasTest, TheFocusRectangleInvertsEveryOtherOutlinePixelAndASecondOneRestores) {
    const auto draw = [&](int times) {
        return Paint([times](TCanvas& c) {
            c.Brush().SetColor(clNavy);
            c.Pen().SetColor(clNavy);
            // The navy square covers columns 20 to 39 and so crosses the bottom edge of the focus
            // rectangle, row 29. The inversion is thereby checked on two different backgrounds.
            c.Rectangle(20, 20, 40, 40);
            for (int i = 0; i < times; ++i) DrawFocusRect(c.Handle(), TRect{10, 10, 50, 30});
        });
    };
    const QImage plain = draw(0);
    const QImage once = draw(1);
    // Inverting the same pixels twice gives the original colours back, which is how a focus
    // rectangle is erased.
    EXPECT_EQ(draw(2), plain);
    const QColor inverted(0, 0, 0);  // white inverted
    // The dots fall where x + y is even: (10, 10), (12, 10), (49, 29) and (21, 29) are inverted,
    // while (11, 10) and (22, 29) are not. (30, 20) has an even sum too, so it would change if the
    // inside were touched.
    EXPECT_EQ(once.pixelColor(10, 10), inverted);
    EXPECT_EQ(once.pixelColor(11, 10), Q(kBackground));
    EXPECT_EQ(once.pixelColor(12, 10), inverted);
    EXPECT_EQ(once.pixelColor(49, 29), inverted);
    EXPECT_EQ(once.pixelColor(21, 29), QColor(255, 255, 127)) << "navy inverted";
    EXPECT_EQ(once.pixelColor(22, 29), plain.pixelColor(22, 29));
    EXPECT_EQ(once.pixelColor(30, 20), plain.pixelColor(30, 20)) << "the inside stays";
}

TEST_F(CanvasTest, DeviceColoursReturnThePreviousOneOrFailOnRequest) {
    COLORREF firstBk = 0, secondBk = 0, failedBk = 0, failedText = 0, textAfterFailure = 0;
    COLORREF reselectedBk = 0, untouchedBk = 0;
    Paint([&](TCanvas& c) {
        c.Brush().SetColor(clSkyBlue);
        c.Font().SetColor(clNavy);
        HDC dc = c.Handle();
        // Each call returns the colour it replaces. The first one returns the brush colour,
        // because c.Handle() had just brought brush and font onto the device; the second returns
        // what the first had set.
        firstBk = SetBkColor(dc, RGB(1, 2, 3));
        secondBk = SetBkColor(dc, RGB(4, 5, 6));
        EXPECT_EQ(SetTextColor(dc, RGB(7, 8, 9)), ColorToRGB(clNavy));
        // The canvas selects again only what changed since: an unchanged brush keeps the colour
        // set on the device, a changed one brings its own.
        untouchedBk = SetBkColor(c.Handle(), RGB(4, 5, 6));
        c.Brush().SetColor(clWhite);
        reselectedBk = SetBkColor(c.Handle(), RGB(4, 5, 6));

        // Both colour calls now fail with CLR_INVALID. The switch has to go back off before the
        // last call, which then returns the colour set before the failures and so proves that the
        // failed black was not stored.
        SetDeviceColorFailureForTesting(true, true);
        failedBk = SetBkColor(dc, RGB(0, 0, 0));
        failedText = SetTextColor(dc, RGB(0, 0, 0));
        SetDeviceColorFailureForTesting(false, false);
        textAfterFailure = SetTextColor(dc, RGB(0, 0, 0));
    });
    EXPECT_EQ(firstBk, ColorToRGB(clSkyBlue));
    EXPECT_EQ(secondBk, RGB(1, 2, 3));
    EXPECT_EQ(untouchedBk, RGB(4, 5, 6));
    EXPECT_EQ(reselectedBk, ColorToRGB(clWhite));
    EXPECT_EQ(failedBk, CLR_INVALID);
    EXPECT_EQ(failedText, CLR_INVALID);
    EXPECT_EQ(textAfterFailure, RGB(7, 8, 9)) << "a failed call changes nothing";
}

TEST_F(CanvasTest, TheCanvasHasNoDeviceOutsidePainting) {
    TCanvas canvas;
    EXPECT_EQ(canvas.Handle(), nullptr);
    canvas.Rectangle(0, 0, 10, 10);  // does nothing, raises nothing
    bool bound = false;
    // The canvas has a device for the length of the paint handler and has lost it again once Paint
    // returns, so a handle must not be kept from one painting to the next.
    Paint([&](TCanvas& c) { bound = c.HandleAllocated(); });
    EXPECT_TRUE(bound);
    EXPECT_FALSE(probe->Canvas().HandleAllocated());
}

// ---- Measuring and colours ----------------------------------------------------------------------

TEST(TextWidth, MeasuresInTheCanvasFontUnlessAHookDoes) {
    TCanvas canvas;
    canvas.Font().SetHeight(-11);
    const int small = canvas.TextWidth(u"Tagged text");
    // The expected width comes from Qt itself with the same family, pixel size and shaping
    // options. If Tahoma is not installed, both sides get the same substitute, so the comparison
    // holds on any machine.
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    font.setKerning(false);  // canvas text is neither kerned nor shaped, as GDI draws it
    font.setStyleStrategy(QFont::PreferNoShaping);
    EXPECT_EQ(small, QFontMetrics(font).horizontalAdvance(QStringLiteral("Tagged text")));
    canvas.Font().SetHeight(-22);
    EXPECT_GT(canvas.TextWidth(u"Tagged text"), small);
    EXPECT_EQ(canvas.TextWidth(u""), 0);

    std::u16string seen;
    // The hook replaces the measuring. For two characters at height -22 it returns 2 * 100 + 22 =
    // 222.
    SetTextMeasureHook([&](const TFont& f, std::u16string_view text) {
        seen = text;
        return static_cast<int>(text.size()) * 100 + std::abs(f.Height());
    });
    EXPECT_EQ(canvas.TextWidth(u"ab"), 222);
    EXPECT_EQ(seen, u"ab");
    // The hook refers to the local `seen` and would outlive it, so it must be removed before the
    // test ends.
    SetTextMeasureHook({});
    EXPECT_NE(canvas.TextWidth(u"ab"), 222);
}

TEST(Colors, SystemColoursComeFromThePaletteAndRgbPassesThrough) {
    // The system colours depend on the platform's theme, so they are compared with the running
    // palette. clWindow is the background of text fields, which Qt calls Base and not Window. Sky
    // blue and navy are fixed values.
    const QPalette palette = QGuiApplication::palette();
    const auto rgb = [](const QColor& c) {
        return RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
    };
    EXPECT_EQ(ColorToRGB(clWindow), rgb(palette.color(QPalette::Active, QPalette::Base)));
    EXPECT_EQ(ColorToRGB(clWindowText), rgb(palette.color(QPalette::Active, QPalette::Text)));
    EXPECT_EQ(ColorToRGB(clBtnFace), rgb(palette.color(QPalette::Active, QPalette::Button)));
    EXPECT_EQ(ColorToRGB(clHighlight), rgb(palette.color(QPalette::Active, QPalette::Highlight)));
    EXPECT_EQ(ColorToRGB(clSkyBlue), RGB(166, 202, 240));
    EXPECT_EQ(ColorToRGB(clNavy), RGB(0, 0, 128));
}

TEST(Fonts, SizeAndHeightConvertAtThePixelsPerInch) {
    TFont font;
    // The size in points is the pixel height * 72 / pixels per inch, rounded: 11 * 72 / 96 = 8.25
    // gives 8, and 12 points give 16 pixels. Changing the resolution keeps the height and changes
    // the size: 16 * 72 / 120 = 9.6 gives 10.
    EXPECT_EQ(font.Size(), 8);  // -11 at 96
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -16);
    font.SetPixelsPerInch(120);
    EXPECT_EQ(font.Size(), 10);
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    font.SetColor(clRed);
    // Setting the colour it already has is not a change, so the handler runs once; being copied
    // from does not run it either.
    font.SetColor(clRed);
    TFont copy;
    copy.Assign(font);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(copy == font);
}

}  // namespace
}  // namespace quoril
