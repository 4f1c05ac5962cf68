// The engine's tag list: what it tells its owners (every change to the entry hook, the
// notification held back by updates), the errors it raises without changing anything, and its
// case-insensitive search.
#include "engine/TagList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quoril {
namespace {

// Writes changes in the order heard, so that a whole history compares as one string: an append to
// three entries and then a deletion of the first give "A3 D0". A replacement has no single place,
// so its "R" stands alone.
std::string Kinds(const std::vector<ListChange>& changes) {
    std::string out;
    for (const ListChange& c : changes) {
        if (!out.empty()) out += ' ';
        switch (c.kind) {
            case ListChange::Kind::Added: out += "A" + std::to_string(c.Index); break;
            case ListChange::Kind::Deleted: out += "D" + std::to_string(c.Index); break;
            case ListChange::Kind::Moved: out += "M" + std::to_string(c.Index) + ">" + std::to_string(c.To); break;
            case ListChange::Kind::Replaced: out += "R"; break;
            case ListChange::Kind::Renamed: out += "N" + std::to_string(c.Index); break;
        }
    }
    return out;
}

// Commas are not escaped, and an empty list and a list of one empty text both come out as "", so
// the texts used here are neither empty nor hold a comma.
std::u16string Joined(const TagList& list) {
    std::u16string out;
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (i > 0) out += u',';
        out += list.View(i);
    }
    return out;
}

std::string Ascii(std::u16string_view s) { return std::string(s.begin(), s.end()); }

void Fill(TagList& list, std::initializer_list<std::u16string_view> texts) {
    for (const auto text : texts) list.Add(text);
}

StringColumn ColumnOf(std::initializer_list<std::u16string_view> texts) {
    StringColumn column;
    for (const auto text : texts) column.Append(text);
    return column;
}

