/*
 * Keeps a set of selected entries as one byte per list entry, a count and an anchor, and maps keys
 * to commands on that set. The operations and queries start with Follow, which compares the stored
 * revision with the list's and replays the latest change if it is the only one missed. The bytes
 * exist only while the count is above zero, so code that marks entries sizes them first.
 * ExtendFrom and SelectRange settle the anchor and leave the marking to ExtendTo. SelectKeyStep
 * keeps no state and decides from its arguments alone.
 */
#include "engine/TagSelection.h"

#include "engine/TagFocus.h"

#include <algorithm>

namespace quoril {

void TagSelection::Follow() const {
    if (revision_ == list_.Revision()) return;
    const ListChange& change = list_.LastChange();
    // Must be worked out before revision_ is overwritten below. With 7 stored and the list at 8,
    // the last change is replayed; with the list at 9 one change was missed, so anchor and
    // selection are dropped.
    const bool one = change.Revision == revision_ + 1;
    revision_ = list_.Revision();
    anchor_ = one ? FollowTag(anchor_, change) : -1;
    // With nothing selected there are no flags to shift, and the anchor has already been moved.
    if (count_ == 0) return;
    const auto count = static_cast<size_t>(list_.Count());
    const auto index = static_cast<size_t>(change.Index);
    const auto at = [this, index] { return flags_.begin() + static_cast<ptrdiff_t>(index); };
    if (one && change.kind == ListChange::Kind::Added && flags_.size() + 1 == count) {
        flags_.insert(at(), 0);
    } else if (one && change.kind == ListChange::Kind::Deleted && flags_.size() == count + 1) {
        // A flag is 0 or 1, so deleting an unselected tag alters neither number.
        changes_ += flags_[index];
        count_ -= flags_[index];
        flags_.erase(at());
        if (count_ == 0) flags_.clear();
    } else if (one && change.kind == ListChange::Kind::Moved && flags_.size() == count) {
        MoveElement(flags_, index, static_cast<size_t>(change.To));
    } else if (one && change.kind == ListChange::Kind::Renamed && flags_.size() == count) {
        // The same tag: it stays selected or not.
    } else {
        ++changes_;
        Forget();
    }
}

void TagSelection::Forget() const {
    flags_.clear();
    count_ = 0;
}

void TagSelection::Cover() {
    // With a count above zero, Follow has kept the flags as long as the list, and they must
    // survive for Toggle.
    if (count_ == 0) flags_.assign(static_cast<size_t>(list_.Count()), 0);
}

void TagSelection::Select(int32_t index) {
    Follow();
    CheckIndex(index);
    // The count is tested first because the flags are empty when nothing is selected.
    if (count_ != 1 || !flags_[static_cast<size_t>(index)]) ++changes_;
    Forget();
    Cover();
    flags_[static_cast<size_t>(index)] = 1;
    count_ = 1;
    anchor_ = index;
}

void TagSelection::Toggle(int32_t index) {
    Follow();
    CheckIndex(index);
    Cover();
    ++changes_;
    uint8_t& flag = flags_[static_cast<size_t>(index)];
    flag ^= 1;
    count_ += flag ? 1 : -1;
    if (count_ == 0) flags_.clear();
    anchor_ = index;
}

void TagSelection::ExtendTo(int32_t index) {
    Follow();
    CheckIndex(index);
    if (anchor_ < 0) {
        Select(index);
        return;
    }
    // Anchor 5 and index 2 give first 2 and last 5, a range of four tags; the anchor itself stays
    // at 5.
    const int32_t first = std::min(anchor_, index), last = std::max(anchor_, index);
    // The same tags selected already: a range as long as the selection, all of it selected.
    const bool same = count_ == last - first + 1 &&
                      std::all_of(flags_.begin() + first, flags_.begin() + last + 1, [](uint8_t flag) { return flag != 0; });
    if (!same) ++changes_;
    Forget();
    Cover();
    std::fill(flags_.begin() + first, flags_.begin() + last + 1, uint8_t{1});
    count_ = last - first + 1;
}

void TagSelection::ExtendFrom(int32_t from, int32_t index) {
    Follow();
    // An anchor left over from Clear is replaced here, but a selection that exists keeps its own.
    if (count_ == 0 && from >= 0) {
        CheckIndex(from);
        anchor_ = from;
    }
    ExtendTo(index);
}

void TagSelection::SelectRange(int32_t first, int32_t last) {
    Follow();
    // Both ends are checked before the anchor is touched, so a bad index leaves it as it was.
    CheckIndex(first);
    CheckIndex(last);
    anchor_ = first;
    ExtendTo(last);
}

void TagSelection::SelectAll() {
    Follow();
    if (count_ != list_.Count()) ++changes_;
    flags_.assign(static_cast<size_t>(list_.Count()), 1);
    count_ = list_.Count();
    if (count_ == 0) flags_.clear();
}

void TagSelection::Clear() {
    Follow();
    if (count_ > 0) ++changes_;
    Forget();
}

bool TagSelection::IsSelected(int32_t index) const {
    Follow();
    return count_ > 0 && index >= 0 && static_cast<size_t>(index) < flags_.size() && flags_[static_cast<size_t>(index)];
}

int32_t TagSelection::Count() const {
    Follow();
    return count_;
}

std::vector<int32_t> TagSelection::Indexes() const {
    Follow();
    std::vector<int32_t> indexes;
    indexes.reserve(static_cast<size_t>(count_));
    // Stops once count_ indexes are found, without scanning the unselected tail.
    for (size_t i = 0; i < flags_.size() && indexes.size() < static_cast<size_t>(count_); ++i)
        if (flags_[i]) indexes.push_back(static_cast<int32_t>(i));
    return indexes;
}

int32_t TagSelection::Anchor() const {
    Follow();
    return anchor_;
}

uint64_t TagSelection::Changes() const {
    Follow();
    return changes_;
}

// The Shift keys select as they do in a list view with extended selection: the arrows step from
// the marked tag and the selection reaches back to the anchor. Escape and Delete act on a
// selection before the mark's own meaning, so that a selection made is never left behind
// unseen by a key that would act on one tag.
SelectStep SelectKeyStep(Key key, KeyModifiers modifiers, int32_t marked, int32_t count, int32_t selected, bool readOnly) {
    // Other modifier bits are masked out, so they cannot keep a key from matching.
    const KeyModifiers held = modifiers & (ShiftModifier | AltModifier | ControlModifier);
    if (count == 0) return {};
    const bool onTag = marked >= 0 && marked < count;
    if (held == ShiftModifier) {
        const auto extend = [](int32_t target) { return SelectStep{SelectCommand::Extend, target}; };
        switch (key) {
            // With five tags, Left goes from tag 0 to 0 and, with no tag marked, to 4.
            case Key::Left: return extend(onTag ? std::max(0, marked - 1) : count - 1);
            case Key::Right: return onTag ? extend(std::min(count - 1, marked + 1)) : SelectStep{};
            case Key::Home: return extend(0);
            case Key::End: return extend(count - 1);
            default: return {};
        }
    }
    // Delete with Ctrl or Alt held, or with nothing selected, yields None.
    if (held != 0 || selected == 0) return {};
    switch (key) {
        case Key::Escape: return {SelectCommand::Clear, -1};
        case Key::Delete:
        case Key::Backspace: return {readOnly ? SelectCommand::Swallow : SelectCommand::Remove, -1};
        default: return {};
    }
}

}  // namespace quoril
