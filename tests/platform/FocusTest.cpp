// The keyboard focus: WM_SETFOCUS / WM_KILLFOCUS for every change, OnEnter / OnExit only when
// the focus moves between controls of one window, hiding a focused control, the active control
// of a window, the first focus of a window, Tab and TabStop.
#include "PlatformHarness.h"

#include "platform/StdCtrls.h"

#include <QMenu>

namespace quoril {
namespace {

using namespace platform_testing;

// Starts each test with `a` focused and with both records empty, so a test counts only what it
// causes itself. `log` holds the enter and exit events of all three controls, while messages are
// recorded for `a` alone, because it is the Probe.
class FocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        a = window.Add<Probe>(10, 10, 100, 40);
        a->SetTabStop(true);
        b = window.Add<TEdit>(10, 60, 100, 21);
        c = window.Add<TEdit>(10, 90, 100, 21);
        // The element type is spelled out because `a` is a Probe* and the others are TEdit*, and a
        // braced list of mixed pointer types cannot be deduced.
        for (TWinControl* control : std::initializer_list<TWinControl*>{a, b, c}) {
            const std::string name = control == a ? "a" : control == b ? "b" : "c";
            control->OnEnter = [this, name](TObject*) { log.push_back(name + " enter"); };
            control->OnExit = [this, name](TObject*) { log.push_back(name + " exit"); };
        }
        // The order matters: the focus is set and pending events are pumped first, and only then
        // are the records cleared. Clearing earlier would let the messages of this first focus be
        // counted by the tests.
        a->SetFocus();
        Pump();
        log.clear();
        a->messages.clear();
    }
    // Counts messages that reached `a`; focus messages sent to `b` or `c` do not show up here.
    size_t Count(uint32_t msg) const { return a->Of(msg).size(); }

    Window window;
    Probe* a = nullptr;
    TEdit* b = nullptr;
    TEdit* c = nullptr;
    std::vector<std::string> log;
};

TEST_F(FocusTest, MovingTheFocusBetweenControlsRaisesExitThenEnter) {
    EXPECT_TRUE(a->Focused());
    b->SetFocus();
    EXPECT_TRUE(b->Focused());
    EXPECT_FALSE(a->Focused());
    EXPECT_EQ(log, (std::vector<std::string>{"a exit", "b enter"}));
    EXPECT_EQ(Count(WM_KILLFOCUS), 1u);

    log.clear();
    a->SetFocus();
    EXPECT_EQ(log, (std::vector<std::string>{"b exit", "a enter"}));
    // Only `log` was cleared since the start, not the messages of `a`, so this 1 covers the whole
    // test: `a` got no stray WM_SETFOCUS while it was losing the focus.
    EXPECT_EQ(Count(WM_SETFOCUS), 1u);
    EXPECT_EQ(window.form->ActiveControl(), a);
}

// Focused() is about the control itself and not its subtree: when the focus goes to a child of
// `a`, `a` still gets WM_KILLFOCUS and reports false.
TEST_F(FocusTest, AChildWithTheFocusDoesNotMakeItsParentFocused) {
    auto* inner = new TEdit(a);
    inner->SetParent(a);
    inner->SetFocus();
    EXPECT_TRUE(inner->Focused());
    EXPECT_FALSE(a->Focused());
    EXPECT_EQ(Count(WM_KILLFOCUS), 1u);
}

TEST_F(FocusTest, HidingTheFocusedControlHandsTheFocusToTheWindowNotTheNextControl) {
    b->SetFocus();
    log.clear();
    b->Hide();
    // Exactly one entry: `b` raises its exit, but nothing raises an enter, because the focus lands
    // on the form's own widget and not on `c`.
    EXPECT_EQ(log, (std::vector<std::string>{"b exit"}));
    EXPECT_FALSE(b->Focused());
    EXPECT_FALSE(c->Focused());
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(window.form.get()));
    EXPECT_EQ(window.form->ActiveControl(), nullptr);
    EXPECT_FALSE(WidgetOf(b)->isVisible());

    // Hiding a control whose child holds the focus does the same.
    auto* inner = new TEdit(a);
    inner->SetParent(a);
    inner->OnExit = [this](TObject*) { log.push_back("inner exit"); };
    inner->SetFocus();
    log.clear();
    a->Hide();
    EXPECT_EQ(log, (std::vector<std::string>{"inner exit"}));
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(window.form.get()));
}

TEST_F(FocusTest, WindowActivationMovesTheFocusWithoutEnterOrExit) {
    Window other;
    // Showing a second window has already taken the focus from `a`, hence the one WM_KILLFOCUS
    // before anything else is done.
    EXPECT_EQ(Count(WM_KILLFOCUS), 1u);
    EXPECT_FALSE(a->Focused());
    QWidget* first = WidgetOf(window.form.get());
    first->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));
    EXPECT_EQ(Count(WM_SETFOCUS), 1u);
    EXPECT_TRUE(a->Focused());
    // The message after << is evaluated only when the expectation fails, so front() is never
    // called on an empty log.
    EXPECT_TRUE(log.empty()) << log.front();
}

