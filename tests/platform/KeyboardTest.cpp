// Keys as messages: virtual-key codes and per-unit characters, the edit box's character rules
// (swallowing, changing, surrogate pairs, Perform, input-method text), the box's own editing
// keys, and characters that follow the focus when a handler moves it.
#include "PlatformHarness.h"
#include "support/InkedColumns.h"

#include "platform/Clipboard.h"
#include "platform/Input.h"
#include "platform/StdCtrls.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace quoril {
namespace {

using namespace platform_testing;

std::string Utf8(const UnicodeString& s) { return ToUtf8(s); }

// Types into a real edit box whose handlers log each key and character. OnKeyPress also applies
// three rules the tests rely on: `a` becomes `b`, `x` is swallowed, and so is whatever character
// `swallow` holds.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        edit = window.Add<TEdit>(10, 10, 200, 21);
        edit->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { log.push_back("down " + std::to_string(key)); };
        edit->OnKeyPress = [this](TObject*, WideChar& key) {
            // Logged before the rules below change it, so the log shows the character that
            // arrived: typing `a` logs "press 97" although the box inserts `b`.
            log.push_back("press " + std::to_string(key));
            if (key == u'a') key = u'b';
            if (key == u'x' || key == swallow) key = 0;
        };
        edit->SetFocus();
        Pump();
    }
    QLineEdit* Box() const { return qobject_cast<QLineEdit*>(WidgetOf(edit)); }
    // keyClick sends a press and a release; the log has entries for the press only, since no
    // key-up handler is set.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(Box(), key, modifiers); }

    Window window;
    TEdit* edit = nullptr;
    std::vector<std::string> log;
    // 0xFFFF is not a Unicode character, so by default this rule matches nothing the tests type.
    WideChar swallow = 0xFFFF;
};

// "down" carries a virtual-key code and "press" a character code. The letter Q gives key 81 and
// character 113 (`q`). Ctrl with a letter gives a control character, the letter's code less 64, so
// Ctrl+C is 67 - 64 = 3. Keys such as End, Delete and Left, and Alt with a letter, produce no
// character at all.
TEST_F(KeyboardTest, KeysBecomeKeyDownThenOneCharacterPerUnit) {
    // A modifier is a key of its own: Shift (16), Ctrl (17) and Alt (18) go down first.
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"letter", Qt::Key_Q, Qt::NoModifier, {"down 81", "press 113"}},
        {"digit", Qt::Key_7, Qt::NoModifier, {"down 55", "press 55"}},
        {"blank", Qt::Key_Space, Qt::NoModifier, {"down 32", "press 32"}},
        {"Enter", Qt::Key_Return, Qt::NoModifier, {"down 13", "press 13"}},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, {"down 27", "press 27"}},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, {"down 8", "press 8"}},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, {"down 17", "down 67", "press 3"}},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, {"down 17", "down 86", "press 22"}},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, {"down 17", "down 88", "press 24"}},
        {"End", Qt::Key_End, Qt::NoModifier, {"down 35"}},
        {"Insert", Qt::Key_Insert, Qt::NoModifier, {"down 45"}},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, {"down 46"}},
        {"Left", Qt::Key_Left, Qt::NoModifier, {"down 37"}},
        {"Alt+letter", Qt::Key_Q, Qt::AltModifier, {"down 18", "down 81"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Key(c.key, c.modifiers);
        EXPECT_EQ(log, c.log);
    }
    // Printable characters are the text the key event carries.
    log.clear();
    // Built by hand so that its text is "Q". No separate Shift press is sent, so unlike the Ctrl
    // rows there is no modifier entry, and both numbers are 81: the key code and the capital
    // letter.
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Q, Qt::ShiftModifier, QStringLiteral("Q"));
    QApplication::sendEvent(Box(), &shifted);
    EXPECT_EQ(log, (std::vector<std::string>{"down 81", "press 81"}));
}

TEST_F(KeyboardTest, TheBoxInsertsWhatOnKeyPressLetThrough) {
    for (Qt::Key key : {Qt::Key_Q, Qt::Key_A, Qt::Key_X, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Z}) Key(key);
    EXPECT_EQ(Utf8(edit->Text()), "qbz") << "a became b, x was swallowed, Enter and Escape insert nothing";
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Utf8(edit->Text()), "qb");
    // Backspace reaches OnKeyPress as character 8, so swallowing that character is enough to stop
    // the deletion.
    swallow = u'\b';
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Utf8(edit->Text()), "qb");
}

