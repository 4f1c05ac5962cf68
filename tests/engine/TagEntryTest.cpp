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

// The view is copied into an owned string for ToUtf8. Comparing narrow strings also keeps a failed
// EXPECT_EQ readable, since the tags under test hold accents, full-width letters and emoji.
std::string Utf8(std::u16string_view s) { return ToUtf8(std::u16string(s)); }

// The tags are joined in list order with "|", so one comparison checks texts, count and order
// together. An empty list gives "", as would a list holding one empty tag, and a tag containing
// "|" would read as two, so the tables use neither.
std::string TagsOf(const TagList& list) {
    std::string out;
    for (int i = 0; i < list.Count(); ++i) out += (i ? "|" : "") + Utf8(list.View(i));
    return out;
}

// The switch has no default label, so a compiler that warns about unhandled enumerators points
// here when one is added. Until then the new value comes out as "?", which no table expects, and
// its case fails.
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

// These words are part of the expected strings below: Told appends them after the colon, as in
// "foo:duplicate". Rewording one means changing the paste tables too.
const char* Name(AcceptResult result) {
    switch (result) {
        case AcceptResult::Added: return "added";
        case AcceptResult::RefusedEmpty: return "empty";
        case AcceptResult::RefusedDuplicate: return "duplicate";
        case AcceptResult::RefusedFull: return "full";
        case AcceptResult::RefusedTooLong: return "too long";
        case AcceptResult::RefusedInvalid: return "invalid";
        case AcceptResult::RefusedUnknown: return "unknown";
        case AcceptResult::RefusedByOwner: return "refused by the owner";
    }
    return "?";
}

/// The refused pieces of a paste as "text:reason|text:reason".
std::string Told(const PasteResult& result) {
    // Text is the piece as it stood when it was refused. A rewrite refused as a duplicate or for
    // want of room shows rewritten ("c++:full" for a pasted "cpp"), while one refused as empty or
    // too long shows as pasted ("js:too long").
    std::string out;
    // An empty result means no separator is due yet. That test is enough because each entry holds
    // at least its colon, so the string is no longer empty after the first piece.
    for (const RefusedPiece& piece : result.Refusals)
        out += (out.empty() ? "" : "|") + Utf8(piece.Text) + ":" + Name(piece.Reason);
    return out;
}

/// A judge such as a face builds from a validator and a list of known tags: a tag is made of
/// ASCII letters, digits, "+", "-" and "." (invalid otherwise); a tag starting with "zz" is not
/// known; "cpp" and "js" are fixed up to "c++" and "javascript", and "blank" to nothing. Counts
/// its calls.
TagJudge HouseJudge(int& calls) {
    // The counter is captured by reference, so it must outlive every call of the judge. A test
    // reads its own variable after the calls to see how often the judge was asked.
    return [&calls](std::u16string& text) {
        ++calls;
        // The check goes by UTF-16 code unit, so a blank, an accented letter or either half of a
        // surrogate pair is refused. Upper case is allowed, which lets "C#" fail on its "#" and
        // "C++" pass.
        for (const char16_t c : text) {
            const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                                 c == u'+' || c == u'-' || c == u'.';
            if (!allowed) return AcceptResult::RefusedInvalid;
        }
        // The form is checked before the known tags, so a text such as "zz#" is invalid rather
        // than unknown.
        if (text.starts_with(u"zz")) return AcceptResult::RefusedUnknown;
        // The rewrites match the whole text and its exact case: "cpp" becomes "c++", but "CPP"
        // goes through as it is. No rewrite produces the input of another, so their order does not
        // matter.
        if (text == u"cpp") text = u"c++";
        if (text == u"js") text = u"javascript";
        // The text is emptied and still let through, which leaves it to TagEntry to notice that
        // nothing is left. The tests expect "empty" as the answer and "blank" as the text handed
        // back.
        if (text == u"blank") text.clear();
        // From a judge, Added only means that it has no objection. The duplicate and count checks
        // still follow and can refuse the text.
        return AcceptResult::Added;
    };
}

