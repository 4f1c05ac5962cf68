#include "engine/Compare.h"

#include <gtest/gtest.h>
#include <unicode/uloc.h>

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
        SameTextCase{"LoneSurrogateAgainstLetter", u"\xDC00", u"x", false}),
    [](const ::testing::TestParamInfo<SameTextCase>& info) { return info.param.name; });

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

}  // namespace
}  // namespace quoril
