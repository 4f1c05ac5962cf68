// Measuring text for the layout, without a window: the owner answers from its font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quoril {

/// The width of text in one font, in pixels.
class TextMeasure {
public:
    /// Width of text in the font.
    virtual int32_t Width(std::u16string_view text) const = 0;
    /// Names the way Width measures right now: while it stays the same nonzero value, equal
    /// texts measure equal, so their widths may be kept. 0: no width may be kept (every text is
    /// to be measured again each time).
    virtual uint32_t Stamp() const = 0;

    /// Width of text followed directly by suffix, as Width of the joined text.
    virtual int32_t Width(std::u16string_view text, std::u16string_view suffix) const {
        std::u16string joined;
        joined.reserve(text.size() + suffix.size());
        joined.append(text).append(suffix);
        return Width(joined);
    }
    /// out[i] = Width(texts[i], suffix) for every i (out is as long as texts): measures that
    /// know a faster way for many texts in a row take it.
    virtual void Widths(std::span<const std::u16string_view> texts, std::u16string_view suffix,
                        std::span<int32_t> out) const {
        for (size_t i = 0; i < texts.size(); ++i) out[i] = Width(texts[i], suffix);
    }

protected:
    ~TextMeasure() = default;
};

}  // namespace quoril
