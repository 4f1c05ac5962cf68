// The tags of a TagEdit as assistive technology reads them: the widget holds a list with one
// list item per tag, named with its text, beside its inline editor. The list and its items are
// the Qt faces' shared ones (qtgui/AccessibleTags).
#pragma once

#include "qtgui/AccessibleTags.h"

class QObject;
class QWidget;

namespace quoril {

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
