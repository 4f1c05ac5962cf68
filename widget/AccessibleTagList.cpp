// The tags of a TagEdit for assistive technology, on Qt alone: the widget is a grouping that holds
// a list of the tags (an interface with no object of its own) and then its child widgets, the
// inline editor among them. Each tag is a list item, made when a tool first asks for it and kept
// on its tag until the tag goes.
#include "AccessibleTagList.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace quoril {

namespace {

using SourceOf = AccessibleTagSource* (*)(QObject* widget);

/// The lookups installed, in order: a widget is a tag widget when one of them finds its source.
std::vector<SourceOf>& SourceFinders() {
    static auto* finders = new std::vector<SourceOf>;  // never destroyed, like Qt's factory list
    return *finders;
}

SourceOf FinderFor(QObject* object) {
    for (SourceOf sourceOf : SourceFinders())
        if (sourceOf(object)) return sourceOf;
    return nullptr;
}

QString RemoveActionName() { return QStringLiteral("Remove"); }

class AccessibleTagList;

/// The lists that exist, by widget. A list lives as long as its widget, whoever asked for it
/// and whether or not a tool still listens, so that its items stay on their tags. Never
/// destroyed: a widget may go during static destruction.
QHash<const QObject*, AccessibleTagList*>& Lists() {
    static auto* lists = new QHash<const QObject*, AccessibleTagList*>;
    return *lists;
}

/// One tag: no object of its own, so its list answers for it.
class AccessibleTagItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleTagItem(AccessibleTagList* list, int index) : list_(list), index_(index) {}

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    /// The item's tag is gone: it lives on only to be told of as destroyed.
    void MarkGone() { gone_ = true; }
    bool Gone() const { return gone_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override;
    QString localizedActionName(const QString& name) const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    /// The source while the item stands for a tag, else null.
    AccessibleTagSource* LiveSource() const;

    AccessibleTagList* list_;
    int index_;
    bool gone_ = false;
};

/// The widget's tags as a list. It asks the widget for its source on every question rather than
/// keeping it: a widget being destroyed is no longer of its class and has none.
class AccessibleTagList final : public QAccessibleInterface {
public:
    AccessibleTagList(QWidget* widget, SourceOf sourceOf) : widget_(widget), key_(widget), sourceOf_(sourceOf) {
        Lists().insert(key_, this);
    }
    ~AccessibleTagList() override {
        Lists().remove(key_);
        ForgetItems();
    }

    /// The list of widget, made (registered with Qt, and deleted when the widget goes) if there
    /// is none yet; null for a widget without tags, or one being destroyed.
    static AccessibleTagList* Of(QWidget* widget, SourceOf sourceOf) {
        if (!widget) return nullptr;
        if (AccessibleTagList* list = Lists().value(widget, nullptr)) return list;
        if (!sourceOf(widget)) return nullptr;
        auto* list = new AccessibleTagList(widget, sourceOf);
        QAccessible::registerAccessibleInterface(list);
        QObject::connect(widget, &QObject::destroyed, [key = static_cast<const QObject*>(widget)] {
            if (AccessibleTagList* gone = Lists().value(key, nullptr))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(gone));
        });
        return list;
    }

    QWidget* Widget() const { return widget_.data(); }
    SourceOf SourceLookup() const { return sourceOf_; }
    AccessibleTagSource* Source() const { return widget_ ? sourceOf_(widget_.data()) : nullptr; }
    int TagCount() const {
        const AccessibleTagSource* source = Source();
        return source ? source->tagCount() : 0;
    }

    /// The interface of tag index, made now if no tool asked for it before.
    AccessibleTagItem* Item(int index) const {
        const auto i = static_cast<size_t>(index);
        if (i < items_.size() && items_[i]) return items_[i];
        if (i >= items_.size()) items_.resize(i + 1, nullptr);
        auto* item = new AccessibleTagItem(const_cast<AccessibleTagList*>(this), index);
        QAccessible::registerAccessibleInterface(item);
        items_[i] = item;
        return item;
    }

