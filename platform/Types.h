// Basic value types shared by every part of the platform layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quoril {

/// UTF-16 text, the string type of every API of this layer.
using UnicodeString = std::u16string;
/// One UTF-16 code unit, the unit a key handler receives.
using WideChar = char16_t;

/// Rectangle in pixels; Right and Bottom lie just outside the area.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

/// UTF-8 <-> UTF-16 conversion. Invalid input is replaced by U+FFFD, never dropped silently.
std::string ToUtf8(std::u16string_view text);
UnicodeString FromUtf8(std::string_view text);

/// "%d" and "%s" formatting for the platform's error messages: each "%d" takes the next integer
/// argument, each "%s" the next string argument, in order of appearance.
UnicodeString FormatMessage(std::u16string_view pattern, std::initializer_list<int64_t> numbers,
                            std::initializer_list<UnicodeString> strings = {});

}  // namespace quoril
