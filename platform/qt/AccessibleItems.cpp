// The Qt side of TAccessibleItems: the control's widget shows as a list, each item as a list
// item made when an assistive tool first asks for it and kept until it goes.
#include "platform/qt/AccessibleItems.h"

#include "platform/Accessibility.h"

#include "platform/Controls.h"
#include "platform/GuardMessage.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/WindowBinding.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace quoril {

namespace {

TAccessibleItems* ItemsOf(const QWidget* widget) {
    TWinControl* control = widget ? WindowBinding::ControlOf(widget) : nullptr;
    return control ? control->AccessibleItems() : nullptr;
}

QString RemoveActionName() { return QStringLiteral("Remove"); }

/// Where the widget shows an item's client rectangle (mirrored in a window laid out right to
/// left).
QRect ShownItemRect(const QWidget* widget, const TRect& r) {
    return WindowBinding::ClientMirrorOf(widget).Rect(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

class AccessibleList;

/// The lists that exist, by widget: their items are kept in step whether or not a tool
/// listens. Never destroyed: lists may go away during static destruction.
QHash<const QWidget*, AccessibleList*>& Lists() {
    static auto* lists = new QHash<const QWidget*, AccessibleList*>;
    return *lists;
}

/// One item: no widget of its own, so its list answers for it.
class AccessibleItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleItem(AccessibleList* list, int index) : list_(list), index_(index) {}

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    /// The item's entry is gone: it lives on only to be announced as removed.
    void MarkGone() { gone_ = true; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TAccessibleItems* Items() const;

    AccessibleList* list_;
    int index_;
    bool gone_ = false;
};

/// The control's widget: its items first, then its child windows, its edit box last.
class AccessibleList final : public QAccessibleWidget {
public:
    explicit AccessibleList(QWidget* widget) : QAccessibleWidget(widget, QAccessible::List), key_(widget) {
        Lists().insert(key_, this);
    }
    ~AccessibleList() override {
        Lists().remove(key_);
        ForgetItems();
    }

    TAccessibleItems* Items() const { return ItemsOf(widget()); }
    QWidget* Widget() const { return widget(); }
    int ItemCount() const {
        const TAccessibleItems* items = Items();
        return items ? items->ItemCount() : 0;
    }

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !text.isEmpty()) return text;
        // A control placed into a foreign widget is named by that widget.
        QWidget* host = widget()->parentWidget();
        if (host && !WindowBinding::ControlOf(host)) {
            if (QAccessibleInterface* outer = QAccessible::queryAccessibleInterface(host)) return outer->text(t);
        }
        return text;
    }

    int childCount() const override { return ItemCount() + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override {
        const int items = ItemCount();
        if (index < 0) return nullptr;
        if (index < items) return Item(index);
        return WindowChild(index - items);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->role() == QAccessible::ListItem && child->parent() == this) {
            const int index = static_cast<const AccessibleItem*>(child)->Index();
            return index < ItemCount() ? index : -1;
        }
        const int windows = QAccessibleWidget::childCount();
        for (int i = 0; i < windows; ++i)
            if (WindowChild(i) == child) return ItemCount() + i;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        if (!widget()->rect().contains(local)) return nullptr;
        if (QAccessibleInterface* window = QAccessibleWidget::childAt(x, y)) return window;
        if (TAccessibleItems* items = Items()) {
            const QPoint client = WindowBinding::ClientMirrorOf(widget()).Point(local);
            const int32_t index = items->ItemAt(TPoint{client.x(), client.y()});
            if (index >= 0 && index < items->ItemCount()) return Item(index);
        }
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        const TAccessibleItems* items = Items();
        if (items && widget()->hasFocus() && items->FocusedItem() >= 0) return Item(items->FocusedItem());
        return QAccessibleWidget::focusChild();
    }

    /// The interface of item index, made now if no tool asked for it before.
    QAccessibleInterface* Item(int index) const {
        const auto i = static_cast<size_t>(index);
        if (i < items_.size() && items_[i]) return items_[i];
        if (i >= items_.size()) items_.resize(i + 1, nullptr);
        auto* item = new AccessibleItem(const_cast<AccessibleList*>(this), index);
        QAccessible::registerAccessibleInterface(item);
        items_[i] = item;
        return item;
    }

    /// Keeps the items made so far on their entries; only those after a change move, so an
    /// item added at the end moves none.
    void ItemsChanged(TAccessibleChange change, int index) {
        const auto i = static_cast<size_t>(index);
        switch (change) {
            case TAccessibleChange::ItemAdded:
                if (i < items_.size()) {
                    items_.insert(items_.begin() + index, nullptr);
                    Renumber(i + 1);
                }
                break;
            case TAccessibleChange::ItemRemoved:
                if (i < items_.size()) {
                    if (items_[i]) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(items_[i]));
                    items_.erase(items_.begin() + index);
                    Renumber(i);
                }
                break;
            case TAccessibleChange::ItemsReordered: ForgetItems(); break;
            case TAccessibleChange::ItemFocused:
            case TAccessibleChange::ItemNameChanged: break;
        }
    }

