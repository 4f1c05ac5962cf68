#include "engine/DelimitedText.h"

namespace quoril {

namespace {

bool NeedsQuotes(std::u16string_view text, char16_t delimiter, char16_t quote, bool strict) {
    // Only what comes before a NUL counts: reading the text back stops there anyway.
    for (const char16_t c : text) {
        if (c == u'\0') return false;
        if (c == delimiter || c == quote || (!strict && c <= 0x20)) return true;
    }
    return false;
}

}  // namespace

std::u16string JoinDelimited(const StringColumn& texts, char16_t delimiter, char16_t quote, bool strict) {
    const size_t count = texts.Count();
    if (count == 1 && texts.View(0).empty()) return std::u16string(2, quote);

    // Room for every text quoted; doubled quotation marks inside may still grow it.
    std::u16string joined;
    joined.reserve(texts.LiveChars() + 3 * count);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) joined.push_back(delimiter);
        const std::u16string_view text = texts.View(i);
        if (!NeedsQuotes(text, delimiter, quote, strict)) {
            joined.append(text);
            continue;
        }
        joined.push_back(quote);
        const char16_t* run = text.data();
        const char16_t* const end = run + text.size();
        for (const char16_t* p = run; p != end; ++p) {
            if (*p != quote) continue;
            joined.append(run, p + 1);
            joined.push_back(quote);
            run = p + 1;
        }
        joined.append(run, end);
        joined.push_back(quote);
    }
    return joined;
}

}  // namespace quoril
