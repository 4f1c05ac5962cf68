// Every tag reachable by keyboard, through real key events: key sequences from the empty open
// editor with the focus mark, the list and the events after each key; the marked tag's focus
// rectangle; scrolling a marked tag into view; its context menu at the tag.
#include "ControlHarness.h"

#include "platform/Clipboard.h"
#include "platform/Input.h"

#include <QImage>

#include <deque>
#include <map>
#include <string>
#include <utility>

namespace quoril {
namespace {

using namespace testing_support;

// Where the keyboard is after a step: on the editor (open, focused, no mark), on the control
// itself (focused, no mark, the editor closed), or on the tag of that index (the control
// focused, the editor closed).
constexpr int kEditor = -2;
constexpr int kControl = -1;

struct Step {
    const char* action;  // a key ("Left", "Shift+F10", a single character) or one of Act's others
    int at;              // kEditor, kControl or the marked tag
    const char* tags;
    Log events = {};  // raised by this step
    const char* typed = "";  // the editor's text, when at == kEditor
};

struct Conditions {
    bool navigation = true;
    bool readOnly = false;  // the control starts focused without an editor
    const char* answers = nullptr;  // OnRemoveConfirm's answers in turn, 'y' or 'n'; none: no handler
};

class KeyboardNavigation : public ::testing::Test {
protected:
    /// A control holding tags with its empty editor open and focused (read-only: the control
    /// focused), recording its events.
    std::unique_ptr<Host> Start(const char* tags, const Conditions& conditions) {
        auto host = std::make_unique<Host>();
        host->SetTags(tags);
        host->q->SetKeyboardNavigation(conditions.navigation);
        host->q->SetReadOnly(conditions.readOnly);
        host->q->SetFocus();
        Pump();
        if (!conditions.readOnly) QTest::keyClick(host->Widget(), Qt::Key_End);
        Pump();
        host->Record();
        if (conditions.answers) {
            answers.assign(conditions.answers, conditions.answers + std::char_traits<char>::length(conditions.answers));
            Host* h = host.get();
            host->q->OnRemoveConfirm = [this, h](TObject*, int32_t i, const UnicodeString& c, bool& canRemove) {
                EXPECT_FALSE(answers.empty()) << "asked once too often";
                canRemove = !answers.empty() && answers.front() == 'y';
                if (!answers.empty()) answers.pop_front();
                h->log.push_back("confirm " + std::to_string(i) + " " + Utf8(c) + (canRemove ? ": yes" : ": no"));
            };
        }
        return host;
    }

    /// A point on tag i's body, or on its remove mark, in client coordinates.
    static QPoint Body(Host& h, int i) {
        const TagGeometry& g = h.q->LastLayout();
        const auto k = static_cast<size_t>(i);
        return {g.Lefts[k] + 3, g.Tops[k] - h.q->ScrollPos() + g.ActualTagHeight / 2};
    }
    static QPoint RemoveMark(Host& h, int i) {
        const TagGeometry& g = h.q->LastLayout();
        const auto k = static_cast<size_t>(i);
        return {g.CloseBtnLefts[k] + g.CloseBtnWidth / 2, g.CloseBtnTops[k] - h.q->ScrollPos() + g.ActualTagHeight / 2};
    }

