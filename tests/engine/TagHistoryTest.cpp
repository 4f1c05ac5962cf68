// Undo and redo without a window: each user action one step, taken back and done again by one
// change of the list of the kind it calls for; a new action dropping what could be redone; the
// program's changes clearing the history; and long random sequences against the lists a model
// remembers.
#include "TestTags.h"

#include "engine/TagEntry.h"
#include "engine/TagHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quoril {
namespace {

using namespace testing_support;

std::string TagsOf(const TagList& list) {
    std::string out;
    for (int i = 0; i < list.Count(); ++i) out += (i ? "," : "") + ToUtf8(list.View(i));
    return out;
}

StringColumn ColumnOf(std::initializer_list<std::u16string_view> texts) {
    StringColumn column;
    for (const auto text : texts) column.Append(text);
    return column;
}

/// A list with a history, and what its owners hear.
struct Watched {
    Watched(const char16_t* tags) {
        list.SetDelimitedText(tags);
        list.SetOnEachChange([this](const ListChange& change) { heard.push_back(change); });
        list.SetOnChange([this] { ++notifications; });
    }
    /// One user action.
    void Do(const std::function<void(TestTags&, TagEntry&)>& action) {
        TagHistory::UserStep step(history);
        action(list, entry);
    }
    /// Undo ('U') or Redo ('R'): whether it did something, and what the owners heard.
    bool Step(char op) {
        heard.clear();
        notifications = 0;
        return op == 'U' ? history.Undo() : history.Redo();
    }