// Each operation on a list "a,b,c": the changes the entry hook hears (with the revision each
// carries), how many notifications follow, and the entries after it.
TEST(TagListTest, TellsEveryChangeToTheHookAndNotifiesOutsideUpdates) {
    // One operation on a fresh "a,b,c" and what must follow. An empty `changes` demands that the
    // hook stays silent; `notifications` is counted apart from it, because an update can gather
    // several changes in one notification or notify with no change at all.
    struct Case {
        const char* name;
        std::function<void(TagList&)> operation;
        const char* changes;
        int notifications;
        std::u16string after;
    };
    // The indexes of InsertMany are places in the finished list, not in the old one: x, y, z at 0,
    // 2, 4 give x,a,y,b,z,c. The target of MoveMany counts among the entries left once the moved
    // ones are out: 0 and 2 taken from a,b,c leave b, and place 1 after it gives b,a,c. Some cases
    // pass the list its own texts, which must still be read correctly while it changes.
    const Case cases[] = {
        {"Add", [](TagList& l) { EXPECT_EQ(l.Add(u"d"), 3); }, "A3", 1, u"a,b,c,d"},
        {"Insert", [](TagList& l) { l.Insert(1, u"d"); }, "A1", 1, u"a,d,b,c"},
        {"Insert at the end", [](TagList& l) { l.Insert(3, u"d"); }, "A3", 1, u"a,b,c,d"},
        {"Delete", [](TagList& l) { l.Delete(2); }, "D2", 1, u"a,b"},
        {"Move", [](TagList& l) { l.Move(0, 2); }, "M0>2", 1, u"b,c,a"},
        {"Move to itself", [](TagList& l) { l.Move(1, 1); }, "", 0, u"a,b,c"},
        {"Clear", [](TagList& l) { l.Clear(); }, "R", 1, u""},
        {"Replace", [](TagList& l) { l.Replace(ColumnOf({u"x", u"y"})); }, "R", 1, u"x,y"},
        {"Replace by the same", [](TagList& l) { l.Replace(ColumnOf({u"a", u"b", u"c"})); }, "R", 1, u"a,b,c"},
        {"Assign", [](TagList& l) { TagList other; Fill(other, {u"q"}); l.Assign(other); }, "R", 1, u"q"},
        {"Assign of itself", [](TagList& l) { l.Assign(l); }, "R", 1, u"a,b,c"},
        {"an Add of its own entry", [](TagList& l) { l.Add(l.View(0)); }, "A3", 1, u"a,b,c,a"},
        {"SetText", [](TagList& l) { l.SetText(1, u"Bee"); }, "N1", 1, u"a,Bee,c"},
        {"SetText to the same text", [](TagList& l) { l.SetText(2, u"c"); }, "N2", 1, u"a,b,c"},
        {"SetText to another entry's text", [](TagList& l) { l.SetText(0, l.View(2)); }, "N0", 1, u"c,b,c"},
        {"SetText to its own text, longer", [](TagList& l) { l.SetText(0, std::u16string(l.View(0)) + u"+"); }, "N0",
         1, u"a+,b,c"},
        {"DeleteMany", [](TagList& l) { l.DeleteMany(std::vector<int32_t>{0, 2}); }, "R", 1, u"b"},
        {"DeleteMany of every entry", [](TagList& l) { l.DeleteMany(std::vector<int32_t>{0, 1, 2}); }, "R", 1, u""},
        {"DeleteMany of none", [](TagList& l) { l.DeleteMany({}); }, "", 0, u"a,b,c"},
        {"InsertMany", [](TagList& l) { l.InsertMany(std::vector<int32_t>{0, 2, 4}, ColumnOf({u"x", u"y", u"z"})); },
         "R", 1, u"x,a,y,b,z,c"},
        {"InsertMany at the end", [](TagList& l) { l.InsertMany(std::vector<int32_t>{3, 4}, ColumnOf({u"x", u"y"})); },
         "R", 1, u"a,b,c,x,y"},
        {"InsertMany of the list's own entries", [](TagList& l) { l.InsertMany(std::vector<int32_t>{1, 2, 3}, l.Texts()); },
         "R", 1, u"a,a,b,c,b,c"},
        {"InsertMany of none", [](TagList& l) { l.InsertMany({}, StringColumn()); }, "", 0, u"a,b,c"},
        {"MoveMany to the front", [](TagList& l) { l.MoveMany(std::vector<int32_t>{1, 2}, 0); }, "R", 1, u"b,c,a"},
        {"MoveMany gathering scattered entries", [](TagList& l) { l.MoveMany(std::vector<int32_t>{0, 2}, 1); }, "R", 1,
         u"b,a,c"},
        {"MoveMany of a run to where it is", [](TagList& l) { l.MoveMany(std::vector<int32_t>{1, 2}, 1); }, "", 0, u"a,b,c"},
        {"MoveMany of none", [](TagList& l) { l.MoveMany({}, 0); }, "", 0, u"a,b,c"},
        {"a failed MoveMany", [](TagList& l) { EXPECT_THROW(l.MoveMany(std::vector<int32_t>{0, 1}, 2), ListError); }, "",
         0, u"a,b,c"},
        {"changes in an update", [](TagList& l) { l.BeginUpdate(); l.Add(u"d"); l.Delete(0); l.EndUpdate(); },
         "A3 D0", 1, u"b,c,d"},
        {"nested updates notify once", [](TagList& l) {
             // The inner EndUpdate leaves one update open, so the Clear after it is held back with
             // the Move and the single notification comes from the outer EndUpdate. The hook is
             // not held back and hears both.
             l.BeginUpdate(); l.BeginUpdate(); l.Move(2, 0); l.EndUpdate(); l.Clear(); l.EndUpdate();
         }, "M2>0 R", 1, u""},
        {"an empty update still notifies", [](TagList& l) { l.BeginUpdate(); l.EndUpdate(); }, "", 1, u"a,b,c"},
        {"EndUpdate without an update", [](TagList& l) { l.EndUpdate(); }, "", 0, u"a,b,c"},
        {"reading and searching", [](TagList& l) { (void)l.IndexOf(u"B"); (void)l.View(2); }, "", 0, u"a,b,c"},
        {"a failed Insert", [](TagList& l) { EXPECT_THROW(l.Insert(4, u"x"), ListError); }, "", 0, u"a,b,c"},
        {"a failed Delete", [](TagList& l) { EXPECT_THROW(l.Delete(-1), ListError); }, "", 0, u"a,b,c"},
        {"a failed Move", [](TagList& l) { EXPECT_THROW(l.Move(3, 3), ListError); }, "", 0, u"a,b,c"},
        {"a failed SetText", [](TagList& l) { EXPECT_THROW(l.SetText(3, u"x"), ListError); }, "", 0, u"a,b,c"},
        {"a DeleteMany with one bad index removes none",
         [](TagList& l) { EXPECT_THROW(l.DeleteMany(std::vector<int32_t>{0, 3}), ListError); }, "", 0, u"a,b,c"},
        {"a failed InsertMany",
         [](TagList& l) { EXPECT_THROW(l.InsertMany(std::vector<int32_t>{0, 5}, ColumnOf({u"x", u"y"})), ListError); },
         "", 0, u"a,b,c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagList list;
        Fill(list, {u"a", u"b", u"c"});
        const uint64_t before = list.Revision();
        std::vector<ListChange> heard;
        int notifications = 0;
        list.SetOnEachChange([&](const ListChange& change) {
            heard.push_back(change);
            // Shows that the hook runs at each change and not at the end of an update: were the A3
            // of "A3 D0" told after the deletion, the list would already be one revision ahead of
            // it.
            EXPECT_EQ(change.Revision, list.Revision()) << "told after the change";
        });
        list.SetOnChange([&] { ++notifications; });
        c.operation(list);
        EXPECT_EQ(Kinds(heard), c.changes);
        EXPECT_EQ(notifications, c.notifications);
        EXPECT_EQ(Joined(list), c.after);
        // A bulk operation counts once however many entries it touches, and an operation the hook
        // never hears of must leave the revision as it was.
        EXPECT_EQ(list.Revision() - before, heard.size()) << "one revision for each change";
        if (!heard.empty()) {
            EXPECT_EQ(list.LastChange().Revision, list.Revision());
        }
    }
}

TEST(TagListTest, ErrorsNameTheIndexAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(TagList&)> operation;
        std::u16string message;
    };
    // Where several indexes are given, the message names the one that breaks the rule: {1, 0}
    // fails at 0 because it is not above 1. Moving one of two entries leaves one, so the target
    // may be 0 or 1 and 2 is refused. Unequal numbers of places and texts report the number of
    // places: 2 for two places and one text, 1 for one place and two texts.
    const Case cases[] = {
        {"View past the end", [](TagList& l) { (void)l.View(2); }, u"List index out of bounds (2)"},
        {"View negative", [](TagList& l) { (void)l.View(-1); }, u"List index out of bounds (-1)"},
        {"Insert past the end", [](TagList& l) { l.Insert(3, u"x"); }, u"List index out of bounds (3)"},
        {"Delete past the end", [](TagList& l) { l.Delete(2); }, u"List index out of bounds (2)"},
        {"Move from outside", [](TagList& l) { l.Move(5, 0); }, u"List index out of bounds (5)"},
        {"Move to outside", [](TagList& l) { l.Move(0, 2); }, u"List index out of bounds (2)"},
        {"SetText past the end", [](TagList& l) { l.SetText(2, u"x"); }, u"List index out of bounds (2)"},
        {"IndexOf from past the end", [](TagList& l) { (void)l.IndexOf(u"a", 3); }, u"List index out of bounds (3)"},
        {"DeleteMany past the end", [](TagList& l) { l.DeleteMany(std::vector<int32_t>{0, 2}); },
         u"List index out of bounds (2)"},
        {"DeleteMany out of order", [](TagList& l) { l.DeleteMany(std::vector<int32_t>{1, 0}); },
         u"List index out of bounds (0)"},
        {"DeleteMany of one entry twice", [](TagList& l) { l.DeleteMany(std::vector<int32_t>{1, 1}); },
         u"List index out of bounds (1)"},
        {"DeleteMany negative", [](TagList& l) { l.DeleteMany(std::vector<int32_t>{-1}); },
         u"List index out of bounds (-1)"},
        {"MoveMany to past the end", [](TagList& l) { l.MoveMany(std::vector<int32_t>{0}, 2); },
         u"List index out of bounds (2)"},
        {"MoveMany out of order", [](TagList& l) { l.MoveMany(std::vector<int32_t>{1, 0}, 0); },
         u"List index out of bounds (0)"},
        {"InsertMany past the longer list", [](TagList& l) { l.InsertMany(std::vector<int32_t>{0, 4}, ColumnOf({u"x", u"y"})); },
         u"List index out of bounds (4)"},
        {"InsertMany out of order", [](TagList& l) { l.InsertMany(std::vector<int32_t>{1, 0}, ColumnOf({u"x", u"y"})); },
         u"List index out of bounds (0)"},
        {"InsertMany with fewer texts than places", [](TagList& l) { l.InsertMany(std::vector<int32_t>{0, 1}, ColumnOf({u"x"})); },
         u"List index out of bounds (2)"},
        {"InsertMany with more texts than places", [](TagList& l) { l.InsertMany(std::vector<int32_t>{0}, ColumnOf({u"x", u"y"})); },
         u"List index out of bounds (1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagList list;
        Fill(list, {u"a", u"b"});
        const uint64_t revision = list.Revision();
        // The error's text is to be examined, so it is caught here rather than by EXPECT_THROW. An
        // exception of another type leaves the test body and fails the test.
        try {
            c.operation(list);
            ADD_FAILURE() << "no error";
        } catch (const ListError& e) {
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(std::string(e.what()), std::string(c.message.begin(), c.message.end()));
        }
        // Also shows that a bulk call changes nothing before all its indexes are accepted:
        // DeleteMany of {0, 2} begins with a valid 0, yet "a" must still be there.
        EXPECT_EQ(Joined(list), u"a,b");
        EXPECT_EQ(list.Revision(), revision);
    }
}

// OnlyAppendedSince holds across appends only; an insertion before the end breaks it even
// though it is an Added change.
TEST(TagListTest, OnlyAppendedSinceTellsAppendsFromInsertions) {
    TagList list;
    Fill(list, {u"a"});
    const uint64_t start = list.Revision();
    list.Add(u"b");
    list.Insert(2, u"c");  // at the end: an append
    EXPECT_TRUE(list.OnlyAppendedSince(start));
    StringColumn more;
    more.Append(u"d");
    more.Append(u"e");
    const std::vector<int32_t> atEnd = {3, 4};
    list.InsertMany(atEnd, more);
    EXPECT_TRUE(list.OnlyAppendedSince(start)) << "texts inserted together at the end are appends";
    const uint64_t beforeMany = list.Revision();
    // The list is a,b,c,d,e before this and a,b,c,d,d,e,e after it: place 6 is the end, but 4 lies
    // before the old last entry. One such place is enough to make the whole change no append.
    const std::vector<int32_t> lastAndBefore = {4, 6};
    list.InsertMany(lastAndBefore, more);
    EXPECT_FALSE(list.OnlyAppendedSince(beforeMany)) << "one of them before the last entry";
    list.DeleteMany(lastAndBefore);
    list.Delete(4);
    list.Delete(3);
    // Taken after the deletions, so that the check against it depends on the rename alone.
    const uint64_t beforeRename = list.Revision();
    list.SetText(2, u"C");
    EXPECT_FALSE(list.OnlyAppendedSince(start)) << "a rename is a rewrite, even of the last entry";
    EXPECT_FALSE(list.OnlyAppendedSince(beforeRename));
    list.Insert(0, u"z");
    EXPECT_FALSE(list.OnlyAppendedSince(start));
    // No change lies between a revision and itself, so the answer is true even right after an
    // insertion at the front. A revision beyond the current one is answered with false, not taken
    // for an empty span.
    EXPECT_TRUE(list.OnlyAppendedSince(list.Revision()));
    EXPECT_FALSE(list.OnlyAppendedSince(list.Revision() + 1)) << "a revision still to come";
}

// The search ignores case but not accents, finds the first of equal entries, and its kept
// digests follow the entries through moves, deletions and replacements.
TEST(TagListTest, IndexOfIgnoresCaseAndFollowsChanges) {
    TagList list;
    // Entries 1 to 3 differ from each other by case or accent only: a search for BETA must stop at
    // 1, the first of the two equal ones, and the accented entry is found only with its accent.
    Fill(list, {u"Alpha", u"beta", u"B\u00C9TA", u"Beta"});
    EXPECT_EQ(list.IndexOf(u"ALPHA"), 0);
    EXPECT_EQ(list.IndexOf(u"BETA"), 1);
    EXPECT_EQ(list.IndexOf(u"b\u00E9ta"), 2);
    EXPECT_EQ(list.IndexOf(u"gamma"), -1);
    list.Move(0, 3);  // beta, BÉTA, Beta, Alpha: digests move along
    EXPECT_EQ(list.IndexOf(u"alpha"), 3);
    list.Delete(0);
    EXPECT_EQ(list.IndexOf(u"beta"), 1);
    list.Insert(0, u"GAMMA");
    EXPECT_EQ(list.IndexOf(u"gamma"), 0);
    EXPECT_EQ(list.IndexOf(u"alpha"), 3);
    list.Replace(ColumnOf({u"x", u"ALPHA"}));
    EXPECT_EQ(list.IndexOf(u"alpha"), 1);
    TagList copy;
    copy.Assign(list);
    EXPECT_EQ(copy.IndexOf(u"X"), 0);
}

// After the list is replaced as a whole no digest is computed yet: the first search computes
// them all, and must find an entry written another way than the text searched for (plain ASCII
// against ignorable characters, compatibility forms, decomposed accents) either way round.
TEST(TagListTest, IndexOfAfterReplaceFindsEntriesWrittenOtherwise) {
    struct Case {
        const char* name;
        std::u16string_view search;
        int32_t found;
    };
    const Case cases[] = {
        {"plain text, entry with a soft hyphen", u"TAG", 1},
        {"text with a soft hyphen, plain entry", u"al\u00ADPHA", 0},
        {"ligature, plain entry", u"\uFB01T", 2},
        {"full-width letters, plain entry", u"\uFF21\uFF2C\uFF30\uFF28\uFF21", 0},
        {"plain digit, superscript entry", u"X1", 3},
        {"decomposed accent, composed entry", u"CAFE\u0301", 4},
        {"plain text, accented entry", u"cafe", -1},
        {"accent on another letter", u"t\u00E0g", -1},
    };
    // Each case runs on a new list and on one that has been searched before. In the second round
    // digests of other texts already exist when the list is replaced, and they must not answer for
    // the new entries.
    for (const bool searchedBefore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (searchedBefore ? ", digests kept from an earlier search" : ""));
            TagList list;
            if (searchedBefore) {
                list.Replace(ColumnOf({u"other", u"texts"}));
                ASSERT_EQ(list.IndexOf(u"none"), -1);
            }
            // Entry 1 has a soft hyphen inside "tag", entry 3 ends in a superscript one and entry
            // 4 has a composed accent. Each equals its plain or decomposed spelling, but "cafe"
            // without an accent stays a different text.
            list.Replace(ColumnOf({u"alpha", u"ta\u00ADg", u"fit", u"x\u00B9", u"caf\u00E9"}));
            EXPECT_EQ(list.IndexOf(c.search), c.found);
            EXPECT_EQ(list.IndexOf(c.search), c.found) << "again, from kept digests";
        }
    }
}

