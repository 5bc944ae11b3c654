#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

// A bitmap font in the BMFont text format: page pictures holding, with their
// effects (gradient fill, outline, shadow) baked in, the glyphs of printable
// ASCII, Latin-1 (U+00A0 to U+00FF) and Latin Extended-A (U+0100 to U+017F),
// so that names typed by players show, and U+FFFD, which the engine shows for
// any other character. Page 0 holds ASCII and U+FFFD; the Latin glyphs are on
// further pages of the same size, which the engine loads only when shown.
struct BitmapFontStyle {
    std::string pageFile;  // page 0's file name beside the .fnt ("e3.png")
    TextStyle text;        // face, size, fill, outline, shadow
    int extraAdvance = 0;  // added to every advance, so outlines do not merge
};

struct BitmapFontPage {
    std::string file;  // beside the .fnt, as the descriptor names it
    std::string png;
};

struct BitmapFontFiles {
    std::string fnt;                    // the descriptor text
    std::vector<BitmapFontPage> pages;  // by page id
};

// File name of page `id`: page 0's for 0, else with "_<id>" before its extension
// ("e3.png", "e3_1.png", ...).
std::string bitmapFontPageFile(const std::string& firstPageFile, int id);

BitmapFontFiles makeBitmapFont(const BitmapFontStyle& style);

// The code points every generated bitmap font covers, ascending.
std::vector<char32_t> bitmapFontCharacters();

// The two fonts of the game: "fonts/e3.fnt" (messages) and "fonts/t1.fnt" (banners).
BitmapFontStyle messageFontStyle();
BitmapFontStyle bannerFontStyle();

}  // namespace assetgen
