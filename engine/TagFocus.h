// The keyboard's focus mark over the tags: what each key does to it, and how it follows the
// list's changes. No window: the control feeds it the keys and the list and carries out what it
// answers (marking a tag, removing, clicking, opening the menu or the editor).
#pragma once

#include "engine/TagList.h"

#include <cstdint>

namespace quoril {

/// The keys the mark uses, as the keyboard layer names them in list order: Left is the step
/// towards the first tag (the owner of a right-to-left layout swaps the arrows first). Every
/// other key is Other.
enum class Key : uint8_t {
    Other,
    Left,
    Right,
    Home,
    End,
    Delete,
    Backspace,
    Enter,
    Space,
    Menu,  // the context menu key
    F10,   // with Shift, the menu key's other form
    Escape,
    F2,    // edit the marked tag where it stands
};

/// The modifier keys held with a key, as flags.
using KeyModifiers = uint8_t;
inline constexpr KeyModifiers NoModifier = 0;
inline constexpr KeyModifiers ShiftModifier = 1;
inline constexpr KeyModifiers AltModifier = 2;
inline constexpr KeyModifiers ControlModifier = 4;

/// What a key does where the mark is.
enum class MarkCommand {
    None,      // no key of the mark: it goes on to the control's other keys
    Mark,      // the mark goes to Target (also when it is there already)
    ToEditor,  // the mark goes, the editor opens
    Unmark,    // the mark goes, the control keeps the focus (read-only: there is no editor)
    Remove,    // the marked tag is removed, as by its remove mark
    Click,     // the marked tag is clicked
    Menu,      // the marked tag's context menu opens
    Edit,      // the marked tag is edited where it stands (a face that edits in place)
    Swallow,   // a key of the mark that a read-only control refuses: nothing happens
};

struct MarkStep {
    MarkCommand Command = MarkCommand::None;
    int32_t Target = -1;  // for Mark
    friend bool operator==(const MarkStep&, const MarkStep&) = default;
};

/// What `key` with `modifiers` does with `count` tags and the mark on tag `marked`, or on none
/// (marked outside 0..count-1: the key comes from the empty editor or the control itself).
/// Without a mark only Left (to the last tag) and Home (to the first) are keys of the mark.
MarkStep MarkKeyStep(Key key, KeyModifiers modifiers, int32_t marked, int32_t count, bool readOnly);

/// Where tag `index` stands after `change`, the list's one change since the index was taken:
/// shifted by a tag added or removed before it, taken along by a move, in place when a tag (it
/// or another) was renamed. -1 when the tag itself went, or when the whole list was replaced
/// (no entry of the new list is that tag).
int32_t FollowTag(int32_t index, const ListChange& change);

/// One tag followed through the list's changes, for an answer that comes after the question
/// (a removal confirmed, a menu item chosen): the answer still reaches the tag that was asked
/// about, wherever it now stands, and none when it went.
struct FollowedTag {
    int32_t Index = -1;     // the tag's index now, or -1
    uint64_t Revision = 0;  // the list's revision Index refers to

    /// Starts following tag `index` of `list` as it is now.
    void Start(int32_t index, const TagList& list) {
        Index = index;
        Revision = list.Revision();
    }
    /// Catches up with the list; call it at every change notification. Changes that reached it
    /// as one (an update closed over several) lose the tag: its place can no longer be told.
    void Follow(const TagList& list);
};

/// Where the mark is after the list changed.
struct FollowedMark {
    int32_t Index = -1;    // the marked tag's index, or -1
    bool SameTag = false;  // the tag marked before carries it still (its index may have moved)
    friend bool operator==(const FollowedMark&, const FollowedMark&) = default;
};

/// The mark after the list changed since revision `followed` (a value Revision() gave when
/// `marked` was set). When the list's last change is the only one since, the mark stays with its
/// tag: a tag added or removed before it shifts it, a move takes it along, a rename keeps it on
/// its tag; when the marked tag itself went, the mark goes to the tag that took its place, or to
/// the one before it when it was the last. After anything else (the whole list replaced, several changes at once) it keeps
/// its index, clamped to the last tag, on whatever tag is there now. None (-1) when nothing was
/// marked or no tag is left.
FollowedMark FollowMark(int32_t marked, uint64_t followed, const TagList& list);

}  // namespace quoril
