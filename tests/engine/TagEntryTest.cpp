// The editing rules without a window: what each typed character does under the input options,
// how a typed text becomes a tag or is refused, and what Backspace in the empty editor removes.
#include "TestTags.h"

#include "engine/TagEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quoril {
namespace {

using namespace testing_support;

std::string Utf8(std::u16string_view s) { return ToUtf8(std::u16string(s)); }

std::string TagsOf(const TagList& list) {
    std::string out;
    for (int i = 0; i < list.Count(); ++i) out += (i ? "|" : "") + Utf8(list.View(i));
    return out;
}

const char* Name(EditorKey action) {
    switch (action) {
        case EditorKey::Insert: return "insert";
        case EditorKey::Drop: return "drop";
        case EditorKey::Accept: return "accept";
        case EditorKey::Backspace: return "backspace";
        case EditorKey::Close: return "close";
    }
    return "?";
}

TEST(TagEntry, EachCharacterActsAsTheOptionsSay) {
    struct Case {
        const char* name;
        char16_t key;
        bool editorEmpty;
        TagEntryOptions options;
        const char* action;
    };
    const Case cases[] = {
        {"a letter", u'a', true, {}, "insert"},
        {"a leading blank is dropped", u' ', true, {}, "drop"},
        {"dropped even when it would not accept", u' ', true, {.SpaceAccepts = false}, "drop"},
        {"a leading blank accepts when allowed", u' ', true, {.NoLeadingSpaceInput = false}, "accept"},
        {"a blank after text accepts", u' ', false, {}, "accept"},
        {"a blank without SpaceAccepts is text", u' ', false, {.SpaceAccepts = false}, "insert"},
        {"a leading blank as text", u' ', true, {.SpaceAccepts = false, .NoLeadingSpaceInput = false}, "insert"},
        {"a comma accepts", u',', false, {}, "accept"},
        {"a comma in the empty editor accepts too", u',', true, {}, "accept"},
        {"a comma without CommaAccepts is text", u',', false, {.CommaAccepts = false}, "insert"},
        {"a semicolon accepts", u';', false, {}, "accept"},
        {"a semicolon without SemicolonAccepts is text", u';', false, {.SemicolonAccepts = false}, "insert"},
        {"options are independent", u',', false, {.SpaceAccepts = false, .SemicolonAccepts = false}, "accept"},
        {"Enter accepts", u'\r', true, {}, "accept"},
        {"Enter accepts without any delimiter", u'\r', false,
         {.SpaceAccepts = false, .CommaAccepts = false, .SemicolonAccepts = false}, "accept"},
        {"Backspace in the empty editor", u'\b', true, {}, "backspace"},
        {"Backspace after text", u'\b', false, {}, "backspace"},
        {"Escape closes", 0x1B, false, {}, "close"},
        {"another control character is the box's", 0x07, false, {}, "insert"},
        {"a no-break space is text", 0x00A0, true, {}, "insert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTags tags;
        TagEntry entry(tags);
        entry.Options() = c.options;
        EXPECT_STREQ(Name(entry.KeyAction(c.key, c.editorEmpty)), c.action);
    }
}

TEST(TagEntry, AnOfferedTextIsTrimmedThenAddedOrRefused) {
    struct Case {
        const char* name;
        const char16_t* tagsBefore;
        TagEntryOptions options;
        const char16_t* typed;
        const char16_t* offered;
        AcceptResult result;
        const char* tagsAfter;
    };
    const Case cases[] = {
        {"added at the end", u"a", {}, u"b", u"b", AcceptResult::Added, "a|b"},
        {"blanks and control characters trimmed", u"", {}, u"  \tred car\x01 ", u"red car", AcceptResult::Added,
         "red car"},
        {"no-break spaces stay", u"", {}, u"\u00A0x\u00A0", u"\u00A0x\u00A0", AcceptResult::Added, "\u00A0x\u00A0"},
        {"untrimmed", u"", {.TrimInput = false}, u" abc ", u" abc ", AcceptResult::Added, " abc "},
        {"empty refused", u"a", {}, u"", u"", AcceptResult::RefusedEmpty, "a"},
        {"blanks only refused once trimmed", u"a", {}, u"   ", u"", AcceptResult::RefusedEmpty, "a"},
        {"blanks kept without trimming", u"", {.TrimInput = false}, u"  ", u"  ", AcceptResult::Added, "  "},
        {"a duplicate ignoring case refused", u"Foo", {}, u"foo", u"foo", AcceptResult::RefusedDuplicate, "Foo"},
        {"a duplicate once trimmed refused", u"Foo", {}, u" FOO ", u"FOO", AcceptResult::RefusedDuplicate, "Foo"},
        {"a duplicate with an ignorable soft hyphen refused", u"Foo", {}, u"fo\u00ADo", u"fo\u00ADo",
         AcceptResult::RefusedDuplicate, "Foo"},
        {"a duplicate in full-width letters refused", u"tag", {}, u"\uFF34\uFF21\uFF27", u"\uFF34\uFF21\uFF27",
         AcceptResult::RefusedDuplicate, "tag"},
        {"duplicates allowed", u"Foo", {.AllowDuplicates = true}, u"foo", u"foo", AcceptResult::Added, "Foo|foo"},
        {"a text differing by an accent is no duplicate", u"cafe", {}, u"caf\u00E9", u"caf\u00E9",
         AcceptResult::Added, "cafe|caf\u00E9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTags tags;
        tags.SetDelimitedText(c.tagsBefore);
        int changes = 0;
        tags.SetOnChange([&] { ++changes; });
        TagEntry entry(tags);
        entry.Options() = c.options;
        const std::u16string offered = entry.Offered(c.typed);
        EXPECT_EQ(Utf8(offered), Utf8(c.offered));
        EXPECT_EQ(entry.Add(offered), c.result);
        EXPECT_EQ(TagsOf(tags), c.tagsAfter);
        EXPECT_EQ(changes, c.result == AcceptResult::Added ? 1 : 0) << "one notification, and only for a new tag";
    }
}

TEST(TagEntry, BackspaceRemovesTheLastTagOnlyFromTheEmptyEditor) {
    struct Case {
        const char* name;
        const char16_t* tagsBefore;
        bool editorEmpty;
        bool removed;
        const char* tagsAfter;
    };
    const Case cases[] = {
        {"the last tag goes", u"a,b", true, true, "a"},
        {"the only tag goes", u"a", true, true, ""},
        {"nothing to remove", u"", true, false, ""},
        {"text in the editor keeps the tags", u"a,b", false, false, "a|b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTags tags;
        tags.SetDelimitedText(c.tagsBefore);
        TagEntry entry(tags);
        EXPECT_EQ(entry.RemoveLastTag(c.editorEmpty), c.removed);
        EXPECT_EQ(TagsOf(tags), c.tagsAfter);
    }
}

/// A paste of `count` pieces "p0", "p1", ..., each ended by a comma: more than a few pieces make
/// the paste index the list's tags instead of searching it once per piece.
std::u16string ManyPieces(int count) {
    std::u16string pasted;
    for (int i = 0; i < count; ++i) pasted += u"p" + FromUtf8(std::to_string(i)) + u",";
    return pasted;
}

TEST(TagEntry, APasteUnderTheDefaultRulesAddsWhatFitsAndCountsDuplicates) {
    const std::u16string many = ManyPieces(40);
    std::string manyAdded = "p5|q";
    for (int i = 0; i < 40; ++i)
        if (i != 5) manyAdded += "|p" + std::to_string(i);
    struct Case {
        const char* name;
        const char16_t* tagsBefore;
        TagEntryOptions options;
        std::u16string pasted;
        int added;
        int duplicates;
        bool full;
        std::string tagsAfter;
    };
    const Case cases[] = {
        {"new pieces added at the end", u"x", {}, u"a,b", 2, 0, false, "x|a|b"},
        {"pieces trimmed, empty ones skipped without a word", u"", {}, u",, a ,\n\n", 1, 0, false, "a"},
        {"a piece already in the list, ignoring case", u"Foo", {}, u"foo,bar", 1, 1, false, "Foo|bar"},
        {"a piece repeating an earlier one", u"", {}, u"a,A,a", 1, 2, false, "a"},
        {"only duplicates", u"a", {}, u"A", 0, 1, false, "a"},
        {"passing the limit adds none", u"x", {.MaxTagCount = 2}, u"a,b", 0, 0, true, "x"},
        {"duplicates counted even when full", u"x", {.MaxTagCount = 2}, u"X,a,b", 0, 1, true, "x"},
        {"exactly reaching the limit", u"x", {.MaxTagCount = 3}, u"a,b,X", 2, 1, false, "x|a|b"},
        {"only duplicates in a full list", u"x", {.MaxTagCount = 1}, u"x", 0, 1, false, "x"},
        {"duplicates allowed", u"a", {.AllowDuplicates = true}, u"a,A", 2, 0, false, "a|a|A"},
        {"a large paste finds the list's tags and its own repeats", u"p5,q", {}, many + u"P0,Q,p39", 39, 4,
         false, manyAdded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTags tags;
        tags.SetDelimitedText(c.tagsBefore);
        int changes = 0;
        tags.SetOnChange([&] { ++changes; });
        TagEntry entry(tags);
        entry.Options() = c.options;
        const PasteResult result = entry.AddPasted(entry.PastedPieces(c.pasted));
        EXPECT_EQ(result.Added, c.added);
        EXPECT_EQ(result.RefusedDuplicate, c.duplicates);
        EXPECT_EQ(result.RefusedFull, c.full);
        EXPECT_EQ(result.Refused(), c.full || c.duplicates > 0);
        EXPECT_EQ(TagsOf(tags), c.tagsAfter);
        EXPECT_EQ(changes, c.added > 0 ? 1 : 0) << "the whole paste is one change";
    }
}

}  // namespace
}  // namespace quoril
