// Selecting tags as a Qt program and its user meet it: gesture sequences from a list to the list,
// the selection, the mark, the clipboard and the signals in order; the selection through the API
// and as the program's changes move it; removal asked for with confirmRemoval; the menus; the
// look; and what assistive technology reads.
#include "widget/TagEditField.h"

#include <QAccessible>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace tagedit_testing;

/// Runs steps on the field: "Shift+Left" and any other key sequence, "click 2", "shift-click 2",
/// "ctrl-click 2", "drag 2>0" (tag 2 dropped before tag 0), "type xy".
void Perform(Field& f, const std::vector<QString>& steps) {
    for (const QString& step : steps) {
        const QString what = step.section(u' ', 0, 0), arg = step.section(u' ', 1);
        if (what == "click") {
            f.Click(f.Body(arg.toInt()), Qt::LeftButton);
        } else if (what == "shift-click") {
            f.Click(f.Body(arg.toInt()), Qt::LeftButton, Qt::ShiftModifier);
        } else if (what == "ctrl-click") {
            f.Click(f.Body(arg.toInt()), Qt::LeftButton, Qt::ControlModifier);
        } else if (what == "drag") {
            f.Drag(arg.section(u'>', 0, 0).toInt(), arg.section(u'>', 1).toInt());
        } else if (what == "type") {
            f.Type(arg);
        } else {
            const QKeySequence key(step, QKeySequence::PortableText);
            ASSERT_EQ(key.count(), 1) << Text(step);
            f.Key(key[0]);
        }
    }
}

