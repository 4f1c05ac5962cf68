// The window's vertical scroll bar and window scrolling.
#pragma once

#include "platform/Messages.h"
#include "platform/Types.h"

namespace quoril {

class TWinControl;
/// A window handle: the windowed control itself, once its window exists.
using HWND = TWinControl*;

inline constexpr uint32_t SIF_RANGE = 0x0001;
inline constexpr uint32_t SIF_PAGE = 0x0002;
inline constexpr uint32_t SIF_POS = 0x0004;
inline constexpr uint32_t SIF_DISABLENOSCROLL = 0x0008;
inline constexpr uint32_t SIF_TRACKPOS = 0x0010;
inline constexpr uint32_t SIF_ALL = 0x0017;
inline constexpr uint32_t SW_SCROLLCHILDREN = 0x0001;
inline constexpr uint32_t SW_INVALIDATE = 0x0002;
inline constexpr uint32_t SW_ERASE = 0x0004;

struct SCROLLINFO {
    uint32_t cbSize = 0;
    uint32_t fMask = 0;
    int32_t nMin = 0;
    int32_t nMax = 0;
    uint32_t nPage = 0;
    int32_t nPos = 0;
    int32_t nTrackPos = 0;
};

/// Sets the fields fMask selects. The page is limited to the range's length + 1 and the
/// position to nMin .. max(nMin, nMax - nPage + 1) (a page of 0 counts as 1). The bar of a window with WS_VSCROLL is shown
/// while the range is longer than the page and hidden otherwise; a change of the client size
/// this causes reaches the window as WM_SIZE before the call returns. Returns the position.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO& info, bool redraw);
/// Fills the fields fMask selects with the bar's current values (nTrackPos: the thumb position
/// while the user drags it, else nPos).
bool GetScrollInfo(HWND window, int bar, SCROLLINFO& info);

/// Moves the drawn pixels inside scroll (clipped to clip) by (dx, dy) without moving child
/// windows; with SW_INVALIDATE the uncovered area is invalidated. Null rectangles mean the whole
/// client area.
int ScrollWindowEx(HWND window, int dx, int dy, const TRect* scroll, const TRect* clip,
                   void* updateRegion, TRect* updateRect, uint32_t flags);

}  // namespace quoril
