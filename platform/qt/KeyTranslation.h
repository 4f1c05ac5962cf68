// Qt key events as Win32 keyboard input: the virtual-key code of WM_KEYDOWN and the UTF-16
// units of the WM_CHAR messages the key produces. Private to the platform layer.
#pragma once

#include <QKeyEvent>

#include <cstdint>
#include <string>

namespace quoril {

/// The virtual-key code, or 0 for a key without one.
uint16_t VirtualKeyOf(const QKeyEvent& event);
/// The characters the key types: Ctrl+letter 1..26, Enter 13, Escape 27, Backspace 8, printable
/// text as the event gives it; none for Tab, navigation and function keys, Alt combinations.
std::u16string CharactersOf(const QKeyEvent& event);
/// True for Tab and Backtab, which stay with Qt's focus navigation.
bool IsFocusNavigationKey(const QKeyEvent& event);

}  // namespace quoril