    /// Keeps the items made so far on their tags; only those after a change move, so a tag
    /// added at the end moves none.
    void TagsChanged(AccessibleTagChange change, int index) {
        const auto i = static_cast<size_t>(index);
        switch (change) {
            case AccessibleTagChange::Added:
                if (index >= 0 && i < items_.size()) {
                    items_.insert(items_.begin() + index, nullptr);
                    Renumber(i + 1);
                }
                break;
            case AccessibleTagChange::Removed:
                if (index >= 0 && i < items_.size()) {
                    if (items_[i]) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(items_[i]));
                    items_.erase(items_.begin() + index);
                    Renumber(i);
                }
                break;
            case AccessibleTagChange::Reordered: ForgetItems(); break;
            case AccessibleTagChange::Marked:
            case AccessibleTagChange::Renamed:
            case AccessibleTagChange::Described:
            case AccessibleTagChange::StateChanged:
            case AccessibleTagChange::Selection: break;
        }
    }

    /// The interface of the removed tag index for the event that tells of it: the one made
    /// before (which from now on stands for no tag), or one made for the event alone. The caller
    /// deletes it once told.
    AccessibleTagItem* TakeRemovedItem(int index) {
        const auto i = static_cast<size_t>(index);
        AccessibleTagItem* item = i < items_.size() ? std::exchange(items_[i], nullptr) : nullptr;
        if (!item) {
            item = new AccessibleTagItem(this, index);
            QAccessible::registerAccessibleInterface(item);
        }
        item->MarkGone();
        return item;
    }

    // QAccessibleInterface
    bool isValid() const override { return Source() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QAccessibleInterface* outer = widget_ ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
        return outer ? outer->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return widget_ ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
    }
    int childCount() const override { return TagCount(); }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < TagCount() ? Item(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || child->role() != QAccessible::ListItem || child->parent() != this) return -1;
        const auto* item = static_cast<const AccessibleTagItem*>(child);
        return !item->Gone() && item->Index() < TagCount() ? item->Index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const AccessibleTagSource* source = Source();
        if (!source) return nullptr;
        const QPoint local = widget_->mapFromGlobal(QPoint(x, y));
        if (!widget_->contentsRect().contains(local)) return nullptr;
        const int index = source->tagAt(local);
        return index >= 0 && index < source->tagCount() ? Item(index) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const AccessibleTagSource* source = Source();
        const int marked = source ? source->markedTag() : -1;
        return marked >= 0 && marked < source->tagCount() ? Item(marked) : nullptr;
    }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        // Labelled by what labels the widget.
        QAccessibleInterface* outer = parent();
        return outer ? outer->relations(match & QAccessible::Label)
                     : QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>{};
    }
    QString text(QAccessible::Text t) const override {
        // Named as Qt names the widget: its accessible name, else its label's text.
        QAccessibleInterface* outer = t == QAccessible::Name ? parent() : nullptr;
        return outer ? outer->text(QAccessible::Name) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!widget_ || !widget_->isVisible()) return {};
        const QRect content = widget_->contentsRect();
        return QRect(widget_->mapToGlobal(content.topLeft()), content.size());
    }
    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        if (!widget_->isVisible()) state.invisible = state.offscreen = true;
        if (!widget_->isEnabled()) state.disabled = true;
        state.multiSelectable = state.extSelectable = true;
        return state;
    }

private:
    /// The items from `from` on take their places' indexes again.
    void Renumber(size_t from) {
        for (size_t i = from; i < items_.size(); ++i)
            if (items_[i]) items_[i]->SetIndex(static_cast<int>(i));
    }

    void ForgetItems() {
        for (AccessibleTagItem* item : std::exchange(items_, {}))
            if (item) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
    }

    QPointer<QWidget> widget_;
    const QObject* key_;  // the widget's address, still known while the widget is destroyed
    SourceOf sourceOf_;
    mutable std::vector<AccessibleTagItem*> items_;  // by index; null where no tool asked yet
};

// ---- AccessibleTagItem -------------------------------------------------------------------------

AccessibleTagSource* AccessibleTagItem::LiveSource() const {
    if (gone_) return nullptr;
    AccessibleTagSource* source = list_->Source();
    return source && index_ >= 0 && index_ < source->tagCount() ? source : nullptr;
}

bool AccessibleTagItem::isValid() const {
    return gone_ || LiveSource();  // a gone item still answers who its list was
}

QWindow* AccessibleTagItem::window() const { return list_->window(); }

QAccessibleInterface* AccessibleTagItem::parent() const { return list_; }

