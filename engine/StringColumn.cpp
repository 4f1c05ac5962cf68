#include "engine/StringColumn.h"

#include "engine/ListError.h"

#include <algorithm>
#include <new>
#include <string>

namespace quoril {

namespace {

// Garbage below this many characters is never worth a rebuild.
constexpr size_t kGarbageFloor = 256;
// The smallest buffer worth allocating.
constexpr size_t kMinBuffer = 16;

}  // namespace

StringColumn::StringColumn(size_t maxChars) : maxChars_(std::min<size_t>(maxChars, UINT32_MAX)) {}

void StringColumn::Reserve(size_t count, size_t chars) {
    spans_.reserve(spans_.size() + count);
    chars = std::min(chars, maxChars_ - LiveChars());
    if (chars_.capacity() - chars_.size() < chars) Compact(chars);
}

void StringColumn::Append(std::u16string_view s) {
    if (Holds(s)) {
        // The buffer may move below: add a copy.
        const std::u16string copy(s);
        Append(copy);
        return;
    }
    if (s.size() > maxChars_ - LiveChars()) ThrowCapacity();
    if (spans_.size() == spans_.capacity()) spans_.reserve(std::max<size_t>(8, 2 * spans_.capacity()));
    if (chars_.size() + s.size() > std::min(chars_.capacity(), maxChars_)) Compact(s.size());
    // Nothing below allocates: the column changes only once every allocation has succeeded.
    const Span span{static_cast<uint32_t>(chars_.size()), static_cast<uint32_t>(s.size())};
    chars_.insert(chars_.end(), s.begin(), s.end());
    spans_.push_back(span);
}

void StringColumn::Erase(size_t i) {
    const Span gone = spans_[i];
    spans_.erase(spans_.begin() + static_cast<ptrdiff_t>(i));
    if (size_t{gone.Offset} + gone.Length == chars_.size()) {
        chars_.resize(gone.Offset);  // the newest text, as after typing and taking back a tag
    } else {
        garbage_ += gone.Length;
    }
    if (garbage_ < kGarbageFloor || garbage_ <= LiveChars()) return;
    try {
        Compact(0);
    } catch (const std::bad_alloc&) {
        // The string is gone either way; the garbage waits for the next rebuild.
    }
}

void StringColumn::Set(size_t i, std::u16string_view s) {
    Append(s);  // the only step that can fail
    std::swap(spans_[i], spans_.back());
    Erase(spans_.size() - 1);  // the old text: dropped at the end of the buffer, else garbage
}

void StringColumn::EraseMany(std::span<const int32_t> sorted) {
    if (sorted.empty()) return;
    size_t kept = static_cast<size_t>(sorted.front());
    size_t next = 0;  // the next entry of `sorted`
    for (size_t i = kept; i < spans_.size(); ++i) {
        if (next < sorted.size() && i == static_cast<size_t>(sorted[next])) {
            garbage_ += spans_[i].Length;
            ++next;
        } else {
            spans_[kept++] = spans_[i];
        }
    }
    spans_.resize(kept);
    if (spans_.empty()) {
        chars_.clear();
        garbage_ = 0;
        return;
    }
    if (garbage_ < kGarbageFloor || garbage_ <= LiveChars()) return;
    try {
        Compact(0);
    } catch (const std::bad_alloc&) {
        // The strings are gone either way; the garbage waits for the next rebuild.
    }
}

void StringColumn::InsertMany(std::span<const int32_t> sorted, const StringColumn& texts) {
    if (&texts == this) {
        const StringColumn copy = texts;
        InsertMany(sorted, copy);
        return;
    }
    const size_t added = texts.Count();
    if (added == 0) return;
    const size_t chars = texts.LiveChars();
    if (chars > maxChars_ - LiveChars()) ThrowCapacity();
    // Every allocation first: the column changes only once they have all succeeded.
    spans_.reserve(spans_.size() + added);
    if (chars_.size() + chars > std::min(chars_.capacity(), maxChars_)) Compact(chars);
    const size_t before = spans_.size();
    spans_.resize(before + added);
    // From the back: each old span moves up by the number of new ones that go before it.
    size_t from = before;         // the old spans [0, from) have not moved yet
    size_t to = before + added;   // the places [to, end) are filled
    for (size_t k = added; k-- > 0;) {
        const size_t place = static_cast<size_t>(sorted[k]);
        while (to > place + 1) spans_[--to] = spans_[--from];
        const std::u16string_view text = texts.View(k);
        spans_[--to] = Span{static_cast<uint32_t>(chars_.size()), static_cast<uint32_t>(text.size())};
        chars_.insert(chars_.end(), text.begin(), text.end());
    }
}

void StringColumn::Clear() {
    chars_ = std::vector<char16_t>();
    spans_ = std::vector<Span>();
    garbage_ = 0;
}

void StringColumn::Trim() {
    if (chars_.capacity() - chars_.size() > chars_.size() + kMinBuffer) chars_.shrink_to_fit();
    if (spans_.capacity() - spans_.size() > spans_.size() + kMinBuffer) spans_.shrink_to_fit();
}

void StringColumn::Compact(size_t spare) {
    const size_t live = LiveChars();
    // Room to double, as a growing vector would have, but measured from the live text.
    const size_t capacity = std::max({live + spare, std::min(2 * live, maxChars_), kMinBuffer});
    std::vector<char16_t> chars;
    chars.reserve(capacity);  // the only step that can fail
    for (Span& span : spans_) {
        const char16_t* const text = chars_.data() + span.Offset;
        span.Offset = static_cast<uint32_t>(chars.size());
        chars.insert(chars.end(), text, text + span.Length);
    }
    chars_.swap(chars);
    garbage_ = 0;
}

void StringColumn::ThrowCapacity() const {
    throw ListError::Capacity(static_cast<int64_t>(Count()));
}

}  // namespace quoril
