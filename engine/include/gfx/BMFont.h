#pragma once
// Bitmap fonts in the BMFont text format, and the layout of text set in them.
//
// The format is line based: a tag ("info", "common", "page", "chars", "char", "kernings",
// "kerning") followed by key=value pairs; string values are quoted and may hold blanks.
// Unknown tags and keys are ignored so that files from newer tools still load. Page files are
// relative to the font file's directory.
//
// Layout coordinates are label space: origin at the lower left of the text block, y up, one
// unit per font pixel.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/Geometry.h"
#include "gfx/Ref.h"

namespace gfx {

class Texture;

enum class TextAlign { Left, Center, Right };

struct BMGlyph {
    char32_t id = 0;
    Rect rect;  // in the page picture: pixels, origin top-left
    float xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

struct BMFontData {
    std::string face;
    int size = 0;
    float lineHeight = 0;
    float base = 0;
    int scaleW = 0, scaleH = 0;
    std::vector<std::string> pages;  // file per page id, as written in the font
    std::unordered_map<char32_t, BMGlyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, float> kerning;

    const BMGlyph* glyph(char32_t c) const;
    // The glyph text shows for `c`: its own, else, for a visible character the font lacks, the
    // font's replacement (U+FFFD, else '?'), so that nothing typed silently vanishes. Null for
    // a control character the font lacks, or when the font has no replacement either.
    const BMGlyph* glyphShown(char32_t c) const;
    float kerningFor(char32_t first, char32_t second) const;
};

// Parses the text format. On failure returns false and, when `error` is given, sets it to
// "line N: what" (N from 1).
bool parseBMFont(const std::string& text, BMFontData* font, std::string* error = nullptr);

struct PlacedGlyph {
    const BMGlyph* glyph;
    Rect quad;  // label space
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Size size;  // of the whole block
    int lineCount = 0;
    std::vector<float> lineWidths;  // without trailing blanks
};

// Sets `utf8` in `font`. Lines break at '\n' and, when `lineWidth` > 0, before a word that
// would end past it (a word longer than the line is broken between characters). Each line is
// aligned within the block; the block is `lineWidth` wide when given, else as wide as its
// widest line. Each character is set as glyphShown gives it (a control character the font
// lacks is skipped).
TextLayout layoutText(const BMFontData& font, const std::string& utf8, float lineWidth,
                      TextAlign align);

// A parsed font file, cached by asset path for the process (a failure is remembered too, so it
// is logged once). The cache holds no textures: labels take the pages they show from the
// texture cache and keep them while they live, as sprites do.
class BMFont {
  public:
    // Null (and a log line) when the file is missing or malformed.
    static BMFont* load(const std::string& assetPath);
    static void clearCache();

    const BMFontData& data() const { return data_; }
    const std::string& path() const { return path_; }
    // Asset path of a page ("fonts/e3.png" for "e3.png" next to "fonts/e3.fnt"); "" if none.
    std::string pagePath(int id) const;
    // The page's texture from the texture cache; null (logged) when it cannot be loaded.
    Texture* loadPage(int id) const;

  private:
    BMFont() = default;
    std::string path_;
    std::string dir_;  // of the font file, with a trailing '/' (or empty)
    // Pages that could not be loaded, each logged once.
    mutable std::set<int> pagesReported_;
    BMFontData data_;
};

}  // namespace gfx
