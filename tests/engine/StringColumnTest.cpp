#include "engine/ListError.h"
#include "engine/StringColumn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace quoril {
namespace {

using Model = std::vector<std::u16string>;

Model ModelOf(const StringColumn& column) {
    Model texts;
    for (size_t i = 0; i < column.Count(); ++i) texts.emplace_back(column.View(i));
    return texts;
}

// The first index where column and model differ, or -1.
long FirstDifference(const StringColumn& column, const Model& model) {
    if (column.Count() != model.size()) return static_cast<long>(std::min(column.Count(), model.size()));
    for (size_t i = 0; i < model.size(); ++i)
        if (column.View(i) != model[i]) return static_cast<long>(i);
    return -1;
}

size_t CharsOf(const Model& model) {
    size_t n = 0;
    for (const auto& s : model) n += s.size();
    return n;
}

// Random appends (some of them views into the column itself), removals and moves against a
// vector of strings. Checks the texts after every step, and that the garbage of removed
// strings never outgrows the live text by more than the amount not worth a rebuild.
TEST(StringColumnTest, RandomEditsMatchAVectorOfStrings) {
    for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        StringColumn column;
        Model model;
        const auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
        for (int step = 0; step < 4000; ++step) {
            const size_t op = pick(10);
            if (op < 5 || model.empty()) {
                std::u16string text(pick(40), u'a');
                for (auto& c : text) c = static_cast<char16_t>(u'a' + pick(26));
                column.Append(text);
                model.push_back(text);
            } else if (op == 5) {
                const size_t i = pick(model.size());
                column.Append(column.View(i));  // a view into the buffer that may move
                model.push_back(model[i]);
            } else if (op < 9) {
                const size_t i = pick(model.size());
                column.Erase(i);
                model.erase(model.begin() + static_cast<ptrdiff_t>(i));
            } else {
                const size_t from = pick(model.size()), to = pick(model.size());
                column.Move(from, to);
                const std::u16string moved = model[from];
                model.erase(model.begin() + static_cast<ptrdiff_t>(from));
                model.insert(model.begin() + static_cast<ptrdiff_t>(to), moved);
            }
            ASSERT_EQ(FirstDifference(column, model), -1) << "seed " << seed << ", step " << step;
            ASSERT_EQ(column.LiveChars(), CharsOf(model));
            ASSERT_LE(column.BufferChars(), 2 * column.LiveChars() + 256 + 40) << "seed " << seed << ", step " << step;
        }
        column.Clear();
        EXPECT_TRUE(column.Empty());
        EXPECT_EQ(column.BufferChars(), 0u);
    }
}

TEST(StringColumnTest, RemovingTheNewestStringDropsItsCharacters) {
    StringColumn column;
    column.Append(u"first");
    column.Append(u"second");
    column.Move(0, 1);  // list order no longer follows the buffer
    column.Erase(0);    // "second", the newest text
    EXPECT_EQ(column.BufferChars(), 5u);
    column.Erase(0);
    EXPECT_EQ(column.BufferChars(), 0u);
}

TEST(StringColumnTest, FullBufferRaisesTheCapacityErrorAndChangesNothing) {
    StringColumn column(10);
    column.Append(u"12345");
    column.Append(u"67890");
    try {
        column.Append(u"x");
        FAIL() << "no error";
    } catch (const ListError& e) {
        EXPECT_EQ(e.Message(), u"List capacity out of bounds (2)");
    }
    EXPECT_EQ(ModelOf(column), (Model{u"12345", u"67890"}));
    EXPECT_THROW(column.Append(column.View(0)), ListError) << "also for a view of its own";
    EXPECT_EQ(ModelOf(column), (Model{u"12345", u"67890"}));
    column.Append(u"");  // takes no room
    EXPECT_EQ(column.Count(), 3u);

    // A removed string's room is found again even while its characters are garbage.
    column.Erase(0);
    EXPECT_EQ(column.BufferChars(), 10u) << "garbage kept: too little to rebuild for";
    column.Append(u"abcde");
    EXPECT_EQ(ModelOf(column), (Model{u"67890", u"", u"abcde"}));
    EXPECT_EQ(column.BufferChars(), 10u);
}

