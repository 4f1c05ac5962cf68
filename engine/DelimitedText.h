// The tags as one delimited text: the form the clipboard gets from a copy, and that a paste
// splits again (TagEntry::PastedPieces).
#pragma once

#include "engine/StringColumn.h"

#include <string>
#include <string_view>

namespace quoril {

/// The texts joined by `delimiter`. A text holding the delimiter or `quote` (or, unless
/// `strict`, a blank or control character) is put in quotes, quotes inside doubled; only what
/// comes before a NUL counts for that. A single empty text is written as two quotes, so that it
/// reads back as one text.
std::u16string JoinDelimited(const StringColumn& texts, char16_t delimiter = u',', char16_t quote = u'"',
                             bool strict = false);

}  // namespace quoril
