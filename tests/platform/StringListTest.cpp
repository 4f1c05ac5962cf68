/*
 * Exercises TStringList through its public calls: the delimited text form in both directions, when
 * OnChange is raised, how Revision moves, and what errors, Assign and IndexOf do. Small helpers
 * turn lists into plain vectors of strings, so that expectations compare whole contents. The
 * larger groups are tables of cases, where a lambda or a text is applied to a freshly filled list
 * and the result is compared with the row. Order matters in those tests: the list is filled first
 * and the handler or starting revision is taken afterwards, so that only the operation under test
 * is measured.
 */
#include "platform/Exceptions.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quoril {
namespace {

using namespace std::string_literals;
using Entries = std::vector<std::u16string>;

// Reads entry by entry through Count and Strings. CountingList calls it from inside OnChange, so
// it relies on reads raising no notification of their own, which the ReadTextAndSearch case
// checks.
Entries EntriesOf(const TStringList& list) {
    Entries entries;
    for (int i = 0; i < list.Count(); ++i) entries.push_back(list.Strings(i));
    return entries;
}

// Makes one Add per entry, so a handler that is already attached would run once for each. Callers
// that count notifications fill first and attach afterwards.
void Fill(TStringList& list, const Entries& entries) {
    for (const auto& e : entries) list.Add(e);
}

// Uses a new list and thus the default settings: comma, double quotation mark, not strict. Tests
// of other settings have to build their own list.
Entries Parse(std::u16string_view text) {
    TStringList list;
    list.SetDelimitedText(text);
    return EntriesOf(list);
}

// The counterpart of Parse under the same default settings. It goes through Add and not
// SetDelimitedText, so a parsing error can't hide a writing error.
std::u16string Produce(const Entries& entries) {
    TStringList list;
    Fill(list, entries);
    return list.DelimitedText();
}

/// A list whose change notifications are counted, with the entries seen by each one.
class CountingList {
public:
    // Filling comes before the handler is attached, so the starting entries are not counted. The
    // handler keeps `this`, so the object must stay at the address where it was built.
    explicit CountingList(const Entries& entries = {}) {
        Fill(list, entries);
        list.OnChange = [this](TObject* sender) {
            senders.push_back(sender);
            seen.push_back(EntriesOf(list));
        };
    }
    int Notifications() const { return static_cast<int>(senders.size()); }

    // Declared first and so destroyed after the two vectors. The handler writes to those vectors,
    // so it must not run while the list is being destroyed; DestroyingRaisesNothing checks that.
    TStringList list;
    // One element per notification, which makes its size the count that Notifications returns.
    std::vector<TObject*> senders;
    // Element i holds the entries as they stood during notification i, in step with `senders`.
    std::vector<Entries> seen;
};

// ---------------------------------------------------------------------------------------------
// Delimited text, both directions

struct TextCase {
    // Becomes part of the test's name, so googletest needs it to be unique within its table and
    // made of letters, digits and underscores only.
    const char* name;
    Entries entries;
    std::u16string text;
};

std::string CaseName(const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; }

// For texts that are exactly what the list writes, so both directions can be compared literally.
class ProducingExample : public ::testing::TestWithParam<TextCase> {};

TEST_P(ProducingExample, WritesTheTextAndReadsItBack) {
    const TextCase& c = GetParam();
    EXPECT_EQ(Produce(c.entries), c.text);
    EXPECT_EQ(Parse(c.text), c.entries);
}

// An entry is quoted when it holds a blank, a control character below the blank, the delimiter or
// the quotation mark; DEL, non-ASCII characters and the semicolon stay plain. A quotation mark
// inside is doubled, so a single leading mark before `a` gives three marks, `a` and one more. One
// empty entry needs a pair of marks because an empty text reads as no entries, while two empty
// entries are told apart by the comma alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ProducingExample,
    ::testing::Values(
        TextCase{"NoEntries", {}, u""},
        TextCase{"OneEmptyEntry", {u""}, u"\"\""},
        TextCase{"TwoEmptyEntries", {u"", u""}, u","},
        TextCase{"TwoPlainEntries", {u"red", u"green"}, u"red,green"},
        TextCase{"EmptyEntryBetween", {u"a", u"", u"b"}, u"a,,b"},
        TextCase{"BlankAndComma", {u"dark blue", u"x,y"}, u"\"dark blue\",\"x,y\""},
        TextCase{"QuotesDoubled", {u"say \"hi\""}, u"\"say \"\"hi\"\"\""},
        TextCase{"TabQuoted", {u"t\tab"}, u"\"t\tab\""},
        // Beyond the basic examples: what forces quoting and what does not.
        TextCase{"ControlCharacterQuoted", {u"a\x01z"}, u"\"a\x01z\""},
        TextCase{"DelCharacterPlain", {u"a\x7Fz"}, u"a\x7Fz"},
        TextCase{"NonAsciiPlain", {u"gr\u00fcn", u"\U0001F600"}, u"gr\u00fcn,\U0001F600"},
        TextCase{"SemicolonPlain", {u"a;b"}, u"a;b"},
        TextCase{"LeadingQuoteQuoted", {u"\"a"}, u"\"\"\"a\""},
        TextCase{"EmptyFirstAndLast", {u"", u"a", u""}, u",a,"}),
    CaseName);

