// The clipboard commands and the focus messages, sent as window messages.
#include "ControlHarness.h"

#include "platform/Caret.h"
#include "platform/Clipboard.h"
#include "platform/Exceptions.h"

namespace quoril {
namespace {

using namespace testing_support;

// Each test gets its own control and its own event log. The simulated clipboard failure lives
// outside the fixture, so TearDown lifts it even when a test stops early at a failed ASSERT;
// otherwise it would carry over into the next test.
class Messages : public ::testing::Test {
protected:
    void SetUp() override { host.Record(); }
    void TearDown() override { SetClipboardFailureForTesting(std::nullopt); }
    int Changes() const { return static_cast<int>(std::count(host.log.begin(), host.log.end(), "change")); }

    // Declared before host so that it is constructed first and destroyed last: the widths are in
    // place for as long as the control exists.
    TextWidths widths;
    Host host;
};

TEST_F(Messages, CommandsAndTheirNotifications) {
    struct Case {
        const char* name;
        const char* tagsBefore;
        uint32_t msg;
        const char* clipboardBefore;  // null: no text on the clipboard
        const char* tagsAfter;
        const char* clipboardAfter;   // null: no text on the clipboard
        int changes;
    };
    // A paste joins the existing tags and the clipboard text with the delimiter and parses the
    // whole again. So "a" plus the empty text becomes "a,", which reads as two tags, while an
    // empty list plus the empty text stays empty yet still reports one change.
    const Case cases[] = {
        {"copy", "a,\"b c\"", WM_COPY, "old", "a|b c", "a,\"b c\"", 0},
        {"copy of nothing", "", WM_COPY, "old", "", "", 0},
        {"cut", "a,\"b c\"", WM_CUT, "old", "", "a,\"b c\"", 1},
        {"cut of nothing", "", WM_CUT, "old", "", "", 0},
        {"clear", "a,b", WM_CLEAR, "old", "", "old", 1},
        {"clear of nothing", "", WM_CLEAR, "old", "", "old", 0},
        {"paste into nothing", "", WM_PASTE, "red car,blue", "red|car|blue", "red car,blue", 1},
        {"paste appends", "a,b", WM_PASTE, "x,y", "a|b|x|y", "x,y", 1},
        {"paste of the empty text adds an empty tag", "a", WM_PASTE, "", "a|", "", 1},
        {"paste of the empty text into nothing", "", WM_PASTE, "", "", "", 1},
        {"paste ignores duplicates", "a,b", WM_PASTE, "a,A", "a|b|a|A", "a,A", 1},
        {"paste applies no editor rules", "", WM_PASTE, "\" lead\",\"x;y\"", " lead|x;y", "\" lead\",\"x;y\"", 1},
        {"paste re-parses the existing tags", "\"a b\",\"\"\"q\"", WM_PASTE, "z", "a b|\"q|z", "z", 1},
        {"paste without text", "a", WM_PASTE, nullptr, "a", nullptr, 0},
    };
    // All rows share one control, so each sets both the tags and the clipboard, and the log is
    // cleared only after that: what it then holds comes from the message alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.SetTags(c.tagsBefore);
        if (c.clipboardBefore)
            Clipboard()->SetAsText(FromUtf8(c.clipboardBefore));
        else
            Clipboard()->Clear();
        host.log.clear();
        host.q->Perform(c.msg, 0, 0);
        EXPECT_EQ(TagsOf(*host.q), c.tagsAfter);
        // Checked apart from the text, because a clipboard holding the empty text and one holding
        // no text are different outcomes: copying an empty list must leave the former.
        EXPECT_EQ(Clipboard()->HasFormat(CF_TEXT), c.clipboardAfter != nullptr);
        if (c.clipboardAfter) {
            EXPECT_EQ(Utf8(Clipboard()->AsText()), c.clipboardAfter);
        }
        // Compares the whole log, so an event of another kind fails the row as well as a wrong
        // number of changes.
        EXPECT_EQ(host.log, Log(static_cast<size_t>(c.changes), "change"));
    }
}

// Tags set from a list with another delimiter bring that delimiter along: a paste joins the
// existing tags and the clipboard text with it, so that the last tag and the first pasted item
// stay apart (joined with a comma they merged into one tag "b,x,y").
TEST_F(Messages, PasteJoinsWithTheListsOwnDelimiter) {
    TStringList source;
    source.SetDelimiter(u';');
    source.Add(u"a");
    source.Add(u"b");
    host.q->SetTags(&source);
    Clipboard()->SetAsText(u"x;y");
    host.log.clear();
    host.q->Perform(WM_PASTE, 0, 0);
    EXPECT_EQ(TagsOf(*host.q), "a|b|x|y");
    EXPECT_EQ(host.log, Log{"change"});
}

TEST_F(Messages, CutThenPasteGivesBackTheSameTags) {
    const char* lists[] = {"red,green", "\"dark blue\",\"x,y\",\"say \"\"hi\"\"\"", "a,,b", "\"\"", ","};
    for (const char* text : lists) {
        SCOPED_TRACE(text);
        host.SetTags(text);
        TStringList original;
        original.Assign(host.q->Tags());
        host.q->Perform(WM_CUT, 0, 0);
        ASSERT_EQ(host.q->Tags()->Count(), 0);
        host.q->Perform(WM_PASTE, 0, 0);
        // Count first, then item by item: the loop indexes both lists, and a joined string could
        // not tell an empty list from a list of one empty tag.
        ASSERT_EQ(host.q->Tags()->Count(), original.Count());
        for (int i = 0; i < original.Count(); ++i) EXPECT_EQ(host.q->Tags()->Strings(i), original.Strings(i)) << i;
    }
}

TEST_F(Messages, ClipboardCommandsLeaveAnOpenEditorOpen) {
    host.SetTags("a");
    host.q->SetFocus();
    QTest::keyClick(host.Widget(), Qt::Key_End);
    QTest::keyClicks(host.Editor(), "typing");
    host.log.clear();
    Clipboard()->SetAsText(u"x");
    host.q->Perform(WM_PASTE, 0, 0);
    EXPECT_EQ(TagsOf(*host.q), "a|x");
    EXPECT_TRUE(host.q->InlineEditor()->Visible());
    // The unfinished text neither becomes a tag nor gets lost when the paste changes the list
    // under the editor.
    EXPECT_EQ(Utf8(host.q->InlineEditor()->Text()), "typing");
    EXPECT_EQ(host.log, (Log{"change"}));
}

// For a cut the order matters: the text has to reach the clipboard before the tags are cleared, or
// a busy clipboard would cost the user the list.
TEST_F(Messages, AFailingClipboardLeavesTheListUnchanged) {
    for (const uint32_t msg : {WM_CUT, WM_COPY, WM_PASTE}) {
        SCOPED_TRACE(msg);
        host.SetTags("a,b");
        host.log.clear();
        SetClipboardFailureForTesting(u"busy");
        try {
            host.q->Perform(msg, 0, 0);
            // Reached only if Perform returns normally; the exception has to pass through it to
            // the caller.
            ADD_FAILURE() << "no error";
        } catch (const EClipboardException& e) {
            EXPECT_EQ(Utf8(e.Message()), "Cannot open clipboard: busy");
        }
        SetClipboardFailureForTesting(std::nullopt);
        EXPECT_EQ(TagsOf(*host.q), "a|b");
        EXPECT_TRUE(host.log.empty());
    }
}

TEST_F(Messages, FocusMessagesRepaint) {
    host.FocusElsewhere();
    for (const uint32_t msg : {WM_SETFOCUS, WM_KILLFOCUS, WM_SIZE}) {
        SCOPED_TRACE(msg);
        const int paints = host.q->paints;
        host.q->Perform(msg, 0, 0);
        // Repaints may be queued and merged, so events are processed before counting, and the
        // count only has to grow.
        Pump();
        EXPECT_GT(host.q->paints, paints);
    }
}

TEST_F(Messages, KillFocusEndsADragWithoutAMove) {
    host.SetTags("a,b,c");
    QWidget* w = host.Widget();
    QTest::mousePress(w, Qt::LeftButton, {}, {15, 20});
    QTest::mouseMove(w, {16, 20});
    // The box of "a" spans 8..44 and that of "c" ends at 132, so a drop here would move "a" behind
    // "c".
    QTest::mouseMove(w, {200, 20});
    ASSERT_TRUE(host.q->Dragging());
    ASSERT_TRUE(GetCaretState().exists);
    host.log.clear();
    host.q->Perform(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(host.q->Dragging());
    EXPECT_FALSE(GetCaretState().exists);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    // The button comes up after the drag has ended, and this late release must neither drop the
    // tag nor count as a click.
    QTest::mouseRelease(w, Qt::LeftButton, {}, {200, 20});
    EXPECT_EQ(TagsOf(*host.q), "a|b|c");
    EXPECT_TRUE(host.log.empty());

    // Without a drag the application's cursor is left as it is.
    Screen->SetCursor(crHourGlass);
    host.q->Perform(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
}

TEST_F(Messages, ResizeLaysOutForTheNewWidth) {
    host.SetTags("aaaa,bbbb,cccc,dddd,eeee");
    ASSERT_EQ(host.q->LastLayout().Tops.back(), 48);
    host.q->SetBounds(0, 16, 390, 89);  // 5 boxes of 66 fit: 8 + 5 x 74 = 378
    EXPECT_EQ(host.q->LastLayout().Tops, (std::vector<int32_t>{8, 8, 8, 8, 8}));
    // After the fifth box the next free position is 378, which leaves only 12 of the 390 pixels.
    EXPECT_EQ(host.q->LastLayout().EditPos.X, 8);  // the editor took the second row
}

}  // namespace
}  // namespace quoril
