// The tags the user has selected, for acting on several at once (removing them, copying them):
// a set of tags and an anchor, as an item view keeps them, following the list's changes as the
// keyboard's mark does. No window: the face turns clicks and keys into the operations below and
// paints what IsSelected answers.
#pragma once

#include "engine/TagFocus.h"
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
    /// As ExtendTo, from tag `from` when nothing is selected: the keyboard's Shift+arrows and a
    /// Shift+click start a selection at the marked tag. A negative `from`: as ExtendTo.
    void ExtendFrom(int32_t from, int32_t index);
    /// Tags `first` to `last` selected, the others not; `first` becomes the anchor (a block of
    /// tags that moved together stays selected at its new place).
    void SelectRange(int32_t first, int32_t last);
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
    /// Goes up whenever other tags become selected, by an operation or because a selected tag
    /// left the list (or the list was replaced under a selection); not when an operation selects
    /// what was selected, nor when selected tags only move with the list. Constant time, so that
    /// an owner tells of changes without comparing the indexes.
    uint64_t Changes() const;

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
    mutable uint64_t changes_ = 0;
};

/// What a key does to the selection.
enum class SelectCommand : uint8_t {
    None,     // no key of the selection: the mark's and the editor's keys have it
    Extend,   // the mark goes to Target and the selection reaches from its anchor to it
    Clear,    // the selection goes (the mark and the editor stay as they are)
    Remove,   // the selected tags go, in one change
    Swallow,  // a key of the selection that a read-only control refuses
};

struct SelectStep {
    SelectCommand Command = SelectCommand::None;
    int32_t Target = -1;  // for Extend
    friend bool operator==(const SelectStep&, const SelectStep&) = default;
};

/// What `key` with `modifiers` does to the selection with `count` tags, the mark on tag
/// `marked` (or none: the key comes from the empty editor or the control itself) and
/// `selected` tags selected. Shift with Left, Right, Home or End extends the selection as the
/// arrows move the mark (Left from the empty editor reaches the last tag); it stops at the
/// ends, never leaving the tags for the editor. With tags selected, Escape clears the
/// selection and Delete or Backspace removes it. Every other key: None.
SelectStep SelectKeyStep(Key key, KeyModifiers modifiers, int32_t marked, int32_t count, int32_t selected, bool readOnly);

}  // namespace quoril
