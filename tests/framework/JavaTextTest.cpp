/*
 * Checks the two conversions between UTF-8 and UTF-16 in both directions and then as a round trip.
 * Malformed input must never fail or vanish: each bad piece turns into U+FFFD and the good text
 * around it is kept.
 */
#include <gtest/gtest.h>

#include "framework/jni/JavaText.h"

namespace {

struct ToJavaCase {
    const char* what;
    std::string utf8;
    std::u16string expected;
};

TEST(JavaText, Utf8BecomesUtf16WithReplacementForMalformedBytes) {
    // One U+FFFD stands for the longest start of a sequence that could still have been valid. E2
    // 82 at the end gives one, while ED A0 80 gives three, because A0 cannot follow ED and neither
    // A0 nor 80 can begin a character.
    const ToJavaCase cases[] = {
        {"ascii", "Farkle", u"Farkle"},
        {"two bytes", "caf\xC3\xA9", u"caf\u00e9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20ac"},
        {"outside the BMP", "\xF0\x9F\x8E\xB2", u"\U0001F3B2"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"impossible byte", "\xFF\xFE", u"\uFFFD\uFFFD"},
        {"overlong two-byte NUL", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated at the end", "ok\xE2\x82", u"ok\uFFFD"},
        {"truncated before ASCII",
         "\xF0\x9F\x8E"
         "A",
         u"\uFFFD"
         u"A"},
        {"empty", "", u""},
    };
    for (const ToJavaCase& c : cases) EXPECT_EQ(bv::utf8ToUtf16(c.utf8), c.expected) << c.what;
}

TEST(JavaText, Utf16BecomesUtf8WithReplacementForUnpairedSurrogates) {
    EXPECT_EQ(bv::utf16ToUtf8(u"Ger\u00e4t \U0001F3B2"), "Ger\xC3\xA4t \xF0\x9F\x8E\xB2");
    // The explicit length keeps the text from ending at the NUL.
    EXPECT_EQ(bv::utf16ToUtf8(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
    // D83C is a high surrogate and DFB2 a low one. Either alone becomes EF BF BD, the UTF-8 form
    // of U+FFFD, and a following x survives.
    EXPECT_EQ(bv::utf16ToUtf8(std::u16string(1, char16_t(0xD83C))), "\xEF\xBF\xBD");
    EXPECT_EQ(bv::utf16ToUtf8(std::u16string{char16_t(0xDFB2), u'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(bv::utf16ToUtf8(std::u16string{char16_t(0xD83C), u'x'}), "\xEF\xBF\xBDx");
}

TEST(JavaText, WellFormedTextSurvivesTheRoundTrip) {
    const std::string text = "Tr\xC3\xA9sor \xE2\x82\xAC 100 \xF0\x9F\x8E\xB2\xF0\x9F\x8E\xB2";
    EXPECT_EQ(bv::utf16ToUtf8(bv::utf8ToUtf16(text)), text);
}

}  // namespace
