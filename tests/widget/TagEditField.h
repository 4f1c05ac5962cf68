// A TagEdit in a shown window as the user meets it, and the whole state the user sees and the
// program hears, for tests that act as the user does and compare what follows.
#pragma once

#include <quoril/TagEdit.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace tagedit_testing {

using quoril::TagEdit;
using Log = std::vector<std::string>;

inline std::string Text(const QString& s) { return s.toStdString(); }

/// What the user sees and what the program hears.
struct State {
    QStringList tags;
    QList<int> selected;
    int marked = -1;
    QString editor;  // "closed", or "open:" with its text and [its selected text]
    QString clipboard;
    bool focused = true;
    QString menu;  // the open menu's items, "|" between them; empty: none
    Log log;
};

/// The tags (a, b, c, d unless told) in a shown window, the widget focused, another field after
/// it for Tab.
class Field {
public:
    explicit Field(const QStringList& tags = {"a", "b", "c", "d"}) : edit(new TagEdit), after(new QLineEdit) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(after);
        layout->addStretch();
        window.resize(320, 240);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        edit->setTags(tags);
        edit->setFocus();
        QApplication::processEvents();
    }

    void Key(QKeyCombination key) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }
    void Type(const QString& text) {
        for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    void Keys(std::initializer_list<QKeyCombination> keys) {
        for (const QKeyCombination key : keys) Key(key);
    }

    /// Points in the window, for the mouse as the window system delivers it (a right button's
    /// press brings the context menu event with it).
    QPoint Body(int i) const {
        const QRect r = edit->tagRect(i);
        return edit->mapTo(&window, QPoint(r.left() + 3, r.center().y()));
    }
    QPoint RemoveMark(int i) const { return edit->mapTo(&window, edit->removeMarkRect(i).center()); }
    QPoint Empty() const { return edit->mapTo(&window, QPoint(edit->width() - 8, edit->height() / 2)); }
    void Click(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(window.windowHandle(), button, modifiers, at);
        QApplication::processEvents();
    }
    void DoubleClick(QPoint at) { QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, at); }
    void Drag(int from, int before) {
        const QPoint start = Body(from);
        const QRect target = edit->tagRect(before);
        const QPoint end = edit->mapTo(&window, QPoint(target.left() + 1, target.center().y()));
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, start);
        QTest::mouseMove(window.windowHandle(), start + QPoint(1, 1));
        QTest::mouseMove(window.windowHandle(), end);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, end);
    }

    /// Tag `from` dragged off the widget, onto the line edit after it, and released there.
    void DragOff(int from) {
        const QPoint start = Body(from);
        const QPoint end = after->mapTo(&window, after->rect().center());
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, start);
        QTest::mouseMove(window.windowHandle(), start + QPoint(1, 1));
        QTest::mouseMove(window.windowHandle(), end);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, end);
    }

    void Listen() {
        QObject::connect(edit, &TagEdit::tagAdded, [this](const QString& t) { log.push_back("added " + Text(t)); });
        QObject::connect(edit, &TagEdit::tagRemoved, [this](const QString& t) { log.push_back("removed " + Text(t)); });
        QObject::connect(edit, &TagEdit::tagMoved, [this](int from, int to) {
            log.push_back("moved " + std::to_string(from) + ">" + std::to_string(to));
        });
        QObject::connect(edit, &TagEdit::tagsEdited, [this] { log.push_back("edited"); });
        QObject::connect(edit, &TagEdit::tagsChanged,
                         [this](const QStringList& tags) { log.push_back("changed " + Text(tags.join(u','))); });
        QObject::connect(edit, &TagEdit::tagClicked, [this](int i, const QString& t) {
            log.push_back("clicked " + std::to_string(i) + " " + Text(t));
        });
        QObject::connect(edit, &TagEdit::removeRequested, [this](int i, const QString& t) {
            log.push_back("requested " + std::to_string(i) + " " + Text(t));
        });
        QObject::connect(edit, &TagEdit::selectionChanged, [this] { log.push_back("selection"); });
        window.installEventFilter(&windowKeys);
    }

    /// The tag carrying the keyboard's mark, as assistive technology reads it: the focused item.
    int Marked() const {
        QAccessibleInterface* outer = QAccessible::queryAccessibleInterface(edit);
        for (int i = 0; outer && i < outer->childCount(); ++i) {
            QAccessibleInterface* list = outer->child(i);
            if (!list || list->role() != QAccessible::List) continue;
            QAccessibleInterface* focused = list->focusChild();
            return focused ? list->indexOfChild(focused) : -1;
        }
        return -1;
    }

    /// The open menu's items, as Read tells them, with whether each is enabled ("Cut-" when not).
    static QString MenuItems() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return {};
        QStringList items;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                items << action->text().section(u'\t', 0, 0).remove(u'&') + (action->isEnabled() ? "" : "-");
        return items.join(u'|');
    }
    /// Chooses the open menu's item of that text, as a click on it does; false when there is no
    /// such item, or it is disabled.
    static bool Choose(const QString& item) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return false;
        for (QAction* action : menu->actions()) {
            if (action->text().section(u'\t', 0, 0).remove(u'&') != item || !action->isEnabled()) continue;
            menu->close();
            action->trigger();
            QApplication::processEvents();
            return true;
        }
        menu->close();
        return false;
    }

    State Read() {
        State state;
        state.tags = edit->tags();
        state.selected = edit->selectedIndexes();
        state.marked = Marked();
        state.editor = QStringLiteral("closed");
        for (QLineEdit* line : edit->findChildren<QLineEdit*>()) {
            if (!line->isVisible()) continue;
            state.editor = "open:" + line->text() + (line->hasSelectedText() ? "[" + line->selectedText() + "]" : "");
        }
        state.clipboard = QApplication::clipboard()->text();
        state.focused = edit->hasFocus();
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QStringList items;
            for (const QAction* action : menu->actions())
                if (!action->isSeparator()) items << action->text().section(u'\t', 0, 0).remove(u'&');
            state.menu = items.join(u'|');
            menu->close();
        }
        state.log = log;
        return state;
    }

    /// Keys the widget left to its window (as a line edit leaves Enter and Escape to a dialog).
    class WindowKeys : public QObject {
    public:
        explicit WindowKeys(Log& log) : log_(log) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            // The modifiers' own presses (which QTest sends before a combination) are nobody's.
            if (event->type() == QEvent::KeyPress && !IsModifier(static_cast<QKeyEvent*>(event)->key()))
                log_.push_back("the window's key");
            return QObject::eventFilter(watched, event);
        }

    private:
        static bool IsModifier(int key) {
            return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
        }
        Log& log_;
    };

    QWidget window;
    TagEdit* edit;
    QLineEdit* after;  // the next field, for Tab
    Log log;
    WindowKeys windowKeys{log};
};

}  // namespace tagedit_testing
