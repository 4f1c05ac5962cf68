#include "platform/Gdi.h"

#include "platform/qt/DeviceContext.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/TextMeasurer.h"

#include <QPolygon>

#include <algorithm>
#include <climits>

namespace quoril {

// ---- Device context --------------------------------------------------------------------------

DeviceContext::DeviceContext(QPainter& painter, const QRect& bounds, Mirror mirror)
    : painter_(painter), mirror_(mirror), bounds_(mirror.Rect(bounds)), visible_(bounds_), metrics_(QFont()) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // The painter would take the direction of the widget, which a host may have set apart from
    // the control's layout: text reads in the control's direction.
    painter_.setLayoutDirection(mirror.On() ? Qt::RightToLeft : Qt::LeftToRight);
}

void DeviceContext::SelectFont(const TFont& font) {
    // The canvas measures in the same font: its measurer already holds the Qt font and metrics.
    const FontMeasurer& measurer = MeasurerFor(font);
    if (measurer.Stamp() == fontStamp_) return;
    metrics_ = measurer.Metrics();
    painter_.setFont(measurer.Font());
    fontStamp_ = measurer.Stamp();
}

void DeviceContext::SetClip(const QRect* clip) {
    if (clip) {
        painter_.setClipRect(ToDevice(*clip), Qt::ReplaceClip);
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
    const TRect area = WithinDrawingRange(rect);
    const QRect box = ToQRect(area);
    // Text never leaves its rectangle; a rectangle outside the visible area costs nothing more.
    if (!(format & DT_CALCRECT) && (box.isEmpty() || !dc->Reaches(box))) return lineHeight;

    QString line = VisibleLine(RawQString({text, size}), format);
    int width = metrics.horizontalAdvance(line);
    if (format & DT_CALCRECT) {
        rect.Right = static_cast<int>(std::min<int64_t>(int64_t{rect.Left} + width, INT_MAX));
        rect.Bottom = static_cast<int>(std::min<int64_t>(int64_t{rect.Top} + lineHeight, INT_MAX));
        return lineHeight;
    }
    if ((format & DT_END_ELLIPSIS) && width > box.width()) {
        line = metrics.elidedText(line, Qt::ElideRight, box.width());
        width = metrics.horizontalAdvance(line);
    }

    // Mirrored, the line lands at the leading edge of its rectangle, where a right-to-left
    // paragraph starts; its glyphs are drawn as they are.
    const QRect lineRect = dc->ToDevice(
        QRect(AlignedLeft(area, width, format), AlignedTop(area, lineHeight, format), width, lineHeight));
    QPainter& p = dc->Painter();
    p.save();
    p.setClipRect(dc->ToDevice(box & dc->Visible()), Qt::ReplaceClip);
    if (dc->Opaque()) p.fillRect(lineRect, ToQColor(dc->BkColor()));
    p.setPen(ToQColor(dc->TextColor()));
    p.drawText(QPoint(lineRect.x(), lineRect.y() + metrics.ascent()), line);
    p.restore();
    return lineHeight;
}

// ---- Focus rectangle -------------------------------------------------------------------------

bool DrawFocusRect(HDC dc, const TRect& rect) {
    if (!dc) return false;
    const TRect r = WithinDrawingRange(rect);
    const int left = r.Left, top = r.Top, right = r.Right - 1, bottom = r.Bottom - 1;
    if (right < left || bottom < top) return true;
    // Every other pixel of the outline, each exactly once, so that a second call restores them.
    // Only the dots in the visible area are made: a huge rectangle costs no more than the device.
    const QRect visible = dc->Visible();
    const int fromX = std::max(left, visible.left()), toX = std::min(right, visible.right());
    const int fromY = std::max(top + 1, visible.top()), toY = std::min(bottom - 1, visible.bottom());
    const auto onRow = [&](int y) { return y >= visible.top() && y <= visible.bottom(); };
    const auto onColumn = [&](int x) { return x >= visible.left() && x <= visible.right(); };
    QPolygon dots;
    dots.reserve(2 * std::max(0, toX - fromX + 1) + 2 * std::max(0, toY - fromY + 1));
    const auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0) dots << QPoint(x, y);
    };
    if (onRow(top))
        for (int x = fromX; x <= toX; ++x) dot(x, top);
    if (bottom > top && onRow(bottom))
        for (int x = fromX; x <= toX; ++x) dot(x, bottom);
    if (onColumn(left))
        for (int y = fromY; y <= toY; ++y) dot(left, y);
    if (right > left && onColumn(right))
        for (int y = fromY; y <= toY; ++y) dot(right, y);

    QPainter& p = dc->Painter();
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 0));
    // The dots are chosen in client columns, so that a mirrored rectangle is the mirror image.
    p.drawPoints(dc->ToDevice(dots));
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
