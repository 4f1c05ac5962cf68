// The right-to-left layout of one window: its control works in left-to-right client
// coordinates, and the window shows them mirrored across its width. Pixel column c of the
// control is column width - 1 - c of the widget, rectangle columns [l, r) are [width - r,
// width - l). The mapping is its own inverse, so the same calls take a point or rectangle either
// way. Private to the platform layer.
#pragma once

#include "engine/PixelMath.h"

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace quoril {

class Mirror {
public:
    /// No mirroring: every coordinate stays as it is.
    Mirror() = default;
    /// Mirroring across a window width pixels wide.
    static Mirror Across(int width) { return Mirror(width); }

    bool On() const { return on_; }

    int Column(int x) const { return on_ ? SaturatedPx(int64_t{width_} - 1 - x) : x; }
    QPoint Point(const QPoint& p) const { return on_ ? QPoint(Column(p.x()), p.y()) : p; }
    /// An empty rectangle stays empty; a rectangle reaching past the int range is cut at it.
    QRect Rect(const QRect& r) const {
        if (!on_) return r;
        return QRect(QPoint(Column(r.right()), r.top()), QPoint(Column(r.left()), r.bottom()));
    }
    QRegion Region(const QRegion& region) const {
        if (!on_) return region;
        QRegion mirrored;
        for (const QRect& r : region) mirrored += Rect(r);
        return mirrored;
    }
    QPolygon Points(QPolygon points) const {
        if (on_)
            for (QPoint& p : points) p.setX(Column(p.x()));
        return points;
    }
    /// The left edge of the span [left, left + width) as the window shows it (or, the other
    /// way, as the control sees it), in 64 bits: bounds near the int range stay exact.
    int64_t SpanLeft(int64_t left, int64_t width) const { return on_ ? int64_t{width_} - left - width : left; }
    /// A horizontal shift as the window shows it.
    int Shift(int dx) const { return on_ ? (dx == INT_MIN ? INT_MAX : -dx) : dx; }

private:
    explicit Mirror(int width) : on_(true), width_(width) {}

    bool on_ = false;
    int width_ = 0;
};

}  // namespace quoril
