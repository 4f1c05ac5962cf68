#include "platform/Compare.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <climits>
#include <cstring>
#include <memory>

namespace quoril {

namespace {

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

// Secondary strength keeps base letters and accents apart but ignores case.
CollatorPtr OpenCollator(const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    CollatorPtr collator(ucol_open(locale, &status));
    if (U_FAILURE(status)) return nullptr;
    ucol_setStrength(collator.get(), UCOL_SECONDARY);
    return collator;
}

// The user's locale as the environment names it. The C/POSIX locale ("en_US_POSIX" to ICU)
// states no language preference, yet its collation orders code points and so tells case apart;
// it gets the root collation instead.
const char* UserLocale() {
    const char* locale = uloc_getDefault();
    char variant[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getVariant(locale, variant, sizeof variant, &status);
    if (U_SUCCESS(status) && std::strcmp(variant, "POSIX") == 0) return "";
    return locale;
}

// Opened once per thread (a collator must not be shared between threads), falling back to the
// root collation. Null only if ICU has no collation data at all.
UCollator* UserCollator() {
    thread_local CollatorPtr collator = [] {
        CollatorPtr c = OpenCollator(UserLocale());
        return c ? std::move(c) : OpenCollator("");
    }();
    return collator.get();
}

bool FitsInt32(std::u16string_view s) { return s.size() <= static_cast<size_t>(INT32_MAX); }

}  // namespace

bool SameTextLocale(std::u16string_view a, std::u16string_view b) {
    if (a == b) return true;
    if (!FitsInt32(a) || !FitsInt32(b)) return false;
    const auto lengthA = static_cast<int32_t>(a.size());
    const auto lengthB = static_cast<int32_t>(b.size());
    // Explicit lengths: an embedded NUL does not end either string.
    if (UCollator* collator = UserCollator()) {
        return ucol_strcoll(collator, a.data(), lengthA, b.data(), lengthB) == UCOL_EQUAL;
    }
    UErrorCode status = U_ZERO_ERROR;
    const int32_t order =
        u_strCaseCompare(a.data(), lengthA, b.data(), lengthB, U_FOLD_CASE_DEFAULT, &status);
    return U_SUCCESS(status) && order == 0;
}

}  // namespace quoril
