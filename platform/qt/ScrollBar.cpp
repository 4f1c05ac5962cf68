// The scroll bar functions of platform/ScrollBar.h on Qt: a window's bar is its binding's
// VerticalScrollBar, and scrolling moves the pixels its widget shows.
#include "platform/ScrollBar.h"

#include "platform/Controls.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/VerticalScrollBar.h"
#include "platform/qt/WindowBinding.h"

#include <QRegion>

#include <algorithm>

namespace quoril {

namespace {

VerticalScrollBar* BarOf(HWND window, int bar) {
    if (!window || bar != SB_VERT) return nullptr;
    WindowBinding* binding = window->Binding();
    return binding ? &binding->VScroll() : nullptr;
}

}  // namespace

int SetScrollInfo(HWND window, int bar, const SCROLLINFO& info, bool /*redraw*/) {
    VerticalScrollBar* scroll = BarOf(window, bar);
    return scroll ? scroll->Set(info) : 0;
}

bool GetScrollInfo(HWND window, int bar, SCROLLINFO& info) {
    VerticalScrollBar* scroll = BarOf(window, bar);
    if (!scroll) return false;
    scroll->Get(info);
    return true;
}

namespace {

/// The part of area that still shows pixels after they moved by (dx, dy), formed in 64 bits.
QRect StillCovered(const QRect& area, int dx, int dy) {
    const int64_t left = std::max<int64_t>(area.left(), int64_t{area.left()} + dx);
    const int64_t right = std::min<int64_t>(area.right(), int64_t{area.right()} + dx);
    const int64_t top = std::max<int64_t>(area.top(), int64_t{area.top()} + dy);
    const int64_t bottom = std::min<int64_t>(area.bottom(), int64_t{area.bottom()} + dy);
    if (left > right || top > bottom) return QRect();
    return QRect(QPoint(static_cast<int>(left), static_cast<int>(top)),
                 QPoint(static_cast<int>(right), static_cast<int>(bottom)));
}

}  // namespace

int ScrollWindowEx(HWND window, int dx, int dy, const TRect* scroll, const TRect* clip, void* /*updateRegion*/,
                   TRect* updateRect, uint32_t flags) {
    constexpr int kError = 0, kNullRegion = 1, kSimpleRegion = 2;
    WindowBinding* binding = window ? window->Binding() : nullptr;
    QWidget* widget = binding ? binding->Widget() : nullptr;
    if (!widget) return kError;

    const TRect client = window->ClientRect();
    const QRect clientRect = ToQRect(client);
    const QRect source = scroll ? ToQRect(*scroll) & clientRect : clientRect;
    const QRect limit = clip ? ToQRect(*clip) & clientRect : clientRect;
    const QRect area = source & limit;
    if (area.isEmpty()) return kNullRegion;

    // The pixels move inside `area`; what they leave behind is the uncovered part. A shift as
    // large as the area (up to the int range) leaves nothing covered and moves no pixel.
    const QRect covered = StillCovered(area, dx, dy);
    const QRegion uncovered = QRegion(area) - QRegion(covered);
    if ((dx != 0 || dy != 0) && !covered.isEmpty()) binding->ScrollPixels(dx, dy, area);
    if (flags & SW_INVALIDATE) binding->InvalidateRegion(uncovered);
    if (updateRect) *updateRect = FromQRect(uncovered.boundingRect());
    return uncovered.isEmpty() ? kNullRegion : kSimpleRegion;
}

}  // namespace quoril
