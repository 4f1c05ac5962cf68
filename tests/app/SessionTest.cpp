// One session at the test window, driven by real key and mouse events on the widgets: after
// every step the event log and the edit box show what the window promises.
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/QtEmbed.h"
#include "testapp/mainWin.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace quoril {
namespace {

std::string Utf8(const UnicodeString& s) { return ToUtf8(s); }

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm4>(nullptr);
        SetMessageBoxHook([this](const MessageBoxCall& call) {
            boxes.push_back(Utf8(call.text));
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected message box: " << Utf8(call.text);
                return IDOK;
            }
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        form->ShowForm();
        QApplication::processEvents();
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }

    TQuoril& Quoril() { return *form->Quoril1; }
    QWidget* QuorilWidget() { return WidgetOf(form->Quoril1); }

    // The widget that has the keyboard focus: keys go there, as they would from the keyboard.
    QWidget* FocusedWidget() {
        QWidget* focused = QApplication::focusWidget();
        EXPECT_NE(focused, nullptr) << "nothing has the focus";
        return focused ? focused : QuorilWidget();
    }
    void Type(const std::string& text) {
        for (char c : text) QTest::keyClick(FocusedWidget(), c);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(FocusedWidget(), key, modifiers);
    }

    // Client points of a tag, from the control's last layout.
    QPoint BodyOf(int index) {
        const TagGeometry& g = Quoril().LastLayout();
        return {g.Lefts[index] + 4, (g.Tops[index] + g.Bottoms[index]) / 2 - Quoril().ScrollPos()};
    }
    QPoint MarkOf(int index) {
        const TagGeometry& g = Quoril().LastLayout();
        return {g.CloseBtnLefts[index] + g.CloseBtnWidth / 2, (g.Tops[index] + g.Bottoms[index]) / 2 - Quoril().ScrollPos()};
    }
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(QuorilWidget(), button, Qt::NoModifier, at);
    }
    void ClickCheckBox(TCheckBox* box) { QTest::mouseClick(WidgetOf(box), Qt::LeftButton, Qt::NoModifier, QPoint(7, 8)); }

    std::vector<std::string> TagList() {
        std::vector<std::string> tags;
        for (int i = 0; i < Quoril().Tags()->Count(); ++i) tags.push_back(Utf8(Quoril().Tags()->Strings(i)));
        return tags;
    }
    // Compares the log and the edit box with what the step should have left.
    void ExpectWindow(const char* step, const std::string& editText) {
        SCOPED_TRACE(step);
        std::vector<std::string> lines;
        for (int i = 0; i < form->Memo1->LineCount(); ++i) lines.push_back(Utf8(form->Memo1->Line(i)));
        EXPECT_EQ(lines, log);
        EXPECT_EQ(Utf8(form->Edit1->Text()), editText);
    }
    void Logged(std::initializer_list<const char*> lines) { log.insert(log.end(), lines.begin(), lines.end()); }

    std::unique_ptr<TForm4> form;
    std::vector<std::string> log;
    std::deque<int> answers;
    std::vector<std::string> boxes;
};

