// The tags of a Qt face as assistive technology reads them, on Qt GUI alone: a list with one list
// item per tag, named with its text, made when a tool first asks for it and kept on its tag until
// the tag goes. The widget (widget/AccessibleTagList) and the Qt Quick item
// (quick/TagFieldAccessible) each put the list where their tree wants it.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QRect>
#include <QString>

#include <vector>

class QObject;

namespace quoril {

/// What the accessible list asks of the face it describes. Answers in constant time per tag,
/// so long lists cost a screen reader no more than short ones.
class AccessibleTagSource {
public:
    virtual int tagCount() const = 0;
    /// The text of tag index (0 <= index < tagCount()).
    virtual QString tagText(int index) const = 0;
    /// The tag's accessible name and description when the program gave them; empty: its text,
    /// and its place in the list.
    virtual QString tagName(int /*index*/) const { return {}; }
    virtual QString tagDescription(int /*index*/) const { return {}; }
    /// Whether the user may act on tag index at all (a disabled row of a model is not).
    virtual bool isTagEnabled(int /*index*/) const { return true; }
    /// Where tag index is drawn, in the face's coordinates (mirrored right to left); it may lie
    /// outside the visible area, where the tag counts as off screen. Empty while not laid out.
    virtual QRect tagRect(int index) const = 0;
    /// The tag drawn at a point of the face, or -1.
    virtual int tagAt(const QPoint& point) const = 0;
    /// The tag that carries the keyboard's mark while the face has the focus, or -1.
    virtual int markedTag() const = 0;
    /// Whether tag index is selected (0 <= index < tagCount()).
    virtual bool isTagSelected(int index) const = 0;
    /// Whether the user may remove tags (removeTagAsUser does something).
    virtual bool tagsRemovable() const = 0;
    /// What a click on the tag does. Called later than asked, from the event loop, with the
    /// tag's index and text as they were when asked, and only if that tag is still there (the
    /// text at the index is the same): a tag that moved or went is left alone.
    virtual void clickTagAsUser(int index, const QString& text) = 0;
    /// Removes the tag as its remove mark would (asking first with confirmRemoval); called as
    /// clickTagAsUser is, and only while tagsRemovable() holds.
    virtual void removeTagAsUser(int index, const QString& text) = 0;

protected:
    ~AccessibleTagSource() = default;
};

/// What changed among the tags, for assistive technology.
enum class AccessibleTagChange {
    Added,      // index: the new tag
    Removed,    // index: where the tag was
    Reordered,  // tags moved or were replaced as a whole (index unused)
    Marked,     // index: the tag that took the keyboard's mark
    Renamed,    // index: the tag whose text (or accessible name) changed
    Described,  // index: the tag whose accessible description changed
    StateChanged,  // index: the tag whose state (enabled) may have changed
    Selection,  // which tags are selected changed (index unused)
};

/// What the list asks of the object that shows the tags (a QWidget, a QQuickItem) beyond its
/// source: one table of functions per face, living as long as the program.
struct AccessibleTagHost {
    /// The source of an object of the face's class; null for any other object, and for one
    /// being destroyed.
    AccessibleTagSource* (*sourceOf)(QObject* object);
    /// A point of the object in screen coordinates, and back.
    QPoint (*toScreen)(const QObject* object, const QPoint& point);
    QPoint (*fromScreen)(const QObject* object, const QPoint& point);
    /// Where tags show, in the object's coordinates; empty while the object is hidden.
    QRect (*shownArea)(const QObject* object);
    bool (*enabled)(const QObject* object);
};

class AccessibleTagItem;

/// The tags of one object as a list. Object-less as it stands (the widget puts it beside its
/// inline editor); a face whose own interface is the list (the Qt Quick item) derives from it.
/// It asks the object for its source on every question rather than keeping it: an object being
/// destroyed is no longer of its class and has none.
class AccessibleTagList : public QAccessibleInterface {
public:
    AccessibleTagList(QObject* host, const AccessibleTagHost& face);
    ~AccessibleTagList() override;

    /// The list made for host, or null.
    static AccessibleTagList* Find(const QObject* host);

    QObject* Host() const { return host_.data(); }
    const AccessibleTagHost& Face() const { return face_; }
    AccessibleTagSource* Source() const { return host_ ? face_.sourceOf(host_.data()) : nullptr; }
    int TagCount() const;

    /// The interface of tag index, made now if no tool asked for it before.
    QAccessibleInterface* Item(int index) const;
    /// The index of a tag's interface of this list, or -1 (another interface, or a gone tag).
    int IndexOfItem(const QAccessibleInterface* child) const;
    /// The tag's interface at a point of the screen, or null.
    QAccessibleInterface* ItemAt(int x, int y) const;
    /// The interface of the tag that carries the keyboard's mark, or null.
    QAccessibleInterface* MarkedItem() const;

    /// Keeps the items on their tags and tells assistive technology of a change, once made (the
    /// source answers with the tags after it). Only the items after the change move, so a tag
    /// added at the end moves none.
    void Tell(AccessibleTagChange change, int index);

    // QAccessibleInterface, as the object-less list
    bool isValid() const override { return Source() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override { return TagCount(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override { return IndexOfItem(child); }
    QAccessibleInterface* childAt(int x, int y) const override { return ItemAt(x, y); }
    QAccessibleInterface* focusChild() const override { return MarkedItem(); }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override;

private:
    void KeepItems(AccessibleTagChange change, int index);
    AccessibleTagItem* TakeRemovedItem(int index);
    void Renumber(size_t from);
    void ForgetItems();

    QPointer<QObject> host_;
    const QObject* key_;  // the object's address, still known while it is destroyed
    const AccessibleTagHost& face_;
    mutable std::vector<AccessibleTagItem*> items_;  // by index; null where no tool asked yet
};

/// Tells assistive technology of a change among host's tags through its list, if a tool asked
/// for one; costs nothing otherwise.
void TellAccessibleTagChange(const QObject* host, AccessibleTagChange change, int index = -1);

}  // namespace quoril
