/*
 * Lets Qt code use a platform control as a widget: it gets or makes the widget, places it in a Qt
 * parent and converts points and rectangles, which come back unchanged if the control is null or
 * has no binding.
 */
#include "platform/QtEmbed.h"

#include "platform/Controls.h"
#include "platform/qt/WindowBinding.h"

namespace quoril {

QWidget* WidgetOf(TWinControl* control) {
    if (!control) return nullptr;
    control->EnsureWindow();
    if (control->MayHaveWindow()) control->HandleNeeded();
    return control->Binding() ? control->Binding()->Widget() : nullptr;
}

void EmbedInWidget(TWinControl* control, QWidget* parent) {
    if (!control) return;
    control->EnsureWindow();
    WindowBinding* binding = control->Binding();
    if (!binding) return;
    binding->Embed(parent);
    binding->SetBounds(control->Left(), control->Top(), control->Width(), control->Height());
    binding->SetShown(control->Visible());
    // Called last, so that the window is created inside the new parent with its bounds already
    // set.
    control->HandleNeeded();
}

QPoint WidgetToClient(TWinControl* control, const QPoint& point) {
    const WindowBinding* binding = control ? control->Binding() : nullptr;
    return binding ? binding->ClientMirror().Point(point) : point;
}

QRect ClientToWidget(TWinControl* control, const QRect& rect) {
    const WindowBinding* binding = control ? control->Binding() : nullptr;
    return binding ? binding->ClientMirror().Rect(rect) : rect;
}

}  // namespace quoril