TEST_F(SessionTest, TypingClickingDraggingClipboardEditBoxAndOptions) {
    ASSERT_TRUE(Quoril().Focused()) << "the first tab stop has the focus when the window opens";

    // Typing: each delimiter ends a tag; OnChange comes before OnTagAdded.
    Type("red ");
    Logged({"Tags changed", "Tag added"});
    ExpectWindow("blank", "red");
    Type("green,");
    Logged({"Tags changed", "Tag added"});
    ExpectWindow("comma", "red,green");
    Type("blue;");
    Logged({"Tags changed", "Tag added"});
    ExpectWindow("semicolon", "red,green,blue");
    Type("violet");
    Key(Qt::Key_Return);
    Logged({"Tags changed", "Tag added"});
    ExpectWindow("Enter", "red,green,blue,violet");

    // A duplicate, in any case, is refused with a beep alone.
    const int beeps = BeepCount();
    Type("RED");
    Key(Qt::Key_Return);
    EXPECT_EQ(BeepCount(), beeps + 1);
    ExpectWindow("duplicate", "red,green,blue,violet");

    // Backspace in the empty editor removes the last tag.
    Key(Qt::Key_Backspace);
    Logged({"Tags changed", "Tag removed"});
    ExpectWindow("Backspace", "red,green,blue");

    // A body click shows the tag's caption and logs nothing.
    answers = {IDOK};
    Click(BodyOf(1));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Tag \"green\" clicked."}));
    ExpectWindow("body click", "red,green,blue");

    // The remove mark asks first: No keeps the tag, Yes removes it.
    boxes.clear();
    answers = {IDNO};
    Click(MarkOf(2));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Remove tag \"blue\"?"}));
    ExpectWindow("mark, No", "red,green,blue");
    answers = {IDYES};
    Click(MarkOf(2));
    Logged({"Tags changed", "Tag removed"});
    ExpectWindow("mark, Yes", "red,green");
    EXPECT_TRUE(answers.empty());

    // The context menu deletes without asking.
    boxes.clear();
    Click(BodyOf(0), Qt::RightButton);
    TPopupMenu& menu = *Quoril().TagMenu();
    ASSERT_TRUE(menu.IsOpen());
    EXPECT_EQ(Utf8(menu.Items()->Items(0)->Caption()), "Delete tag \"red\"");
    menu.ChooseForTesting(0);
    Logged({"Tags changed", "Tag removed"});
    ExpectWindow("context menu", "green");
    EXPECT_TRUE(boxes.empty());

    // Dragging the first tag to the gap before the last one reorders the list once.
    ASSERT_TRUE(Quoril().Focused()) << "a press on a tag focuses the control";
    Type("one two three ");
    Logged({"Tags changed", "Tag added", "Tags changed", "Tag added", "Tags changed", "Tag added"});
    ExpectWindow("more tags", "green,one,two,three");
    Key(Qt::Key_Escape);
    const TagGeometry& g = Quoril().LastLayout();
    const QPoint drop(g.Lefts[3] + 2, (g.Tops[3] + g.Bottoms[3]) / 2);
    ASSERT_EQ(Quoril().InsertionIndex(drop.x(), drop.y()), 3);
    QTest::mousePress(QuorilWidget(), Qt::LeftButton, Qt::NoModifier, BodyOf(0));
    QTest::mouseMove(QuorilWidget(), QPoint(BodyOf(0).x() + 10, BodyOf(0).y()));
    QTest::mouseMove(QuorilWidget(), drop);
    QTest::mouseRelease(QuorilWidget(), Qt::LeftButton, Qt::NoModifier, drop);
    Logged({"Tags changed"});
    ExpectWindow("drag", "one,two,green,three");
    EXPECT_EQ(Screen->Cursor(), crDefault);

    // Clipboard keys go to the focused control: cut, paste, copy, clear.
    ASSERT_TRUE(Quoril().Focused());
    Key(Qt::Key_X, Qt::ControlModifier);
    Logged({"Tags changed"});
    ExpectWindow("cut", "");
    EXPECT_EQ(Utf8(Clipboard()->AsText()), "one,two,green,three");
    Key(Qt::Key_V, Qt::ControlModifier);
    Logged({"Tags changed"});
    ExpectWindow("paste", "one,two,green,three");
    Clipboard()->SetAsText(u"something else");
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Utf8(Clipboard()->AsText()), "one,two,green,three");
    ExpectWindow("copy", "one,two,green,three");
    Key(Qt::Key_Delete);
    Logged({"Tags changed"});
    ExpectWindow("clear", "");
    Key(Qt::Key_Delete);
    ExpectWindow("clear of an empty list", "");

    // Enter in the edit box replaces the list; the box then shows it as the list writes it.
    QTest::mouseClick(WidgetOf(form->Edit1), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_TRUE(form->Edit1->Focused());
    Type("one, \"two three\"  four");
    Key(Qt::Key_Return);
    Logged({"Tags changed"});
    ExpectWindow("Enter in Edit1", "one,\"two three\",four");
    EXPECT_EQ(TagList(), (std::vector<std::string>{"one", "two three", "four"}));

    // Options: without "Comma (,) accepts" a comma stays in the tag.
    ClickCheckBox(form->cbCommaAccepts);
    EXPECT_FALSE(form->cbCommaAccepts->Checked());
    EXPECT_FALSE(Quoril().CommaAccepts());
    ExpectWindow("comma option off", "one,\"two three\",four");
    Click(QPoint(2, 2));  // the control's border: nothing there, but the press focuses it
    ASSERT_TRUE(Quoril().Focused());
    Type("a,b");
    Key(Qt::Key_Return);
    Logged({"Tags changed", "Tag added"});
    ExpectWindow("comma kept", "one,\"two three\",four,\"a,b\"");

    // Single-line mode lays the tags out on one row and logs nothing.
    Key(Qt::Key_Escape);
    ClickCheckBox(form->cbMultiline);
    EXPECT_FALSE(Quoril().MultiLine());
    EXPECT_EQ(Quoril().LastLayout().NumRows, 1);
    ExpectWindow("single line", "one,\"two three\",four,\"a,b\"");
}

}  // namespace
}  // namespace quoril
