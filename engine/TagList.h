// The list of tags: ordered texts that tell their owners what changed.
#pragma once

#include "engine/ListError.h"
#include "engine/StringColumn.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace quoril {

/// One change of a list's entries, in the terms an owner needs to replay it on values of its
/// own that it keeps for every entry, in list order (see FollowList).
struct ListChange {
    enum class Kind : uint8_t {
        Added,     // a new entry at Index (the end of the list after Add)
        Deleted,   // the entry at Index removed
        Moved,     // the entry at Index taken out and inserted at To
        Replaced,  // every entry replaced (Assign, Replace, Clear, DeleteMany, InsertMany, MoveMany)
        Renamed,   // the entry at Index given another text (SetText); it stays the same entry
    };
    Kind kind = Kind::Replaced;
    int32_t Index = 0;
    int32_t To = 0;
    uint64_t Revision = 0;  // the list's revision right after the change
};

class TagList;

/// Watches a list's changes from both sides, for a record that takes them back (TagHistory):
/// told right before each change, while the list still holds what the change removes or
/// rewrites, and right after it, before the entry hook. A change that fails (an error raised)
/// may have been told before but is never told after.
class ListWatcher {
public:
    /// `change` as LastChange() will tell it (its Revision the one it will carry). `removed`:
    /// for a Replaced change that only removes entries (DeleteMany), which, ascending; empty
    /// for every other change.
    virtual void BeforeChange(const TagList& list, const ListChange& change, std::span<const int32_t> removed) = 0;
    virtual void AfterChange(const TagList& list, const ListChange& change) = 0;

protected:
    ~ListWatcher() = default;
};

/// A change about to be made, as the list is asked to make it, for a gate (ListGate) that
/// carries it out elsewhere first. Which fields count depends on the operation.
struct ProposedChange {
    enum class Op : uint8_t {
        Insert,      // Text inserted before entry Index (Add and Insert)
        Delete,      // entry Index removed
        Move,        // entry Index taken out and inserted at To
        SetText,     // entry Index given Text
        DeleteMany,  // the entries at Indexes removed
        InsertMany,  // Texts->View(k) inserted to end as entry Indexes[k]
        MoveMany,    // the entries at Indexes moved together so that the first ends at To
        Replace,     // every entry replaced by Texts (Clear: an empty column; Assign)
    };
    Op op = Op::Replace;
    int32_t Index = 0;
    int32_t To = 0;
    std::u16string_view Text;
    std::span<const int32_t> Indexes;
    const StringColumn* Texts = nullptr;
};

/// Asked before each change of a list whose entries mirror a store of their owner's (an item
/// model): the gate makes the change in that store and answers whether it was made. A change
/// refused leaves the list as it was and tells nothing; the operation returns as if asked to
/// change nothing (Add returns -1). Asked after the arguments were checked, so a change asked
/// for is one the list can make.
class ListGate {
public:
    virtual bool Admit(const TagList& list, const ProposedChange& change) = 0;

protected:
    ~ListGate() = default;
};

/// Ordered, unsorted list of UTF-16 texts, kept as one compact column (StringColumn).
///
/// Every change is told twice, both after the list holds its new contents (and to a watcher, if
/// one is set, before and after it: ListWatcher):
/// - to the entry hook (SetOnEachChange), always, with the change: for an owner that keeps a
///   value per entry in lock step with the list;
/// - to the change notification (SetOnChange), unless an update (BeginUpdate/EndUpdate) is
///   open: then single changes are held back and closing the outermost update raises exactly
///   one notification, whether or not anything changed.
///
/// Indexes outside the list raise ListError "List index out of bounds (%d)"; texts past the
/// column's capacity raise ListError "List capacity out of bounds (%d)". Either way the list is
/// left unchanged and nothing is told.
class TagList {
public:
    TagList() = default;
    TagList(const TagList&) = delete;
    TagList& operator=(const TagList&) = delete;

