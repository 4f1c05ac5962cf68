// Text conversion and message formatting of the platform's error messages.
#include "platform/Exceptions.h"
#include "platform/Types.h"

#include <gtest/gtest.h>

namespace quoril {
namespace {

TEST(Utf, ConversionsRoundTripAndReplaceWhatIsInvalid) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"ascii", "red car", u"red car"},
        {"two and three bytes", "\xC3\xA9\xE2\x80\xA6", u"\u00E9\u2026"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(ToUtf8(c.utf16), c.utf8);
    }
    // These cases are only decoded: once bytes have become U+FFFD the original input is lost, so
    // encoding back could not return it.
    struct Bad {
        const char* name;
        std::string utf8;
        std::u16string decoded;
    };
    // Each invalid byte yields its own U+FFFD, not one per broken sequence: the truncated E2 80
    // gives two, the encoded surrogate ED A0 80 three. Valid neighbours such as a and z survive.
    const Bad bad[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated", "a\xE2\x80", u"a\uFFFD\uFFFD"},
        {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(FromUtf8(b.utf8), b.decoded);
    }
    EXPECT_EQ(ToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy") << "a lone half becomes U+FFFD";
}

TEST(Format, NumbersAndStringsFillTheirPlacesInOrder) {
    // Numbers and strings come in separate lists, each used up in its own order: both %s take the
    // strings, while %d takes 370 although it stands last.
    EXPECT_EQ(FormatMessage(u"%s (%s, line %d)", {370}, {u"Assertion failure", u"Quoril"}),
              u"Assertion failure (Quoril, line 370)");
    EXPECT_EQ(FormatMessage(u"List index out of bounds (%d)", {-1}), u"List index out of bounds (-1)");
    // A doubled percent sign prints one and uses up no argument, so "it" still reaches %s.
    EXPECT_EQ(FormatMessage(u"100%% of %s", {}, {u"it"}), u"100% of it");
    EXPECT_EQ(FormatMessage(u"%d %d", {1}), u"1 %d") << "a place without an argument stays";
}

TEST(Format, AssertRaisesOnlyWhenFalse) {
    EXPECT_NO_THROW(Assert(true, "Quoril", 1));
    try {
        Assert(false, "Quoril", 370);
        // Reached only if Assert returns; without it, a missing exception would let the test pass.
        ADD_FAILURE();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), u"Assertion failure (Quoril, line 370)");
        EXPECT_STREQ(e.ClassName(), "EAssertionFailed");
    }
}

}  // namespace
}  // namespace quoril
