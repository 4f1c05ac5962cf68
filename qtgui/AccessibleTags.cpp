// The tags' accessible list and its items, on Qt GUI alone: what a tag tells a tool, its actions,
// and the events of each change.
#include "AccessibleTags.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QHash>

#include <cstddef>
#include <utility>

namespace quoril {

namespace {

QString RemoveActionName() { return QStringLiteral("Remove"); }

/// The lists that exist, by object. A list lives as long as its object, whoever asked for it and
/// whether or not a tool still listens, so that its items stay on their tags. Never destroyed:
/// an object may go during static destruction.
QHash<const QObject*, AccessibleTagList*>& Lists() {
    static auto* lists = new QHash<const QObject*, AccessibleTagList*>;
    return *lists;
}

/// Tells tools of an event about one item, or about the list.
void Tell(QAccessibleInterface* about, QAccessible::Event type) {
    QAccessibleEvent event(about, type);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

/// One tag: no object of its own, so its list answers for it.
class AccessibleTagItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleTagItem(AccessibleTagList* list, int index) : list_(list), index_(index) {}

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    /// The item's tag is gone: it lives on only to be told of as destroyed.
    void MarkGone() { gone_ = true; }
    bool Gone() const { return gone_; }
    const AccessibleTagList* List() const { return list_; }

    bool isValid() const override { return gone_ || LiveSource(); }  // a gone item still answers who its list was
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_->window(); }
    QAccessibleInterface* parent() const override { return list_; }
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
    AccessibleTagSource* LiveSource() const {
        if (gone_) return nullptr;
        AccessibleTagSource* source = list_->Source();
        return source && index_ >= 0 && index_ < source->tagCount() ? source : nullptr;
    }

