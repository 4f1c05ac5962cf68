// The keyboard and mouse state as far as the input delivered to controls shows; GetKeyState
// answers from it. Private to the platform layer.
#pragma once

#include <Qt>

namespace quoril {

void NoteMouseButtons(Qt::MouseButtons buttons);
Qt::MouseButtons DeliveredMouseButtons();
void NoteModifiers(Qt::KeyboardModifiers modifiers);

}  // namespace quoril
