// The control laid out right to left (RightToLeftLayout): what the user sees and touches is the
// mirror image of the left-to-right control: the picture, what a click hits, the drag and its
// caret, the editor's place, the scroll bar's side, the menu's position; Left and Right keep
// their direction on screen. The control's own geometry stays as it is left to right.
#include "ControlHarness.h"

#include "platform/Caret.h"

#include <QCursor>
#include <QImage>
#include <QScrollBar>

#include <functional>
#include <string>

namespace quoril {
namespace {

using namespace testing_support;

constexpr TColor kBg = 0x00E6F0FA;
constexpr TColor kTagBg = 0x0000C800;
constexpr TColor kTagBorder = 0x00C80000;

/// The five tags A..E of the mouse tests on a control 270 pixels wide: A 8..58, B 66..126,
/// C 134..200 on the first row, D 8..70 and E 78..150 on the second; remove marks 7 wide end 8
/// left of each box (A's 43..50). Built left to right or right to left.
class RightToLeft : public ::testing::Test {
protected:
    void Start(bool rightToLeft, int height = 89) {
        widths.Set(u"\u00D7", 7);
        widths.Set(u"A \u00D7", 34);
        widths.Set(u"B \u00D7", 44);
        widths.Set(u"C \u00D7", 50);
        widths.Set(u"D \u00D7", 46);
        widths.Set(u"E \u00D7", 56);
        host.reset();
        host = std::make_unique<Host>(270, height, true);
        host->q->SetRightToLeftLayout(rightToLeft);
        host->SetTags("A,B,C,D,E");
        host->Record();
        host->q->OnRemoveConfirm = [this](TObject*, int32_t i, const UnicodeString& c, bool& canRemove) {
            host->log.push_back("confirm " + std::to_string(i) + " " + Utf8(c));
            canRemove = false;
        };
        Pump();
        ASSERT_EQ(host->q->LastLayout().Lefts, (std::vector<int32_t>{8, 66, 134, 8, 78}));
    }

    QWidget* W() const { return host->Widget(); }
    /// Where the widget shows a client point: mirrored across its width right to left.
    QPoint Shown(QPoint client) const {
        return host->q->RightToLeftLayout() ? QPoint(W()->width() - 1 - client.x(), client.y()) : client;
    }
    void Click(Qt::MouseButton b, QPoint client) { QTest::mouseClick(W(), b, {}, Shown(client)); }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(W(), Qt::LeftButton, {}, Shown(from));
        QTest::mouseMove(W(), Shown(from + QPoint(1, 1)));
        QTest::mouseMove(W(), Shown(to));
    }
    /// The client area as drawn, in the control's own (left-to-right) orientation: flipped
    /// back when the widget shows it mirrored.
    QImage ClientPicture() {
        Pump();
        const int width = host->q->ClientWidth(), height = host->q->ClientHeight();
        const bool mirrored = host->q->RightToLeftLayout();
        const QImage shown =
            W()->grab(QRect(mirrored ? W()->width() - width : 0, 0, width, height)).toImage().convertToFormat(
                QImage::Format_RGB32);
        return mirrored ? shown.mirrored(true, false) : shown;
    }

    TextWidths widths;
    std::unique_ptr<Host> host;
};

TEST_F(RightToLeft, HoverAndClicksHitWhatTheMirroredPointHitsLeftToRight) {
    struct Case {
        const char* name;
        QPoint client;
        TCursor hover;
        Log log;
        bool editorOpens = false;
    };
    const Case cases[] = {
        {"A's box, its first column", {8, 20}, crHandPoint, {"click 0 A"}},
        {"A's body next to its mark", {42, 20}, crHandPoint, {"click 0 A"}},
        {"A's mark, its first column", {43, 20}, crHandPoint, {"confirm 0 A"}},
        {"A's mark, its last column", {50, 20}, crHandPoint, {"confirm 0 A"}},
        {"A's body after its mark", {51, 20}, crHandPoint, {"click 0 A"}},
        {"A's box, its last column", {58, 20}, crHandPoint, {"click 0 A"}},
        {"the gap after A", {59, 20}, crArrow, {}},
        {"the gap before A", {7, 20}, crArrow, {}},
        {"C's mark", {190, 20}, crHandPoint, {"confirm 2 C"}},
        {"E's body", {100, 60}, crHandPoint, {"click 4 E"}},
        {"E's mark", {140, 60}, crHandPoint, {"confirm 4 E"}},
        {"the editor's place", {200, 60}, crIBeam, {}, true},
    };
    for (const bool rightToLeft : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (rightToLeft ? ", right to left" : ", left to right"));
            Start(rightToLeft);
            QTest::mouseMove(W(), Shown(c.client));
            EXPECT_EQ(host->q->Cursor(), c.hover);
            Click(Qt::LeftButton, c.client);
            EXPECT_EQ(host->log, c.log);
            EXPECT_EQ(TagsOf(*host->q), "A|B|C|D|E");
            EXPECT_EQ(host->q->InlineEditor()->Visible(), c.editorOpens);
        }
    }
}

