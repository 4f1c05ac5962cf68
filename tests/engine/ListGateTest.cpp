// A list whose owner keeps the entries in a store of its own (an item model): the gate hears each
// change before it is made, with what it would be, and a change it refuses leaves the list as it
// was and tells nothing. The rules of typing, a paste and an edit in place report such a refusal.
#include "TestTags.h"

#include "engine/InPlaceEdit.h"
#include "engine/TagEntry.h"
#include "engine/TagList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quoril {
namespace {

using namespace testing_support;

std::string Numbers(std::span<const int32_t> numbers) {
    std::string out;
    for (const int32_t n : numbers) out += (out.empty() ? "" : ",") + std::to_string(n);
    return out;
}

/// Writes down each change it is asked about, and lets through those `admit` lets through.
class RecordingGate : public ListGate {
public:
    bool Admit(const TagList& list, const ProposedChange& change) override {
        // Asked before the change: the list still holds what it held.
        std::string text = "[" + Joined(list) + "] ";
        using Op = ProposedChange::Op;
        switch (change.op) {
            case Op::Insert: text += "insert " + std::to_string(change.Index) + " " + ToUtf8(change.Text); break;
            case Op::Delete: text += "delete " + std::to_string(change.Index); break;
            case Op::Move: text += "move " + std::to_string(change.Index) + ">" + std::to_string(change.To); break;
            case Op::SetText: text += "set " + std::to_string(change.Index) + " " + ToUtf8(change.Text); break;
            case Op::DeleteMany: text += "delete " + Numbers(change.Indexes); break;
            case Op::InsertMany:
                text += "insert " + Numbers(change.Indexes);
                for (size_t k = 0; k < change.Texts->Count(); ++k) text += " " + ToUtf8(change.Texts->View(k));
                break;
            case Op::MoveMany: text += "move " + Numbers(change.Indexes) + ">" + std::to_string(change.To); break;
            case Op::Replace:
                text += "replace";
                for (size_t k = 0; k < change.Texts->Count(); ++k) text += " " + ToUtf8(change.Texts->View(k));
                break;
        }
        asked.push_back(text);
        return admit;
    }
    std::vector<std::string> asked;
    bool admit = true;
};

void Fill(TagList& list, std::initializer_list<std::u16string_view> texts) {
    for (const std::u16string_view text : texts) list.Add(text);
}

TEST(ListGate, EachChangeIsAskedAboutBeforeItIsMadeAndARefusalChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(TagList&)> change;
        const char* asked;
        const char* admitted;  // the list after an admitted change
    };
    const StringColumn xy = [] {
        StringColumn texts;
        texts.Append(u"x");
        texts.Append(u"y");
        return texts;
    }();
    const std::vector<Case> cases = {
        {"add", [](TagList& l) { l.Add(u"d"); }, "[a|b|c] insert 3 d", "a|b|c|d"},
        {"insert", [](TagList& l) { l.Insert(1, u"x"); }, "[a|b|c] insert 1 x", "a|x|b|c"},
        {"delete", [](TagList& l) { l.Delete(1); }, "[a|b|c] delete 1", "a|c"},
        {"move", [](TagList& l) { l.Move(0, 2); }, "[a|b|c] move 0>2", "b|c|a"},
        {"rename", [](TagList& l) { l.SetText(2, u"z"); }, "[a|b|c] set 2 z", "a|b|z"},
        {"clear", [](TagList& l) { l.Clear(); }, "[a|b|c] replace", ""},
        {"replace", [&xy](TagList& l) { l.Replace(xy); }, "[a|b|c] replace x y", "x|y"},
        {"delete many", [](TagList& l) { l.DeleteMany(std::vector<int32_t>{0, 2}); }, "[a|b|c] delete 0,2", "b"},
        {"insert many", [&xy](TagList& l) { l.InsertMany(std::vector<int32_t>{0, 4}, xy); }, "[a|b|c] insert 0,4 x y",
         "x|a|b|c|y"},
        {"move many", [](TagList& l) { l.MoveMany(std::vector<int32_t>{0, 1}, 1); }, "[a|b|c] move 0,1>1", "c|a|b"},
    };
    for (const Case& c : cases) {
        for (const bool admit : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (admit ? " admitted" : " refused"));
            TagList list;
            Fill(list, {u"a", u"b", u"c"});
            RecordingGate gate;
            gate.admit = admit;
            list.SetGate(&gate);
            std::vector<ListChange> told;
            list.SetOnEachChange([&told](const ListChange& change) { told.push_back(change); });
            const uint64_t revision = list.Revision();
            c.change(list);
            EXPECT_EQ(gate.asked, std::vector<std::string>{c.asked});
            EXPECT_EQ(Joined(list), admit ? c.admitted : "a|b|c");
            EXPECT_EQ(told.size(), admit ? 1u : 0u);
            EXPECT_EQ(list.Revision(), admit ? revision + 1 : revision);
        }
    }
}

