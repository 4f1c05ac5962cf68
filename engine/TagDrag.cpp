#include "engine/TagDrag.h"

#include <algorithm>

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
    if (!from || to == kDropOutside) return std::nullopt;
    if (*from <= to && to <= *from + 1) return std::nullopt;  // dropped next to itself
    return TagMove{*from, to > *from ? to - 1 : to};
}

bool TagDrag::PressedIn(std::span<const int32_t> block, size_t tagCount) const {
    const std::optional<int32_t> pressed = PressedTag(tagCount);
    return pressed && std::binary_search(block.begin(), block.end(), *pressed);
}

std::optional<int32_t> TagDrag::DropBlock(int32_t to, size_t tagCount, std::span<const int32_t> block) {
    const bool inBlock = PressedIn(block, tagCount);
    dragging_ = false;
    if (!inBlock || to == kDropOutside || block.back() >= static_cast<int32_t>(tagCount)) return std::nullopt;
    // The drop place counted in the list without the block.
    const auto before = std::lower_bound(block.begin(), block.end(), to) - block.begin();
    const auto first = static_cast<int32_t>(to - before);
    const auto count = static_cast<int32_t>(block.size());
    if (block.front() == first && block.back() == first + count - 1) return std::nullopt;  // in place
    return first;
}

bool TagDrag::Cancel() {
    const bool wasDragging = dragging_;
    dragging_ = false;
    return wasDragging;
}

}  // namespace quoril
