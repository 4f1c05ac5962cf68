#include "engine/TagDrag.h"

namespace quoril {

std::optional<int32_t> TagDrag::PressedTag(size_t tagCount) const {
    const uint32_t index = HitIndex(pressed_);
    if (index > kMaxHitIndex || index >= tagCount) return std::nullopt;
    return static_cast<int32_t>(index);
}

bool TagDrag::Step(bool leftButtonDown, size_t tagCount) {
    if (!leftButtonDown || !PressedTag(tagCount)) return false;
    dragging_ = true;
    return true;
}

std::optional<TagMove> TagDrag::Drop(int32_t to, size_t tagCount) {
    dragging_ = false;
    // The pressed tag may be gone (the list shrank) or the last press may have recorded no tag.
    const std::optional<int32_t> from = PressedTag(tagCount);
    if (!from) return std::nullopt;
    if (*from <= to && to <= *from + 1) return std::nullopt;  // dropped next to itself
    return TagMove{*from, to > *from ? to - 1 : to};
}

bool TagDrag::Cancel() {
    const bool wasDragging = dragging_;
    dragging_ = false;
    return wasDragging;
}

}  // namespace quoril
