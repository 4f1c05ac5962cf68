/*
 * Carries text and key events across the border between Qt and the engine. Strings pass as UTF-16
 * code units on both sides, so the casts need no transcoding; key events are reduced to the small
 * sets of keys and modifiers the mark works with. The functions share no state.
 */
#include "qtgui/QtTerms.h"

#include <QKeyEvent>

namespace quoril {

// Copies by length, so the view needs no terminator and an embedded null character survives.
QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string FromQString(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size()));
}

std::u16string_view ViewOf(QStringView text) { return {text.utf16(), static_cast<size_t>(text.size())}; }

Key MarkKeyOf(const QKeyEvent* event, bool rightToLeft) {
    switch (event->key()) {
        case Qt::Key_Left: return rightToLeft ? Key::Right : Key::Left;
        case Qt::Key_Right: return rightToLeft ? Key::Left : Key::Right;
        case Qt::Key_Home: return Key::Home;
        case Qt::Key_End: return Key::End;
        case Qt::Key_Delete: return Key::Delete;
        case Qt::Key_Backspace: return Key::Backspace;
        case Qt::Key_Return:
        case Qt::Key_Enter: return Key::Enter;
        case Qt::Key_Space: return Key::Space;
        case Qt::Key_Menu: return Key::Menu;
        case Qt::Key_F10: return Key::F10;
        case Qt::Key_Escape: return Key::Escape;
        case Qt::Key_F2: return Key::F2;
        // Letters and other unlisted keys land here; the caller still has the event to treat them
        // as typing.
        default: return Key::Other;
    }
}

// Meta and keypad flags are dropped, so an arrow on the keypad counts as unmodified.
KeyModifiers MarkModifiersOf(const QKeyEvent* event) {
    KeyModifiers modifiers = NoModifier;
    if (event->modifiers() & Qt::ShiftModifier) modifiers |= ShiftModifier;
    if (event->modifiers() & Qt::AltModifier) modifiers |= AltModifier;
    if (event->modifiers() & Qt::ControlModifier) modifiers |= ControlModifier;
    return modifiers;
}

}  // namespace quoril