// KeyAction gets the character, whether the editor is empty, and the options. It returns what to
// do and is checked here without any text being entered or any tag added.
TEST(TagEntry, EachCharacterActsAsTheOptionsSay) {
    struct Case {
        const char* name;
        char16_t key;
        // This decides the fate of a blank: under the default options it is dropped in the empty
        // editor and accepts after text. A comma or a Backspace gives the same action either way.
        bool editorEmpty;
        // The cases name just the options they change, and the others keep their defaults.
        // Designated initializers must follow the order in which TagEntryOptions declares its
        // members, so reordering those members breaks these tables.
        TagEntryOptions options;
        const char* action;
    };
    // For a leading blank, NoLeadingSpaceInput is looked at before SpaceAccepts. With it on, the
    // blank is dropped whatever SpaceAccepts says; with it off, SpaceAccepts chooses between
    // "accept" and "insert". Turning off one delimiter leaves the others working, and Enter
    // accepts even with all three off.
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
        // Both sides are C strings, so EXPECT_STREQ is needed to compare the characters; EXPECT_EQ
        // would compare the pointers.
        EXPECT_STREQ(Name(entry.KeyAction(c.key, c.editorEmpty)), c.action);
    }
}

// A typed text takes two steps: Offered trims it as the options say, then Add checks the result
// and appends it. Each case pins the text between the steps as well as the outcome, so a failure
// shows which step went wrong.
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
        // The callback is set after the list is filled, so the initial tags do not count as a
        // change.
        tags.SetOnChange([&] { ++changes; });
        TagEntry entry(tags);
        entry.Options() = c.options;
        // The string is not const because Add takes it by reference and may hand back a rewritten
        // text.
        std::u16string offered = entry.Offered(c.typed);
        EXPECT_EQ(Utf8(offered), Utf8(c.offered));
        EXPECT_EQ(entry.Add(offered), c.result);
        EXPECT_EQ(TagsOf(tags), c.tagsAfter);
        EXPECT_EQ(changes, c.result == AcceptResult::Added ? 1 : 0) << "one notification, and only for a new tag";
    }
}

/// A typed text offered under some options, with or without the house judge.
struct TypedCase {
    const char* name;
    const char16_t* tagsBefore;
    TagEntryOptions options;
    // When false, no judge is set at all, which also covers an entry that has none. The call count
    // then stays at 0.
    bool judged;
    const char16_t* typed;
    AcceptResult result;
    const char* textBack;  // the text as Add hands it back
    const char* tagsAfter;
    int judgeCalls;  // by one Check, and again by one Add
};

/// Checks the text, which must leave the list alone, then adds it, which must answer the same.
void ExpectTyped(const TypedCase& c) {
    SCOPED_TRACE(c.name);
    TestTags tags;
    tags.SetDelimitedText(c.tagsBefore);
    // The state before is read back through TagsOf rather than taken from the case, whose tags are
    // separated by commas and not by "|".
    const std::string tagsBefore = TagsOf(tags);
    int changes = 0;
    tags.SetOnChange([&] { ++changes; });
    TagEntry entry(tags);
    entry.Options() = c.options;
    int judgeCalls = 0;
    if (c.judged) entry.SetJudge(HouseJudge(judgeCalls));
    const std::u16string offered = entry.Offered(c.typed);

    // Check and Add each get their own copy of the offered text. If Add received the text Check
    // had already rewritten, the test could not tell whether Add does the rewriting itself.
    std::u16string checked = offered;
    const AcceptResult checkResult = entry.Check(checked);
    EXPECT_EQ(TagsOf(tags), tagsBefore) << "Check adds nothing";
    EXPECT_EQ(changes, 0);
    // The counter is read here, before Add runs, so it holds the calls of Check alone. It is not
    // reset, which is why the last line expects twice the number: Add judges the text afresh
    // instead of relying on an earlier Check.
    EXPECT_EQ(judgeCalls, c.judgeCalls);

    std::u16string added = offered;
    const AcceptResult addResult = entry.Add(added);
    EXPECT_STREQ(Name(addResult), Name(c.result));
    EXPECT_STREQ(Name(checkResult), Name(addResult)) << "Check answers as Add";
    EXPECT_EQ(Utf8(added), c.textBack);
    EXPECT_EQ(Utf8(checked), Utf8(added)) << "Check hands back what Add does";
    EXPECT_EQ(TagsOf(tags), c.tagsAfter);
    EXPECT_EQ(changes, addResult == AcceptResult::Added ? 1 : 0);
    EXPECT_EQ(judgeCalls, 2 * c.judgeCalls);
}

