/*
 * Answers two separate questions about one Qt key event: which virtual key it is, and which UTF-16
 * units it types. The key press handler first lets Tab and Backtab through to Qt, then sends the
 * key code as WM_KEYDOWN, and asks for the characters only if that message was not swallowed. The
 * functions keep no state and read nothing but the event, so they may be called in any order.
 */
#include "platform/qt/KeyTranslation.h"

#include "platform/Messages.h"

namespace quoril {

namespace {

constexpr uint16_t VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_SNAPSHOT = 0x2C, VK_LWIN = 0x5B, VK_APPS = 0x5D,
                   VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC,
                   VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB,
                   VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE;

// Qt reports a Latin letter key by its capital's code with or without Shift, so one range is
// enough. Letters of other scripts fall outside it.
bool IsLetter(int key) { return key >= Qt::Key_A && key <= Qt::Key_Z; }

}  // namespace

// Letters, digits and function keys run consecutively in both numberings, so an offset maps them:
// Key_F5 is 4 past Key_F1 and gives VK_F1 + 4. A result of 0 makes the handlers skip the key
// message, but a press still delivers its characters.
uint16_t VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    if (IsLetter(key)) return static_cast<uint16_t>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint16_t>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<uint16_t>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Alt: return VK_MENU;
        case Qt::Key_Pause: return VK_PAUSE;
        case Qt::Key_CapsLock: return VK_CAPITAL;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Print: return VK_SNAPSHOT;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Meta: return VK_LWIN;
        case Qt::Key_Menu: return VK_APPS;
        case Qt::Key_NumLock: return VK_NUMLOCK;
        case Qt::Key_ScrollLock: return VK_SCROLL;
        // Qt names the symbol typed, so Shift changes the key it reports. Both symbols of a pair
        // must lead to one code: ';' and ':' both give 0xBA.
        case Qt::Key_Semicolon:
        case Qt::Key_Colon: return VK_OEM_1;
        case Qt::Key_Equal:
        case Qt::Key_Plus: return VK_OEM_PLUS;
        case Qt::Key_Comma:
        case Qt::Key_Less: return VK_OEM_COMMA;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: return VK_OEM_MINUS;
        case Qt::Key_Period:
        case Qt::Key_Greater: return VK_OEM_PERIOD;
        case Qt::Key_Slash:
        case Qt::Key_Question: return VK_OEM_2;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde: return VK_OEM_3;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft: return VK_OEM_4;
        case Qt::Key_Backslash:
        case Qt::Key_Bar: return VK_OEM_5;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight: return VK_OEM_6;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl: return VK_OEM_7;
        default: return 0;
    }
}

bool IsFocusNavigationKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

std::u16string CharactersOf(const QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    // These keys are settled before the modifier rules and before the event's text is read. The
    // filter at the end drops control codes, so Enter or Backspace would type nothing if left to
    // it.
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return alt ? u"" : u"\r";
        case Qt::Key_Escape: return u"\x1B";
        // Alt is tested first, so Ctrl+Alt+Backspace types nothing, while Ctrl+Backspace gives
        // 0x7F and the plain key gives 8.
        case Qt::Key_Backspace: return alt ? u"" : ctrl ? u"\x7F" : u"\b";
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
        case Qt::Key_Insert: return u"";
        default: break;
    }
    if (ctrl && !alt) {
        // The letter's place in the alphabet is its control code: Ctrl+C gives 3, with or without
        // Shift.
        if (IsLetter(key)) return std::u16string(1, static_cast<char16_t>(key - Qt::Key_A + 1));
        switch (key) {
            case Qt::Key_Space: return u" ";
            case Qt::Key_BracketLeft: return u"\x1B";
            case Qt::Key_Backslash: return u"\x1C";
            case Qt::Key_BracketRight: return u"\x1D";
            // Other Ctrl chords, such as Ctrl+5, type nothing, whatever text the event carries.
            default: return u"";
        }
    }
    // Alt alone gives a system character, not a typed one; Ctrl+Alt is AltGr and types text.
    if (alt && !ctrl) return u"";
    // The text can hold several units. A character outside the basic plane comes as two
    // surrogates, which both pass the filter and stay in order.
    const QString text = event.text();
    std::u16string units;
    units.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x20 || unit == 0x7F) continue;  // control codes come only from the rules above
        units += unit;
    }
    return units;
}

}  // namespace quoril
