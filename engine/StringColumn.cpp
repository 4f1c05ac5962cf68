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
