// The focus mark without a window: which keys are the mark's and what they do at the ends of
// the list, with modifiers and read-only; and the tag the mark stays with through every kind
// of change of the list.
#include "control/TagFocus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quoril {
namespace {

constexpr uint16_t kMenuKey = 0x5D;
// The function key codes are consecutive, so nine past F1 is F10.
constexpr uint16_t kF10 = VK_F1 + 9;

// Expects the mark on the tag at the given index; with the four tags used here, To(3) is the last
// one.
MarkStep To(int32_t index) { return {MarkCommand::Mark, index}; }
// Expects a command that names no tag. The -1 is part of the expectation, since the loop compares
// Target as well as Command.
MarkStep Do(MarkCommand command) { return {command, -1}; }

// Each row is one key press against four tags, so valid marks are 0 to 3. A row expecting {} wants
// the default step, which stands for a key that is not the mark's.
TEST(MarkKeys, WhatEachKeyDoesWhereTheMarkIs) {
    struct Case {
        const char* name;
        uint16_t key;
        TShiftState shift;
        // -1 means no mark. An index equal to the count, 4 here, must be treated the same way, so
        // Left from it gives tag 3 and not a step back from 4.
        int32_t marked;
        bool readOnly;
        MarkStep expected;
    };
    // Four tags throughout.
    const Case cases[] = {
        {"Left without a mark: the last tag", VK_LEFT, 0, -1, false, To(3)},
        {"Home without a mark: the first tag", VK_HOME, 0, -1, false, To(0)},
        {"Right without a mark is no key of the mark", VK_RIGHT, 0, -1, false, {}},
        {"End without a mark is no key of the mark", VK_END, 0, -1, false, {}},
        {"Delete without a mark clears as always", VK_DELETE, 0, -1, false, {}},
        {"Ctrl+Left without a mark", VK_LEFT, ssCtrl, -1, false, {}},
        {"Shift+Home without a mark", VK_HOME, ssShift, -1, false, {}},
        {"a mark past the list counts as none", VK_LEFT, 0, 4, false, To(3)},
        {"Left read-only without a mark", VK_LEFT, 0, -1, true, To(3)},

        {"Left", VK_LEFT, 0, 2, false, To(1)},
        {"Left stops at the first tag", VK_LEFT, 0, 0, false, To(0)},
        {"Right", VK_RIGHT, 0, 1, false, To(2)},
        {"Right past the last tag: the editor", VK_RIGHT, 0, 3, false, Do(MarkCommand::ToEditor)},
        {"Right past the last tag read-only stays", VK_RIGHT, 0, 3, true, To(3)},
        {"Home", VK_HOME, 0, 2, false, To(0)},
        {"End: the editor", VK_END, 0, 1, false, Do(MarkCommand::ToEditor)},
        {"End read-only: the last tag", VK_END, 0, 1, true, To(3)},
        {"Delete", VK_DELETE, 0, 1, false, Do(MarkCommand::Remove)},
        {"Backspace", VK_BACK, 0, 1, false, Do(MarkCommand::Remove)},
        {"Delete read-only", VK_DELETE, 0, 1, true, Do(MarkCommand::Swallow)},
        {"Backspace read-only", VK_BACK, 0, 1, true, Do(MarkCommand::Swallow)},
        {"Enter", VK_RETURN, 0, 1, false, Do(MarkCommand::Click)},
        {"Space", VK_SPACE, 0, 1, false, Do(MarkCommand::Click)},
        {"Enter read-only still clicks", VK_RETURN, 0, 1, true, Do(MarkCommand::Click)},
        {"the Menu key", kMenuKey, 0, 1, false, Do(MarkCommand::Menu)},
        {"Shift+F10", kF10, ssShift, 1, false, Do(MarkCommand::Menu)},
        {"F10 alone is no key of the mark", kF10, 0, 1, false, {}},
        {"Ctrl+Shift+F10 is no key of the mark", kF10, ssShift | ssCtrl, 1, false, {}},
        {"the Menu key read-only", kMenuKey, 0, 1, true, Do(MarkCommand::Swallow)},
        {"Shift+F10 read-only", kF10, ssShift, 1, true, Do(MarkCommand::Swallow)},
        {"Escape: the editor", VK_ESCAPE, 0, 1, false, Do(MarkCommand::ToEditor)},
        {"Escape read-only: the mark goes", VK_ESCAPE, 0, 1, true, Do(MarkCommand::Unmark)},
        {"Shift+Delete keeps its meaning", VK_DELETE, ssShift, 1, false, {}},
        {"Ctrl+Right keeps its meaning", VK_RIGHT, ssCtrl, 1, false, {}},
        {"Alt+Left keeps its meaning", VK_LEFT, ssAlt, 1, false, {}},
        {"a letter goes on to the editor", 'X', 0, 1, false, {}},
        {"Insert goes on to the paste", VK_INSERT, 0, 1, false, {}},
        {"mouse buttons held do not count", VK_LEFT, ssLeft, 2, false, To(1)},
    };
    // Every row calls MarkKeyStep afresh with its whole state as arguments, so rows can be added
    // or reordered freely.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MarkStep step = MarkKeyStep(c.key, c.shift, c.marked, 4, c.readOnly);
        // Command and Target are checked apart, so a failure shows which of the two is wrong.
        EXPECT_EQ(step.Command, c.expected.Command);
        EXPECT_EQ(step.Target, c.expected.Target);
    }
}

