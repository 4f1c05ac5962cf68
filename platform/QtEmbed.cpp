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
    control->HandleNeeded();
}

}  // namespace quoril
