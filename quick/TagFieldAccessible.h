// TagFieldView's tags for assistive technology: the source the Qt faces' shared accessible list
// (qtgui/AccessibleTags) reads them from, and the factory that gives the item its interface.
#pragma once

#include "qtgui/AccessibleTags.h"

namespace quoril {

class TagFieldView;

/// A TagFieldView's tags as the accessible list asks for them (the view's own names for these
/// are its QML API, with other types).
class TagFieldTags final : public AccessibleTagSource {
public:
    explicit TagFieldTags(TagFieldView& view) : view_(view) {}

    int tagCount() const override;
    QString tagText(int index) const override;
    QRect tagRect(int index) const override;
    int tagAt(const QPoint& point) const override;
    int markedTag() const override;
    bool isTagSelected(int) const override { return false; }  // the Quick face selects no tags
    bool tagsRemovable() const override;
    void clickTagAsUser(int index, const QString& text) override;
    void removeTagAsUser(int index, const QString& text) override;

private:
    TagFieldView& view_;
};

/// Makes the interface of every TagFieldView (a list of its tags, then its editor, under the
/// TagField Control) known to Qt's accessibility; idempotent.
void InstallTagFieldAccessible();

}  // namespace quoril
