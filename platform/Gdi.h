// Device-context operations used while painting: clip regions, text, focus rectangles, colours.
#pragma once

#include "platform/Graphics.h"

namespace quoril {

class Region;
/// A rectangular region made by CreateRectRgnIndirect; freed by DeleteObject.
using HRGN = Region*;

inline constexpr uint32_t DT_LEFT = 0x0000;
inline constexpr uint32_t DT_CENTER = 0x0001;
inline constexpr uint32_t DT_RIGHT = 0x0002;
inline constexpr uint32_t DT_VCENTER = 0x0004;
inline constexpr uint32_t DT_BOTTOM = 0x0008;
inline constexpr uint32_t DT_SINGLELINE = 0x0020;
inline constexpr uint32_t DT_CALCRECT = 0x0400;
inline constexpr uint32_t DT_NOPREFIX = 0x0800;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;

/// Returned by SetBkColor and SetTextColor when the call fails.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

HRGN CreateRectRgnIndirect(const TRect& r);
/// Makes a copy of the region the clip of dc; a null region removes the clip.
int SelectClipRgn(HDC dc, HRGN region);
bool DeleteObject(HRGN region);

/// Draws text (length -1: up to its terminating zero) in the rectangle with DT_* flags.
/// Returns the height of the text drawn.
int DrawTextW(HDC dc, const char16_t* text, int length, TRect& rect, uint32_t format);
/// Draws the dotted focus rectangle by inverting pixels; drawing it twice restores them.
bool DrawFocusRect(HDC dc, const TRect& rect);
/// Previous colour, or CLR_INVALID on failure.
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF SetTextColor(HDC dc, COLORREF color);

/// Test seam: while set, SetBkColor / SetTextColor fail and return CLR_INVALID.
void SetDeviceColorFailureForTesting(bool failBk, bool failText);

}  // namespace quoril
