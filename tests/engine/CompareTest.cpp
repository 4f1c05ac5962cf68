#include "engine/Compare.h"

#include <gtest/gtest.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/uset.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace quoril {
namespace {

struct SameTextCase {
    const char* name;
    std::u16string a;
    std::u16string b;
    bool equal;
};

// A failing case names itself instead of dumping its bytes.
void PrintTo(const SameTextCase& c, std::ostream* os) { *os << c.name; }

class SameTextLocaleTest : public ::testing::TestWithParam<SameTextCase> {};

TEST_P(SameTextLocaleTest, ComparesIgnoringCaseOnly) {
    const SameTextCase& c = GetParam();
    EXPECT_EQ(SameTextLocale(c.a, c.b), c.equal);
    EXPECT_EQ(SameTextLocale(c.b, c.a), c.equal) << "not symmetric";
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Cases, SameTextLocaleTest,
    ::testing::Values(
        SameTextCase{"Identical", u"tag", u"tag", true},
        SameTextCase{"UpperAndLower", u"TAG", u"tag", true},
        SameTextCase{"MixedCase", u"Foo", u"fOO", true},
        SameTextCase{"BothEmpty", u"", u"", true},
        SameTextCase{"EmptyAgainstText", u"", u"a", false},
        SameTextCase{"DifferentLetters", u"tag", u"tab", false},
        SameTextCase{"PrefixIsNotEqual", u"tag", u"tags", false},
        SameTextCase{"AccentStillCounts", u"tag", u"t\u00e0g", false},
        SameTextCase{"AccentAndCase", u"T\u00c0G", u"t\u00e0g", true},
        SameTextCase{"CyrillicCase", u"\u041f\u0420\u0418\u0412\u0415\u0422", u"\u043f\u0440\u0438\u0432\u0435\u0442", true},
        SameTextCase{"NonBmpCase", u"\U00010400", u"\U00010428", true},
        SameTextCase{"NulDoesNotEndTheText", u"a\0b"s, u"A\0B"s, true},
        SameTextCase{"TextAfterNulCounts", u"a\0b"s, u"a\0c"s, false},
        SameTextCase{"LoneSurrogateBetweenLetters", u"a\xD800z", u"A\xD800Z", true},
        SameTextCase{"LoneSurrogateAgainstLetter", u"\xDC00", u"x", false},
        // Plain ASCII against other ways of writing the same text, and texts that differ.
        SameTextCase{"SoftHyphenIgnored", u"tag", u"Ta\u00ADg", true},
        SameTextCase{"ControlCharacterIgnored", u"tag", u"t\u0001AG", true},
        SameTextCase{"NulIgnored", u"a\0b"s, u"AB", true},
        SameTextCase{"FullWidthLetters", u"TAG", u"\uFF54\uFF41\uFF47", true},
        SameTextCase{"Ligature", u"fit", u"\uFB01T", true},
        SameTextCase{"KelvinSign", u"k", u"\u212A", true},
        SameTextCase{"SuperscriptDigit", u"x1", u"X\u00B9", true},
        SameTextCase{"ArabicIndicDigit", u"v1", u"V\u0661", true},
        SameTextCase{"NoBreakSpace", u"Tag 1", u"tag\u00A01", true},
        SameTextCase{"DecomposedAccent", u"t\u00E0g", u"TA\u0300G", true},
        SameTextCase{"AccentAgainstPlain", u"tag", u"ta\u0300g", false},
        SameTextCase{"OtherDigit", u"tag1", u"tag2", false},
        SameTextCase{"PunctuationCounts", u"a-b", u"ab", false},
        SameTextCase{"BlankCounts", u"a b", u"ab", false},
        SameTextCase{"LigatureIsNoLetterPair", u"ae", u"\u00E6", false},
        SameTextCase{"SharpSIsNoLetterPair", u"ss", u"\u00DF", false},
        SameTextCase{"AngstromSignHasItsRing", u"A", u"\u212B", false}),
    [](const ::testing::TestParamInfo<SameTextCase>& info) { return info.param.name; });

// A search compares digests first and collates only where they match: texts found equal must
// have equal digests, whichever way each is written, or a duplicate would get through. Texts
// that differ (by an accent too) should differ in their digests.
TEST_P(SameTextLocaleTest, DigestsMatchExactlyForEqualTexts) {
    const SameTextCase& c = GetParam();
    const uint32_t a = SameTextLocaleDigest(c.a), b = SameTextLocaleDigest(c.b);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    if (c.equal)
        EXPECT_EQ(a, b);
    else
        EXPECT_NE(a, b);
    EXPECT_EQ(SameTextLocaleDigest(c.a), a) << "the same text, the same digest";
}

// The comparison follows the user's locale: Turkish pairs dotless I with ı, not with i.
// Collators are kept per thread, so a thread started after the change sees the new locale.
TEST(SameTextLocaleLocale, FollowsTheDefaultLocale) {
    const std::string saved = uloc_getDefault();
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault("tr_TR", &status);
    ASSERT_TRUE(U_SUCCESS(status));

    bool dotlessPairs = false;
    bool dottedPairs = true;
    std::thread([&] {
        dotlessPairs = SameTextLocale(u"I", u"\u0131");
        dottedPairs = SameTextLocale(u"I", u"i");
    }).join();

    status = U_ZERO_ERROR;
    uloc_setDefault(saved.c_str(), &status);
    EXPECT_TRUE(dotlessPairs);
    EXPECT_FALSE(dottedPairs);
}

// Runs f on a thread of its own with `locale` as the default locale: collators are kept per
// thread, so such a thread compares as a user of that locale does.
void InLocale(const char* locale, const std::function<void()>& f) {
    const std::string saved = uloc_getDefault();
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault(locale, &status);
    ASSERT_TRUE(U_SUCCESS(status)) << locale;
    std::thread(f).join();
    status = U_ZERO_ERROR;
    uloc_setDefault(saved.c_str(), &status);
}

struct LocaleCase {
    const char* name;
    const char* locale;
    std::u16string a;
    std::u16string b;
    bool equal;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name << " in " << c.locale; }

class SameTextInLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

// What a locale changes about equality reaches the digests too: letters that a tailoring joins
// into one (Czech "ch", Danish "aa"), letters it tells apart or pairs otherwise (Turkish dotted
// and dotless i), digits read as numbers, and blanks and punctuation set to be ignored.
TEST_P(SameTextInLocaleTest, EqualTextsHaveEqualDigests) {
    const LocaleCase& c = GetParam();
    bool equal = !c.equal;
    uint32_t a = 0, b = 0;
    InLocale(c.locale, [&] {
        equal = SameTextLocale(c.a, c.b);
        a = SameTextLocaleDigest(c.a);
        b = SameTextLocaleDigest(c.b);
    });
    EXPECT_EQ(equal, c.equal);
    if (c.equal)
        EXPECT_EQ(a, b);
    else
        EXPECT_NE(a, b);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameTextInLocaleTest,
    ::testing::Values(
        LocaleCase{"CzechChWithIgnorable", "cs", u"chata", u"CHATA\u00AD", true},
        LocaleCase{"CzechChBrokenByIgnorable", "cs", u"ch", u"c\u00ADh", false},
        LocaleCase{"CzechChAgainstLetters", "cs", u"ch", u"Ch", true},
        LocaleCase{"DanishDoubleA", "da", u"haab", u"H\u00E5B", true},
        LocaleCase{"DanishDoubleACapital", "da", u"Aa", u"\u00C5", true},
        LocaleCase{"HungarianDzs", "hu", u"dzs", u"DZS\u00AD", true},
        LocaleCase{"TraditionalSpanishLl", "es@collation=traditional", u"llama", u"LL\u00ADAMA", true},
        LocaleCase{"TurkishDotlessI", "tr", u"I", u"\u0131", true},
        LocaleCase{"TurkishDottedI", "tr", u"i", u"\u0130", true},
        LocaleCase{"TurkishIsNotI", "tr", u"I", u"i", false},
        LocaleCase{"NumericLeadingZero", "en@colNumeric=yes", u"t01", u"T1", true},
        LocaleCase{"NumericArabicIndicDigit", "en@colNumeric=yes", u"t01", u"t\u0661", true},
        LocaleCase{"NumericOtherNumber", "en@colNumeric=yes", u"t10", u"t1", false},
        LocaleCase{"ShiftedHyphen", "en@colAlternate=shifted", u"a-b", u"AB", true},
        LocaleCase{"ShiftedBlankBeforeAccent", "en@colAlternate=shifted", u"ab", u"a \u0300b", true},
        LocaleCase{"ShiftedLettersStillCount", "en@colAlternate=shifted", u"a-b", u"a-c", false},
        LocaleCase{"ThaiIgnoresPunctuation", "th", u"a.b", u"ab", true},
        LocaleCase{"FrenchCanadianAccents", "fr_CA", u"cote", u"C\u00F4te", false},
        LocaleCase{"FrenchCanadianCaseAndForms", "fr_CA", u"c\u00F4t\u00E9", u"CO\u0302T\u00C9\u00AD", true}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return info.param.name; });

// Digests of text in plain ASCII are put together character by character, which holds only where
// no character's weight depends on its neighbours. A locale's own such rules (contractions like
// Czech "ch") are found from its tailoring; the root collation, under every locale, must have
// none made of ASCII alone.
TEST(SameTextLocaleDigest, RootCollationJoinsNoAsciiCharacters) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCollator, void (*)(UCollator*)> root(ucol_open("", &status), ucol_close);
    ASSERT_TRUE(U_SUCCESS(status));
    const std::unique_ptr<USet, void (*)(USet*)> contractions(uset_openEmpty(), uset_close);
    ucol_getContractionsAndExpansions(root.get(), contractions.get(), nullptr, true, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    ASSERT_GT(uset_getItemCount(contractions.get()), 0) << "the root collation has contractions elsewhere";
    for (int32_t i = 0; i < uset_getItemCount(contractions.get()); ++i) {
        UChar32 start, end;
        char16_t text[64];
        status = U_ZERO_ERROR;
        const int32_t length = uset_getItem(contractions.get(), i, &start, &end, text, 64, &status);
        ASSERT_TRUE(U_SUCCESS(status));
        EXPECT_FALSE(length > 0 && std::all_of(text, text + length, [](char16_t c) { return c < 128; }))
            << "contraction or prefix of ASCII alone, item " << i;
    }
}

}  // namespace
}  // namespace quoril
