// The selection without a window: what clicks with and without Ctrl and Shift select, how the
// selected tags and the anchor follow the list's changes, and a selection of every tag of a long
// list removed in one change.
#include "TestTags.h"

#include "engine/TagSelection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quoril {
namespace {

using namespace testing_support;

/// The selected tags' texts, "b|d", read through IsSelected and checked against Indexes and
/// Count.
std::string SelectedTexts(const TagSelection& selection, const TagList& list) {
    // Asks the selection in several ways and holds the answers against each other: the flags, read
    // one index at a time, must agree with the ascending Indexes, the Count and Empty. The indexes
    // just outside the list must answer false rather than raise an error. These checks do not stop
    // the test, so the texts are still returned.
    std::string out;
    std::vector<int32_t> flagged;
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (!selection.IsSelected(i)) continue;
        flagged.push_back(i);
        out += (out.empty() ? "" : "|") + ToUtf8(list.View(i));
    }
    EXPECT_EQ(selection.Indexes(), flagged);
    EXPECT_EQ(selection.Count(), static_cast<int32_t>(flagged.size()));
    EXPECT_EQ(selection.Empty(), flagged.empty());
    EXPECT_FALSE(selection.IsSelected(-1));
    EXPECT_FALSE(selection.IsSelected(list.Count()));
    return out;
}

std::string AnchorText(const TagSelection& selection, const TagList& list) {
    const int32_t anchor = selection.Anchor();
    return anchor >= 0 ? ToUtf8(list.View(anchor)) : "";
}

/// Runs "S2 T4 E5 A C X13 R24": Select, Toggle, ExtendTo an index, SelectAll, Clear,
/// ExtendFrom one index to another, SelectRange from one to another.
void Perform(TagSelection& selection, const std::string& ops) {
    for (size_t i = 0; i < ops.size(); ++i) {
        const char op = ops[i];
        if (op == ' ') continue;
        // Takes the next character if it is a digit and moves `i` past it, else gives -1, as for
        // the A of "A T2". Indexes are thus single digits, enough for a to f.
        const auto digit = [&] { return i + 1 < ops.size() && ops[i + 1] >= '0' && ops[i + 1] <= '9' ? ops[++i] - '0' : -1; };
        // Read in a statement of its own, because the two digits of X and R must be taken in order
        // and C++ does not fix the order in which arguments are evaluated: in "X32" the first
        // index is 3 and the second 2.
        const int32_t index = digit();
        switch (op) {
            case 'X': selection.ExtendFrom(index, digit()); break;
            case 'R': selection.SelectRange(index, digit()); break;
            case 'S': selection.Select(index); break;
            case 'T': selection.Toggle(index); break;
            case 'E': selection.ExtendTo(index); break;
            case 'A': selection.SelectAll(); break;
            case 'C': selection.Clear(); break;
            default: FAIL() << "no operation " << op;
        }
    }
}

/// The tags a..f with a selection over them, after the operations `ops` (see Perform).
struct SixTags {
    // The selection is built over a list still empty, which is filled only here, so each case also
    // relies on the selection catching up with the list before its first operation.
    explicit SixTags(const std::string& ops) {
        tags.SetDelimitedText(u"a,b,c,d,e,f");
        Perform(selection, ops);
    }
    // Declared before the selection that is built on it: members are constructed in this order and
    // destroyed in reverse, so the list is there for as long as the selection.
    TestTags tags;
    TagSelection selection{tags};
};