    /// Carries out one step's action: a key to whatever has the focus, as a user presses it
    /// (an open menu is noted in the log as "menu <index> <tag>" and closed, or its item chosen
    /// for "Menu, Delete"), a click, a drag, or a change the program makes.
    void Act(Host& h, const std::string& action) {
        using Key = std::pair<Qt::Key, Qt::KeyboardModifiers>;
        static const std::map<std::string, Key> keys = {
            {"Left", {Qt::Key_Left, Qt::NoModifier}},
            {"Right", {Qt::Key_Right, Qt::NoModifier}},
            {"Home", {Qt::Key_Home, Qt::NoModifier}},
            {"End", {Qt::Key_End, Qt::NoModifier}},
            {"Delete", {Qt::Key_Delete, Qt::NoModifier}},
            {"Backspace", {Qt::Key_Backspace, Qt::NoModifier}},
            {"Enter", {Qt::Key_Return, Qt::NoModifier}},
            {"Space", {Qt::Key_Space, Qt::NoModifier}},
            {"Escape", {Qt::Key_Escape, Qt::NoModifier}},
            {"Menu", {Qt::Key_Menu, Qt::NoModifier}},
            {"Menu, Delete", {Qt::Key_Menu, Qt::NoModifier}},
            {"Shift+F10", {Qt::Key_F10, Qt::ShiftModifier}},
            {"Shift+Tab", {Qt::Key_Backtab, Qt::ShiftModifier}},
            {"Shift+Home", {Qt::Key_Home, Qt::ShiftModifier}},
            {"Ctrl+Left", {Qt::Key_Left, Qt::ControlModifier}},
            {"Ctrl+V", {Qt::Key_V, Qt::ControlModifier}},
        };
        QWidget* focus = QApplication::focusWidget();
        if (const auto key = keys.find(action); key != keys.end()) {
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, key->second.first, key->second.second);
        } else if (action.size() == 1) {
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, action[0]);
        } else if (action == "click 1") {
            QTest::mouseClick(h.Widget(), Qt::LeftButton, {}, Body(h, 1));
        } else if (action == "click the remove mark of 0") {
            QTest::mouseClick(h.Widget(), Qt::LeftButton, {}, RemoveMark(h, 0));
        } else if (action == "drag 2 before 0") {
            const QPoint from = Body(h, 2), to = Body(h, 0) - QPoint(2, 0);
            QTest::mousePress(h.Widget(), Qt::LeftButton, {}, from);
            QTest::mouseMove(h.Widget(), from + QPoint(1, 1));
            QTest::mouseMove(h.Widget(), to);
            QTest::mouseRelease(h.Widget(), Qt::LeftButton, {}, to);
        } else if (action == "program removes 0") {
            h.q->Tags()->Delete(0);
        } else if (action == "program inserts n at 0") {
            h.q->Tags()->Insert(0, u"n");
        } else if (action == "program sets x,y") {
            h.SetTags("x,y");
        } else if (action == "navigation off") {
            h.q->SetKeyboardNavigation(false);
        } else {
            FAIL() << "no such action: " << action;
        }
        TPopupMenu* menu = h.q->TagMenu();
        if (menu->IsOpen()) {
            const TMenuItem* item = menu->Items()->Items(0);
            const std::string tag = Utf8(h.q->Tags()->Strings(item->Tag()));
            EXPECT_EQ(Utf8(item->Caption()), "Delete tag \"" + tag + "\"");
            h.log.push_back("menu " + std::to_string(item->Tag()) + " " + tag);
            if (action == "Menu, Delete") {
                menu->ChooseForTesting(0);
            } else {
                menu->CloseMenu();
            }
            // The window system gives the window back its activation, and with it the focus,
            // when the menu goes; the offscreen one leaves it to the program.
            QWidget* window = WidgetOf(h.form.get());
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        }
        Pump();
    }

    static void Check(Host& h, const Step& s, size_t logBefore) {
        EXPECT_EQ(TagsOf(*h.q), s.tags);
        EXPECT_EQ(Log(h.log.begin() + static_cast<ptrdiff_t>(std::min(logBefore, h.log.size())), h.log.end()),
                  s.events);
        TEdit* editor = h.q->InlineEditor();
        if (s.at == kEditor) {
            EXPECT_EQ(h.q->FocusedTag(), -1);
            EXPECT_TRUE(editor->Visible());
            EXPECT_TRUE(editor->Focused());
            EXPECT_EQ(Utf8(editor->Text()), s.typed);
        } else {
            EXPECT_EQ(h.q->FocusedTag(), s.at);
            EXPECT_TRUE(h.q->Focused());
            EXPECT_FALSE(editor->Visible());
        }
    }

