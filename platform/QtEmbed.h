// Embedding platform controls into any Qt widget tree. The one header of the platform that
// names a Qt type; include it only from Qt application code.
#pragma once

class QPoint;
class QRect;
class QWidget;

namespace quoril {

class TWinControl;

/// The Qt widget behind a windowed control, its window created if needed.
QWidget* WidgetOf(TWinControl* control);
/// Places a control (with no platform parent) inside a foreign Qt widget; the control's window
/// is created inside it. The control stays owned by its platform owner.
void EmbedInWidget(TWinControl* control, QWidget* parent);

/// A point of the control's widget in the control's client coordinates, and a client rectangle
/// where the widget shows it. They differ only in a window laid out right to left, which shows
/// its client area mirrored (TWinControl::RightToLeftLayout).
QPoint WidgetToClient(TWinControl* control, const QPoint& point);
QRect ClientToWidget(TWinControl* control, const QRect& rect);

}  // namespace quoril
