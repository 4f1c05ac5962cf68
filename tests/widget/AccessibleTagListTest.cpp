// The tags' accessible list on a small stand-in for the widget: a QWidget over a list of strings
// with fixed boxes and an inline QLineEdit. The tree tools walk, what each item tells, its
// actions, the events sent for each change, and that nothing outlives the widget.
#include "AccessibleTagList.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QVBoxLayout>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using quoril::AccessibleTagChange;
using quoril::AccessibleTagSource;
using quoril::NotifyAccessibleTagChange;
using Log = std::vector<std::string>;

// Drives a fake widget and reads the accessible tree built over it through Qt's accessibility
// calls, much as a screen reader would. The fixture installs the lookup SourceOfFake, shows a
// FakeTagEdit in a window and, once Listen(true) is called, records events. The fake's mutators
// alter its data first and then call NotifyAccessibleTagChange; Record turns each resulting event
// into a Told, and Events() renders those as strings to compare. Tests that write the tags
// directly bypass that news, so they send Reordered themselves to have the items made anew.
// Recording runs through one global pointer, so one fixture listens at a time.
std::string Text(const QString& s) { return s.toStdString(); }

/// The widget as the accessible list sees it: tags in a row, each 50 × 20 pixels, 60 apart,
/// shifted left by `scroll`, in a widget of 200 × 40 with its editor below them.
class FakeTagEdit final : public QWidget, public AccessibleTagSource {
public:
    // The editor is a child widget, so Qt deletes it with this one. The log is only borrowed and
    // must be alive whenever a click or a removal can arrive.
    FakeTagEdit(QStringList initial, Log* log, QWidget* parent = nullptr)
        : QWidget(parent), tags(std::move(initial)), log_(log), editor(new QLineEdit(this)) {
        // The fixed width decides which tags show: D covers x 190 to 239 and is cut at 200, while
        // E starts at 250 and lies wholly outside.
        setFixedSize(200, 40);
        // The editor starts at y 28 and the tags end at y 24, so no point belongs to both.
        editor->setGeometry(10, 28, 100, 10);
    }

    int tagCount() const override { return static_cast<int>(tags.size()); }
    QString tagText(int index) const override { return tags.at(index); }
    QRect tagRect(int index) const override {
        // With scroll 0, index 2 gives x = 10 + 120 = 130, covering 130 to 179. Without a layout
        // the rectangle is empty and contains no point.
        return laidOut ? QRect(10 + 60 * index - scroll, 5, 50, 20) : QRect();
    }
    int tagAt(const QPoint& point) const override {
        // Only the tag boxes are tested, not the widget's edges: with scroll 0 the point (250, 10)
        // hits E although the widget is 200 wide. Whoever asks has to rule out points beyond the
        // edge.
        for (int i = 0; i < tagCount(); ++i)
            if (tagRect(i).contains(point)) return i;
        return -1;
    }
    int markedTag() const override { return marked; }
    bool isTagSelected(int index) const override { return selected.contains(index); }
    bool tagsRemovable() const override { return removable; }
    void clickTagAsUser(int index, const QString& text) override {
        log_->push_back("click " + std::to_string(index) + " " + Text(text));
    }
    // The text is logged as it came and is not compared with the tag at the index, so the log
    // shows exactly which request got through.
    void removeTagAsUser(int index, const QString& text) override {
        log_->push_back("remove " + std::to_string(index) + " " + Text(text));
        tags.removeAt(index);
        NotifyAccessibleTagChange(this, AccessibleTagChange::Removed, index);
    }

