// Editing a tag where it stands, without a window: the edited text on the terms of typing (the
// tag itself no duplicate, no count limit), an empty text removing the tag, each outcome one
// change of the list or none; and the edit staying on its tag while the list changes.
#include "TestTags.h"

#include "engine/InPlaceEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quoril {
namespace {

using namespace testing_support;

std::string TagsOf(const TagList& list) {
    std::string out;
    for (int i = 0; i < list.Count(); ++i) out += (i ? "|" : "") + ToUtf8(list.View(i));
    return out;
}

const char* Name(InPlaceOutcome outcome) {
    switch (outcome) {
        case InPlaceOutcome::Renamed: return "renamed";
        case InPlaceOutcome::Unchanged: return "unchanged";
        case InPlaceOutcome::Removed: return "removed";
        case InPlaceOutcome::Refused: return "refused";
        case InPlaceOutcome::Gone: return "gone";
        case InPlaceOutcome::Added: return "added";
        case InPlaceOutcome::Kept: return "kept";
    }
    return "?";
}

/// The house judge of the typing tests, in short: letters, digits and "+-." only; "zz..."
/// unknown; "cpp" becomes "c++", "blank" nothing.
AcceptResult Judge(std::u16string& text) {
    for (const char16_t c : text) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                             c == u'+' || c == u'-' || c == u'.';
        if (!allowed) return AcceptResult::RefusedInvalid;
    }
    if (text.starts_with(u"zz")) return AcceptResult::RefusedUnknown;
    if (text == u"cpp") text = u"c++";
    if (text == u"blank") text.clear();
    return AcceptResult::Added;
}

