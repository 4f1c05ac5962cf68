// TagFieldView for assistive technology: the item's own interface is the list of its tags (the Qt
// faces' shared list and items, qtgui/AccessibleTags), with the editor's interface after the tags,
// under the TagField Control. Qt Quick makes its QAccessibleQuickItem for an item from its factory
// when the class names reach QQuickItem; ours answers at the item's own class, which Qt asks first.
#include "TagFieldAccessible.h"

#include "TagFieldView.h"

#include <QAccessible>
#include <QQuickWindow>

namespace quoril {

namespace {

const QQuickItem* AsItem(const QObject* object) { return static_cast<const QQuickItem*>(object); }

QPoint ToScreen(const QObject* object, const QPoint& point) {
    const QQuickItem* item = AsItem(object);
    const QPoint scene = item->mapToScene(QPointF(point)).toPoint();
    return item->window() ? item->window()->mapToGlobal(scene) : scene;
}

QPoint FromScreen(const QObject* object, const QPoint& point) {
    const QQuickItem* item = AsItem(object);
    const QPoint scene = item->window() ? item->window()->mapFromGlobal(point) : point;
    return item->mapFromScene(QPointF(scene)).toPoint();
}

/// The item's box (it clips what it draws), while it shows in a window that shows.
QRect ShownArea(const QObject* object) {
    const QQuickItem* item = AsItem(object);
    const bool shown = item->isVisible() && item->window() && item->window()->isVisible();
    return shown ? QRect(0, 0, static_cast<int>(item->width()), static_cast<int>(item->height())) : QRect();
}

bool Enabled(const QObject* object) { return AsItem(object)->isEnabled(); }

}  // namespace

/// The interface of a TagFieldView: a list whose children are its tags and then its editor.
class AccessibleTagField final : public AccessibleTagList {
public:
    explicit AccessibleTagField(TagFieldView* view) : AccessibleTagList(view, Host()) {}

    static const AccessibleTagHost& Host() {
        static const AccessibleTagHost host{&TagFieldView::AccessibleSourceOf, ToScreen, FromScreen, ShownArea, Enabled};
        return host;
    }

    static QAccessibleInterface* Make(const QString& /*className*/, QObject* object) {
        auto* view = qobject_cast<TagFieldView*>(object);
        return view ? new AccessibleTagField(view) : nullptr;
    }

    QObject* object() const override { return AccessibleTagList::Host(); }
    QWindow* window() const override { return View() ? View()->window() : nullptr; }

    /// The nearest item above that Qt Quick makes accessible (the TagField Control), else the
    /// window, as Qt Quick's own items answer.
    QAccessibleInterface* parent() const override {
        const QQuickItem* view = View();
        if (!view) return nullptr;
        QQuickWindow* window = view->window();
        for (QQuickItem* above = view->parentItem(); above; above = above->parentItem()) {
            if (window && above == window->contentItem()) break;
            if (QAccessibleInterface* outer = QAccessible::queryAccessibleInterface(above)) return outer;
        }
        return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
    }

    int childCount() const override { return TagCount() + (Editor() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        const int tags = TagCount();
        if (index >= 0 && index < tags) return Item(index);
        return index == tags ? Editor() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child && child->object() && child->object() == EditorItem()) return TagCount();
        return IndexOfItem(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The editor lies over the tags' area.
        QAccessibleInterface* editor = Editor();
        if (editor && !editor->state().invisible && editor->rect().contains(x, y)) return editor;
        return ItemAt(x, y);
    }
    QAccessibleInterface* focusChild() const override {
        if (QAccessibleInterface* marked = MarkedItem()) return marked;
        const QQuickItem* editor = EditorItem();
        return editor && editor->hasActiveFocus() ? Editor() : nullptr;
    }

    QAccessible::State state() const override {
        QAccessible::State state = AccessibleTagList::state();
        state.multiSelectable = state.extSelectable = false;  // the Quick face selects no tags
        if (const QQuickItem* view = View(); view && view->hasActiveFocus()) state.focused = true;
        return state;
    }

private:
    /// The view while it stands, null once it is being destroyed (its members may be gone).
    TagFieldView* View() const { return Source() ? static_cast<TagFieldView*>(AccessibleTagList::Host()) : nullptr; }
    QQuickItem* EditorItem() const { return View() ? View()->editor() : nullptr; }
    QAccessibleInterface* Editor() const {
        QQuickItem* editor = EditorItem();
        return editor ? QAccessible::queryAccessibleInterface(editor) : nullptr;
    }
};

void InstallTagFieldAccessible() {
    // Qt forgets its factories with the application object; installing again is harmless.
    QAccessible::installFactory(&AccessibleTagField::Make);
}

AccessibleTagSource* TagFieldView::AccessibleSourceOf(QObject* object) {
    auto* view = qobject_cast<TagFieldView*>(object);
    return view && !view->destroying_ ? &view->accessibleTags_ : nullptr;
}

// ---- TagFieldTags --------------------------------------------------------------------------------

int TagFieldTags::tagCount() const { return view_.count(); }
QString TagFieldTags::tagText(int index) const { return view_.mirror_.at(index); }
QRect TagFieldTags::tagRect(int index) const { return view_.tagRect(index).toAlignedRect(); }
int TagFieldTags::tagAt(const QPoint& point) const { return view_.tagAt(point.x() + 0.5, point.y() + 0.5); }
int TagFieldTags::markedTag() const { return view_.marked_; }
bool TagFieldTags::tagsRemovable() const { return !view_.readOnly_; }

void TagFieldTags::clickTagAsUser(int index, const QString& /*text*/) { emit view_.tagClicked(index); }

void TagFieldTags::removeTagAsUser(int index, const QString& /*text*/) { view_.RemoveTagAsUser(index); }

}  // namespace quoril
