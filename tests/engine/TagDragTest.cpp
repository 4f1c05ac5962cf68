// The drag state machine without a window: presses, moves and releases told apart as clicks,
// hovers and drags, and where a drop moves the dragged tag.
#include "engine/TagDrag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quoril {
namespace {

/// One input: a press on a hit, a move with or without the left button, a release on a hit at
/// a drop position, or the loss of the focus.
struct Step {
    enum class Kind { Press, Move, Release, Cancel } kind;
    THitCode hit = NOWHERE;
    bool leftDown = false;
    int32_t dropAt = 0;
};
Step Press(THitCode hit) { return {Step::Kind::Press, hit}; }
Step Move(bool leftDown) { return {Step::Kind::Move, NOWHERE, leftDown}; }
Step Release(THitCode hit, int32_t dropAt) { return {Step::Kind::Release, hit, false, dropAt}; }
Step Cancel() { return {Step::Kind::Cancel}; }

/// What each move, release and cancel came to, in order: "hover", "drag", "click", "drop",
/// "drop 2>0" (a move of tag 2 to index 0), "release", "cancel", "cancel drag".
std::string Outcomes(const std::vector<Step>& steps, size_t tagCount) {
    TagDrag drag;
    std::string log;
    const auto note = [&log](const std::string& what) { log += (log.empty() ? "" : " ") + what; };
    for (const Step& s : steps) {
        switch (s.kind) {
            case Step::Kind::Press: drag.Press(s.hit); break;
            case Step::Kind::Move: note(drag.Step(s.leftDown, tagCount) ? "drag" : "hover"); break;
            case Step::Kind::Release:
                if (drag.Dragging()) {
                    const std::optional<TagMove> move = drag.Drop(s.dropAt, tagCount);
                    note(move ? "drop " + std::to_string(move->From) + ">" + std::to_string(move->To) : "drop");
                } else {
                    note(drag.Clicks(s.hit) ? "click" : "release");
                }
                break;
            case Step::Kind::Cancel: note(drag.Cancel() ? "cancel drag" : "cancel"); break;
        }
    }
    return log;
}

TEST(TagDrag, InputsBecomeClicksHoversAndDrops) {
    const THitCode markOf2 = 2 + PART_REMOVE_BUTTON;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* log;
    };
    const Case cases[] = {
        {"press and release on one tag: a click", {Press(1), Release(1, 1)}, "click"},
        {"on the same mark: a click", {Press(markOf2), Release(markOf2, 2)}, "click"},
        {"body pressed, mark released: nothing", {Press(2), Release(markOf2, 2)}, "release"},
        {"pressed on one tag, released on another without moving: nothing", {Press(1), Release(3, 3)}, "release"},
        {"a move without the left button is a hover", {Press(1), Move(false), Release(1, 1)}, "hover click"},
        {"any move with the left button makes a drag", {Press(1), Move(true), Release(1, 1)}, "drag drop"},
        {"dropped before itself: no move", {Press(2), Move(true), Release(NOWHERE, 2)}, "drag drop"},
        {"dropped after itself: no move", {Press(2), Move(true), Release(NOWHERE, 3)}, "drag drop"},
        {"dropped further on", {Press(0), Move(true), Release(NOWHERE, 3)}, "drag drop 0>2"},
        {"dropped after the last tag", {Press(0), Move(true), Release(NOWHERE, 5)}, "drag drop 0>4"},
        {"dropped further back", {Press(4), Move(true), Release(NOWHERE, 1)}, "drag drop 4>1"},
        {"dropped first", {Press(3), Move(true), Release(NOWHERE, 0)}, "drag drop 3>0"},
        {"dropped outside the field: no move", {Press(0), Move(true), Release(NOWHERE, kDropOutside)}, "drag drop"},
        {"a drag from a remove mark moves its tag", {Press(markOf2), Move(true), Release(NOWHERE, 0)}, "drag drop 2>0"},
        {"every step of a drag", {Press(1), Move(true), Move(true), Move(true), Release(NOWHERE, 4)},
         "drag drag drag drop 1>3"},
        {"nothing starts a drag from the editor area", {Press(EDITOR), Move(true), Release(EDITOR, 5)}, "hover click"},
        {"or from nowhere", {Press(NOWHERE), Move(true), Release(NOWHERE, 5)}, "hover click"},
        {"nor from a tag that is gone", {Press(7), Move(true), Release(7, 5)}, "hover click"},
        {"a press during a drag decides what drops",
         {Press(0), Move(true), Press(3), Release(NOWHERE, 5)}, "drag drop 3>4"},
        {"a drag whose press became the editor area moves nothing",
         {Press(0), Move(true), Press(EDITOR), Release(EDITOR, 5)}, "drag drop"},
        {"the release after a drag is never a click", {Press(1), Move(true), Release(1, 1), Release(1, 1)},
         "drag drop click"},
        {"the left button still held after a drop starts the next drag",
         {Press(1), Move(true), Release(NOWHERE, 4), Move(true), Release(NOWHERE, 0)}, "drag drop 1>3 drag drop 1>0"},
        {"losing the focus ends a drag without a move", {Press(1), Move(true), Cancel(), Release(NOWHERE, 4)},
         "drag cancel drag release"},
        {"losing the focus outside a drag", {Press(1), Cancel(), Release(1, 1)}, "cancel click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Outcomes(c.steps, 5), c.log);
    }
}

TEST(TagDrag, APressedTagThatTheListLostMovesNothing) {
    TagDrag drag;
    drag.Press(4);
    ASSERT_TRUE(drag.Step(true, 5));
    EXPECT_FALSE(drag.Drop(0, 4)) << "tag 4 is gone from a list of 4";
    EXPECT_FALSE(drag.Dragging());
    drag.Press(kMaxHitIndex + 1);  // a code no tag can have: EDITOR
    EXPECT_FALSE(drag.Step(true, 100000));
}

// A drag of a selected tag moves every selected tag as one block, keeping their order; a drop
// that leaves the order as it is moves nothing.
TEST(TagDrag, ADraggedSelectionMovesAsABlock) {
    struct Case {
        const char* name;
        int32_t pressed;
        std::vector<int32_t> block;
        int32_t dropAt;    // insertion place in the whole list of 6
        int32_t expected;  // where the block's first tag ends; -1: no move
    };
    const Case cases[] = {
        {"a run to the front", 3, {2, 3}, 0, 0},
        {"a run to the end", 2, {2, 3}, 6, 4},
        {"a run dropped inside itself", 2, {2, 3}, 3, -1},
        {"a run dropped just before itself", 3, {2, 3}, 2, -1},
        {"a run dropped just after itself", 2, {2, 3}, 4, -1},
        {"scattered tags gathered where the first was", 1, {1, 3, 5}, 1, 1},
        {"scattered tags gathered after a later one", 5, {1, 3, 5}, 4, 2},
        {"scattered tags gathered at the end", 1, {1, 3, 5}, 6, 3},
        {"the pressed tag is not selected", 0, {2, 3}, 6, -1},
        {"a block dropped outside the field", 1, {1, 3, 5}, kDropOutside, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagDrag drag;
        drag.Press(static_cast<THitCode>(c.pressed));
        ASSERT_TRUE(drag.Step(true, 6));
        EXPECT_EQ(drag.PressedIn(c.block, 6), c.pressed != 0);
        const std::optional<int32_t> first = drag.DropBlock(c.dropAt, 6, c.block);
        EXPECT_EQ(first.value_or(-1), c.expected);
        EXPECT_FALSE(drag.Dragging()) << "the drop ends the drag";
    }
    // The list shrank under the drag: the block names a tag that is gone.
    TagDrag drag;
    drag.Press(THitCode{1});
    ASSERT_TRUE(drag.Step(true, 3));
    const std::vector<int32_t> block{1, 4};
    EXPECT_FALSE(drag.DropBlock(0, 3, block));
}

}  // namespace
}  // namespace quoril