    int32_t Count() const { return static_cast<int32_t>(texts_.Count()); }
    /// Entry i without a copy, valid until the list next changes.
    std::u16string_view View(int32_t index) const {
        CheckIndex(index);
        return texts_.View(static_cast<size_t>(index));
    }
    /// The entries as they are stored: for owners that have checked their indexes already.
    const StringColumn& Texts() const { return texts_; }

    // What changed. Owners that derive values from the entries (widths, positions) keep them
    // in step with these instead of comparing texts.

    /// Goes up with every change of the entries (each operation that raises or, inside an
    /// update, would raise a notification). Equal revisions mean that the list has not changed
    /// in between, so an index taken at the first still names the same entry.
    uint64_t Revision() const { return revision_; }
    /// The latest change of the entries; its Revision is Revision().
    const ListChange& LastChange() const { return lastChange_; }
    /// True when every change since `revision` (a value Revision() gave) added entries at the
    /// end: the entries seen then are still the list's first ones, in order, with the same texts.
    /// (A rename is a rewrite: it makes this false as any change but an append does; an
    /// InsertMany whose texts all go at the end is an append, though told as Replaced.)
    bool OnlyAppendedSince(uint64_t revision) const { return lastRewrite_ <= revision && revision <= revision_; }

    /// Adds s at the end and returns its index (-1 when the gate refused it); s may be a view of
    /// one of the list's own entries.
    int32_t Add(std::u16string_view s);
    /// Inserts s before entry `index` (0..Count: Count appends, as Add does).
    void Insert(int32_t index, std::u16string_view s);
    /// Removes entry i; later entries move up.
    void Delete(int32_t index);
    /// Takes entry `from` out and inserts it at `to` of the shortened list. Equal indexes: no
    /// change, nothing told (both must still name entries).
    void Move(int32_t from, int32_t to);
    /// Removes every entry; nothing told on an empty list.
    void Clear();
    /// Gives entry `index` the text s (s may be a view of one of the list's own entries); one
    /// change, Renamed, also when the text is the same. The entry keeps its place.
    void SetText(int32_t index, std::u16string_view s);
    /// Removes the entries at `sortedIndexes` (ascending, each naming an entry); the others keep
    /// their order. One change, Replaced; nothing told for no index. An index out of order or
    /// outside the list raises the index error with that index. Costs the entries from the first
    /// removed one on: taking back the last entries costs what they cost.
    void DeleteMany(std::span<const int32_t> sortedIndexes);
    /// Inserts the texts of `texts`, text k so that it ends as entry sortedIndexes[k] (ascending,
    /// each below Count() + texts.Count()); the entries here keep their order. One change,
    /// Replaced; nothing told for no text. An index out of order or outside the longer list
    /// raises the index error with that index; a count of indexes other than texts.Count()
    /// raises it with the count of indexes. Costs the entries from the first new index on, and
    /// the new texts.
    void InsertMany(std::span<const int32_t> sortedIndexes, const StringColumn& texts);
    /// Takes the entries at `sortedIndexes` (ascending, each naming an entry) out and inserts them
    /// together, in their order, so that the first ends at index `to` of the list (0..Count minus
    /// their count); the others keep their order. One change, Replaced, unless the order stays
    /// as it was (then nothing is told). An index out of order or outside the list raises the
    /// index error with that index, a `to` outside its range the error with `to`. Costs the
    /// whole list.
    void MoveMany(std::span<const int32_t> sortedIndexes, int32_t to);
    /// Replaces every entry by the source's (itself included: the entries stay); one change.
    void Assign(const TagList& source);
    /// Replaces every entry by the texts of `texts`; one change, also when nothing differs.
    void Replace(StringColumn texts);

    /// First entry equal to s under a case-insensitive linguistic comparison in the user's
    /// locale (SameTextLocale), or -1. A linear search; each entry's comparison digest is
    /// computed at its first search and kept, so later searches compare numbers and collate only
    /// where they match.
    int32_t IndexOf(std::u16string_view s) const { return IndexOf(s, 0); }
    /// As IndexOf, from entry `from` on (0..Count; Count finds nothing).
    int32_t IndexOf(std::u16string_view s, int32_t from) const;

