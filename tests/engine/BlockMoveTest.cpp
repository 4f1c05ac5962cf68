// A block move as single moves: made one after another they give MoveMany's list, each moves an
// entry of the block, and no entry already in its place is moved.
#include "TestTags.h"

#include "engine/BlockMove.h"

#include <gtest/gtest.h>

#include <vector>

namespace quoril {
namespace {

using testing_support::Joined;

void Fill(TagList& list, int32_t count) {
    for (int32_t i = 0; i < count; ++i) list.Add(std::u16string(1, static_cast<char16_t>(u'a' + i)));
}

TEST(BlockMoveSteps, NamesTheMovedEntriesInAnOrderThatKeepsThosePlaced) {
    struct Case {
        const char* name;
        std::vector<int32_t> block;
        int32_t to;
        std::vector<SingleMove> steps;
    };
    const Case cases[] = {
        {"a block forward: its last entry first", {0, 1}, 3, {{1, 4}, {0, 3}}},
        {"a block back: its first entry first", {3, 4}, 1, {{3, 1}, {4, 2}}},
        {"apart, gathered around the first", {0, 2}, 0, {{2, 1}}},
        {"one back and one forward", {0, 5}, 2, {{5, 3}, {0, 2}}},
        {"already in place", {2, 3}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlockMoveSteps(c.block, c.to), c.steps);
    }
}

// Every block of a list of seven, to every place: the steps give what MoveMany gives.
TEST(BlockMoveSteps, MadeInOrderGiveMoveManysList) {
    constexpr int32_t kCount = 7;
    for (uint32_t mask = 1; mask < (1u << kCount); ++mask) {
        std::vector<int32_t> block;
        for (int32_t i = 0; i < kCount; ++i)
            if (mask & (1u << i)) block.push_back(i);
        for (int32_t to = 0; to <= kCount - static_cast<int32_t>(block.size()); ++to) {
            TagList many, single;
            Fill(many, kCount);
            Fill(single, kCount);
            many.MoveMany(block, to);
            const std::vector<SingleMove> steps = BlockMoveSteps(block, to);
            ASSERT_LE(steps.size(), block.size());
            for (const SingleMove& step : steps) single.Move(step.From, step.To);
            ASSERT_EQ(Joined(single), Joined(many)) << "block mask " << mask << " to " << to;
        }
    }
}

}  // namespace
}  // namespace quoril