TEST_F(RightToLeft, ThePictureIsTheMirrorImage) {
    // The captions are drawn in the box's own colour: what remains (background, boxes, focus
    // frames) mirrors pixel for pixel; the text itself reads unmirrored (see the widget's tests).
    struct Case {
        const char* name;
        int height;
        std::function<void(Host&)> arrange;
    };
    const Case cases[] = {
        {"two rows", 89, [](Host& h) { h.FocusElsewhere(); }},
        {"one row, the marks dropped", 48,
         [](Host& h) {
             h.q->SetMultiLine(false);
             h.q->SetBounds(16, 16, 150, 48);
             h.FocusElsewhere();
         }},
        {"read-only", 89,
         [](Host& h) {
             h.q->SetReadOnly(true);
             h.FocusElsewhere();
         }},
        {"focused, the first tag marked", 89,
         [](Host& h) {
             h.q->SetKeyboardNavigation(true);
             h.q->SetFocus();
             QTest::keyClick(h.Widget(), Qt::Key_Home);
         }},
        {"scrolled by 30, the bar showing", 50,
         [](Host& h) {
             h.FocusElsewhere();
             h.q->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage pictures[2];
        for (const bool rightToLeft : {false, true}) {
            Start(rightToLeft, c.height);
            host->q->SetBgColor(kBg);
            host->q->SetTagBgColor(kTagBg);
            host->q->SetTagBorderColor(kTagBorder);
            host->q->SetTextColor(kTagBg);
            c.arrange(*host);
            pictures[rightToLeft] = ClientPicture();
        }
        ASSERT_FALSE(pictures[0].isNull());
        EXPECT_EQ(pictures[1], pictures[0]);
    }
}

TEST_F(RightToLeft, TheScrollBarStandsAtTheLeftEdge) {
    Start(true, 50);
    ASSERT_GT(ScrollInfoOf(*host->q).nMax, 50);
    QScrollBar* bar = W()->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), QRect(0, 0, bar->width(), W()->height()));
    // The client area lies right of it: its first column at the widget's right edge.
    EXPECT_EQ(host->q->ClientWidth(), W()->width() - bar->width());
    host->q->SetTagBgColor(kTagBg);
    host->FocusElsewhere();
    const QImage shown = W()->grab().toImage();
    const QColor fill(0, 200, 0);
    EXPECT_EQ(QColor(shown.pixel(W()->width() - 1 - 20, 10)), fill);  // A's box, above its caption
    EXPECT_NE(QColor(shown.pixel(20, 10)), fill);
    Click(Qt::LeftButton, {20, 20});  // A, at the right edge
    EXPECT_EQ(host->log, (Log{"click 0 A"}));
}

TEST_F(RightToLeft, ADragDropsWhereTheMirroredCaretShows) {
    struct Case {
        const char* name;
        QPoint from, to;
        TPoint caret;
        const char* tagsAfter;
    };
    const Case cases[] = {
        {"A onto B", {30, 20}, {100, 20}, {62, 8}, "A|B|C|D|E"},
        {"A past C", {30, 20}, {220, 20}, {4, 48}, "B|C|A|D|E"},
        {"A past E", {30, 20}, {170, 100}, {154, 48}, "B|C|D|E|A"},
        {"E by its mark onto A", {140, 60}, {5, 20}, {4, 8}, "E|A|B|C|D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(true);
        Drag(c.from, c.to);
        ASSERT_TRUE(host->q->Dragging());
        // The caret keeps its client place; the widget shows it mirrored.
        const CaretState caret = GetCaretState();
        ASSERT_TRUE(caret.exists && caret.visible);
        EXPECT_EQ((TPoint{caret.rect.Left, caret.rect.Top}), c.caret);
        QWidget* bar = nullptr;
        for (QWidget* child : W()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->testAttribute(Qt::WA_TransparentForMouseEvents) && child->isVisible()) bar = child;
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->geometry(), QRect(W()->width() - 1 - c.caret.X, c.caret.Y, 1, 32));
        QTest::mouseRelease(W(), Qt::LeftButton, {}, Shown(c.to));
        EXPECT_EQ(TagsOf(*host->q), c.tagsAfter);
        EXPECT_FALSE(GetCaretState().exists);
    }
}

