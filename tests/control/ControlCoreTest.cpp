// The control as a component: defaults, property writers, the tag list's one notification,
// destruction, and the start-up cursor mapping.
#include "ControlHarness.h"

#include "platform/Exceptions.h"

#include <functional>

namespace quoril {
namespace {

using namespace testing_support;

// Pins down the control's starting state, then how writes and list changes turn into layouts,
// repaints and OnChange calls, and last what destruction does. The defaults are read from a
// control without owner or parent, while the later control tests use Host, which shows a real
// form. Property writes go through Run, which returns measurements, paints and notifications as
// numbers; measurements stand for layout. TextWidths must be in place before the host it observes,
// and two lifecycle tests destroy the control early, while their counters still exist.
TEST(ControlDefaults, NewlyConstructedControl) {
    TQuoril q(nullptr);
    EXPECT_EQ(q.Tags()->Count(), 0);
    EXPECT_TRUE(q.TabStop());
    EXPECT_EQ(q.BgColor(), clWindow);
    EXPECT_EQ(q.BorderColor(), clWindowFrame);
    EXPECT_EQ(q.TagBgColor(), clSkyBlue);
    EXPECT_EQ(q.TagBorderColor(), clNavy);
    EXPECT_EQ(q.TextColor(), clWhite);
    EXPECT_EQ(q.Spacing(), 8);
    EXPECT_EQ(q.TagHeight(), 32);
    EXPECT_EQ(q.MaxHeight(), 512);
    EXPECT_EQ(q.EditorColor(), clWindow);
    EXPECT_FALSE(q.MultiLine());
    EXPECT_FALSE(q.AutoHeight());
    EXPECT_FALSE(q.AllowDuplicates());
    EXPECT_TRUE(q.SpaceAccepts() && q.CommaAccepts() && q.SemicolonAccepts() && q.TrimInput() &&
                q.NoLeadingSpaceInput());
    EXPECT_FALSE(q.OnTagClick || q.OnTagAdded || q.OnTagRemoved || q.OnChange || q.OnRemoveConfirm);

    // Nothing has asked for a layout yet, so every list must be empty, not filled with zeros.
    const auto g = q.LastLayout();
    EXPECT_TRUE(g.Lefts.empty() && g.Rights.empty() && g.Widths.empty() && g.Tops.empty() && g.Bottoms.empty() &&
                g.CloseBtnLefts.empty() && g.CloseBtnTops.empty());
    EXPECT_EQ(g.NumRows, 0);
    EXPECT_EQ(g.DesiredHeight, 0);
    EXPECT_EQ(q.ScrollPos(), 0);
    EXPECT_FALSE(q.Dragging());

    TEdit* editor = q.InlineEditor();
    EXPECT_EQ(editor->Parent(), &q);
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(editor->BorderStyle(), TBorderStyle::bsNone);

    // ASSERT stops the test here when the count is wrong, since the next two lines index item 0.
    ASSERT_EQ(q.TagMenu()->Items()->Count(), 1);
    EXPECT_EQ(q.TagMenu()->Items()->Items(0)->Caption(), u"Delete");
    EXPECT_EQ(q.TagMenu()->Items()->Items(0)->Hint(), u"Deletes the selected tag.");
}

// No control is created in this test, so the mapping must already hold without one.
TEST(ControlDefaults, HandPointIsTheSystemHandFromStartUp) {
    EXPECT_EQ(Screen->Cursors(crHandPoint), LoadCursorW(nullptr, IDC_HAND));
}

// Members are built in order and destroyed in reverse: widths hooks text measuring before host
// shows its window and unhooks it only after the host is gone.
class PropertyWriters : public ::testing::Test {
protected:
    TextWidths widths;
    Host host;
    int changes = 0;

    // The tags go in before OnChange is assigned, so filling the list is not counted, and Pump
    // lets the pending first paints run so that they are not charged to the first write.
    void SetUp() override {
        host.SetTags("red,green,blue");
        host.q->OnChange = [this](TObject*) { ++changes; };
        Pump();
        changes = 0;
    }

    // The measured count reveals a layout only while the list holds tags. Painting adds nothing to
    // it: colour writes must show paints of 1 or more with measured at 0.
    struct Effect {
        int measured;
        int paints;
        int changes;
    };

