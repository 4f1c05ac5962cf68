// The tags the user has selected, for acting on several at once (removing them, copying them):
// a set of tags and an anchor, as an item view keeps them, following the list's changes as the
// keyboard's mark does. No window: the face turns clicks and keys into the operations below and
// paints what IsSelected answers.
#pragma once

#include "engine/TagList.h"

#include <cstdint>
#include <vector>

namespace quoril {

/// A selection over one tag list. It follows the list's changes tag by tag: a tag added before a
/// selected one shifts it, a removed selected tag leaves the selection, a move carries a tag's
/// selection along, a rename keeps it; the list replaced as a whole, or several changes reaching
/// the selection at once, clear it. The anchor (where Shift extends from) follows its tag the
/// same way, and goes when its tag goes.
///
/// Every operation and query catches up with the list first. Changes made in an update reach it
/// together unless Follow is called from the entry hook, which replays each.
///
/// Costs: IsSelected is constant; an empty selection costs nothing as the list changes; a
/// non-empty one costs at most a pass over one byte per tag for a change, a selection or a query
/// of the indexes.
class TagSelection {
public:
    explicit TagSelection(const TagList& list) : list_(list), revision_(list.Revision()) {}
    TagSelection(const TagSelection&) = delete;
    TagSelection& operator=(const TagSelection&) = delete;

    /// Catches up with the list (see the class comment).
    void Follow() const;

    /// Only tag `index` selected; it becomes the anchor (a click). An index outside the list
    /// raises the list's index error and changes nothing.
    void Select(int32_t index);
    /// Tag `index` selected if it was not and the other way round, the others as they were; it
    /// becomes the anchor (Ctrl+click).
    void Toggle(int32_t index);
    /// Only the tags from the anchor to `index` selected, both included, in either direction;
    /// the anchor stays (Shift+click, Shift+Left/Right). Without an anchor, as Select.
    void ExtendTo(int32_t index);
    /// Every tag selected; the anchor stays.
    void SelectAll();
    /// No tag selected; the anchor stays, for a Shift+click that follows.
    void Clear();

    bool IsSelected(int32_t index) const;
    /// How many tags are selected.
    int32_t Count() const;
    bool Empty() const { return Count() == 0; }
    /// The selected tags' indexes, ascending (what TagList::DeleteMany takes).
    std::vector<int32_t> Indexes() const;
    /// Where Shift extends from, or -1.
    int32_t Anchor() const;

private:
    void CheckIndex(int32_t index) const { (void)list_.View(index); }
    /// Makes the flags cover the list (all clear) before a first tag is selected.
    void Cover();
    void Forget() const;

    const TagList& list_;
    // One flag per tag while any is selected, none otherwise; the list's revision they follow.
    mutable std::vector<uint8_t> flags_;
    mutable int32_t count_ = 0;
    mutable int32_t anchor_ = -1;
    mutable uint64_t revision_ = 0;
};

}  // namespace quoril