    /// The interface of item index for a removal event: the one made before (which then no
    /// longer counts as the item's), or one made for the event alone.
    QAccessibleInterface* TakeRemovedItem(int index) {
        const auto i = static_cast<size_t>(index);
        AccessibleItem* item = i < items_.size() ? std::exchange(items_[i], nullptr) : nullptr;
        if (!item) {
            item = new AccessibleItem(this, index);
            QAccessible::registerAccessibleInterface(item);
        }
        item->MarkGone();
        return item;
    }

private:
    /// Child windows in the order tools expect: the edit box last.
    QAccessibleInterface* WindowChild(int index) const {
        const int count = QAccessibleWidget::childCount();
        QList<QAccessibleInterface*> windows;
        for (int i = 0; i < count; ++i) windows.append(QAccessibleWidget::child(i));
        std::stable_partition(windows.begin(), windows.end(), [](QAccessibleInterface* w) {
            return !w || !qobject_cast<QLineEdit*>(w->object());
        });
        return index < windows.size() ? windows[index] : nullptr;
    }

    /// The items from `from` on take their places' indexes again.
    void Renumber(size_t from) {
        for (size_t i = from; i < items_.size(); ++i)
            if (items_[i]) items_[i]->SetIndex(static_cast<int>(i));
    }

    void ForgetItems() {
        for (AccessibleItem* item : items_)
            if (item) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
        items_.clear();
    }

    const QWidget* key_;
    mutable std::vector<AccessibleItem*> items_;  // by index; null where no tool asked yet
};

// ---- AccessibleItem ----------------------------------------------------------------------------

TAccessibleItems* AccessibleItem::Items() const { return list_ ? list_->Items() : nullptr; }

bool AccessibleItem::isValid() const {
    if (gone_) return list_ != nullptr;  // still answers who its list was
    const TAccessibleItems* items = Items();
    return items && index_ >= 0 && index_ < items->ItemCount();
}

QWindow* AccessibleItem::window() const { return list_ ? list_->window() : nullptr; }

QAccessibleInterface* AccessibleItem::parent() const { return list_; }

QString AccessibleItem::text(QAccessible::Text t) const {
    if (gone_ || !isValid()) return {};
    const TAccessibleItems* items = Items();
    switch (t) {
        case QAccessible::Name: return ToQString(items->ItemName(index_));
        // The place in the list, as screen readers say it.
        case QAccessible::Description:
            return QCoreApplication::translate("quoril", "%1 of %2").arg(index_ + 1).arg(items->ItemCount());
        default: return {};
    }
}