    // Changes as the widget makes them: the list first, then the news.
    void Insert(int index, const QString& tag) {
        // An index equal to the count appends. The news carries the new tag's own index, which is
        // already valid when it is sent.
        tags.insert(index, tag);
        NotifyAccessibleTagChange(this, AccessibleTagChange::Added, index);
    }
    void Remove(int index) {
        // The list is already shorter when the news goes out, so the index names the place the tag
        // had; another tag may stand there now, or none.
        tags.removeAt(index);
        NotifyAccessibleTagChange(this, AccessibleTagChange::Removed, index);
    }
    void Move(int from, int to) {
        // The second index is the place after the tag has been taken out: moving 0 to 4 in Z A C D
        // E F gives A C D E Z F. The news carries no index, since several tags change place at
        // once.
        tags.move(from, to);
        NotifyAccessibleTagChange(this, AccessibleTagChange::Reordered);
    }
    void Rename(int index, const QString& tag) {
        tags[index] = tag;
        NotifyAccessibleTagChange(this, AccessibleTagChange::Renamed, index);
    }
    void Select(QSet<int> indexes) {
        selected = std::move(indexes);
        NotifyAccessibleTagChange(this, AccessibleTagChange::Selection);
    }
    void Mark(int index, bool focused) {
        // Without the focus the field stays at -1, yet the news below still carries the index, so
        // the receiver has to ask markedTag() to tell the two cases apart.
        marked = focused ? index : -1;  // the mark counts only while the widget has the focus
        NotifyAccessibleTagChange(this, AccessibleTagChange::Marked, index);
    }

    // Public so that tests can set a state at once; writing these fields sends no news.
    QStringList tags;
    int marked = -1;
    QSet<int> selected;
    bool removable = true;
    bool laidOut = true;
    int scroll = 0;

private:
    // Declared between the tags and the editor so that the members are initialised in the order
    // the constructor lists them.
    Log* log_;

public:
    QLineEdit* editor;
};

// Gives null for any object that is not a FakeTagEdit, which leaves plain widgets to Qt, and also
// for one whose FakeTagEdit part is already destroyed. The conversion on return moves the pointer
// to the AccessibleTagSource base.
AccessibleTagSource* SourceOfFake(QObject* object) { return dynamic_cast<FakeTagEdit*>(object); }

/// An event as a tool receives it, read while it is sent.
struct Told {
    QAccessible::Event type;
    // Kept instead of a pointer, because an id can still be looked up after its interface has been
    // deleted.
    QAccessible::Id id;
    QAccessible::Role role;
    std::string name;
    int index;  // in its parent, -1 for none
    bool valid;

    // Leaves out an empty name and a negative index: a renamed tag reads "name item Q at 2", a
    // removed one just "destroyed item".
    std::string Describe() const {
        std::string kind;
        switch (type) {
            case QAccessible::ObjectCreated: kind = "created"; break;
            case QAccessible::ObjectDestroyed: kind = "destroyed"; break;
            case QAccessible::ObjectReorder: kind = "reorder"; break;
            case QAccessible::Focus: kind = "focus"; break;
            case QAccessible::NameChanged: kind = "name"; break;
            case QAccessible::SelectionWithin: kind = "selection within"; break;
            // An event type not listed here prints its number, so an unexpected event shows up in
            // the failed comparison instead of vanishing.
            default: kind = "event " + std::to_string(type); break;
        }
        const std::string what = role == QAccessible::List ? "list" : role == QAccessible::ListItem ? "item" : "other";
        return kind + " " + what + (name.empty() ? "" : " " + name) + (index >= 0 ? " at " + std::to_string(index) : "");
    }
};

// The update handler is a plain function and cannot carry the fixture with it, so the target
// vector is reached through this pointer. Null means that nothing is recorded.
std::vector<Told>* recording = nullptr;

/// Records the events about interfaces without an object of their own: the list and its items.
void Record(QAccessibleEvent* event) {
    // Events about the widget or the editor carry their object and are skipped, which keeps Qt's
    // own focus and show events out of the expected lists.
    if (!recording || event->object()) return;
    QAccessibleInterface* iface = event->accessibleInterface();
    if (!iface) return;
    QAccessibleInterface* parent = iface->parent();
    // Everything is copied while the event is being sent, because a removed item is deleted right
    // afterwards. An item that its parent no longer counts as a child gets index -1.
    recording->push_back({event->type(), event->uniqueId(), iface->role(), Text(iface->text(QAccessible::Name)),
                          parent ? parent->indexOfChild(iface) : -1, iface->isValid()});
}

