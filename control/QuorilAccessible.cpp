/*
 * Answers assistive technology's questions about the tags and carries its presses and removals
 * back to the control. Answers draw on the live list and the last layout, so the item count covers
 * just the tags found in both. Requests that act bring an index and a caption, checked together
 * first. In the other direction, revision numbers decide how a list change is reported.
 */
#include "control/QuorilAccessible.h"

#include "engine/PixelMath.h"

namespace quoril {

int32_t TQuoril::AccessibleTags::ItemCount() const {
    // None while the control is being destroyed.
    return control_.FTags ? static_cast<int32_t>(control_.LaidOutCount()) : 0;
}

UnicodeString TQuoril::AccessibleTags::ItemName(int32_t index) const { return control_.FTags->Strings(index); }

TRect TQuoril::AccessibleTags::ItemRect(int32_t index) const { return control_.TagBox(static_cast<size_t>(index)); }

int32_t TQuoril::AccessibleTags::ItemAt(TPoint point) const {
    // HitTest takes content coordinates, so the scroll position is added: client Y 10 scrolled by
    // 40 asks at 50.
    const uint32_t index = HitIndex(control_.HitTest(point.X, SaturatedPx(int64_t{point.Y} + control_.ScrollPos())));
    return index < static_cast<uint32_t>(ItemCount()) ? static_cast<int32_t>(index) : -1;
}

int32_t TQuoril::AccessibleTags::FocusedItem() const {
    const int32_t marked = control_.FocusedTag();
    return marked < ItemCount() ? marked : -1;
}

bool TQuoril::AccessibleTags::ItemsRemovable() const { return !control_.ReadOnly(); }

bool TQuoril::AccessibleTags::StillNamed(int32_t index, const UnicodeString& name) const {
    // If the list changed since the caller read it, another caption may stand at this index; the
    // request is then dropped.
    return index >= 0 && index < ItemCount() && control_.FTags->View(index) == name;
}

void TQuoril::AccessibleTags::PressItem(int32_t index, const UnicodeString& name) {
    if (!StillNamed(index, name) || !control_.OnTagClick) return;
    control_.OnTagClick(&control_, index, name);
}

void TQuoril::AccessibleTags::RemoveItem(int32_t index, const UnicodeString& name) {
    if (!ItemsRemovable() || !StillNamed(index, name)) return;
    control_.RemoveTagAsked(index);
}

// ---- TQuoril ------------------------------------------------------------------------------------

void TQuoril::AccessibleTagsDeleter::operator()(AccessibleTags* tags) const { delete tags; }

TAccessibleItems* TQuoril::AccessibleItems() {
    if (!FTags) return nullptr;  // being destroyed
    // Made on first request and owned by the control; callers must not delete it.
    if (!FAccessible) FAccessible.reset(new AccessibleTags(*this));
    return FAccessible.get();
}

void TQuoril::NotifyAccessibleTagChange() {
    const TListChange& change = FTags->LastChange();
    // One change since the last one told of is told as what it was; more (an update of the
    // list) as a new order of them all.
    const bool single = change.Revision == FAccessibleRevision + 1;
    // Last told 4, a change numbered 5 is single, while 7 is told as a reorder. Stored before
    // notifying, so the next change counts from here.
    FAccessibleRevision = FTags->Revision();
    if (single && change.kind == TListChange::Kind::Added) {
        NotifyAccessibleChange(this, TAccessibleChange::ItemAdded, change.Index);
    } else if (single && change.kind == TListChange::Kind::Deleted) {
        NotifyAccessibleChange(this, TAccessibleChange::ItemRemoved, change.Index);
    } else {
        NotifyAccessibleChange(this, TAccessibleChange::ItemsReordered);
    }
}

}  // namespace quoril
