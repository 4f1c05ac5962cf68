// The tag control as assistive technology reads it: a list with one list item per tag, the
// inline editor last; names, places, states, and the Press and Remove actions doing what a
// click on a tag's body and on its mark do.
#include "ControlHarness.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>

namespace quoril {
namespace {

using namespace testing_support;

// Every test starts with five one-letter tags, a recording log and a confirmation handler steered
// by answer. The handler reads answer when it is called, so a test may set it at any time before
// the action runs.
class Accessibility : public ::testing::Test {
protected:
    // Also called by hand from the table test, so it has to restore what a pass changes: it sets
    // the tags again and reinstalls the handler, but leaves ReadOnly and answer alone.
    void SetUp() override {
        host.SetTags("A,B,C,D,E");
        host.Record();
        host.q->OnRemoveConfirm = [this](TObject*, int32_t i, const UnicodeString& c, bool& canRemove) {
            host.log.push_back("confirm " + std::to_string(i) + " " + Utf8(c));
            // Only 1 allows the removal; 0 refuses it, and a negative answer leaves canRemove
            // untouched.
            if (answer >= 0) canRemove = answer == 1;
        };
        Pump();
    }
    // Qt caches the interface and owns it, so callers must not delete it.
    QAccessibleInterface* List() const { return QAccessible::queryAccessibleInterface(host.Widget()); }
    static QAccessibleActionInterface* Actions(QAccessibleInterface* item) {
        return item ? item->actionInterface() : nullptr;
    }

    // Declared before host, so it is constructed first and outlives it.
    TextWidths widths;
    Host host{270, 89, true};
    int answer = -1;  // the confirmation handler's answer: -1 leaves CanRemove as it comes
};

TEST_F(Accessibility, TheTagsAreAListOfItemsWithTheEditorLast) {
    QAccessibleInterface* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    const int tags = 5;
    // A lower bound, since the control may have further child windows between the tags and the
    // editor.
    ASSERT_GE(list->childCount(), tags + 1);
    for (int i = 0; i < tags; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* item = list->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), QString(QChar('A' + i)));
        EXPECT_EQ(item->text(QAccessible::Description), QString("%1 of 5").arg(i + 1));
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), i);
        EXPECT_EQ(list->child(i), item) << "one interface per item, kept";
        const QRect box = item->rect();
        const TagGeometry& g = host.q->LastLayout();
        // rect() is in screen coordinates, the layout in client ones, hence the mapping. No scroll
        // position is subtracted, so this holds only while the view is at the top.
        EXPECT_EQ(box.topLeft(), host.Widget()->mapToGlobal(QPoint(g.Lefts[i], g.Tops[i])));
        EXPECT_EQ(box.width(), g.Widths[i]);
        EXPECT_EQ(list->childAt(box.center().x(), box.center().y()), item);
    }
    QAccessibleInterface* last = list->child(list->childCount() - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_NE(qobject_cast<QLineEdit*>(last->object()), nullptr) << "the inline editor, with Qt's own interface";
    EXPECT_EQ(list->indexOfChild(last), list->childCount() - 1);
    EXPECT_EQ(list->child(list->childCount()), nullptr);
    EXPECT_EQ(list->child(-1), nullptr);
}

TEST_F(Accessibility, TheListFollowsTheTags) {
    QAccessibleInterface* list = List();
    QAccessibleInterface* d = list->child(3);
    // The children that are not tags. Their number must stay the same while tags come and go, so
    // later counts are written as tags plus windows.
    const int windows = list->childCount() - 5;
    // D moves from index 3 to 2, and its interface must be the same object as before.
    host.q->Tags()->Delete(1);  // B
    ASSERT_EQ(list->childCount(), 4 + windows);
    EXPECT_EQ(list->child(2), d) << "an item made before moves with its tag";
    EXPECT_EQ(d->text(QAccessible::Name), QString("D"));
    EXPECT_EQ(list->indexOfChild(d), 2);
    host.q->Tags()->Insert(0, u"Z");
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QString("Z"));
    EXPECT_EQ(list->indexOfChild(d), 3);
    // The id is taken while d is still valid. After Clear the pointer may dangle, so the test asks
    // Qt by id and never touches d again.
    const QAccessible::Id id = QAccessible::uniqueId(d);
    host.q->Tags()->Clear();
    EXPECT_EQ(list->childCount(), windows);
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "the tag it stood for is gone, and so is it";
}