// Each test gets a new window, widget and log. Listening is off at the start, so a test that
// expects events has to call Listen(true) first.
class AccessibleTagList : public ::testing::Test {
protected:
    void SetUp() override {
        // The lookup must be in place before the first query, because Qt keeps the interface it
        // has once made for a widget.
        quoril::InstallAccessibleTagList(&SourceOfFake);
        window.resize(260, 100);
        auto* layout = new QVBoxLayout(&window);
        // With these margins widget coordinates differ from window coordinates, so a rectangle
        // that was never mapped to the screen cannot pass for a mapped one.
        layout->setContentsMargins(30, 20, 30, 20);  // the widget away from the window's corner
        edit = new FakeTagEdit({"A", "B", "C", "D", "E"}, &log);
        // The layout makes the window the owner of the widget. A test that deletes it early sets
        // the pointer to null afterwards.
        layout->addWidget(edit);
        window.show();
    }
    // Has to happen before the members are destroyed: the window goes last and takes the widget
    // with it, and by then the events vector no longer exists.
    void TearDown() override { Listen(false); }

    /// Makes Qt's accessibility active, as a tool's connection would, and records its events.
    void Listen(bool on) {
        // A second call with true would otherwise save Record itself as the previous handler, and
        // the real one could not be restored.
        if (on == listening) return;
        listening = on;
        // Qt has no public call for this on the platform side, hence the private headers.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
        if (on) {
            previous = QAccessible::installUpdateHandler(&Record);
            recording = &events;
        } else {
            QAccessible::installUpdateHandler(previous);
            recording = nullptr;
        }
    }

    // Qt makes the interface at the first query and returns the same one afterwards, so asking
    // again is cheap and the tests can compare pointers.
    QAccessibleInterface* Outer() const { return QAccessible::queryAccessibleInterface(edit); }
    QAccessibleInterface* List() const { return Outer()->child(0); }
    QAccessibleInterface* Item(int i) const { return List()->child(i); }
    /// What a tool reads at once: every item.
    void ReadAll() const {
        // Asking for each child makes its item exist, so that a later change meets items the tool
        // already knows.
        for (int i = 0; i < List()->childCount(); ++i) (void)Item(i)->text(QAccessible::Name);
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const Told& t : events) out.push_back(t.Describe());
        return out;
    }

    QWidget window;
    FakeTagEdit* edit = nullptr;
    Log log;
    std::vector<Told> events;
    bool listening = false;
    QAccessible::UpdateHandler previous = nullptr;
};

TEST_F(AccessibleTagList, TheWidgetHoldsTheListThenItsEditor) {
    QAccessibleInterface* outer = Outer();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->role(), QAccessible::Grouping);
    EXPECT_EQ(outer->object(), edit);
    for (bool editorShown : {true, false}) {
        SCOPED_TRACE(editorShown ? "editor shown" : "editor hidden");
        // A hidden editor still counts as a child, so the list and the editor keep their indexes 0
        // and 1 whichever way it is.
        edit->editor->setVisible(editorShown);
        ASSERT_EQ(outer->childCount(), 2);
        QAccessibleInterface* list = outer->child(0);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->role(), QAccessible::List);
        EXPECT_EQ(list->object(), nullptr) << "the list has no object of its own";
        EXPECT_EQ(list->parent(), outer);
        EXPECT_EQ(outer->indexOfChild(list), 0);
        EXPECT_NE(QAccessible::uniqueId(list), 0u);
        EXPECT_EQ(QAccessible::accessibleInterface(QAccessible::uniqueId(list)), list) << "registered with Qt";
        QAccessibleInterface* editor = outer->child(1);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->object(), edit->editor) << "the inline editor, with Qt's own interface";
        EXPECT_EQ(editor->role(), QAccessible::EditableText);
        EXPECT_EQ(outer->indexOfChild(editor), 1);
        EXPECT_EQ(outer->child(2), nullptr);
        EXPECT_EQ(outer->child(-1), nullptr);
        EXPECT_EQ(outer->child(0), list) << "one list, kept";
    }

    // Any other widget keeps Qt's own interface.
    QWidget plain;
    // SourceOfFake gives null for this widget, so the query has to fall through to Qt's own
    // interface.
    QAccessibleInterface* other = QAccessible::queryAccessibleInterface(&plain);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->role(), QAccessible::Grouping);
    EXPECT_EQ(other->childCount(), 0);
}

