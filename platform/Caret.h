// The system caret: one per application, owned by one window at a time.
#pragma once

#include "platform/ScrollBar.h"

namespace quoril {

/// Creates the caret for window, replacing any existing one. bitmap 0 gives a solid caret;
/// width 0 gives the system's window-border width (1 pixel). The caret starts hidden.
/// Returns false when it cannot be created (no window).
bool CreateCaret(HWND window, void* bitmap, int width, int height);
bool SetCaretPos(int x, int y);
/// Shows the caret; calling it again while it is visible does no harm.
bool ShowCaret(HWND window);
bool HideCaret(HWND window);
bool DestroyCaret();

/// What the caret looks like now, for tests and diagnostics.
struct CaretState {
    bool exists = false;
    bool visible = false;
    HWND owner = nullptr;
    TRect rect;  // client coordinates of the owner
};
CaretState GetCaretState();

}  // namespace quoril
