#pragma once

#include <string>

#include "Canvas.h"

namespace assetgen {

// A bitmap font in the BMFont text format: one page picture, every printable
// ASCII glyph (32 to 126) with its effects (gradient fill, outline, shadow)
// baked in.
struct BitmapFontStyle {
    std::string pageFile;  // the page's file name beside the .fnt ("e3.png")
    TextStyle text;        // face, size, fill, outline, shadow
    int extraAdvance = 0;  // added to every advance, so outlines do not merge
};

struct BitmapFontFiles {
    std::string fnt;  // the descriptor text
    std::string png;  // the page picture
};

BitmapFontFiles makeBitmapFont(const BitmapFontStyle& style);

// The two fonts of the game: "fonts/e3.fnt" (messages) and "fonts/t1.fnt" (banners).
BitmapFontStyle messageFontStyle();
BitmapFontStyle bannerFontStyle();

}  // namespace assetgen