// For texts the list accepts but would not always write itself. "red, green ,blue" gives three
// entries that are written back as "red,green,blue", so the second check compares entries and not
// texts.
class ParsingExample : public ::testing::TestWithParam<TextCase> {};

TEST_P(ParsingExample, ReadsTheEntriesAndTheirTextIsStable) {
    const TextCase& c = GetParam();
    EXPECT_EQ(Parse(c.text), c.entries);
    EXPECT_EQ(Parse(Produce(c.entries)), c.entries);
}

// The blank around a comma matters at the end of the text: "a," and "a ," give a trailing empty
// entry, but "a, " gives only `a`. A closing mark ends its item even with no separator after it,
// so `b` directly after a quoted `a` is a second entry. Literals with a NUL carry the `s` suffix,
// which keeps their full length; a plain literal would be cut at the NUL before the list ever saw
// it.
INSTANTIATE_TEST_SUITE_P(
    Table, ParsingExample,
    ::testing::Values(
        TextCase{"EmptyText", {}, u""},
        TextCase{"OnlyBlanks", {}, u"   "},
        TextCase{"BlanksAroundCommas", {u"red", u"green", u"blue"}, u"red, green ,blue"},
        TextCase{"BlankSeparates", {u"red", u"green"}, u"red green"},
        TextCase{"EmptyBetweenCommas", {u"a", u"", u"b"}, u"a,,b"},
        TextCase{"TrailingComma", {u"a", u""}, u"a,"},
        TextCase{"TrailingCommaThenBlank", {u"a"}, u"a, "},
        TextCase{"LeadingComma", {u"", u"a"}, u",a"},
        TextCase{"QuotedThenPlain", {u"dark blue", u"x"}, u"\"dark blue\",x"},
        TextCase{"QuotedEndsItem", {u"a", u"b"}, u"\"a\"b"},
        TextCase{"QuoteInsidePlainStays", {u"a\"b"}, u"a\"b"},
        TextCase{"TwoQuotes", {u""}, u"\"\""},
        TextCase{"DoubledQuoteInside", {u"a\"b"}, u"\"a\"\"b\""},
        // Beyond the basic examples.
        TextCase{"LeadingAndTrailingControls", {u"a", u"b"}, u"\t\r\n a \n, b\x01"},
        TextCase{"QuotedThenQuoted", {u"a", u"b"}, u"\"a\" \"b\""},
        TextCase{"OnlyCommas", {u"", u"", u""}, u",,"},
        TextCase{"BlankBeforeTrailingComma", {u"a", u""}, u"a ,"},
        // A missing closing mark keeps everything after the opening one.
        TextCase{"UnclosedQuote", {u"a", u"dark blue"}, u"a,\"dark blue"},
        TextCase{"UnclosedQuoteWithDoubled", {u"say \"hi"}, u"\"say \"\"hi"},
        TextCase{"UnclosedQuoteOneCharacter", {u"x"}, u"\"x"},
        TextCase{"UnclosedQuoteNothingAfter", {u"a", u""}, u"a,\""},
        TextCase{"UnclosedQuoteEndingInDoubled", {u"a\""}, u"\"a\"\""},
        // NUL ends the text: nothing after it is read.
        TextCase{"NulEndsText", {u"a", u"b"}, u"a,b\0,c"s},
        TextCase{"NulInsideQuotes", {u"a"}, u"\"a\0b\""s},
        TextCase{"NulAfterComma", {u"a", u""}, u"a,\0b"s},
        TextCase{"NulFirst", {}, u"\0a"s}),
    CaseName);

// In the first entry the blank comes after the NUL, so it does not cause quoting; in the second it
// comes before and does. Neither text would survive Parse whole, since reading ends at a NUL, so
// only the writing is checked.
TEST(DelimitedTextTest, EntryWithNulIsQuotedByWhatPrecedesTheNulButWrittenWhole) {
    EXPECT_EQ(Produce({u"ab\0 c"s}), u"ab\0 c"s);
    EXPECT_EQ(Produce({u"a b\0c"s}), u"\"a b\0c\""s);
}

// Entries of letters, digits, punctuation, blanks and control characters (no NUL) come back
// unchanged.
TEST(DelimitedTextTest, RoundTripKeepsHandPickedLists) {
    const std::vector<Entries> lists = {
        {},
        {u""},
        {u"", u""},
        {u"", u"", u""},
        {u" "},
        {u"\""},
        {u","},
        {u"\"\""},
        {u" a", u"b ", u" c "},
        {u"a,b", u"c\"d", u"e f"},
        {u"\x01", u"\x1F", u"\x20", u"\x7F"},
        {u"", u"x", u""},
        {u"\r\n", u"\t"},
        {u"\xD800", u"a\xDC00", u"\U0001F600"},
    };
    // The text is printed on failure because the entries alone don't show whether writing or
    // reading went wrong.
    for (const Entries& entries : lists) {
        const std::u16string text = Produce(entries);
        EXPECT_EQ(Parse(text), entries) << "text: " << ::testing::PrintToString(text);
    }
}

