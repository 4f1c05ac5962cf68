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
    Added,      // a new tag's edit (BeginAfter): the text became a tag at its place
    Kept,       // Split with nothing before the delimiter: nothing ends, the edit stays as it was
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
///
/// An edit may also be of a new tag typed where it will stand, right after an existing tag
/// (BeginAfter; what a delimiter typed into an edit continues as, see Split): it is held to the
/// rules of adding a typed tag (TagEntry::Check: duplicates among all tags, the count limit) and
/// inserted in one change (Added); nothing typed adds nothing (Unchanged). It follows the tag it
/// comes after, and is Gone when that tag goes.
class InPlaceEdit {
public:
    explicit InPlaceEdit(TagEntry& entry) : entry_(entry) {}

    /// Opens the edit on tag `index` of the entry's list (an index outside it: no edit).
    void Begin(int32_t index);
    /// Opens the edit of a new tag to stand right after tag `after` (an index outside the list:
    /// no edit).
    void BeginAfter(int32_t after);
    /// Closes the edit without changing anything.
    void Cancel() {
        tag_ = FollowedTag{};
        adding_ = false;
    }
    /// Catches up with the list; call it at every change notification (or from the entry hook).
    /// The queries below catch up too.
    void Follow() { tag_.Follow(entry_.Tags()); }

    /// Whether an edit is open on a tag still in the list (for a new tag: on the one before it).
    bool Editing() const { return Index() >= 0; }
    /// Whether the edit is of a new tag (BeginAfter).
    bool Adding() const { return Editing() && adding_; }
    /// The edited tag's index now, or -1; for a new tag, the index it would take.
    int32_t Index() const;
    /// The edited tag's text as the list holds it now; empty without an edit and for a new tag.
    std::u16string_view Text() const;

    /// What Commit would do with `edited`, without doing it; `edited` comes back as Commit
    /// hands it back.
    InPlaceVerdict Check(std::u16string& edited) const;
    /// Carries out the edit: Renamed gives the tag the text (one change of the list, Renamed),
    /// Removed takes the tag out (one change, Deleted); either, Unchanged and Gone close the edit
    /// first. Refused changes nothing and keeps the edit open. `edited` comes back trimmed and,
    /// once the length limit passed it, as the judge rewrote it (the text the tag took, or the
    /// one refused as a duplicate). A face that asks before a tag is removed calls Check first.
    /// For a new tag, Added inserts it (one change, Added) and Unchanged (nothing typed) closes
    /// the edit; the count limit refuses it as RefusedFull.
    InPlaceVerdict Commit(std::u16string& edited);

    /// A delimiter typed into the edit, `before` the text before it: the edit ends there and
    /// what follows starts a new tag after it, as a delimiter ends a typed tag and typing goes
    /// on. `before` is committed as Commit commits it; when the tag stays (Renamed, Unchanged,
    /// Added), the edit goes on as a new tag right after it (BeginAfter), for the face to fill
    /// with the text after the delimiter. Nothing before the delimiter once trimmed: nothing
    /// ends (Kept, the edit as it was; ending there would remove the tag). Refused and Gone as
    /// Commit; Removed never comes back.
    InPlaceVerdict Split(std::u16string& before);

private:
    TagEntry& entry_;
    mutable FollowedTag tag_;  // the edited tag; for a new one, the tag it comes after
    bool adding_ = false;
};

}  // namespace quoril
