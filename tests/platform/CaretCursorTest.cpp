// The system caret and cursors: the caret's life, hide level, look and blinking; the
// application-wide cursor overriding every control's and giving them back; a control's cursor
// through the screen's cursor table.
#include "PlatformHarness.h"

#include "platform/Caret.h"

#include <QCursor>
#include <QGuiApplication>

#include <climits>

namespace quoril {
namespace {

using namespace platform_testing;

class CaretTest : public ::testing::Test {
protected:
    // The application has a single caret, so one left over would carry into the next test. Where
    // the test has already destroyed it, this call merely returns false.
    void TearDown() override { DestroyCaret(); }
    // The bar is a direct child of the owner's widget and is recognized by letting mouse events
    // through. Null means that this probe has no caret at all; a hidden bar is still found.
    QWidget* CaretBar() const {
        for (QWidget* child : WidgetOf(probe)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->testAttribute(Qt::WA_TransparentForMouseEvents)) return child;
        return nullptr;
    }

    Window window;
    Probe* probe = window.Add<Probe>(10, 10, 200, 100);
};

TEST_F(CaretTest, StartsHiddenOnePixelWideAndShowsAfterShowCaret) {
    // A width of 0 gives a caret one pixel wide, hence the rectangle {0, 0, 1, 32}. A new caret
    // stands at the origin.
    ASSERT_TRUE(CreateCaret(probe->Handle(), nullptr, 0, 32));
    CaretState state = GetCaretState();
    EXPECT_TRUE(state.exists);
    EXPECT_FALSE(state.visible);
    EXPECT_EQ(state.owner, probe);
    EXPECT_EQ(state.rect, (TRect{0, 0, 1, 32}));

    EXPECT_TRUE(SetCaretPos(40, 8));
    EXPECT_TRUE(ShowCaret(probe->Handle()));
    EXPECT_TRUE(ShowCaret(probe->Handle()));  // again: no harm
    state = GetCaretState();
    EXPECT_TRUE(state.visible);
    EXPECT_EQ(state.rect, (TRect{40, 8, 41, 40}));
    QWidget* bar = CaretBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), QRect(40, 8, 1, 32));

    // One hide undoes one show, whatever the shows before.
    EXPECT_TRUE(HideCaret(probe->Handle()));
    EXPECT_FALSE(GetCaretState().visible);
    EXPECT_FALSE(bar->isVisible());
    // The hide level starts at 1 and a show never takes it below 0. After the two shows it is 0;
    // the two hides raise it to 2, so the first show here leaves it at 1 and still hidden, and the
    // second brings it to 0.
    EXPECT_TRUE(HideCaret(probe->Handle()));
    EXPECT_TRUE(ShowCaret(probe->Handle()));
    EXPECT_FALSE(GetCaretState().visible);
    EXPECT_TRUE(ShowCaret(probe->Handle()));
    EXPECT_TRUE(GetCaretState().visible);

    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(GetCaretState().exists);
    EXPECT_EQ(CaretBar(), nullptr);
    // Without a caret these calls report failure and do not create one.
    EXPECT_FALSE(DestroyCaret());
    EXPECT_FALSE(SetCaretPos(1, 1));
    EXPECT_FALSE(ShowCaret(probe->Handle()));
}

