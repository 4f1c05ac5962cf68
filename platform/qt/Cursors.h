// Cursor identifiers as Qt cursors. Private to the platform layer.
#pragma once

#include "platform/Cursors.h"

class QWidget;

namespace quoril {

/// Shows the control cursor over widget: crDefault leaves the widget's own, any other
/// identifier goes through the screen's cursor table.
void ApplyCursor(QWidget* widget, TCursor cursor);

}  // namespace quoril
