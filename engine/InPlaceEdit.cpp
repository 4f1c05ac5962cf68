/*
 * Turns the text typed over a tag into at most one change of the list. Begin and BeginAfter set
 * the followed tag and the adding flag, and later reads of the position go through Index, which
 * first catches up with the list. Check reaches the verdict without changing the list, Commit
 * carries that verdict out, and Split joins a Commit to a fresh BeginAfter.
 */
#include "engine/InPlaceEdit.h"

namespace quoril {

void InPlaceEdit::Begin(int32_t index) {
    const TagList& tags = entry_.Tags();
    if (index < 0 || index >= tags.Count()) {
        Cancel();
        return;
    }
    tag_.Start(index, tags);
    adding_ = false;
}

void InPlaceEdit::BeginAfter(int32_t after) {
    Begin(after);
    // Must come after Begin, which clears the flag; it is set only when a tag is being followed.
    adding_ = tag_.Index >= 0;
}

int32_t InPlaceEdit::Index() const {
    tag_.Follow(entry_.Tags());
    if (tag_.Index < 0) return -1;
    return adding_ ? tag_.Index + 1 : tag_.Index;
}

std::u16string_view InPlaceEdit::Text() const {
    const int32_t index = Index();
    return index >= 0 && !adding_ ? entry_.Tags().View(index) : std::u16string_view();
}

InPlaceVerdict InPlaceEdit::Check(std::u16string& edited) const {
    const int32_t index = Index();
    if (index < 0) return {InPlaceOutcome::Gone};
    edited = entry_.Offered(edited);
    if (adding_) {
        if (edited.empty()) return {InPlaceOutcome::Unchanged};
        const AcceptResult verdict = entry_.Check(edited);
        if (verdict != AcceptResult::Added) return {InPlaceOutcome::Refused, verdict};
        return {InPlaceOutcome::Added};
    }
    if (edited.empty()) return {InPlaceOutcome::Removed};
    const AcceptResult verdict = entry_.CheckReplacement(index, edited);
    if (verdict != AcceptResult::Added) return {InPlaceOutcome::Refused, verdict};
    // Compared only after CheckReplacement, which may rewrite the text: a rewrite back to the
    // tag's own text counts as Unchanged.
    if (edited == entry_.Tags().View(index)) return {InPlaceOutcome::Unchanged};
    return {InPlaceOutcome::Renamed};
}

InPlaceVerdict InPlaceEdit::Commit(std::u16string& edited) {
    const InPlaceVerdict verdict = Check(edited);
    if (verdict.Outcome == InPlaceOutcome::Refused) return verdict;
    // Both are read before Cancel resets them; the list call and a reopening still need them.
    const int32_t index = Index();
    const bool adding = adding_;
    // Closed before the list changes: whoever hears of the change finds no edit open.
    Cancel();
    TagList& tags = entry_.Tags();
    const uint64_t before = tags.Revision();
    if (verdict.Outcome == InPlaceOutcome::Renamed) tags.SetText(index, edited);
    if (verdict.Outcome == InPlaceOutcome::Removed) tags.Delete(index);
    if (verdict.Outcome == InPlaceOutcome::Added) tags.Insert(index, edited);
    // The list's gate refused the change: the edit opens again where it was, for the user.
    const bool changes = verdict.Outcome == InPlaceOutcome::Renamed || verdict.Outcome == InPlaceOutcome::Removed ||
                         verdict.Outcome == InPlaceOutcome::Added;
    // The list calls' results are not looked at, so an unmoved revision is what reveals a refusal.
    if (changes && tags.Revision() == before) {
        // A new tag's index is one past the followed tag: with index 5, BeginAfter(4) makes Index
        // answer 5 again.
        adding ? BeginAfter(index - 1) : Begin(index);
        return {InPlaceOutcome::Refused, AcceptResult::RefusedByOwner};
    }
    return verdict;
}

InPlaceVerdict InPlaceEdit::Split(std::u16string& before) {
    const int32_t index = Index();
    if (index < 0) return {InPlaceOutcome::Gone};
    // Tested ahead of Commit, which would answer an empty text by deleting the tag or, for a new
    // one, closing the edit.
    if (entry_.Offered(before).empty()) {
        before = entry_.Offered(before);
        return {InPlaceOutcome::Kept};
    }
    const InPlaceVerdict verdict = Commit(before);
    if (verdict.Outcome == InPlaceOutcome::Refused) return verdict;
    // The tag that ended stands at the edit's index, renamed, as it was, or just added.
    BeginAfter(index);
    return verdict;
}

}  // namespace quoril