    TextWidths widths;
    std::deque<char> answers;
};

TEST_F(KeyboardNavigation, KeySequencesFromTheEmptyEditor) {
    struct Case {
        const char* name;
        const char* tags;
        Conditions conditions;
        std::vector<Step> steps;
    };
    const Log removed{"change", "removed(control)"};
    const Case cases[] = {
        {"off: the keys do what they always did",
         "a,b,c",
         {.navigation = false},
         {{"Left", kEditor, "a|b|c"},
          {"Home", kEditor, "a|b|c"},
          {"x", kEditor, "a|b|c", {}, "x"},
          {"Left", kEditor, "a|b|c", {}, "x"},
          {"y", kEditor, "a|b|c", {}, "yx"},  // Left moved the caret
          {"Escape", kControl, "a|b|c"},
          {"Left", kControl, "a|b|c"},
          {"click 1", kControl, "a|b|c", {"click 1 b"}},
          {"Delete", kControl, "", {"change"}}}},
        {"Left, Right, Home and End",
         "a,b,c",
         {},
         {{"Left", 2, "a|b|c"},
          {"Left", 1, "a|b|c"},
          {"Left", 0, "a|b|c"},
          {"Left", 0, "a|b|c"},  // no wrapping
          {"Right", 1, "a|b|c"},
          {"End", kEditor, "a|b|c"},
          {"Home", 0, "a|b|c"},
          {"Right", 1, "a|b|c"},
          {"Right", 2, "a|b|c"},
          {"Right", kEditor, "a|b|c"},
          {"Left", 2, "a|b|c"},
          {"navigation off", kControl, "a|b|c"},
          {"Left", kControl, "a|b|c"}}},
        {"Delete and Backspace remove, the mark goes to the neighbour, the editor after the last tag",
         "a,b,c,d",
         {},
         {{"Left", 3, "a|b|c|d"},
          {"Delete", 2, "a|b|c", removed},  // the last tag: the one before
          {"Home", 0, "a|b|c"},
          {"Backspace", 0, "b|c", removed},  // the tag that took its place
          {"Right", 1, "b|c"},
          {"Delete", 0, "b", removed},
          {"Delete", kEditor, "", removed}}},
        {"removal asks first: no keeps the tag, yes removes it",
         "a,b,c",
         {.answers = "nyn"},
         {{"Left", 2, "a|b|c"},
          {"Left", 1, "a|b|c"},
          {"Backspace", 1, "a|b|c", {"confirm 1 b: no"}},
          {"Delete", 1, "a|c", {"confirm 1 b: yes", "change", "removed(control)"}},
          {"Delete", 1, "a|c", {"confirm 1 c: no"}}}},
        {"Enter and Space click the marked tag",
         "a,b,c",
         {},
         {{"Left", 2, "a|b|c"},
          {"Enter", 2, "a|b|c", {"click 2 c"}},
          {"Left", 1, "a|b|c"},
          {"Space", 1, "a|b|c", {"click 1 b"}}}},
        {"the Menu key and Shift+F10 open the marked tag's menu",
         "a,b,c",
         {},
         {{"Left", 2, "a|b|c"},
          {"Menu", 2, "a|b|c", {"menu 2 c"}},
          {"Left", 1, "a|b|c"},
          {"Shift+F10", 1, "a|b|c", {"menu 1 b"}},
          {"Menu, Delete", 1, "a|c", {"menu 1 b", "change", "removed(control)"}}}},
        {"a typed character opens the editor with it",
         "a,b,c",
         {},
         {{"Left", 2, "a|b|c"},
          {"x", kEditor, "a|b|c", {}, "x"},
          {"Enter", kEditor, "a|b|c|x", {"change", "added"}}}},
        {"Escape goes back to the editor, a second Escape closes it",
         "a,b,c",
         {},
         {{"Left", 2, "a|b|c"},
          {"Escape", kEditor, "a|b|c"},
          {"Escape", kControl, "a|b|c"},
          {"Left", 2, "a|b|c"},  // from the control itself, as from the editor
          {"Escape", kEditor, "a|b|c"},
          {"Escape", kControl, "a|b|c"},
          {"Home", 0, "a|b|c"}}},
        {"Shift+Tab is focus navigation, not a key of the mark",
         "a,b,c",
         {},
         {{"Shift+Tab", kControl, "a|b|c"}, {"Left", 2, "a|b|c"}}},
        {"keys with modifiers stay the editor's",
         "a,b,c",
         {},
         {{"Ctrl+Left", kEditor, "a|b|c"}, {"Shift+Home", kEditor, "a|b|c"}}},
        {"with text in the editor Left and Home move the caret",
         "a,b,c",
         {},
         {{"x", kEditor, "a|b|c", {}, "x"},
          {"Home", kEditor, "a|b|c", {}, "x"},
          {"Left", kEditor, "a|b|c", {}, "x"},
          {"Delete", kEditor, "a|b|c", {}, ""},  // the caret was before the x
          {"Left", 2, "a|b|c"}}},
        {"no tags, nothing to mark", "", {}, {{"Left", kEditor, ""}, {"Home", kEditor, ""}}},
        {"the mark stays with its tag as the list changes",
         "a,b,c",
         {},
         {{"Left", 2, "a|b|c"},
          {"program removes 0", 1, "b|c", {"change"}},
          {"program inserts n at 0", 2, "n|b|c", {"change"}},
          {"Ctrl+V", 2, "n|b|c|p|q", {"change"}},
          {"drag 2 before 0", 0, "c|n|b|p|q", {"change"}},
          {"program removes 0", 0, "n|b|p|q", {"change"}},  // the marked tag itself
          {"Right", 1, "n|b|p|q"},
          {"Right", 2, "n|b|p|q"},
          {"Right", 3, "n|b|p|q"},
          {"program sets x,y", 1, "x|y", {"change"}},  // a new list: the place, clamped
          {"Delete", 0, "x", removed}}},
        {"a click on a tag marks it, its remove mark removes it",
         "a,b,c",
         {},
         {{"click 1", 1, "a|b|c", {"click 1 b"}},
          {"click the remove mark of 0", 0, "b|c", removed},
          {"Right", 1, "b|c"}}},
        {"read-only: tags are navigated and clicked, not removed, and no menu opens",
         "a,b,c",
         {.readOnly = true},
         {{"Left", 2, "a|b|c"},
          {"Right", 2, "a|b|c"},
          {"End", 2, "a|b|c"},
          {"Home", 0, "a|b|c"},
          {"Delete", 0, "a|b|c"},
          {"Backspace", 0, "a|b|c"},
          {"Menu", 0, "a|b|c"},
          {"Shift+F10", 0, "a|b|c"},
          {"Enter", 0, "a|b|c", {"click 0 a"}},
          {"x", 0, "a|b|c"},
          {"Escape", kControl, "a|b|c"},
          {"Home", 0, "a|b|c"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clipboard()->SetAsText(u"p,q");
        auto host = Start(c.tags, c.conditions);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + s.action);
            const size_t logBefore = host->log.size();
            Act(*host, s.action);
            Check(*host, s, logBefore);
        }
        EXPECT_TRUE(answers.empty()) << "answers left over";
    }
}

// The keys the mark takes are swallowed whole: Enter, Space, Backspace and Escape on a tag type
// nothing into an editor, and beep nothing.
TEST_F(KeyboardNavigation, KeysOnAMarkedTagTypeNothing) {
    for (const char* key : {"Enter", "Space", "Backspace", "Escape", "Menu", "Left"}) {
        SCOPED_TRACE(key);
        auto host = Start("a,b,c", {.answers = "n"});
        Act(*host, "Left");
        const int beeps = BeepCount();
        Act(*host, key);
        EXPECT_EQ(BeepCount(), beeps);
        EXPECT_TRUE(host->q->InlineEditor()->Text().empty());
        answers.clear();
    }
}

// ---- The focus rectangle ------------------------------------------------------------------------

constexpr TColor kBg = 0x00E6F0FA;
constexpr TColor kTagBg = 0x0000C800;

class MarkPaint : public KeyboardNavigation {
protected:
    void SetUp() override {
        host = Start("ab,cd", {});
        host->q->SetBgColor(kBg);
        host->q->SetTagBgColor(kTagBg);
        host->q->SetTagBorderColor(0x00C80000);
        host->q->SetTextColor(0x00000000);
    }
    QImage Shot() {
        Pump();
        return host->Widget()->grab(QRect(0, 0, host->q->ClientWidth(), host->q->ClientHeight())).toImage();
    }
    /// The pixels that differ between two pictures of the control.
    static std::vector<QPoint> Differences(const QImage& a, const QImage& b) {
        std::vector<QPoint> out;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) out.emplace_back(x, y);
        return out;
    }
    /// True when every point lies on the outline of tag i's box inset by 2, and each of the
    /// outline's four sides holds some of them.
    ::testing::AssertionResult OnFocusRectOf(const std::vector<QPoint>& points, int i) const {
        const TagGeometry& g = host->q->LastLayout();
        const auto k = static_cast<size_t>(i);
        const int left = g.Lefts[k] + 2, right = g.Lefts[k] + g.Widths[k] - 3;
        const int top = g.Tops[k] - host->q->ScrollPos() + 2, bottom = top + g.ActualTagHeight - 5;
        int sides[4] = {};
        for (const QPoint p : points) {
            const bool inside = p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
            const bool onEdge = p.x() == left || p.x() == right || p.y() == top || p.y() == bottom;
            if (!inside || !onEdge)
                return ::testing::AssertionFailure() << "(" << p.x() << ", " << p.y() << ") is off the rectangle";
            sides[0] += p.x() == left;
            sides[1] += p.x() == right;
            sides[2] += p.y() == top;
            sides[3] += p.y() == bottom;
        }
        for (int side : sides)
            if (side == 0) return ::testing::AssertionFailure() << "a side of the rectangle is missing";
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<Host> host;
};

TEST_F(MarkPaint, TheFocusRectangleLiesInsideTheMarkedBox) {
    Act(*host, "Left");
    ASSERT_EQ(host->q->FocusedTag(), 1);
    const QImage marked = Shot();
    // The same control focused without a mark.
    Act(*host, "Escape");
    Act(*host, "Escape");
    ASSERT_TRUE(host->q->Focused());
    ASSERT_EQ(host->q->FocusedTag(), -1);
    const QImage plain = Shot();
    EXPECT_TRUE(OnFocusRectOf(Differences(marked, plain), 1));

    // After a change of the layout the rectangle is on the same tag at its new place.
    Act(*host, "Left");
    host->q->Tags()->Delete(0);
    ASSERT_EQ(host->q->FocusedTag(), 0);
    const QImage moved = Shot();
    Act(*host, "Escape");
    Act(*host, "Escape");
    EXPECT_TRUE(OnFocusRectOf(Differences(moved, Shot()), 0));
}

TEST_F(MarkPaint, MovingTheMarkRepaints) {
    Act(*host, "Left");
    for (const char* key : {"Left", "Right", "Home"}) {
        SCOPED_TRACE(key);
        const int paints = host->q->paints;
        Act(*host, key);
        EXPECT_GT(host->q->paints, paints);
    }
}

TEST_F(MarkPaint, NoFocusRectangleWhileTheControlLacksTheFocus) {
    Act(*host, "Left");
    host->FocusElsewhere();
    EXPECT_EQ(host->q->FocusedTag(), 1) << "the mark stays while the focus is away";
    const QImage away = Shot();
    host->q->SetKeyboardNavigation(false);
    ASSERT_EQ(host->q->FocusedTag(), -1);
    EXPECT_TRUE(Differences(away, Shot()).empty());

    // Back with the focus, the rectangle is back.
    host->q->SetKeyboardNavigation(true);
    host->q->SetFocus();
    Act(*host, "Left");
    const QImage back = Shot();
    Act(*host, "Escape");
    Act(*host, "Escape");
    EXPECT_TRUE(OnFocusRectOf(Differences(back, Shot()), 1));
}

// ---- Scrolling ----------------------------------------------------------------------------------

/// Whether tag i's box lies wholly inside the tag area as scrolled now.
::testing::AssertionResult InView(TQuoril& q, int i) {
    const TagGeometry& g = q.LastLayout();
    const auto k = static_cast<size_t>(i);
    const int top = g.Tops[k] - q.ScrollPos(), bottom = top + g.ActualTagHeight;
    if (top >= 3 && bottom <= q.ClientHeight() - 3) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "tag " << i << " at client rows " << top << ".." << bottom;
}

TEST_F(KeyboardNavigation, AMarkedTagOutOfViewScrollsIntoView) {
    std::string tags;
    for (int i = 0; i < 24; ++i) tags += (i ? ",t" : "t") + std::to_string(i % 10);
    auto host = Start(tags.c_str(), {});
    TQuoril& q = *host->q;
    ASSERT_GT(q.LastLayout().NumRows, 4);
    ASSERT_GT(q.ScrollPos(), 0) << "the editor at the end was scrolled into view";

    Act(*host, "Home");
    ASSERT_EQ(q.FocusedTag(), 0);
    EXPECT_TRUE(InView(q, 0));
    // Every step right keeps the marked tag in view, and scrolls only when it has to.
    for (int i = 1; i < 24; ++i) {
        SCOPED_TRACE(i);
        const int before = q.ScrollPos();
        const bool wasInView = InView(q, i);
        Act(*host, "Right");
        ASSERT_EQ(q.FocusedTag(), i);
        EXPECT_TRUE(InView(q, i));
        if (wasInView) {
            EXPECT_EQ(q.ScrollPos(), before);
        }
    }
    // Scrolled away by the scroll bar, the next key brings the mark back.
    q.Perform(WM_VSCROLL, SB_TOP, 0);
    ASSERT_FALSE(InView(q, 23));
    Act(*host, "Left");
    EXPECT_TRUE(InView(q, 22));
    // So does a list change that moves the mark.
    q.Perform(WM_VSCROLL, SB_TOP, 0);
    q.Tags()->Delete(22);
    ASSERT_EQ(q.FocusedTag(), 22);
    EXPECT_TRUE(InView(q, 22));
}

TEST_F(KeyboardNavigation, TheMenuOpensAtTheMarkedTagsBottomLeft) {
    std::string tags;
    for (int i = 0; i < 24; ++i) tags += (i ? ",t" : "t") + std::to_string(i % 10);
    auto host = Start(tags.c_str(), {});
    TQuoril& q = *host->q;
    Act(*host, "Home");
    q.Perform(WM_VSCROLL, SB_BOTTOM, 0);  // the marked tag out of view
    QTest::keyClick(host->Widget(), Qt::Key_Menu);
    ASSERT_TRUE(q.TagMenu()->IsOpen());
    EXPECT_TRUE(InView(q, 0));
    const TagGeometry& g = q.LastLayout();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->pos(), host->Widget()->mapToGlobal(QPoint(g.Lefts[0], g.Tops[0] + g.ActualTagHeight - q.ScrollPos())));
    q.TagMenu()->CloseMenu();
}

}  // namespace
}  // namespace quoril
