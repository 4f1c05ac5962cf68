#include "engine/TagList.h"

#include "engine/Compare.h"

#include <algorithm>

namespace quoril {

namespace {

/// The first index from `from` on whose digest is `wanted` or not computed yet (0), or count.
/// Looks at blocks of digests at a time: most searches compare every digest and find nothing.
size_t NextCandidate(const uint32_t* digests, size_t from, size_t count, uint32_t wanted) {
    constexpr size_t kBlock = 16;
    size_t i = from;
    for (; i + kBlock <= count; i += kBlock) {
        bool any = false;
        for (size_t k = 0; k < kBlock; ++k) any |= (digests[i + k] == wanted) | (digests[i + k] == 0);
        if (any) break;
    }
    for (; i < count; ++i)
        if (digests[i] == wanted || digests[i] == 0) return i;
    return count;
}

/// Makes room for one more element, growing geometrically as push_back does.
template <class T>
void ReserveOneMore(std::vector<T>& v) {
    if (v.size() == v.capacity()) v.reserve(std::max<size_t>(8, 2 * v.capacity()));
}

}  // namespace

int32_t TagList::Add(std::u16string_view s) {
    ReserveOneMore(digests_);
    texts_.Append(s);  // the last step that can fail: the columns stay in step
    digests_.push_back(0);
    const int32_t index = Count() - 1;
    Changed({ListChange::Kind::Added, index, index});
    return index;
}

void TagList::Insert(int32_t index, std::u16string_view s) {
    if (index != Count()) CheckIndex(index);
    ReserveOneMore(digests_);
    texts_.Append(s);  // the last step that can fail: the columns stay in step
    texts_.Move(texts_.Count() - 1, static_cast<size_t>(index));
    digests_.insert(digests_.begin() + index, 0);
    Changed({ListChange::Kind::Added, index, index});
}

void TagList::Delete(int32_t index) {
    CheckIndex(index);
    texts_.Erase(static_cast<size_t>(index));
    digests_.erase(digests_.begin() + index);
    Changed({ListChange::Kind::Deleted, index, index});
}

void TagList::Move(int32_t from, int32_t to) {
    CheckIndex(from);
    CheckIndex(to);
    if (from == to) return;
    const auto f = static_cast<size_t>(from), t = static_cast<size_t>(to);
    texts_.Move(f, t);
    MoveElement(digests_, f, t);
    Changed({ListChange::Kind::Moved, from, to});
}

void TagList::Clear() {
    if (texts_.Empty()) return;
    texts_.Clear();
    digests_ = std::vector<uint32_t>();
    Changed({ListChange::Kind::Replaced});
}

void TagList::Assign(const TagList& source) {
    // Copied before anything changes, so that assigning a list to itself keeps its entries.
    StringColumn texts = source.texts_;
    std::vector<uint32_t> digests = source.digests_;  // the same texts: the same digests
    texts_ = std::move(texts);
    digests_ = std::move(digests);
    Changed({ListChange::Kind::Replaced});
}

void TagList::Replace(StringColumn texts) {
    std::vector<uint32_t> digests(texts.Count());
    texts_ = std::move(texts);
    digests_ = std::move(digests);
    Changed({ListChange::Kind::Replaced});
}

int32_t TagList::IndexOf(std::u16string_view s) const {
    const uint32_t wanted = SameTextLocaleDigest(s);
    uint32_t* const digests = digests_.data();
    const size_t count = texts_.Count();
    for (size_t i = NextCandidate(digests, 0, count, wanted); i < count; i = NextCandidate(digests, i + 1, count, wanted)) {
        if (digests[i] == 0) digests[i] = SameTextLocaleDigest(texts_.View(i));
        if (digests[i] == wanted && SameTextLocale(texts_.View(i), s)) return static_cast<int32_t>(i);
    }
    return -1;
}

void TagList::EndUpdate() {
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0 && onChange_) onChange_();
}

void TagList::Changed(ListChange change) {
    change.Revision = ++revision_;
    const bool appended = change.kind == ListChange::Kind::Added && change.Index == Count() - 1;
    if (!appended) lastRewrite_ = revision_;
    lastChange_ = change;
    if (onEachChange_) onEachChange_(lastChange_);
    if (updateCount_ == 0 && onChange_) onChange_();
}

}  // namespace quoril
