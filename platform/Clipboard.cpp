#include "platform/Clipboard.h"

#include "platform/Exceptions.h"
#include "platform/qt/QtConvert.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quoril {

namespace {

std::optional<UnicodeString>& FailureForTesting() {
    static std::optional<UnicodeString> reason;
    return reason;
}

// The system clipboard, as each operation "opens" it: fails the way a clipboard held by another
// program would.
QClipboard* OpenClipboard() {
    if (const auto& reason = FailureForTesting()) {
        throw EClipboardException(u"Cannot open clipboard: " + *reason);
    }
    QClipboard* clipboard = GuiAvailable() ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard) {
        throw EClipboardException(u"Cannot open clipboard: the application has no system clipboard");
    }
    return clipboard;
}

bool OffersText(const QClipboard* clipboard) {
    const QMimeData* data = clipboard->mimeData();
    return data && data->hasText();
}

}  // namespace

// Text goes to and from Qt as UTF-16 without a detour through another encoding, so that lone
// surrogates survive.

UnicodeString TClipboard::AsText() const {
    QClipboard* clipboard = OpenClipboard();
    if (!OffersText(clipboard)) return {};
    return FromQString(clipboard->text());
}

void TClipboard::SetAsText(const UnicodeString& text) {
    QClipboard* clipboard = OpenClipboard();
    clipboard->clear();
    // Through QMimeData so that the empty text, too, is offered as text.
    auto* data = new QMimeData;
    data->setText(ToQString(text));
    clipboard->setMimeData(data);
}

bool TClipboard::HasFormat(uint32_t format) const {
    QClipboard* clipboard = OpenClipboard();
    if (format != CF_TEXT && format != CF_UNICODETEXT) return false;
    return OffersText(clipboard);
}

void TClipboard::Clear() { OpenClipboard()->clear(); }

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

void SetClipboardFailureForTesting(std::optional<UnicodeString> reason) {
    FailureForTesting() = std::move(reason);
}

}  // namespace quoril
