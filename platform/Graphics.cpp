#include "platform/Graphics.h"

#include "platform/qt/DeviceContext.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/TextMeasurer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>

#include <cmath>
#include <optional>

namespace quoril {

bool GuiAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
bool WidgetsAvailable() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// ---- Colours ---------------------------------------------------------------------------------

namespace {

struct SystemColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    COLORREF fallback;  // used while no GUI application exists
};

/// System colour index -> palette entry. Indexes without an entry resolve to their fallback.
std::optional<SystemColor> SystemColorEntry(int index) {
    using P = QPalette;
    switch (index) {
        case 0: return SystemColor{P::Active, P::Button, RGB(200, 200, 200)};             // scroll bar
        case 1: return SystemColor{P::Active, P::Dark, RGB(0, 0, 0)};                     // desktop
        case 2: return SystemColor{P::Active, P::Highlight, RGB(153, 180, 209)};          // active caption
        case 3: return SystemColor{P::Active, P::Mid, RGB(191, 205, 219)};                // inactive caption
        case 4: return SystemColor{P::Active, P::Window, RGB(240, 240, 240)};             // menu
        case 5: return SystemColor{P::Active, P::Base, RGB(255, 255, 255)};               // window
        case 6: return SystemColor{P::Active, P::Shadow, RGB(100, 100, 100)};             // window frame
        case 7: return SystemColor{P::Active, P::WindowText, RGB(0, 0, 0)};               // menu text
        case 8: return SystemColor{P::Active, P::Text, RGB(0, 0, 0)};                     // window text
        case 9: return SystemColor{P::Active, P::HighlightedText, RGB(0, 0, 0)};          // caption text
        case 10: return SystemColor{P::Active, P::Window, RGB(180, 180, 180)};            // active border
        case 11: return SystemColor{P::Active, P::Window, RGB(244, 247, 252)};            // inactive border
        case 12: return SystemColor{P::Active, P::Mid, RGB(171, 171, 171)};               // app workspace
        case 13: return SystemColor{P::Active, P::Highlight, RGB(0, 120, 215)};           // highlight
        case 14: return SystemColor{P::Active, P::HighlightedText, RGB(255, 255, 255)};   // highlight text
        case 15: return SystemColor{P::Active, P::Button, RGB(240, 240, 240)};            // button face
        case 16: return SystemColor{P::Active, P::Dark, RGB(160, 160, 160)};              // button shadow
        case 17: return SystemColor{P::Disabled, P::Text, RGB(109, 109, 109)};            // grey text
        case 18: return SystemColor{P::Active, P::ButtonText, RGB(0, 0, 0)};              // button text
        case 19: return SystemColor{P::Inactive, P::WindowText, RGB(0, 0, 0)};            // inactive caption text
        case 20: return SystemColor{P::Active, P::Light, RGB(255, 255, 255)};             // button highlight
        case 21: return SystemColor{P::Active, P::Shadow, RGB(105, 105, 105)};            // 3D dark shadow
        case 22: return SystemColor{P::Active, P::Midlight, RGB(227, 227, 227)};          // 3D light
        case 23: return SystemColor{P::Active, P::ToolTipText, RGB(0, 0, 0)};             // info text
        case 24: return SystemColor{P::Active, P::ToolTipBase, RGB(255, 255, 225)};       // info background
        case 26: return SystemColor{P::Active, P::Link, RGB(0, 102, 204)};                // hot light
        case 27: return SystemColor{P::Active, P::Highlight, RGB(185, 209, 234)};         // gradient active caption
        case 28: return SystemColor{P::Active, P::Mid, RGB(215, 228, 242)};               // gradient inactive caption
        case 29: return SystemColor{P::Active, P::Highlight, RGB(0, 120, 215)};           // menu highlight
        case 30: return SystemColor{P::Active, P::Window, RGB(240, 240, 240)};            // menu bar
        default: return std::nullopt;
    }
}

}  // namespace

COLORREF ColorToRGB(TColor color) {
    if (color >= 0) return static_cast<COLORREF>(color);
    const int index = color & 0xFF;
    const std::optional<SystemColor> entry = SystemColorEntry(index);
    if (!entry) return 0;
    if (!GuiAvailable()) return entry->fallback;
    return FromQColor(QGuiApplication::palette().color(entry->group, entry->role));
}

// ---- Fonts -----------------------------------------------------------------------------------

namespace {

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const double exact = static_cast<double>(number) * numerator / denominator;
    return static_cast<int>(std::lround(exact));
}

}  // namespace

TFont::TFont() : name_(u"Tahoma"), height_(-11), color_(clWindowText) {}

void TFont::Assign(const TFont& source) {
    if (&source == this || source == *this) return;
    name_ = source.name_;
    height_ = source.height_;
    color_ = source.color_;
    style_ = source.style_;
    charset_ = source.charset_;
    pixelsPerInch_ = source.pixelsPerInch_;
    Changed();
}

void TFont::SetName(const UnicodeString& name) {
    if (name == name_) return;
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, pixelsPerInch_, 72)); }

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}

