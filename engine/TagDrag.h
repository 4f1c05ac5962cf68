// Dragging a tag to another place in the list: the state between a press on a tag and the
// release that drops it, told apart from a click. No window: the control feeds it the presses,
// moves and releases and carries out what it answers (the cursor, the caret, the move).
#pragma once

#include "engine/HitTesting.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quoril {

/// A move of one tag within the list, as TagList::Move takes it: the tag at From ends at
/// index To of the list.
struct TagMove {
    int32_t From = 0;
    int32_t To = 0;
    friend bool operator==(const TagMove&, const TagMove&) = default;
};

/// The drop position of a pointer outside the field: a drop there moves nothing (as an item
/// view moving its own items drops nothing outside itself), and no drop place is shown.
inline constexpr int32_t kDropOutside = -1;

/// The drag state machine. Hover (no drag) until a move with the left button held follows a
/// press on a tag; Dragging until a release of any button (the drop) or the loss of the focus.
/// There is no distance threshold, and no key cancels a drag.
class TagDrag {
public:
    /// A press of any button, also during a drag: what lay under it. Never cleared.
    void Press(THitCode hit) { pressed_ = hit; }
    THitCode PressedHit() const { return pressed_; }
    bool Dragging() const { return dragging_; }

    /// A pointer move: a drag step when the left button is held and the last press was on one
    /// of the `tagCount` tags (body or remove mark); the first one starts the drag. Returns
    /// whether the move is a drag step; otherwise it is a hover.
    bool Step(bool leftButtonDown, size_t tagCount);
    /// A release: true when it completes a click, which it does outside a drag when it lands
    /// on what the last press hit (every bit of the hit code alike).
    bool Clicks(THitCode releasedOn) const { return !dragging_ && releasedOn == pressed_; }
    /// A release during a drag ends it, at drop position `to` (0..tagCount, or kDropOutside).
    /// Returns the move that puts the dragged tag directly before the tag that was at `to` (last
    /// for tagCount); none when the drop lies outside the field or next to the tag itself, or
    /// the pressed tag no longer exists.
    std::optional<TagMove> Drop(int32_t to, size_t tagCount);
    /// A release during a drag of a tag among `block` (the selected tags, ascending) ends it
    /// at drop position `to` (0..tagCount, or kDropOutside), moving the whole block: returns
    /// where the block's first tag ends in the list (TagList::MoveMany's `to`), the tags keeping
    /// their order. None when the drop lies outside the field or the order would stay as it
    /// is, or the pressed tag is gone or not in the block (then Drop's single move applies;
    /// call Drop instead).
    std::optional<int32_t> DropBlock(int32_t to, size_t tagCount, std::span<const int32_t> block);
    /// Whether the last press was on one of `block`'s tags (a drag of it moves the block).
    bool PressedIn(std::span<const int32_t> block, size_t tagCount) const;
    /// The focus went elsewhere: the drag ends without a move. Returns whether one was under way.
    bool Cancel();

    /// Whether the drop-position caret exists (created at the first step, destroyed at the end).
    bool CaretCreated() const { return caretCreated_; }
    void SetCaretCreated(bool created) { caretCreated_ = created; }

private:
    /// The index field of the last press when it names one of tagCount tags.
    std::optional<int32_t> PressedTag(size_t tagCount) const;

    THitCode pressed_ = 0;
    bool dragging_ = false;
    bool caretCreated_ = false;
};

}  // namespace quoril
