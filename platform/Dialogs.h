// Message boxes.
#pragma once

#include "platform/Input.h"  // MB_OK
#include "platform/ScrollBar.h"
#include "platform/Types.h"

#include <functional>

namespace quoril {

inline constexpr uint32_t MB_OKCANCEL = 0x01;
inline constexpr uint32_t MB_YESNOCANCEL = 0x03;
inline constexpr uint32_t MB_YESNO = 0x04;
inline constexpr uint32_t MB_ICONERROR = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONWARNING = 0x30;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

/// A modal message box owned by window (may be null), with caption as its title and the MB_*
/// buttons and icon in type; the first button is the default. Returns the ID* of the button
/// pressed (closing the box answers Cancel, or No when there is no Cancel button).
int MessageBoxW(HWND owner, const UnicodeString& text, const UnicodeString& caption, uint32_t type);

/// One message box as asked for, handed to a test hook.
struct MessageBoxCall {
    HWND owner = nullptr;
    UnicodeString text;
    UnicodeString caption;
    uint32_t type = 0;
};
/// Test seam: while set, MessageBoxW shows nothing and returns the hook's answer.
void SetMessageBoxHook(std::function<int(const MessageBoxCall&)> hook);

}  // namespace quoril
