// The mouse through real Qt events: clicks, the remove mark and its confirmation, the context
// menu, drag reordering with its caret, hover cursors, and presses whose tag is gone.
#include "ControlHarness.h"

#include "platform/Caret.h"
#include "platform/ScrollBar.h"

#include <QMenu>
#include <QMouseEvent>

#include <functional>

namespace quoril {
namespace {

using namespace testing_support;

/// Five tags A..E on two rows of a control 270 pixels wide (every width from 222 to 277 lays
/// them out alike, with or without a scroll bar): A 8..58, B 66..126, C 134..200 on the first
/// row, D 8..70 and E 78..150 on the second; remove marks 7 wide end 8 left of each box.
class Mouse : public ::testing::Test {
protected:
    void SetUp() override {
        widths.Set(u"\u00D7", 7);
        widths.Set(u"A \u00D7", 34);
        widths.Set(u"B \u00D7", 44);
        widths.Set(u"C \u00D7", 50);
        widths.Set(u"D \u00D7", 46);
        widths.Set(u"E \u00D7", 56);
        host.reset();  // before the next host: the old one's tear-down drops the message box hook
        host = std::make_unique<Host>(270, 89, true);
        host->SetTags("A,B,C,D,E");
        host->Record();
        host->q->OnRemoveConfirm = [this](TObject*, int32_t i, const UnicodeString& c, bool& canRemove) {
            host->log.push_back("confirm " + std::to_string(i) + " " + Utf8(c) + (canRemove ? " (true)" : ""));
            if (answer >= 0) canRemove = answer == 1;
        };
        Pump();
        ASSERT_EQ(host->q->LastLayout().Lefts, (std::vector<int32_t>{8, 66, 134, 8, 78}));
    }

    QWidget* W() const { return host->Widget(); }
    void Press(Qt::MouseButton b, QPoint p) { QTest::mousePress(W(), b, {}, p); }
    void Release(Qt::MouseButton b, QPoint p) { QTest::mouseRelease(W(), b, {}, p); }
    void Move(QPoint p) { QTest::mouseMove(W(), p); }
    void Click(Qt::MouseButton b, QPoint p) {
        Press(b, p);
        Release(b, p);
    }
    /// A left drag from one point to another through a point next to the start.
    void Drag(QPoint from, QPoint to) {
        Press(Qt::LeftButton, from);
        Move(from + QPoint(1, 1));
        Move(to);
    }
    void ScrollTo(int32_t pos) {
        SCROLLINFO info;
        info.fMask = SIF_POS;
        info.nPos = pos;
        SetScrollInfo(host->q->Handle(), SB_VERT, info, true);
        host->q->Perform(WM_VSCROLL, SB_ENDSCROLL, 0);
        ASSERT_EQ(host->q->ScrollPos(), pos);
    }

