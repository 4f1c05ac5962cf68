// The widget's tags by keyboard, as a Qt program sees them through the public header: the
// signals the keys on a marked tag give, with keyboardNavigation (on by default) and without.
#include <quoril/TagEdit.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using quoril::TagEdit;
using Log = std::vector<std::string>;
using Key = std::pair<Qt::Key, Qt::KeyboardModifiers>;

std::string Text(const QString& s) { return s.toStdString(); }

// Each case runs in a window of its own, so no mark, open menu or focus carries over to the next.
// EXPECT failures let the remaining cases run; an ASSERT failure ends the whole test.
TEST(TagEditKeyboard, KeysOnTheMarkedTag) {
    struct Case {
        const char* name;
        bool navigation;
        bool confirmRemoval;
        std::vector<Key> keys;
        bool chooseMenuItem;  // after the keys: the open menu's first item
        // The complete log in order of emission: a signal too many, missing or out of turn fails
        // the case, and an empty log demands silence.
        Log emitted;
        const char* tagsAfter;
    };
    const Key left{Qt::Key_Left, Qt::NoModifier}, home{Qt::Key_Home, Qt::NoModifier};
    const Key enter{Qt::Key_Return, Qt::NoModifier}, space{Qt::Key_Space, Qt::NoModifier};
    const Key del{Qt::Key_Delete, Qt::NoModifier}, backspace{Qt::Key_Backspace, Qt::NoModifier};
    const Key menu{Qt::Key_Menu, Qt::NoModifier}, shiftF10{Qt::Key_F10, Qt::ShiftModifier};
    // From the empty editor after the last tag, one Left marks c (index 2), a second marks b, and
    // Home marks a (index 0). So Left, Left, Backspace removes b and leaves "a,c" with the mark on
    // c, which the second Backspace removes, leaving "a".
    const Case cases[] = {
        {"Enter clicks the last tag", true, false, {left, enter}, false, {"clicked 2 c"}, "a,b,c"},
        {"Space clicks the first tag", true, false, {home, space}, false, {"clicked 0 a"}, "a,b,c"},
        {"Delete removes the marked tag", true, false, {left, left, del}, false,
         {"removed b", "edited", "changed a,c"}, "a,c"},
        {"Backspace twice: the mark went to the neighbour", true, false, {left, left, backspace, backspace}, false,
         {"removed b", "edited", "changed a,c", "removed c", "edited", "changed a"}, "a"},
        {"with confirmRemoval Delete asks the program", true, true, {left, del}, false, {"requested 2 c"}, "a,b,c"},
        {"the menu key's Delete", true, false, {home, menu}, true, {"removed a", "edited", "changed b,c"}, "b,c"},
        {"Shift+F10's Delete", true, false, {left, shiftF10}, true, {"removed c", "edited", "changed a,b"}, "a,b"},
        {"off: Left and Enter stay in the editor", false, false, {left, enter}, false, {}, "a,b,c"},
        {"off: Home and Delete stay in the editor", false, false, {home, del}, false, {}, "a,b,c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* edit = new TagEdit;
        (new QVBoxLayout(&window))->addWidget(edit);
        window.resize(320, 240);
        window.show();
        window.activateWindow();
        // Without an active window QApplication::focusWidget() is null, and the keys below would
        // have no receiver.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setTags({"a", "b", "c"});
        edit->setKeyboardNavigation(c.navigation);
        edit->setConfirmRemoval(c.confirmRemoval);
        edit->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);  // the empty editor
        QApplication::processEvents();

        // Connected only after the tags are set and the editor has the focus, so the log holds
        // nothing but what the case's keys and menu choice cause.
        Log log;
        QObject::connect(edit, &TagEdit::tagRemoved, [&log](const QString& t) { log.push_back("removed " + Text(t)); });
        QObject::connect(edit, &TagEdit::tagsEdited, [&log] { log.push_back("edited"); });
        QObject::connect(edit, &TagEdit::tagsChanged,
                         [&log](const QStringList& tags) { log.push_back("changed " + Text(tags.join(u','))); });
        QObject::connect(edit, &TagEdit::tagClicked,
                         [&log](int i, const QString& t) { log.push_back("clicked " + std::to_string(i) + " " + Text(t)); });
        QObject::connect(edit, &TagEdit::removeRequested, [&log](int i, const QString& t) {
            log.push_back("requested " + std::to_string(i) + " " + Text(t));
        });
        // The receiver is looked up anew for each key, as a key press goes to whatever has the
        // focus by then.
        for (const auto& [key, modifiers] : c.keys) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, key, modifiers);
        }
        if (c.chooseMenuItem) {
            // Reached with the menu still open, so the key must open it without waiting in an
            // event loop of its own; otherwise keyClick would not return.
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            // The action is fetched first and triggered once the menu has closed, so the menu and
            // its actions have to outlive close().
            QAction* item = popup->actions().front();
            popup->close();
            item->trigger();
        }
        EXPECT_EQ(log, c.emitted);
        EXPECT_EQ(Text(edit->tags().join(u',')), c.tagsAfter);
        EXPECT_TRUE(edit->isAncestorOf(QApplication::focusWidget())) << "the keyboard stays in the widget";
    }
}

}  // namespace