// Perform(WM_CHAR) goes through OnKeyPress and inserts at the cursor, but raises no OnKeyDown.
// From "a|c" the `x` is dropped and the `a` goes in as `b`, giving "ab|c"; the backspace then
// removes the `b` again.
TEST_F(KeyboardTest, PerformDeliversACharacterAsIfTyped) {
    edit->SetText(u"ac");
    Box()->setCursorPosition(1);
    edit->Perform(WM_CHAR, u'x', 0);  // swallowed
    edit->Perform(WM_CHAR, u'a', 0);  // becomes b
    EXPECT_EQ(Utf8(edit->Text()), "abc");
    EXPECT_EQ(log, (std::vector<std::string>{"press 120", "press 97"}));
    edit->Perform(WM_CHAR, u'\b', 0);
    EXPECT_EQ(Utf8(edit->Text()), "ac");
}

// WM_CHAR carries one UTF-16 unit, so this character takes two messages. A high half has to wait
// for its low half: a second high half replaces the first, any other character discards it, and a
// low half with nothing waiting inserts nothing.
TEST_F(KeyboardTest, ACharacterOutsideTheBasicPlaneGoesInOnlyWhole) {
    const std::u16string smile = u"\U0001F600";
    struct Case {
        const char* name;
        std::vector<char16_t> units;
        bool resetBetween;
        std::u16string expected;
    };
    const Case cases[] = {
        {"a pair", {smile[0], smile[1]}, false, smile},
        {"a lone high half before a letter", {smile[0], u'k'}, false, u"k"},
        {"a lone low half", {smile[1]}, false, u""},
        {"two high halves, then a low one", {smile[0], smile[0], smile[1]}, false, smile},
        {"SetText drops a waiting half", {smile[0], smile[1]}, true, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetText(u"");
        for (size_t i = 0; i < c.units.size(); ++i) {
            // Clears the text between the two halves. The low half then finds no partner, and the
            // box stays empty.
            if (c.resetBetween && i == 1) edit->SetText(u"");
            edit->Perform(WM_CHAR, c.units[i], 0);
        }
        EXPECT_EQ(edit->Text(), c.expected);
    }
}

// Committed text takes the same path as typed characters: four units for three characters, the
// middle one split into 55357 and 56832. The handler's rules apply too, so the final `a` is
// inserted as `b`.
TEST_F(KeyboardTest, InputMethodTextArrivesUnitByUnit) {
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf16(u"é\U0001F600a"));
    QApplication::sendEvent(Box(), &commit);
    EXPECT_EQ(log, (std::vector<std::string>{"press 233", "press 55357", "press 56832", "press 97"}));
    EXPECT_EQ(edit->Text(), u"é\U0001F600b");
}

TEST_F(KeyboardTest, ShortcutsAndEditingKeysStayTheBoxsOwn) {
    edit->SetText(u"hello");
    Key(Qt::Key_A, Qt::ControlModifier);  // select all
    // The copied "hello" stays on the clipboard and is what the last paste of this test inserts.
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Utf8(Clipboard()->AsText()), "hello");
    Key(Qt::Key_Home);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Utf8(edit->Text()), "ello");
    Key(Qt::Key_End);
    Key(Qt::Key_Q);
    EXPECT_EQ(Utf8(edit->Text()), "elloq");

    // A swallowed Ctrl+V pastes nothing.
    swallow = 22;
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Utf8(edit->Text()), "elloq");
    swallow = 0xFFFF;
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Utf8(edit->Text()), "elloqhello");
}

TEST_F(KeyboardTest, AKeyDownSetToZeroStopsTheBoxsOwnHandling) {
    edit->SetText(u"abc");
    Box()->setCursorPosition(0);
    // Replaces the fixture's logging handler. Delete produces no character, so OnKeyPress never
    // sees it and OnKeyDown is the place to stop it.
    edit->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
        if (key == VK_DELETE) key = 0;
    };
    Key(Qt::Key_Delete);
    EXPECT_EQ(Utf8(edit->Text()), "abc");
}

