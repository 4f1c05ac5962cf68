#include "engine/InPlaceEdit.h"

namespace quoril {

void InPlaceEdit::Begin(int32_t index) {
    const TagList& tags = entry_.Tags();
    if (index < 0 || index >= tags.Count()) {
        Cancel();
        return;
    }
    tag_.Start(index, tags);
}

int32_t InPlaceEdit::Index() const {
    tag_.Follow(entry_.Tags());
    return tag_.Index;
}

std::u16string_view InPlaceEdit::Text() const {
    const int32_t index = Index();
    return index >= 0 ? entry_.Tags().View(index) : std::u16string_view();
}

InPlaceVerdict InPlaceEdit::Check(std::u16string& edited) const {
    const int32_t index = Index();
    if (index < 0) return {InPlaceOutcome::Gone};
    edited = entry_.Offered(edited);
    if (edited.empty()) return {InPlaceOutcome::Removed};
    const AcceptResult verdict = entry_.CheckReplacement(index, edited);
    if (verdict != AcceptResult::Added) return {InPlaceOutcome::Refused, verdict};
    if (edited == entry_.Tags().View(index)) return {InPlaceOutcome::Unchanged};
    return {InPlaceOutcome::Renamed};
}

InPlaceVerdict InPlaceEdit::Commit(std::u16string& edited) {
    const InPlaceVerdict verdict = Check(edited);
    if (verdict.Outcome == InPlaceOutcome::Refused) return verdict;
    const int32_t index = tag_.Index;
    // Closed before the list changes: whoever hears of the change finds no edit open.
    Cancel();
    if (verdict.Outcome == InPlaceOutcome::Renamed) entry_.Tags().SetText(index, edited);
    if (verdict.Outcome == InPlaceOutcome::Removed) entry_.Tags().Delete(index);
    return verdict;
}

}  // namespace quoril
