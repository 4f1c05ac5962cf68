// The system clipboard, exchanging UTF-16 text.
#pragma once

#include "platform/Classes.h"

#include <optional>

namespace quoril {

inline constexpr uint32_t CF_TEXT = 1;
inline constexpr uint32_t CF_UNICODETEXT = 13;

class TClipboard : public TObject {
public:
    const char* ClassName() const override { return "TClipboard"; }
    /// The clipboard's text, or the empty text when it holds none.
    UnicodeString AsText() const;
    /// Empties the clipboard of every format and places text on it.
    void SetAsText(const UnicodeString& text);
    /// True when the clipboard offers the format (CF_TEXT whenever it holds any text).
    bool HasFormat(uint32_t format) const;
    void Clear();
};

/// The application's one clipboard object, created on first use. Every operation raises
/// EClipboardException "Cannot open clipboard: %s" when the system clipboard cannot be used.
TClipboard* Clipboard();

/// Test seam: while a reason is set, every clipboard operation fails with it.
void SetClipboardFailureForTesting(std::optional<UnicodeString> reason);

}  // namespace quoril