// A popup behaves like a window change: `a` gets WM_KILLFOCUS when the menu opens and WM_SETFOCUS
// when it closes, but its OnEnter and OnExit stay silent because no other control of the window
// took over.
TEST_F(FocusTest, APopupOverTheWindowMovesTheFocusWithoutEnterOrExit) {
    QMenu menu;
    menu.addAction(QStringLiteral("Delete"));
    menu.popup(WidgetOf(a)->mapToGlobal(QPoint(5, 5)));
    Pump();
    EXPECT_EQ(Count(WM_KILLFOCUS), 1u);
    menu.close();
    Pump();
    EXPECT_EQ(Count(WM_SETFOCUS), 1u);
    EXPECT_TRUE(log.empty());
}

TEST_F(FocusTest, TabSkipsControlsThatAreNoTabStops) {
    // With `b` out of the tab order, one Tab from `a` must pass over it and land on `c`.
    b->SetTabStop(false);
    QTest::keyClick(WidgetOf(a), Qt::Key_Tab);
    EXPECT_TRUE(c->Focused());
    EXPECT_EQ(log, (std::vector<std::string>{"a exit", "c enter"}));
    EXPECT_TRUE(a->Of(WM_KEYDOWN).empty()) << "Tab stays with the focus navigation";

    // A custom control that is no tab stop still takes the focus when told.
    a->SetTabStop(false);
    a->SetFocus();
    EXPECT_TRUE(a->Focused());
}

// Covers three leavers, each once destroyed and once moved to another form. The active control
// must become null when the leaver is that control or the panel around it, and must stay as it was
// when an unrelated control leaves.
TEST(ActiveControl, AControlLeavingTheWindowTakesTheActiveControlWithIt) {
    // The window is not shown: no focus change gets in the way of the bookkeeping.
    enum class Leaver { Active, ItsPanel, Bystander };
    struct Case {
        const char* name;
        Leaver leaver;
        bool destroyed;  // else moved to another window
    };
    const Case cases[] = {
        {"the active control is destroyed", Leaver::Active, true},
        {"the active control moves to another window", Leaver::Active, false},
        {"the panel holding it is destroyed", Leaver::ItsPanel, true},
        {"the panel holding it moves to another window", Leaver::ItsPanel, false},
        {"another control is destroyed", Leaver::Bystander, true},
        {"another control moves to another window", Leaver::Bystander, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form(nullptr);
        TForm other(nullptr);
        auto* panel = new TWinControl(&form);
        panel->SetParent(&form);
        auto* active = new TEdit(&form);
        active->SetParent(panel);
        auto* bystander = new TEdit(&form);
        bystander->SetParent(&form);
        form.SetActiveControl(active);

        TWinControl* leaver = c.leaver == Leaver::Active ? active : c.leaver == Leaver::ItsPanel ? panel : bystander;
        if (c.destroyed) {
            delete leaver;
        } else {
            leaver->SetParent(&other);
        }
        // `active` is read only in the bystander rows, where it still exists; in the others it may
        // have been deleted.
        EXPECT_EQ(form.ActiveControl(), c.leaver == Leaver::Bystander ? active : nullptr);
    }
}

TEST(FirstFocus, AShownWindowFocusesItsActiveControlOrElseTheFirstTabStop) {
    struct Case {
        const char* name;
        bool setActive;
        // Index into `edits`, in order of creation and not in tab order.
        int expected;
    };
    const Case cases[] = {{"first tab stop in tab order", false, 2}, {"the active control", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form(nullptr);
        form.SetBounds(0, 0, 300, 200);
        std::vector<TEdit*> edits;
        int enters = 0;
        for (int i = 0; i < 3; ++i) {
            edits.push_back(new TEdit(&form));
            edits.back()->SetParent(&form);
            edits.back()->OnEnter = [&](TObject*) { ++enters; };
        }
        edits[1]->SetTabStop(false);
        // Makes tab order differ from creation order: the third edit now comes first. Without an
        // active control the focus therefore goes to index 2, whereas a search in creation order
        // would have picked index 0.
        edits[2]->SetTabOrder(0);
        if (c.setActive) form.SetActiveControl(edits[0]);
        form.ShowForm();
        ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(&form)));
        EXPECT_TRUE(edits[static_cast<size_t>(c.expected)]->Focused());
        // The window's first focus arrives through activation, not through a move between two of
        // its controls, so none of the three edits may raise OnEnter.
        EXPECT_EQ(enters, 0) << "activation raises no OnEnter";
    }
}

}  // namespace
}  // namespace quoril