QFont ToQFont(const TFont& font) {
    QFont q(ToQString(font.Name()));
    q.setStyleStrategy(QFont::PreferDefault);
    const int height = font.Height();
    if (height < 0) {
        q.setPixelSize(-height);
    } else if (height > 0) {
        // A cell height: pick the pixel size whose line height comes closest to it.
        q.setPixelSize(height);
        const int line = QFontMetrics(q).height();
        if (line > 0 && line != height) q.setPixelSize(std::max(1, MulDiv(height, height, line)));
    }
    q.setBold((font.Style() & fsBold) != 0);
    q.setItalic((font.Style() & fsItalic) != 0);
    q.setUnderline((font.Style() & fsUnderline) != 0);
    q.setStrikeOut((font.Style() & fsStrikeOut) != 0);
    return q;
}

// ---- Measuring -------------------------------------------------------------------------------

namespace {

TextMeasureHook& MeasureHook() {
    static TextMeasureHook hook;
    return hook;
}

}  // namespace

void SetTextMeasureHook(TextMeasureHook hook) { MeasureHook() = std::move(hook); }

// ---- Canvas ----------------------------------------------------------------------------------

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

int TCanvas::TextWidth(std::u16string_view text) const {
    if (const TextMeasureHook& hook = MeasureHook()) return hook(font_, text);
    if (text.empty()) return 0;
    if (!GuiAvailable()) {
        // No font system without a GUI application: an estimate of about half the height.
        return static_cast<int>(text.size()) * std::max(1, std::abs(font_.Height()) / 2 + 1);
    }
    return MeasurerFor(font_).Width(text);
}

int TCanvas::TextWidth(std::u16string_view text, std::u16string_view suffix) const {
    if (suffix.empty()) return TextWidth(text);
    if (MeasureHook() || !GuiAvailable()) {
        UnicodeString joined;
        joined.reserve(text.size() + suffix.size());
        joined.append(text).append(suffix);
        return TextWidth(joined);
    }
    return MeasurerFor(font_).Width(text, suffix);
}

TCanvas::TextMeter TCanvas::Meter(std::u16string_view suffix) const {
    const bool direct = !MeasureHook() && GuiAvailable();
    return TextMeter(*this, direct ? &MeasurerFor(font_) : nullptr, suffix);
}

TCanvas::TextMeter::TextMeter(const TCanvas& canvas, FontMeasurer* font, std::u16string_view suffix)
    : canvas_(canvas), suffix_(suffix) {
    // Without a font to add up (a measuring hook, no font system), every text goes through the
    // canvas.
    if (font && font->AddAdvances(suffix, suffixAdvance_)) advances_ = font->Advances();
}

uint32_t TCanvas::TextWidthStamp() const {
    if (MeasureHook() || !GuiAvailable()) return 0;
    return MeasurerFor(font_).Stamp();
}

void TCanvas::Rectangle(const TRect& rect) {
    if (!dc_) return;
    const TRect r = WithinDrawingRange(rect);
    const int left = std::min(r.Left, r.Right), right = std::max(r.Left, r.Right);
    const int top = std::min(r.Top, r.Bottom), bottom = std::max(r.Top, r.Bottom);
    if (right == left || bottom == top) return;
    const QRect area(left, top, right - left, bottom - top);
    if (!dc_->Reaches(area)) return;
    QPainter& p = dc_->Painter();
    if (brush_.Style() == bsSolid && area.width() > 2 && area.height() > 2)
        p.fillRect(area.adjusted(1, 1, -1, -1), ColorToQColor(brush_.Color()));
    // The outline as four pixel-exact bands: columns Left and Right-1, rows Top and Bottom-1.
    const QColor pen = ColorToQColor(pen_.Color());
    p.fillRect(QRect(left, top, area.width(), 1), pen);
    p.fillRect(QRect(left, bottom - 1, area.width(), 1), pen);
    p.fillRect(QRect(left, top, 1, area.height()), pen);
    p.fillRect(QRect(right - 1, top, 1, area.height()), pen);
}

HDC TCanvas::Handle() {
    if (!dc_) return nullptr;
    dc_->SelectFont(font_);
    if (!selected_.valid || selected_.fontColor != font_.Color()) {
        dc_->SetTextColor(ColorToRGB(font_.Color()));
        selected_.fontColor = font_.Color();
    }
    if (!selected_.valid || selected_.brushColor != brush_.Color() || selected_.brushStyle != brush_.Style()) {
        dc_->SetBkColor(ColorToRGB(brush_.Color()));
        dc_->SetOpaque(brush_.Style() == bsSolid);
        selected_.brushColor = brush_.Color();
        selected_.brushStyle = brush_.Style();
    }
    selected_.valid = true;
    return dc_;
}

TRect TCanvas::ClipRect() const { return dc_ ? FromQRect(dc_->Visible()) : TRect{}; }

void TCanvas::BindDevice(DeviceContext* dc) {
    dc_ = dc;
    selected_ = Selected{};
}

void TCanvas::UnbindDevice() {
    dc_ = nullptr;
    selected_ = Selected{};
}

}  // namespace quoril