    TextWidths widths;
    std::unique_ptr<Host> host;
    int answer = -1;  // the confirmation handler's answer: -1 leaves CanRemove untouched
};

TEST_F(Mouse, LeftClickOnABodyRaisesTagClickOnce) {
    Click(Qt::LeftButton, {30, 20});
    EXPECT_EQ(host->log, (Log{"click 0 A"}));
    Click(Qt::LeftButton, {100, 60});
    EXPECT_EQ(host->log, (Log{"click 0 A", "click 4 E"}));
    EXPECT_TRUE(host->q->Focused());
}

TEST_F(Mouse, DoubleClickRaisesTagClickTwice) {
    // What a window system delivers: press, release, the second press as a double click, release.
    Click(Qt::LeftButton, {30, 20});
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(30, 20), W()->mapToGlobal(QPointF(30, 20)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W(), &second);
    Release(Qt::LeftButton, {30, 20});
    EXPECT_EQ(host->log, (Log{"click 0 A", "click 0 A"}));
}

TEST_F(Mouse, AnyMoveBetweenPressAndReleaseMakesADrag) {
    Press(Qt::LeftButton, {30, 20});
    Move({31, 20});
    Release(Qt::LeftButton, {31, 20});
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(TagsOf(*host->q), "A|B|C|D|E");
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(Mouse, RemoveMarkAsksFirst) {
    struct Case {
        const char* name;
        bool handler;
        int answer;
        const char* tagsAfter;
        Log log;
    };
    const Case cases[] = {
        {"handler answers no", true, 0, "A|B|C|D|E", {"confirm 1 B"}},
        {"handler answers yes", true, 1, "A|C|D|E", {"confirm 1 B", "change", "removed(control)"}},
        {"handler leaves the answer", true, -1, "A|B|C|D|E", {"confirm 1 B"}},
        {"no handler removes at once", false, 0, "A|C|D|E", {"change", "removed(control)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        answer = c.answer;
        if (!c.handler) host->q->OnRemoveConfirm = {};
        Click(Qt::LeftButton, {115, 20});  // B's mark: 111..118
        EXPECT_EQ(TagsOf(*host->q), c.tagsAfter);
        EXPECT_EQ(host->log, c.log);
    }
}

TEST_F(Mouse, PressAndReleaseMustHitTheSameThing) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        QPoint press, release;
    };
    const Case cases[] = {
        {"right, body to mark", Qt::RightButton, {100, 20}, {115, 20}},
        {"right, mark to body", Qt::RightButton, {115, 20}, {100, 20}},
        {"right, one tag to another", Qt::RightButton, {30, 20}, {100, 20}},
        {"middle on a tag", Qt::MiddleButton, {100, 20}, {100, 20}},
        {"right on nothing", Qt::RightButton, {62, 20}, {62, 20}},
        {"left on nothing", Qt::LeftButton, {62, 20}, {62, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.button, c.press);
        Release(c.button, c.release);
        EXPECT_EQ(TagsOf(*host->q), "A|B|C|D|E");
        EXPECT_TRUE(host->log.empty());
        EXPECT_FALSE(host->q->TagMenu()->IsOpen());
        EXPECT_FALSE(host->q->InlineEditor()->Visible());
    }
}

TEST_F(Mouse, RightClickOffersDeleteWhichRemovesWithoutAsking) {
    for (const QPoint p : {QPoint(100, 20), QPoint(115, 20)}) {  // B's body, then B's mark
        SCOPED_TRACE(p.x());
        SetUp();
        Click(Qt::RightButton, p);
        TPopupMenu* menu = host->q->TagMenu();
        ASSERT_TRUE(menu->IsOpen());
        EXPECT_EQ(Utf8(menu->Items()->Items(0)->Caption()), "Delete tag \"B\"");
        EXPECT_EQ(menu->Items()->Items(0)->Tag(), 1);
        EXPECT_EQ(TagsOf(*host->q), "A|B|C|D|E");
        menu->ChooseForTesting(0);
        EXPECT_EQ(TagsOf(*host->q), "A|C|D|E");
        EXPECT_EQ(host->log, (Log{"change", "removed(control)"}));
    }
}

// An answer comes after its question: the menu's item chosen (by the user or by a program
// calling its Click), or a confirmation handler that runs a dialog. Whatever changed the list
// meanwhile, the answer removes the tag it was asked about, wherever that tag now stands, and
// nothing when it has gone.
TEST_F(Mouse, AnAnswerRemovesTheTagAskedAboutWhereverItNowStands) {
    struct Change {
        const char* name;
        std::function<void(TStringList&)> make;
        const char* tagsAfter;  // after the change and the answer about B
    };
    const Change changes[] = {
        {"nothing", [](TStringList&) {}, "A|C|D|E"},
        {"a tag appended", [](TStringList& t) { t.Add(u"F"); }, "A|C|D|E|F"},
        {"a tag inserted before it", [](TStringList& t) { t.Insert(0, u"Z"); }, "Z|A|C|D|E"},
        {"a tag inserted after it", [](TStringList& t) { t.Insert(3, u"Z"); }, "A|C|Z|D|E"},
        {"a tag before it removed", [](TStringList& t) { t.Delete(0); }, "C|D|E"},
        {"a tag after it removed", [](TStringList& t) { t.Delete(4); }, "A|C|D"},
        {"it removed", [](TStringList& t) { t.Delete(1); }, "A|C|D|E"},
        {"it moved to the end", [](TStringList& t) { t.Move(1, 4); }, "A|C|D|E"},
        {"a tag moved from after it to before it", [](TStringList& t) { t.Move(3, 0); }, "D|A|C|E"},
        {"two changes",
         [](TStringList& t) {
             t.Insert(0, u"Z");
             t.Move(4, 0);
         },
         "D|Z|A|C|E"},
        // Its place can no longer be told: nothing is removed rather than another tag.
        {"the list replaced", [](TStringList& t) { t.SetDelimitedText(u"A,B,C,D,E"); }, "A|B|C|D|E"},
        {"changes told as one",
         [](TStringList& t) {
             t.BeginUpdate();
             t.Add(u"F");
             t.Add(u"G");
             t.EndUpdate();
         },
         "A|B|C|D|E|F|G"},
    };
    enum class Path { Menu, ClickCalled, Confirmation };
    for (const Path path : {Path::Menu, Path::ClickCalled, Path::Confirmation}) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(c.name) + (path == Path::Menu ? " (menu)"
                                                : path == Path::ClickCalled ? " (Click called)"
                                                                            : " (confirmation)"));
            SetUp();
            TStringList& tags = *host->q->Tags();
            if (path == Path::Confirmation) {
                host->q->OnRemoveConfirm = [&](TObject*, int32_t, const UnicodeString&, bool& canRemove) {
                    c.make(tags);
                    canRemove = true;
                };
                Click(Qt::LeftButton, {115, 20});  // B's mark
            } else {
                Click(Qt::RightButton, {100, 20});  // B
                TPopupMenu* menu = host->q->TagMenu();
                ASSERT_TRUE(menu->IsOpen());
                c.make(tags);
                if (path == Path::Menu) {
                    menu->ChooseForTesting(0);
                } else {
                    menu->Items()->Items(0)->Click();
                }
            }
            EXPECT_EQ(TagsOf(*host->q), c.tagsAfter);
        }
    }
}

TEST_F(Mouse, AnyButtonOnTheEditorAreaOpensTheEditor) {
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(b);
        SetUp();
        host->FocusElsewhere();
        const Point e = host->q->LastLayout().EditPos;
        Press(b, {e.X + 20, e.Y + 2});
        EXPECT_FALSE(host->q->Focused());  // a press there leaves the focus alone
        EXPECT_FALSE(host->q->InlineEditor()->Visible());
        Release(b, {e.X + 20, e.Y + 2});
        EXPECT_TRUE(host->q->InlineEditor()->Visible());
        EXPECT_TRUE(host->q->InlineEditor()->Focused());
    }
}