    // Two counters are compared before and after, while changes restarts at 0 and keeps its value
    // until the next Run. Pump comes before the reading because repaints are queued and would
    // otherwise be missed.
    Effect Run(const std::function<void()>& write) {
        const int measuredBefore = widths.Calls();
        const int paintsBefore = host.q->paints;
        changes = 0;
        write();
        Pump();
        return {widths.Calls() - measuredBefore, host.q->paints - paintsBefore, changes};
    }
};

TEST_F(PropertyWriters, EqualValuesNeitherLayOutNorRepaintNorNotify) {
    TQuoril* q = host.q;
    // The first ten entries write back the value just read; the entries after them store a new
    // one.
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"BgColor", [q] { q->SetBgColor(q->BgColor()); }},
        {"BorderColor", [q] { q->SetBorderColor(q->BorderColor()); }},
        {"TagBgColor", [q] { q->SetTagBgColor(q->TagBgColor()); }},
        {"TagBorderColor", [q] { q->SetTagBorderColor(q->TagBorderColor()); }},
        {"TextColor", [q] { q->SetTextColor(q->TextColor()); }},
        {"Spacing", [q] { q->SetSpacing(q->Spacing()); }},
        {"MultiLine", [q] { q->SetMultiLine(q->MultiLine()); }},
        {"TagHeight", [q] { q->SetTagHeight(q->TagHeight()); }},
        {"AutoHeight", [q] { q->SetAutoHeight(q->AutoHeight()); }},
        {"MaxHeight", [q] { q->SetMaxHeight(q->MaxHeight()); }},
        // Plain stores never repaint, whatever the value.
        {"EditorColor", [q] { q->SetEditorColor(clRed); }},
        {"AllowDuplicates", [q] { q->SetAllowDuplicates(!q->AllowDuplicates()); }},
        {"SpaceAccepts", [q] { q->SetSpaceAccepts(!q->SpaceAccepts()); }},
        {"CommaAccepts", [q] { q->SetCommaAccepts(!q->CommaAccepts()); }},
        {"SemicolonAccepts", [q] { q->SetSemicolonAccepts(!q->SemicolonAccepts()); }},
        {"TrimInput", [q] { q->SetTrimInput(!q->TrimInput()); }},
        {"NoLeadingSpaceInput", [q] { q->SetNoLeadingSpaceInput(!q->NoLeadingSpaceInput()); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        const Effect e = Run(write);
        EXPECT_EQ(e.measured, 0);
        EXPECT_EQ(e.paints, 0);
        EXPECT_EQ(e.changes, 0);
    }
}

TEST_F(PropertyWriters, NewValuesRepaintAndLayoutPropertiesLayOut) {
    TQuoril* q = host.q;
    struct Write {
        const char* name;
        std::function<void()> write;
        bool laysOut;
    };
    // The writes add up on one control, and each value must differ from the one in force:
    // MultiLine can go to false only because Host turned it on. Spacing stays 5 to the end, which
    // puts the second tag at 5 + 50 + 5 = 60.
    const Write writes[] = {
        {"BgColor", [q] { q->SetBgColor(clRed); }, false},
        {"BorderColor", [q] { q->SetBorderColor(clRed); }, false},
        {"TagBgColor", [q] { q->SetTagBgColor(clRed); }, false},
        {"TagBorderColor", [q] { q->SetTagBorderColor(clRed); }, false},
        {"TextColor", [q] { q->SetTextColor(clRed); }, false},
        {"Spacing", [q] { q->SetSpacing(5); }, true},
        {"MultiLine", [q] { q->SetMultiLine(false); }, true},
        {"TagHeight", [q] { q->SetTagHeight(20); }, true},
        {"AutoHeight", [q] { q->SetAutoHeight(true); }, true},
        {"MaxHeight", [q] { q->SetMaxHeight(100); }, true},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        const Effect e = Run(w.write);
        // Comparing the two flags checks both directions: a colour write that measured text fails
        // just like a spacing write that did not.
        EXPECT_EQ(e.measured > 0, w.laysOut);
        EXPECT_GE(e.paints, 1);
        EXPECT_EQ(e.changes, 0);
    }
    // The last layout used the new spacing: "red ×" measures 40, its box 40 + 2 x 5.
    EXPECT_EQ(q->LastLayout().Lefts[1], 5 + 50 + 5);
}

TEST_F(PropertyWriters, TagsAlwaysCopiesWithOneNotification) {
    TStringList same;
    same.SetDelimitedText(u"red,green,blue");
    // Unlike the properties above, an equal list still notifies, and replacing three tags counts
    // as one change, not one per tag.
    EXPECT_EQ(Run([&] { host.q->SetTags(&same); }).changes, 1);
    EXPECT_EQ(TagsOf(*host.q), "red|green|blue");

    TStringList other;
    other.SetDelimitedText(u"x");
    const Effect e = Run([&] { host.q->SetTags(&other); });
    EXPECT_EQ(e.changes, 1);
    EXPECT_GE(e.paints, 1);
    EXPECT_EQ(TagsOf(*host.q), "x");
    EXPECT_EQ(host.q->LastLayout().Lefts.size(), 1u);

    // A missing list fails before anything changes.
    EXPECT_THROW(host.q->SetTags(nullptr), EConvertError);
    EXPECT_EQ(TagsOf(*host.q), "x");
    // The failing call ran outside Run, so the counter still holds the 1 from the previous write;
    // a notification before the throw would have made it 2.
    EXPECT_EQ(changes, 1);
}

TEST_F(PropertyWriters, EveryChangeOfTheListLaysOutBeforeOnChange) {
    // Collects how many tags the layout knew at each notification; a handler called before the
    // layout would see the previous count. The handler refers to this local, which ends before the
    // fixture destroys the control, so it relies on destruction raising no OnChange.
    std::vector<size_t> tagsSeen;
    host.q->OnChange = [&](TObject*) { tagsSeen.push_back(host.q->LastLayout().Lefts.size()); };
    TStringList* tags = host.q->Tags();
    tags->Add(u"cyan");
    tags->Delete(0);
    // Green, blue, cyan become blue, cyan, green: the order changes but the count stays 3, hence
    // the second 3 in the expected list.
    tags->Move(0, 2);
    tags->Move(1, 1);  // no change, no notification
    // Replacing the whole text reports once with 2; no 0 from an emptied list in between may show
    // up.
    tags->SetDelimitedText(u"a,b");
    tags->Clear();
    tags->Clear();  // already empty: nothing
    EXPECT_EQ(tagsSeen, (std::vector<size_t>{4, 3, 3, 2, 0}));
}

TEST(ControlLifecycle, DestroyingRaisesNoChange) {
    TextWidths widths;
    auto host = std::make_unique<Host>();
    host->SetTags("a,b");
    int changes = 0;
    host->q->OnChange = [&](TObject*) { ++changes; };
    // Text left in the editor must not turn into a tag while the control goes down.
    host->q->InlineEditor()->SetText(u"typed");
    host.reset();
    EXPECT_EQ(changes, 0);
}

TEST(ControlLifecycle, DestroyingWithTheEditorFocusedAddsNothing) {
    TextWidths widths;
    auto host = std::make_unique<Host>();
    int events = 0;
    host->q->OnChange = [&](TObject*) { ++events; };
    host->q->OnTagAdded = [&](TObject*) { ++events; };
    // The control takes the focus, End opens the editor, and the typed text waits there
    // unaccepted.
    host->q->SetFocus();
    QTest::keyClick(host->Widget(), Qt::Key_End);
    QTest::keyClicks(host->Editor(), "pending");
    ASSERT_TRUE(host->q->InlineEditor()->Focused());
    events = 0;
    // Only the control is deleted, while its window stays up. A focused editor that loses the
    // focus normally accepts its text, which must not happen during destruction.
    delete host->q;
    EXPECT_EQ(events, 0);
    host->q = nullptr;
}

TEST(ControlLifecycle, LoadedLaysOut) {
    TextWidths widths;
    Host host;
    host.q->Tags()->BeginUpdate();
    host.q->Tags()->Add(u"abc");
    // Held back by the open update: no layout yet.
    EXPECT_TRUE(host.q->LastLayout().Lefts.empty());
    // Loaded lays out by itself instead of waiting for the list's notification, so the tag appears
    // although the update is still open.
    host.q->Loaded();
    EXPECT_EQ(host.q->LastLayout().Lefts.size(), 1u);
    // Balances BeginUpdate before the host is destroyed.
    host.q->Tags()->EndUpdate();
}

}  // namespace
}  // namespace quoril