TEST(TagEditSelection, GestureSequences) {
    struct Case {
        const char* name;
        std::vector<QString> steps;  // from the empty editor, tags a, b, c, d
        const char* tags;
        QList<int> selected;
        int marked;
        const char* clipboard;  // "p,q" before the steps
        Log log;
    };
    const Case cases[] = {
        {"Shift+Left twice from the editor, then Delete", {"Shift+Left", "Shift+Left", "Delete"}, "a,b", {}, 1, "p,q",
         {"selection", "selection", "selection", "removed c", "removed d", "edited", "changed a,b"}},
        {"Shift+Right back towards the anchor narrows the range", {"Home", "Shift+Right", "Shift+Right", "Shift+Left"},
         "a,b,c,d", {0, 1}, 1, "p,q", {"selection", "selection", "selection"}},
        {"Shift+Right stops at the last tag", {"Left", "Shift+Right"}, "a,b,c,d", {3}, 3, "p,q", {"selection"}},
        {"Ctrl+clicks, then Ctrl+C copies just those", {"ctrl-click 0", "ctrl-click 2", "Ctrl+C"}, "a,b,c,d", {0, 2}, 2,
         "a,c", {"selection", "selection"}},
        {"a Shift+click from a plain click", {"click 1", "shift-click 3"}, "a,b,c,d", {1, 2, 3}, 3, "p,q",
         {"clicked 1 b", "selection"}},
        {"Shift+click after a Ctrl+click extends from it", {"ctrl-click 3", "shift-click 1"}, "a,b,c,d", {1, 2, 3}, 1,
         "p,q", {"selection", "selection"}},
        {"a plain click clears", {"ctrl-click 0", "ctrl-click 1", "click 3"}, "a,b,c,d", {}, 3, "p,q",
         {"selection", "selection", "selection", "clicked 3 d"}},
        {"scattered tags cut in one change", {"ctrl-click 0", "ctrl-click 2", "Ctrl+X"}, "b,d", {}, 1, "a,c",
         {"selection", "selection", "selection", "removed a", "removed c", "edited", "changed b,d"}},
        {"Ctrl+A, Delete, Ctrl+Z: every tag back, none selected", {"Ctrl+A", "Delete", "Ctrl+Z"}, "a,b,c,d", {}, -1,
         "p,q",
         {"selection", "selection", "removed a", "removed b", "removed c", "removed d", "edited", "changed ",
          "added a", "added b", "added c", "added d", "edited", "changed a,b,c,d"}},
        {"scattered tags dragged together to the front", {"ctrl-click 1", "ctrl-click 3", "drag 3>0"}, "b,d,a,c", {0, 1},
         3, "p,q",
         {"selection", "selection", "moved 1>0", "moved 3>1", "edited", "changed b,d,a,c"}},
        {"an unselected tag dragged alone keeps the selection on its tags", {"ctrl-click 0", "drag 3>0"}, "d,a,b,c", {1},
         1, "p,q", {"selection", "moved 3>0", "edited", "changed d,a,b,c"}},
        {"typing with tags selected keeps them", {"Shift+Left", "End", "type x"}, "a,b,c,d", {3}, -1, "p,q",
         {"selection"}},
        {"Escape clears the selection, a second goes to the editor", {"Shift+Left", "Escape", "Escape"}, "a,b,c,d", {},
         -1, "p,q", {"selection", "selection"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        QApplication::clipboard()->setText("p,q");
        f.Key(Qt::Key_End);
        f.Listen();
        Perform(f, c.steps);
        const State after = f.Read();
        EXPECT_EQ(Text(after.tags.join(u',')), c.tags);
        EXPECT_EQ(after.selected, c.selected);
        EXPECT_EQ(after.marked, c.marked);
        EXPECT_EQ(Text(after.clipboard), c.clipboard);
        EXPECT_EQ(after.log, c.log);
    }
}

// The program's side: setSelectedIndexes takes what names tags, once each; selectionChanged
// comes once for each change of which tags are selected, and not for the same tags at other
// indexes.
TEST(TagEditSelection, TheProgramSelectsAndTheSelectionFollowsItsChanges) {
    struct Case {
        const char* name;
        std::function<void(TagEdit&)> act;
        QList<int> selected;  // from b and d selected among a..e
        int told;  // selectionChanged signals
    };
    const Case cases[] = {
        {"the same tags again", [](TagEdit& e) { e.setSelectedIndexes({3, 1, 1}); }, {1, 3}, 0},
        {"others, some outside the list", [](TagEdit& e) { e.setSelectedIndexes({-1, 4, 0, 9}); }, {0, 4}, 1},
        {"none", [](TagEdit& e) { e.setSelectedIndexes({}); }, {}, 1},
        {"all", [](TagEdit& e) { e.selectAll(); }, {0, 1, 2, 3, 4}, 1},
        {"a tag inserted before them", [](TagEdit& e) { e.insertTag(0, "z"); }, {2, 4}, 0},
        {"an unselected tag removed", [](TagEdit& e) { e.removeTag(2); }, {1, 2}, 0},
        {"a selected tag removed", [](TagEdit& e) { e.removeTag(1); }, {2}, 1},
        {"a selected tag moved", [](TagEdit& e) { e.moveTag(3, 0); }, {0, 2}, 0},
        {"the list set anew", [](TagEdit& e) { e.setTags({"a", "b"}); }, {}, 1},
        {"the list cleared", [](TagEdit& e) { e.clear(); }, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagEdit edit;
        edit.setTags({"a", "b", "c", "d", "e"});
        edit.setSelectedIndexes({1, 3});
        QSignalSpy changed(&edit, &TagEdit::selectionChanged);
        c.act(edit);
        EXPECT_EQ(edit.selectedIndexes(), c.selected);
        EXPECT_EQ(changed.count(), c.told);
    }
}

// With confirmRemoval, Delete on selected tags asks once for each, from the last to the first:
// a program that removes each tag as asked removes exactly the selection.
TEST(TagEditSelection, ConfirmedRemovalAsksForEachSelectedTag) {
    Field f({"a", "b", "c", "d", "e"});
    f.edit->setConfirmRemoval(true);
    f.edit->setSelectedIndexes({0, 2, 3});
    f.Keys({Qt::Key_End});
    f.Listen();
    f.Key(Qt::Key_Delete);
    EXPECT_EQ(f.log, (Log{"requested 3 d", "requested 2 c", "requested 0 a"}));
    EXPECT_EQ(f.edit->count(), 5) << "asking removes nothing";

    QObject::connect(f.edit, &TagEdit::removeRequested, f.edit, [&f](int index) { f.edit->removeTag(index); });
    f.Key(Qt::Key_Backspace);
    EXPECT_EQ(f.edit->tags(), (QStringList{"b", "e"}));
    EXPECT_TRUE(f.edit->selectedIndexes().isEmpty());
}

// The menus: each item enabled only where it would do something, none that changes the tags
// while read-only; a tag's menu on a selected tag acts on the selection.
TEST(TagEditSelection, MenusOfferWhatWouldDoSomething) {
    struct Case {
        const char* name;
        QStringList tags;
        std::function<void(Field&)> setUp;
        bool readOnly;
        const char* items;
    };
    const auto none = [](Field&) {};
    const Case cases[] = {
        {"no tags", {}, none, false, "Undo-|Redo-|Cut-|Copy-|Paste|Delete-|Select All-"},
        {"tags, none selected", {"a", "b"}, none, false, "Undo-|Redo-|Cut|Copy|Paste|Delete-|Select All"},
        {"tags selected", {"a", "b"}, [](Field& f) { f.edit->selectAll(); }, false,
         "Undo-|Redo-|Cut|Copy|Paste|Delete|Select All"},
        {"after a typed tag", {"a"}, [](Field& f) { f.Type("b\r"); }, false,
         "Undo|Redo-|Cut|Copy|Paste|Delete-|Select All"},
        {"text in the editor, none of it selected", {"a"}, [](Field& f) { f.Type("xy"); }, false,
         "Undo|Redo-|Cut-|Copy-|Paste|Delete-|Select All"},
        {"read-only", {"a", "b"}, [](Field& f) { f.edit->selectAll(); }, true, "Copy|Select All"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f(c.tags);
        QApplication::clipboard()->setText("p");
        f.Key(Qt::Key_End);
        c.setUp(f);
        f.edit->setReadOnly(c.readOnly);
        f.Click(f.Empty(), Qt::RightButton);
        EXPECT_EQ(Text(Field::MenuItems()), c.items);
        if (auto* menu = QApplication::activePopupWidget()) menu->close();
    }

    // A tag's menu on one of two selected tags: both go, and come back with the field's Undo.
    Field f({"a", "b", "c"});
    f.edit->setSelectedIndexes({0, 2});
    f.Click(f.Body(2), Qt::RightButton);
    EXPECT_EQ(Text(Field::MenuItems()), "Delete 2 tags|Copy");
    ASSERT_TRUE(Field::Choose("Copy"));
    EXPECT_EQ(QApplication::clipboard()->text(), QString("a,c"));
    f.Click(f.Body(0), Qt::RightButton);
    ASSERT_TRUE(Field::Choose("Delete 2 tags"));
    EXPECT_EQ(f.edit->tags(), QStringList{"b"});
    f.Click(f.Empty(), Qt::RightButton);
    ASSERT_TRUE(Field::Choose("Undo"));
    EXPECT_EQ(f.edit->tags(), (QStringList{"a", "b", "c"}));
    f.Click(f.Empty(), Qt::RightButton);
    ASSERT_TRUE(Field::Choose("Redo"));
    EXPECT_EQ(f.edit->tags(), QStringList{"b"});

    // One tag's menu edits it where it stands, as F2 does; a read-only field opens no tag's menu.
    {
        Field g({"a", "b"});
        g.Click(g.Body(1), Qt::RightButton);
        EXPECT_EQ(Text(Field::MenuItems()), "Delete tag \"b\"|Edit|Copy");
        ASSERT_TRUE(Field::Choose("Edit"));
        QTest::keyClicks(QApplication::focusWidget(), "beta");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(g.edit->tags(), (QStringList{"a", "beta"}));
        g.edit->setReadOnly(true);
        g.Click(g.Body(1), Qt::RightButton);
        EXPECT_EQ(Text(Field::MenuItems()), "");
        if (auto* menu = QApplication::activePopupWidget()) menu->close();
    }

    // A right click on a tag outside the selection leaves it: the menu is that tag's.
    f.edit->setTags({"a", "b", "c"});
    f.edit->setSelectedIndexes({0, 1});
    f.Click(f.Body(2), Qt::RightButton);
    EXPECT_TRUE(f.edit->selectedIndexes().isEmpty());
    ASSERT_TRUE(Field::Choose("Copy"));
    EXPECT_EQ(QApplication::clipboard()->text(), QString("c"));
}

// Selected tags are drawn in the palette's highlight colours inside a frame of its text colour,
// whatever colours the tags are given.
TEST(TagEditSelection, SelectedTagsAreDrawnInTheHighlight) {
    Field f({"alpha", "beta"});
    QPalette palette = f.edit->palette();
    palette.setColor(QPalette::Highlight, QColor(10, 20, 200));
    palette.setColor(QPalette::Text, QColor(250, 0, 0));
    f.edit->setPalette(palette);
    f.edit->setTagColor(QColor(0, 160, 0));
    f.edit->setSelectedIndexes({1});
    const QImage picture = f.edit->grab().toImage();
    const QRect unselected = f.edit->tagRect(0), selected = f.edit->tagRect(1);
    EXPECT_EQ(QColor(picture.pixel(unselected.left() + 3, unselected.top() + 3)), QColor(0, 160, 0));
    EXPECT_EQ(QColor(picture.pixel(selected.left() + 3, selected.top() + 3)), QColor(10, 20, 200));
    EXPECT_EQ(QColor(picture.pixel(selected.left(), selected.center().y())), QColor(250, 0, 0)) << "the frame";
    EXPECT_EQ(QColor(picture.pixel(selected.left() + 1, selected.center().y())), QColor(250, 0, 0));
}

// Assistive technology reads the selected tags as selected, and hears of each change of the
// selection.
TEST(TagEditSelection, SelectedTagsAreReadAsSelected) {
    Field f({"a", "b", "c"});
    QAccessibleInterface* outer = QAccessible::queryAccessibleInterface(f.edit);
    ASSERT_NE(outer, nullptr);
    QAccessibleInterface* list = outer->child(0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->role(), QAccessible::List);
    EXPECT_TRUE(list->state().multiSelectable);
    f.Key(Qt::Key_End);
    f.Keys({Qt::ShiftModifier | Qt::Key_Left, Qt::ShiftModifier | Qt::Key_Left});
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bool(list->child(i)->state().selected), i >= 1);
    }
    EXPECT_TRUE(list->child(1)->state().focused) << "the mark went along";
    f.Key(Qt::Key_Escape);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(list->child(i)->state().selected) << i;
}

}  // namespace