    void BeginUpdate() { ++updateCount_; }
    /// Closes an update; closing the outermost one notifies. Without an open update: nothing.
    void EndUpdate();

    /// The change notification (see the class comment); empty: none.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    /// The entry hook, told of every change as it happens, inside updates too; empty: none.
    void SetOnEachChange(std::function<void(const ListChange&)> hook) { onEachChange_ = std::move(hook); }
    /// The watcher (see ListWatcher); one at a time, nullptr: none. The list does not own it.
    void SetWatcher(ListWatcher* watcher) { watcher_ = watcher; }
    ListWatcher* Watcher() const { return watcher_; }
    /// The gate (see ListGate); one at a time, nullptr: none. The list does not own it.
    void SetGate(ListGate* gate) { gate_ = gate; }


private:
    /// Tells the watcher of a change about to be made.
    void Changing(const ListChange& change, std::span<const int32_t> removed = {}) const {
        if (!watcher_) return;
        ListChange pending = change;
        pending.Revision = revision_ + 1;
        watcher_->BeforeChange(*this, pending, removed);
    }
    /// `appendedMany`: an InsertMany that put every text at the end, an append as Add's is.
    void Changed(ListChange change, bool appendedMany = false);
    /// Whether the gate, if any, lets the change through.
    bool Admitted(const ProposedChange& change) { return !gate_ || gate_->Admit(*this, change); }
    void CheckIndex(int32_t index) const {
        if (index < 0 || index >= Count()) throw ListError::Index(index);
    }

    StringColumn texts_;
    mutable std::vector<uint32_t> digests_;  // SameTextLocaleDigest of the text; 0 until searched
    uint64_t revision_ = 0;
    uint64_t lastRewrite_ = 0;  // the revision of the latest change other than an append
    ListChange lastChange_;
    int updateCount_ = 0;
    std::function<void()> onChange_;
    std::function<void(const ListChange&)> onEachChange_;
    ListWatcher* watcher_ = nullptr;
    ListGate* gate_ = nullptr;
};

/// Keeps `column`, one value per entry of `list` in list order as of revision `followed`, in
/// step with the list: when the list's last change is the only one since, it is replayed on the
/// column (a Move moves the value along, an Add inserts `fresh`, a rename gives that entry
/// `fresh`); after appends only, the new entries get `fresh`; after anything else every entry
/// starts afresh with `fresh`. Returns the revision the column now follows.
template <class T>
uint64_t FollowList(const TagList& list, uint64_t followed, std::vector<T>& column, const T& fresh) {
    const ListChange& change = list.LastChange();
    const auto count = static_cast<size_t>(list.Count());
    if (followed == list.Revision() && column.size() == count) return followed;
    const bool replayable = change.Revision == followed + 1 && change.kind != ListChange::Kind::Replaced;
    const auto index = static_cast<size_t>(change.Index);
    if (replayable && change.kind == ListChange::Kind::Added && column.size() + 1 == count) {
        column.insert(column.begin() + static_cast<ptrdiff_t>(index), fresh);
    } else if (replayable && change.kind == ListChange::Kind::Deleted && column.size() == count + 1) {
        column.erase(column.begin() + static_cast<ptrdiff_t>(index));
    } else if (replayable && change.kind == ListChange::Kind::Moved && column.size() == count) {
        MoveElement(column, index, static_cast<size_t>(change.To));
    } else if (replayable && change.kind == ListChange::Kind::Renamed && column.size() == count) {
        column[index] = fresh;
    } else if (list.OnlyAppendedSince(followed) && column.size() <= count) {
        // Appends only (several Adds, or texts inserted together at the end): the values kept
        // still belong to the first entries.
        column.resize(count, fresh);
    } else {
        column.assign(count, fresh);
    }
    return list.Revision();
}

}  // namespace quoril
