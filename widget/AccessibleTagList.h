// The tags of a TagEdit as assistive technology reads them: the widget holds a list with one
// list item per tag, named with its text, beside its inline editor.
#pragma once

#include <QRect>
#include <QString>

class QObject;
class QWidget;

namespace quoril {

/// What the accessible list asks of the widget it describes. Answers in constant time per tag,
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
    /// Where tag index is drawn, in the widget's coordinates (mirrored right to left); it may lie
    /// outside the visible area, where the tag counts as off screen. Empty while not laid out.
    virtual QRect tagRect(int index) const = 0;
    /// The tag drawn at a point of the widget, or -1.
    virtual int tagAt(const QPoint& point) const = 0;
    /// The tag that carries the keyboard's mark while the widget has the focus, or -1.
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

/// Makes the widget's accessible interface (a QAccessibleWidget with the tag list and the
/// inline editor as its children) known to Qt's accessibility; idempotent. The widget calls it
/// at construction; `sourceOf` finds the source for a widget of the class, or null for any
/// other object (and for the widget once it is being destroyed): every object it finds a source
/// for is given the interface.
void InstallAccessibleTagList(AccessibleTagSource* (*sourceOf)(QObject* widget));

/// Tells assistive technology of a change among widget's tags, once made (the source answers
/// with the tags after it), one call per change. Costs nothing while no assistive technology
/// listens beyond keeping the items a tool asked for on their tags.
void NotifyAccessibleTagChange(QWidget* widget, AccessibleTagChange change, int index = -1);

}  // namespace quoril
