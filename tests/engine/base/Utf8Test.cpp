#include <gtest/gtest.h>

#include "gfx/Utf8.h"

namespace gfx {
namespace {

TEST(Utf8, CountsCharactersNotBytes) {
    struct Case {
        const char* text;
        size_t chars;
    } cases[] = {
        {"", 0},
        {"Anna", 4},
        {"Zo\u00EB", 3},         // 2-byte
        {"\u20AC100", 4},        // 3-byte euro sign
        {"\U0001F3B2 dice", 6},  // 4-byte game die
        {"\xC3", 1},             // truncated sequence: one replacement
        {"a\x80"
         "b",
         3},                  // stray continuation byte
        {"\xC0\xAF", 2},      // overlong '/' is two bad bytes
        {"\xED\xA0\x80", 3},  // a surrogate is not a character
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::length(c.text), c.chars) << c.text;
}

TEST(Utf8, PrefixAndDropLastNeverSplitACharacter) {
    const std::string s = "\u00C5s\u00EB\u20AC\U0001F3B2";
    EXPECT_EQ(utf8::prefix(s, 0), "");
    EXPECT_EQ(utf8::prefix(s, 1), "\u00C5");
    EXPECT_EQ(utf8::prefix(s, 4), "\u00C5s\u00EB\u20AC");
    EXPECT_EQ(utf8::prefix(s, 99), s);
    EXPECT_EQ(utf8::dropLast(s), "\u00C5s\u00EB\u20AC");
    EXPECT_EQ(utf8::dropLast("\u00EB"), "");
    EXPECT_EQ(utf8::dropLast(""), "");
    // A broken last byte goes alone.
    EXPECT_EQ(utf8::dropLast("ab\xE2\x82"), "ab\xE2");
}

TEST(Utf8, DecodeEncodeRoundTripsValidText) {
    const std::string s = "Gr\u00FC\u00DFe \u4E16\u754C \U0001F600";
    EXPECT_TRUE(utf8::isValid(s));
    EXPECT_EQ(utf8::encode(utf8::decode(s)), s);
    EXPECT_FALSE(utf8::isValid("\xFF"));
    EXPECT_EQ(utf8::decode("\xFF")[0], utf8::kReplacement);
}

}  // namespace
}  // namespace gfx
