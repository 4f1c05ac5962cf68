// Pixel arithmetic that cannot overflow. Sums, differences and products of pixel values are
// formed in 64 bits and limited to the 32-bit range only where they leave it, so every result
// that fits in 32 bits is exactly the plain one and the others are well defined.
#pragma once

#include <algorithm>
#include <cstdint>

namespace quoril {

/// v itself when it fits in 32 bits, else the nearest 32-bit limit.
constexpr int32_t SaturatedPx(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace quoril