TEST(TagEntry, ATypedTagIsHeldToTheLengthLimitTheJudgeDuplicatesAndTheCount) {
    constexpr auto Added = AcceptResult::Added, Empty = AcceptResult::RefusedEmpty,
                   Duplicate = AcceptResult::RefusedDuplicate, Full = AcceptResult::RefusedFull,
                   TooLong = AcceptResult::RefusedTooLong, Invalid = AcceptResult::RefusedInvalid,
                   Unknown = AcceptResult::RefusedUnknown;
    // A text handed back depends on where it was refused. "js" becomes "javascript", 10 units:
    // under a limit of 5 it is refused and "js" comes back, under a limit of 10 it is added. A
    // rewrite refused as a duplicate or because the list is full comes back rewritten, as "c++".
    // The units are counted singly, so an emoji takes 2 and "e", a combining accent and "e" take
    // 3.
    const TypedCase cases[] = {
        // The length limit, in UTF-16 code units after trimming.
        {"no limit", u"", {}, false, u"a-rather-long-tag-name", Added, "a-rather-long-tag-name",
         "a-rather-long-tag-name", 0},
        {"as long as the limit", u"", {.MaxTagLength = 3}, false, u"abc", Added, "abc", "abc", 0},
        {"one past the limit", u"x", {.MaxTagLength = 3}, false, u"abcd", TooLong, "abcd", "x", 0},
        {"blanks trimmed before counting", u"", {.MaxTagLength = 3}, false, u"  abc \t", Added, "abc", "abc", 0},
        {"untrimmed blanks count", u"", {.TrimInput = false, .MaxTagLength = 3}, false, u" ab", Added, " ab", " ab",
         0},
        {"untrimmed blanks count past the limit", u"", {.TrimInput = false, .MaxTagLength = 3}, false, u" abc",
         TooLong, " abc", "", 0},
        {"a character outside the basic plane counts two", u"", {.MaxTagLength = 2}, false, u"\U0001F600", Added,
         "\U0001F600", "\U0001F600", 0},
        {"and passes a limit of two with one more", u"", {.MaxTagLength = 2}, false, u"\U0001F600a", TooLong,
         "\U0001F600a", "", 0},
        {"a combining accent counts on its own", u"", {.MaxTagLength = 2}, false, u"e\u0301e", TooLong,
         "e\u0301e", "", 0},
        {"a negative limit is none", u"", {.MaxTagLength = -1}, false, u"abcd", Added, "abcd", "abcd", 0},
        // The judge.
        {"let through", u"a", {}, true, u"rust", Added, "rust", "a|rust", 1},
        {"refused as invalid", u"a", {}, true, u"c#", Invalid, "c#", "a", 1},
        {"refused as unknown", u"a", {}, true, u"zzz", Unknown, "zzz", "a", 1},
        {"sees the trimmed text and its rewrite is added", u"a", {}, true, u" cpp ", Added, "c++", "a|c++", 1},
        {"a rewrite that is a duplicate", u"C++", {}, true, u"cpp", Duplicate, "c++", "C++", 1},
        {"the rewrite, not the typed text, is compared", u"cpp", {}, true, u"cpp", Added, "c++", "cpp|c++", 1},
        {"a rewrite to nothing is refused, the typed text kept", u"a", {}, true, u"blank", Empty, "blank", "a", 1},
        {"a rewrite past the limit is refused, the typed text kept", u"", {.MaxTagLength = 5}, true, u"js", TooLong,
         "js", "", 1},
        {"a rewrite within the limit", u"", {.MaxTagLength = 10}, true, u"js", Added, "javascript", "javascript", 1},
        {"a rewritten duplicate allowed", u"c++", {.AllowDuplicates = true}, true, u"cpp", Added, "c++", "c++|c++",
         1},
        // The count.
        {"the list is full", u"x", {.MaxTagCount = 1}, false, u"y", Full, "y", "x", 0},
        {"a rewrite refused as the list is full", u"x", {.MaxTagCount = 1}, true, u"cpp", Full, "c++", "x", 1},
        {"room for one more", u"x", {.MaxTagCount = 2}, true, u"y", Added, "y", "x|y", 1},
    };
    for (const TypedCase& c : cases) ExpectTyped(c);
}

