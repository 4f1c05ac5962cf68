#include "platform/Gdi.h"

#include "platform/qt/DeviceContext.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/TextMeasurer.h"

#include <QPolygon>

namespace quoril {

// ---- Device context --------------------------------------------------------------------------

DeviceContext::DeviceContext(QPainter& painter, const QRect& bounds)
    : painter_(painter), bounds_(bounds), visible_(bounds), metrics_(font_) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void DeviceContext::SelectFont(const TFont& font) {
    if (fontKey_ && fontKey_->height == font.Height() && fontKey_->style == font.Style() && fontKey_->name == font.Name())
        return;
    font_ = ToCanvasQFont(font);
    metrics_ = QFontMetrics(font_);
    painter_.setFont(font_);
    fontKey_ = FontKey{font.Name(), font.Height(), font.Style()};
}

void DeviceContext::SetClip(const QRect* clip) {
    if (clip) {
        painter_.setClipRect(*clip, Qt::ReplaceClip);
        visible_ = bounds_ & *clip;
    } else {
        painter_.setClipping(false);
        visible_ = bounds_;
    }
}

// ---- Regions ---------------------------------------------------------------------------------

HRGN CreateRectRgnIndirect(const TRect& r) { return new Region(ToQRect(r)); }

int SelectClipRgn(HDC dc, HRGN region) {
    constexpr int kError = 0, kNullRegion = 1, kSimpleRegion = 2;
    if (!dc) return kError;
    if (!region) {
        dc->SetClip(nullptr);
        return kSimpleRegion;
    }
    const QRect clip = region->Rect();
    dc->SetClip(&clip);
    return clip.isEmpty() ? kNullRegion : kSimpleRegion;
}

bool DeleteObject(HRGN region) {
    if (!region) return false;
    delete region;
    return true;
}

// ---- Text ------------------------------------------------------------------------------------

namespace {

/// The line's left edge for the horizontal alignment flags.
int AlignedLeft(const TRect& rect, int width, uint32_t format) {
    if (format & DT_CENTER) return rect.Left + (rect.Width() - width) / 2;
    if (format & DT_RIGHT) return rect.Right - width;
    return rect.Left;
}

int AlignedTop(const TRect& rect, int height, uint32_t format) {
    if (!(format & DT_SINGLELINE)) return rect.Top;
    if (format & DT_VCENTER) return rect.Top + (rect.Height() - height) / 2;
    if (format & DT_BOTTOM) return rect.Bottom - height;
    return rect.Top;
}

/// The line as drawn: without DT_NOPREFIX an '&' marks the next character (underlined in
/// Windows; here the marker is dropped) and "&&" gives one '&'.
QString VisibleLine(QString line, uint32_t format) {
    if ((format & DT_NOPREFIX) || !line.contains(u'&')) return line;
    QString plain;
    plain.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'&' && i + 1 < line.size()) ++i;
        plain += line[i];
    }
    return plain;
}

}  // namespace

int DrawTextW(HDC dc, const char16_t* text, int length, TRect& rect, uint32_t format) {
    if (!dc || !text) return 0;
    const size_t size = length < 0 ? std::char_traits<char16_t>::length(text) : static_cast<size_t>(length);
    const QFontMetrics& metrics = dc->Metrics();
    const int lineHeight = metrics.height();
    const QRect box = ToQRect(rect);
    // Text never leaves its rectangle; a rectangle outside the visible area costs nothing more.
    if (!(format & DT_CALCRECT) && (box.isEmpty() || !dc->Reaches(box))) return lineHeight;

    QString line = VisibleLine(RawQString({text, size}), format);
    int width = metrics.horizontalAdvance(line);
    if (format & DT_CALCRECT) {
        rect.Right = rect.Left + width;
        rect.Bottom = rect.Top + lineHeight;
        return lineHeight;
    }
    if ((format & DT_END_ELLIPSIS) && width > box.width()) {
        line = metrics.elidedText(line, Qt::ElideRight, box.width());
        width = metrics.horizontalAdvance(line);
    }

    const int x = AlignedLeft(rect, width, format);
    const int y = AlignedTop(rect, lineHeight, format);
    QPainter& p = dc->Painter();
    p.save();
    p.setClipRect(box & dc->Visible(), Qt::ReplaceClip);
    if (dc->Opaque()) p.fillRect(QRect(x, y, width, lineHeight), ToQColor(dc->BkColor()));
    p.setPen(ToQColor(dc->TextColor()));
    p.drawText(QPoint(x, y + metrics.ascent()), line);
    p.restore();
    return lineHeight;
}

// ---- Focus rectangle -------------------------------------------------------------------------

bool DrawFocusRect(HDC dc, const TRect& rect) {
    if (!dc) return false;
    const int left = rect.Left, top = rect.Top, right = rect.Right - 1, bottom = rect.Bottom - 1;
    if (right < left || bottom < top) return true;
    // Every other pixel of the outline, each exactly once, so that a second call restores them.
    QPolygon dots;
    dots.reserve(2 * (right - left + bottom - top) + 4);
    const auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0) dots << QPoint(x, y);
    };
    for (int x = left; x <= right; ++x) dot(x, top);
    if (bottom > top)
        for (int x = left; x <= right; ++x) dot(x, bottom);
    for (int y = top + 1; y < bottom; ++y) dot(left, y);
    if (right > left)
        for (int y = top + 1; y < bottom; ++y) dot(right, y);

    QPainter& p = dc->Painter();
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 0));
    p.drawPoints(dots);
    p.restore();
    return true;
}

// ---- Device colours --------------------------------------------------------------------------

namespace {

struct ColorFailure {
    bool bk = false;
    bool text = false;
};
ColorFailure& Failure() {
    static ColorFailure failure;
    return failure;
}

}  // namespace

void SetDeviceColorFailureForTesting(bool failBk, bool failText) { Failure() = ColorFailure{failBk, failText}; }

COLORREF SetBkColor(HDC dc, COLORREF color) {
    if (!dc || Failure().bk) return CLR_INVALID;
    const COLORREF previous = dc->BkColor();
    dc->SetBkColor(color);
    return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    if (!dc || Failure().text) return CLR_INVALID;
    const COLORREF previous = dc->TextColor();
    dc->SetTextColor(color);
    return previous;
}

}  // namespace quoril