// The place ("2 of 5") is the item's index among the list's children, which a screen reader
// counts itself; the description is left for the program's words, so that nothing says it twice.
TEST_F(AccessibleTagList, EachTagIsAnItemNamedWithItsTextAndPlacedInTheList) {
    QAccessibleInterface* list = List();
    ASSERT_EQ(list->childCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* item = list->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isValid());
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->object(), nullptr);
        // Adding i to the letter gives the expected name: 'A' + 2 is C.
        EXPECT_EQ(item->text(QAccessible::Name), QString(QChar('A' + i)));
        EXPECT_EQ(item->text(QAccessible::Description), QString()) << "no place: the screen reader says it";
        EXPECT_EQ(item->childCount(), 0);
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), i);
        EXPECT_EQ(list->child(i), item) << "one interface per tag, kept";
        EXPECT_EQ(item->window(), window.windowHandle());

        const QRect box = edit->tagRect(i);
        EXPECT_EQ(item->rect(), QRect(edit->mapToGlobal(box.topLeft()), box.size())) << "on the screen";
        EXPECT_NE(item->rect().topLeft(), box.topLeft()) << "the widget sits away from the screen's corner";
    }
    EXPECT_EQ(list->child(5), nullptr);
    EXPECT_EQ(list->child(-1), nullptr);
    EXPECT_EQ(list->indexOfChild(Outer()->child(1)), -1) << "the editor is the widget's child, not the list's";

    // The list pointer taken at the start stays in use: A is now found at index 1 without fetching
    // the list again.
    edit->Insert(0, "F");
    EXPECT_EQ(list->childCount(), 6) << "the place follows the count";
    EXPECT_EQ(list->indexOfChild(list->child(1)), 1);
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), QString("A"));
}

TEST_F(AccessibleTagList, HitTestingFindsTheTagOrTheEditor) {
    QAccessibleInterface* outer = Outer();
    QAccessibleInterface* list = List();
    const auto global = [&](QPoint p) { return edit->mapToGlobal(p); };

    // C covers x 130 to 179 and y 5 to 24, so the point is (154, 14), well inside the box.
    const QPoint onC = global(edit->tagRect(2).center());
    EXPECT_EQ(outer->childAt(onC.x(), onC.y()), list) << "the widget answers with the list, tools then ask it";
    EXPECT_EQ(list->childAt(onC.x(), onC.y()), Item(2));

    const QPoint onEditor = global(edit->editor->geometry().center());
    QAccessibleInterface* editor = outer->childAt(onEditor.x(), onEditor.y());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->object(), edit->editor);
    EXPECT_EQ(list->childAt(onEditor.x(), onEditor.y()), nullptr);

    // A ends at x 59 and B begins at 70, so 65 belongs to neither, and y 10 lies above the editor.
    const QPoint between = global(QPoint(65, 10));  // the gap between A and B
    EXPECT_EQ(outer->childAt(between.x(), between.y()), nullptr);
    EXPECT_EQ(list->childAt(between.x(), between.y()), nullptr);

    // The fake's own tagAt would report E for this point, so the null answer shows that the list
    // limits hits to the widget.
    const QPoint outside = global(QPoint(250, 10));  // where E would be, past the widget's edge
    EXPECT_EQ(list->childAt(outside.x(), outside.y()), nullptr);
}

TEST_F(AccessibleTagList, TheListIsNamedByTheWidgetsNameOrItsLabel) {
    auto* label = new QLabel("&Keywords:", &window);
    window.layout()->addWidget(label);
    QAccessibleInterface* list = List();
    EXPECT_EQ(list->text(QAccessible::Name), QString()) << "no label yet";

    // Neither the buddy nor the accessible name comes with news to the list, so the same list
    // pointer must work its name out at each question.
    label->setBuddy(edit);
    EXPECT_EQ(list->text(QAccessible::Name), QString("Keywords:")) << "the label's text, without its mnemonic";
    const auto labels = list->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), label) << "labelled by the label, as the widget is";

    edit->setAccessibleName("Search terms");
    EXPECT_EQ(list->text(QAccessible::Name), QString("Search terms")) << "a name the program gives wins";
    EXPECT_EQ(Outer()->text(QAccessible::Name), QString("Search terms"));
}

