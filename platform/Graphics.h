// Colours, fonts, brushes, pens and the canvas.
#pragma once

#include "platform/Classes.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace quoril {

/// Signed 32-bit colour: $00BBGGRR is RGB with red in the low byte; $FF0000nn is system
/// colour nn, resolved from the Qt palette when drawn.
using TColor = int32_t;
/// A resolved RGB value $00BBGGRR.
using COLORREF = uint32_t;

inline constexpr TColor clScrollBar = static_cast<TColor>(0xFF000000);
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
inline constexpr TColor clWindowFrame = static_cast<TColor>(0xFF000006);
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
inline constexpr TColor clHighlight = static_cast<TColor>(0xFF00000D);
inline constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000E);
inline constexpr TColor clGrayText = static_cast<TColor>(0xFF000011);
inline constexpr TColor clBtnText = static_cast<TColor>(0xFF000012);
inline constexpr TColor clSkyBlue = 0x00F0CAA6;
inline constexpr TColor clNavy = 0x00800000;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

/// The RGB value of a colour; system colours come from the application's palette.
COLORREF ColorToRGB(TColor color);
inline constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;
inline constexpr uint8_t DEFAULT_CHARSET = 1;

/// A font description. Height < 0 is the character height in pixels; Height > 0 the cell
/// height. Size is in points at PixelsPerInch.
class TFont : public TObject {
public:
    TFont();
    const char* ClassName() const override { return "TFont"; }
    void Assign(const TFont& source);

    const UnicodeString& Name() const { return name_; }
    void SetName(const UnicodeString& name);
    int Height() const { return height_; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    uint8_t Charset() const { return charset_; }
    void SetCharset(uint8_t charset) { charset_ = charset; }
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }

    /// Raised after every change of face, height, colour or style.
    TNotifyEvent OnChange;
    friend bool operator==(const TFont& a, const TFont& b) {
        return a.name_ == b.name_ && a.height_ == b.height_ && a.color_ == b.color_ &&
               a.style_ == b.style_ && a.charset_ == b.charset_ && a.pixelsPerInch_ == b.pixelsPerInch_;
    }

private:
    void Changed();
    UnicodeString name_;
    int height_;
    TColor color_;
    TFontStyles style_ = 0;
    uint8_t charset_ = DEFAULT_CHARSET;
    int pixelsPerInch_ = 96;
};

enum class TBrushStyle { bsSolid = 0, bsClear = 1 };
inline constexpr TBrushStyle bsSolid = TBrushStyle::bsSolid;
inline constexpr TBrushStyle bsClear = TBrushStyle::bsClear;

class TBrush : public TObject {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; style_ = bsSolid; }
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle s) { style_ = s; }

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

class TPen : public TObject {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }
    int Width() const { return 1; }

private:
    TColor color_ = clBlack;
};

class DeviceContext;
class FontMeasurer;

/// Characters below this have an entry in a canvas font's table of simple advances.
inline constexpr char16_t kSimpleAdvanceEnd = 0x180;

/// Adds the advances of text to sum, in 1/64 pixel, from a table of kSimpleAdvanceEnd + 1
/// entries in which a negative entry stands for a character not measured yet or not simple,
/// and the last entry, which stands for every character past the others, is negative. False,
/// with sum unchanged, when a character reads a negative entry.
inline bool AddSimpleAdvances(const int32_t* table, std::u16string_view text, int64_t& sum) {
    // One pass without a branch per character (captions are short: a plain loop beats a
    // vectorised one); the sign bits of all entries read gather in `signs`.
    int64_t total = 0;
    int32_t signs = 0;
    for (const char16_t c : text) {
        const int32_t advance = table[std::min(c, kSimpleAdvanceEnd)];
        signs |= advance;
        total += advance;
    }
    if (signs < 0) return false;
    sum += total;
    return true;
}

