#include "engine/Compare.h"

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uloc.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quoril {

namespace {

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

struct ElementsCloser {
    void operator()(UCollationElements* e) const { ucol_closeElements(e); }
};
using ElementsPtr = std::unique_ptr<UCollationElements, ElementsCloser>;

struct SetCloser {
    void operator()(USet* s) const { uset_close(s); }
};
using SetPtr = std::unique_ptr<USet, SetCloser>;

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

bool FitsInt32(std::u16string_view s) { return s.size() <= static_cast<size_t>(INT32_MAX); }

constexpr uint32_t kFnvBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

// FNV-1a over bytes, 32 bits.
uint32_t HashBytes(const void* data, size_t size, uint32_t hash = kFnvBasis) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
    return hash;
}

// Spreads every bit of h over the whole word (MurmurHash3's finish), so that digests that
// differ in a few low bits still differ everywhere.
uint32_t Mixed(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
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

// What a comparison at secondary strength looks at, hashed level by level. Unless blanks and
// punctuation are set to be ignored, two texts that compare equal have the same sequence of
// primary weights in their collation elements once the zero ones are left out, and likewise of
// secondary weights; case lives at the third level, which is not hashed. ICU gives out each
// element as one or two 32-bit halves: the upper 16 bits of a half are 16 bits of the primary
// weight, bits 8 to 15 a byte of the secondary weight. Whether an element takes a second half
// depends on more than these weights, but with the zero parts left out what is hashed does not.
// The two levels are hashed apart, as they are compared apart: where in the other level's
// sequence a weight falls does not count.
struct LevelHashes {
    uint32_t primary = kFnvBasis;
    uint32_t secondary = kFnvBasis;

    void AddPrimary(uint32_t part) { primary = (primary ^ part) * kFnvPrime; }
    void AddSecondary(uint32_t part) { secondary = (secondary ^ part) * kFnvPrime; }
    void AddElement(int32_t element) {
        const auto half = static_cast<uint32_t>(element);
        if (const uint32_t p = half >> 16) AddPrimary(p);
        if (const uint32_t s = (half >> 8) & 0xff) AddSecondary(s);
    }
    uint32_t Digest() const { return Mixed(primary ^ Mixed(secondary)); }
};

// The collation elements of one ASCII character, as LevelHashes takes them: their nonzero
// primary and secondary parts in order.
struct AsciiWeights {
    static constexpr size_t kMaxParts = 4;
    bool usable = false;  // the character's elements do not depend on its neighbours
    uint8_t primaryCount = 0;
    uint8_t secondaryCount = 0;
    std::array<uint16_t, kMaxParts> primaries{};
    std::array<uint8_t, kMaxParts> secondaries{};
};

// The user's collator with what the digest needs beside it, opened once per thread (a collator
// must not be shared between threads). Digests come from the text's collation elements, taken
// from a table for plain ASCII, or from sort keys where blanks and punctuation are ignored.
class UserCollation {
public:
    static UserCollation& OfThisThread() {
        thread_local UserCollation collation;
        return collation;
    }

    // Null only if ICU has no collation data at all.
    UCollator* Collator() const { return collator_.get(); }

    uint32_t Digest(std::u16string_view s) {
        if (ascii_) {
            if (const auto digest = AsciiDigest(s)) return *digest;
            return ElementDigest(s);
        }
        thread_local std::vector<uint8_t> key;
        // The buffer is filled (and may move) first; only then is its data read.
        const size_t length = SortKey(collator_.get(), s, key);
        return HashBytes(key.data(), length);
    }

private:
    // Falls back to the root collation.
    UserCollation() {
        collator_ = OpenCollator(UserLocale());
        if (!collator_) collator_ = OpenCollator("");
        if (collator_) ascii_ = AsciiTable();
    }

    // The digest from the text's collation elements, as ICU gives them out one by one.
    uint32_t ElementDigest(std::u16string_view s) {
        UErrorCode status = U_ZERO_ERROR;
        ucol_setText(elements_.get(), s.data(), static_cast<int32_t>(s.size()), &status);
        LevelHashes hashes;
        for (int32_t element; (element = ucol_next(elements_.get(), &status)) != UCOL_NULLORDER;)
            hashes.AddElement(element);
        return hashes.Digest();
    }

    // The same digest for text of usable ASCII characters alone, from the table, without asking
    // ICU: the elements of such text are those of its characters one after another. Most tags
    // are such text, and this costs a few nanoseconds a character where ICU takes some hundred
    // nanoseconds a text.
    std::optional<uint32_t> AsciiDigest(std::u16string_view s) const {
        LevelHashes hashes;
        for (const char16_t c : s) {
            if (c >= ascii_->size()) return std::nullopt;
            const AsciiWeights& w = (*ascii_)[c];
            if (!w.usable) return std::nullopt;
            for (size_t i = 0; i < w.primaryCount; ++i) hashes.AddPrimary(w.primaries[i]);
            for (size_t i = 0; i < w.secondaryCount; ++i) hashes.AddSecondary(w.secondaries[i]);
        }
        return hashes.Digest();
    }

    using Table = std::array<AsciiWeights, 128>;

    // The elements of each ASCII character, or none where digests come from sort keys instead.
    // That is when blanks and punctuation are ignored (as in Thai, or by a locale's option): an
    // ignored character takes accents after it out of the comparison too, which sort keys
    // follow and a plain hash of the weights would not.
    std::optional<Table> AsciiTable() {
        UErrorCode status = U_ZERO_ERROR;
        if (ucol_getAttribute(collator_.get(), UCOL_ALTERNATE_HANDLING, &status) != UCOL_NON_IGNORABLE ||
            U_FAILURE(status))
            return std::nullopt;
        elements_.reset(ucol_openElements(collator_.get(), nullptr, 0, &status));
        if (U_FAILURE(status)) return std::nullopt;
        Table table;
        for (char16_t c = 0; c < table.size(); ++c) {
            ucol_setText(elements_.get(), &c, 1, &status);
            AsciiWeights& w = table[c];
            w.usable = true;
            for (int32_t element; (element = ucol_next(elements_.get(), &status)) != UCOL_NULLORDER;) {
                const auto half = static_cast<uint32_t>(element);
                if (const uint32_t p = half >> 16) {
                    if (w.primaryCount == w.primaries.size()) w.usable = false;
                    else w.primaries[w.primaryCount++] = static_cast<uint16_t>(p);
                }
                if (const uint32_t s = (half >> 8) & 0xff) {
                    if (w.secondaryCount == w.secondaries.size()) w.usable = false;
                    else w.secondaries[w.secondaryCount++] = static_cast<uint8_t>(s);
                }
            }
            if (U_FAILURE(status)) return std::nullopt;
        }
        // Numeric collation reads a run of digits as one number ("01" equals "1").
        if (ucol_getAttribute(collator_.get(), UCOL_NUMERIC_COLLATION, &status) == UCOL_ON)
            for (char16_t c = u'0'; c <= u'9'; ++c) table[c].usable = false;
        // A contraction ("ch" in Czech) or a prefix mapping weighs a character by its neighbours;
        // only those made of ASCII alone can occur in ASCII text. The root collation has none
        // of them (a test checks the ICU in use), so the locale's tailoring lists them all.
        SetPtr tailored(ucol_getTailoredSet(collator_.get(), &status));
        if (U_FAILURE(status)) return std::nullopt;
        std::u16string item(16, u'\0');
        for (int32_t i = 0, count = uset_getItemCount(tailored.get()); i < count; ++i) {
            UChar32 start, end;
            int32_t length = uset_getItem(tailored.get(), i, &start, &end, item.data(),
                                          static_cast<int32_t>(item.size()), &status);
            if (status == U_BUFFER_OVERFLOW_ERROR) {
                item.resize(static_cast<size_t>(length));
                status = U_ZERO_ERROR;
                length = uset_getItem(tailored.get(), i, &start, &end, item.data(), length, &status);
            }
            if (U_FAILURE(status)) return std::nullopt;
            const std::u16string_view string(item.data(), static_cast<size_t>(length));
            if (length == 0 || !std::all_of(string.begin(), string.end(), [](char16_t c) { return c < 128; }))
                continue;
            for (const char16_t c : string) table[c].usable = false;
        }
        return table;
    }

    CollatorPtr collator_;
    ElementsPtr elements_;       // set whenever ascii_ is
    std::optional<Table> ascii_;  // none: digests from sort keys
};

}  // namespace

bool SameTextLocale(std::u16string_view a, std::u16string_view b) {
    if (a == b) return true;
    if (!FitsInt32(a) || !FitsInt32(b)) return false;
    const auto lengthA = static_cast<int32_t>(a.size());
    const auto lengthB = static_cast<int32_t>(b.size());
    // Explicit lengths: an embedded NUL does not end either string.
    if (UCollator* collator = UserCollation::OfThisThread().Collator()) {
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
    } else if (UserCollation& collation = UserCollation::OfThisThread(); collation.Collator()) {
        hash = collation.Digest(s);
    } else {
        thread_local std::u16string folded;
        const size_t length = CaseFolded(s, folded);
        hash = HashBytes(folded.data(), length * sizeof(char16_t));
    }
    return hash != 0 ? hash : 1;
}

}  // namespace quoril
