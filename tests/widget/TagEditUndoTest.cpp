// Undo and redo as a Qt program and its user meet them: every kind of user change taken back and
// done again to the exact list, with the signals the change itself raises; the editor's typing
// first; the program's changes clearing the history; the availability signals; read-only; and
// the keys reaching the widget before the window's shortcuts.
#include "widget/TagEditField.h"

#include <QAction>
#include <QShortcut>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace tagedit_testing;

TEST(TagEditUndo, EveryKindOfChangeIsUndoneAndRedone) {
    struct Case {
        const char* name;
        std::function<void(Field&)> change;  // from the empty editor, tags a, b, c
        const char* changed;
        Log undoLog;  // the signals of the undo, then of the redo
        Log redoLog;
    };
    const Case cases[] = {
        {"a typed tag", [](Field& f) { f.Type("d\r"); }, "a,b,c,d", {"removed d", "edited", "changed a,b,c"},
         {"added d", "edited", "changed a,b,c,d"}},
        {"a tag ended by a delimiter", [](Field& f) { f.Type("d,"); }, "a,b,c,d", {"removed d", "edited", "changed a,b,c"},
         {"added d", "edited", "changed a,b,c,d"}},
        {"Backspace in the empty editor", [](Field& f) { f.Key(Qt::Key_Backspace); }, "a,b",
         {"added c", "edited", "changed a,b,c"}, {"removed c", "edited", "changed a,b"}},
        {"the remove mark", [](Field& f) { f.Click(f.RemoveMark(1), Qt::LeftButton); }, "a,c",
         {"added b", "edited", "changed a,b,c"}, {"removed b", "edited", "changed a,c"}},
        {"the tag's menu", [](Field& f) {
             f.Click(f.Body(0), Qt::RightButton);
             ASSERT_TRUE(Field::Choose("Delete tag \"a\""));
         },
         "b,c", {"added a", "edited", "changed a,b,c"}, {"removed a", "edited", "changed b,c"}},
        {"a drag", [](Field& f) { f.Drag(2, 0); }, "c,a,b", {"moved 0>2", "edited", "changed a,b,c"},
         {"moved 2>0", "edited", "changed c,a,b"}},
        {"a paste", [](Field& f) {
             QApplication::clipboard()->setText("x,y");
             f.Key(Qt::ControlModifier | Qt::Key_V);
         },
         "a,b,c,x,y", {"removed x", "removed y", "edited", "changed a,b,c"},
         {"added x", "added y", "edited", "changed a,b,c,x,y"}},
        {"a cut of every tag", [](Field& f) { f.Key(Qt::ControlModifier | Qt::Key_X); }, "",
         {"added a", "added b", "added c", "edited", "changed a,b,c"},
         {"removed a", "removed b", "removed c", "edited", "changed "}},
        {"Ctrl+A and Delete clearing the list", [](Field& f) { f.Keys({Qt::CTRL | Qt::Key_A, Qt::Key_Delete}); }, "",
         {"added a", "added b", "added c", "edited", "changed a,b,c"},
         {"removed a", "removed b", "removed c", "edited", "changed "}},
        {"selected tags deleted", [](Field& f) {
             f.edit->setSelectedIndexes({0, 2});
             f.Key(Qt::Key_Delete);
         },
         "b", {"removed b", "added a", "added b", "added c", "edited", "changed a,b,c"},
         {"removed a", "removed b", "removed c", "added b", "edited", "changed b"}},
        {"selected tags cut by the slot", [](Field& f) {
             f.edit->setSelectedIndexes({1, 2});
             f.edit->cut();
         },
         "a", {"added b", "added c", "edited", "changed a,b,c"}, {"removed b", "removed c", "edited", "changed a"}},
        {"selected tags dragged together", [](Field& f) {
             f.edit->setSelectedIndexes({1, 2});
             f.Drag(1, 0);
         },
         // Taken back and made again as one change of the list: told as the smaller part moved.
         "b,c,a", {"moved 2>0", "edited", "changed a,b,c"}, {"moved 0>2", "edited", "changed b,c,a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f({"a", "b", "c"});
        f.Key(Qt::Key_End);
        QSignalSpy undoAvailable(f.edit, &TagEdit::undoAvailable), redoAvailable(f.edit, &TagEdit::redoAvailable);
        c.change(f);
        ASSERT_EQ(Text(f.edit->tags().join(u',')), c.changed);
        EXPECT_TRUE(f.edit->isUndoAvailable());
        EXPECT_FALSE(f.edit->isRedoAvailable());
        ASSERT_EQ(undoAvailable.count(), 1);
        EXPECT_EQ(undoAvailable.front().front(), true);

        f.Key(Qt::Key_Escape);  // the keys reach the field with the editor closed as well
        f.Listen();
        f.Key(Qt::ControlModifier | Qt::Key_Z);
        EXPECT_EQ(f.edit->tags(), (QStringList{"a", "b", "c"}));
        EXPECT_EQ(f.log, c.undoLog);
        EXPECT_FALSE(f.edit->isUndoAvailable());
        EXPECT_TRUE(f.edit->isRedoAvailable());
        EXPECT_EQ(undoAvailable.count(), 2);
        EXPECT_EQ(redoAvailable.count(), 1);

        f.log.clear();
        f.Key(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z);
        EXPECT_EQ(Text(f.edit->tags().join(u',')), c.changed);
        EXPECT_EQ(f.log, c.redoLog);
        EXPECT_TRUE(f.edit->isUndoAvailable());
        EXPECT_FALSE(f.edit->isRedoAvailable());

        // Ctrl+Y takes the same step as Ctrl+Shift+Z, after Ctrl+Z.
        f.Key(Qt::ControlModifier | Qt::Key_Z);
        f.Key(Qt::ControlModifier | Qt::Key_Y);
        EXPECT_EQ(Text(f.edit->tags().join(u',')), c.changed);
    }
}

// Each action is its own step, taken back in the reverse order.
TEST(TagEditUndo, StepsAreTakenBackOneByOne) {
    Field f({"a"});
    f.Key(Qt::Key_End);
    f.Type("b\rc\r");
    f.Click(f.RemoveMark(0), Qt::LeftButton);
    ASSERT_EQ(f.edit->tags(), (QStringList{"b", "c"}));
    const QStringList expected[] = {{"a", "b", "c"}, {"a", "b"}, {"a"}, {"a"}};
    for (const QStringList& tags : expected) {
        f.edit->undo();
        EXPECT_EQ(f.edit->tags(), tags);
    }
    f.edit->redo();
    f.edit->redo();
    EXPECT_EQ(f.edit->tags(), (QStringList{"a", "b", "c"}));
    f.Type("d\r");
    EXPECT_FALSE(f.edit->isRedoAvailable()) << "a new change drops what could be redone";
}

// While the editor holds typed text, Ctrl+Z takes back the typing first, as a line edit does;
// then the tags. Redo goes forward the same way.
TEST(TagEditUndo, TypingInTheEditorIsTakenBackFirst) {
    Field f({"a"});
    f.Key(Qt::Key_End);
    f.Type("b\rxy");
    const State typed = f.Read();
    ASSERT_EQ(Text(typed.editor), "open:xy");
    f.Key(Qt::ControlModifier | Qt::Key_Z);
    EXPECT_EQ(Text(f.Read().editor), "open:");
    EXPECT_EQ(f.edit->tags(), (QStringList{"a", "b"}));
    f.Key(Qt::ControlModifier | Qt::Key_Z);
    EXPECT_EQ(f.edit->tags(), QStringList{"a"});
    f.Key(Qt::ControlModifier | Qt::Key_Y);
    EXPECT_EQ(f.edit->tags(), (QStringList{"a", "b"})) << "the tag first, taken back last";
    EXPECT_EQ(Text(f.Read().editor), "open:");
    f.Key(Qt::ControlModifier | Qt::Key_Y);
    EXPECT_EQ(Text(f.Read().editor), "open:xy") << "then the typing";
    EXPECT_EQ(f.edit->tags(), (QStringList{"a", "b"}));
}

// A change the program makes clears the history, as QLineEdit::setText does; so does one made
// from a slot that answers the user's change.
TEST(TagEditUndo, TheProgramsChangesClearTheHistory) {
    struct Case {
        const char* name;
        std::function<void(TagEdit&)> change;
    };
    const Case cases[] = {
        {"setTags", [](TagEdit& e) { e.setTags({"p"}); }},
        {"addTag", [](TagEdit& e) { e.addTag("p"); }},
        {"insertTag", [](TagEdit& e) { e.insertTag(0, "p"); }},
        {"removeTag", [](TagEdit& e) { e.removeTag(0); }},
        {"moveTag", [](TagEdit& e) { e.moveTag(0, 1); }},
        {"clear", [](TagEdit& e) { e.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f({"a"});
        f.Key(Qt::Key_End);
        f.Type("b\rc\r");
        f.edit->undo();
        ASSERT_TRUE(f.edit->isUndoAvailable() && f.edit->isRedoAvailable());
        QSignalSpy undoAvailable(f.edit, &TagEdit::undoAvailable), redoAvailable(f.edit, &TagEdit::redoAvailable);
        c.change(*f.edit);
        EXPECT_FALSE(f.edit->isUndoAvailable());
        EXPECT_FALSE(f.edit->isRedoAvailable());
        EXPECT_EQ(undoAvailable.count(), 1);
        EXPECT_EQ(redoAvailable.count(), 1);
        const QStringList now = f.edit->tags();
        f.Key(Qt::ControlModifier | Qt::Key_Z);
        EXPECT_EQ(f.edit->tags(), now);
    }

    // A program that adds a tag of its own whenever the user adds one.
    Field f({"a"});
    QObject::connect(f.edit, &TagEdit::tagAdded, f.edit, [&f](const QString& tag) {
        if (!tag.startsWith(u'+')) f.edit->addTag("+" + tag);
    });
    f.Key(Qt::Key_End);
    f.Type("b\r");
    EXPECT_EQ(f.edit->tags(), (QStringList{"a", "b", "+b"}));
    EXPECT_FALSE(f.edit->isUndoAvailable());
}

// Read-only, nothing is undone or redone, and the history is there again afterwards.
TEST(TagEditUndo, ReadOnlyOffersNoUndo) {
    Field f({"a"});
    f.Key(Qt::Key_End);
    f.Type("b\r");
    QSignalSpy undoAvailable(f.edit, &TagEdit::undoAvailable);
    f.edit->setReadOnly(true);
    EXPECT_FALSE(f.edit->isUndoAvailable());
    ASSERT_EQ(undoAvailable.count(), 1);
    EXPECT_EQ(undoAvailable.front().front(), false);
    f.Key(Qt::ControlModifier | Qt::Key_Z);
    f.edit->undo();
    EXPECT_EQ(f.edit->tags(), (QStringList{"a", "b"}));
    f.edit->setReadOnly(false);
    EXPECT_TRUE(f.edit->isUndoAvailable());
    f.edit->undo();
    EXPECT_EQ(f.edit->tags(), QStringList{"a"});
}

// The window's own shortcuts for the same keys do not take them from the focused widget, whether
// its editor is open or closed, as a line edit keeps them.
TEST(TagEditUndo, TheKeysComeBeforeTheWindowsShortcuts) {
    for (const bool editorOpen : {true, false}) {
        SCOPED_TRACE(editorOpen ? "editor open" : "editor closed");
        Field f({"a"});
        int fired = 0;
        auto* action = new QAction(&f.window);
        action->setShortcuts({QKeySequence::Undo, QKeySequence::Redo, QKeySequence(Qt::ControlModifier | Qt::Key_Y)});
        f.window.addAction(action);
        QObject::connect(action, &QAction::triggered, [&fired] { ++fired; });
        f.Key(Qt::Key_End);
        f.Type("b\r");
        if (!editorOpen) f.Key(Qt::Key_Escape);
        QTest::keyClick(f.window.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(f.edit->tags(), QStringList{"a"});
        QTest::keyClick(f.window.windowHandle(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(f.edit->tags(), (QStringList{"a", "b"}));
        EXPECT_EQ(fired, 0);
    }
}

}  // namespace