TEST_F(RightToLeft, TheEditorSitsAtTheMirrorOfItsPlace) {
    Start(true);
    host->q->SetFocus();
    QTest::keyClick(W(), Qt::Key_End);
    TEdit* editor = host->q->InlineEditor();
    ASSERT_TRUE(editor->Visible());
    const Point pos = host->q->LastLayout().EditPos;
    const auto mirrored = [&] {
        return QRect(W()->width() - editor->Left() - editor->Width(), editor->Top(), editor->Width(),
                     editor->Height());
    };
    // Its bounds are the left-to-right ones; its window shows at their mirror, and stays there
    // when the control's width changes or the direction is switched while it is open.
    EXPECT_EQ(editor->Left(), pos.X);
    EXPECT_EQ(host->Editor()->geometry(), mirrored());
    EXPECT_EQ(host->Editor()->layoutDirection(), Qt::RightToLeft);
    host->q->SetBounds(16, 16, 250, 89);
    Pump();
    ASSERT_EQ(W()->width(), 250);
    EXPECT_EQ(host->Editor()->geometry(), mirrored());
    host->q->SetRightToLeftLayout(false);
    EXPECT_EQ(host->Editor()->geometry(), QRect(editor->Left(), editor->Top(), editor->Width(), editor->Height()));
    EXPECT_EQ(host->Editor()->layoutDirection(), Qt::LeftToRight);
    host->q->SetRightToLeftLayout(true);
    EXPECT_EQ(host->Editor()->geometry(), mirrored());
    EXPECT_TRUE(editor->Focused());
}

TEST_F(RightToLeft, LeftAndRightKeepTheirDirectionOnScreen) {
    struct Case {
        const char* name;
        bool rightToLeft;
        std::vector<Qt::Key> keys;
        int marked;  // -1: back in the editor
    };
    const Case cases[] = {
        {"left to right: Left from the editor", false, {Qt::Key_Left}, 4},
        {"left to right: Right from the editor does nothing", false, {Qt::Key_Right}, -1},
        {"Right from the editor marks the last tag", true, {Qt::Key_Right}, 4},
        {"Left from the editor does nothing", true, {Qt::Key_Left}, -1},
        {"Right goes towards the first tag", true, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, 2},
        {"Left goes back towards the last", true, {Qt::Key_Home, Qt::Key_Left, Qt::Key_Left}, 2},
        {"Left past the last tag opens the editor", true, {Qt::Key_Right, Qt::Key_Left}, -1},
        {"Right stops at the first tag", true, {Qt::Key_Home, Qt::Key_Right}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.rightToLeft);
        host->q->SetKeyboardNavigation(true);
        host->q->SetFocus();
        QTest::keyClick(W(), Qt::Key_End);
        ASSERT_TRUE(host->q->InlineEditor()->Focused());
        for (const Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(host->q->FocusedTag(), c.marked);
        EXPECT_EQ(host->q->InlineEditor()->Focused(), c.marked < 0);
    }
}

TEST_F(RightToLeft, MenusHangLeftwardsFromTheMirroredPoint) {
    Start(true);
    // At the pointer, where Qt itself would turn a right-to-left menu, and elsewhere.
    const QPoint pointer = W()->mapToGlobal(Shown({100, 20}));  // B's body
    for (const bool atMouse : {false, true}) {
        SCOPED_TRACE(atMouse ? "the mouse pointer there" : "the mouse pointer elsewhere");
        struct RestoreCursor {
            QPoint was = QCursor::pos();
            ~RestoreCursor() { QCursor::setPos(was); }
        } restoreCursor;
        QCursor::setPos(atMouse ? pointer : pointer + QPoint(0, 200));
        Click(Qt::RightButton, {100, 20});
        ASSERT_TRUE(host->q->TagMenu()->IsOpen());
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(popup->geometry().topRight(), pointer);
        host->q->TagMenu()->CloseMenu();
    }

    // From the keyboard: under the marked box, from the corner where it starts.
    host->q->SetKeyboardNavigation(true);
    host->q->SetFocus();
    QTest::keyClick(W(), Qt::Key_Home);
    QTest::keyClick(W(), Qt::Key_Menu);
    ASSERT_TRUE(host->q->TagMenu()->IsOpen());
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->geometry().topRight(), W()->mapToGlobal(QPoint(W()->width() - 1 - 8, 40)));
    host->q->TagMenu()->CloseMenu();
}

TEST_F(RightToLeft, ScreenPointsMapToTheMirroredClientPoints) {
    Start(true);
    const TPoint screen = host->q->ClientToScreen({7, 9});
    const QPoint expected = W()->mapToGlobal(QPoint(W()->width() - 1 - 7, 9));
    EXPECT_EQ((QPoint{screen.X, screen.Y}), expected);
    EXPECT_EQ(host->q->ScreenToClient(screen), (TPoint{7, 9}));
    host->q->SetRightToLeftLayout(false);
    EXPECT_EQ(host->q->ScreenToClient(screen), (TPoint{W()->width() - 1 - 7, 9}));
}

}  // namespace
}  // namespace quoril
