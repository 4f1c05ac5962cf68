// Locale-aware string comparison.
#pragma once

#include "platform/Types.h"

namespace quoril {

/// True when a linguistic comparison in the user's default locale, ignoring case only, finds
/// a and b equal over their whole length. Accents and other differences still count.
bool SameTextLocale(std::u16string_view a, std::u16string_view b);

}  // namespace quoril