// Many entries: the search is right past the blocks it skips.
TEST(TagListTest, IndexOfFindsEntriesBeyondSkippedBlocks) {
    TagList list;
    // A hundred different texts: the letter runs through A to Z and the digit counts the rounds,
    // so entry 27 is "tagB1" and entry 99 is "tagV3". As no two are equal, each has one right
    // index.
    for (int i = 0; i < 100; ++i) list.Add(u"tag" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                           std::u16string(1, static_cast<char16_t>(u'0' + i / 26)));
    for (const int i : {0, 15, 16, 17, 63, 99}) {
        SCOPED_TRACE(i);
        std::u16string wanted(list.View(i));
        // Adding 32 turns an ASCII capital into its small letter, so "tagA0" is searched for as
        // "taga0", which a plain comparison of units would not find.
        for (char16_t& c : wanted) c = static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + 32 : c);
        EXPECT_EQ(list.IndexOf(wanted), i);
        EXPECT_EQ(list.IndexOf(wanted), i) << "again, from kept digests";
    }
}

// A search from an entry on finds the first equal entry there or after it.
TEST(TagListTest, IndexOfFromAnEntryOn) {
    TagList list;
    // Three of the four match "red", so the answer depends on the start: from 1 the search passes
    // over "green" to 2. Starting at 4, the number of entries, is allowed and finds nothing; a
    // start beyond that is an error.
    Fill(list, {u"Red", u"green", u"RED", u"red"});
    struct Case {
        int32_t from;
        int32_t found;
    };
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{2, 2}, Case{3, 3}, Case{4, -1}}) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(list.IndexOf(u"red", c.from), c.found);
    }
}