    TestTags list;
    TagEntry entry{list};
    TagHistory history{list};
    std::vector<ListChange> heard;
    int notifications = 0;
};

struct Expected {
    char op;              // 'U' undo, 'R' redo
    const char* tags;     // the list after it
    const char* changes;  // the one change the owners heard; "" when there was nothing to do
};

TEST(TagHistory, EachUserActionIsTakenBackAndDoneAgainInOneChange) {
    using Action = std::function<void(TestTags&, TagEntry&)>;
    const auto typed = [](const char16_t* text) {
        return [text](TestTags&, TagEntry& e) {
            std::u16string t = text;
            e.Add(t);
        };
    };
    struct Case {
        const char* name;
        const char16_t* start;
        std::vector<Action> actions;
        const char* after;  // the list after the actions
        std::vector<Expected> script;
    };
    const Case cases[] = {
        {"a typed tag", u"a,b", {typed(u"c")}, "a,b,c",
         {{'U', "a,b", "D2"}, {'U', "a,b", ""}, {'R', "a,b,c", "A2"}, {'R', "a,b,c", ""}, {'U', "a,b", "D2"}}},
        {"a tag removed by its mark", u"a,b,c", {[](TestTags& l, TagEntry&) { l.Delete(0); }}, "b,c",
         {{'U', "a,b,c", "A0"}, {'R', "b,c", "D0"}}},
        {"Backspace in the empty editor", u"a,b", {[](TestTags&, TagEntry& e) { e.RemoveLastTag(true); }}, "a",
         {{'U', "a,b", "A1"}, {'R', "a", "D1"}}},
        {"a tag dragged", u"a,b,c", {[](TestTags& l, TagEntry&) { l.Move(0, 2); }}, "b,c,a",
         {{'U', "a,b,c", "M2>0"}, {'R', "b,c,a", "M0>2"}}},
        {"a text dropped between tags", u"a,b", {[](TestTags& l, TagEntry&) { l.Insert(1, u"x"); }}, "a,x,b",
         {{'U', "a,b", "D1"}, {'R', "a,x,b", "A1"}}},
        {"a tag renamed in place", u"a,b,c", {[](TestTags& l, TagEntry&) { l.SetText(1, u"Bee"); }}, "a,Bee,c",
         {{'U', "a,b,c", "N1"}, {'R', "a,Bee,c", "N1"}}},
        {"a paste of many", u"a",
         {[](TestTags&, TagEntry& e) { e.AddPasted({u"x", u"A", u" y ", u"z"}); }}, "a,x,y,z",
         {{'U', "a", "R"}, {'R', "a,x,y,z", "R"}, {'U', "a", "R"}}},
        {"a paste of one", u"a", {[](TestTags&, TagEntry& e) { e.AddPasted({u"x"}); }}, "a,x",
         {{'U', "a", "D1"}, {'R', "a,x", "A1"}}},
        {"a cut: every tag to the clipboard", u"a,b,c", {[](TestTags& l, TagEntry&) { l.Clear(); }}, "",
         {{'U', "a,b,c", "R"}, {'R', "", "R"}}},
        {"the selected tags deleted", u"a,b,c,d", {[](TestTags& l, TagEntry&) { l.DeleteMany(std::vector<int32_t>{0, 2}); }},
         "b,d", {{'U', "a,b,c,d", "R"}, {'R', "b,d", "R"}}},
        {"tags dropped together", u"a,b", {[](TestTags& l, TagEntry&) {
             l.InsertMany(std::vector<int32_t>{0, 2}, ColumnOf({u"x", u"y"}));
         }},
         "x,a,y,b", {{'U', "a,b", "R"}, {'R', "x,a,y,b", "R"}}},
        {"the list replaced by the user", u"a,b", {[](TestTags& l, TagEntry&) { l.Replace(ColumnOf({u"p", u"q"})); }},
         "p,q", {{'U', "a,b", "R"}, {'R', "p,q", "R"}}},
        {"actions one after another, taken back one by one", u"a,b",
         {typed(u"c"), [](TestTags& l, TagEntry&) { l.SetText(0, u"A"); }, [](TestTags& l, TagEntry&) { l.Move(2, 0); },
          [](TestTags& l, TagEntry&) { l.Delete(1); }},
         "c,b",
         {{'U', "c,A,b", "A1"},
          {'U', "A,b,c", "M0>2"},
          {'U', "a,b,c", "N0"},
          {'R', "A,b,c", "N0"},
          {'U', "a,b,c", "N0"},
          {'U', "a,b", "D2"},
          {'U', "a,b", ""},
          {'R', "a,b,c", "A2"},
          {'R', "A,b,c", "N0"},
          {'R', "c,A,b", "M2>0"},
          {'R', "c,b", "D1"},
          {'R', "c,b", ""}}},
        // One action that makes several changes is one step, taken back in one change.
        {"a paste, then the pasted tags moved, in one action", u"a,b",
         {[](TestTags& l, TagEntry& e) {
             e.AddPasted({u"x", u"y"});
             l.Move(3, 0);
             l.Move(3, 1);
         }},
         "y,x,a,b", {{'U', "a,b", "R"}, {'R', "y,x,a,b", "R"}, {'U', "a,b", "R"}}},
        {"a removal, an insertion and a rename in one action", u"a,b,c",
         {[](TestTags& l, TagEntry&) {
             l.Delete(1);
             l.Insert(0, u"z");
             l.SetText(2, u"C");
         }},
         "z,a,C", {{'U', "a,b,c", "R"}, {'R', "z,a,C", "R"}}},
        {"the list cleared, then typed into, in one action", u"a,b",
         {[](TestTags& l, TagEntry& e) {
             l.Clear();
             std::u16string t = u"n";
             e.Add(t);
             l.DeleteMany(std::vector<int32_t>{0});
             e.AddPasted({u"p", u"q"});
         }},
         "p,q", {{'U', "a,b", "R"}, {'R', "p,q", "R"}}},
        // Actions that changed nothing leave no step.
        {"a refused tag", u"a,b", {typed(u"c"), typed(u"A")}, "a,b,c", {{'U', "a,b", "D2"}, {'U', "a,b", ""}}},
        {"a rename to the same text", u"a,b", {typed(u"c"), [](TestTags& l, TagEntry&) { l.SetText(0, u"a"); }}, "a,b,c",
         {{'U', "a,b", "D2"}}},
        {"changes that end where they began", u"a,b", {typed(u"c"), [](TestTags& l, TagEntry&) {
             l.Move(0, 1);
             l.Move(1, 0);
         }},
         "a,b,c", {{'U', "a,b", "D2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Watched w(c.start);
        EXPECT_FALSE(w.history.CanUndo());
        for (const auto& action : c.actions) w.Do(action);
        ASSERT_EQ(TagsOf(w.list), c.after);
        for (size_t i = 0; i < c.script.size(); ++i) {
            const Expected& e = c.script[i];
            SCOPED_TRACE(std::to_string(i) + ": " + e.op);
            const bool could = e.op == 'U' ? w.history.CanUndo() : w.history.CanRedo();
            const uint64_t revision = w.list.Revision();
            EXPECT_EQ(w.Step(e.op), *e.changes != 0);
            EXPECT_EQ(could, *e.changes != 0);
            EXPECT_EQ(TagsOf(w.list), e.tags);
            EXPECT_EQ(ChangesOf(w.heard), e.changes);
            EXPECT_EQ(w.notifications, *e.changes ? 1 : 0);
            EXPECT_EQ(w.list.Revision() - revision, *e.changes ? 1u : 0u);
        }
    }
}

// A new action after some undos drops the steps that could have been redone; the steps before
// stay.
TEST(TagHistory, ANewActionAfterUndosDropsTheRedoBranch) {
    Watched w(u"a");
    w.Do([](TestTags& l, TagEntry&) { l.Add(u"b"); });
    w.Do([](TestTags& l, TagEntry&) { l.Add(u"c"); });
    w.Do([](TestTags& l, TagEntry&) { l.Add(u"d"); });
    ASSERT_TRUE(w.Step('U'));
    ASSERT_TRUE(w.Step('U'));
    ASSERT_EQ(TagsOf(w.list), "a,b");
    EXPECT_TRUE(w.history.CanRedo());

    w.Do([](TestTags&, TagEntry& e) {
        std::u16string t = u"b";  // refused: no step, the branch stays
        e.Add(t);
    });
    EXPECT_TRUE(w.history.CanRedo());

    w.Do([](TestTags& l, TagEntry&) { l.SetText(0, u"x"); });
    EXPECT_FALSE(w.history.CanRedo());
    EXPECT_FALSE(w.Step('R'));
    EXPECT_EQ(TagsOf(w.list), "x,b");
    ASSERT_TRUE(w.Step('U'));
    EXPECT_EQ(TagsOf(w.list), "a,b");
    ASSERT_TRUE(w.Step('U'));
    EXPECT_EQ(TagsOf(w.list), "a");
    EXPECT_FALSE(w.history.CanUndo());
}

// A change made outside every user step is the program's: the history forgets every step, both
// ways, also when it comes from whoever hears of an undo.
TEST(TagHistory, TheProgramsOwnChangeClearsTheHistory) {
    struct Case {
        const char* name;
        std::function<void(TestTags&)> change;
    };
    const Case cases[] = {
        {"tags set", [](TestTags& l) { l.SetDelimitedText(u"p,q"); }},
        {"a tag added", [](TestTags& l) { l.Add(u"p"); }},
        {"a tag removed", [](TestTags& l) { l.Delete(0); }},
        {"a tag renamed", [](TestTags& l) { l.SetText(0, u"P"); }},
        {"the list cleared", [](TestTags& l) { l.Clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Watched w(u"a");
        w.Do([](TestTags& l, TagEntry&) { l.Add(u"b"); });
        w.Do([](TestTags& l, TagEntry&) { l.Add(u"c"); });
        ASSERT_TRUE(w.Step('U'));
        ASSERT_TRUE(w.history.CanUndo() && w.history.CanRedo());
        c.change(w.list);
        EXPECT_FALSE(w.history.CanUndo());
        EXPECT_FALSE(w.history.CanRedo());
        const std::string now = TagsOf(w.list);
        EXPECT_FALSE(w.Step('U'));
        EXPECT_FALSE(w.Step('R'));
        EXPECT_EQ(TagsOf(w.list), now);

        // A user step after it is taken back to the list the program left.
        w.Do([](TestTags& l, TagEntry&) { l.Insert(0, u"u"); });
        ASSERT_TRUE(w.Step('U'));
        EXPECT_EQ(TagsOf(w.list), now);
    }

    // The program reacting to an undo: the undone step is not kept for a redo either.
    Watched w(u"a");
    w.Do([](TestTags& l, TagEntry&) { l.Add(u"b"); });
    w.Do([](TestTags& l, TagEntry&) { l.Add(u"c"); });
    bool reacted = false;
    w.list.SetOnChange([&] {
        if (std::exchange(reacted, true)) return;
        w.list.Add(u"!");
    });
    ASSERT_TRUE(w.Step('U'));
    EXPECT_EQ(TagsOf(w.list), "a,b,!");
    EXPECT_FALSE(w.history.CanUndo());
    EXPECT_FALSE(w.history.CanRedo());
}

// Off, the history keeps nothing of the list: what it held is forgotten, the user's actions
// meanwhile leave no step, and once on again only the steps from then on are taken back.
TEST(TagHistory, NothingIsKeptWhileRecordingIsOff) {
    Watched w(u"a");
    w.Do([](TestTags& l, TagEntry&) { l.Add(u"b"); });
    ASSERT_TRUE(w.history.CanUndo());
    w.history.SetRecording(false);
    EXPECT_FALSE(w.history.IsRecording());
    EXPECT_FALSE(w.history.CanUndo());
    w.Do([](TestTags& l, TagEntry&) { l.Add(u"c"); });
    w.Do([](TestTags& l, TagEntry&) { l.Delete(0); });
    EXPECT_FALSE(w.history.CanUndo());
    EXPECT_FALSE(w.Step('U'));
    EXPECT_EQ(TagsOf(w.list), "b,c");
    w.history.SetRecording(true);
    w.Do([](TestTags& l, TagEntry&) { l.Add(u"d"); });
    EXPECT_TRUE(w.Step('U'));
    EXPECT_EQ(TagsOf(w.list), "b,c");
    EXPECT_FALSE(w.Step('U'));
    EXPECT_TRUE(w.Step('R'));
    EXPECT_EQ(TagsOf(w.list), "b,c,d");
}

// Whoever hears of an undo may record an action of its own: that is the latest step, and the
// undone one cannot be redone over it.
TEST(TagHistory, AnActionTakenInReplyToAnUndoIsTheLatestStep) {
    Watched w(u"a");
    w.Do([](TestTags& l, TagEntry&) { l.Add(u"b"); });
    bool replied = false;
    w.list.SetOnChange([&] {
        if (std::exchange(replied, true)) return;
        w.Do([](TestTags& l, TagEntry&) { l.SetText(0, u"A"); });
    });
    ASSERT_TRUE(w.Step('U'));
    EXPECT_EQ(TagsOf(w.list), "A");
    EXPECT_FALSE(w.history.CanRedo());
    ASSERT_TRUE(w.Step('U'));
    EXPECT_EQ(TagsOf(w.list), "a");
    EXPECT_FALSE(w.Step('U')) << "the tag typed first was taken back already";
}

// While an action is open there is nothing to undo or redo: its changes are not a step yet. An
// action opened inside it joins it.
// The program answering a user's change from inside the user's action (a slot that hears of
// it): its change clears the history as any of its changes does, and the action's later changes
// are one step from the list the program left.
TEST(TagHistory, TheProgramsChangeInsideAUserActionClearsTheHistory) {
    Watched w(u"a");
    w.Do([](TestTags& l, TagEntry&) { l.Add(u"b"); });
    {
        TagHistory::UserStep step(w.history);
        w.list.Add(u"c");
        {
            TagHistory::ProgramStep program(w.history);
            w.list.Delete(0);
        }
        w.list.Add(u"d");
    }
    EXPECT_EQ(TagsOf(w.list), "b,c,d");
    ASSERT_TRUE(w.Step('U'));
    EXPECT_EQ(TagsOf(w.list), "b,c") << "only what the user did after the program's change";
    EXPECT_FALSE(w.Step('U')) << "nothing from before the program's change";
}

// A block of tags dragged together is one step, taken back in one change.
TEST(TagHistory, ABlockMoveIsOneStep) {
    Watched w(u"a,b,c,d,e");
    w.Do([](TestTags& l, TagEntry&) { l.MoveMany(std::vector<int32_t>{1, 3}, 3); });
    ASSERT_EQ(TagsOf(w.list), "a,c,e,b,d");
    ASSERT_TRUE(w.Step('U'));
    EXPECT_EQ(TagsOf(w.list), "a,b,c,d,e");
    EXPECT_EQ(ChangesOf(w.heard), "R");
    ASSERT_TRUE(w.Step('R'));
    EXPECT_EQ(TagsOf(w.list), "a,c,e,b,d");
    EXPECT_EQ(ChangesOf(w.heard), "R");
}

TEST(TagHistory, NothingIsUndoneWhileAnActionIsOpen) {
    Watched w(u"a");
    w.Do([](TestTags& l, TagEntry&) { l.Add(u"b"); });
    {
        TagHistory::UserStep step(w.history);
        w.list.Add(u"c");
        EXPECT_FALSE(w.history.CanUndo());
        EXPECT_FALSE(w.history.Undo());
        EXPECT_EQ(TagsOf(w.list), "a,b,c");
        {
            TagHistory::UserStep inner(w.history);
            w.list.SetText(0, u"A");
        }
        EXPECT_FALSE(w.history.CanUndo()) << "the inner action ended, the outer one goes on";
    }
    ASSERT_TRUE(w.Step('U'));
    EXPECT_EQ(TagsOf(w.list), "a,b");
    EXPECT_EQ(ChangesOf(w.heard), "R");
    ASSERT_TRUE(w.Step('U'));
    EXPECT_EQ(TagsOf(w.list), "a");
}

// A change that fails inside an action leaves no trace in its step, whether it failed before
// anything was told (an index outside the list) or after the history heard it coming (the list
// out of room).
TEST(TagHistory, AFailedChangeIsNoPartOfTheStep) {
    Watched w(u"");
    StringColumn small(8);
    small.Append(u"abc");
    w.list.Replace(std::move(small));  // room for 8 characters
    w.Do([](TestTags& l, TagEntry&) {
        EXPECT_THROW(l.Delete(5), ListError);
        EXPECT_THROW(l.Add(u"too-long"), ListError);
        l.Add(u"de");
        EXPECT_THROW(l.SetText(0, u"abcdef"), ListError);
    });
    ASSERT_EQ(TagsOf(w.list), "abc,de");
    ASSERT_TRUE(w.Step('U'));
    EXPECT_EQ(ChangesOf(w.heard), "D1");
    EXPECT_EQ(TagsOf(w.list), "abc");
    EXPECT_FALSE(w.history.CanUndo());
}

TEST(TagHistory, ALimitForgetsTheOldestSteps) {
    Watched w(u"");
    for (const char16_t* text : {u"a", u"b", u"c", u"d"}) w.Do([text](TestTags& l, TagEntry&) { l.Add(text); });
    w.history.SetLimit(2);
    ASSERT_TRUE(w.Step('U'));
    ASSERT_TRUE(w.Step('U'));
    EXPECT_FALSE(w.Step('U'));
    EXPECT_EQ(TagsOf(w.list), "a,b");
    w.history.SetLimit(0);
    ASSERT_TRUE(w.Step('R'));
    for (const char16_t* text : {u"x", u"y", u"z"}) w.Do([text](TestTags& l, TagEntry&) { l.Add(text); });
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(w.Step('U'));
    EXPECT_EQ(TagsOf(w.list), "a,b");
}

// The history lets go of the list when it goes; the list goes on without it.
TEST(TagHistory, TheListOutlivesItsHistory) {
    TestTags list;
    list.SetDelimitedText(u"a");
    {
        TagHistory history(list);
        EXPECT_NE(list.Watcher(), nullptr) << "the history watches";
        TagHistory::UserStep step(history);
        list.Add(u"b");
    }
    EXPECT_EQ(list.Watcher(), nullptr);
    list.Add(u"c");
    EXPECT_EQ(TagsOf(list), "a,b,c");
}

// At the longest list the control holds, a typed tag is taken back and done again by the
// single change a removal and an append make (the list's followers replay it, the layout goes on
// from where it ended), and a paste by one change at the end.
TEST(TagHistory, UndoingATypedTagInALongListIsOneSmallChange) {
    constexpr int32_t kTags = 65'533;
    Watched w(u"");
    StringColumn texts;
    for (int32_t i = 0; i < kTags; ++i) texts.Append(u"tag" + FromUtf8(std::to_string(i)));
    w.list.Replace(std::move(texts));
    w.Do([](TestTags&, TagEntry& e) {
        std::u16string t = u"typed";
        ASSERT_EQ(e.Add(t), AcceptResult::Added);
    });
    ASSERT_TRUE(w.Step('U'));
    EXPECT_EQ(ChangesOf(w.heard), "D65533");
    const uint64_t undone = w.list.Revision();
    ASSERT_TRUE(w.Step('R'));
    EXPECT_EQ(ChangesOf(w.heard), "A65533");
    EXPECT_TRUE(w.list.OnlyAppendedSince(undone)) << "a redone typed tag is an append";
    EXPECT_EQ(w.list.Strings(kTags), u"typed");
    EXPECT_EQ(w.list.Strings(kTags - 1), u"tag65532");
}

// Random actions of one to three changes each, undos, redos and now and then a change of the
// program's, against a model that remembers every list the actions left: each undo and redo
// comes back to the list the model names, in one change.
TEST(TagHistory, RandomActionsUndoAndRedoToTheListsTheyLeft) {
    for (const uint32_t seed : {21u, 22u, 23u, 24u}) {
        std::mt19937 random(seed);
        const auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
        // Every text new: any change the list tells changes its texts.
        int next = 0;
        const auto text = [&] { return u"t" + FromUtf8(std::to_string(next++)); };
        Watched w(u"a,b,c");
        std::vector<std::string> states = {TagsOf(w.list)};  // the lists the steps left, in order
        size_t now = 0;                                       // the one the list is at
        const auto change = [&](TestTags& l, TagEntry& e) {
            const int32_t count = l.Count();
            const auto any = [&] { return static_cast<int32_t>(pick(static_cast<size_t>(count))); };
            switch (count == 0 ? 0 : pick(10)) {
                case 0: l.Add(text()); break;
                case 1: l.Insert(static_cast<int32_t>(pick(static_cast<size_t>(count) + 1)), text()); break;
                case 2: l.Delete(any()); break;
                case 3: l.Move(any(), any()); break;
                case 4: l.SetText(any(), text()); break;
                case 5: {
                    std::vector<int32_t> gone;
                    for (int32_t i = 0; i < count; ++i)
                        if (pick(3) == 0) gone.push_back(i);
                    l.DeleteMany(gone);
                    break;
                }
                case 6: {
                    const int32_t at = static_cast<int32_t>(pick(static_cast<size_t>(count) + 1));
                    l.InsertMany(std::vector<int32_t>{at, at + 1}, ColumnOf({text(), text()}));
                    break;
                }
                case 7: e.AddPasted({text(), text(), text()}); break;
                case 8: {
                    std::u16string t = text();
                    e.Add(t);
                    break;
                }
                default:
                    if (pick(3) == 0) l.Clear();
                    else l.Replace(ColumnOf({u"r", text()}));
                    break;
            }
        };
        for (int round = 0; round < 400; ++round) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
            const size_t what = pick(10);
            if (what < 4) {
                const size_t changes = 1 + pick(3);
                w.Do([&](TestTags& l, TagEntry& e) {
                    for (size_t k = 0; k < changes; ++k) change(l, e);
                });
                if (TagsOf(w.list) != states[now]) {
                    states.resize(now + 1);
                    states.push_back(TagsOf(w.list));
                    ++now;
                }
            } else if (what < 7) {
                const bool done = w.Step('U');
                ASSERT_EQ(done, now > 0);
                if (done) --now;
            } else if (what < 9) {
                const bool done = w.Step('R');
                ASSERT_EQ(done, now + 1 < states.size());
                if (done) ++now;
            } else {
                const uint64_t revision = w.list.Revision();
                change(w.list, w.entry);  // the program's
                if (w.list.Revision() != revision) {
                    states = {TagsOf(w.list)};
                    now = 0;
                    EXPECT_FALSE(w.history.CanUndo() || w.history.CanRedo());
                }
                continue;
            }
            ASSERT_EQ(TagsOf(w.list), states[now]);
            if (what >= 4) {
                EXPECT_EQ(w.notifications, w.heard.empty() ? 0 : 1);
                EXPECT_LE(w.heard.size(), 1u) << "one change for an undo or a redo";
            }
        }
    }
}

}  // namespace
}  // namespace quoril