TEST_F(AccessibleTagList, TagsOutOfTheVisibleAreaAreOffscreen) {
    struct Case {
        const char* name;
        std::function<void(FakeTagEdit&)> set;
        std::vector<bool> offscreen;  // A to E
    };
    // The box on the row is 50 wide, and a tag counts as offscreen only when no part of it shows.
    // With scroll 120, A ends at x -61 and B at -1, while C is back at 10.
    const Case cases[] = {
        {"E past the right edge, D cut by it", [](FakeTagEdit&) {}, {false, false, false, false, true}},
        {"scrolled: A and B past the left edge", [](FakeTagEdit& e) { e.scroll = 120; },
         {true, true, false, false, false}},
        {"A scrolled under the frame", [](FakeTagEdit& e) {
             // E then starts at 250 - 55 = 195. The frame leaves columns 6 to 193, so E is hidden
             // too; without the frame A shows up to x 4 and E from 195 to 199, which is why the
             // next case expects both visible.
             e.scroll = 55;  // A ends at x = 4, inside a frame of 6
             e.setContentsMargins(6, 6, 6, 6);
         }, {true, false, false, false, true}},
        {"the same without a frame", [](FakeTagEdit& e) { e.scroll = 55; }, {false, false, false, false, false}},
        {"not laid out", [](FakeTagEdit& e) { e.laidOut = false; }, {true, true, true, true, true}},
        {"the widget hidden", [](FakeTagEdit& e) { e.hide(); }, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every property a case may change is put back first, including the visibility, so the
        // cases do not depend on their order.
        edit->scroll = 0;
        edit->laidOut = true;
        edit->setContentsMargins(0, 0, 0, 0);
        edit->show();
        c.set(*edit);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const QAccessible::State state = Item(i)->state();
            EXPECT_EQ(bool(state.offscreen), c.offscreen[static_cast<size_t>(i)]);
            EXPECT_EQ(bool(state.invisible), c.offscreen[static_cast<size_t>(i)]);
            EXPECT_TRUE(state.focusable);
            EXPECT_TRUE(state.selectable);
        }
    }
}

TEST_F(AccessibleTagList, TheMarkedTagIsFocused) {
    QAccessibleInterface* outer = Outer();
    QAccessibleInterface* list = List();
    edit->editor->setFocus();  // where the focus sits unless a tag is marked
    EXPECT_EQ(list->focusChild(), nullptr);
    ASSERT_NE(outer->focusChild(), nullptr);
    EXPECT_EQ(outer->focusChild()->object(), edit->editor) << "Qt's answer while no tag is marked";
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Item(i)->state().focused) << i;

    // Written straight to the field, without news: focus and state are worked out when asked for,
    // not stored at the last event.
    edit->marked = 3;
    EXPECT_EQ(list->focusChild(), Item(3));
    EXPECT_EQ(outer->focusChild(), Item(3)) << "the tag, not the editor, while a tag is marked";
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bool(Item(i)->state().focused), i == 3);
        EXPECT_FALSE(Item(i)->state().selected) << "the mark is no selection";
    }

    edit->setEnabled(false);
    EXPECT_TRUE(Item(0)->state().disabled);
    EXPECT_TRUE(list->state().disabled);
}