/// Opens `target` emptied and hands it the character, as a control with an inline editor does.
class Opener : public Probe {
public:
    using Probe::Probe;
    TEdit* target = nullptr;

protected:
    void KeyPress(WideChar& key) override {
        Probe::KeyPress(key);
        // The text is emptied before the character is handed over, because SetText also discards a
        // waiting surrogate half. Done afterwards, it would lose the first unit of a pair.
        target->SetText(u"");
        target->SetFocus();
        target->Perform(WM_CHAR, key, 0);
    }
};

// One key event carries both halves of the pair. The opener sees only 55357, passes it on and
// moves the focus; the rest of the event, 56832, must then go to the edit box, where the halves
// join. Sent to the opener instead, the second half would leave the box empty.
TEST_F(KeyboardTest, UnitsAfterAFocusChangeGoToTheNewlyFocusedControl) {
    auto* opener = window.Add<Opener>(10, 40, 100, 40);
    opener->target = edit;
    opener->SetTabStop(true);
    opener->SetFocus();
    edit->SetText(u"");
    log.clear();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf16(u"\U0001F600"));
    QApplication::sendEvent(WidgetOf(opener), &press);
    EXPECT_EQ(edit->Text(), u"\U0001F600");
    EXPECT_EQ(opener->log, (std::vector<std::string>{"KeyPress 55357", "Default 55357"}));
    EXPECT_EQ(log, (std::vector<std::string>{"press 55357", "press 56832"}));
}

/// Gives `target` the focus when an input method's text is about to reach it, as a control with
/// an editor of its own does; with no target it leaves WM_IME_STARTCOMPOSITION unanswered.
class ComposingOpener : public Probe {
public:
    using Probe::Probe;
    TEdit* target = nullptr;

    // The base class handles the message first; the focus moves only after that, while the
    // input-method text is still undelivered.
    void WndProc(TMessage& message) override {
        Probe::WndProc(message);
        if (message.Msg == WM_IME_STARTCOMPOSITION && target) target->SetFocus();
    }
};

// `commit` is finished text to insert, `preedit` the composition still in progress; one event can
// carry both. With both empty, the event ends a composition.
void SendInputMethod(QWidget* widget, const QString& commit, const QString& preedit) {
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QApplication::sendEvent(widget, &event);
    Pump();
}

// The control moves the focus when WM_IME_STARTCOMPOSITION arrives, so the whole event goes to the
// edit box: the committed character enters its text, and the composition "ab" is displayed without
// being part of Text(). The move counts as one between controls, so OnExit and OnEnter are raised.
TEST_F(KeyboardTest, InputMethodTextGoesWholeWhereTheControlMovesTheFocus) {
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);  // a steady caret: pictures differ only in the text
    edit->SetBorderStyle(TBorderStyle::bsNone);
    auto* opener = window.Add<ComposingOpener>(10, 40, 100, 40);
    opener->target = edit;
    opener->SetTabStop(true);
    opener->SetFocus();
    edit->SetText(u"");
    Pump();
    std::vector<std::string> moves;
    // These handlers are set after the initial focus, so `moves` holds only the change caused by
    // the input method.
    opener->OnExit = [&](TObject*) { moves.push_back("opener exit"); };
    edit->OnEnter = [&](TObject*) { moves.push_back("edit enter"); };
    log.clear();

    SendInputMethod(WidgetOf(opener), QString::fromUtf16(u"é"), QStringLiteral("ab"));
    EXPECT_EQ(opener->Of(WM_IME_STARTCOMPOSITION).size(), 1u);
    EXPECT_EQ(opener->log, std::vector<std::string>{}) << "no character of it reached the control";
    EXPECT_EQ(QApplication::focusWidget(), Box());
    EXPECT_EQ(moves, (std::vector<std::string>{"opener exit", "edit enter"})) << "a move between controls";
    EXPECT_EQ(log, (std::vector<std::string>{"press 233"})) << "the box's handler had the committed text";
    EXPECT_EQ(edit->Text(), u"é");
    // The composition cannot be read from Text(), so it is measured on screen: inked columns are
    // counted with "ab" showing, and again after an empty event has removed it. The difference
    // must be at least 6 columns.
    const int composing = testing_support::InkedColumns(Box());
    SendInputMethod(Box(), QString(), QString());
    EXPECT_GE(composing, testing_support::InkedColumns(Box()) + 6) << "the box showed the composition";
    // The flash time belongs to the whole application, so it is put back for the tests that
    // follow.
    QApplication::setCursorFlashTime(flashTime);
}

