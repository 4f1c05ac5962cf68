// The boundary between a window message's handling and the event loop.
#pragma once

#include <functional>

namespace quoril {

/// Runs fn; an exception escaping it goes to Application->HandleException. The platform wraps
/// every delivery of a window message in this so that no exception reaches Qt's event loop.
/// The application object (platform/Application.cpp) carries it out.
void GuardMessage(const std::function<void()>& fn) noexcept;

}  // namespace quoril
