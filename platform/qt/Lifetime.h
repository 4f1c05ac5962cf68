// Tearing the platform's windows down before the Qt application goes away. Private to the
// platform layer.
#pragma once

namespace quoril {

/// Arranges (once per Qt application) that the application's forms are freed and every
/// remaining control's widget deleted while Qt still exists.
void EnsureWindowCleanup();

}  // namespace quoril