TEST(TagSelection, ClicksWithCtrlAndShiftSelectAsAnItemViewDoes) {
    struct Case {
        const char* name;
        const char* ops;  // on the tags a..f
        const char* selected;
        const char* anchor;
    };
    // The anchor need not be selected: "S1 T3 T1" leaves only d selected and b the anchor.
    // ExtendTo replaces the selection but keeps the anchor, so "S2 E5 E0" ends as a to c. It goes
    // on from the anchor even after a clear, "S1 C E4" giving b to e, while ExtendFrom with
    // nothing selected starts at its first index, "S5 C X01" giving a and b.
    const Case cases[] = {
        {"nothing selected at first", "", "", ""},
        {"a click", "S2", "c", "c"},
        {"a click elsewhere", "S2 S4", "e", "e"},
        {"Ctrl+clicks add", "S1 T3 T5", "b|d|f", "f"},
        {"a Ctrl+click on a selected tag takes it out", "S1 T3 T1", "d", "b"},
        {"the only selected tag Ctrl+clicked", "T2 T2", "", "c"},
        {"Shift+click forwards", "S1 E4", "b|c|d|e", "b"},
        {"Shift+click backwards", "S4 E1", "b|c|d|e", "e"},
        {"another Shift+click replaces the range", "S2 E5 E0", "a|b|c", "c"},
        {"Shift+click from a Ctrl+click drops the others", "S0 T3 E5", "d|e|f", "d"},
        {"Shift+click on the anchor", "S3 E3", "d", "d"},
        {"Shift+click without an anchor is a click", "E2", "c", "c"},
        {"every tag", "S1 A", "a|b|c|d|e|f", "b"},
        {"every tag, then a Ctrl+click", "A T2", "a|b|d|e|f", "c"},
        {"cleared: the anchor stays", "S1 E3 C", "", "b"},
        {"cleared, then Shift+click from the anchor", "S1 C E4", "b|c|d|e", "b"},
        {"Shift+arrow from the marked tag with nothing selected", "X32", "c|d", "d"},
        {"Shift+arrow goes on from the anchor", "X32 X21", "b|c|d", "d"},
        {"Shift+arrow with tags selected keeps their anchor", "S5 X01", "b|c|d|e|f", "f"},
        {"Shift+arrow after a clear starts at the marked tag", "S5 C X01", "a|b", "a"},
        {"a range", "R14", "b|c|d|e", "b"},
        {"a range replaces the selection", "A R22", "c", "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SixTags six(c.ops);
        EXPECT_EQ(SelectedTexts(six.selection, six.tags), c.selected);
        EXPECT_EQ(AnchorText(six.selection, six.tags), c.anchor);
    }
}

TEST(TagSelection, AnIndexOutsideTheListChangesNothing) {
    TestTags tags;
    tags.SetDelimitedText(u"a,b,c");
    TagSelection selection(tags);
    selection.Select(1);
    EXPECT_THROW(selection.Select(3), ListError);
    EXPECT_THROW(selection.Toggle(-1), ListError);
    EXPECT_THROW(selection.ExtendTo(3), ListError);
    EXPECT_EQ(SelectedTexts(selection, tags), "b");
    EXPECT_EQ(AnchorText(selection, tags), "b");
    TestTags empty;
    TagSelection none(empty);
    none.SelectAll();
    EXPECT_EQ(SelectedTexts(none, empty), "");
}

TEST(TagSelection, TheSelectedTagsAndTheAnchorFollowTheList) {
    struct Case {
        const char* name;
        std::function<void(TestTags&)> change;
        const char* selected;  // b and d selected in a..e, d the anchor, before the change
        const char* anchor;
        // What is expected when Follow runs in the hook after each change. It differs from the
        // plain result in the case where two changes come between queries.
        const char* selectedFromHook;  // followed from the entry hook instead
        const char* anchorFromHook;
    };
    // Wraps changes in one update. The function is captured by value, since the wrapper is kept in
    // the table and called after the parameter is gone.
    const auto update = [](std::function<void(TestTags&)> changes) {
        return [changes](TestTags& l) {
            l.BeginUpdate();
            changes(l);
            l.EndUpdate();
        };
    };
    // The selection follows entries, not indexes or texts: moving 1 to 4 gives a,c,d,e,b and so
    // "d|b". A replacement drops everything even when the new texts are the same, because it does
    // not tell which old entry each new one was.
    const Case cases[] = {
        {"no change", [](TestTags&) {}, "b|d", "d", "b|d", "d"},
        {"inserted before both", [](TestTags& l) { l.Insert(0, u"x"); }, "b|d", "d", "b|d", "d"},
        {"inserted between", [](TestTags& l) { l.Insert(2, u"x"); }, "b|d", "d", "b|d", "d"},
        {"added at the end", [](TestTags& l) { l.Add(u"x"); }, "b|d", "d", "b|d", "d"},
        {"an unselected tag removed", [](TestTags& l) { l.Delete(0); }, "b|d", "d", "b|d", "d"},
        {"a selected tag removed", [](TestTags& l) { l.Delete(1); }, "d", "d", "d", "d"},
        {"the anchor's tag removed", [](TestTags& l) { l.Delete(3); }, "b", "", "b", ""},
        {"a selected tag moved", [](TestTags& l) { l.Move(1, 4); }, "d|b", "d", "d|b", "d"},
        {"an unselected tag moved across", [](TestTags& l) { l.Move(0, 4); }, "b|d", "d", "b|d", "d"},
        {"a selected tag renamed", [](TestTags& l) { l.SetText(1, u"bee"); }, "bee|d", "d", "bee|d", "d"},
        {"the anchor renamed", [](TestTags& l) { l.SetText(3, u"dee"); }, "b|dee", "dee", "b|dee", "dee"},
        {"an unselected tag renamed", [](TestTags& l) { l.SetText(2, u"C"); }, "b|d", "d", "b|d", "d"},
        {"the list replaced", [](TestTags& l) { l.SetDelimitedText(u"a,b,c,d,e"); }, "", "", "", ""},
        {"cleared", [](TestTags& l) { l.Clear(); }, "", "", "", ""},
        {"the selected tags removed together", [](TestTags& l) { l.DeleteMany(std::vector<int32_t>{1, 3}); }, "", "", "", ""},
        {"two changes at once", update([](TestTags& l) {
             // The insertion gives x,a,b,c,d,e and the deletion of 3 then takes c, so b and d are
             // both still there. Asked only afterwards, the selection is two changes behind and
             // gives up its tags and anchor; followed from the hook, it takes the changes one at a
             // time and keeps them.
             l.Insert(0, u"x");
             l.Delete(3);
         }),
         "", "", "b|d", "d"},
    };
    for (const bool fromHook : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromHook ? ", followed from the entry hook" : ""));
            TestTags tags;
            tags.SetDelimitedText(u"a,b,c,d,e");
            TagSelection selection(tags);
            selection.Select(1);
            selection.Toggle(3);
            // Set after the selection is made, so the hook first calls Follow for the change under
            // test. In the other round nothing here calls it, and the queries below have to catch
            // up by themselves.
            if (fromHook) tags.SetOnEachChange([&](const ListChange&) { selection.Follow(); });
            c.change(tags);
            EXPECT_EQ(SelectedTexts(selection, tags), fromHook ? c.selectedFromHook : c.selected);
            EXPECT_EQ(AnchorText(selection, tags), fromHook ? c.anchorFromHook : c.anchor);
        }
    }
}

