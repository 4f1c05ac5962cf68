// The colours and the canvas of platform/Graphics.h on Qt: system colours come from the
// application's palette, text is measured with Qt's fonts and drawn on a device context.
#include "platform/Graphics.h"

#include "platform/qt/DeviceContext.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/TextMeasurer.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace quoril {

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
    const QRect client(left, top, right - left, bottom - top);
    if (!dc_->Reaches(client)) return;
    // The outline is symmetric: the rectangle is drawn where the device shows it.
    const QRect area = dc_->ToDevice(client);
    QPainter& p = dc_->Painter();
    if (brush_.Style() == bsSolid && area.width() > 2 && area.height() > 2)
        p.fillRect(area.adjusted(1, 1, -1, -1), ColorToQColor(brush_.Color()));
    // The outline as four pixel-exact bands: columns Left and Right-1, rows Top and Bottom-1.
    const QColor pen = ColorToQColor(pen_.Color());
    p.fillRect(QRect(area.left(), area.top(), area.width(), 1), pen);
    p.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), pen);
    p.fillRect(QRect(area.left(), area.top(), 1, area.height()), pen);
    p.fillRect(QRect(area.right(), area.top(), 1, area.height()), pen);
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