TEST(InPlaceEdit, AnEditedTextRenamesRemovesOrIsRefused) {
    constexpr auto Renamed = InPlaceOutcome::Renamed, Unchanged = InPlaceOutcome::Unchanged,
                   Removed = InPlaceOutcome::Removed, Refused = InPlaceOutcome::Refused;
    constexpr auto None = AcceptResult::Added;
    struct Case {
        const char* name;
        const char16_t* tags;
        TagEntryOptions options;
        bool judged;
        int32_t index;
        const char16_t* edited;
        InPlaceOutcome outcome;
        AcceptResult reason;
        const char* textBack;
        const char* tagsAfter;
        const char* changes;  // what the entry hook heard
    };
    const Case cases[] = {
        {"renamed, trimmed", u"Red,green", {}, false, 0, u" Crimson\t", Renamed, None, "Crimson", "Crimson|green", "N0"},
        {"renamed to itself in another case", u"Red,green", {}, false, 0, u"red", Renamed, None, "red", "red|green",
         "N0"},
        {"the tag's own text: nothing changes", u"Red,green", {}, false, 0, u"  Red ", Unchanged, None, "Red",
         "Red|green", ""},
        {"nothing left: the tag goes", u"Red,green", {}, false, 0, u" \t ", Removed, None, "", "green", "D0"},
        {"an empty text: the tag goes", u"Red,green", {}, false, 1, u"", Removed, None, "", "Red", "D1"},
        {"blanks kept without trimming", u"Red,green", {.TrimInput = false}, false, 1, u"  ", Renamed, None, "  ",
         "Red|  ", "N1"},
        {"another tag's text", u"Red,green", {}, false, 0, u"GREEN", Refused, AcceptResult::RefusedDuplicate, "GREEN",
         "Red|green", ""},
        {"another tag's text, duplicates allowed", u"Red,green", {.AllowDuplicates = true}, false, 0, u"green", Renamed,
         None, "green", "green|green", "N0"},
        {"too long", u"Red,green", {.MaxTagLength = 4}, false, 0, u"yellow", Refused, AcceptResult::RefusedTooLong,
         "yellow", "Red|green", ""},
        {"the count limit reached does not matter", u"Red,green", {.MaxTagCount = 2}, false, 1, u"blue", Renamed, None,
         "blue", "Red|blue", "N1"},
        {"refused by the judge's form", u"Red", {}, true, 0, u"c#", Refused, AcceptResult::RefusedInvalid, "c#", "Red",
         ""},
        {"unknown to the judge", u"Red", {}, true, 0, u"zzz", Refused, AcceptResult::RefusedUnknown, "zzz", "Red", ""},
        {"the judge's rewrite taken", u"Red", {}, true, 0, u" cpp ", Renamed, None, "c++", "c++", "N0"},
        {"the judge's rewrite is the tag's text", u"c++,b", {}, true, 0, u"cpp", Unchanged, None, "c++", "c++|b", ""},
        {"the judge's rewrite is another tag's", u"c++,b", {}, true, 1, u"cpp", Refused,
         AcceptResult::RefusedDuplicate, "c++", "c++|b", ""},
        {"the judge's rewrite to nothing is refused, the tag stays", u"Red", {}, true, 0, u"blank", Refused,
         AcceptResult::RefusedEmpty, "blank", "Red", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTags tags;
        tags.SetDelimitedText(c.tags);
        TagEntry entry(tags);
        entry.Options() = c.options;
        if (c.judged) entry.SetJudge(Judge);
        InPlaceEdit edit(entry);
        edit.Begin(c.index);
        ASSERT_TRUE(edit.Editing());
        EXPECT_EQ(edit.Text(), tags.View(c.index));
        std::vector<ListChange> heard;
        int notifications = 0;
        tags.SetOnEachChange([&](const ListChange& change) {
            heard.push_back(change);
            EXPECT_FALSE(edit.Editing()) << "the edit is closed before the list changes";
        });
        tags.SetOnChange([&] { ++notifications; });

        std::u16string checked = c.edited;
        const InPlaceVerdict foreseen = edit.Check(checked);
        EXPECT_TRUE(heard.empty()) << "Check changes nothing";
        EXPECT_TRUE(edit.Editing());

        std::u16string edited = c.edited;
        const InPlaceVerdict verdict = edit.Commit(edited);
        EXPECT_STREQ(Name(verdict.Outcome), Name(c.outcome));
        EXPECT_EQ(static_cast<int>(verdict.Reason), static_cast<int>(c.reason));
        EXPECT_EQ(foreseen, verdict) << "Check answers as Commit";
        EXPECT_EQ(ToUtf8(edited), c.textBack);
        EXPECT_EQ(checked, edited) << "Check hands back what Commit does";
        EXPECT_EQ(TagsOf(tags), c.tagsAfter);
        EXPECT_EQ(ChangesOf(heard), c.changes);
        EXPECT_EQ(notifications, static_cast<int>(heard.size())) << "one notification for each change";
        EXPECT_EQ(edit.Editing(), c.outcome == Refused) << "only a refusal keeps the edit open";
    }
}

// While the editor is open the list may change under it (the program, a paste elsewhere): the
// edit stays on its tag, or has none left. Followed from the entry hook, it also finds its tag
// after changes that reach the notification together.
TEST(InPlaceEdit, TheEditFollowsItsTagThroughTheListsChanges) {
    struct Case {
        const char* name;
        std::function<void(TestTags&)> change;
        const char* text;          // the edited tag's text after the change; "" when it has none
        const char* textFromHook;  // the same, the edit followed from the entry hook
    };
    const auto update = [](std::function<void(TestTags&)> changes) {
        return [changes](TestTags& l) {
            l.BeginUpdate();
            changes(l);
            l.EndUpdate();
        };
    };
    const Case cases[] = {
        {"no change", [](TestTags&) {}, "c", "c"},
        {"a tag inserted before", [](TestTags& l) { l.Insert(0, u"z"); }, "c", "c"},
        {"a tag removed before", [](TestTags& l) { l.Delete(0); }, "c", "c"},
        {"a tag added at the end", [](TestTags& l) { l.Add(u"z"); }, "c", "c"},
        {"moved", [](TestTags& l) { l.Move(2, 0); }, "c", "c"},
        {"renamed by the program", [](TestTags& l) { l.SetText(2, u"see"); }, "see", "see"},
        {"removed", [](TestTags& l) { l.Delete(2); }, "", ""},
        {"removed among others", [](TestTags& l) { l.DeleteMany(std::vector<int32_t>{1, 2}); }, "", ""},
        {"the list replaced", [](TestTags& l) { l.SetDelimitedText(u"a,b,c,d"); }, "", ""},
        {"two changes at once", update([](TestTags& l) {
             l.Insert(0, u"y");
             l.Move(0, 3);
         }),
         "", "c"},
    };
    for (const bool fromHook : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromHook ? ", followed from the entry hook" : ""));
            TestTags tags;
            tags.SetDelimitedText(u"a,b,c,d");
            TagEntry entry(tags);
            InPlaceEdit edit(entry);
            if (fromHook) tags.SetOnEachChange([&](const ListChange&) { edit.Follow(); });
            edit.Begin(2);
            c.change(tags);
            const std::string text = fromHook ? c.textFromHook : c.text;
            EXPECT_EQ(ToUtf8(edit.Text()), text);
            EXPECT_EQ(edit.Editing(), !text.empty());
            // Committed, the new text goes to that tag and no other.
            const int32_t index = edit.Index();
            std::vector<std::string> expected;
            for (int32_t i = 0; i < tags.Count(); ++i) expected.push_back(i == index ? "X" : ToUtf8(tags.View(i)));
            std::u16string edited = u"X";
            EXPECT_STREQ(Name(edit.Commit(edited).Outcome), text.empty() ? "gone" : "renamed");
            std::string after;
            for (size_t i = 0; i < expected.size(); ++i) after += (i ? "|" : "") + expected[i];
            EXPECT_EQ(TagsOf(tags), after);
            EXPECT_FALSE(edit.Editing());
        }
    }
}

