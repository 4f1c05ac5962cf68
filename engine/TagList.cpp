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

/// A change as the gate hears of it: one entry's (index, to, text) or many entries' (indexes,
/// texts, and `to` for a block moved).
ProposedChange Proposed(ProposedChange::Op op, int32_t index, int32_t to, std::u16string_view text,
                        std::span<const int32_t> indexes = {}, const StringColumn* texts = nullptr) {
    ProposedChange change;
    change.op = op;
    change.Index = index;
    change.To = to;
    change.Text = text;
    change.Indexes = indexes;
    change.Texts = texts;
    return change;
}

}  // namespace

int32_t TagList::Add(std::u16string_view s) {
    const int32_t index = Count();
    if (!Admitted(Proposed(ProposedChange::Op::Insert, index, index, s))) return -1;
    Changing({ListChange::Kind::Added, index, index});
    ReserveOneMore(digests_);
    texts_.Append(s);  // the last step that can fail: the columns stay in step
    digests_.push_back(0);
    Changed({ListChange::Kind::Added, index, index});
    return index;
}

void TagList::Insert(int32_t index, std::u16string_view s) {
    if (index != Count()) CheckIndex(index);
    if (!Admitted(Proposed(ProposedChange::Op::Insert, index, index, s))) return;
    Changing({ListChange::Kind::Added, index, index});
    ReserveOneMore(digests_);
    texts_.Append(s);  // the last step that can fail: the columns stay in step
    texts_.Move(texts_.Count() - 1, static_cast<size_t>(index));
    digests_.insert(digests_.begin() + index, 0);
    Changed({ListChange::Kind::Added, index, index});
}

void TagList::Delete(int32_t index) {
    CheckIndex(index);
    if (!Admitted(Proposed(ProposedChange::Op::Delete, index, index, {}))) return;
    Changing({ListChange::Kind::Deleted, index, index});
    texts_.Erase(static_cast<size_t>(index));
    digests_.erase(digests_.begin() + index);
    Changed({ListChange::Kind::Deleted, index, index});
}

void TagList::Move(int32_t from, int32_t to) {
    CheckIndex(from);
    CheckIndex(to);
    if (from == to) return;
    if (!Admitted(Proposed(ProposedChange::Op::Move, from, to, {}))) return;
    Changing({ListChange::Kind::Moved, from, to});
    const auto f = static_cast<size_t>(from), t = static_cast<size_t>(to);
    texts_.Move(f, t);
    MoveElement(digests_, f, t);
    Changed({ListChange::Kind::Moved, from, to});
}

void TagList::Clear() {
    if (texts_.Empty()) return;
    if (gate_) {
        const StringColumn none;
        if (!Admitted(Proposed(ProposedChange::Op::Replace, 0, 0, {}, {}, &none))) return;
    }
    Changing({ListChange::Kind::Replaced});
    texts_.Clear();
    digests_ = std::vector<uint32_t>();
    Changed({ListChange::Kind::Replaced});
}

void TagList::Assign(const TagList& source) {
    // Copied before anything changes, so that assigning a list to itself keeps its entries.
    StringColumn texts = source.texts_;
    std::vector<uint32_t> digests = source.digests_;  // the same texts: the same digests
    if (!Admitted(Proposed(ProposedChange::Op::Replace, 0, 0, {}, {}, &texts))) return;
    Changing({ListChange::Kind::Replaced});
    texts_ = std::move(texts);
    digests_ = std::move(digests);
    Changed({ListChange::Kind::Replaced});
}

void TagList::Replace(StringColumn texts) {
    std::vector<uint32_t> digests(texts.Count());
    if (!Admitted(Proposed(ProposedChange::Op::Replace, 0, 0, {}, {}, &texts))) return;
    Changing({ListChange::Kind::Replaced});
    texts_ = std::move(texts);
    digests_ = std::move(digests);
    Changed({ListChange::Kind::Replaced});
}

void TagList::SetText(int32_t index, std::u16string_view s) {
    CheckIndex(index);
    if (!Admitted(Proposed(ProposedChange::Op::SetText, index, index, s))) return;
    Changing({ListChange::Kind::Renamed, index, index});
    texts_.Set(static_cast<size_t>(index), s);  // the only step that can fail
    digests_[static_cast<size_t>(index)] = 0;
    Changed({ListChange::Kind::Renamed, index, index});
}

void TagList::DeleteMany(std::span<const int32_t> sortedIndexes) {
    if (sortedIndexes.empty()) return;
    int32_t previous = -1;
    for (const int32_t index : sortedIndexes) {
        if (index <= previous) throw ListError::Index(index);
        CheckIndex(index);
        previous = index;
    }
    if (!Admitted(Proposed(ProposedChange::Op::DeleteMany, 0, 0, {}, sortedIndexes))) return;
    Changing({ListChange::Kind::Replaced}, sortedIndexes);
    texts_.EraseMany(sortedIndexes);
    // The digests go the same way; nothing below allocates.
    size_t kept = static_cast<size_t>(sortedIndexes.front()), next = 0;
    for (size_t i = kept; i < digests_.size(); ++i) {
        if (next < sortedIndexes.size() && i == static_cast<size_t>(sortedIndexes[next])) {
            ++next;
        } else {
            digests_[kept++] = digests_[i];
        }
    }
    digests_.resize(kept);
    Changed({ListChange::Kind::Replaced});
}