/// A total of advances in 1/64 pixel, rounded to whole pixels (halves up).
inline int PixelsOfAdvances(int64_t sum) { return static_cast<int>((sum + 32) >> 6); }
/// A device context: the drawing surface a canvas is bound to while it paints.
using HDC = DeviceContext*;

/// Measures the width of text in a font. Tests install one to make widths predictable.
using TextMeasureHook = std::function<int(const TFont& font, std::u16string_view text)>;
/// Installs (or, with an empty function, removes) the measuring hook used by every canvas.
void SetTextMeasureHook(TextMeasureHook hook);

/// A drawing surface with brush, pen and font. Outside painting it can still measure text.
class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;
    const char* ClassName() const override { return "TCanvas"; }

    TBrush& Brush() { return brush_; }
    TPen& Pen() { return pen_; }
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }

    /// Width in pixels of text in the canvas's current font. Canvas text is neither kerned nor
    /// shaped where its script does not need it, so simple texts measure fast.
    int TextWidth(std::u16string_view text) const;
    /// Width of text followed directly by suffix: the width of the joined text, found without
    /// joining them where the font allows.
    int TextWidth(std::u16string_view text, std::u16string_view suffix) const;

    /// Measures texts followed by one suffix as TextWidth(text, suffix) does, with the font
    /// looked up once and simple texts added up inline: for many texts in a row. Valid while
    /// the canvas's font, the measuring hook and the suffix's characters stay as they were.
    class TextMeter {
    public:
        int Width(std::u16string_view text) const {
            int64_t sum = suffixAdvance_;
            if (advances_ && AddSimpleAdvances(advances_, text, sum)) return PixelsOfAdvances(sum);
            return MeasuredWidth(text);
        }

    private:
        friend class TCanvas;
        TextMeter(const TCanvas& canvas, FontMeasurer* font, std::u16string_view suffix);
        int MeasuredWidth(std::u16string_view text) const { return canvas_.TextWidth(text, suffix_); }

        const TCanvas& canvas_;
        std::u16string_view suffix_;
        const int32_t* advances_ = nullptr;  // the font's simple advances; null: none to add up
        int64_t suffixAdvance_ = 0;          // the suffix's advances, where advances_ is set
    };
    TextMeter Meter(std::u16string_view suffix = {}) const;
    /// Names the way TextWidth measures right now: while it stays the same nonzero value, equal
    /// texts measure equal, so their widths may be kept. It changes with the canvas font's
    /// face, height or style and is 0 while a measuring hook is installed (its answers are not
    /// to be kept) or no font system exists.
    uint32_t TextWidthStamp() const;
    /// Fills the rectangle with the brush and outlines it with the pen (columns Left..Right-1,
    /// rows Top..Bottom-1).
    void Rectangle(const TRect& r);
    void Rectangle(int x1, int y1, int x2, int y2) { Rectangle(TRect{x1, y1, x2, y2}); }
    /// The device context with the canvas's font, pen and brush selected: text colour =
    /// Font.Color; background mode opaque in the brush colour for bsSolid, transparent for
    /// bsClear. Null while the canvas is not painting.
    HDC Handle();
    bool HandleAllocated() const { return dc_ != nullptr; }
    /// The area drawing can reach now, in the device's coordinates: the part of the window
    /// being painted, within the clip region. Empty while the canvas is not painting.
    TRect ClipRect() const;

    /// Binds the canvas to a device context for one paint (platform use).
    void BindDevice(DeviceContext* dc);
    void UnbindDevice();

private:
    /// What Handle() last selected into the device, so that only changes are selected again
    /// (a colour set on the device directly stays until the canvas's own object changes).
    struct Selected {
        TColor fontColor = clNone;
        TColor brushColor = clNone;
        TBrushStyle brushStyle = bsSolid;
        bool valid = false;
    };

    TBrush brush_;
    TPen pen_;
    TFont font_;
    DeviceContext* dc_ = nullptr;
    Selected selected_;
};

}  // namespace quoril
