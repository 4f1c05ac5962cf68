// Locale-aware string comparison.
#pragma once

#include <cstdint>
#include <string_view>

namespace quoril {

/// True when a linguistic comparison in the user's default locale, ignoring case only, finds
/// a and b equal over their whole length. Accents and other differences still count.
bool SameTextLocale(std::u16string_view a, std::u16string_view b);

/// A digest of what SameTextLocale compares: texts it finds equal have equal digests, so a
/// search can compare digests first and call SameTextLocale only where they match. Never 0,
/// so that 0 can stand for "not computed yet". Stable for the thread's collator. Plain ASCII
/// text, what most tags are, is digested without asking ICU, in a few nanoseconds a character.
uint32_t SameTextLocaleDigest(std::u16string_view s);

}  // namespace quoril