// An edit that is refused stays open for another try; one opened outside the list, or cancelled,
// changes nothing.
TEST(InPlaceEdit, ARefusalKeepsTheEditOpenAndCancelClosesIt) {
    TestTags tags;
    tags.SetDelimitedText(u"a,b");
    TagEntry entry(tags);
    InPlaceEdit edit(entry);

    edit.Begin(1);
    std::u16string edited = u"A";
    EXPECT_EQ(edit.Commit(edited).Outcome, InPlaceOutcome::Refused);
    EXPECT_EQ(edit.Index(), 1);
    edited = u"c";
    EXPECT_EQ(edit.Commit(edited).Outcome, InPlaceOutcome::Renamed);
    EXPECT_EQ(TagsOf(tags), "a|c");
    edited = u"d";
    EXPECT_EQ(edit.Commit(edited).Outcome, InPlaceOutcome::Gone) << "the edit ended with the rename";

    edit.Begin(0);
    edit.Cancel();
    EXPECT_FALSE(edit.Editing());
    edited = u"z";
    EXPECT_EQ(edit.Commit(edited).Outcome, InPlaceOutcome::Gone);

    for (const int32_t outside : {-1, 2}) {
        edit.Begin(outside);
        EXPECT_FALSE(edit.Editing());
        EXPECT_EQ(edit.Text(), u"");
        EXPECT_EQ(edit.Commit(edited).Outcome, InPlaceOutcome::Gone);
    }
    EXPECT_EQ(TagsOf(tags), "a|c");
}

