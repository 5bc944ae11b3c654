#include "BitmapFont.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace assetgen {

namespace {

struct Glyph {
    char32_t code;
    double bearingX, bearingY, width, height, advance;
    int tileW = 0, tileH = 0;
    int x = 0, y = 0;  // on the page
};

const char* faceName(Face f) {
    switch (f) {
        case Face::Caption:
            return "DejaVu Sans Condensed Bold";
        case Face::Text:
            return "DejaVu Sans";
        case Face::TextBold:
            return "DejaVu Sans Bold";
        case Face::Serif:
            return "DejaVu Serif Bold";
    }
    return "DejaVu Sans";
}

std::string utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

std::vector<char32_t> bitmapFontCharacters() {
    std::vector<char32_t> codes;
    for (char32_t c = 32; c <= 126; ++c) codes.push_back(c);
    for (char32_t c = 0xA0; c <= 0x17F; ++c) codes.push_back(c);
    codes.push_back(0xFFFD);
    return codes;
}

BitmapFontStyle messageFontStyle() {
    BitmapFontStyle s;
    s.pageFile = "e3.png";
    s.text.face = Face::TextBold;
    s.text.size = 28;
    s.text.fill = rgb(255, 248, 220);
    s.text.fillBottom = rgb(255, 226, 140);
    s.text.outline = 2;
    s.text.outlineColor = rgb(44, 26, 10);
    s.text.shadowBlur = 2.5;
    s.text.shadowDx = 0;
    s.text.shadowDy = 2;
    s.text.shadowColor = {0, 0, 0, 0.55};
    s.extraAdvance = 1;
    return s;
}

BitmapFontStyle bannerFontStyle() {
    BitmapFontStyle s;
    s.pageFile = "t1.png";
    s.text.face = Face::Caption;
    s.text.size = 72;
    s.text.fill = rgb(255, 246, 176);
    s.text.fillBottom = rgb(236, 146, 28);
    s.text.outline = 4.5;
    s.text.outlineColor = rgb(58, 18, 4);
    s.text.shadowBlur = 4;
    s.text.shadowDx = 0;
    s.text.shadowDy = 4;
    s.text.shadowColor = {0, 0, 0, 0.6};
    s.extraAdvance = 3;
    return s;
}

BitmapFontFiles makeBitmapFont(const BitmapFontStyle& style) {
    const TextStyle& ts = style.text;
    // Measure with cairo (FreeType underneath) at the font's pixel size.
    Canvas probe(8, 8);
    cairo_t* pc = probe.cr();
    applyFont(pc, ts.face, ts.size);
    cairo_font_extents_t fe;
    cairo_font_extents(pc, &fe);

    const int pad =
        static_cast<int>(std::ceil(ts.outline + ts.shadowBlur * 1.5 +
                                   std::max(std::fabs(ts.shadowDx), std::fabs(ts.shadowDy)))) +
        1;
    std::vector<Glyph> glyphs;
    for (char32_t c : bitmapFontCharacters()) {
        cairo_text_extents_t e;
        cairo_text_extents(pc, utf8Of(c).c_str(), &e);
        Glyph g{c, e.x_bearing, e.y_bearing, e.width, e.height, e.x_advance};
        // Blanks (space, no-break space) have no ink and take no tile.
        if (e.width > 0 && e.height > 0) {
            g.tileW = static_cast<int>(std::ceil(e.width)) + 2 * pad + 1;
            g.tileH = static_cast<int>(std::ceil(e.height)) + 2 * pad + 1;
        }
        glyphs.push_back(g);
    }

    // Shelf packing, tallest tiles first (ties in code order) so that shelves
    // waste little; the page is the narrowest power-of-two width that keeps it
    // no taller than wide, and only as tall as its shelves (in steps of 64
    // pixels, not a power of two: the page stays in memory while a label of
    // the font lives).
    std::vector<Glyph*> packOrder;
    for (Glyph& g : glyphs)
        if (g.tileW != 0) packOrder.push_back(&g);
    std::stable_sort(packOrder.begin(), packOrder.end(),
                     [](const Glyph* a, const Glyph* b) { return a->tileH > b->tileH; });
    int pageW = 256, pageH = 0;
    for (;; pageW *= 2) {
        int x = 1, y = 1, shelf = 0;
        for (Glyph* gp : packOrder) {
            Glyph& g = *gp;
            if (x + g.tileW + 1 > pageW) {
                x = 1;
                y += shelf + 1;
                shelf = 0;
            }
            g.x = x;
            g.y = y;
            x += g.tileW + 1;
            shelf = std::max(shelf, g.tileH);
        }
        pageH = (y + shelf + 1 + 63) / 64 * 64;
        if (pageH <= pageW || pageW >= 2048) break;
    }

    Canvas page(pageW, pageH);
    for (const Glyph& g : glyphs) {
        if (g.tileW == 0) continue;
        // Pen position so that the ink's box starts `pad` inside the tile, whole pixels.
        double penX = pad - std::floor(g.bearingX);
        double penY = pad - std::floor(g.bearingY);
        Canvas tile(g.tileW, g.tileH);
        tile.textBaseline(utf8Of(g.code), penX, penY, ts);
        page.paintCanvas(tile, g.x, g.y);
    }

    const int base = static_cast<int>(std::lround(fe.ascent));
    const int lineHeight = static_cast<int>(std::lround(fe.ascent + fe.descent)) + 2;
    std::string fnt;
    char line[512];
    std::snprintf(line, sizeof line,
                  "info face=\"%s\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 "
                  "smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=%d\n",
                  faceName(ts.face), static_cast<int>(ts.size),
                  static_cast<int>(std::lround(ts.outline)));
    fnt += line;
    std::snprintf(line, sizeof line,
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", lineHeight,
                  base, pageW, pageH);
    fnt += line;
    std::snprintf(line, sizeof line, "page id=0 file=\"%s\"\n", style.pageFile.c_str());
    fnt += line;
    std::snprintf(line, sizeof line, "chars count=%zu\n", glyphs.size());
    fnt += line;
    for (const Glyph& g : glyphs) {
        int xoff = g.tileW ? static_cast<int>(std::floor(g.bearingX)) - pad : 0;
        int yoff = g.tileW ? base + static_cast<int>(std::floor(g.bearingY)) - pad : 0;
        int adv = static_cast<int>(std::lround(g.advance)) + style.extraAdvance;
        std::snprintf(line, sizeof line,
                      "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d "
                      "page=0 chnl=15\n",
                      static_cast<unsigned>(g.code), g.x, g.y, g.tileW, g.tileH, xoff, yoff, adv);
        fnt += line;
    }

    // Kerning pairs straight from the FreeType face at this size.
    std::vector<std::string> kerns;
    cairo_scaled_font_t* sf = cairo_get_scaled_font(pc);
    FT_Face face = cairo_ft_scaled_font_lock_face(sf);
    if (face && FT_HAS_KERNING(face)) {
        for (const Glyph& a : glyphs) {
            if (a.tileW == 0) continue;
            FT_UInt first = FT_Get_Char_Index(face, a.code);
            for (const Glyph& b : glyphs) {
                if (b.tileW == 0) continue;
                FT_Vector k;
                if (FT_Get_Kerning(face, first, FT_Get_Char_Index(face, b.code),
                                   FT_KERNING_UNSCALED, &k) != 0)
                    continue;
                int amount = static_cast<int>(std::lround(k.x * ts.size / face->units_per_EM));
                if (amount == 0) continue;
                std::snprintf(line, sizeof line, "kerning first=%u second=%u amount=%d\n",
                              static_cast<unsigned>(a.code), static_cast<unsigned>(b.code), amount);
                kerns.push_back(line);
            }
        }
    }
    if (face) cairo_ft_scaled_font_unlock_face(sf);
    std::snprintf(line, sizeof line, "kernings count=%zu\n", kerns.size());
    fnt += line;
    for (const std::string& k : kerns) fnt += k;

    return BitmapFontFiles{fnt, page.png()};
}

}  // namespace assetgen
