// What the engine's tests need besides the engine: a tag list filled from comma-separated text,
// UTF-8 for names and messages, and changes told in short.
#pragma once

#include "engine/TagList.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace quoril::testing_support {

inline std::string ToUtf8(std::u16string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

/// The list's entries joined by `separator`: "a|b|c".
inline std::string Joined(const TagList& list, std::string_view separator = "|") {
    std::string out;
    for (int32_t i = 0; i < list.Count(); ++i) out += (i ? std::string(separator) : "") + ToUtf8(list.View(i));
    return out;
}

/// ASCII names only: the tests' tag names.
inline std::u16string FromUtf8(std::string_view s) { return std::u16string(s.begin(), s.end()); }

/// Changes as "A2 D0 M1>3 N4 R" (Added, Deleted, Moved, reNamed at an index; Replaced).
inline std::string ChangesOf(const std::vector<ListChange>& changes) {
    std::string out;
    for (const ListChange& c : changes) {
        if (!out.empty()) out += ' ';
        switch (c.kind) {
            case ListChange::Kind::Added: out += "A" + std::to_string(c.Index); break;
            case ListChange::Kind::Deleted: out += "D" + std::to_string(c.Index); break;
            case ListChange::Kind::Moved: out += "M" + std::to_string(c.Index) + ">" + std::to_string(c.To); break;
            case ListChange::Kind::Replaced: out += "R"; break;
            case ListChange::Kind::Renamed: out += "N" + std::to_string(c.Index); break;
        }
    }
    return out;
}

/// A tag list that the tests fill as they would fill a string list.
class TestTags : public TagList {
public:
    /// Every entry replaced, in one change, by the items of a text split at commas (no quoting,
    /// no blanks skipped); an empty text gives no entry.
    void SetDelimitedText(std::u16string_view text) {
        StringColumn texts;
        for (size_t start = 0; !text.empty() && start <= text.size();) {
            const size_t end = std::min(text.find(u',', start), text.size());
            texts.Append(text.substr(start, end - start));
            start = end + 1;
        }
        Replace(std::move(texts));
    }
    std::u16string Strings(int32_t index) const { return std::u16string(View(index)); }
};

}  // namespace quoril::testing_support
