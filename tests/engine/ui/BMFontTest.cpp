/*
 * Feeds small font descriptions in the BMFont text format to the parser, then lays out text with
 * the result. The parser tests cover glyph lookup, pages, kerning, error messages and number
 * ranges; the layout tests check pen positions, wrapping, alignment and replacement glyphs by
 * exact arithmetic. Most layout tests share one tiny font whose round numbers let the expected
 * positions be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/BMFont.h"

namespace gfx {
namespace {

// A tiny font: every glyph 10 wide with an advance of 12, lines 20 high; "AV" kerns by -3.
const char* const kFont =
    "info face=\"Test Sans\" size=16 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0\n"
    "common lineHeight=20 base=16 scaleW=128 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"test_0.png\"\n"
    "chars count=6\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n"
    "char id=65 x=0 y=0 width=10 height=14 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=86 x=12 y=0 width=10 height=14 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=66 x=24 y=0 width=10 height=14 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=67 x=36 y=0 width=10 height=14 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=233 x=48 y=0 width=10 height=18 xoffset=1 yoffset=-2 xadvance=12 page=0\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-3\n";

// Parses the shared font into a fresh copy for each test. A parse failure is reported here with
// its message, but the caller still goes on with what was read.
BMFontData parsed() {
    BMFontData f;
    std::string error;
    EXPECT_TRUE(parseBMFont(kFont, &f, &error)) << error;
    return f;
}

TEST(BMFont, ParsesInfoCommonPagesCharsAndKerning) {
    BMFontData f = parsed();
    EXPECT_EQ(f.face, "Test Sans");
    EXPECT_EQ(f.size, 16);
    EXPECT_EQ(f.lineHeight, 20);
    EXPECT_EQ(f.base, 16);
    ASSERT_EQ(f.pages.size(), 1u);
    EXPECT_EQ(f.pages[0], "test_0.png");
    ASSERT_NE(f.glyph('V'), nullptr);
    EXPECT_EQ(f.glyph('V')->rect, Rect(12, 0, 10, 14));
    EXPECT_EQ(f.glyph('V')->xAdvance, 12);
    ASSERT_NE(f.glyph(233), nullptr);  // é, beyond ASCII
    EXPECT_EQ(f.glyph(233)->yOffset, -2);
    EXPECT_EQ(f.kerningFor('A', 'V'), -3);
    // Kerning belongs to an ordered pair: "AV" has an entry, "VA" does not and gives 0.
    EXPECT_EQ(f.kerningFor('V', 'A'), 0);
    EXPECT_EQ(f.glyph('Z'), nullptr);
}

TEST(BMFont, ParsesGlyphsSpreadOverSeveralPages) {
    BMFontData f;
    std::string error;
    ASSERT_TRUE(
        parseBMFont("common lineHeight=20 base=16 scaleW=32 scaleH=32 pages=2\n"
                    "page id=1 file=\"latin.png\"\n"
                    "page id=0 file=\"ascii.png\"\n"
                    "char id=65 x=1 y=1 width=8 height=9 xoffset=0 yoffset=0 "
                    "xadvance=9 page=0\n"
                    "char id=346 x=1 y=1 width=8 height=12 xoffset=0 yoffset=-3 "
                    "xadvance=9 page=1\n",
                    &f, &error))
        << error;
    // Page 1 is listed before page 0 in the text, so the names must be placed by id and not by
    // order of appearance, or each glyph would point at the wrong picture.
    EXPECT_EQ(f.pages, (std::vector<std::string>{"ascii.png", "latin.png"}));
    ASSERT_NE(f.glyph('A'), nullptr);
    EXPECT_EQ(f.glyph('A')->page, 0);
    ASSERT_NE(f.glyph(346), nullptr);  // Ś
    EXPECT_EQ(f.glyph(346)->page, 1);
    EXPECT_EQ(f.glyph(346)->rect, Rect(1, 1, 8, 12));
}

TEST(BMFont, ReportsTheLineOfAMalformedEntry) {
    // Messages with a line number blame a single entry. Those without one concern the font as a
    // whole, such as a missing common line or a char whose page was not given.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"info face=x\n", "no common line"},
        {"common lineHeight=20 base=16\n", "no page"},
        {"common lineHeight=20 base=16\npage id=0 file=\"a.png\"\nchar id=65 x=1\n",
         "line 3: char needs id, x, y, width, height, xoffset, yoffset, xadvance"},
        {"info face=\"open\ncommon lineHeight=20 base=16\n", "line 1: unterminated quote"},
        {"common lineHeight=0 base=16\n", "line 1: lineHeight must be positive"},
        {"common lineHeight=20 base=16\npage id=0 file=\"a.png\"\n"
         "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=3\n",
         "char 65 is on a missing page"},
        // Pages 0 and 2 given, the char on the gap between them.
        {"common lineHeight=20 base=16 pages=3\npage id=0 file=\"a.png\"\n"
         "page id=2 file=\"c.png\"\n"
         "char id=321 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=1\n",
         "char 321 is on a missing page"},
        {"common lineHeight=abc base=16\n", "line 1: common needs lineHeight and base"},
    };
    for (const Case& c : cases) {
        BMFontData f;
        std::string error;
        EXPECT_FALSE(parseBMFont(c.text, &f, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(BMFont, NumbersPastTheirRangeFailTheFontInsteadOfWrapping) {
    const std::string page = "page id=0 file=\"p.png\"\n";
    const std::string common = "common lineHeight=20 base=16\n";
    const std::string glyph =
        "char id=65 x=0 y=0 width=10 height=14 xoffset=1 yoffset=2 xadvance=12\n";
    // Several values are chosen to look valid once cut to 32 bits: 4294967316 is 2^32 + 20 and
    // would become a line height of 20, and 4294967361 is 2^32 + 65 and would become the glyph
    // 'A'. The size -2147483648 fits in 32 bits, but its magnitude does not.
    const std::string cases[] = {
        "info size=-2147483648\n" + common + page,
        "info size=99999999999\n" + common + page,
        "common lineHeight=4294967316 base=16\n" + page,
        "common lineHeight=20 base=16 scaleW=-1\n" + page,
        "common lineHeight=20 base=16 scaleH=4294967296\n" + page,
        common + page +
            "char id=65 x=4294967296 y=0 width=10 height=14 xoffset=1 yoffset=2 "
            "xadvance=12\n",
        common + page +
            "char id=65 x=0 y=0 width=10 height=14 xoffset=-9999999999 yoffset=2 "
            "xadvance=12\n",
        common + page + glyph + "kerning first=-1 second=65 amount=1\n",
        common + page + glyph + "kerning first=65 second=4294967361 amount=1\n",
        common + page + glyph + "kerning first=65 second=65 amount=99999999999\n",
    };
    for (const std::string& text : cases) {
        BMFontData f;
        std::string error;
        EXPECT_FALSE(parseBMFont(text, &f, &error)) << text;
        // Only the kind of error is checked here, not the whole message.
        EXPECT_NE(error.find("out of range"), std::string::npos) << text << "\n" << error;
    }
    // A negative size (a size matched to the cell height) is read as its magnitude.
    BMFontData f;
    // The error argument is left out, which the parser allows.
    ASSERT_TRUE(parseBMFont("info size=-32\n" + common + page, &f));
    EXPECT_EQ(f.size, 32);
}

TEST(BMFont, IgnoresUnknownTagsAndKeysAndCarriageReturns) {
    BMFontData f;
    // Each line ends in \r\n. A carriage return left in place would cling to the last value on the
    // line, such as the page's file name.
    std::string text =
        "info face=\"x\" size=-16 newkey=1\r\n"
        "common lineHeight=20 base=16 scaleW=1 scaleH=1 pages=1\r\n"
        "page id=0 file=\"p.png\"\r\n"
        "futuretag a=1 b=\"two words\"\r\n"
        "char id=65 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\r\n";
    std::string error;
    ASSERT_TRUE(parseBMFont(text, &f, &error)) << error;
    EXPECT_EQ(f.size, 16);  // negative sizes mean "match character height"
    EXPECT_EQ(f.pages[0], "p.png");
    EXPECT_NE(f.glyph('A'), nullptr);
}

TEST(BMFont, LayoutAdvancesWithKerningAndPlacesGlyphsFromTheTop) {
    BMFontData f = parsed();
    // A maximum width of 0 means no wrapping.
    TextLayout l = layoutText(f, "AVB", 0, TextAlign::Left);
    EXPECT_EQ(l.lineCount, 1);
    EXPECT_EQ(l.size, Size(12 + 12 - 3 + 12, 20));
    ASSERT_EQ(l.glyphs.size(), 3u);
    // x = pen + xoffset; y = top - yoffset - height in y-up label space.
    EXPECT_EQ(l.glyphs[0].quad, Rect(1, 20 - 2 - 14, 10, 14));
    // The pen stands at 12 after 'A', kerning pulls it back to 9, and the xoffset of 1 puts the
    // quad at 10.
    EXPECT_EQ(l.glyphs[1].quad.origin.x, 12 - 3 + 1);
    // The kerning stays in the pen position: 9 + 12 = 21 for 'B', so its quad starts at 22.
    EXPECT_EQ(l.glyphs[2].quad.origin.x, 21 + 1);
}

TEST(BMFont, LayoutWrapsWordsAndCentresEachLine) {
    BMFontData f = parsed();
    // "AB CC BA": words of 24 each; a line of 60 holds two words (24 + 6 + 24 = 54).
    TextLayout l = layoutText(f, "AB CC BA", 60, TextAlign::Center);
    EXPECT_EQ(l.lineCount, 2);
    // With a wrap width given, the layout is 60 wide, not the 54 of its widest line. The third
    // word would need 54 + 6 + 24 = 84, so it moves to a second line.
    EXPECT_EQ(l.size, Size(60, 40));
    ASSERT_EQ(l.lineWidths.size(), 2u);
    EXPECT_EQ(l.lineWidths[0], 54);
    EXPECT_EQ(l.lineWidths[1], 24);
    // Eight characters give six glyphs: the two spaces place none. Index 4 is therefore the 'B'
    // that starts the second line.
    ASSERT_EQ(l.glyphs.size(), 6u);
    EXPECT_EQ(l.glyphs[0].quad.origin.x, 3 + 1);   // (60 - 54) / 2
    EXPECT_EQ(l.glyphs[4].quad.origin.x, 18 + 1);  // (60 - 24) / 2, second line
    // Height is measured upwards from the bottom of the block, so the last line has its top at 20
    // and the first at 40.
    EXPECT_EQ(l.glyphs[4].quad.origin.y, 20 - 2 - 14);
    EXPECT_EQ(l.glyphs[0].quad.origin.y, 40 - 2 - 14);
}

TEST(BMFont, LayoutHonoursLineBreaksAlignmentAndMissingGlyphs) {
    BMFontData f = parsed();
    TextLayout l = layoutText(f, "A\nBBB", 0, TextAlign::Right);
    EXPECT_EQ(l.lineCount, 2);
    EXPECT_EQ(l.size.width, 36);  // widest line
    // Right alignment moves the 12 wide "A" by 36 - 12 = 24, to end level with "BBB".
    EXPECT_EQ(l.glyphs[0].quad.origin.x, 24 + 1);

    // In a font without a replacement glyph, characters it lacks are skipped without
    // advancing; a blank line keeps its height.
    TextLayout m = layoutText(f, "AzB\n\nC", 0, TextAlign::Left);
    EXPECT_EQ(m.lineCount, 3);
    // 'z' adds nothing, so the first line is 12 + 12 = 24 wide. Three lines of 20, the blank one
    // included, make 60.
    EXPECT_EQ(m.size, Size(24, 60));
    EXPECT_EQ(m.glyphs.size(), 3u);

    // A word longer than the line is cut between characters.
    TextLayout n = layoutText(f, "ABCABC", 30, TextAlign::Left);
    // Two glyphs take 24 and a third would need 36, so the word is cut into "AB", "CA" and "BC".
    EXPECT_EQ(n.lineCount, 3);
    EXPECT_EQ(n.glyphs.size(), 6u);

    // Multi-byte text uses its code points.
    TextLayout e = layoutText(f, "\u00E9A", 0, TextAlign::Left);
    EXPECT_EQ(e.glyphs.size(), 2u);
    // The accented letter is two bytes in UTF-8 but a single glyph; only glyph 233 is 18 high, so
    // the height shows that it was found.
    EXPECT_EQ(e.glyphs[0].quad.size.height, 18);
}

TEST(BMFont, CharactersTheFontLacksShowItsReplacementGlyph) {
    const std::string question =
        "char id=63 x=60 y=0 width=8 height=14 xoffset=1 yoffset=2 xadvance=9 page=0\n";
    const std::string replacement =
        "char id=65533 x=72 y=0 width=11 height=14 xoffset=0 yoffset=2 xadvance=13 page=0\n";
    // The shared font has neither '?' nor U+FFFD, so each case adds the ones it needs. Widths are
    // sums of advances: "AzB" with '?' standing in for 'z' is 12 + 9 + 12 = 33.
    struct Case {
        const char* what;
        std::string extraGlyphs;
        const char* text;
        std::vector<char32_t> shown;  // glyph ids placed, in order
        float width;
    } cases[] = {
        {"the font's question mark", question, "AzB", {'A', '?', 'B'}, 12 + 9 + 12},
        {"U+FFFD before '?'", question + replacement, "A\u0141B", {'A', 0xFFFD, 'B'}, 12 + 13 + 12},
        {"one replacement per code point", question, "\u4E2D\U0001F3B2", {'?', '?'}, 18},
        {"a control character is skipped", question, "A\tB\x01", {'A', 'B'}, 24},
        {"a glyph the font has is its own", question, "A?", {'A', '?'}, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BMFontData f;
        std::string error;
        // The extra glyphs follow the kerning line and go beyond the declared count of 6, so the
        // parser must accept char lines in any place and not stop at that count.
        ASSERT_TRUE(parseBMFont(kFont + c.extraGlyphs, &f, &error)) << error;
        TextLayout l = layoutText(f, c.text, 0, TextAlign::Left);
        std::vector<char32_t> ids;
        for (const PlacedGlyph& g : l.glyphs) ids.push_back(g.glyph->id);
        EXPECT_EQ(ids, c.shown);
        EXPECT_EQ(l.size.width, c.width);
        // The replacement takes its own place: no two glyphs overlap.
        for (size_t i = 1; i < l.glyphs.size(); ++i)
            EXPECT_GE(l.glyphs[i].quad.origin.x, l.glyphs[i - 1].quad.origin.x + 8);
    }
}

}  // namespace
}  // namespace gfx