TEST(DelimitedTextTest, RoundTripKeepsRandomLists) {
    // Characters are drawn by code unit, so surrogates come out unpaired as well as paired. The
    // blank appears twice and is therefore drawn twice as often as the others. NUL must stay out,
    // or entries would be cut on reading.
    const std::u16string alphabet = u"abcXYZ019.;:!?'\"\\,-_()[]{}  \t\r\n\x01\x1F\x7F\u00e9\u00a0\xD83D\xDE00\xDC00";
    // A fixed seed makes a failing round repeatable. The exact lists still depend on the standard
    // library, which chooses how the distributions use the generator.
    std::mt19937 random(20240611);
    // The bounds are inclusive, hence the size less one.
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    // Zero is in range here and for the length below, so lists without entries and empty entries
    // both turn up.
    std::uniform_int_distribution<int> count(0, 6);
    std::uniform_int_distribution<int> length(0, 5);
    for (int round = 0; round < 2000; ++round) {
        Entries entries(static_cast<size_t>(count(random)));
        for (auto& e : entries) {
            for (int n = length(random); n > 0; --n) e.push_back(alphabet[pick(random)]);
        }
        const std::u16string text = Produce(entries);
        // Stops at the first failing round instead of reporting up to 2000 of them.
        ASSERT_EQ(Parse(text), entries) << "round " << round << ", text: " << ::testing::PrintToString(text);
    }
}

