// The device context behind HDC: a QPainter on a widget for one paint, with the GDI state the
// platform's drawing calls work with (selected font, text and background colours, background
// mode, clip). Private to the platform layer.
//
// The drawing calls work in the control's client coordinates. In a window laid out right to
// left those are mirrored onto the widget: the calls draw through ToDevice, and text keeps its
// glyphs unmirrored, laid out as a right-to-left paragraph.
#pragma once

#include "platform/Graphics.h"
#include "platform/qt/Mirror.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace quoril {

/// A rectangular region as made by CreateRectRgnIndirect.
class Region {
public:
    explicit Region(const QRect& rect) : rect_(rect) {}
    const QRect& Rect() const { return rect_; }

private:
    QRect rect_;
};

class DeviceContext {
public:
    /// bounds: the area the paint may reach (the invalid region's bounding rectangle), in the
    /// widget's coordinates; mirror: how client coordinates map onto the widget.
    DeviceContext(QPainter& painter, const QRect& bounds, Mirror mirror = {});

    QPainter& Painter() { return painter_; }

    /// Selects the font; does nothing when the same face, size and style are selected already.
    void SelectFont(const TFont& font);
    const QFontMetrics& Metrics() const { return metrics_; }

    COLORREF TextColor() const { return textColor_; }
    void SetTextColor(COLORREF c) { textColor_ = c; }
    COLORREF BkColor() const { return bkColor_; }
    void SetBkColor(COLORREF c) { bkColor_ = c; }
    bool Opaque() const { return opaque_; }
    void SetOpaque(bool opaque) { opaque_ = opaque; }

    /// Sets (or with null removes) the clip rectangle, in client coordinates.
    void SetClip(const QRect* clip);
    /// The area drawing can reach now, in client coordinates: the paint bounds and the clip.
    const QRect& Visible() const { return visible_; }
    bool Reaches(const QRect& r) const { return visible_.intersects(r); }

    /// Where the painter draws what lies at client coordinates r (or p).
    QRect ToDevice(const QRect& r) const { return mirror_.Rect(r); }
    QPolygon ToDevice(const QPolygon& p) const { return mirror_.Points(p); }

private:
    QPainter& painter_;
    Mirror mirror_;
    QRect bounds_;
    QRect visible_;
    QFontMetrics metrics_;
    uint32_t fontStamp_ = 0;  // the selected font's measurer; 0 before any font is selected
    COLORREF textColor_ = 0;
    COLORREF bkColor_ = 0xFFFFFF;
    bool opaque_ = true;
};

}  // namespace quoril
