// A move of several entries together (TagList::MoveMany) as single moves, one after another: for
// a store that moves one row at a time, and for owners told of each moved entry.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace quoril {

/// One entry taken out at From and inserted at To of the shortened list (TagList::Move's terms).
struct SingleMove {
    int32_t From = 0;
    int32_t To = 0;
    friend bool operator==(const SingleMove&, const SingleMove&) = default;
};

/// The single moves that, made in order, leave the entries at `sortedIndexes` (ascending)
/// together so that the first ends at `to`, the others in their order, as TagList::MoveMany
/// does: one for each of those entries not already in its place, none for the others. The
/// entries that go back are moved first, the first of them first; then those that go forward,
/// the last of them first, so that no move shifts an entry already put in its place. Costs the
/// square of the count of entries moved, whatever the length of the list.
std::vector<SingleMove> BlockMoveSteps(std::span<const int32_t> sortedIndexes, int32_t to);

}  // namespace quoril
