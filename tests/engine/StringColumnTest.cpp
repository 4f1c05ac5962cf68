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

}  // namespace
}  // namespace quoril
