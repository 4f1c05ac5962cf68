/*
 * Answers key and button queries from the state last noted, without asking the system.
 * NoteMouseButtons and NoteModifiers each overwrite their part of one shared record and
 * GetKeyState reads it, so an answer is only as recent as the last note. The beep count lives in
 * the same record.
 */
#include "platform/Input.h"

#include "platform/Messages.h"
#include "platform/qt/InputState.h"

#include <QApplication>

namespace quoril {

namespace {

struct InputState {
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    int beeps = 0;
};

InputState& State() {
    static InputState state;
    return state;
}

// Sets the sign bit of the 16-bit result, so a key that is down reads as negative.
constexpr int16_t kDown = static_cast<int16_t>(0x8000);

}  // namespace

void NoteMouseButtons(Qt::MouseButtons buttons) { State().buttons = buttons; }
Qt::MouseButtons DeliveredMouseButtons() { return State().buttons; }
void NoteModifiers(Qt::KeyboardModifiers modifiers) { State().modifiers = modifiers; }

int16_t GetKeyState(int virtualKey) {
    const InputState& s = State();
    bool down = false;
    switch (virtualKey) {
        case VK_LBUTTON: down = s.buttons & Qt::LeftButton; break;
        case VK_RBUTTON: down = s.buttons & Qt::RightButton; break;
        case VK_MBUTTON: down = s.buttons & Qt::MiddleButton; break;
        case VK_SHIFT: down = s.modifiers & Qt::ShiftModifier; break;
        case VK_CONTROL: down = s.modifiers & Qt::ControlModifier; break;
        case VK_MENU: down = s.modifiers & Qt::AltModifier; break;
        // Keys other than these six read as up.
        default: break;
    }
    return down ? kDown : 0;
}

bool MessageBeep(uint32_t /*type*/) {
    ++State().beeps;
    // Under a plain QCoreApplication, or with no application object, the call is counted but stays
    // silent.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
    return true;
}

int BeepCount() { return State().beeps; }

}  // namespace quoril
