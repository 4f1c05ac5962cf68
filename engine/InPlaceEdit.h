// Editing a tag's text where it stands: the edited text is held to the rules of typing and
// becomes the tag's new text in one change of the list, or removes the tag when nothing is left
// of it. No window: the face opens an editor over the tag, follows the list's changes while it
// is open and carries out what the edit answers.
#pragma once

#include "engine/TagEntry.h"
#include "engine/TagFocus.h"
#include "engine/TagList.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quoril {

/// What an edited text does to its tag.
enum class InPlaceOutcome : uint8_t {
    Renamed,    // the tag takes the edited text
    Unchanged,  // the edited text is the tag's own, exactly: nothing to change
    Removed,    // nothing left once trimmed: the tag goes
    Refused,    // a rule of typing refuses the text (Reason); the tag keeps its text
    Gone,       // no tag to change: no edit open, or its tag left the list meanwhile
};

struct InPlaceVerdict {
    InPlaceOutcome Outcome = InPlaceOutcome::Gone;
    /// For Refused, why: RefusedTooLong, RefusedInvalid, RefusedUnknown, RefusedDuplicate, or
    /// RefusedEmpty when the judge rewrote the text to nothing. Added otherwise.
    AcceptResult Reason = AcceptResult::Added;
    friend bool operator==(const InPlaceVerdict&, const InPlaceVerdict&) = default;
};

/// One tag's text being edited where it stands, on the terms of typing (TagEntry): the edited
/// text is trimmed as Offered trims, held to the length limit and the judge (whose rewrite
/// replaces it), and refused as a duplicate only when another tag has it (the tag itself
/// written in another case is no duplicate; AllowDuplicates lets every text through). The
/// count limit does not apply: a rename adds no tag.
///
/// The edited tag is followed through the list's changes while the edit is open (FollowedTag):
/// a tag added or removed before it, or a move, leaves the edit on its tag; when the tag goes,
/// or several changes reach the edit at once, the edit has no tag left (Gone).
class InPlaceEdit {
public:
    explicit InPlaceEdit(TagEntry& entry) : entry_(entry) {}

    /// Opens the edit on tag `index` of the entry's list (an index outside it: no edit).
    void Begin(int32_t index);
    /// Closes the edit without changing anything.
    void Cancel() { tag_ = FollowedTag{}; }
    /// Catches up with the list; call it at every change notification (or from the entry hook).
    /// The queries below catch up too.
    void Follow() { tag_.Follow(entry_.Tags()); }

    /// Whether an edit is open on a tag still in the list.
    bool Editing() const { return Index() >= 0; }
    /// The edited tag's index now, or -1.
    int32_t Index() const;
    /// The edited tag's text as the list holds it now; empty without an edit.
    std::u16string_view Text() const;

    /// What Commit would do with `edited`, without doing it; `edited` comes back as Commit
    /// hands it back.
    InPlaceVerdict Check(std::u16string& edited) const;
    /// Carries out the edit: Renamed gives the tag the text (one change of the list, Renamed),
    /// Removed takes the tag out (one change, Deleted); either, Unchanged and Gone close the edit
    /// first. Refused changes nothing and keeps the edit open. `edited` comes back trimmed and,
    /// once the length limit passed it, as the judge rewrote it (the text the tag took, or the
    /// one refused as a duplicate). A face that asks before a tag is removed calls Check first.
    InPlaceVerdict Commit(std::u16string& edited);

private:
    TagEntry& entry_;
    mutable FollowedTag tag_;
};

}  // namespace quoril
