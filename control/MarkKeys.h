// The control's virtual keys and shift state in the terms of the engine's focus mark.
#pragma once

#include "engine/TagFocus.h"
#include "platform/Controls.h"
#include "platform/Messages.h"

#include <cstdint>

namespace quoril {

/// The mark's key for a virtual key code; Other for every key the mark does not use.
constexpr Key MarkKeyOf(uint16_t vk) {
    switch (vk) {
        case VK_LEFT: return Key::Left;
        case VK_RIGHT: return Key::Right;
        case VK_HOME: return Key::Home;
        case VK_END: return Key::End;
        case VK_DELETE: return Key::Delete;
        case VK_BACK: return Key::Backspace;
        case VK_RETURN: return Key::Enter;
        case VK_SPACE: return Key::Space;
        case 0x5D: return Key::Menu;  // VK_APPS
        case VK_F1 + 9: return Key::F10;
        case VK_ESCAPE: return Key::Escape;
        default: return Key::Other;
    }
}

/// The modifier keys of a shift state; mouse buttons and double clicks are no modifiers.
constexpr KeyModifiers KeyModifiersOf(TShiftState shift) {
    return static_cast<KeyModifiers>(((shift & ssShift) ? ShiftModifier : 0) | ((shift & ssAlt) ? AltModifier : 0) |
                                     ((shift & ssCtrl) ? ControlModifier : 0));
}

}  // namespace quoril