// The owner may put the caret anywhere in the int range (a drag far outside the window does);
// the bar goes there, mirrored in a right-to-left window, and far outside the window stops at
// the farthest place a widget can have, where it shows as little.
TEST_F(CaretTest, ACaretAtTheEndsOfTheIntRangeGoesAsFarAsAWidgetCan) {
    constexpr int kFar = QWIDGETSIZE_MAX;
    struct Case {
        const char* name;
        bool rightToLeft;
        QPoint pos;
        QPoint barPos;  // where the 2-pixel bar shows in the probe's 200-pixel-wide window
    };
    // In a right-to-left window the bar's left edge is the window width - x - bar width, 200 - 40
    // - 2 = 158. That swaps the far ends: the lowest x lands at the right limit. For INT_MIN the
    // mirrored value does not fit in an int, so it must be worked out in a wider type or limited
    // first.
    const Case cases[] = {
        {"left to right, inside", false, {40, 5}, {40, 5}},
        {"left to right, lowest", false, {INT_MIN, INT_MIN}, {-kFar, -kFar}},
        {"left to right, highest", false, {INT_MAX, INT_MAX}, {kFar, kFar}},
        {"right to left, inside", true, {40, 5}, {200 - 40 - 2, 5}},
        {"right to left, lowest", true, {INT_MIN, 5}, {kFar, 5}},
        {"right to left, highest", true, {INT_MAX, 5}, {-kFar, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe->SetRightToLeftLayout(c.rightToLeft);
        ASSERT_TRUE(CreateCaret(probe->Handle(), nullptr, 2, 20));
        EXPECT_TRUE(SetCaretPos(c.pos.x(), c.pos.y()));
        QWidget* bar = CaretBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->pos(), c.barPos);
        EXPECT_EQ(bar->size(), QSize(2, 20));
        // The caret itself stays where the owner put it.
        const TRect rect = GetCaretState().rect;
        EXPECT_EQ(rect.Left, c.pos.x());
        // The right edge stops at INT_MAX, where adding the width would overflow. At INT_MIN the
        // sum fits and is exact.
        EXPECT_EQ(rect.Right, c.pos.x() == INT_MAX ? INT_MAX : c.pos.x() + 2);
        EXPECT_TRUE(DestroyCaret());
    }
}

TEST_F(CaretTest, OneCaretPerApplication) {
    EXPECT_FALSE(CreateCaret(nullptr, nullptr, 0, 10));
    auto* other = window.Add<Probe>(10, 150, 50, 50);
    ASSERT_TRUE(CreateCaret(probe->Handle(), nullptr, 2, 10));
    // Creating a caret for another window destroys the first one, whose owner then cannot show it
    // any more.
    ASSERT_TRUE(CreateCaret(other->Handle(), nullptr, 2, 10));
    EXPECT_EQ(GetCaretState().owner, other);
    EXPECT_EQ(CaretBar(), nullptr) << "the first window's caret is gone";
    EXPECT_FALSE(ShowCaret(probe->Handle())) << "only the owner shows it";
    // The fixture's window stays; deleting the owner alone takes the caret with it.
    delete other;
    EXPECT_FALSE(GetCaretState().exists) << "the caret goes with its window";
}

TEST_F(CaretTest, AShownCaretBlinks) {
    ASSERT_TRUE(CreateCaret(probe->Handle(), nullptr, 0, 20));
    ShowCaret(probe->Handle());
    QWidget* bar = CaretBar();
    ASSERT_NE(bar, nullptr);
    // The wait is for the opposite of whatever phase the bar is in now, so the test does not
    // depend on when the blinking started. The reported state follows the hide level and not the
    // phase.
    const bool before = bar->isVisible();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() != before; }, 1500));
    EXPECT_TRUE(GetCaretState().visible) << "blinking is not hiding";
}

// ---- Cursors ------------------------------------------------------------------------------------

class CursorTest : public ::testing::Test {
protected:
    // The screen's cursor and its cursor table belong to the whole application, so both are put
    // back for the tests that follow.
    void TearDown() override {
        Screen->SetCursor(crDefault);
        Screen->SetCursors(crHandPoint, savedHand);
    }
    // Qt keeps override cursors on a stack that can be measured only by emptying it, so this
    // removes every override while counting.
    static int OverrideDepth() {
        int depth = 0;
        while (QGuiApplication::overrideCursor()) {
            QGuiApplication::restoreOverrideCursor();
            ++depth;
        }
        return depth;
    }

    // Read while the fixture is built, before a test can replace the entry.
    HCURSOR savedHand = Screen->Cursors(crHandPoint);
    Window window;
    Probe* probe = window.Add<Probe>(10, 10, 100, 100);
};

TEST_F(CursorTest, TheScreenCursorOverridesEveryControlUntilSetBackToDefault) {
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Screen->SetCursor(crDrag);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
    // Each new cursor has to replace the current override. If every set pushed another one, a
    // single return to crDefault would leave two behind here.
    Screen->SetCursor(crHourGlass);
    Screen->SetCursor(crDrag);
    EXPECT_EQ(Screen->Cursor(), crDrag);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "repeated sets do not stack";
    // With no override in place, a further crDefault must not disturb Qt's stack.
    Screen->SetCursor(crDefault);
    EXPECT_EQ(OverrideDepth(), 0);
}

TEST_F(CursorTest, AControlsCursorGoesThroughTheCursorTable) {
    QWidget* w = WidgetOf(probe);
    probe->SetCursor(crIBeam);
    EXPECT_EQ(w->cursor().shape(), Qt::IBeamCursor);
    probe->SetCursor(crArrow);
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    // The default takes the widget's own cursor away instead of setting an arrow, so Qt shows the
    // cursor of the parent widget.
    probe->SetCursor(crDefault);
    EXPECT_FALSE(w->testAttribute(Qt::WA_SetCursor));

    // The table entry is filled before the control asks for it, and the control then shows what
    // the entry holds. An unknown cursor number loads as 0.
    Screen->SetCursors(crHandPoint, LoadCursorW(nullptr, IDC_HAND));
    EXPECT_EQ(Screen->Cursors(crHandPoint), LoadCursorW(nullptr, IDC_HAND));
    probe->SetCursor(crHandPoint);
    EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(LoadCursorW(nullptr, 12345), 0);
}

}  // namespace
}  // namespace quoril
