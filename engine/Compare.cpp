#include "engine/Compare.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// FNV-1a over bytes, 32 bits.
uint32_t HashBytes(const void* data, size_t size, uint32_t hash = 2166136261u) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// The collator's sort key of s: byte-wise equal exactly when the collator finds the texts
// equal. Written into a buffer kept per thread; returns its length.
size_t SortKey(UCollator* collator, std::u16string_view s, std::vector<uint8_t>& key) {
    const auto length = static_cast<int32_t>(s.size());
    if (key.size() < 64) key.resize(64);
    auto needed = ucol_getSortKey(collator, s.data(), length, key.data(), static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(needed));
        needed = ucol_getSortKey(collator, s.data(), length, key.data(), needed);
    }
    return needed > 0 ? static_cast<size_t>(needed) : 0;
}

// The full case folding of s, which u_strCaseCompare compares.
size_t CaseFolded(std::u16string_view s, std::u16string& folded) {
    const auto length = static_cast<int32_t>(s.size());
    if (folded.size() < s.size() + 16) folded.resize(s.size() + 16);
    UErrorCode status = U_ZERO_ERROR;
    auto needed = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), s.data(), length,
                                U_FOLD_CASE_DEFAULT, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        folded.resize(static_cast<size_t>(needed));
        status = U_ZERO_ERROR;
        needed = u_strFoldCase(folded.data(), needed, s.data(), length, U_FOLD_CASE_DEFAULT, &status);
    }
    return U_SUCCESS(status) ? static_cast<size_t>(needed) : 0;
}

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

uint32_t SameTextLocaleDigest(std::u16string_view s) {
    uint32_t hash;
    if (!FitsInt32(s)) {
        hash = HashBytes(s.data(), s.size() * sizeof(char16_t));  // compared code unit by code unit
    } else if (UCollator* collator = UserCollator()) {
        // The buffer is filled (and may move) first; only then is its data read.
        thread_local std::vector<uint8_t> key;
        const size_t length = SortKey(collator, s, key);
        hash = HashBytes(key.data(), length);
    } else {
        thread_local std::u16string folded;
        const size_t length = CaseFolded(s, folded);
        hash = HashBytes(folded.data(), length * sizeof(char16_t));
    }
    return hash != 0 ? hash : 1;
}

}  // namespace quoril
