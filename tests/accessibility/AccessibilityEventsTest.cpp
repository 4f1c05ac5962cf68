// What assistive technology is told as the tags change, recorded with Qt's test helper for
// accessibility events. Runs under a real X server with the accessibility bus on
// (a11y-session.sh), where Qt's accessibility is active and events are sent at all.
#include "ControlHarness.h"

#include "platform/Clipboard.h"

#include <QAccessible>
#include <QtTest/qtestaccessible.h>

#include <functional>

namespace quoril {
namespace {

using namespace testing_support;

/// Forgets the events recorded so far (the helper's own clearing leaves the copies it made).
void ClearEvents() {
    qDeleteAll(QTestAccessibility::events());
    QTestAccessibility::clearEvents();
}

class AccessibilityEvents : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QAccessible::isActive()) << "run under tests/accessibility/a11y-session.sh";
        host.SetTags("A,B,C,D,E");
        QTestAccessibility::initialize();
        (void)QAccessible::queryAccessibleInterface(host.Widget())->childCount();  // a tool reads the list
        ClearEvents();
    }
    void TearDown() override {
        ClearEvents();
        QTestAccessibility::cleanup();  // the host's own tear-down is told to nobody
    }

    /// The events of the control's window: "created 5", "destroyed", "reorder", "focus 2".
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const QAccessibleEvent* e : QTestAccessibility::events()) {
            // Told by the control's window, or by one of its items (which have no object).
            const bool ours = e->object() == host.Widget() || !e->object();
            if (!ours) continue;
            const std::string child = e->child() >= 0 ? " " + std::to_string(e->child()) : "";
            switch (e->type()) {
                case QAccessible::ObjectCreated: out.push_back("created" + child); break;
                case QAccessible::ObjectDestroyed: out.push_back("destroyed" + child); break;
                case QAccessible::ObjectReorder: out.push_back("reorder" + child); break;
                case QAccessible::Focus: out.push_back("focus" + child); break;
                case QAccessible::NameChanged: out.push_back("name" + child); break;
                default: break;
            }
        }
        return out;
    }

    TextWidths widths;
    Host host{270, 89, true};
};

TEST_F(AccessibilityEvents, EachChangeOfTheTagsIsTold) {
    struct Case {
        const char* name;
        std::function<void(TQuoril&)> change;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"a tag added", [](TQuoril& q) { q.Tags()->Add(u"F"); }, {"created 5"}},
        {"a tag inserted", [](TQuoril& q) { q.Tags()->Insert(1, u"F"); }, {"created 1"}},
        {"a tag removed", [](TQuoril& q) { q.Tags()->Delete(1); }, {"destroyed"}},
        {"a tag moved", [](TQuoril& q) { q.Tags()->Move(0, 3); }, {"reorder"}},
        {"a paste", [](TQuoril& q) {
             Clipboard()->SetAsText(u"x,y");
             q.Perform(WM_PASTE, 0, 0);
         }, {"reorder"}},
        {"the list cleared", [](TQuoril& q) { q.Tags()->Clear(); }, {"reorder"}},
        {"nothing changed", [](TQuoril& q) { q.Tags()->Move(2, 2); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.SetTags("A,B,C,D,E");
        (void)QAccessible::queryAccessibleInterface(host.Widget())->childCount();
        ClearEvents();
        c.change(*host.q);
        EXPECT_EQ(Events(), c.events);
    }
}

TEST_F(AccessibilityEvents, TheMarkedTagIsToldAsFocused) {
    host.q->SetKeyboardNavigation(true);
    host.q->SetFocus();
    QTest::keyClick(host.Widget(), Qt::Key_End);
    ClearEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);  // from the empty editor
    QTest::keyClick(host.Widget(), Qt::Key_Left);
    QTest::keyClick(host.Widget(), Qt::Key_Home);
    const std::vector<std::string> events = Events();
    const std::vector<std::string> focus = {"focus 4", "focus 3", "focus 0"};
    std::vector<std::string> focusEvents;  // those that name an item (Qt tells of the window too)
    for (const std::string& e : events)
        if (e.rfind("focus ", 0) == 0) focusEvents.push_back(e);
    EXPECT_EQ(focusEvents, focus);
}

TEST_F(AccessibilityEvents, TheRemovedItemIsToldAsItself) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(host.Widget());
    QAccessibleInterface* c = list->child(2);
    const QAccessible::Id id = QAccessible::uniqueId(c);
    host.q->Tags()->Delete(2);
    ASSERT_EQ(QTestAccessibility::events().size(), 1);
    const QAccessibleEvent* told = QTestAccessibility::events().front();
    EXPECT_EQ(told->type(), QAccessible::ObjectDestroyed);
    EXPECT_EQ(told->uniqueId(), id) << "the item the tool knew, not the one now at its index";
}

}  // namespace
}  // namespace quoril