// Other delimiters and quotation marks, and the strict mode in which only the delimiter
// separates.
TEST(DelimitedTextTest, FollowsDelimiterQuoteCharAndStrictDelimiter) {
    struct Case {
        const char* name;
        WideChar delimiter;
        WideChar quote;
        bool strict;
        Entries entries;
        std::u16string text;
    };
    // Quoting follows the settings: with a semicolon as delimiter, "a,b" stays plain and "c;d" is
    // quoted. Strict mode neither trims nor splits at blanks, so " a ,b c" is two entries with
    // their blanks kept. A tab or a blank used as the delimiter counts each time it occurs, so "a
    // b" with two blanks holds an empty entry in the middle.
    const Case cases[] = {
        {"Semicolon", u';', u'"', false, {u"a,b", u"c;d", u""}, u"a,b;\"c;d\";"},
        {"SingleQuote", u',', u'\'', false, {u"it's", u"say \"x\""}, u"'it''s','say \"x\"'"},
        {"StrictKeepsBlanks", u',', u'"', true, {u" a ", u"b c", u"\t"}, u" a ,b c,\t"},
        {"StrictQuotesDelimiterAndQuote", u',', u'"', true, {u"a,b", u"\"q\""}, u"\"a,b\",\"\"\"q\"\"\""},
        {"StrictSingleEmpty", u',', u'"', true, {u""}, u"\"\""},
        {"StrictEmptyEnds", u',', u'"', true, {u"", u"x", u""}, u",x,"},
        {"TabDelimiterKeepsEmpties", u'\t', u'"', false, {u"a", u"", u"b c"}, u"a\t\t\"b c\""},
        {"BlankDelimiter", u' ', u'"', false, {u"a", u"", u"b"}, u"a  b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        // The settings are in place before either direction runs, since writing and reading both
        // depend on them.
        list.SetDelimiter(c.delimiter);
        list.SetQuoteChar(c.quote);
        list.SetStrictDelimiter(c.strict);
        Fill(list, c.entries);
        EXPECT_EQ(list.DelimitedText(), c.text);
        // Replaces the entries added by Fill, so the comparison after it tests the parser and not
        // what was already there.
        list.SetDelimitedText(c.text);
        EXPECT_EQ(EntriesOf(list), c.entries);
    }
}

// Their growth with the text's length is measured in bench/ (BM_DelimitedRoundTrip).
TEST(DelimitedTextTest, MillionItemTextParsesProducesCopiesAndClears) {
    std::u16string text;
    const int items = 1'000'000;
    // Every third item is quoted and holds a comma, so counting commas would give the wrong number
    // of items. The last index, 999999, is divisible by 3, which makes the last entry "t,q" and
    // the one before it "tag".
    for (int i = 0; i < items; ++i) {
        if (i > 0) text += u',';
        text += (i % 3 == 0) ? u"\"t,q\"" : u"tag";
    }
    TStringList list;
    int notifications = 0;
    // Attached before parsing, so it also shows that a million parsed items raise a single
    // notification.
    list.OnChange = [&](TObject*) { ++notifications; };
    list.SetDelimitedText(text);
    const std::u16string produced = list.DelimitedText();
    TStringList copy;
    copy.Assign(&list);
    // Taken before Clear, because the expectations run only after all the work is done.
    const int copied = copy.Count();
    copy.Clear();

    ASSERT_EQ(list.Count(), items);
    EXPECT_EQ(list.Strings(items - 2), u"tag");
    EXPECT_EQ(list.Strings(items - 1), u"t,q");
    EXPECT_EQ(produced, text);
    EXPECT_EQ(copied, items);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(copy.Count(), 0);
}

// One huge quoted item full of doubled quotation marks, and a long run of blanks (their growth
// is measured in bench/, BM_LongQuotedItem).
TEST(DelimitedTextTest, LongQuotedItemAndLongBlankRun) {
    // The first item holds n / 2 = 1,000,000 doubled marks, each read as one, between an opening
    // and a closing mark. The 2,000,000 blanks after it only separate, so "end" is the second
    // entry and no empty one appears between them.
    const size_t n = 2'000'000;
    std::u16string text = u"\"";
    for (size_t i = 0; i < n / 2; ++i) text += u"\"\"";
    text += u"\"";
    text += std::u16string(n, u' ');
    text += u"end";
    const Entries entries = Parse(text);
    // Fatal on purpose, since the next two lines index the vector.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], std::u16string(n / 2, u'"'));
    EXPECT_EQ(entries[1], u"end");
}

// ---------------------------------------------------------------------------------------------
// Change notifications

struct NotificationCase {
    const char* name;
    Entries before;
    // Runs on a list that already holds `before` and has its handler attached. Notifications from
    // other lists made inside it are not counted.
    std::function<void(TStringList&)> operation;
    int notifications;
    Entries after;
};

class NotificationTest : public ::testing::TestWithParam<NotificationCase> {};

TEST_P(NotificationTest, RaisesTheExpectedCountAfterTheChange) {
    const NotificationCase& c = GetParam();
    CountingList counted(c.before);
    c.operation(counted.list);
    EXPECT_EQ(EntriesOf(counted.list), c.after);
    // Checked fatally before the loop and the last snapshot use the count. With the right count, a
    // row that expects notifications has at least one snapshot to look at.
    ASSERT_EQ(counted.Notifications(), c.notifications);
    for (int i = 0; i < counted.Notifications(); ++i) {
        EXPECT_EQ(counted.senders[static_cast<size_t>(i)], &counted.list) << "sender is the list";
    }
    // The handler runs once the change is complete.
    if (c.notifications > 0) {
        // Only the last snapshot has to equal the final entries. In AddDuplicateAndEmpty the first
        // of two notifications sees {x, X}, before the empty entry is added.
        EXPECT_EQ(counted.seen.back(), c.after);
    }
}

// The entries differ, so each Move leaves a recognisable order. Many cases depend on there being
// three: index 3 is out of range for Delete and Move but is still a valid position for Insert.
// Changing the length changes what those cases test.
const Entries kAbc = {u"a", u"b", u"c"};

// Clear on an empty list and Move to the same index raise nothing. Assign and SetDelimitedText
// raise one notification even when the entries come out equal, and so does an outermost EndUpdate
// with no change before it. The second argument of Move is the final index: Move(0, 2) turns a, b,
// c into b, c, a.
INSTANTIATE_TEST_SUITE_P(
    Operations, NotificationTest,
    ::testing::Values(
        NotificationCase{"AddToEmpty", {}, [](TStringList& l) { l.Add(u"x"); }, 1, {u"x"}},
        NotificationCase{"AddDuplicateAndEmpty", {u"x"}, [](TStringList& l) { l.Add(u"X"); l.Add(u""); }, 2, {u"x", u"X", u""}},
        NotificationCase{"DeleteMiddle", kAbc, [](TStringList& l) { l.Delete(1); }, 1, {u"a", u"c"}},
        NotificationCase{"InsertFirst", kAbc, [](TStringList& l) { l.Insert(0, u"x"); }, 1, {u"x", u"a", u"b", u"c"}},
        NotificationCase{"InsertMiddle", kAbc, [](TStringList& l) { l.Insert(2, u"x"); }, 1, {u"a", u"b", u"x", u"c"}},
        NotificationCase{"InsertAtTheEnd", kAbc, [](TStringList& l) { l.Insert(3, u"x"); }, 1, {u"a", u"b", u"c", u"x"}},
        NotificationCase{"InsertIntoEmpty", {}, [](TStringList& l) { l.Insert(0, u""); }, 1, {u""}},
        NotificationCase{"ClearEmpty", {}, [](TStringList& l) { l.Clear(); }, 0, {}},
        NotificationCase{"ClearFilled", kAbc, [](TStringList& l) { l.Clear(); }, 1, {}},
        NotificationCase{"MoveEqual", kAbc, [](TStringList& l) { l.Move(2, 2); }, 0, kAbc},
        NotificationCase{"MoveForward", kAbc, [](TStringList& l) { l.Move(0, 2); }, 1, {u"b", u"c", u"a"}},
        NotificationCase{"MoveBackward", kAbc, [](TStringList& l) { l.Move(2, 0); }, 1, {u"c", u"a", u"b"}},
        NotificationCase{"MoveNeighbours", kAbc, [](TStringList& l) { l.Move(1, 2); }, 1, {u"a", u"c", u"b"}},
        NotificationCase{"AssignEqualList", kAbc,
                         [](TStringList& l) {
                             // A separate list with equal entries shows that Assign does not
                             // compare contents to skip the notification.
                             TStringList same;
                             Fill(same, kAbc);
                             l.Assign(&same);
                         },
                         1, kAbc},
        NotificationCase{"AssignEmptyToEmpty", {}, [](TStringList& l) { TStringList empty; l.Assign(&empty); }, 1, {}},
        NotificationCase{"AssignSelf", kAbc, [](TStringList& l) { l.Assign(&l); }, 1, kAbc},
        NotificationCase{"SetEmptyTextOnEmpty", {}, [](TStringList& l) { l.SetDelimitedText(u""); }, 1, {}},
        NotificationCase{"SetSameText", kAbc, [](TStringList& l) { l.SetDelimitedText(u"a,b,c"); }, 1, kAbc},
        NotificationCase{"SetTextReplaces", kAbc, [](TStringList& l) { l.SetDelimitedText(u"x y"); }, 1, {u"x", u"y"}},
        NotificationCase{"ReadTextAndSearch", kAbc,
                         [](TStringList& l) {
                             (void)l.DelimitedText();
                             (void)l.IndexOf(u"B");
                             (void)l.Strings(0);
                         },
                         0, kAbc},
        NotificationCase{"EmptyUpdate", kAbc, [](TStringList& l) { l.BeginUpdate(); l.EndUpdate(); }, 1, kAbc},
        NotificationCase{"NestedUpdateHoldsBack", {},
                         [](TStringList& l) {
                             // The entries go from {a} to {a, b} to {b}, and then the text
                             // replaces them with {c, d}. The inner EndUpdate and the replacement
                             // stay silent while the outer update is open, so one notification
                             // remains.
                             l.BeginUpdate();
                             l.Add(u"a");
                             l.BeginUpdate();
                             l.Add(u"b");
                             l.Delete(0);
                             l.EndUpdate();
                             l.SetDelimitedText(u"c,d");
                             l.EndUpdate();
                         },
                         1, {u"c", u"d"}}),
    [](const ::testing::TestParamInfo<NotificationCase>& info) { return info.param.name; });

// The revision names a state of the entries: every change moves it on (also one that leaves
// equal entries, as a replacement does), and nothing else does.
TEST(StringListTest, RevisionMovesWithEveryChangeAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(TStringList&)> operation;
        bool revises;
    };
    // Revision and OnChange differ for an empty update, which notifies once but leaves the
    // revision alone. The change inside an update adds at index 3 and deletes it again; the
    // entries end as they began, yet the revision must have moved. The failed operations catch
    // their own exception so that the comparison still runs.
    const Case cases[] = {
        {"Add", [](TStringList& l) { l.Add(u"x"); }, true},
        {"Insert", [](TStringList& l) { l.Insert(1, u"x"); }, true},
        {"a failed Insert", [](TStringList& l) { EXPECT_THROW(l.Insert(4, u"x"), EStringListError); }, false},
        {"Delete", [](TStringList& l) { l.Delete(0); }, true},
        {"Clear", [](TStringList& l) { l.Clear(); }, true},
        {"Move", [](TStringList& l) { l.Move(0, 1); }, true},
        {"Assign of an equal list", [](TStringList& l) { TStringList same; Fill(same, kAbc); l.Assign(&same); }, true},
        {"Assign of itself", [](TStringList& l) { l.Assign(&l); }, true},
        {"the same DelimitedText", [](TStringList& l) { l.SetDelimitedText(u"a,b,c"); }, true},
        {"a change inside an update", [](TStringList& l) { l.BeginUpdate(); l.Add(u"x"); l.Delete(3); l.EndUpdate(); }, true},
        {"Move to itself", [](TStringList& l) { l.Move(1, 1); }, false},
        {"an empty update", [](TStringList& l) { l.BeginUpdate(); l.EndUpdate(); }, false},
        {"reading and searching", [](TStringList& l) { (void)l.DelimitedText(); (void)l.IndexOf(u"B"); }, false},
        {"a failed Delete", [](TStringList& l) { EXPECT_THROW(l.Delete(7), EStringListError); }, false},
        {"a failed Move", [](TStringList& l) { EXPECT_THROW(l.Move(0, 3), EStringListError); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        Fill(list, kAbc);
        const uint64_t before = list.Revision();
        c.operation(list);
        // Only whether the number differs is checked, not by how much, so callers should compare
        // revisions for equality and not count changes with them.
        EXPECT_EQ(list.Revision() != before, c.revises);
    }
    TStringList empty;
    const uint64_t before = empty.Revision();
    empty.Clear();
    EXPECT_EQ(empty.Revision(), before) << "clearing an empty list changes nothing";
}

// An owner's column of per-entry values follows the list: each value stays with its entry
// through a move or the removal of another entry, a new entry gets a fresh value, and after a
// replacement, or more than one change at once, every entry starts afresh.
TEST(FollowList, ValuesStayWithTheirEntries) {
    struct Case {
        const char* name;
        std::function<void(TStringList&)> change;
        // One character per entry, so its length also checks that the column has as many values as
        // the list has entries.
        const char* values;  // after the change: each entry's value, "-" for a fresh one
    };
    // Moving `a` from 0 to 2 gives "bcad", and inserting at 1 gives "a-bcd". After two changes
    // since the last call nothing is carried over: deleting one entry and adding another gives
    // "----", not "bcd-". An update does not alter this rule, as one change inside it is still
    // followed.
    const Case cases[] = {
        {"nothing", [](TStringList&) {}, "abcd"},
        {"Add", [](TStringList& l) { l.Add(u"e"); }, "abcd-"},
        {"Insert", [](TStringList& l) { l.Insert(1, u"e"); }, "a-bcd"},
        {"Delete", [](TStringList& l) { l.Delete(1); }, "acd"},
        {"Move forward", [](TStringList& l) { l.Move(0, 2); }, "bcad"},
        {"Move back", [](TStringList& l) { l.Move(3, 1); }, "adbc"},
        {"Move to itself", [](TStringList& l) { l.Move(2, 2); }, "abcd"},
        {"Clear", [](TStringList& l) { l.Clear(); }, ""},
        {"DelimitedText", [](TStringList& l) { l.SetDelimitedText(u"a,b"); }, "--"},
        {"Assign", [](TStringList& l) { TStringList other; Fill(other, kAbc); l.Assign(&other); }, "---"},
        {"two changes", [](TStringList& l) { l.Delete(0); l.Add(u"e"); }, "----"},
        {"a change in an update", [](TStringList& l) { l.BeginUpdate(); l.Delete(0); l.EndUpdate(); }, "bcd"},
        {"two in an update", [](TStringList& l) { l.BeginUpdate(); l.Delete(0); l.Delete(0); l.EndUpdate(); }, "--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        list.SetDelimitedText(u"a,b,c,d");
        std::vector<char> values;
        // Starts from an empty column and revision 0, which must give one fresh value for each of
        // the four entries.
        uint64_t followed = FollowList(list, 0, values, '-');
        ASSERT_EQ(std::string(values.begin(), values.end()), "----");
        // Marks each value with its entry's own letter, so the string compared below shows which
        // entry each value ended up with.
        for (int i = 0; i < list.Count(); ++i) values[static_cast<size_t>(i)] = static_cast<char>(list.View(i)[0]);
        c.change(list);
        followed = FollowList(list, followed, values, '-');
        EXPECT_EQ(std::string(values.begin(), values.end()), c.values);
        // The result is the revision to pass to the next call, as `followed` is passed above. An
        // outdated one would make the next single change look like several.
        EXPECT_EQ(followed, list.Revision());
    }
}

TEST(StringListTest, OnlyAppendedSinceTellsAppendsFromEveryOtherChange) {
    struct Case {
        const char* name;
        std::function<void(TStringList&)> change;
        bool onlyAppended;
    };
    // What counts is the changes made, not the final entries: Add followed by Delete(3) leaves a,
    // b, c but is still not append-only. Insert(3) on three entries counts as an append, while
    // Insert(2) does not. No change at all also answers true, so a true result does not mean that
    // anything was added.
    const Case cases[] = {
        {"nothing", [](TStringList&) {}, true},
        {"Add", [](TStringList& l) { l.Add(u"x"); }, true},
        {"AddObject twice", [](TStringList& l) { l.AddObject(u"x", &l); l.Add(u"y"); }, true},
        {"Insert at the end", [](TStringList& l) { l.Insert(3, u"x"); }, true},
        {"Insert before the end", [](TStringList& l) { l.Insert(2, u"x"); }, false},
        {"Move to itself", [](TStringList& l) { l.Move(1, 1); }, true},
        {"search and text", [](TStringList& l) { (void)l.IndexOf(u"B"); (void)l.DelimitedText(); }, true},
        {"Delete of the last", [](TStringList& l) { l.Delete(2); }, false},
        {"Add then Delete", [](TStringList& l) { l.Add(u"x"); l.Delete(3); }, false},
        {"Move", [](TStringList& l) { l.Move(2, 1); }, false},
        {"Clear", [](TStringList& l) { l.Clear(); }, false},
        {"the same DelimitedText", [](TStringList& l) { l.SetDelimitedText(u"a,b,c"); }, false},
        {"Assign of itself", [](TStringList& l) { l.Assign(&l); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        Fill(list, kAbc);
        const uint64_t before = list.Revision();
        c.change(list);
        EXPECT_EQ(list.OnlyAppendedSince(before), c.onlyAppended);
    }
    TStringList list;
    Fill(list, kAbc);
    // A number ahead of the list can't name one of its earlier states, so the answer is false even
    // though nothing was changed.
    EXPECT_FALSE(list.OnlyAppendedSince(list.Revision() + 1)) << "a revision the list has not reached";
}

// Reads the count between the two EndUpdate calls. NestedUpdateHoldsBack looks only at the end and
// could not tell which of the two raised the notification.
TEST(StringListTest, InnerEndUpdateRaisesNothing) {
    CountingList counted(kAbc);
    counted.list.BeginUpdate();
    counted.list.BeginUpdate();
    counted.list.Add(u"d");
    counted.list.EndUpdate();
    EXPECT_EQ(counted.Notifications(), 0);
    counted.list.EndUpdate();
    EXPECT_EQ(counted.Notifications(), 1);
}

TEST(StringListTest, DestroyingRaisesNothing) {
    int notifications = 0;
    {
        // The inner scope destroys the list while the counter still exists, so a notification from
        // the destructor would be counted.
        TStringList list;
        list.Add(u"a");
        list.OnChange = [&](TObject*) { ++notifications; };
    }
    EXPECT_EQ(notifications, 0);
}

// ---------------------------------------------------------------------------------------------
// Errors leave the list alone

template <class E>
void ExpectErrorAndNoChange(const char* what, const std::u16string& message,
                            const std::function<void(TStringList&)>& operation) {
    // Runs the operation on a counted list holding kAbc and expects an exception of type E, or one
    // derived from it, with exactly this message. An exception of another type is not caught here
    // and fails the test through googletest.
    SCOPED_TRACE(what);
    CountingList counted(kAbc);
    try {
        operation(counted.list);
        // Does not leave the function, so the entries and the count are still checked when nothing
        // was thrown.
        ADD_FAILURE() << "no exception";
    } catch (const E& e) {
        EXPECT_EQ(e.Message(), message);
    }
    // Checked after the exception: a failed operation must leave the entries as they were and
    // raise no notification.
    EXPECT_EQ(EntriesOf(counted.list), kAbc);
    EXPECT_EQ(counted.Notifications(), 0);
}

// With three entries, Strings, Objects, Delete and Move accept 0 to 2. The message carries the
// index as it was passed, including a negative one, and for Move it names whichever of the two is
// out of range.
TEST(StringListTest, IndexErrorsNameTheOffendingIndex) {
    ExpectErrorAndNoChange<EStringListError>("Strings past the end", u"List index out of bounds (3)",
                                             [](TStringList& l) { (void)l.Strings(3); });
    ExpectErrorAndNoChange<EStringListError>("Strings negative", u"List index out of bounds (-1)",
                                             [](TStringList& l) { (void)l.Strings(-1); });
    ExpectErrorAndNoChange<EStringListError>("Objects past the end", u"List index out of bounds (7)",
                                             [](TStringList& l) { (void)l.Objects(7); });
    ExpectErrorAndNoChange<EStringListError>("Delete past the end", u"List index out of bounds (3)",
                                             [](TStringList& l) { l.Delete(3); });
    ExpectErrorAndNoChange<EStringListError>("Delete negative", u"List index out of bounds (-2)",
                                             [](TStringList& l) { l.Delete(-2); });
    ExpectErrorAndNoChange<EStringListError>("Move from outside", u"List index out of bounds (5)",
                                             [](TStringList& l) { l.Move(5, 0); });
    ExpectErrorAndNoChange<EStringListError>("Move to outside", u"List index out of bounds (3)",
                                             [](TStringList& l) { l.Move(0, 3); });
    // Move(3, 3) must fail although equal indexes otherwise do nothing, so the range check has to
    // come before the shortcut for equal indexes.
    ExpectErrorAndNoChange<EStringListError>("Move equal but outside", u"List index out of bounds (3)",
                                             [](TStringList& l) { l.Move(3, 3); });
    // Insert accepts one index more than the others, because 3 appends; 4 is the first that fails.
    ExpectErrorAndNoChange<EStringListError>("Insert past the end", u"List index out of bounds (4)",
                                             [](TStringList& l) { l.Insert(4, u"x"); });
    ExpectErrorAndNoChange<EStringListError>("Insert negative", u"List index out of bounds (-1)",
                                             [](TStringList& l) { l.Insert(-1, u"x"); });
}

TEST(StringListTest, AssignFromNilFails) {
    ExpectErrorAndNoChange<EConvertError>("Assign nil", u"Cannot assign a nil to a TStringList",
                                          [](TStringList& l) { l.Assign(nullptr); });
}

// ---------------------------------------------------------------------------------------------
// Assign, settings, IndexOf

TEST(StringListTest, NewListHasTheDefaultSettings) {
    TStringList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Sorted());
    EXPECT_EQ(list.Duplicates(), TDuplicates::dupIgnore);
    EXPECT_FALSE(list.CaseSensitive());
    EXPECT_EQ(list.Delimiter(), u',');
    EXPECT_EQ(list.QuoteChar(), u'"');
    EXPECT_FALSE(list.StrictDelimiter());
}

TEST(StringListTest, AssignCopiesEntriesObjectsAndTextSettings) {
    TObject marker;
    TStringList source;
    source.AddObject(u"a;b", &marker);
    source.Add(u"c d");
    source.SetDelimiter(u';');
    source.SetQuoteChar(u'\'');
    source.SetStrictDelimiter(true);
    source.SetNameValueSeparator(u':');
    source.SetLineBreak(u"\r\n");

    TStringList target;
    target.Add(u"old");
    target.Assign(&source);

    // The parentheses around Entries{...} are needed because the macro would otherwise split its
    // arguments at the comma inside the braces.
    EXPECT_EQ(EntriesOf(target), (Entries{u"a;b", u"c d"}));
    EXPECT_EQ(target.Objects(0), &marker);
    EXPECT_EQ(target.Objects(1), nullptr);
    EXPECT_EQ(target.Delimiter(), u';');
    EXPECT_EQ(target.QuoteChar(), u'\'');
    EXPECT_TRUE(target.StrictDelimiter());
    EXPECT_EQ(target.NameValueSeparator(), u':');
    EXPECT_EQ(target.LineBreak(), u"\r\n");
    // The copied settings now govern the text form, both ways.
    EXPECT_EQ(target.DelimitedText(), u"'a;b';c d");
    target.SetDelimitedText(u"x y;'p;q'");
    EXPECT_EQ(EntriesOf(target), (Entries{u"x y", u"p;q"}));
}

// Changes both the entries and a setting of the source after Assign, so shared storage of either
// would show in the target.
TEST(StringListTest, AssignedListIsIndependentOfItsSource) {
    TStringList source;
    Fill(source, kAbc);
    TStringList target;
    target.Assign(&source);
    source.Delete(0);
    source.SetDelimiter(u';');
    EXPECT_EQ(EntriesOf(target), kAbc);
    EXPECT_EQ(target.Delimiter(), u',');
}

TEST(StringListTest, ParsedAndAddedEntriesCarryNoObject) {
    TObject marker;
    TStringList list;
    list.AddObject(u"a", &marker);
    list.Add(u"b");
    EXPECT_EQ(list.Objects(0), &marker);
    EXPECT_EQ(list.Objects(1), nullptr);
    // The text spells the same entries as before, yet the object of `a` is dropped, since parsing
    // replaces entries instead of matching them.
    list.SetDelimitedText(u"a,b");
    EXPECT_EQ(list.Objects(0), nullptr);
}

TEST(StringListTest, ObjectsStayWithTheirEntries) {
    TObject first, second;
    TStringList list;
    Fill(list, {u"a", u"b"});
    list.AddObject(u"c", &first);  // the first object comes after entries without one
    list.AddObject(u"d", &second);
    // From a, b, c, d the move gives d, a, b, c; Delete(2) removes b, leaving d, a, c; Insert(1)
    // gives d, i, a, c. Each object has to travel with its entry through all three steps.
    list.Move(3, 0);
    list.Delete(2);
    list.Insert(1, u"i");
    EXPECT_EQ(EntriesOf(list), (Entries{u"d", u"i", u"a", u"c"}));
    EXPECT_EQ(list.Objects(0), &second);
    EXPECT_EQ(list.Objects(1), nullptr);
    EXPECT_EQ(list.Objects(2), nullptr);
    EXPECT_EQ(list.Objects(3), &first);
    // The entry added after Clear takes index 0, where `second` was, and must not inherit that
    // object.
    list.Clear();
    list.Add(u"e");
    EXPECT_EQ(list.Objects(0), nullptr);
}

TEST(StringListTest, AddTakesAViewOfTheListsOwnEntry) {
    TStringList list;
    list.Add(u"a long entry that the next additions copy");
    // The argument points into the list's own storage, which Add may have to move to make room, so
    // Add must still read the right text then. Step i copies entry i, which the step before has
    // just added, and 100 steps leave 101 entries.
    for (int i = 0; i < 100; ++i) list.Add(list.View(i));  // the buffer moves as it grows
    for (int i = 0; i <= 100; ++i) ASSERT_EQ(list.View(i), u"a long entry that the next additions copy") << i;
}

TEST(StringListTest, IndexOfIgnoresCaseButNotAccents) {
    TStringList list;
    Fill(list, {u"t\u00e0g", u"tag", u"TAG", u""});
    // "tag" at index 1 wins over the exact spelling at index 2, so the search takes the first
    // match when case is ignored, not the closest one.
    EXPECT_EQ(list.IndexOf(u"TAG"), 1) << "first match under the comparison";
    EXPECT_EQ(list.IndexOf(u"tag"), 1);
    EXPECT_EQ(list.IndexOf(u"T\u00c0G"), 0);
    EXPECT_EQ(list.IndexOf(u"tog"), -1);
    EXPECT_EQ(list.IndexOf(u"ta"), -1) << "whole strings are compared";
    EXPECT_EQ(list.IndexOf(u""), 3);
    TStringList empty;
    EXPECT_EQ(empty.IndexOf(u"tag"), -1);
}

TEST(StringListTest, AddReturnsTheNewIndex) {
    TStringList list;
    EXPECT_EQ(list.Add(u"a"), 0);
    EXPECT_EQ(list.Add(u"a"), 1);
    EXPECT_EQ(list.AddObject(u"", nullptr), 2);
    EXPECT_EQ(list[2], u"");
}

}  // namespace
}  // namespace quoril