TEST(StringColumnTest, ReserveThenTrimKeepsTheTexts) {
    StringColumn column;
    column.Reserve(2, 100'000);
    column.Append(u"ab");
    column.Append(u"c");
    column.Trim();
    EXPECT_EQ(ModelOf(column), (Model{u"ab", u"c"}));
    column.Append(u"d");
    EXPECT_EQ(ModelOf(column), (Model{u"ab", u"c", u"d"}));
}

// Random changes of one string and of many at once (some of them with views into, or the whole
// of, the column itself), among appends and removals, against a vector of strings, with the same
// bound on the garbage.
TEST(StringColumnTest, RandomBulkEditsMatchAVectorOfStrings) {
    for (const uint32_t seed : {11u, 12u, 13u}) {
        std::mt19937 random(seed);
        StringColumn column;
        Model model;
        const auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
        const auto text = [&] {
            std::u16string t(pick(30), u'a');
            for (auto& c : t) c = static_cast<char16_t>(u'a' + pick(26));
            return t;
        };
        for (int step = 0; step < 3000; ++step) {
            const size_t op = pick(8);
            if (op < 2 || model.empty()) {
                const std::u16string t = text();
                column.Append(t);
                model.push_back(t);
            } else if (op == 2) {
                const size_t i = pick(model.size());
                const std::u16string t = text();
                column.Set(i, t);
                model[i] = t;
            } else if (op == 3) {
                // Another string's text, or its own: views into the buffer.
                const size_t i = pick(model.size()), from = pick(model.size());
                column.Set(i, column.View(from));
                model[i] = model[from];
            } else if (op == 4) {
                std::vector<int32_t> gone;
                for (size_t i = 0; i < model.size(); ++i)
                    if (pick(4) == 0) gone.push_back(static_cast<int32_t>(i));
                column.EraseMany(gone);
                for (size_t k = gone.size(); k-- > 0;) model.erase(model.begin() + gone[k]);
            } else if (op == 5) {
                // The newest strings at the end, as a paste taken back.
                const size_t count = std::min<size_t>(model.size(), 1 + pick(4));
                std::vector<int32_t> gone;
                for (size_t i = model.size() - count; i < model.size(); ++i) gone.push_back(static_cast<int32_t>(i));
                column.EraseMany(gone);
                model.resize(model.size() - count);
            } else if (op == 6) {
                StringColumn texts;
                const size_t count = 1 + pick(4);
                for (size_t k = 0; k < count; ++k) texts.Append(text());
                std::vector<int32_t> places;
                for (size_t i = 0; places.size() < count; ++i)
                    if (pick(model.size() + count - i) < count - places.size()) places.push_back(static_cast<int32_t>(i));
                column.InsertMany(places, texts);
                for (size_t k = 0; k < count; ++k) model.insert(model.begin() + places[k], std::u16string(texts.View(k)));
            } else if (model.size() < 40) {
                // The column's own strings, every other place.
                std::vector<int32_t> places;
                for (size_t k = 0; k < model.size(); ++k) places.push_back(static_cast<int32_t>(2 * k + 1));
                column.InsertMany(places, column);
                const Model copy = model;
                for (size_t k = 0; k < copy.size(); ++k) model.insert(model.begin() + places[k], copy[k]);
            } else {
                const size_t i = pick(model.size());
                column.Erase(i);
                model.erase(model.begin() + static_cast<ptrdiff_t>(i));
            }
            ASSERT_EQ(FirstDifference(column, model), -1) << "seed " << seed << ", step " << step << ", op " << op;
            ASSERT_EQ(column.LiveChars(), CharsOf(model));
            ASSERT_LE(column.BufferChars(), 2 * column.LiveChars() + 256 + 4 * 30) << "seed " << seed << ", step " << step;
        }
    }
}

// The changes of many strings at once keep to the buffer's limit as Append does: an insertion
// past it raises the capacity error and changes nothing; a changed string's old characters are
// room again once the column is rebuilt.
TEST(StringColumnTest, BulkChangesKeepToTheCapacity) {
    StringColumn column(10);
    column.Append(u"12345");
    column.Append(u"678");
    StringColumn more;
    more.Append(u"ab");
    more.Append(u"c");
    EXPECT_THROW(column.InsertMany(std::vector<int32_t>{0, 1}, more), ListError);
    EXPECT_EQ(ModelOf(column), (Model{u"12345", u"678"}));
    more.EraseMany(std::vector<int32_t>{1});
    column.InsertMany(std::vector<int32_t>{1}, more);
    EXPECT_EQ(ModelOf(column), (Model{u"12345", u"ab", u"678"}));
    EXPECT_THROW(column.Set(2, u"x"), ListError) << "the new text is written before the old one goes";
    EXPECT_EQ(ModelOf(column), (Model{u"12345", u"ab", u"678"}));
    column.EraseMany(std::vector<int32_t>{0, 2});
    EXPECT_EQ(column.BufferChars(), 10u) << "garbage kept: too little to rebuild for";
    column.Set(0, u"1234567");  // the buffer rebuilt: the removed strings' room is found
    EXPECT_EQ(ModelOf(column), (Model{u"1234567"}));
    EXPECT_LE(column.BufferChars(), 10u);
}

// Strings appended from another container all go in, after garbage and around room already
// used, or none of them when they would pass the capacity.
TEST(StringColumnTest, AppendEachAddsAllOrNothing) {
    StringColumn column(12);
    column.Append(u"12345");
    column.Append(u"x");
    column.Erase(1);  // garbage at the end of the buffer
    const Model more{u"ab", u"", u"cde"};
    const auto at = [&more](size_t i) { return std::u16string_view(more[i]); };
    column.AppendEach(more.size(), at);
    EXPECT_EQ(ModelOf(column), (Model{u"12345", u"ab", u"", u"cde"}));
    EXPECT_THROW(column.AppendEach(more.size(), at), ListError) << "5 more characters than 12 hold";
    EXPECT_EQ(ModelOf(column), (Model{u"12345", u"ab", u"", u"cde"}));
    column.AppendEach(2, at);
    EXPECT_EQ(ModelOf(column), (Model{u"12345", u"ab", u"", u"cde", u"ab", u""}));
    column.AppendEach(0, at);
    EXPECT_EQ(column.Count(), 6u);
}

}  // namespace
}  // namespace quoril