QString AccessibleTagItem::text(QAccessible::Text t) const {
    const AccessibleTagSource* source = LiveSource();
    if (!source) return {};
    switch (t) {
        case QAccessible::Name: {
            const QString name = source->tagName(index_);
            return name.isEmpty() ? source->tagText(index_) : name;
        }
        case QAccessible::Description: {
            const QString description = source->tagDescription(index_);
            if (!description.isEmpty()) return description;
            // The place in the list, as screen readers say it.
            return QCoreApplication::translate("quoril::TagEdit", "%1 of %2").arg(index_ + 1).arg(source->tagCount());
        }
        default: return {};
    }
}

QRect AccessibleTagItem::rect() const {
    const AccessibleTagSource* source = LiveSource();
    if (!source) return {};
    const QRect r = source->tagRect(index_);
    if (r.isEmpty()) return {};
    return QRect(list_->Widget()->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State AccessibleTagItem::state() const {
    QAccessible::State state;
    const AccessibleTagSource* source = LiveSource();
    if (!source) {
        state.invalid = true;
        return state;
    }
    const QWidget* widget = list_->Widget();
    state.focusable = true;
    state.selectable = true;
    if (source->markedTag() == index_) state.focused = true;
    if (source->isTagSelected(index_)) state.selected = true;
    // Scrolled out of the frame, or not laid out yet (an empty box meets nothing).
    if (!widget->isVisible() || !widget->contentsRect().intersects(source->tagRect(index_)))
        state.offscreen = state.invisible = true;
    if (!widget->isEnabled() || !source->isTagEnabled(index_)) state.disabled = true;
    return state;
}

QStringList AccessibleTagItem::actionNames() const {
    const AccessibleTagSource* source = LiveSource();
    if (!source) return {};
    QStringList names{pressAction()};
    if (source->tagsRemovable() && source->isTagEnabled(index_)) names.append(RemoveActionName());
    return names;
}

QString AccessibleTagItem::localizedActionName(const QString& name) const {
    if (name == RemoveActionName()) return QCoreApplication::translate("quoril::TagEdit", "Remove");
    return QAccessibleActionInterface::localizedActionName(name);
}

QString AccessibleTagItem::localizedActionDescription(const QString& name) const {
    if (name == RemoveActionName()) return QCoreApplication::translate("quoril::TagEdit", "Removes the tag");
    if (name == pressAction()) return QCoreApplication::translate("quoril::TagEdit", "Clicks the tag");
    return QAccessibleActionInterface::localizedActionDescription(name);
}

void AccessibleTagItem::doAction(const QString& name) {
    const AccessibleTagSource* source = LiveSource();
    if (!source) return;
    const bool press = name == pressAction();
    if (!press && (name != RemoveActionName() || !source->tagsRemovable())) return;
    // Later, from the event loop: the tool that asks waits for its answer, and a removal may
    // ask the user first. By then the tag may have moved or gone; an action for a tag that is
    // no longer at its place does nothing rather than act on another tag.
    const QPointer<QWidget> widget = list_->Widget();
    const SourceOf sourceOf = list_->SourceLookup();
    const int index = index_;
    const QString text = source->tagText(index);
    QMetaObject::invokeMethod(
        widget.data(),
        [widget, sourceOf, index, text, press] {
            AccessibleTagSource* now = widget ? sourceOf(widget.data()) : nullptr;
            if (!now || index >= now->tagCount() || now->tagText(index) != text) return;
            if (press) {
                now->clickTagAsUser(index, text);
            } else if (now->tagsRemovable()) {
                now->removeTagAsUser(index, text);
            }
        },
        Qt::QueuedConnection);
}

// ---- The widget --------------------------------------------------------------------------------

/// The widget itself: the tag list first, then its child widgets as Qt lists them.
///
/// Its role is Grouping. Qt's composite editors take the role of what they edit as a whole:
/// a combo box is a ComboBox (one current value, a popup list and, when editable, a line edit
/// as children), a line edit is EditableText (with the text interfaces behind it). A tag field
/// is neither: it holds many values, its list is always shown, and its text belongs to the
/// inline editor, which keeps Qt's own line edit interface. EditableText without a text
/// interface, or ComboBox without a popup to open, would promise tools what is not there; a
/// grouping (a panel over AT-SPI) named by the widget's label promises only its children.
class AccessibleTagEdit final : public QAccessibleWidget {
public:
    AccessibleTagEdit(QWidget* widget, SourceOf sourceOf)
        : QAccessibleWidget(widget, QAccessible::Grouping), sourceOf_(sourceOf) {}

    int childCount() const override { return 1 + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override {
        if (index == 0) return List();
        return index > 0 ? QAccessibleWidget::child(index - 1) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == nullptr) return child == Lists().value(widget(), nullptr) ? 0 : -1;
        const int index = QAccessibleWidget::indexOfChild(child);
        return index >= 0 ? index + 1 : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        QWidget* w = widget();
        const QPoint local = w->mapFromGlobal(QPoint(x, y));
        if (!w->rect().contains(local)) return nullptr;
        // A child widget (the editor) lies over the tags' area.
        for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child && !child->state().invisible && child->rect().contains(x, y)) return child;
        }
        AccessibleTagList* list = List();
        return list && list->childAt(x, y) ? list : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        AccessibleTagList* list = List();
        if (QAccessibleInterface* marked = list ? list->focusChild() : nullptr) return marked;
        return QAccessibleWidget::focusChild();
    }

private:
    AccessibleTagList* List() const { return AccessibleTagList::Of(widget(), sourceOf_); }

    SourceOf sourceOf_;
};

