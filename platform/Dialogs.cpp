/*
 * Shows modal message boxes through QMessageBox, translating the type bits into Qt buttons and an
 * icon, and the pressed button back into an ID* value. MessageBoxW first offers the call to the
 * hook, if one is set; otherwise it builds the box and blocks until it is answered.
 * SetMessageBoxHook and MessageBoxW share one static hook.
 */
#include "platform/Dialogs.h"

#include "platform/Controls.h"
#include "platform/Exceptions.h"
#include "platform/qt/QtConvert.h"
#include "platform/QtEmbed.h"

#include <QMessageBox>

namespace quoril {

namespace {

std::function<int(const MessageBoxCall&)>& Hook() {
    static std::function<int(const MessageBoxCall&)> hook;
    return hook;
}

// The type packs two fields: 0x24 gives 0x04 (MB_YESNO) for the buttons and 0x20 (MB_ICONQUESTION)
// for the icon.
constexpr uint32_t kButtonsMask = 0x0F;
constexpr uint32_t kIconMask = 0xF0;

QMessageBox::Icon IconFor(uint32_t type) {
    switch (type & kIconMask) {
        case MB_ICONERROR: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONWARNING: return QMessageBox::Warning;
        case MB_ICONINFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton first;   // the default button
    QMessageBox::StandardButton escape;  // what closing the box answers
};

ButtonSet ButtonsFor(uint32_t type) {
    switch (type & kButtonsMask) {
        case MB_OKCANCEL:
            return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel};
        case MB_YESNOCANCEL:
            return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Cancel};
        case MB_YESNO:
            return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No};
        default:
            return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    }
}

int AnswerFor(int button) {
    switch (button) {
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        case QMessageBox::Cancel: return IDCANCEL;
        default: return IDOK;
    }
}


// The owner's window, if it has one; a box without one is centred on the screen.
QWidget* ParentWidget(HWND owner) {
    // An owner whose window is not yet created counts as none. Otherwise window() picks the
    // top-level widget around the control.
    if (!owner || !owner->HandleAllocated()) return nullptr;
    QWidget* widget = WidgetOf(owner);
    return widget ? widget->window() : nullptr;
}

}  // namespace

int MessageBoxW(HWND owner, const UnicodeString& text, const UnicodeString& caption, uint32_t type) {
    // The hook comes before the widget check, so it also answers where no widget application
    // exists.
    if (const auto& hook = Hook()) return hook(MessageBoxCall{owner, text, caption, type});
    if (!WidgetsAvailable()) {
        throw EInvalidOperation(u"Cannot show a message box without a widget application");
    }

    QMessageBox box(ParentWidget(owner));
    box.setWindowTitle(ToQString(caption));
    box.setText(ToQString(text));
    // Without this Qt would guess the format and could render text that looks like HTML as markup.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(IconFor(type));
    const ButtonSet buttons = ButtonsFor(type);
    box.setStandardButtons(buttons.buttons);
    box.setDefaultButton(buttons.first);
    box.setEscapeButton(buttons.escape);
    return AnswerFor(box.exec());
}

// An empty function removes the hook and brings real boxes back.
void SetMessageBoxHook(std::function<int(const MessageBoxCall&)> hook) { Hook() = std::move(hook); }

}  // namespace quoril
