// A compact column of UTF-16 strings for lists that hold many short texts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace quoril {

/// Takes element `from` out of v and inserts it at `to` of the shortened vector (both indexes
/// below v.size()); the elements between shift by one.
template <class T>
void MoveElement(std::vector<T>& v, size_t from, size_t to) {
    const auto first = v.begin();
    const auto f = static_cast<std::ptrdiff_t>(from), t = static_cast<std::ptrdiff_t>(to);
    if (from < to) {
        std::rotate(first + f, first + f + 1, first + t + 1);
    } else if (to < from) {
        std::rotate(first + t, first + f, first + f + 1);
    }
}

/// An ordered sequence of UTF-16 strings whose characters all live in one shared buffer.
///
/// Each string costs 8 bytes beside its characters (where a string object of its own costs 32
/// bytes and, past a handful of characters, a heap block), so a list of many short texts takes
/// little more memory than its text. Strings are read as views into the shared buffer; a view
/// stays valid until the column next changes.
///
/// Removing a string leaves its characters behind as garbage, except at the end of the buffer,
/// where they are dropped at once. Once the garbage outweighs the live text, the buffer is
/// rebuilt in list order, so memory stays within about twice the text and the rebuilds cost
/// constant time per removed character on average.
///
/// The buffer holds at most MaxChars() characters (2^32 - 1 by default): adding past that
/// raises ListError "List capacity out of bounds (%d)" with the column's count, and
/// leaves the column unchanged. Every operation either succeeds or changes nothing.
class StringColumn {
public:
    StringColumn() = default;
    /// A column whose buffer holds at most maxChars characters (at most 2^32 - 1).
    explicit StringColumn(size_t maxChars);

    size_t Count() const { return spans_.size(); }
    bool Empty() const { return spans_.empty(); }
    /// String i (i < Count()), valid until the column next changes.
    std::u16string_view View(size_t i) const {
        const Span s = spans_[i];
        return {chars_.data() + s.Offset, s.Length};
    }
    /// Characters of all strings together.
    size_t LiveChars() const { return chars_.size() - garbage_; }
    /// Characters the buffer holds, the garbage of removed strings included.
    size_t BufferChars() const { return chars_.size(); }
    size_t MaxChars() const { return maxChars_; }

    /// Makes room for `count` more strings of `chars` characters in all.
    void Reserve(size_t count, size_t chars);
    /// Adds s at the end. s may be a view into this column.
    void Append(std::u16string_view s);
    /// Adds `count` strings at the end, the i-th being text(i), a view outside this column:
    /// all of them, or none when they would not fit. One check and one allocation for them all,
    /// where a list is filled from another kind of container.
    template <typename TextAt>
    void AppendEach(size_t count, TextAt text) {
        size_t chars = 0;
        for (size_t i = 0; i < count; ++i) chars += text(i).size();
        if (chars > maxChars_ - LiveChars()) ThrowCapacity();
        Reserve(count, chars);
        // Sized once and written through pointers: a growing insert per string would cost
        // several times the copy of its few characters.
        size_t at = chars_.size();
        size_t span = spans_.size();
        chars_.resize(at + chars);
        spans_.resize(span + count);
        char16_t* const out = chars_.data();
        for (size_t i = 0; i < count; ++i, ++span) {
            const std::u16string_view s = text(i);
            std::copy_n(s.data(), s.size(), out + at);
            spans_[span] = Span{static_cast<uint32_t>(at), static_cast<uint32_t>(s.size())};
            at += s.size();
        }
    }
    /// Removes string i (i < Count()); later strings move up.
    void Erase(size_t i);
    /// Takes string `from` out and inserts it at `to` of the shortened column (both < Count()).
    void Move(size_t from, size_t to) { MoveElement(spans_, from, to); }
    /// Makes string i (i < Count()) s; s may be a view into this column. Its old characters
    /// become garbage, as a removed string's do.
    void Set(size_t i, std::u16string_view s);
    /// Removes the strings at `sorted` (ascending, distinct, each below Count()); the others keep
    /// their order. Costs the strings from the first removed one on.
    void EraseMany(std::span<const int32_t> sorted);
    /// Inserts the strings of `texts`, string k so that it ends at index sorted[k] (ascending,
    /// distinct, each below Count() + texts.Count(), one for each string of texts); the strings
    /// already here keep their order. `texts` may be this column. Costs the strings from the
    /// first new index on, and the new characters.
    void InsertMany(std::span<const int32_t> sorted, const StringColumn& texts);
    /// Removes every string and gives the memory back.
    void Clear();
    /// Gives back buffer room beyond what the strings need when it exceeds half of it.
    void Trim();

private:
    struct Span {
        uint32_t Offset = 0;
        uint32_t Length = 0;
    };
    bool Holds(std::u16string_view s) const {
        const std::less<const char16_t*> before;
        const char16_t* const begin = chars_.data();
        return !s.empty() && !before(s.data(), begin) && before(s.data(), begin + chars_.size());
    }
    // Rebuilds the buffer in list order without garbage, with room for `spare` more characters.
    void Compact(size_t spare);
    [[noreturn]] void ThrowCapacity() const;

    std::vector<char16_t> chars_;
    std::vector<Span> spans_;
    size_t garbage_ = 0;  // characters in chars_ that no span refers to
    size_t maxChars_ = UINT32_MAX;
};

}  // namespace quoril