// With no target the focus stays put. Each event that has text asks once through
// WM_IME_STARTCOMPOSITION, even when it holds only a composition, but only the committed
// character, 233, comes through as a key press.
TEST_F(KeyboardTest, InputMethodTextStaysWithAControlThatMovesNoFocus) {
    auto* probe = window.Add<ComposingOpener>(10, 40, 100, 40);
    probe->SetTabStop(true);
    probe->SetFocus();
    Pump();
    SendInputMethod(WidgetOf(probe), QString(), QStringLiteral("ab"));
    SendInputMethod(WidgetOf(probe), QString::fromUtf16(u"é"), QString());
    EXPECT_EQ(probe->Of(WM_IME_STARTCOMPOSITION).size(), 2u);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"KeyPress 233", "Default 233"}));
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(probe));
    // An event without text asks nothing.
    SendInputMethod(WidgetOf(probe), QString(), QString());
    EXPECT_EQ(probe->Of(WM_IME_STARTCOMPOSITION).size(), 2u);
}

TEST_F(KeyboardTest, TheBoxHeightFollowsItsFontAndBorder) {
    const int framed = edit->Height();
    edit->SetBorderStyle(TBorderStyle::bsNone);
    const int bare = edit->Height();
    EXPECT_LT(bare, framed);
    // Without a border the height is the font's height plus 2 to 4 pixels. The bounds come from
    // the widget's actual font, so the test does not depend on which fonts are installed.
    EXPECT_GE(bare, QFontMetrics(WidgetOf(edit)->font()).height() + 2);
    EXPECT_LE(bare, QFontMetrics(WidgetOf(edit)->font()).height() + 4);
    // Set on the form and not on the edit box: the box has to take over its parent's font and then
    // grow to fit it.
    window.form->Font().SetHeight(-22);
    EXPECT_GT(edit->Height(), bare + 8);
}

TEST_F(KeyboardTest, ColourAndChangeNotification) {
    edit->SetColor(clSkyBlue);
    EXPECT_EQ(Box()->palette().color(QPalette::Base), QColor(166, 202, 240));
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    Key(Qt::Key_Q);
    edit->SetText(u"new");
    // One notification for the typed key and one for SetText: changes made by the program count as
    // well as those made by the user.
    EXPECT_EQ(changes, 2);
}

// MaxLength 0 leaves the box unlimited (Qt's own default would cut at 32,767); a limit the
// program sets stops typing there.
TEST_F(KeyboardTest, MaxLengthZeroHoldsAnyLengthAndALimitStopsTyping) {
    ASSERT_EQ(edit->MaxLength(), 0);
    // Longer than 32,767, so a limit left at Qt's default would cut the text. The key typed
    // afterwards shows that typing is not limited either.
    const UnicodeString longText(40000, u'q');
    edit->SetText(longText);
    EXPECT_EQ(edit->Text(), longText);
    Key(Qt::Key_End);
    Key(Qt::Key_Q);
    EXPECT_EQ(edit->Text().size(), longText.size() + 1);

    edit->SetText(u"");
    edit->SetMaxLength(3);
    // Two presses more than the limit allows; the surplus is dropped and "qqq" remains. Setting
    // the limit back to 0 then lets typing go on.
    for (int i = 0; i < 5; ++i) Key(Qt::Key_Q);
    EXPECT_EQ(Utf8(edit->Text()), "qqq");
    edit->SetMaxLength(0);
    Key(Qt::Key_Q);
    EXPECT_EQ(Utf8(edit->Text()), "qqqq");
}

TEST(KeyState, ModifiersAndMessageBeep) {
    Window window;
    auto* probe = window.Add<Probe>(0, 0, 50, 50);
    int16_t ctrlDuringKey = 0;
    // The state is read inside the handler, while Ctrl is still down; after keyClick returns, the
    // key has been released. GetKeyState reports a held key by setting the top bit, which makes
    // the 16-bit result negative.
    probe->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ctrlDuringKey = GetKeyState(VK_CONTROL); };
    QTest::keyClick(WidgetOf(probe), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_LT(ctrlDuringKey, 0);

    // Compared as a difference, because the count is not tied to this test and may already be
    // above zero.
    const int before = BeepCount();
    EXPECT_TRUE(MessageBeep(MB_OK));
    EXPECT_EQ(BeepCount(), before + 1);
}

}  // namespace
}  // namespace quoril
