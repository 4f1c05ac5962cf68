// Typing tags through real key events: the input options, Enter, Backspace and Escape in the
// inline editor, the control's own keys, focus leaving the editor, and the order of events.
#include "ControlHarness.h"

#include "platform/Clipboard.h"
#include "platform/Exceptions.h"
#include "platform/Input.h"

namespace quoril {
namespace {

using namespace testing_support;

/// Sends each key to whatever widget has the focus, as a user typing would.
/// '\n' is Enter, '\b' Backspace, '\x1b' Escape; every other character is typed as itself.
void Type(const std::string& keys) {
    for (char c : keys) {
        // The focus is looked up again for each key because a key can move it: the first letter
        // typed at the control opens the editor, and the next one has to go there.
        QWidget* target = QApplication::focusWidget();
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_NE(target, nullptr) << "no focus before '" << c << "'";
        switch (c) {
            case '\n': QTest::keyClick(target, Qt::Key_Return); break;
            case '\b': QTest::keyClick(target, Qt::Key_Backspace); break;
            case '\x1b': QTest::keyClick(target, Qt::Key_Escape); break;
            default: QTest::keyClick(target, c); break;
        }
    }
}

struct Options {
    bool space = true, comma = true, semicolon = true, trim = true, noLeadingSpace = true, duplicates = false;
    void ApplyTo(TQuoril& q) const {
        q.SetSpaceAccepts(space);
        q.SetCommaAccepts(comma);
        q.SetSemicolonAccepts(semicolon);
        q.SetTrimInput(trim);
        q.SetNoLeadingSpaceInput(noLeadingSpace);
        q.SetAllowDuplicates(duplicates);
    }
};

// Each test gets its host from Start and keeps it in a local, so the host is destroyed before
// widths takes its measuring hook away. Tests then send keys either through Type, which follows
// the focus, or straight to a chosen widget, and compare tags, editor text, beeps and the event
// log.
class Keyboard : public ::testing::Test {
protected:
    /// A control focused with its editor hidden, holding tags.
    std::unique_ptr<Host> Start(const char* tags = "", Options options = {}) {
        auto host = std::make_unique<Host>();
        host->SetTags(tags);
        options.ApplyTo(*host->q);
        host->q->SetFocus();
        Pump();
        EXPECT_TRUE(host->q->Focused());
        // Recording starts last, so the log is empty although tags were already set; otherwise
        // each log would begin with a "change" from the set-up.
        host->Record();
        return host;
    }
    TextWidths widths;
};

TEST_F(Keyboard, TypingFollowsTheInputOptions) {
    struct Case {
        const char* name;
        const char* tagsBefore;
        Options options;
        const char* keys;
        const char* tagsAfter;
        const char* editorText;
        int beeps;
    };
    // Keys run left to right from a closed editor. For "a,;b" the comma accepts a, the semicolon
    // finds an empty editor and beeps once, and b stays as typed text. For "  red car \n" with
    // space off, the two leading blanks are dropped on entry, the inner one is text, and the last
    // is trimmed on Enter. A leading blank beeps only when it is let through and then tries to end
    // an empty tag.
    const Case cases[] = {
        {"leading blank dropped silently", "", {}, " ", "", "", 0},
        {"leading blank refused when allowed", "", {.noLeadingSpace = false}, " ", "", "", 1},
        {"blank ends a tag", "", {}, "red car", "red", "car", 0},
        {"blank kept inside, ends trimmed", "", {.space = false}, "  red car \n", "red car", "", 0},
        {"no trimming keeps the trailing blank", "", {.space = false, .trim = false}, "abc \n", "abc ", "", 0},
        {"comma ends a tag", "", {}, "a,b\n", "a|b", "", 0},
        {"comma as text", "", {.comma = false}, "a,b\n", "a,b", "", 0},
        {"semicolon ends a tag", "", {}, "a;b\n", "a|b", "", 0},
        {"semicolon as text", "", {.semicolon = false}, "a;b\n", "a;b", "", 0},
        {"duplicate ignoring case refused", "Foo", {}, "foo\n", "Foo", "", 1},
        {"duplicate allowed", "Foo", {.duplicates = true}, "foo\n", "Foo|foo", "", 0},
        {"enter in the empty editor", "", {}, "\n", "", "", 1},
        {"blanks only, trimmed to nothing", "", {.space = false, .noLeadingSpace = false}, "   \n", "", "", 1},
        {"backspace in the empty editor removes the last tag", "a,b", {}, "\b", "a", "", 0},
        {"backspace twice removes two", "a,b", {}, "\b\b", "", "", 0},
        {"backspace with no tags", "", {}, "\b", "", "", 0},
        {"backspace inside typed text deletes a character", "a,b", {}, "xy\b\n", "a|b|x", "", 0},
        {"a delimiter in the empty editor beeps", "", {}, "a,;b", "a", "b", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each row keeps tags, options and editor text from leaking into the next
        // one.
        auto host = Start(c.tagsBefore, c.options);
        // BeepCount keeps running across rows and tests, so only the difference from this point
        // counts.
        const int beeps = BeepCount();
        Type(c.keys);
        EXPECT_EQ(TagsOf(*host->q), c.tagsAfter);
        EXPECT_EQ(Utf8(host->q->InlineEditor()->Text()), c.editorText);
        EXPECT_EQ(BeepCount() - beeps, c.beeps);
        // Holds for every row, accepted or refused: after a tag is taken the editor is open and
        // focused again, ready for the next one.
        EXPECT_TRUE(host->q->InlineEditor()->Visible());
        EXPECT_TRUE(host->q->InlineEditor()->Focused());
    }
}

TEST_F(Keyboard, AcceptingRaisesChangeThenAdded) {
    auto host = Start("a");
    Type("bc\n");
    // The list has already changed when OnTagAdded runs, so OnChange comes first. The "a" from
    // Start is not logged.
    EXPECT_EQ(host->log, (Log{"change", "added"}));
    EXPECT_EQ(TagsOf(*host->q), "a|bc");
    // The editor reopened after the new tag.
    EXPECT_EQ(host->q->InlineEditor()->Left(), host->q->LastLayout().EditPos.X);
}

TEST_F(Keyboard, BackspaceRemovesWithTheEditorAsSender) {
    auto host = Start("a,b");
    Type("\b");
    // The sender tells the origin: a tag removed by Backspace reports the inline editor, not the
    // control, so a handler must not assume that the sender is the control.
    EXPECT_EQ(host->log, (Log{"change", "removed(editor)"}));
    // Lets queued events run before the editor's place is compared with the layout that has one
    // tag fewer.
    Pump();
    EXPECT_EQ(host->q->InlineEditor()->Left(), host->q->LastLayout().EditPos.X);
}

TEST_F(Keyboard, EscapeDiscardsAndGivesTheControlTheFocus) {
    auto host = Start("a");
    Type("abc\x1b");
    EXPECT_EQ(TagsOf(*host->q), "a");
    // The focus leaves the editor here too, but Escape must not accept the text as an ordinary
    // loss of focus does.
    EXPECT_TRUE(host->log.empty());
    EXPECT_FALSE(host->q->InlineEditor()->Visible());
    EXPECT_TRUE(host->q->InlineEditor()->Text().empty());
    EXPECT_TRUE(host->q->Focused());
}

TEST_F(Keyboard, KeysIntoTheFocusedControlOpenTheEditor) {
    struct Case {
        const char* name;
        const char* keys;
        const char* tagsAfter;
        const char* editorText;
        bool editorOpen;
        int beeps;
    };
    // The key that opens the editor is also carried out there. Enter therefore meets an empty
    // editor and beeps, Backspace removes b, and Escape closes the editor at once, which leaves it
    // looking as if nothing had happened.
    const Case cases[] = {
        {"a letter opens the editor holding it", "x", "a|b", "x", true, 0},
        {"enter opens the editor and beeps", "\n", "a|b", "", true, 1},
        {"backspace opens the editor and removes the last tag", "\b", "a", "", true, 0},
        {"escape opens the editor and closes it again", "\x1b", "a|b", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = Start("a,b");
        const int beeps = BeepCount();
        Type(c.keys);
        EXPECT_EQ(TagsOf(*host->q), c.tagsAfter);
        EXPECT_EQ(Utf8(host->q->InlineEditor()->Text()), c.editorText);
        EXPECT_EQ(host->q->InlineEditor()->Visible(), c.editorOpen);
        // Either the control or its editor has the focus, in step with whether the editor is open.
        EXPECT_EQ(host->q->Focused(), !c.editorOpen);
        EXPECT_EQ(BeepCount() - beeps, c.beeps);
    }
}

TEST_F(Keyboard, EndOpensTheEditorEmptyAtItsPlace) {
    auto host = Start("a,b");
    // Text planted in the hidden editor shows that opening with End clears what was there before.
    host->q->InlineEditor()->SetText(u"stale");
    QTest::keyClick(host->Widget(), Qt::Key_End);
    TEdit* editor = host->q->InlineEditor();
    const auto g = host->q->LastLayout();
    EXPECT_TRUE(editor->Visible());
    EXPECT_TRUE(editor->Focused());
    EXPECT_TRUE(editor->Text().empty());
    EXPECT_EQ(editor->Left(), g.EditPos.X);
    EXPECT_EQ(editor->Top(), g.EditPos.Y);
    // The editor runs from its place to the client's right edge less 8, the default Spacing. With
    // EditPos.X at 96 in a client 280 wide, that would be 280 - 96 - 8 = 176.
    EXPECT_EQ(editor->Width(), host->q->ClientWidth() - g.EditPos.X - 8);
    EXPECT_EQ(editor->Color(), clWindow);
    EXPECT_TRUE(host->log.empty());
}

TEST_F(Keyboard, EditorTakesTheEditorColourWhenShown) {
    auto host = Start();
    // The setter only stores the colour, so it is set before the editor opens and must be picked
    // up on opening.
    host->q->SetEditorColor(clRed);
    QTest::keyClick(host->Widget(), Qt::Key_End);
    EXPECT_EQ(host->q->InlineEditor()->Color(), clRed);
}

TEST_F(Keyboard, FocusLeavingTheEditor) {
    struct Case {
        const char* name;
        Options options;
        const char* keys;
        const char* tagsAfter;
        Log log;
        bool editorVisible;
        const char* editorText;
        int beeps;
    };
    // Refusal keeps the editor open, but what it holds differs: "A" matches "a" regardless of case
    // and stays to be corrected, while three blanks have already been trimmed to nothing. An
    // editor that was empty from the start closes without a beep, although Enter in it would beep.
    const Case cases[] = {
        {"typed text is accepted", {}, "abc", "a|abc", {"change", "added"}, false, "", 0},
        {"a duplicate stays in the editor", {}, "A", "a", {}, true, "A", 1},
        {"blanks are trimmed away and refused",
         {.space = false, .noLeadingSpace = false}, "   ", "a", {}, true, "", 1},
        {"an empty editor just closes", {}, "", "a", {}, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = Start("a", c.options);
        // End opens the editor first, so the row without keys also starts from an open, empty
        // editor.
        QTest::keyClick(host->Widget(), Qt::Key_End);
        Type(c.keys);
        // Taken after typing, so only beeps caused by the loss of focus are counted.
        const int beeps = BeepCount();
        host->FocusElsewhere();
        EXPECT_EQ(TagsOf(*host->q), c.tagsAfter);
        EXPECT_EQ(host->log, c.log);
        EXPECT_EQ(host->q->InlineEditor()->Visible(), c.editorVisible);
        EXPECT_EQ(Utf8(host->q->InlineEditor()->Text()), c.editorText);
        EXPECT_EQ(BeepCount() - beeps, c.beeps);
    }
}

TEST_F(Keyboard, EditorLeftOpenReopensEmpty) {
    auto host = Start("a");
    QTest::keyClick(host->Widget(), Qt::Key_End);
    // A duplicate of the existing tag, so losing the focus refuses it and leaves the editor open
    // with its text.
    Type("a");
    host->FocusElsewhere();
    ASSERT_TRUE(host->q->InlineEditor()->Visible());
    host->q->SetFocus();
    // Sent to the control itself, not to the editor: opening again must drop the refused "a" even
    // though the editor never closed.
    QTest::keyClick(host->Widget(), Qt::Key_End);
    EXPECT_TRUE(host->q->InlineEditor()->Text().empty());
    EXPECT_TRUE(host->q->InlineEditor()->Focused());
}

TEST_F(Keyboard, ControlKeysReachTheClipboardCommands) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* tagsAfter;
        const char* clipboardAfter;
        int changes;
    };
    // The list starts as two tags, the second with a blank inside, so copying puts quotes round
    // it. Pasting "x,y" appends two tags but makes one change. Delete empties the list without
    // touching the clipboard, whereas cutting replaces its text.
    const Case cases[] = {
        {"Delete clears", Qt::Key_Delete, Qt::NoModifier, "", "x,y", 1},
        {"Shift+Delete clears", Qt::Key_Delete, Qt::ShiftModifier, "", "x,y", 1},
        {"Insert pastes", Qt::Key_Insert, Qt::NoModifier, "a|b c|x|y", "x,y", 1},
        {"Shift+Insert pastes", Qt::Key_Insert, Qt::ShiftModifier, "a|b c|x|y", "x,y", 1},
        {"Ctrl+Insert pastes", Qt::Key_Insert, Qt::ControlModifier, "a|b c|x|y", "x,y", 1},
        {"Ctrl+V pastes", Qt::Key_V, Qt::ControlModifier, "a|b c|x|y", "x,y", 1},
        {"Ctrl+C copies", Qt::Key_C, Qt::ControlModifier, "a|b c", "a,\"b c\"", 0},
        {"Ctrl+X cuts", Qt::Key_X, Qt::ControlModifier, "", "a,\"b c\"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = Start("a,\"b c\"");
        // Set again for each row because copying and cutting overwrite it.
        Clipboard()->SetAsText(u"x,y");
        QTest::keyClick(host->Widget(), c.key, c.modifiers);
        EXPECT_EQ(TagsOf(*host->q), c.tagsAfter);
        EXPECT_EQ(Utf8(Clipboard()->AsText()), c.clipboardAfter);
        // Builds a log of that many "change" entries, so it also shows that pasting raises no
        // "added" and clearing no "removed".
        EXPECT_EQ(host->log, Log(static_cast<size_t>(c.changes), "change"));
        // These keys are commands of the control and, unlike typed characters, do not open the
        // editor.
        EXPECT_FALSE(host->q->InlineEditor()->Visible());
    }
}

TEST_F(Keyboard, ClipboardKeysInTheEditorLeaveTheListAlone) {
    auto host = Start("a,b");
    Clipboard()->SetAsText(u"x,y");
    QTest::keyClick(host->Widget(), Qt::Key_End);
    // The first element spells out std::pair so that the list's type can be deduced; the bare
    // braces after it convert to that type. The four keys run one after another in the same
    // editor.
    for (auto [key, modifiers] : {std::pair{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier},
                                  {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_X, Qt::ControlModifier}}) {
        QTest::keyClick(host->Editor(), key, modifiers);
        EXPECT_EQ(TagsOf(*host->q), "a|b");
    }
    EXPECT_TRUE(host->log.empty());
}

// A key goes to the window that has the focus and no further: a chord the open editor does
// nothing with must not travel on to the control and run the control's own keys there (paste,
// clear, cut, reopening the editor). Each chord must leave what a lone edit box leaves.
TEST_F(Keyboard, ChordsTheOpenEditorIgnoresStayInTheEditor) {
    struct Chord {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Several of these would show at once if they reached the control: Insert would paste and give
    // a|b|x|y, and End would reopen the editor and wipe the typed "abc".
    const Chord chords[] = {
        {"Ctrl+Shift+X", Qt::Key_X, ctrlShift},          {"Insert", Qt::Key_Insert, Qt::NoModifier},
        {"Alt+Insert", Qt::Key_Insert, Qt::AltModifier}, {"Ctrl+Shift+V", Qt::Key_V, ctrlShift},
        {"Alt+Delete", Qt::Key_Delete, Qt::AltModifier}, {"Ctrl+Shift+Delete", Qt::Key_Delete, ctrlShift},
        {"Ctrl+Shift+C", Qt::Key_C, ctrlShift},          {"Ctrl+G", Qt::Key_G, Qt::ControlModifier},
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier},      {"Ctrl+R", Qt::Key_R, Qt::ControlModifier},
        {"Ctrl+T", Qt::Key_T, Qt::ControlModifier},      {"Ctrl+]", Qt::Key_BracketRight, Qt::ControlModifier},
        {"Alt+End", Qt::Key_End, Qt::AltModifier},       {"End", Qt::Key_End, Qt::NoModifier},
        {"F2", Qt::Key_F2, Qt::NoModifier},              {"Ctrl+Shift+Insert", Qt::Key_Insert, ctrlShift},
    };
    for (const Chord& chord : chords) {
        SCOPED_TRACE(chord.name);
        auto host = Start("a,b");
        // What a lone edit box makes of the chord.
        host->FocusElsewhere();
        Clipboard()->SetAsText(u"x,y");
        Type("abc");
        QTest::keyClick(WidgetOf(host->other), chord.key, chord.modifiers);
        // Both results are kept now, because the clipboard is set afresh for the second half. They
        // are the yardstick, so the test need not know what each chord does in an edit box.
        const std::string loneText = Utf8(host->other->Text());
        const std::string loneClipboard = Utf8(Clipboard()->AsText());

        host->q->SetFocus();
        // The lone box may have changed the clipboard, so both halves must start from the same
        // text.
        Clipboard()->SetAsText(u"x,y");
        // The first letter goes to the control and opens the editor, which receives the other two.
        Type("abc");
        ASSERT_TRUE(host->q->InlineEditor()->Focused());
        QTest::keyClick(host->Editor(), chord.key, chord.modifiers);
        EXPECT_EQ(TagsOf(*host->q), "a|b");
        // The streamed front() is evaluated only when the check fails, and then the log has an
        // entry.
        EXPECT_TRUE(host->log.empty()) << host->log.front();
        EXPECT_EQ(Utf8(Clipboard()->AsText()), loneClipboard);
        EXPECT_EQ(Utf8(host->q->InlineEditor()->Text()), loneText);
        EXPECT_TRUE(host->q->InlineEditor()->Focused());
    }
}

// The inline editor has no length limit: a long text pasted into it becomes one whole tag.
TEST_F(Keyboard, AHundredThousandCharacterPasteIntoTheEditorIsAcceptedWhole) {
    auto host = Start("a");
    // Well above 32767, the default length limit of a Qt line edit, and free of delimiters, so
    // nothing can split it.
    const UnicodeString text(100000, u'x');
    Clipboard()->SetAsText(text);
    QTest::keyClick(host->Widget(), Qt::Key_End);
    QTest::keyClick(host->Editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(host->q->InlineEditor()->Text().size(), text.size());
    Type("\n");
    // Stops before Strings(1) is read if the tag was not added.
    ASSERT_EQ(host->q->Tags()->Count(), 2);
    EXPECT_EQ(host->q->Tags()->Strings(1), text);
    EXPECT_EQ(host->log, (Log{"change", "added"}));
}

TEST_F(Keyboard, AcceptOnAHiddenEditorFailsTheAssertion) {
    auto host = Start("a");
    TEdit* editor = host->q->InlineEditor();
    ASSERT_FALSE(editor->Visible());
    editor->SetText(u"abc");
    try {
        // Perform hands the message straight to the editor, without focus or Qt's event queue, so
        // the exception comes back to this test and not to the error box.
        editor->Perform(WM_CHAR, u'\r', 0);
        // Reached only when Perform returns normally.
        ADD_FAILURE() << "no assertion failure";
    } catch (const EAssertionFailed& e) {
        // The whole message is compared, line number included, so a control that reports another
        // line fails here.
        EXPECT_EQ(Utf8(e.Message()), "Assertion failure (Quoril, line 370)");
    }
    EXPECT_EQ(TagsOf(*host->q), "a");
    EXPECT_TRUE(host->log.empty());
}

TEST_F(Keyboard, AnErrorEscapingAKeyGoesToTheErrorBox) {
    auto host = Start("a,b");
    // Without this, the host's destructor would fail the test because of the recorded box.
    host->expectBoxes = true;
    SetClipboardFailureForTesting(u"held by another program");
    QTest::keyClick(host->Widget(), Qt::Key_X, Qt::ControlModifier);
    // Lifted right after the key and before the ASSERT, which may leave the test early; the
    // setting is global and would otherwise affect later tests.
    SetClipboardFailureForTesting(std::nullopt);
    ASSERT_EQ(host->boxes.size(), 1u);
    // Searches for the message instead of comparing the whole text, so the box may say more around
    // it.
    EXPECT_NE(host->boxes[0].find("Cannot open clipboard: held by another program"), std::string::npos)
        << host->boxes[0];
    // Cutting must not clear the list when the copy fails, or the tags would be lost from both
    // places.
    EXPECT_EQ(TagsOf(*host->q), "a|b");
    EXPECT_TRUE(host->log.empty());
}

}  // namespace
}  // namespace quoril
