#include "platform/QtEmbed.h"

#include "platform/Controls.h"
#include "platform/qt/WindowBinding.h"

namespace quoril {

QWidget* WidgetOf(TWinControl* control) { return WindowBinding::WidgetFor(control); }

void EmbedInWidget(TWinControl* control, QWidget* parent) { WindowBinding::EmbedControl(control, parent); }

}  // namespace quoril