// The kept digests stay with their entries through every kind of change, renames, removals and
// insertions of many included: after each change of a random sequence, every text (and one in
// another case) is found where a plain search of a model finds it.
TEST(TagListTest, IndexOfFollowsEveryKindOfChange) {
    const auto folded = [](std::u16string s) {
        for (char16_t& c : s) c = static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + 32 : c);
        return s;
    };
    // The standard fixes the generator's sequence but not the distribution's, so a failure can be
    // run again with the same library. The failure messages name the seed and the step for that.
    for (const uint32_t seed : {7u, 8u, 9u}) {
        std::mt19937 random(seed);
        // Gives 0 to n - 1, with n at least 1: for 0 the unsigned n - 1 would wrap to the largest
        // size_t. Callers therefore add one to a size or run after the check for an empty model.
        const auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
        // Few texts, so that equal ones (in either case) are common.
        const auto text = [&] {
            // Twelve second characters, '0' to ';', after a t or T: 24 texts, but only 12 once
            // case is ignored.
            std::u16string t = u"t" + std::u16string(1, static_cast<char16_t>(u'0' + pick(12)));
            if (pick(2)) t[0] = u'T';
            return t;
        };
        // Each of 0..count-1 with a chance of one in `oneIn`, ascending.
        const auto someIndexes = [&](size_t count, size_t oneIn) {
            // Each index is considered once going up, so the result is ascending without repeats,
            // as the list's bulk operations demand. It may be empty, which they take as no change.
            std::vector<int32_t> indexes;
            for (size_t i = 0; i < count; ++i)
                if (pick(oneIn) == 0) indexes.push_back(static_cast<int32_t>(i));
            return indexes;
        };
        TagList list;
        std::vector<std::u16string> model;
        for (int step = 0; step < 300; ++step) {
            // Six and seven both fall to the last branch, so insertions of many are drawn twice as
            // often as each other kind. An empty model gets an insertion whatever is drawn, since
            // the other branches need an entry to work on.
            const size_t op = pick(8);
            if (op == 0 || model.empty()) {
                const std::u16string t = text();
                const size_t at = pick(model.size() + 1);
                list.Insert(static_cast<int32_t>(at), t);
                model.insert(model.begin() + static_cast<ptrdiff_t>(at), t);
            } else if (op == 1) {
                const size_t at = pick(model.size());
                list.Delete(static_cast<int32_t>(at));
                model.erase(model.begin() + static_cast<ptrdiff_t>(at));
            } else if (op == 2) {
                const size_t from = pick(model.size()), to = pick(model.size());
                list.Move(static_cast<int32_t>(from), static_cast<int32_t>(to));
                // Copied first, because after the erase a reference would name another entry. The
                // target is the index after the move, so the model inserts into the already
                // shortened vector: 0 to 2 in a,b,c gives b,c,a.
                const std::u16string moved = model[from];
                model.erase(model.begin() + static_cast<ptrdiff_t>(from));
                model.insert(model.begin() + static_cast<ptrdiff_t>(to), moved);
            } else if (op == 3) {
                const size_t at = pick(model.size());
                const std::u16string t = text();
                list.SetText(static_cast<int32_t>(at), t);
                model[at] = t;
            } else if (op == 4) {
                const std::vector<int32_t> gone = someIndexes(model.size(), 4);
                list.DeleteMany(gone);
                // From the last index to the first, so that an erasure does not shift the entries
                // still to go: for {0, 2}, index 2 is erased while it still means the third entry.
                for (size_t k = gone.size(); k-- > 0;) model.erase(model.begin() + gone[k]);
            } else if (op == 5) {
                // Some entries gathered at a place: their digests go with them.
                const std::vector<int32_t> block = someIndexes(model.size(), 3);
                // Counted in what remains without the block: five entries with two taken leave
                // three, so the target is 0 to 3, the last meaning the end.
                const size_t to = pick(model.size() - block.size() + 1);
                list.MoveMany(block, static_cast<int32_t>(to));
                std::vector<std::u16string> taken, others;
                for (size_t i = 0, k = 0; i < model.size(); ++i) {
                    if (k < block.size() && static_cast<size_t>(block[k]) == i) {
                        taken.push_back(model[i]);
                        ++k;
                    } else {
                        others.push_back(model[i]);
                    }
                }
                others.insert(others.begin() + static_cast<ptrdiff_t>(to), taken.begin(), taken.end());
                model = std::move(others);
            } else {
                // About three new entries, wherever they land (the list stays short).
                const std::vector<int32_t> places = someIndexes(model.size() + 3, (model.size() + 3) / 3);
                StringColumn texts;
                for (size_t k = 0; k < places.size(); ++k) texts.Append(text());
                // A place must lie inside the finished list, whose length depends on how many
                // places were drawn: with nine entries and the single place 10, the finished list
                // ends at 9. Such a draw is dropped before anything has changed, so the step needs
                // no comparison.
                if (static_cast<size_t>(places.empty() ? 0 : places.back()) >= model.size() + places.size()) continue;
                list.InsertMany(places, texts);
                // Going up, each text goes in at its final index, because those inserted later
                // land behind it and do not shift it.
                for (size_t k = 0; k < places.size(); ++k)
                    model.insert(model.begin() + places[k], std::u16string(texts.View(k)));
            }
            ASSERT_EQ(Joined(list), [&] {
                std::u16string out;
                for (size_t i = 0; i < model.size(); ++i) out += (i ? u"," : u"") + model[i];
                return out;
            }()) << "seed " << seed << ", step " << step;
            for (int probe = 0; probe < 12; ++probe) {
                std::u16string wanted = text();
                const auto found = std::find_if(model.begin(), model.end(),
                                                [&](const std::u16string& m) { return folded(m) == folded(wanted); });
                const int32_t expected = found == model.end() ? -1 : static_cast<int32_t>(found - model.begin());
                ASSERT_EQ(list.IndexOf(wanted), expected) << "seed " << seed << ", step " << step;
            }
        }
    }
}