TEST_F(Accessibility, TagsOutOfViewAreThereButOffscreen) {
    std::string tags;
    // Builds "t0,t1,...,t39": the comma goes before each tag but the first.
    for (int i = 0; i < 40; ++i) tags += (i ? ",t" : "t") + std::to_string(i);
    host.SetTags(tags.c_str());
    QAccessibleInterface* list = List();
    EXPECT_FALSE(list->child(0)->state().offscreen);
    QAccessibleInterface* last = list->child(39);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(QAccessible::Name), QString("t39"));
    EXPECT_TRUE(last->state().offscreen);
    EXPECT_TRUE(last->state().invisible);
    // The same interface pointers are read again after scrolling, so the states must be worked out
    // on each call, not stored when the item is made.
    host.q->Perform(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_FALSE(last->state().offscreen);
    EXPECT_TRUE(list->child(0)->state().offscreen);
}

TEST_F(Accessibility, PressAndRemoveDoWhatTheClicksDo) {
    struct Case {
        const char* name;
        const char* action;  // "press" or "remove"
        int answer;          // the confirmation's answer; -1 leaves it; 2: no handler
        bool readOnly;
        const char* tagsAfter;
        Log log;
    };
    const Case cases[] = {
        {"press is a click on the body", "press", -1, false, "A|B|C|D|E", {"click 1 B"}},
        {"remove asks and removes", "remove", 1, false, "A|C|D|E", {"confirm 1 B", "change", "removed(control)"}},
        {"remove asks and keeps", "remove", 0, false, "A|B|C|D|E", {"confirm 1 B"}},
        {"remove without a handler removes", "remove", 2, false, "A|C|D|E", {"change", "removed(control)"}},
        {"read-only tags press", "press", -1, true, "A|B|C|D|E", {"click 1 B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp once per test, not per case. Without this call the second
        // removing case would start from "A|C|D|E".
        SetUp();
        host.q->SetReadOnly(c.readOnly);
        answer = c.answer;
        if (c.answer == 2) host.q->OnRemoveConfirm = {};
        // Drops whatever the preparation logged, so the comparison below sees the action's events
        // alone.
        host.log.clear();
        // Fetched anew on each pass, because SetUp has just replaced the tags and an item lives no
        // longer than its tag.
        QAccessibleActionInterface* actions = Actions(List()->child(1));
        ASSERT_NE(actions, nullptr);
        const QString name = std::string(c.action) == "press" ? QAccessibleActionInterface::pressAction()
                                                              : QString("Remove");
        ASSERT_TRUE(actions->actionNames().contains(name));
        actions->doAction(name);
        EXPECT_TRUE(host.log.empty()) << "the action runs from the event loop, not inside the tool's call";
        Pump();
        EXPECT_EQ(TagsOf(*host.q), c.tagsAfter);
        EXPECT_EQ(host.log, c.log);
        // SetUp does not reset this, and its SetTags should not run on a control left read-only by
        // the case before.
        host.q->SetReadOnly(false);
    }
}

// With keyboard navigation the marked tag is the focused item while the control has the focus.
TEST_F(Accessibility, TheMarkedTagIsTheFocusedItem) {
    host.q->SetKeyboardNavigation(true);
    host.q->SetFocus();
    QTest::keyClick(host.Widget(), Qt::Key_End);  // the empty editor
    // Left in the empty editor marks the last tag, index 4; the next Left moves the mark to 3.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    ASSERT_EQ(host.q->FocusedTag(), 4);
    QTest::keyClick(host.Widget(), Qt::Key_Left);
    QAccessibleInterface* list = List();
    EXPECT_EQ(list->focusChild(), list->child(3));
    EXPECT_TRUE(list->child(3)->state().focused);
    EXPECT_TRUE(list->child(3)->state().selected);
    EXPECT_FALSE(list->child(4)->state().focused);
    host.FocusElsewhere();
    EXPECT_FALSE(list->child(3)->state().focused) << "only while the control has the focus";
}

TEST_F(Accessibility, ReadOnlyTagsOfferNoRemove) {
    host.q->SetReadOnly(true);
    // The whole list is compared, so an extra action fails as surely as a missing press.
    EXPECT_EQ(Actions(List()->child(0))->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
}

// An action runs later than it was asked for: if the tag it was asked for has gone from its
// place meanwhile, it does nothing rather than act on another tag.
TEST_F(Accessibility, AnActionForATagThatMovedDoesNothing) {
    // Only queues the removal of B; nothing is removed until Pump.
    Actions(List()->child(1))->doAction("Remove");
    host.q->Tags()->Delete(0);  // B is now at index 0; index 1 holds C
    // Deleting A may log events of its own; they must not count against the queued action.
    host.log.clear();
    Pump();
    // B still present shows that the action did not follow its tag, and C that it did not hit the
    // new tag at index 1.
    EXPECT_EQ(TagsOf(*host.q), "B|C|D|E");
    EXPECT_TRUE(host.log.empty());
}

}  // namespace
}  // namespace quoril
