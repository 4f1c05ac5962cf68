#include "engine/BlockMove.h"

namespace quoril {

std::vector<SingleMove> BlockMoveSteps(std::span<const int32_t> sortedIndexes, int32_t to) {
    // Where each entry of the block is now; only the block's entries are followed, since no
    // move is made of any other.
    std::vector<int32_t> at(sortedIndexes.begin(), sortedIndexes.end());
    std::vector<SingleMove> steps;
    const auto place = [&](size_t k) {
        const int32_t from = at[k];
        const int32_t target = to + static_cast<int32_t>(k);
        if (from == target) return;
        steps.push_back({from, target});
        at[k] = target;
        for (size_t j = 0; j < at.size(); ++j) {
            int32_t& other = at[j];
            if (j == k) continue;
            if (from < other && other <= target) {
                --other;
            } else if (target <= other && other < from) {
                ++other;
            }
        }
    };
    for (size_t k = 0; k < at.size(); ++k)
        if (at[k] > to + static_cast<int32_t>(k)) place(k);
    for (size_t k = at.size(); k-- > 0;)
        if (at[k] < to + static_cast<int32_t>(k)) place(k);
    return steps;
}

}  // namespace quoril
