/*
 * Converts text between UTF-8 and UTF-16 one code point at a time and fills in message patterns.
 * FromUtf8 reads with DecodeUtf8 and writes with AppendUtf16, while ToUtf8 joins surrogate pairs
 * itself and writes with AppendUtf8. Whatever is malformed has become U+FFFD before it reaches
 * either append helper, so these do not check their argument. The functions share no state.
 */
#include "platform/Types.h"

#include <string>

namespace quoril {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(UnicodeString& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // The 20 bits left are split in two halves: U+1F600 leaves 0xF600, giving D83D and DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

/// Decodes one UTF-8 sequence at text[i]; advances i past it. Malformed input (bad lead byte,
/// truncated or overlong sequence, surrogate or out-of-range value) yields U+FFFD for the first
/// byte only, so that decoding resynchronises on the next byte.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // The smallest value that needs this length; C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // Must come before the loop, which reads the following bytes without a bounds check.
    if (i + static_cast<size_t>(length) > text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Only the lead is passed, since the byte that broke the sequence may start a
            // character: C3 41 gives U+FFFD, then "A".
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<size_t>(length);
    return cp;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            // Passes the low half, which would otherwise come up again as a lone surrogate.
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

UnicodeString FromUtf8(std::string_view text) {
    UnicodeString out;
    // Enough for any input: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) AppendUtf16(out, DecodeUtf8(text, i));
    return out;
}

// Numbers and strings are taken from separate lists, so only the order within each kind matters.
// Inserted text is not searched for placeholders, and surplus arguments are ignored.
UnicodeString FormatMessage(std::u16string_view pattern, std::initializer_list<int64_t> numbers,
                            std::initializer_list<UnicodeString> strings) {
    UnicodeString out;
    out.reserve(pattern.size() + 16);
    auto number = numbers.begin();
    auto string = strings.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        if (c == u'%' && i + 1 < pattern.size()) {
            const char16_t kind = pattern[i + 1];
            if (kind == u'd' && number != numbers.end()) {
                const std::string digits = std::to_string(*number++);
                out.append(digits.begin(), digits.end());
                ++i;
                continue;
            }
            if (kind == u's' && string != strings.end()) {
                out += *string++;
                ++i;
                continue;
            }
            if (kind == u'%') {
                out += u'%';
                ++i;
                continue;
            }
        }
        // Also reached by a "%" at the end, before an unknown letter or with its arguments used
        // up: the placeholder then stays in the text as written.
        out += c;
    }
    return out;
}

}  // namespace quoril