// A delimiter typed into an edit ends it there: the text before it is committed as Enter
// commits it, and the edit goes on as a new tag right after, which is added, on the terms of a
// typed tag, when it in turn ends. Nothing before the delimiter ends nothing.
TEST(InPlaceEdit, ADelimiterEndsTheEditAndANewTagFollows) {
    constexpr auto Renamed = InPlaceOutcome::Renamed, Unchanged = InPlaceOutcome::Unchanged,
                   Refused = InPlaceOutcome::Refused, Added = InPlaceOutcome::Added, Kept = InPlaceOutcome::Kept;
    constexpr auto None = AcceptResult::Added;
    struct Case {
        const char* name;
        TagEntryOptions options;
        bool newTag;  // the edit is of a new tag after tag `index`
        int32_t index;
        const char16_t* before;
        InPlaceOutcome outcome;
        AcceptResult reason;
        const char* tagsAfter;
        const char* changes;
        bool adding;           // the edit after the split
        int32_t indexAfter;    // where it stands then
    };
    const Case cases[] = {
        {"renamed, a new tag follows it", {}, false, 0, u"crimson ", Renamed, None, "crimson|green|blue", "N0", true, 1},
        {"unchanged, a new tag follows it", {}, false, 1, u" green", Unchanged, None, "red|green|blue", "", true, 2},
        {"after the last tag", {}, false, 2, u"navy", Renamed, None, "red|green|navy", "N2", true, 3},
        {"nothing before: nothing ends", {}, false, 1, u"  ", Kept, None, "red|green|blue", "", false, 1},
        {"refused: the edit stays on its tag", {}, false, 0, u"Blue", Refused, AcceptResult::RefusedDuplicate,
         "red|green|blue", "", false, 0},
        {"a new tag added, the next follows it", {}, true, 0, u"yellow", Added, None, "red|yellow|green|blue", "A1",
         true, 2},
        {"a new tag with nothing before: nothing ends", {}, true, 0, u"", Kept, None, "red|green|blue", "", true, 1},
        {"a new tag that is another's text", {}, true, 0, u"GREEN", Refused, AcceptResult::RefusedDuplicate,
         "red|green|blue", "", true, 1},
        {"a new tag past the count limit", {.MaxTagCount = 3}, true, 2, u"navy", Refused, AcceptResult::RefusedFull,
         "red|green|blue", "", true, 3},
        {"a new tag too long", {.MaxTagLength = 3}, true, 0, u"yellow", Refused, AcceptResult::RefusedTooLong,
         "red|green|blue", "", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTags tags;
        tags.SetDelimitedText(u"red,green,blue");
        TagEntry entry(tags);
        entry.Options() = c.options;
        InPlaceEdit edit(entry);
        if (c.newTag)
            edit.BeginAfter(c.index);
        else
            edit.Begin(c.index);
        ASSERT_EQ(edit.Adding(), c.newTag);
        std::vector<ListChange> heard;
        tags.SetOnEachChange([&](const ListChange& change) { heard.push_back(change); });
        std::u16string before = c.before;
        const InPlaceVerdict verdict = edit.Split(before);
        EXPECT_STREQ(Name(verdict.Outcome), Name(c.outcome));
        EXPECT_EQ(static_cast<int>(verdict.Reason), static_cast<int>(c.reason));
        EXPECT_EQ(TagsOf(tags), c.tagsAfter);
        EXPECT_EQ(ChangesOf(heard), c.changes);
        EXPECT_TRUE(edit.Editing());
        EXPECT_EQ(edit.Adding(), c.adding);
        EXPECT_EQ(edit.Index(), c.indexAfter);
        if (c.adding) {
            EXPECT_EQ(edit.Text(), u"") << "a new tag has no text of its own";
        }
    }
}

// A new tag's edit: added at its place when it ends with text, nothing when it ends empty; it
// stays after the tag it follows while the list changes, and is gone with that tag.
TEST(InPlaceEdit, ANewTagIsAddedAtItsPlaceAndFollowsTheTagBeforeIt) {
    struct Case {
        const char* name;
        std::function<void(TestTags&)> change;  // while the edit is open
        const char16_t* edited;
        const char* outcome;
        const char* tagsAfter;
    };
    const Case cases[] = {
        {"added after b", [](TestTags&) {}, u" x ", "added", "a|b|x|c"},
        {"nothing typed adds nothing", [](TestTags&) {}, u" ", "unchanged", "a|b|c"},
        {"a tag inserted before", [](TestTags& l) { l.Insert(0, u"z"); }, u"x", "added", "z|a|b|x|c"},
        {"a tag inserted right after b goes after the new one", [](TestTags& l) { l.Insert(2, u"z"); }, u"x",
         "added", "a|b|x|z|c"},
        {"b moved to the front", [](TestTags& l) { l.Move(1, 0); }, u"x", "added", "b|x|a|c"},
        {"b removed: the edit is gone", [](TestTags& l) { l.Delete(1); }, u"x", "gone", "a|c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTags tags;
        tags.SetDelimitedText(u"a,b,c");
        TagEntry entry(tags);
        InPlaceEdit edit(entry);
        edit.BeginAfter(1);
        EXPECT_EQ(edit.Index(), 2);
        c.change(tags);
        std::u16string edited = c.edited;
        EXPECT_STREQ(Name(edit.Commit(edited).Outcome), c.outcome);
        EXPECT_EQ(TagsOf(tags), c.tagsAfter);
        EXPECT_FALSE(edit.Editing());
    }
    TestTags tags;
    tags.SetDelimitedText(u"a");
    TagEntry entry(tags);
    InPlaceEdit edit(entry);
    edit.BeginAfter(1);
    EXPECT_FALSE(edit.Editing()) << "no tag to come after";
    EXPECT_FALSE(edit.Adding());
}

}  // namespace
}  // namespace quoril
