// Keyboard and mouse state, and the system beep.
#pragma once

#include <cstdint>

namespace quoril {

/// State of a key or mouse button as far as the input delivered so far shows: the high bit
/// (a negative value) while it is down.
int16_t GetKeyState(int virtualKey);

inline constexpr uint32_t MB_OK = 0x00000000;
/// Plays the system's default sound.
bool MessageBeep(uint32_t type);
/// How often MessageBeep has run since start-up, for tests.
int BeepCount();

}  // namespace quoril