    AccessibleTagList* list_;
    int index_;
    bool gone_ = false;
};

// ---- AccessibleTagItem -------------------------------------------------------------------------

QString AccessibleTagItem::text(QAccessible::Text t) const {
    const AccessibleTagSource* source = LiveSource();
    if (!source) return {};
    switch (t) {
        case QAccessible::Name: {
            const QString name = source->tagName(index_);
            return name.isEmpty() ? source->tagText(index_) : name;
        }
        case QAccessible::Description: {
            // Not the place in the list: a screen reader counts the list's items itself and says
            // "2 of 3" where its user wants it (Orca in Where Am I, and on focus when asked to);
            // a description holding it too would be said again.
            const QString description = source->tagDescription(index_);
            if (source->isTagEnabled(index_)) return description;
            // Orca does not voice a list item's disabled state: the words carry it.
            if (description.isEmpty())
                return QCoreApplication::translate("quoril::TagEdit", "unavailable", "a tag the user cannot act on");
            return QCoreApplication::translate("quoril::TagEdit", "%1, unavailable",
                                               "a tag the user cannot act on, after its own description")
                .arg(description);
        }
        default: return {};
    }
}

QRect AccessibleTagItem::rect() const {
    const AccessibleTagSource* source = LiveSource();
    if (!source) return {};
    const QRect r = source->tagRect(index_);
    if (r.isEmpty()) return {};
    return QRect(list_->Face().toScreen(list_->Host(), r.topLeft()), r.size());
}

QAccessible::State AccessibleTagItem::state() const {
    QAccessible::State state;
    const AccessibleTagSource* source = LiveSource();
    if (!source) {
        state.invalid = true;
        return state;
    }
    const QObject* host = list_->Host();
    state.focusable = true;
    state.selectable = true;
    if (source->markedTag() == index_) state.focused = true;
    if (source->isTagSelected(index_)) state.selected = true;
    // Scrolled out of the frame, hidden, or not laid out yet (an empty box meets nothing).
    if (!list_->Face().shownArea(host).intersects(source->tagRect(index_))) state.offscreen = state.invisible = true;
    if (!list_->Face().enabled(host) || !source->isTagEnabled(index_)) state.disabled = true;
    if (!source->tagsRemovable()) state.readOnly = true;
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
    const QPointer<QObject> host = list_->Host();
    const auto sourceOf = list_->Face().sourceOf;
    const int index = index_;
    const QString text = source->tagText(index);
    QMetaObject::invokeMethod(
        host.data(),
        [host, sourceOf, index, text, press] {
            AccessibleTagSource* now = host ? sourceOf(host.data()) : nullptr;
            if (!now || index >= now->tagCount() || now->tagText(index) != text) return;
            if (press) {
                now->clickTagAsUser(index, text);
            } else if (now->tagsRemovable()) {
                now->removeTagAsUser(index, text);
            }
        },
        Qt::QueuedConnection);
}

// ---- AccessibleTagList -------------------------------------------------------------------------

AccessibleTagList::AccessibleTagList(QObject* host, const AccessibleTagHost& face)
    : host_(host), key_(host), face_(face) {
    Lists().insert(key_, this);
}

AccessibleTagList::~AccessibleTagList() {
    if (Lists().value(key_, nullptr) == this) Lists().remove(key_);
    ForgetItems();
}

AccessibleTagList* AccessibleTagList::Find(const QObject* host) { return host ? Lists().value(host, nullptr) : nullptr; }

int AccessibleTagList::TagCount() const {
    const AccessibleTagSource* source = Source();
    return source ? source->tagCount() : 0;
}

QAccessibleInterface* AccessibleTagList::Item(int index) const {
    const auto i = static_cast<size_t>(index);
    if (i < items_.size() && items_[i]) return items_[i];
    if (i >= items_.size()) items_.resize(i + 1, nullptr);
    auto* item = new AccessibleTagItem(const_cast<AccessibleTagList*>(this), index);
    QAccessible::registerAccessibleInterface(item);
    items_[i] = item;
    return item;
}

int AccessibleTagList::IndexOfItem(const QAccessibleInterface* child) const {
    const auto* item = dynamic_cast<const AccessibleTagItem*>(child);
    if (!item || item->List() != this) return -1;
    return !item->Gone() && item->Index() < TagCount() ? item->Index() : -1;
}

QAccessibleInterface* AccessibleTagList::child(int index) const {
    return index >= 0 && index < TagCount() ? Item(index) : nullptr;
}

QAccessibleInterface* AccessibleTagList::ItemAt(int x, int y) const {
    const AccessibleTagSource* source = Source();
    if (!source) return nullptr;
    const QPoint local = face_.fromScreen(host_.data(), QPoint(x, y));
    if (!face_.shownArea(host_.data()).contains(local)) return nullptr;
    const int index = source->tagAt(local);
    return index >= 0 && index < source->tagCount() ? Item(index) : nullptr;
}

QAccessibleInterface* AccessibleTagList::MarkedItem() const {
    const AccessibleTagSource* source = Source();
    const int marked = source ? source->markedTag() : -1;
    return marked >= 0 && marked < source->tagCount() ? Item(marked) : nullptr;
}

QWindow* AccessibleTagList::window() const {
    QAccessibleInterface* outer = parent();
    return outer ? outer->window() : nullptr;
}

QAccessibleInterface* AccessibleTagList::parent() const {
    return host_ ? QAccessible::queryAccessibleInterface(host_.data()) : nullptr;
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> AccessibleTagList::relations(
    QAccessible::Relation match) const {
    // Labelled by what labels the object.
    QAccessibleInterface* outer = parent();
    return outer ? outer->relations(match & QAccessible::Label)
                 : QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>{};
}

QString AccessibleTagList::text(QAccessible::Text t) const {
    // Named as Qt names the object: its accessible name, else its label's text.
    QAccessibleInterface* outer = t == QAccessible::Name ? parent() : nullptr;
    return outer ? outer->text(QAccessible::Name) : QString();
}

QRect AccessibleTagList::rect() const {
    const QRect shown = host_ ? face_.shownArea(host_.data()) : QRect();
    if (shown.isEmpty()) return {};
    return QRect(face_.toScreen(host_.data(), shown.topLeft()), shown.size());
}

QAccessible::State AccessibleTagList::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    if (face_.shownArea(host_.data()).isEmpty()) state.invisible = state.offscreen = true;
    if (!face_.enabled(host_.data())) state.disabled = true;
    state.multiSelectable = state.extSelectable = true;
    return state;
}

// ---- Keeping the items on their tags, and telling of changes ------------------------------------

void AccessibleTagList::KeepItems(AccessibleTagChange change, int index) {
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

AccessibleTagItem* AccessibleTagList::TakeRemovedItem(int index) {
    // The one made before (which from now on stands for no tag), or one made for the event alone.
    const auto i = static_cast<size_t>(index);
    AccessibleTagItem* item = i < items_.size() ? std::exchange(items_[i], nullptr) : nullptr;
    if (!item) {
        item = new AccessibleTagItem(this, index);
        QAccessible::registerAccessibleInterface(item);
    }
    item->MarkGone();
    return item;
}

void AccessibleTagList::Renumber(size_t from) {
    for (size_t i = from; i < items_.size(); ++i)
        if (items_[i]) items_[i]->SetIndex(static_cast<int>(i));
}

void AccessibleTagList::ForgetItems() {
    for (AccessibleTagItem* item : std::exchange(items_, {}))
        if (item) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
}

void AccessibleTagList::Tell(AccessibleTagChange change, int index) {
    if (!QAccessible::isActive()) {
        KeepItems(change, index);
        return;
    }
    const int count = TagCount();
    switch (change) {
        case AccessibleTagChange::Added:
            KeepItems(change, index);
            if (index >= 0 && index < count) quoril::Tell(Item(index), QAccessible::ObjectCreated);
            break;
        case AccessibleTagChange::Removed: {
            if (index < 0 || index > count) break;
            // Told with the item the tool knew: the index already names its successor.
            AccessibleTagItem* removed = TakeRemovedItem(index);
            KeepItems(change, index);
            quoril::Tell(removed, QAccessible::ObjectDestroyed);
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(removed));
            break;
        }
        case AccessibleTagChange::Reordered:
            KeepItems(change, index);
            quoril::Tell(this, QAccessible::ObjectReorder);
            break;
        case AccessibleTagChange::Marked:
            // Only the tag that shows as focused: none while the object lacks the focus.
            if (index >= 0 && index < count && Source()->markedTag() == index)
                quoril::Tell(Item(index), QAccessible::Focus);
            break;
        case AccessibleTagChange::Renamed:
            if (index >= 0 && index < count) quoril::Tell(Item(index), QAccessible::NameChanged);
            break;
        case AccessibleTagChange::Described:
            if (index >= 0 && index < count) quoril::Tell(Item(index), QAccessible::DescriptionChanged);
            break;
        case AccessibleTagChange::StateChanged:
            if (index >= 0 && index < count) {
                QAccessible::State changed;
                changed.disabled = true;
                QAccessibleStateChangeEvent event(Item(index), changed);
                QAccessible::updateAccessibility(&event);
            }
            break;
        case AccessibleTagChange::Selection:
            // One event for the list, however many tags changed: a selection of every tag of a
            // long list costs a tool one question, not one per tag.
            quoril::Tell(this, QAccessible::SelectionWithin);
            break;
    }
}

void TellAccessibleTagChange(const QObject* host, AccessibleTagChange change, int index) {
    if (AccessibleTagList* list = AccessibleTagList::Find(host)) list->Tell(change, index);
    // else no tool asked for the object yet: nothing to keep in step
}

}  // namespace quoril