// Text going into the editor stops at the length limit, as a line edit's maxLength stops it: the
// part that fits goes in, counted as the offered tag is counted, and the rest is dropped.
TEST(TagEntry, TextGoingIntoTheEditorIsCutAtTheLengthLimit) {
    // The editor's text is split at the cursor into before and after, and inserted is what would
    // go in between. The limit applies to all three together.
    struct Case {
        const char* name;
        TagEntryOptions options;
        const char16_t* before;
        const char16_t* inserted;
        const char16_t* after;
        const char* goesIn;
    };
    // With a limit of 5 and "abc" present, 2 units are left, so "defgh" is cut to "de". A
    // surrogate pair needs both its units: "ab" with a limit of 4 takes the "x" of "x😀y" and
    // stops, as one unit cannot hold the emoji. Blanks that trimming would remove are free: after
    // two leading blanks a limit of 3 still lets "abc" in, but just "a" when trimming is off.
    const Case cases[] = {
        {"no limit: all of it", {}, u"abc", u"defghijklmnop", u"", "defghijklmnop"},
        {"a negative limit is none", {.MaxTagLength = -1}, u"abc", u"def", u"", "def"},
        {"the room left at the end", {.MaxTagLength = 5}, u"abc", u"defgh", u"", "de"},
        {"exactly the room left", {.MaxTagLength = 5}, u"abc", u"de", u"", "de"},
        {"the text after the cursor counts too", {.MaxTagLength = 4}, u"a", u"xyz", u"b", "xy"},
        {"into an empty editor", {.MaxTagLength = 3}, u"", u"abcdef", u"", "abc"},
        {"at the limit nothing goes in", {.MaxTagLength = 3}, u"abc", u"d", u"", ""},
        {"past the limit already (the program's tag edited) nothing goes in", {.MaxTagLength = 2}, u"abc", u"d", u"",
         ""},
        {"a pair of surrogates goes in whole", {.MaxTagLength = 5}, u"abc", u"😀", u"", "😀"},
        {"or not at all", {.MaxTagLength = 4}, u"abc", u"😀", u"", ""},
        {"a cut never parts a pair", {.MaxTagLength = 4}, u"ab", u"x😀y", u"", "x"},
        {"leading blanks trimmed away leave room", {.NoLeadingSpaceInput = false, .MaxTagLength = 3}, u"  ", u"abcd",
         u"", "abc"},
        {"untrimmed they take it", {.TrimInput = false, .NoLeadingSpaceInput = false, .MaxTagLength = 3}, u"  ",
         u"abcd", u"", "a"},
        {"a trailing blank at the limit goes in, being trimmed", {.SpaceAccepts = false, .MaxTagLength = 3}, u"abc",
         u" ", u"", " "},
        {"but nothing after it", {.SpaceAccepts = false, .MaxTagLength = 3}, u"abc ", u"d", u"", ""},
        {"a blank between counts", {.SpaceAccepts = false, .MaxTagLength = 4}, u"ab", u" cd", u"", " c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTags tags;
        TagEntry entry(tags);
        entry.Options() = c.options;
        const std::u16string_view inserted = c.inserted;
        // FittingLength returns the length of the prefix that fits, in UTF-16 code units, so it
        // can be passed to substr directly. When nothing fits it is 0 and the result is empty.
        EXPECT_EQ(Utf8(inserted.substr(0, entry.FittingLength(c.before, inserted, c.after))), c.goesIn);
    }
    // What fits is then never refused as too long.
    TestTags tags;
    // The cut and the length check have to count alike. With a limit of 4, "kiwifruit" is cut to
    // "kiwi", which Add must then accept; if the two counted differently, the editor could hold a
    // text that cannot become a tag.
    TagEntry entry(tags);
    entry.Options().MaxTagLength = 4;
    const std::u16string typed = u"kiwifruit";
    std::u16string text = typed.substr(0, entry.FittingLength(u"", typed, u""));
    EXPECT_EQ(entry.Add(text), AcceptResult::Added);
    EXPECT_EQ(TagsOf(tags), "kiwi");
}

TEST(TagEntry, TheFirstCheckThatFailsAnswers) {
    // In order: empty, too long, the judge, duplicate, full.
    constexpr auto Empty = AcceptResult::RefusedEmpty, Duplicate = AcceptResult::RefusedDuplicate,
                   TooLong = AcceptResult::RefusedTooLong, Invalid = AcceptResult::RefusedInvalid,
                   Unknown = AcceptResult::RefusedUnknown;
    // Each text breaks two or more rules at once, so the answer shows which check comes first. Two
    // blanks offered to a full list with a limit of 1 are trimmed to nothing and answer "empty".
    // The judge calls tell the rest: 0 when the text is empty or too long, 1 when a later check
    // refuses it.
    const TypedCase cases[] = {
        {"empty before the judge, which is not asked", u"x", {.MaxTagCount = 1, .MaxTagLength = 1}, true, u"  ",
         Empty, "", "x", 0},
        {"too long before invalid: the judge is not asked", u"", {.MaxTagLength = 3}, true, u"c#c#", TooLong, "c#c#",
         "", 0},
        {"too long before a duplicate", u"abcd", {.MaxTagLength = 3}, false, u"ABCD", TooLong, "ABCD", "abcd", 0},
        {"too long before full", u"x", {.MaxTagCount = 1, .MaxTagLength = 3}, false, u"abcd", TooLong, "abcd", "x",
         0},
        {"invalid before a duplicate", u"c#", {}, true, u"C#", Invalid, "C#", "c#", 1},
        {"unknown before a duplicate", u"zzz", {}, true, u"zzz", Unknown, "zzz", "zzz", 1},
        {"invalid before full", u"x", {.MaxTagCount = 1}, true, u"c#", Invalid, "c#", "x", 1},
        {"unknown before full", u"x", {.MaxTagCount = 1}, true, u"zzz", Unknown, "zzz", "x", 1},
        {"a duplicate before full", u"x", {.MaxTagCount = 1}, false, u"X", Duplicate, "X", "x", 0},
        {"a rewritten duplicate before full", u"c++", {.MaxTagCount = 1}, true, u"cpp", Duplicate, "c++", "c++", 1},
    };
    for (const TypedCase& c : cases) ExpectTyped(c);
}

TEST(TagEntry, TheJudgeCanBeReplacedAndRemoved) {
    TestTags tags;
    TagEntry entry(tags);
    // This judge refuses whatever it is given, so a plain "a" that would otherwise be added shows
    // that the judge is in force.
    entry.SetJudge([](std::u16string&) { return AcceptResult::RefusedUnknown; });
    std::u16string text = u"a";
    EXPECT_EQ(entry.Add(text), AcceptResult::RefusedUnknown);
    // The new judge takes the place of the first and is not run after it, or the text would still
    // be refused. Its "!" shows up both in the text handed back and in the list.
    entry.SetJudge([](std::u16string& t) {
        t += u"!";
        return AcceptResult::Added;
    });
    // The text is set again before each Add because the call may have changed it. Offering the
    // string left by this one would give the judge "a!" instead of a fresh text.
    text = u"a";
    EXPECT_EQ(entry.Add(text), AcceptResult::Added);
    EXPECT_EQ(Utf8(text), "a!");
    // An empty function removes the judge. "b" then goes in without a "!", so no earlier judge is
    // left behind.
    entry.SetJudge({});
    text = u"b";
    EXPECT_EQ(entry.Add(text), AcceptResult::Added);
    EXPECT_EQ(TagsOf(tags), "a!|b");
}

// The caller tells RemoveLastTag whether the editor is empty, as the entry does not hold the
// editor's text. The call returns false both when there is text and when there is no tag to
// remove, and leaves the list alone in either case.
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

// A text offered as a tag's new text: the checks of a typed tag, except that the tag itself is
// no duplicate (another tag is, wherever it stands) and a full list does not refuse it.
TEST(TagEntry, ATagsNewTextIsCheckedAgainstTheOtherTags) {
    constexpr auto Added = AcceptResult::Added, Empty = AcceptResult::RefusedEmpty,
                   Duplicate = AcceptResult::RefusedDuplicate, TooLong = AcceptResult::RefusedTooLong,
                   Invalid = AcceptResult::RefusedInvalid, Unknown = AcceptResult::RefusedUnknown;
    struct Case {
        const char* name;
        const char16_t* tags;
        TagEntryOptions options;
        bool judged;
        // The tag being renamed, counted from 0. The duplicate check leaves out this position
        // only, so an equal tag elsewhere still counts.
        int32_t index;
        const char16_t* text;
        AcceptResult result;
        const char* textBack;
    };
    // Some lists start in a state the entry's own rules would refuse, such as "red,x,Red" or three
    // tags under a limit of one. That works because SetDelimitedText fills the list without those
    // rules. Renaming tag 0 of "red,x,Red" to "RED" skips tag 0 and finds tag 2, hence a
    // duplicate. In "c++,b" the rewrite of "cpp" is fine for tag 0, which already has that text,
    // and a duplicate for tag 1.
    const Case cases[] = {
        {"the tag itself in another case", u"Red,green", {}, false, 0, u"red", Added, "red"},
        {"the tag's own text", u"Red,green", {}, false, 0, u"Red", Added, "Red"},
        {"another tag's text in another case", u"Red,green", {}, false, 0, u"GREEN", Duplicate, "GREEN"},
        {"another tag's text, duplicates allowed", u"Red,green", {.AllowDuplicates = true}, false, 0, u"green", Added,
         "green"},
        {"another tag equal to it, after it", u"red,x,Red", {}, false, 0, u"RED", Duplicate, "RED"},
        {"another tag equal to it, before it", u"Red,RED", {}, false, 1, u"red", Duplicate, "red"},
        {"a new text", u"Red,green", {}, false, 1, u"blue", Added, "blue"},
        {"a full list does not refuse a rename", u"Red,green", {.MaxTagCount = 2}, false, 0, u"blue", Added, "blue"},
        {"nor one that already holds more than the limit", u"a,b,c", {.MaxTagCount = 1}, false, 2, u"d", Added, "d"},
        {"empty", u"Red", {}, false, 0, u"", Empty, ""},
        {"too long", u"Red", {.MaxTagLength = 4}, false, 0, u"yellow", TooLong, "yellow"},
        {"the judge refuses the form", u"Red", {}, true, 0, u"c#", Invalid, "c#"},
        {"the judge does not know it", u"Red", {}, true, 0, u"zzz", Unknown, "zzz"},
        {"the judge's rewrite is the new text", u"Red", {}, true, 0, u"cpp", Added, "c++"},
        {"a rewrite to the tag's own text", u"c++,b", {}, true, 0, u"cpp", Added, "c++"},
        {"a rewrite to another tag's text", u"c++,b", {}, true, 1, u"cpp", Duplicate, "c++"},
        {"a rewrite to nothing", u"Red", {}, true, 0, u"blank", Empty, "blank"},
        {"a rewrite past the limit", u"Red", {.MaxTagLength = 5}, true, 0, u"js", TooLong, "js"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTags tags;
        tags.SetDelimitedText(c.tags);
        const std::string before = TagsOf(tags);
        // The revision is compared as well as the texts, since a tag replaced by an equal text
        // would look unchanged in TagsOf.
        const uint64_t revision = tags.Revision();
        TagEntry entry(tags);
        entry.Options() = c.options;
        int judgeCalls = 0;
        if (c.judged) entry.SetJudge(HouseJudge(judgeCalls));
        std::u16string text = c.text;
        // CheckReplacement answers and may rewrite the text, but does not store it. A caller that
        // goes on to rename the tag has to use the text handed back, "c++" and not "cpp".
        EXPECT_STREQ(Name(entry.CheckReplacement(c.index, text)), Name(c.result));
        EXPECT_EQ(Utf8(text), c.textBack);
        EXPECT_EQ(TagsOf(tags), before);
        EXPECT_EQ(tags.Revision(), revision) << "nothing changed";
    }
    TestTags tags;
    tags.SetDelimitedText(u"a");
    TagEntry entry(tags);
    int judgeCalls = 0;
    entry.SetJudge(HouseJudge(judgeCalls));
    std::u16string text = u"b";
    // Index 1 is one past the end of a list of one tag. It throws instead of returning a refusal,
    // because a wrong index says nothing about the text.
    EXPECT_THROW(entry.CheckReplacement(1, text), ListError);
    EXPECT_EQ(judgeCalls, 0) << "the index is checked first";
}

/// A paste of `count` pieces "p0", "p1", ..., each ended by a comma: more than a few pieces make
/// the paste index the list's tags instead of searching it once per piece.
std::u16string ManyPieces(int count) {
    // The comma after the last piece lets a test append more pieces directly, as in many +
    // u"P0,Q,p39". On its own it leaves an empty last piece, which a paste skips.
    std::u16string pasted;
    for (int i = 0; i < count; ++i) pasted += u"p" + FromUtf8(std::to_string(i)) + u",";
    return pasted;
}

TEST(TagEntry, APasteUnderTheDefaultRulesAddsWhatFitsAndCountsDuplicates) {
    const std::u16string many = ManyPieces(40);
    // "p5" and "q" are in the list beforehand and keep their places at the front. The loop leaves
    // out 5 because the pasted "p5" is then a duplicate and is not added again.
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
        // True when the new pieces together would pass MaxTagCount, in which case none of them is
        // added.
        bool full;
        std::string tagsAfter;
    };
    // A paste is all or nothing as to the count, and duplicates do not use up room. With "x" in
    // the list, "a,b" would make 3 tags: under a limit of 2 neither goes in, under a limit of 3
    // both do, even with an "X" following. The large paste has 43 pieces; p5, P0, Q and p39 are
    // duplicates, which leaves 39 to add.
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
        // PastedPieces splits the text and AddPasted checks and adds the pieces. The options must
        // be set before both.
        const PasteResult result = entry.AddPasted(entry.PastedPieces(c.pasted));
        EXPECT_EQ(result.Added, c.added);
        EXPECT_EQ(result.RefusedDuplicate, c.duplicates);
        EXPECT_EQ(result.RefusedFull, c.full);
        // Without a judge or a length limit, duplicates and a full list are the only reasons a
        // piece can be refused here.
        EXPECT_EQ(result.Refused(), c.full || c.duplicates > 0);
        EXPECT_EQ(TagsOf(tags), c.tagsAfter);
        EXPECT_EQ(changes, c.added > 0 ? 1 : 0) << "the whole paste is one change";
    }
}

