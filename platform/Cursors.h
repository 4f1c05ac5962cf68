// Cursor identifiers of controls and the system cursors they stand for.
#pragma once

#include <cstdint>

namespace quoril {

/// Cursor identifiers: 0 is the control's default, negative values the standard cursors.
using TCursor = int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crHandPoint = -21;

/// An opaque system cursor, as LoadCursorW returns it.
using HCURSOR = intptr_t;
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_HAND = 32649;
/// The system cursor with the given IDC_* identifier (instance must be 0).
HCURSOR LoadCursorW(void* instance, int id);

}  // namespace quoril