// A watcher hears of each change before it, while the list still holds what it removes or
// rewrites, and after it, before the entry hook; which entries a DeleteMany removes; and nothing
// of a change refused before it started.
TEST(TagListTest, AWatcherIsToldBeforeAndAfterEachChange) {
    struct Recorder final : ListWatcher {
        void BeforeChange(const TagList& list, const ListChange& change, std::span<const int32_t> removed) override {
            std::string line = "before " + Kinds({change}) + " r" + std::to_string(change.Revision) + " [";
            // Reads the entries about to be removed through the list, which works only while they
            // are still in it; after the change the same indexes would name other entries or none.
            for (const int32_t i : removed) line += std::to_string(i) + ":" + Ascii(list.View(i)) + " ";
            heard.push_back(line + "] " + Ascii(Joined(list)));
        }
        void AfterChange(const TagList& list, const ListChange& change) override {
            heard.push_back("after " + Kinds({change}) + " r" + std::to_string(change.Revision) + " " +
                            Ascii(Joined(list)));
        }
        std::vector<std::string> heard;
    };
    TagList list;
    Fill(list, {u"a", u"b", u"c"});  // revisions 1 to 3
    Recorder recorder;
    list.SetWatcher(&recorder);
    EXPECT_EQ(list.Watcher(), &recorder);
    list.SetOnEachChange([&](const ListChange&) { recorder.heard.push_back("hook"); });
    list.SetText(1, u"B");
    // Takes a and c out of a,B,c. The failed deletion and the move to the same place after it must
    // leave no line and use up no revision, so the Clear follows as r6.
    list.DeleteMany(std::vector<int32_t>{0, 2});
    EXPECT_THROW(list.Delete(5), ListError);
    list.Move(0, 0);
    list.Clear();
    // The revision named beforehand is already the one the change will get. Clear passes no
    // indexes, unlike DeleteMany, though it removes an entry too.
    const std::vector<std::string> expected = {
        "before N1 r4 [] a,b,c", "after N1 r4 a,B,c", "hook",
        "before R r5 [0:a 2:c ] a,B,c", "after R r5 B", "hook",
        "before R r6 [] B", "after R r6 ", "hook",
    };
    EXPECT_EQ(recorder.heard, expected);
    // The recorder is a local handed over by address, so it is taken away again; the Add then
    // brings one more "hook" line, ten in all.
    list.SetWatcher(nullptr);
    list.Add(u"x");
    EXPECT_EQ(recorder.heard.size(), expected.size() + 1) << "only the hook";
}

}  // namespace
}  // namespace quoril
