// The tags of a TagEdit for assistive technology, on Qt alone: the widget is a grouping that holds
// a list of the tags (the Qt faces' shared list, an interface with no object of its own) and then
// its child widgets, the inline editor among them.
#include "AccessibleTagList.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace quoril {

namespace {

using SourceOf = AccessibleTagSource* (*)(QObject* widget);

/// What the list asks of a widget, for each lookup installed: a widget is a tag widget when one
/// of them finds its source. Never destroyed, like Qt's factory list.
std::vector<AccessibleTagHost*>& Hosts() {
    static auto* hosts = new std::vector<AccessibleTagHost*>;
    return *hosts;
}

const AccessibleTagHost* HostFor(QObject* object) {
    for (const AccessibleTagHost* host : Hosts())
        if (host->sourceOf(object)) return host;
    return nullptr;
}

const QWidget* AsWidget(const QObject* object) { return static_cast<const QWidget*>(object); }

AccessibleTagHost WidgetHost(SourceOf sourceOf) {
    return {
        sourceOf,
        [](const QObject* widget, const QPoint& point) { return AsWidget(widget)->mapToGlobal(point); },
        [](const QObject* widget, const QPoint& point) { return AsWidget(widget)->mapFromGlobal(point); },
        [](const QObject* widget) { return AsWidget(widget)->isVisible() ? AsWidget(widget)->contentsRect() : QRect(); },
        [](const QObject* widget) { return AsWidget(widget)->isEnabled(); },
    };
}

/// The list of widget, made (registered with Qt, and deleted when the widget goes) if there is
/// none yet; null for a widget without tags, or one being destroyed.
AccessibleTagList* ListOf(QWidget* widget, const AccessibleTagHost& host) {
    if (!widget) return nullptr;
    if (AccessibleTagList* list = AccessibleTagList::Find(widget)) return list;
    if (!host.sourceOf(widget)) return nullptr;
    auto* list = new AccessibleTagList(widget, host);
    QAccessible::registerAccessibleInterface(list);
    QObject::connect(widget, &QObject::destroyed, [key = static_cast<const QObject*>(widget)] {
        if (AccessibleTagList* gone = AccessibleTagList::Find(key))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(gone));
    });
    return list;
}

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
    AccessibleTagEdit(QWidget* widget, const AccessibleTagHost& host)
        : QAccessibleWidget(widget, QAccessible::Grouping), host_(host) {}

    int childCount() const override { return 1 + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override {
        if (index == 0) return List();
        return index > 0 ? QAccessibleWidget::child(index - 1) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == nullptr) return child == AccessibleTagList::Find(widget()) ? 0 : -1;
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
    AccessibleTagList* List() const { return ListOf(widget(), host_); }

    const AccessibleTagHost& host_;
};

QAccessibleInterface* MakeAccessible(const QString& /*className*/, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    const AccessibleTagHost* host = HostFor(object);
    if (!host) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    ListOf(widget, *host);
    return new AccessibleTagEdit(widget, *host);
}

}  // namespace

void InstallAccessibleTagList(AccessibleTagSource* (*sourceOf)(QObject* widget)) {
    if (!sourceOf) return;
    std::vector<AccessibleTagHost*>& hosts = Hosts();
    if (std::none_of(hosts.begin(), hosts.end(), [sourceOf](const AccessibleTagHost* host) { return host->sourceOf == sourceOf; }))
        hosts.push_back(new AccessibleTagHost(WidgetHost(sourceOf)));  // kept for good, as the lookup is
    // Qt forgets its factories with the application object; installing again is harmless.
    QAccessible::installFactory(MakeAccessible);
}

void NotifyAccessibleTagChange(QWidget* widget, AccessibleTagChange change, int index) {
    TellAccessibleTagChange(widget, change, index);
}

}  // namespace quoril