QRect AccessibleItem::rect() const {
    if (gone_ || !isValid()) return {};
    const QWidget* widget = list_->Widget();
    const QRect r = ShownItemRect(widget, Items()->ItemRect(index_));
    return QRect(widget->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State AccessibleItem::state() const {
    QAccessible::State state;
    if (gone_ || !isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.selectable = true;
    const QWidget* widget = list_->Widget();
    if (widget->hasFocus() && Items()->FocusedItem() == index_) state.focused = state.selected = true;
    const QRect box = ShownItemRect(widget, Items()->ItemRect(index_));
    if (!widget->isVisible() || !widget->rect().intersects(box)) state.offscreen = state.invisible = true;
    return state;
}

QStringList AccessibleItem::actionNames() const {
    if (gone_ || !isValid()) return {};
    QStringList names{pressAction()};
    if (Items()->ItemsRemovable()) names.append(RemoveActionName());
    return names;
}

QString AccessibleItem::localizedActionDescription(const QString& name) const {
    if (name == RemoveActionName()) return QCoreApplication::translate("quoril", "Removes the tag");
    return QAccessibleActionInterface::localizedActionDescription(name);
}

void AccessibleItem::doAction(const QString& name) {
    if (gone_ || !isValid()) return;
    const bool press = name == pressAction();
    if (!press && name != RemoveActionName()) return;
    // Later, from the event loop: the tool that asks waits for its answer, and the action may
    // ask the user a question first.
    const QPointer<QWidget> widget = list_->Widget();
    const int index = index_;
    const UnicodeString itemName = Items()->ItemName(index);
    QMetaObject::invokeMethod(
        widget.data(),
        [widget, index, itemName, press] {
            TAccessibleItems* items = ItemsOf(widget.data());
            if (!items) return;
            GuardMessage([&] {
                if (press) {
                    items->PressItem(index, itemName);
                } else {
                    items->RemoveItem(index, itemName);
                }
            });
        },
        Qt::QueuedConnection);
}

QAccessibleInterface* MakeAccessible(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    return ItemsOf(widget) ? new AccessibleList(widget) : nullptr;
}

}  // namespace

void InstallAccessibleItems() {
    static const bool installed = (QAccessible::installFactory(MakeAccessible), true);
    (void)installed;
}

void NotifyAccessibleChange(TWinControl* control, TAccessibleChange change, int32_t index) {
    QWidget* widget = control && control->Binding() ? control->Binding()->Widget() : nullptr;
    AccessibleList* list = widget ? Lists().value(widget, nullptr) : nullptr;
    if (!list) return;  // no tool asked for the list yet: nothing to keep in step
    if (!QAccessible::isActive()) {
        list->ItemsChanged(change, index);
        return;
    }
    switch (change) {
        case TAccessibleChange::ItemAdded: {
            list->ItemsChanged(change, index);
            QAccessibleEvent event(widget, QAccessible::ObjectCreated);
            event.setChild(index);
            QAccessible::updateAccessibility(&event);
            break;
        }
        case TAccessibleChange::ItemRemoved: {
            // Told with the item itself: the index already names its successor.
            QAccessibleInterface* removed = list->TakeRemovedItem(index);
            list->ItemsChanged(change, index);
            QAccessibleEvent event(removed, QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&event);
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(removed));
            break;
        }
        case TAccessibleChange::ItemsReordered: {
            list->ItemsChanged(change, index);
            QAccessibleEvent event(widget, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&event);
            break;
        }
        case TAccessibleChange::ItemFocused: {
            if (!widget->hasFocus() || index < 0 || index >= list->ItemCount()) break;
            QAccessibleEvent event(widget, QAccessible::Focus);
            event.setChild(index);
            QAccessible::updateAccessibility(&event);
            break;
        }
        case TAccessibleChange::ItemNameChanged: {
            if (index < 0 || index >= list->ItemCount()) break;
            QAccessibleEvent event(widget, QAccessible::NameChanged);
            event.setChild(index);
            QAccessible::updateAccessibility(&event);
            break;
        }
    }
}

}  // namespace quoril