QAccessibleInterface* MakeAccessible(const QString& /*className*/, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    const SourceOf sourceOf = FinderFor(object);
    if (!sourceOf) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    AccessibleTagList::Of(widget, sourceOf);
    return new AccessibleTagEdit(widget, sourceOf);
}

/// Tells tools of an event about one item, or about the list.
void Tell(QAccessibleInterface* about, QAccessible::Event type) {
    QAccessibleEvent event(about, type);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void InstallAccessibleTagList(AccessibleTagSource* (*sourceOf)(QObject* widget)) {
    if (!sourceOf) return;
    std::vector<SourceOf>& finders = SourceFinders();
    if (std::find(finders.begin(), finders.end(), sourceOf) == finders.end()) finders.push_back(sourceOf);
    // Qt forgets its factories with the application object; installing again is harmless.
    QAccessible::installFactory(MakeAccessible);
}

void NotifyAccessibleTagChange(QWidget* widget, AccessibleTagChange change, int index) {
    AccessibleTagList* list = widget ? Lists().value(widget, nullptr) : nullptr;
    if (!list) return;  // no tool asked for the widget yet: nothing to keep in step
    if (!QAccessible::isActive()) {
        list->TagsChanged(change, index);
        return;
    }
    const int count = list->TagCount();
    switch (change) {
        case AccessibleTagChange::Added:
            list->TagsChanged(change, index);
            if (index >= 0 && index < count) Tell(list->Item(index), QAccessible::ObjectCreated);
            break;
        case AccessibleTagChange::Removed: {
            if (index < 0 || index > count) break;
            // Told with the item the tool knew: the index already names its successor.
            AccessibleTagItem* removed = list->TakeRemovedItem(index);
            list->TagsChanged(change, index);
            Tell(removed, QAccessible::ObjectDestroyed);
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(removed));
            break;
        }
        case AccessibleTagChange::Reordered:
            list->TagsChanged(change, index);
            Tell(list, QAccessible::ObjectReorder);
            break;
        case AccessibleTagChange::Marked:
            // Only the tag that shows as focused: none while the widget lacks the focus.
            if (index >= 0 && index < count && list->Source()->markedTag() == index)
                Tell(list->Item(index), QAccessible::Focus);
            break;
        case AccessibleTagChange::Renamed:
            if (index >= 0 && index < count) Tell(list->Item(index), QAccessible::NameChanged);
            break;
        case AccessibleTagChange::Described:
            if (index >= 0 && index < count) Tell(list->Item(index), QAccessible::DescriptionChanged);
            break;
        case AccessibleTagChange::StateChanged:
            if (index >= 0 && index < count) {
                QAccessible::State changed;
                changed.disabled = true;
                QAccessibleStateChangeEvent event(list->Item(index), changed);
                QAccessible::updateAccessibility(&event);
            }
            break;
        case AccessibleTagChange::Selection:
            // One event for the list, however many tags changed: a selection of every tag of a
            // long list costs a tool one question, not one per tag.
            Tell(list, QAccessible::SelectionWithin);
            break;
    }
}

}  // namespace quoril
