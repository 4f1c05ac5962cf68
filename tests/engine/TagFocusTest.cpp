// The focus mark without a window: which keys are the mark's and what they do at the ends of
// the list, with modifiers and read-only; and the tag the mark stays with through every kind
// of change of the list.
#include "TestTags.h"

#include "engine/TagFocus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quoril {
namespace {

using namespace testing_support;

constexpr Key kMenuKey = Key::Menu;
constexpr Key kF10 = Key::F10;

// Builds the step expected when a key moves the mark to the tag at this index.
MarkStep To(int32_t index) { return {MarkCommand::Mark, index}; }
// Commands that move to no tag carry a target of -1, so a result that names a stray tag along with
// such a command fails the comparison below.
MarkStep Do(MarkCommand command) { return {command, -1}; }

TEST(MarkKeys, WhatEachKeyDoesWhereTheMarkIs) {
    // Each row is one key press: the state before it and the step that must come back. An expected
    // step of {} means the key is not the mark's and goes on to whoever else handles it. Swallow
    // differs from that: the mark takes the key and nothing happens.
    struct Case {
        const char* name;
        Key key;
        // Holds the whole set of modifiers, not Shift alone: rows also pass Ctrl, Alt and Ctrl
        // with Shift.
        KeyModifiers shift;
        // Counted from 0, with -1 for no mark. With four tags the valid marks are 0 to 3, so the
        // row that passes 4 stands for a mark past the end.
        int32_t marked;
        bool readOnly;
        MarkStep expected;
    };
    // Four tags throughout.
    const Case cases[] = {
        {"Left without a mark: the last tag", Key::Left, 0, -1, false, To(3)},
        {"Home without a mark: the first tag", Key::Home, 0, -1, false, To(0)},
        {"Right without a mark is no key of the mark", Key::Right, 0, -1, false, {}},
        {"End without a mark is no key of the mark", Key::End, 0, -1, false, {}},
        {"Delete without a mark clears as always", Key::Delete, 0, -1, false, {}},
        {"Ctrl+Left without a mark", Key::Left, ControlModifier, -1, false, {}},
        {"Shift+Home without a mark", Key::Home, ShiftModifier, -1, false, {}},
        {"a mark past the list counts as none", Key::Left, 0, 4, false, To(3)},
        {"Left read-only without a mark", Key::Left, 0, -1, true, To(3)},

        {"Left", Key::Left, 0, 2, false, To(1)},
        {"Left stops at the first tag", Key::Left, 0, 0, false, To(0)},
        {"Right", Key::Right, 0, 1, false, To(2)},
        {"Right past the last tag: the editor", Key::Right, 0, 3, false, Do(MarkCommand::ToEditor)},
        {"Right past the last tag read-only stays", Key::Right, 0, 3, true, To(3)},
        {"Home", Key::Home, 0, 2, false, To(0)},
        {"End: the editor", Key::End, 0, 1, false, Do(MarkCommand::ToEditor)},
        {"End read-only: the last tag", Key::End, 0, 1, true, To(3)},
        {"Delete", Key::Delete, 0, 1, false, Do(MarkCommand::Remove)},
        {"Backspace", Key::Backspace, 0, 1, false, Do(MarkCommand::Remove)},
        {"Delete read-only", Key::Delete, 0, 1, true, Do(MarkCommand::Swallow)},
        {"Backspace read-only", Key::Backspace, 0, 1, true, Do(MarkCommand::Swallow)},
        {"Enter", Key::Enter, 0, 1, false, Do(MarkCommand::Click)},
        {"Space", Key::Space, 0, 1, false, Do(MarkCommand::Click)},
        {"Enter read-only still clicks", Key::Enter, 0, 1, true, Do(MarkCommand::Click)},
        {"the Menu key", kMenuKey, 0, 1, false, Do(MarkCommand::Menu)},
        {"Shift+F10", kF10, ShiftModifier, 1, false, Do(MarkCommand::Menu)},
        {"F10 alone is no key of the mark", kF10, 0, 1, false, {}},
        {"Ctrl+Shift+F10 is no key of the mark", kF10, ShiftModifier | ControlModifier, 1, false, {}},
        {"the Menu key read-only", kMenuKey, 0, 1, true, Do(MarkCommand::Swallow)},
        {"Shift+F10 read-only", kF10, ShiftModifier, 1, true, Do(MarkCommand::Swallow)},
        {"Escape: the editor", Key::Escape, 0, 1, false, Do(MarkCommand::ToEditor)},
        {"Escape read-only: the mark goes", Key::Escape, 0, 1, true, Do(MarkCommand::Unmark)},
        {"F2 edits the marked tag", Key::F2, 0, 1, false, Do(MarkCommand::Edit)},
        {"F2 read-only does nothing", Key::F2, 0, 1, true, Do(MarkCommand::Swallow)},
        {"Shift+F2 keeps its meaning", Key::F2, ShiftModifier, 1, false, {}},
        {"F2 without a mark is no key of the mark", Key::F2, 0, -1, false, {}},
        {"Shift+Delete keeps its meaning", Key::Delete, ShiftModifier, 1, false, {}},
        {"Ctrl+Right keeps its meaning", Key::Right, ControlModifier, 1, false, {}},
        {"Alt+Left keeps its meaning", Key::Left, AltModifier, 1, false, {}},
        {"a key the mark does not use goes on (a letter to the editor, Insert to the paste)", Key::Other, 0, 1,
         false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The step is worked out from plain values, so no list or window is needed. The 4 is the
        // number of tags, which is why rows that end at the last tag expect To(3).
        const MarkStep step = MarkKeyStep(c.key, c.shift, c.marked, 4, c.readOnly);
        EXPECT_EQ(step.Command, c.expected.Command);
        EXPECT_EQ(step.Target, c.expected.Target);
    }
}

TEST(MarkKeys, WithoutTagsNoKeyIsTheMarks) {
    // With a count of 0 there is no first or last tag to go to: the index of the last one would be
    // count - 1, which is -1. Even Left and Home, which set a mark when tags exist, must therefore
    // return the default step.
    for (const Key key : {Key::Left, Key::Home, Key::Right, Key::End, Key::Delete, Key::Enter}) {
        SCOPED_TRACE(static_cast<int>(key));
        EXPECT_EQ(MarkKeyStep(key, 0, -1, 0, false), MarkStep{});
        // Index 0 is already past the end of an empty list, so it counts as no mark, just as 4
        // does in a list of four.
        EXPECT_EQ(MarkKeyStep(key, 0, 0, 0, false), MarkStep{}) << "a mark left over from a longer list";
    }
}

TEST(FollowMark, TheMarkStaysWithItsTag) {
    struct Case {
        const char* name;
        // Found by its text, which works because the five starting tags all differ.
        const char* marked;  // the tag marked before the change of "a,b,c,d,e"; "" for none
        std::function<void(TestTags&)> change;
        const char* after;  // the tag marked after it; "" for none
        // Tells whether the tag was really followed, not whether the text matches. A replaced list
        // can show the same text at the kept place and still expect false, as in the row that
        // pastes after the tags.
        bool sameTag;       // the tag marked before, wherever it went
    };
    // Wraps changes so that the list tells them as one update. The returned function holds its own
    // copy of them, because the parameter is gone by the time the row runs.
    const auto update = [](std::function<void(TestTags&)> changes) {
        return [changes](TestTags& l) {
            l.BeginUpdate();
            changes(l);
            l.EndUpdate();
        };
    };
    const Case cases[] = {
        {"no change", "c", [](TestTags&) {}, "c", true},
        {"an update that changed nothing", "c", update([](TestTags&) {}), "c", true},
        {"added at the end", "e", [](TestTags& l) { l.Add(u"x"); }, "e", true},
        {"inserted before", "c", [](TestTags& l) { l.Insert(1, u"x"); }, "c", true},
        {"inserted at its place", "c", [](TestTags& l) { l.Insert(2, u"x"); }, "c", true},
        {"inserted after", "c", [](TestTags& l) { l.Insert(3, u"x"); }, "c", true},
        {"removed before", "c", [](TestTags& l) { l.Delete(0); }, "c", true},
        {"removed after", "c", [](TestTags& l) { l.Delete(3); }, "c", true},
        {"itself removed: the next takes its place", "c", [](TestTags& l) { l.Delete(2); }, "d", false},
        {"itself removed as the last: the one before", "e", [](TestTags& l) { l.Delete(4); }, "d", false},
        {"itself moved", "c", [](TestTags& l) { l.Move(2, 0); }, "c", true},
        {"moved from before to after", "c", [](TestTags& l) { l.Move(0, 3); }, "c", true},
        {"moved from after to before", "c", [](TestTags& l) { l.Move(4, 1); }, "c", true},
        {"moved onto its place from before", "c", [](TestTags& l) { l.Move(0, 2); }, "c", true},
        {"moved onto its place from after", "c", [](TestTags& l) { l.Move(4, 2); }, "c", true},
        {"moved around after it", "c", [](TestTags& l) { l.Move(3, 4); }, "c", true},
        {"moved around before it", "c", [](TestTags& l) { l.Move(1, 0); }, "c", true},
        {"one change inside an update", "c", update([](TestTags& l) { l.Delete(0); }), "c", true},
        {"itself renamed", "c", [](TestTags& l) { l.SetText(2, u"C-new"); }, "C-new", true},
        {"another renamed", "c", [](TestTags& l) { l.SetText(0, u"A"); }, "c", true},
        {"the last renamed while marked", "e", [](TestTags& l) { l.SetText(4, u"E"); }, "E", true},
        // Replaced, or more than one change seen at once: the place is kept, clamped, whatever
        // tag is there now.
        {"pasted after the tags", "c", [](TestTags& l) { l.SetDelimitedText(u"a,b,c,d,e,x,y"); }, "c", false},
        {"replaced by a shorter list", "e", [](TestTags& l) { l.SetDelimitedText(u"p,q"); }, "q", false},
        {"replaced by another list", "b", [](TestTags& l) { l.SetDelimitedText(u"p,q,r"); }, "q", false},
        {"two changes at once", "b", update([](TestTags& l) {
             // The list goes from a,b,c,d,e to b,c,d,e and then to x,b,c,d,e. The mark keeps place
             // 1, where b happens to stand again, but sameTag is false because two changes told
             // together cannot be followed one by one.
             l.Delete(0);
             l.Insert(0, u"x");
         }),
         "b", false},
        {"cleared", "c", [](TestTags& l) { l.Clear(); }, "", false},
        {"the last tag removed", "a",
         [](TestTags& l) {
             // Leaves a alone in the list, so that the removal after it empties the list. There is
             // then no place to clamp the mark to, and the result is -1.
             l.SetDelimitedText(u"a");
             l.Delete(0);
         },
         "", false},
        {"nothing marked stays so", "", [](TestTags& l) { l.Delete(0); }, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for every row, so no change carries over into the next.
        TestTags list;
        list.SetDelimitedText(u"a,b,c,d,e");
        const int32_t marked = *c.marked ? list.IndexOf(FromUtf8(c.marked)) : -1;
        // Must be read before the change: it marks the state for which the index was right. Read
        // afterwards, it would equal the list's current revision and the change would go
        // unnoticed.
        const uint64_t followed = list.Revision();
        c.change(list);
        const FollowedMark after = FollowMark(marked, followed, list);
        EXPECT_EQ(after.SameTag, c.sameTag);
        if (*c.after) {
            // These two checks are fatal because the index is used to read the list right after
            // them.
            ASSERT_GE(after.Index, 0);
            ASSERT_LT(after.Index, list.Count());
            // Comparing the text proves the index moved as needed: after x is inserted at 1 the
            // list is a,x,b,c,d,e, and only index 3 reads c.
            EXPECT_EQ(ToUtf8(list.Strings(after.Index)), c.after);
        } else {
            EXPECT_EQ(after.Index, -1);
        }
    }
}

// A tag followed for an answer that comes later: shifted, carried, kept through a rename of it
// or another, lost when it goes, when the list is replaced or when changes reach it together.
TEST(FollowedTag, FindsItsTagAfterEachKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(TestTags&)> change;
        const char* after;  // the followed tag's text after the change; "" for none
    };
    // Every row follows c, which starts at index 2. Unlike the mark above, a followed tag has no
    // fallback to its old place: removing c gives no tag at all, not d.
    const Case cases[] = {
        {"inserted before", [](TestTags& l) { l.Insert(0, u"x"); }, "c"},
        {"removed before", [](TestTags& l) { l.Delete(1); }, "c"},
        {"itself moved", [](TestTags& l) { l.Move(2, 4); }, "c"},
        {"itself renamed", [](TestTags& l) { l.SetText(2, u"see"); }, "see"},
        {"another renamed", [](TestTags& l) { l.SetText(3, u"dee"); }, "c"},
        {"itself removed", [](TestTags& l) { l.Delete(2); }, ""},
        {"removed with others at once", [](TestTags& l) { l.DeleteMany(std::vector<int32_t>{0, 1}); }, ""},
        {"two changes at once", [](TestTags& l) {
             // Neither rename touches c, which is still at index 2, yet the tag is lost because
             // both changes arrive as one update.
             l.BeginUpdate();
             l.SetText(0, u"x");
             l.SetText(1, u"y");
             l.EndUpdate();
         }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTags list;
        list.SetDelimitedText(u"a,b,c,d,e");
        FollowedTag followed;
        // Has to come before the change, while index 2 still means c.
        followed.Start(2, list);
        c.change(list);
        // Updates the followed tag in place, where FollowMark returns a new result.
        followed.Follow(list);
        if (*c.after) {
            ASSERT_GE(followed.Index, 0);
            EXPECT_EQ(ToUtf8(list.Strings(followed.Index)), c.after);
        } else {
            EXPECT_EQ(followed.Index, -1);
        }
        // Holds for lost tags too: after following, the revision has caught up with the list, so a
        // later call has only newer changes to look at.
        EXPECT_EQ(followed.Revision, list.Revision());
    }
}

}  // namespace
}  // namespace quoril