// Selected tags are read as selected, wherever the mark is; a change of the selection is one
// event for the list, however many tags it concerns.
TEST_F(AccessibleTagList, SelectedTagsAreSelectedAndTheirChangeIsTold) {
    EXPECT_TRUE(List()->state().multiSelectable);
    // The items exist before listening starts, so what is recorded comes from the selection alone.
    ReadAll();
    Listen(true);
    // A carries the mark but is not in the selection, so the loop below would catch a mark read as
    // selected.
    edit->marked = 0;
    edit->Select({1, 3});
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bool(Item(i)->state().selected), i == 1 || i == 3);
        EXPECT_TRUE(Item(i)->state().selectable);
    }
    edit->Select({});
    // One event per Select call: the first concerns two tags and is still told once. The "at 0" is
    // the list's own place in the widget.
    EXPECT_EQ(Events(), (std::vector<std::string>{"selection within list at 0", "selection within list at 0"}));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Item(i)->state().selected) << i;
}

class AccessibleTagListActions : public AccessibleTagList {
protected:
    // Passes a null item on as null, so the test's assertion fails cleanly instead of crashing
    // here.
    static QAccessibleActionInterface* Actions(QAccessibleInterface* item) {
        return item ? item->actionInterface() : nullptr;
    }
};

TEST_F(AccessibleTagListActions, PressAndRemoveReachTheWidgetFromTheEventLoop) {
    const QString press = QAccessibleActionInterface::pressAction();
    const QString remove = "Remove";
    struct Case {
        const char* name;
        bool removable;
        QString action;  // asked of item 1, B
        // Stands for what the program may do between the tool's request and its delivery; empty
        // means that nothing happens in between.
        std::function<void(FakeTagEdit&)> meanwhile;  // before the event loop runs it
        Log log;
    };
    // A request counts only if the same text is still at the same index on delivery. After
    // Remove(0), B sits at 0 and C at 1, so a press meant for B at 1 is dropped. The log holds
    // only what arrived through the user calls; the changes made meanwhile are not logged.
    const Case cases[] = {
        {"press clicks the tag", true, press, {}, {"click 1 B"}},
        {"remove removes it", true, remove, {}, {"remove 1 B"}},
        {"read-only tags press too", false, press, {}, {"click 1 B"}},
        {"read-only tags cannot be removed", false, remove, {}, {}},
        {"an unknown action does nothing", true, "Dance", {}, {}},
        {"a tag added after it changes nothing", true, press, [](FakeTagEdit& e) { e.Insert(5, "F"); },
         {"click 1 B"}},
        {"the tag moved away: nothing", true, press, [](FakeTagEdit& e) { e.Remove(0); }, {}},
        {"the tag renamed: nothing", true, remove, [](FakeTagEdit& e) { e.Rename(1, "Q"); }, {}},
        {"the tag gone and another at its place: nothing", true, remove,
         [](FakeTagEdit& e) {
             // The count is the same again afterwards and index 1 is filled, so neither can tell
             // the request that its tag is gone.
             e.Remove(1);
             e.Insert(1, "Z");
         },
         {}},
        {"removal forbidden meanwhile: nothing", true, remove, [](FakeTagEdit& e) { e.removable = false; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->tags = QStringList{"A", "B", "C", "D", "E"};
        // The tags were replaced without news, so this drops the items left over from the case
        // before.
        NotifyAccessibleTagChange(edit, AccessibleTagChange::Reordered);
        edit->removable = c.removable;
        log.clear();

        QAccessibleActionInterface* actions = Actions(Item(1));
        ASSERT_NE(actions, nullptr);
        EXPECT_EQ(actions->actionNames().contains(remove), c.removable);
        EXPECT_TRUE(actions->actionNames().contains(press));
        actions->doAction(c.action);
        EXPECT_TRUE(log.empty()) << "not inside the tool's call";
        // Calling an empty std::function throws, so the cases without a change in between are
        // skipped.
        if (c.meanwhile) c.meanwhile(*edit);
        // Delivers the queued request; until this runs, the log has to stay empty.
        QCoreApplication::processEvents();
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(AccessibleTagListActions, ActionsAreNamedAndDescribed) {
    QAccessibleActionInterface* actions = Actions(Item(0));
    ASSERT_NE(actions, nullptr);
    // The order is part of the check: press comes first, then Remove.
    EXPECT_EQ(actions->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(), "Remove"}));
    EXPECT_EQ(actions->localizedActionName("Remove"), QString("Remove"));
    EXPECT_FALSE(actions->localizedActionDescription("Remove").isEmpty());
    // The wording of the descriptions is left open; they only have to exist and differ.
    EXPECT_NE(actions->localizedActionDescription("Remove"),
              actions->localizedActionDescription(QAccessibleActionInterface::pressAction()));
}

TEST_F(AccessibleTagListActions, AnActionPendingWhenTheWidgetGoesDoesNothing) {
    Actions(Item(1))->doAction(QAccessibleActionInterface::pressAction());
    // The request is still queued at this point, so its delivery below must not touch the deleted
    // widget. The log belongs to the fixture and can still be read.
    delete edit;
    edit = nullptr;
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.empty());
}

// Whether or not a tool listens, the items made so far stay on their tags.
TEST_F(AccessibleTagList, TheItemsFollowTheTags) {
    for (bool active : {false, true}) {
        SCOPED_TRACE(active ? "a tool listens" : "no tool listens");
        Listen(active);
        edit->tags = QStringList{"A", "B", "C", "D", "E"};
        NotifyAccessibleTagChange(edit, AccessibleTagChange::Reordered);
        QAccessibleInterface* list = List();
        QAccessibleInterface* b = list->child(1);
        QAccessibleInterface* d = list->child(3);
        // Taken while B still exists. After the removal the pointer b dangles, and only the id may
        // be used to ask about it.
        const QAccessible::Id bId = QAccessible::uniqueId(b);

        edit->Remove(1);  // B
        EXPECT_EQ(QAccessible::accessibleInterface(bId), nullptr) << "the item of a removed tag goes with it";
        ASSERT_EQ(list->childCount(), 4);
        // D was at index 3 and moves to 2 when B goes; the same interface has to answer for it at
        // the new place.
        EXPECT_EQ(list->child(2), d) << "an item made before moves with its tag";
        EXPECT_EQ(d->text(QAccessible::Name), QString("D"));
        EXPECT_EQ(list->indexOfChild(d), 2);

        edit->Insert(0, "Z");
        EXPECT_EQ(list->indexOfChild(d), 3);
        EXPECT_EQ(list->child(3), d);
        EXPECT_EQ(list->child(0)->text(QAccessible::Name), QString("Z"));

        // The list is Z A C D E here, so index 5 equals the count and appends.
        edit->Insert(5, "F");  // at the end: no item moves
        EXPECT_EQ(list->child(3), d);
        EXPECT_EQ(list->child(5)->text(QAccessible::Name), QString("F"));

        // Read before the move, because d is deleted by it and must not be used afterwards.
        const QAccessible::Id dId = QAccessible::uniqueId(d);
        edit->Move(0, 4);  // A C D E Z F
        EXPECT_EQ(QAccessible::accessibleInterface(dId), nullptr) << "a new order makes the items anew";
        EXPECT_EQ(list->child(4)->text(QAccessible::Name), QString("Z"));

        edit->Rename(3, "Y");
        EXPECT_EQ(list->child(3)->text(QAccessible::Name), QString("Y"));
    }
}

TEST_F(AccessibleTagList, EachChangeIsToldWithTheItemItConcerns) {
    struct Case {
        const char* name;
        std::function<void(FakeTagEdit&)> change;
        std::vector<std::string> events;
    };
    // The expected strings are those of Told::Describe. A removed item has neither name nor place
    // left, and a move is told once, of the list, instead of once per item.
    const Case cases[] = {
        {"a tag added at the end", [](FakeTagEdit& e) { e.Insert(5, "F"); }, {"created item F at 5"}},
        {"a tag inserted", [](FakeTagEdit& e) { e.Insert(1, "F"); }, {"created item F at 1"}},
        {"a tag removed", [](FakeTagEdit& e) { e.Remove(1); }, {"destroyed item"}},
        {"the last tag removed", [](FakeTagEdit& e) { e.Remove(4); }, {"destroyed item"}},
        {"tags moved", [](FakeTagEdit& e) { e.Move(0, 3); }, {"reorder list at 0"}},
        {"a tag renamed", [](FakeTagEdit& e) { e.Rename(2, "Q"); }, {"name item Q at 2"}},
        {"a tag marked in the focused widget", [](FakeTagEdit& e) { e.Mark(3, true); }, {"focus item D at 3"}},
        {"a tag marked without the focus", [](FakeTagEdit& e) { e.Mark(3, false); }, {}},
        {"a mark past the end", [](FakeTagEdit& e) { e.Mark(7, true); }, {}},
    };
    Listen(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->tags = QStringList{"A", "B", "C", "D", "E"};
        edit->marked = -1;
        // The order of these steps matters: the news drops the old items, ReadAll makes new ones,
        // and clearing comes last so that only the case's own change is left in the record.
        NotifyAccessibleTagChange(edit, AccessibleTagChange::Reordered);
        ReadAll();
        events.clear();
        c.change(*edit);
        EXPECT_EQ(Events(), c.events);
        // The flag was stored while the event was sent; asking now would come too late for an item
        // deleted since.
        for (const Told& t : events) EXPECT_TRUE(t.valid) << t.Describe() << ": valid while told";
    }
}

TEST_F(AccessibleTagList, TheRemovedItemIsToldAsTheOneTheToolKnew) {
    Listen(true);
    for (bool readBefore : {true, false}) {
        SCOPED_TRACE(readBefore ? "the tool had read the tag" : "the tool had not read the tag");
        edit->tags = QStringList{"A", "B", "C", "D", "E"};
        NotifyAccessibleTagChange(edit, AccessibleTagChange::Reordered);
        QAccessibleInterface* list = List();
        // The 0 is only a filler for the pass in which the item was never asked for; it is not
        // compared.
        const QAccessible::Id c = readBefore ? QAccessible::uniqueId(list->child(2)) : 0;
        events.clear();
        edit->Remove(2);
        // Stops the test if the count is wrong, since the lines below index into the vector. The
        // event is expected even for a tag the tool had never read.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, QAccessible::ObjectDestroyed);
        if (readBefore) {
            EXPECT_EQ(events[0].id, c) << "not the item now at its index";
        }
        EXPECT_EQ(events[0].index, -1) << "no longer one of the list's children";
        EXPECT_EQ(QAccessible::accessibleInterface(events[0].id), nullptr) << "deleted once told";
        EXPECT_EQ(list->child(2)->text(QAccessible::Name), QString("D"));
    }
}

TEST_F(AccessibleTagList, NothingIsToldOfAWidgetNoToolAskedFor) {
    Listen(true);
    // Its interface is never queried, so the changes below have no list to speak for, even though
    // accessibility is active and the handler installed.
    FakeTagEdit unseen({"A", "B"}, &log);
    unseen.Insert(2, "C");
    unseen.Remove(0);
    unseen.Move(0, 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(AccessibleTagList, NoInterfaceOutlivesTheWidget) {
    Listen(true);
    std::vector<QAccessible::Id> ids{QAccessible::uniqueId(Outer()), QAccessible::uniqueId(List())};
    for (int i = 0; i < 5; ++i) ids.push_back(QAccessible::uniqueId(Item(i)));
    // No one asks for this item first: announcing the new tag makes it, and it has to go with the
    // widget like the others.
    edit->Insert(2, "F");  // an item made for the event
    ids.push_back(QAccessible::uniqueId(Item(2)));
    // Shows that each id is live before the deletion; without this, a null result afterwards would
    // prove nothing.
    for (QAccessible::Id id : ids) ASSERT_NE(QAccessible::accessibleInterface(id), nullptr);

    delete edit;
    edit = nullptr;
    for (QAccessible::Id id : ids) EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << id;

    // A new widget, perhaps at the same address, starts a list of its own.
    edit = new FakeTagEdit({"X"}, &log, &window);
    // This widget is neither in the layout nor shown by the test; count, names and indexes do not
    // depend on that. The window owns it.
    ASSERT_EQ(List()->childCount(), 1);
    EXPECT_EQ(Item(0)->text(QAccessible::Name), QString("X"));
    EXPECT_EQ(List()->indexOfChild(Item(0)), 0);
}

}  // namespace