TEST(ListGate, ChangesThatChangeNothingOrBreakTheRulesAreNeverAsked) {
    TagList list;
    Fill(list, {u"a", u"b"});
    RecordingGate gate;
    list.SetGate(&gate);
    list.Move(1, 1);
    list.DeleteMany({});
    list.MoveMany(std::vector<int32_t>{0}, 0);
    EXPECT_THROW(list.Delete(5), ListError);
    EXPECT_THROW(list.Insert(-1, u"x"), ListError);
    EXPECT_TRUE(gate.asked.empty());
    list.SetGate(nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ListGate, TypingAPasteAndAnEditInPlaceReportTheRefusal) {
    TagList list;
    Fill(list, {u"a", u"b"});
    RecordingGate gate;
    gate.admit = false;
    list.SetGate(&gate);
    TagEntry entry(list);
    EXPECT_EQ(list.Add(u"c"), -1);

    std::u16string typed = u"c";
    EXPECT_EQ(entry.Add(typed), AcceptResult::RefusedByOwner);

    // Every piece is asked about; the refused ones are told as refused, in paste order.
    const PasteResult pasted = entry.AddPasted({u"x", u"a", u"y"});
    EXPECT_EQ(pasted.Added, 0);
    ASSERT_EQ(pasted.Refusals.size(), 3u);
    EXPECT_EQ(pasted.Refusals[0].Reason, AcceptResult::RefusedByOwner);
    EXPECT_EQ(pasted.Refusals[1].Reason, AcceptResult::RefusedDuplicate);
    EXPECT_EQ(ToUtf8(pasted.Refusals[2].Text), "y");
    EXPECT_EQ(pasted.Refusals[2].Reason, AcceptResult::RefusedByOwner);

    // A rename refused keeps the edit open on its tag, for the user to try again.
    InPlaceEdit edit(entry);
    edit.Begin(1);
    std::u16string renamed = u"beta";
    const InPlaceVerdict verdict = edit.Commit(renamed);
    EXPECT_EQ(verdict.Outcome, InPlaceOutcome::Refused);
    EXPECT_EQ(verdict.Reason, AcceptResult::RefusedByOwner);
    EXPECT_EQ(edit.Index(), 1);
    EXPECT_FALSE(edit.Adding());

    // Half a paste admitted: the admitted pieces are added, the others told.
    int asked = 0;
    class EveryOther : public ListGate {
    public:
        explicit EveryOther(int& asked) : asked_(asked) {}
        bool Admit(const TagList&, const ProposedChange&) override { return asked_++ % 2 == 0; }
        int& asked_;
    } everyOther(asked);
    list.SetGate(&everyOther);
    const PasteResult half = entry.AddPasted({u"p", u"q", u"r"});
    EXPECT_EQ(half.Added, 2);
    ASSERT_EQ(half.Refusals.size(), 1u);
    EXPECT_EQ(ToUtf8(half.Refusals[0].Text), "q");
    EXPECT_EQ(Joined(list), "a|b|p|r");
}

}  // namespace
}  // namespace quoril