// Nothing selected, the anchor still follows its tag (each query catches up), and a selection
// made later covers the tags added meanwhile.
TEST(TagSelection, ASelectionMadeAfterChangesCoversTheListAsItIsThen) {
    TestTags tags;
    tags.SetDelimitedText(u"a,b");
    TagSelection selection(tags);
    selection.Select(0);
    selection.Clear();
    tags.Add(u"c");
    // More than a check: this query catches up with the Add before the next change comes, so that
    // the selection is not two changes behind when it is asked again.
    EXPECT_EQ(AnchorText(selection, tags), "a");
    tags.Insert(0, u"z");
    EXPECT_EQ(AnchorText(selection, tags), "a");
    // The list is z,a,b,c by now and the anchor has moved to 1, so the range covers 1 to 3.
    selection.ExtendTo(3);
    EXPECT_EQ(SelectedTexts(selection, tags), "a|b|c") << "from the anchor, which followed its tag";
    selection.Clear();
    tags.Delete(0);
    selection.Toggle(2);
    EXPECT_EQ(SelectedTexts(selection, tags), "c");
}

// The longest list the control holds: every tag selected and removed is one change of the list,
// and so is every tag but one.
TEST(TagSelection, EveryTagOfALongListRemovedInOneChange) {
    constexpr int32_t kTags = 65'534;
    for (const bool keepOne : {false, true}) {
        SCOPED_TRACE(keepOne ? "all but one" : "all");
        TestTags tags;
        StringColumn texts;
        for (int32_t i = 0; i < kTags; ++i) texts.Append(u"tag" + FromUtf8(std::to_string(i)));
        tags.Replace(std::move(texts));
        TagSelection selection(tags);
        selection.SelectAll();
        // Takes one tag out of the middle, so the indexes to remove come in two runs, 0 to 39,999
        // and 40,001 to the end.
        if (keepOne) selection.Toggle(40'000);
        EXPECT_EQ(selection.Count(), keepOne ? kTags - 1 : kTags);
        int notifications = 0, changes = 0;
        tags.SetOnChange([&] { ++notifications; });
        tags.SetOnEachChange([&](const ListChange&) { ++changes; });
        // Indexes is ascending without repeats, which DeleteMany demands. The list then changes
        // under the selection that supplied them, and the selection must come out empty in both
        // rounds, since the one tag kept was not selected.
        tags.DeleteMany(selection.Indexes());
        EXPECT_EQ(notifications, 1);
        EXPECT_EQ(changes, 1);
        ASSERT_EQ(tags.Count(), keepOne ? 1 : 0);
        if (keepOne) {
            EXPECT_EQ(tags.Strings(0), u"tag40000");
        }
        EXPECT_TRUE(selection.Empty());
    }
}

// The keys of the selection, in list order (a right-to-left face swaps the arrows first), with
// four tags: Shift and the arrows extend from the mark and stop at the ends; Escape, Delete and
// Backspace act on a selection before anything else has them.
TEST(TagSelection, KeysExtendClearAndRemoveTheSelection) {
    struct Case {
        const char* name;
        Key key;
        KeyModifiers modifiers;
        int32_t marked;
        int32_t selected;
        bool readOnly;
        SelectStep step;
    };
    const SelectStep none{};
    const auto extend = [](int32_t target) { return SelectStep{SelectCommand::Extend, target}; };
    const SelectStep clear{SelectCommand::Clear, -1}, remove{SelectCommand::Remove, -1}, swallow{SelectCommand::Swallow, -1};
    // With four tags the places are 0 to 3, and a mark of -1 is the editor, which stands after the
    // last tag: Shift+Left from there goes to 3 and Shift+Right has nowhere to go. At either end
    // the step still extends, to the end tag itself. Delete in a read-only control gives Swallow,
    // an answer distinct from the empty step that leaves a key to the mark.
    const Case cases[] = {
        {"Shift+Left from a marked tag", Key::Left, ShiftModifier, 2, 0, false, extend(1)},
        {"Shift+Left stops at the first tag", Key::Left, ShiftModifier, 0, 1, false, extend(0)},
        {"Shift+Right from a marked tag", Key::Right, ShiftModifier, 1, 0, false, extend(2)},
        {"Shift+Right stops at the last tag", Key::Right, ShiftModifier, 3, 2, false, extend(3)},
        {"Shift+Left from the editor reaches the last tag", Key::Left, ShiftModifier, -1, 0, false, extend(3)},
        {"Shift+Right from the editor: nothing after it", Key::Right, ShiftModifier, -1, 0, false, none},
        {"Shift+Home", Key::Home, ShiftModifier, 2, 0, false, extend(0)},
        {"Shift+End", Key::End, ShiftModifier, 1, 0, false, extend(3)},
        {"read-only, Shift still selects", Key::Left, ShiftModifier, 2, 0, true, extend(1)},
        {"Ctrl+Shift+Left is no key of the selection", Key::Left, ShiftModifier | ControlModifier, 2, 0, false, none},
        {"Escape with tags selected", Key::Escape, NoModifier, 2, 2, false, clear},
        {"Escape with none selected is the mark's", Key::Escape, NoModifier, 2, 0, false, none},
        {"Delete with tags selected", Key::Delete, NoModifier, -1, 2, false, remove},
        {"Backspace with tags selected", Key::Backspace, NoModifier, 1, 1, false, remove},
        {"Delete with none selected is the mark's", Key::Delete, NoModifier, 1, 0, false, none},
        {"read-only, Delete removes nothing", Key::Delete, NoModifier, 1, 2, true, swallow},
        {"a plain arrow is the mark's", Key::Left, NoModifier, 2, 2, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SelectKeyStep(c.key, c.modifiers, c.marked, 4, c.selected, c.readOnly), c.step);
    }
    // One step left from the editor would be the number of tags less one, here -1, which is no
    // tag, so there must be no step.
    EXPECT_EQ(SelectKeyStep(Key::Left, ShiftModifier, -1, 0, 0, false), none) << "no tags";
}

// Changes() goes up exactly when other tags become selected: an owner tells its listeners of a
// change by comparing two numbers.
TEST(TagSelection, ChangesCountOnlyOtherTagsSelected) {
    struct Case {
        const char* name;
        const char* before;  // operations on a..f first
        std::function<void(TagSelection&, TestTags&)> act;
        bool changed;
    };
    const auto ops = [](const char* text) { return [text](TagSelection& s, TestTags&) { Perform(s, text); }; };
    // Comparing the number of selected tags would miss some of these: "S2 E3" selects c and d, and
    // E1 then selects b and c from the same anchor, again two but not the same two. Insertions,
    // moves and renames alter indexes or texts while the same tags stay selected, so Changes must
    // stay as it is.
    const Case cases[] = {
        {"a first click", "", ops("S2"), true},
        {"a click on the only selected tag", "S2", ops("S2"), false},
        {"a click on one of several", "S2 T3", ops("S2"), true},
        {"a Ctrl+click", "S2", ops("T2"), true},
        {"the same range again", "S1 E3", ops("E3"), false},
        {"a range of the same length elsewhere", "S2 E3", ops("E1"), true},
        {"every tag, twice", "A", ops("A"), false},
        {"every tag", "S1", ops("A"), true},
        {"clearing nothing", "", ops("C"), false},
        {"clearing", "S1", ops("C"), true},
        {"a tag added before the selection", "S3", [](TagSelection&, TestTags& l) { l.Insert(0, u"x"); }, false},
        {"an unselected tag removed", "S3", [](TagSelection&, TestTags& l) { l.Delete(0); }, false},
        {"a selected tag moved", "S3", [](TagSelection&, TestTags& l) { l.Move(3, 0); }, false},
        {"a selected tag renamed", "S3", [](TagSelection&, TestTags& l) { l.SetText(3, u"D"); }, false},
        {"a selected tag removed", "S3", [](TagSelection&, TestTags& l) { l.Delete(3); }, true},
        {"the list replaced under a selection", "S3", [](TagSelection&, TestTags& l) { l.SetDelimitedText(u"p"); }, true},
        {"the list replaced with nothing selected", "", [](TagSelection&, TestTags& l) { l.SetDelimitedText(u"p"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SixTags six(c.before);
        const uint64_t before = six.selection.Changes();
        c.act(six.selection, six.tags);
        // What counts is whether the number differs, not by how much. Nothing here calls Follow,
        // so asking for the number must itself take in the change made to the list.
        EXPECT_EQ(six.selection.Changes() != before, c.changed);
    }
}

}  // namespace
}  // namespace quoril