TEST(TagEntry, APasteTellsEachRefusedPieceWithItsReasonInOrder) {
    const std::u16string many = ManyPieces(40);
    // 40 pieces into a list of one that holds ten at most: all refused, p5 as a duplicate.
    std::string manyFull;
    // The list holds 1 tag and 39 pieces are new, which would make 40 against a limit of 10, so
    // each of the 39 is told as full. p5 keeps its own reason, because the duplicate check comes
    // before the count.
    for (int i = 0; i < 40; ++i)
        manyFull += (i ? "|p" : "p") + std::to_string(i) + (i == 5 ? ":duplicate" : ":full");
    std::string manyJudged = "p5|c++";
    for (int i = 0; i < 40; ++i)
        if (i != 5) manyJudged += "|p" + std::to_string(i);
    struct Case {
        const char* name;
        const char16_t* tagsBefore;
        TagEntryOptions options;
        bool judged;
        std::u16string pasted;
        // The refusals as Told writes them, in paste order. It is empty when nothing was refused,
        // even if empty pieces were skipped.
        std::string told;
        int added;
        int duplicates;
        bool full;
        std::string tagsAfter;
        // Counts the pieces that reach the judge, whatever it answers. Those later refused as
        // duplicates or as full are included, since both checks come after it.
        int judgeCalls;
    };
    // In "c#, foo, toolongtag, b, zzz, B, cpp" seven pieces give 6 judge calls, as "toolongtag"
    // has 10 units against a limit of 6. Repeats are found among rewritten texts, so "c++,cpp"
    // adds one tag. For "a,c#,cpp,X" under a limit of 2, "a" and "c++" would make 3 tags and are
    // both refused as full, while "c#" and "X" keep their own reasons. "X,zzz" in a full list is
    // not full, as neither piece would have been added.
    const Case cases[] = {
        {"nothing refused", u"x", {}, false, u"a,b", "", 2, 0, false, "x|a|b", 0},
        {"duplicates of the list and of earlier pieces", u"Foo", {}, false, u"foo,a,A,b,a",
         "foo:duplicate|A:duplicate|a:duplicate", 2, 3, false, "Foo|a|b", 0},
        {"each reason in paste order", u"Foo", {.MaxTagLength = 6}, true, u"c#, foo, toolongtag, b, zzz, B, cpp",
         "c#:invalid|foo:duplicate|toolongtag:too long|zzz:unknown|B:duplicate", 2, 2, false, "Foo|b|c++", 6},
        {"empty pieces skipped without a word or a judge", u"", {}, true, u",, ,\n a ,", "", 1, 0, false, "a", 1},
        {"too long counted after trimming", u"", {.MaxTagLength = 3}, false, u" abc ,abcd", "abcd:too long", 1, 0,
         false, "abc", 0},
        {"a rewrite repeating an earlier piece", u"", {}, true, u"c++,cpp", "c++:duplicate", 1, 1, false, "c++", 2},
        {"an earlier rewrite repeated", u"", {}, true, u"cpp,C++", "C++:duplicate", 1, 1, false, "c++", 2},
        {"a rewrite of the list's tag", u"cpp", {}, true, u"cpp", "", 1, 0, false, "cpp|c++", 1},
        {"a rewrite to nothing or past the limit", u"", {.MaxTagLength = 5}, true, u"blank,js,go",
         "blank:empty|js:too long", 1, 0, false, "go", 3},
        {"rewritten duplicates allowed", u"c++", {.AllowDuplicates = true}, true, u"cpp,c++", "", 2, 0, false,
         "c++|c++|c++", 2},
        {"past the limit the would-be tags are refused as full, among the others", u"x", {.MaxTagCount = 2}, true,
         u"a,c#,cpp,X", "a:full|c#:invalid|c++:full|X:duplicate", 0, 1, true, "x", 4},
        {"only refusals, none full", u"x", {.MaxTagCount = 1}, true, u"X,zzz", "X:duplicate|zzz:unknown", 0, 1,
         false, "x", 2},
        {"a large paste judged against the indexed list", u"p5,c++", {}, true, many + u"cpp,P0,a!,p39",
         "p5:duplicate|c++:duplicate|P0:duplicate|a!:invalid|p39:duplicate", 39, 4, false, manyJudged, 44},
        {"a large paste past the limit", u"p5", {.MaxTagCount = 10}, false, many, manyFull, 0, 1, true, "p5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTags tags;
        tags.SetDelimitedText(c.tagsBefore);
        int changes = 0;
        tags.SetOnChange([&] { ++changes; });
        TagEntry entry(tags);
        entry.Options() = c.options;
        int judgeCalls = 0;
        if (c.judged) entry.SetJudge(HouseJudge(judgeCalls));
        const PasteResult result = entry.AddPasted(entry.PastedPieces(c.pasted));
        EXPECT_EQ(Told(result), c.told);
        EXPECT_EQ(result.Added, c.added);
        EXPECT_EQ(result.RefusedDuplicate, c.duplicates);
        EXPECT_EQ(result.RefusedFull, c.full);
        // Refused() has to agree with the list of refusals, whatever the reason. Here that
        // includes a piece refused as invalid, unknown, empty or too long, which neither the
        // duplicate count nor the full flag shows.
        EXPECT_EQ(result.Refused(), !c.told.empty());
        EXPECT_EQ(TagsOf(tags), c.tagsAfter);
        EXPECT_EQ(changes, c.added > 0 ? 1 : 0) << "the whole paste is one change";
        EXPECT_EQ(judgeCalls, c.judgeCalls) << "the judge once per piece neither empty nor too long";
    }
}

}  // namespace
}  // namespace quoril
