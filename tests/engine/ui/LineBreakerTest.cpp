#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/LineBreaker.h"

namespace gfx {
namespace {

// One unit per character (code point), trailing blanks included.
float charsOf(const std::string& s) {
    return float(utf8::length(s));
}

TEST(LineBreaker, BreaksAtNewlinesAndWrapsWordsToTheWidth) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three", 0, {"one two three"}},
        {"tail  ", 0, {"tail  "}},  // unwrapped lines stand as written
        {"a\r\nb\n", 0, {"a", "b", ""}},
        {"one two three", 7, {"one two", "three"}},
        {"one  two   ", 5, {"one", "two"}},  // wrapped lines lose trailing blanks
        {"abcdefgh ij", 3, {"abc", "def", "gh", "ij"}},
        {"x\n\nlong words", 4, {"x", "", "long", "word", "s"}},
        {"\xC3\xA9\xC3\xA9\xC3\xA9 e",
         2,
         {"\xC3\xA9\xC3\xA9", "\xC3\xA9", "e"}},  // cut between characters
        {"wide", 0.5f, {"w", "i", "d", "e"}},     // at least one character a line
    };
    for (const Case& c : cases)
        EXPECT_EQ(breakLines(std::string(c.text), c.width, charsOf), c.lines) << c.text;
}

TEST(LineBreaker, DecodedTextBreaksLikeItsUtf8) {
    const std::u32string text = U"\u00E9t\u00E9 hiver printemps";
    const auto lines = breakLines(text, 8, [](const std::u32string& s) { return float(s.size()); });
    EXPECT_EQ(lines, (std::vector<std::u32string>{U"\u00E9t\u00E9", U"hiver", U"printemp", U"s"}));
}

TEST(LineBreaker, MeasuresWorkInProportionToTheTextLength) {
    // An unbroken word of 8,000 characters on lines of 10: each character may be measured a
    // few times over within its own line, never again for every line after it.
    for (size_t n : {size_t(800), size_t(8000)}) {
        const std::string word(n, 'x');
        size_t measured = 0;
        const auto lines = breakLines(word, 10, [&measured](const std::string& s) {
            measured += s.size();
            return float(s.size());
        });
        ASSERT_EQ(lines.size(), n / 10);
        EXPECT_EQ(lines.back(), std::string(10, 'x'));
        EXPECT_LE(measured, 100 * n) << n << " characters";
    }
}

}  // namespace
}  // namespace gfx