void TagList::InsertMany(std::span<const int32_t> sortedIndexes, const StringColumn& texts) {
    if (sortedIndexes.size() != texts.Count()) throw ListError::Index(static_cast<int64_t>(sortedIndexes.size()));
    if (sortedIndexes.empty()) return;
    const auto added = static_cast<int64_t>(texts.Count());
    int64_t previous = -1;
    for (const int32_t index : sortedIndexes) {
        if (index <= previous || index >= Count() + added) throw ListError::Index(index);
        previous = index;
    }
    if (!Admitted(Proposed(ProposedChange::Op::InsertMany, 0, 0, {}, sortedIndexes, &texts))) return;
    digests_.reserve(digests_.size() + texts.Count());
    // Ascending and below the longer count: a first index at the end puts every text there.
    const bool atEnd = sortedIndexes.front() == Count();
    Changing({ListChange::Kind::Replaced});
    texts_.InsertMany(sortedIndexes, texts);  // the last step that can fail: the columns stay in step
    // The digests make room the same way, from the back; new entries have none yet.
    size_t from = digests_.size();
    digests_.resize(texts_.Count());
    size_t to = digests_.size();
    for (size_t k = sortedIndexes.size(); k-- > 0;) {
        const auto place = static_cast<size_t>(sortedIndexes[k]);
        while (to > place + 1) digests_[--to] = digests_[--from];
        digests_[--to] = 0;
    }
    Changed({ListChange::Kind::Replaced}, atEnd);
}

void TagList::MoveMany(std::span<const int32_t> sortedIndexes, int32_t to) {
    int32_t previous = -1;
    for (const int32_t index : sortedIndexes) {
        if (index <= previous) throw ListError::Index(index);
        CheckIndex(index);
        previous = index;
    }
    const auto moved = static_cast<int32_t>(sortedIndexes.size());
    if (to < 0 || to > Count() - moved) throw ListError::Index(to);
    // A run that would land where it starts leaves the order as it is.
    if (moved == 0 || (sortedIndexes.front() == to && sortedIndexes.back() == to + moved - 1)) return;
    if (!Admitted(Proposed(ProposedChange::Op::MoveMany, 0, to, {}, sortedIndexes))) return;
    // The new order: the others up to `to`, the block, the rest of the others.
    std::vector<size_t> order;
    order.reserve(texts_.Count());
    size_t next = 0;
    for (size_t i = 0; i < texts_.Count(); ++i) {
        if (next < sortedIndexes.size() && i == static_cast<size_t>(sortedIndexes[next])) {
            ++next;
        } else {
            order.push_back(i);
        }
    }
    order.insert(order.begin() + to, sortedIndexes.begin(), sortedIndexes.end());
    StringColumn texts(texts_.MaxChars());
    texts.Reserve(texts_.Count(), texts_.LiveChars());
    std::vector<uint32_t> digests(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        texts.Append(texts_.View(order[k]));
        digests[k] = digests_[order[k]];
    }
    Changing({ListChange::Kind::Replaced});
    texts_ = std::move(texts);
    digests_ = std::move(digests);
    Changed({ListChange::Kind::Replaced});
}

int32_t TagList::IndexOf(std::u16string_view s, int32_t from) const {
    if (from != Count()) CheckIndex(from);
    const uint32_t wanted = SameTextLocaleDigest(s);
    uint32_t* const digests = digests_.data();
    const size_t count = texts_.Count();
    for (size_t i = NextCandidate(digests, static_cast<size_t>(from), count, wanted); i < count; i = NextCandidate(digests, i + 1, count, wanted)) {
        if (digests[i] == 0) digests[i] = SameTextLocaleDigest(texts_.View(i));
        if (digests[i] == wanted && SameTextLocale(texts_.View(i), s)) return static_cast<int32_t>(i);
    }
    return -1;
}

void TagList::EndUpdate() {
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0 && onChange_) onChange_();
}

void TagList::Changed(ListChange change, bool appendedMany) {
    change.Revision = ++revision_;
    const bool appended = appendedMany || (change.kind == ListChange::Kind::Added && change.Index == Count() - 1);
    if (!appended) lastRewrite_ = revision_;
    lastChange_ = change;
    if (watcher_) watcher_->AfterChange(*this, lastChange_);
    if (onEachChange_) onEachChange_(lastChange_);
    if (updateCount_ == 0 && onChange_) onChange_();
}

}  // namespace quoril