TEST_F(Mouse, HoverCursorShowsWhatLiesUnderThePointer) {
    const std::pair<QPoint, TCursor> cases[] = {
        {{30, 20}, crHandPoint}, {{45, 20}, crHandPoint}, {{62, 20}, crArrow}, {{250, 80}, crIBeam}, {{10, 86}, crArrow},
    };
    for (const auto& [p, cursor] : cases) {
        SCOPED_TRACE(p.x());
        Move(p);
        EXPECT_EQ(host->q->Cursor(), cursor);
    }
}

TEST_F(Mouse, DragMovesTheTagToTheCaretsPosition) {
    struct Case {
        const char* name;
        QPoint from, to;
        TPoint caret;
        const char* tagsAfter;
    };
    const Case cases[] = {
        {"A onto B", {30, 20}, {100, 20}, {62, 8}, "A|B|C|D|E"},
        {"A right of C", {30, 20}, {220, 20}, {4, 48}, "B|C|A|D|E"},
        {"A right of E", {30, 20}, {170, 100}, {154, 48}, "B|C|D|E|A"},
        {"A onto itself", {30, 20}, {30, 20}, {4, 8}, "A|B|C|D|E"},
        {"E onto B", {100, 60}, {100, 20}, {62, 8}, "A|E|B|C|D"},
        {"E by its mark onto A", {140, 60}, {5, 20}, {4, 8}, "E|A|B|C|D"},
        {"B before D", {100, 20}, {5, 60}, {4, 48}, "A|C|B|D|E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Drag(c.from, c.to);
        EXPECT_TRUE(host->q->Dragging());
        EXPECT_EQ(Screen->Cursor(), crDrag);
        const CaretState caret = GetCaretState();
        EXPECT_TRUE(caret.exists && caret.visible);
        EXPECT_EQ(caret.owner, host->q);
        EXPECT_EQ((TPoint{caret.rect.Left, caret.rect.Top}), c.caret);
        EXPECT_EQ(caret.rect.Height(), 32);
        Release(Qt::LeftButton, c.to);
        EXPECT_EQ(TagsOf(*host->q), c.tagsAfter);
        EXPECT_FALSE(host->q->Dragging());
        EXPECT_FALSE(GetCaretState().exists);
        EXPECT_EQ(Screen->Cursor(), crDefault);
        const size_t changes = std::string(c.tagsAfter) == "A|B|C|D|E" ? 0 : 1;
        EXPECT_EQ(host->log, Log(changes, "change"));  // no click, no other event
    }
}

TEST_F(Mouse, DropRestoresTheDefaultCursorWhateverWasSetBefore) {
    Screen->SetCursor(crHourGlass);
    Drag({30, 20}, {220, 20});
    Release(Qt::LeftButton, {220, 20});
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(Mouse, ScrolledPressesUseContentCoordinates) {
    host->q->SetBounds(16, 16, 270, 50);
    ScrollTo(30);
    Click(Qt::LeftButton, {100, 30});  // content (100, 60): the body of E
    EXPECT_EQ(host->log, (Log{"click 4 E"}));

    Drag({100, 30}, {100, -10});  // content (100, 20): on B
    EXPECT_EQ(GetCaretState().rect.Top, 8 - 30);
    Release(Qt::LeftButton, {100, -10});
    EXPECT_EQ(TagsOf(*host->q), "A|E|B|C|D");

    const auto g = host->q->LastLayout();
    const QPoint onD(g.Lefts[4] + 10, g.Tops[4] - host->q->ScrollPos() + 10);
    Click(Qt::RightButton, onD);
    ASSERT_TRUE(host->q->TagMenu()->IsOpen());
    EXPECT_EQ(Utf8(host->q->TagMenu()->Items()->Items(0)->Caption()), "Delete tag \"D\"");
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->pos(), W()->mapToGlobal(onD));  // at the pointer, not 30 pixels off
    host->q->TagMenu()->CloseMenu();
}

TEST_F(Mouse, AListOfOneCannotBeReordered) {
    host->SetTags("A");
    for (const QPoint to : {QPoint(0, 0), QPoint(200, 20), QPoint(5, 300)}) {
        Drag({30, 20}, to);
        Release(Qt::LeftButton, to);
        EXPECT_EQ(TagsOf(*host->q), "A");
    }
}

TEST_F(Mouse, FocusLostDuringADragEndsItWithoutAMove) {
    Drag({30, 20}, {220, 20});
    ASSERT_TRUE(GetCaretState().exists);
    host->FocusElsewhere();
    EXPECT_FALSE(GetCaretState().exists);
    EXPECT_FALSE(host->q->Dragging());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    Release(Qt::LeftButton, {220, 20});
    EXPECT_EQ(TagsOf(*host->q), "A|B|C|D|E");
}

// ---- Presses whose tag is gone ----------------------------------------------------------------

TEST_F(Mouse, DragOfATagRemovedAfterThePressMovesNothing) {
    Press(Qt::LeftButton, {100, 60});  // E
    host->q->Tags()->Delete(4);        // e.g. Backspace while the button is held
    host->q->Tags()->Delete(3);
    Move({101, 61});
    Move({30, 20});
    EXPECT_FALSE(host->q->Dragging());
    Release(Qt::LeftButton, {30, 20});
    EXPECT_EQ(TagsOf(*host->q), "A|B|C");
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_FALSE(GetCaretState().exists);
}

TEST_F(Mouse, ShrinkingListDuringADragEndsItNormally) {
    Drag({100, 60}, {30, 20});  // E, now over A
    ASSERT_TRUE(host->q->Dragging());
    host->q->Perform(WM_CLEAR, 0, 0);
    Move({100, 20});
    Release(Qt::LeftButton, {100, 20});
    EXPECT_EQ(TagsOf(*host->q), "");
    EXPECT_FALSE(host->q->Dragging());
    EXPECT_FALSE(GetCaretState().exists);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(Mouse, AnotherButtonsPressDuringADragDecidesTheDrop) {
    struct Case {
        const char* name;
        QPoint otherPress;
        const char* tagsAfter;
    };
    const Case cases[] = {
        {"on C: C is dropped", {150, 20}, "A|B|D|E|C"},
        {"on nothing: nothing moves", {62, 20}, "A|B|C|D|E"},
        {"on the editor area: nothing moves", {250, 80}, "A|B|C|D|E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Drag({30, 20}, {170, 100});  // A, over the place after E
        Press(Qt::RightButton, c.otherPress);
        Release(Qt::RightButton, {170, 100});  // any release ends the drag, dropping after E
        EXPECT_EQ(TagsOf(*host->q), c.tagsAfter);
        EXPECT_FALSE(host->q->Dragging());
        EXPECT_FALSE(GetCaretState().exists);
        EXPECT_EQ(Screen->Cursor(), crDefault);
        Release(Qt::LeftButton, {62, 20});
        EXPECT_EQ(TagsOf(*host->q), c.tagsAfter);
    }
}

/// 70,000 tags "t0".."t69999": more than a hit code can name.
class LongList : public Mouse {
protected:
    void SetUp() override {
        host.reset();  // before the next host: the old one's tear-down drops the message box hook
        host = std::make_unique<Host>(270, 89, true);
        TStringList many;
        many.BeginUpdate();
        for (int i = 0; i < 70000; ++i) many.Add(u"t" + FromUtf8(std::to_string(i)));
        many.EndUpdate();
        host->q->SetTags(&many);
        host->Record();
        host->q->OnRemoveConfirm = [this](TObject*, int32_t i, const UnicodeString&, bool& canRemove) {
            host->log.push_back("confirm " + std::to_string(i));
            canRemove = true;
        };
        before = host->q->Tags()->DelimitedText();
    }
    /// Scrolls tag i into view and returns a client point on its body (dx from its left) or mark.
    QPoint On(int i, bool mark = false) {
        const auto g = host->q->LastLayout();
        ScrollTo(std::min(g.Tops[i] - 8, g.DesiredHeight - host->q->ClientHeight()));
        const int pos = host->q->ScrollPos();
        const auto& l = host->q->LastLayout();
        return {mark ? l.CloseBtnLefts[i] + 2 : l.Lefts[i] + 3, l.Tops[i] - pos + 10};
    }
    UnicodeString before;
};

TEST_F(LongList, TagsTheHitCodeCannotNameDoNothing) {
    const std::pair<int, bool> presses[] = {
        {0xFFFE, false},   // would read as EDITOR: the editor would open
        {0xFFFF, true},    // would read as NOWHERE
        {0x10000, true},   // the mark of 65536 would read as the mark of tag 0
        {0x10001, false},  // would read as the mark of tag 1
    };
    for (const auto& [index, mark] : presses) {
        SCOPED_TRACE(index);
        const QPoint p = On(index, mark);
        Click(Qt::LeftButton, p);
        Click(Qt::RightButton, p);
        Drag(p, p + QPoint(30, 0));
        EXPECT_FALSE(host->q->Dragging());
        Release(Qt::LeftButton, p + QPoint(30, 0));
        EXPECT_FALSE(host->q->TagMenu()->IsOpen());
        EXPECT_FALSE(host->q->InlineEditor()->Visible());
    }
    EXPECT_TRUE(host->log.empty());
    EXPECT_TRUE(host->q->Tags()->DelimitedText() == before);

    Click(Qt::LeftButton, On(0xFFFD));  // the last nameable tag still works
    EXPECT_EQ(host->log, (Log{"click 65533 t65533"}));
}

TEST_F(LongList, DropAfterAnotherButtonRecordedEditorOrNowhereMovesNothing) {
    for (const bool onEditor : {true, false}) {
        SCOPED_TRACE(onEditor ? "editor area" : "nowhere");
        const QPoint start = On(10);
        Drag(start, start + QPoint(60, 0));
        ASSERT_TRUE(host->q->Dragging());
        host->q->Perform(WM_VSCROLL, SB_BOTTOM, 0);
        const auto g = host->q->LastLayout();
        const QPoint other = onEditor ? QPoint(g.EditPos.X + 10, g.EditPos.Y - host->q->ScrollPos() + 2)
                                      : QPoint(host->q->ClientWidth() - 5, g.EditPos.Y - host->q->ScrollPos() - 2);
        Press(Qt::RightButton, other);
        EXPECT_EQ(HitIndex(host->q->MouseDownHit()), onEditor ? EDITOR : NOWHERE);
        Release(Qt::RightButton, other);
        EXPECT_FALSE(host->q->Dragging());
        EXPECT_EQ(Screen->Cursor(), crDefault);
        Release(Qt::LeftButton, {5, 5});
        EXPECT_TRUE(host->q->Tags()->DelimitedText() == before);
    }
    EXPECT_EQ(host->log, Log{});
}

}  // namespace
}  // namespace quoril