TEST(MarkKeys, WithoutTagsNoKeyIsTheMarks) {
    // These keys include ones that act without a mark when there are tags (Left, Home) and ones
    // that act only on a marked tag (Delete, Enter).
    for (const uint16_t key : {VK_LEFT, VK_HOME, VK_RIGHT, VK_END, VK_DELETE, VK_RETURN}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(MarkKeyStep(key, 0, -1, 0, false), MarkStep{});
        // Index 0 would be valid with one tag; with a count of 0 it is already past the end and
        // must count as no mark.
        EXPECT_EQ(MarkKeyStep(key, 0, 0, 0, false), MarkStep{}) << "a mark left over from a longer list";
    }
}

// Each row marks a tag by its text, changes the list, and checks where FollowMark puts the mark.
// The five starting texts differ, so a text identifies one tag.
TEST(FollowMark, TheMarkStaysWithItsTag) {
    struct Case {
        const char* name;
        const char* marked;  // the tag marked before the change of "a,b,c,d,e"; "" for none
        std::function<void(TStringList&)> change;
        const char* after;  // the tag marked after it; "" for none
        // Checked separately from the text, because the same text can stand at the kept place
        // without the tag having been followed: pasting "a,b,c,d,e,x,y" leaves "c" at index 2, yet
        // false is expected.
        bool sameTag;       // the tag marked before, wherever it went
    };
    // Wraps a change in BeginUpdate and EndUpdate. The inner lambda holds its own copy of the
    // change because it is called after this function has returned.
    const auto update = [](std::function<void(TStringList&)> changes) {
        return [changes](TStringList& l) {
            l.BeginUpdate();
            changes(l);
            l.EndUpdate();
        };
    };
    // When the marked tag is gone, its index is kept and clamped to the new list. Deleting "c" at
    // 2 leaves "d" at 2; deleting "e" at 4 leaves 3 as the last index, again "d"; replacing the
    // list by "p,q" takes 4 down to 1, "q".
    const Case cases[] = {
        {"no change", "c", [](TStringList&) {}, "c", true},
        {"an update that changed nothing", "c", update([](TStringList&) {}), "c", true},
        {"added at the end", "e", [](TStringList& l) { l.Add(u"x"); }, "e", true},
        {"inserted before", "c", [](TStringList& l) { l.Insert(1, u"x"); }, "c", true},
        {"inserted at its place", "c", [](TStringList& l) { l.Insert(2, u"x"); }, "c", true},
        {"inserted after", "c", [](TStringList& l) { l.Insert(3, u"x"); }, "c", true},
        {"removed before", "c", [](TStringList& l) { l.Delete(0); }, "c", true},
        {"removed after", "c", [](TStringList& l) { l.Delete(3); }, "c", true},
        {"itself removed: the next takes its place", "c", [](TStringList& l) { l.Delete(2); }, "d", false},
        {"itself removed as the last: the one before", "e", [](TStringList& l) { l.Delete(4); }, "d", false},
        {"itself moved", "c", [](TStringList& l) { l.Move(2, 0); }, "c", true},
        {"moved from before to after", "c", [](TStringList& l) { l.Move(0, 3); }, "c", true},
        {"moved from after to before", "c", [](TStringList& l) { l.Move(4, 1); }, "c", true},
        {"moved onto its place from before", "c", [](TStringList& l) { l.Move(0, 2); }, "c", true},
        {"moved onto its place from after", "c", [](TStringList& l) { l.Move(4, 2); }, "c", true},
        {"moved around after it", "c", [](TStringList& l) { l.Move(3, 4); }, "c", true},
        {"moved around before it", "c", [](TStringList& l) { l.Move(1, 0); }, "c", true},
        {"one change inside an update", "c", update([](TStringList& l) { l.Delete(0); }), "c", true},
        // Replaced, or more than one change seen at once: the place is kept, clamped, whatever
        // tag is there now.
        {"pasted after the tags", "c", [](TStringList& l) { l.SetDelimitedText(u"a,b,c,d,e,x,y"); }, "c", false},
        {"replaced by a shorter list", "e", [](TStringList& l) { l.SetDelimitedText(u"p,q"); }, "q", false},
        {"replaced by another list", "b", [](TStringList& l) { l.SetDelimitedText(u"p,q,r"); }, "q", false},
        {"two changes at once", "b", update([](TStringList& l) {
             // Deleting "a" and inserting "x" in front takes "b" from 1 to 0 and back to 1. The
             // kept index therefore finds "b" again, but SameTag must still be false.
             l.Delete(0);
             l.Insert(0, u"x");
         }),
         "b", false},
        {"cleared", "c", [](TStringList& l) { l.Clear(); }, "", false},
        {"the last tag removed", "a",
         [](TStringList& l) {
             // The list is first cut to the marked tag alone, so the deletion leaves no index to
             // clamp to and the mark must become -1.
             l.SetDelimitedText(u"a");
             l.Delete(0);
         },
         "", false},
        {"nothing marked stays so", "", [](TStringList& l) { l.Delete(0); }, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for every row keeps one row's changes and revisions out of the next.
        TStringList list;
        list.SetDelimitedText(u"a,b,c,d,e");
        // An empty text in the table means no mark, tested by its first character.
        const int32_t marked = *c.marked ? list.IndexOf(FromUtf8(c.marked)) : -1;
        // The revision has to be read before the change, as it tells FollowMark which state of the
        // list the marked index belongs to.
        const uint64_t followed = list.Revision();
        c.change(list);
        const FollowedMark after = FollowMark(marked, followed, list);
        EXPECT_EQ(after.SameTag, c.sameTag);
        if (*c.after) {
            // These bounds are asserted, not just expected, so that Strings is never called with a
            // bad index. A failure here ends the whole test, including the rows still to come.
            ASSERT_GE(after.Index, 0);
            ASSERT_LT(after.Index, list.Count());
            EXPECT_EQ(ToUtf8(list.Strings(after.Index)), c.after);
        } else {
            EXPECT_EQ(after.Index, -1);
        }
    }
}

}  // namespace
}  // namespace quoril
