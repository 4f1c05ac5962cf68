#include "engine/TagFocus.h"

#include <algorithm>

namespace quoril {

namespace {

MarkStep To(int32_t index) { return {MarkCommand::Mark, index}; }
MarkStep Do(MarkCommand command) { return {command, -1}; }

}  // namespace

// The keys follow what a Qt user knows from a list view or a tab bar: the arrows move inside
// the widget and stop at its ends (no wrapping), Home goes to the first item, and Tab and
// Shift+Tab are left to focus navigation, so that one press always leaves the control however
// many tags it holds (the platform keeps them from the control anyway). The editor sits after
// the last tag: Right past the last tag and End go back to it. The mark's keys are plain keys;
// with Ctrl or Alt held a key keeps its meaning without the mark (Shift+F10 is the menu key's
// other form).
MarkStep MarkKeyStep(Key key, KeyModifiers modifiers, int32_t marked, int32_t count, bool readOnly) {
    const KeyModifiers held = modifiers & (ShiftModifier | AltModifier | ControlModifier);
    const bool onTag = marked >= 0 && marked < count;
    if (!onTag) {
        // Nothing marked: only the keys that lead from the editor's place into the tags. In the
        // empty editor they would do nothing; on the control itself they did nothing before.
        if (held != 0 || count == 0) return {};
        if (key == Key::Left) return To(count - 1);
        if (key == Key::Home) return To(0);
        return {};
    }
    if (key == Key::F10 && held == ShiftModifier) return Do(readOnly ? MarkCommand::Swallow : MarkCommand::Menu);
    if (held != 0) return {};
    switch (key) {
        case Key::Left: return To(std::max(0, marked - 1));
        case Key::Right:
            if (marked + 1 < count) return To(marked + 1);
            return readOnly ? To(marked) : Do(MarkCommand::ToEditor);
        case Key::Home: return To(0);
        case Key::End: return readOnly ? To(count - 1) : Do(MarkCommand::ToEditor);
        case Key::Delete:
        case Key::Backspace: return Do(readOnly ? MarkCommand::Swallow : MarkCommand::Remove);
        case Key::Enter:
        case Key::Space: return Do(MarkCommand::Click);
        // A read-only control opens no menu: its only item removes the tag (a right click
        // opens none either).
        case Key::Menu: return Do(readOnly ? MarkCommand::Swallow : MarkCommand::Menu);
        // Escape leaves the tags for the place typing happens, where the user came from; a
        // second Escape closes the editor as always. Without an editor the mark just goes.
        case Key::Escape: return Do(readOnly ? MarkCommand::Unmark : MarkCommand::ToEditor);
        // F2 renames, as in a file manager's view; a read-only control's tags keep their texts.
        case Key::F2: return Do(readOnly ? MarkCommand::Swallow : MarkCommand::Edit);
        default: return {};
    }
}

int32_t FollowTag(int32_t index, const ListChange& change) {
    if (index < 0) return -1;
    switch (change.kind) {
        case ListChange::Kind::Added: return change.Index <= index ? index + 1 : index;
        case ListChange::Kind::Deleted:
            if (change.Index == index) return -1;
            return change.Index < index ? index - 1 : index;
        case ListChange::Kind::Moved:
            if (change.Index == index) return change.To;
            if (change.Index < index && change.To >= index) return index - 1;
            if (change.Index > index && change.To <= index) return index + 1;
            return index;
        case ListChange::Kind::Renamed: return index;  // the same tag, written otherwise
        case ListChange::Kind::Replaced: break;
    }
    return -1;
}

void FollowedTag::Follow(const TagList& list) {
    if (Revision == list.Revision()) return;
    const ListChange& change = list.LastChange();
    Index = change.Revision == Revision + 1 ? FollowTag(Index, change) : -1;
    Revision = list.Revision();
}

FollowedMark FollowMark(int32_t marked, uint64_t followed, const TagList& list) {
    const int32_t count = list.Count();
    if (marked < 0 || count == 0) return {};
    const int32_t last = count - 1;
    // Another tag at the mark's place, or the one before it past the end of the list.
    const FollowedMark clamped{std::min(marked, last), false};
    if (followed == list.Revision()) return marked <= last ? FollowedMark{marked, true} : clamped;
    const ListChange& change = list.LastChange();
    if (change.Revision != followed + 1) return clamped;
    // As a Qt item view moves its current item when the row goes: to the row that takes its
    // place, else the one above. A list replaced as a whole keeps the place: a paste adds after
    // the tags, which stay where they were, and a user reading the list keeps a tag to go on
    // from (dropping the mark would leave the control's own keys in charge, where Delete clears
    // the whole list).
    const int32_t followedTag = FollowTag(marked, change);
    return followedTag >= 0 ? FollowedMark{followedTag, true} : clamped;
}

}  // namespace quoril
