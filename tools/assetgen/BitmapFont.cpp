#include "BitmapFont.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Utf8.h"

namespace assetgen {

namespace {

struct Glyph {
    char32_t code;
    double bearingX, bearingY, width, height, advance;
    int tileW = 0, tileH = 0;
    int page = 0;
    int x = 0, y = 0;          // on the page
    int cropX = 0, cropY = 0;  // where the kept part starts in the glyph's drawn tile
};

// The smallest rectangle of `c` holding every pixel with any alpha, grown by one transparent
// pixel on each side (within the canvas) so that filtering at the rectangle's edge still
// samples nothing; empty (w = 0) when the canvas holds no ink.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};
PixelBox inkBox(const Canvas& c) {
    cairo_surface_flush(c.surface());
    const unsigned char* data = cairo_image_surface_get_data(c.surface());
    const int stride = cairo_image_surface_get_stride(c.surface());
    int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < c.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < c.width(); ++x)
            if (row[x] >> 24) {  // ARGB32: alpha in the high byte
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return {};
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(c.width() - 1, x1 + 1);
    y1 = std::min(c.height() - 1, y1 + 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Shelf packing of `order` (tallest first) into a page `pageW` wide, one pixel between tiles
// and around the page; sets each tile's position and returns the page height used.
int packShelves(const std::vector<Glyph*>& order, int pageW) {
    int x = 1, y = 1, shelf = 0;
    for (Glyph* g : order) {
        if (x + g->tileW + 1 > pageW) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->tileW + 1;
        shelf = std::max(shelf, g->tileH);
    }
    return y + shelf + 1;
}

// The same shelf packing into pages of pageW x pageH, numbered from `firstPage`, a new page
// when a shelf would pass the bottom; every tile must fit a page. Returns the pages used.
int packPages(const std::vector<Glyph*>& order, int pageW, int pageH, int firstPage) {
    int page = firstPage, x = 1, y = 1, shelf = 0;
    for (Glyph* g : order) {
        if (x + g->tileW + 1 > pageW) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        if (y + g->tileH + 1 > pageH) {
            ++page;
            x = 1;
            y = 1;
            shelf = 0;
        }
        g->page = page;
        g->x = x;
        g->y = y;
        x += g->tileW + 1;
        shelf = std::max(shelf, g->tileH);
    }
    return order.empty() ? 0 : page - firstPage + 1;
}

// Page 0 holds what nearly every text needs; the others are loaded only when a text shows
// one of their glyphs.
bool onFirstPage(char32_t c) {
    return c <= 0x7E || c == 0xFFFD;
}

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

}  // namespace

std::string bitmapFontPageFile(const std::string& firstPageFile, int id) {
    if (id == 0) return firstPageFile;
    size_t dot = firstPageFile.find_last_of('.');
    if (dot == std::string::npos) dot = firstPageFile.size();
    return firstPageFile.substr(0, dot) + "_" + std::to_string(id) + firstPageFile.substr(dot);
}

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
    // Each glyph is drawn with room for its outline and shadow, then cut to the pixels it
    // inks: the blur's reach is generous, and the page stays in memory while a label of the
    // font lives.
    std::vector<Glyph> glyphs;
    std::vector<std::unique_ptr<Canvas>> tiles;
    for (char32_t c : bitmapFontCharacters()) {
        std::string text;
        gfx::utf8::append(&text, c);
        cairo_text_extents_t e;
        cairo_text_extents(pc, text.c_str(), &e);
        Glyph g{c, e.x_bearing, e.y_bearing, e.width, e.height, e.x_advance};
        std::unique_ptr<Canvas> tile;
        // Blanks (space, no-break space) have no ink and take no tile.
        if (e.width > 0 && e.height > 0) {
            tile = std::make_unique<Canvas>(static_cast<int>(std::ceil(e.width)) + 2 * pad + 1,
                                            static_cast<int>(std::ceil(e.height)) + 2 * pad + 1);
            // Pen position so that the ink's box starts `pad` inside the tile, whole pixels.
            tile->textBaseline(text, pad - std::floor(g.bearingX), pad - std::floor(g.bearingY),
                               ts);
            PixelBox box = inkBox(*tile);
            g.cropX = box.x;
            g.cropY = box.y;
            g.tileW = box.w;
            g.tileH = box.h;
        }
        glyphs.push_back(g);
        tiles.push_back(std::move(tile));
    }

    // Shelf packing, tallest tiles first (ties in code order) so that shelves waste little.
    // Page 0 is as small in area as a width in steps of 32 pixels allows, no taller than 2048
    // (the narrower page on a tie); sizes need not be powers of two. The other glyphs go on
    // further pages of the same size, as the format wants.
    std::vector<Glyph*> firstOrder, restOrder;
    int tallest = 0;
    for (Glyph& g : glyphs) {
        if (g.tileW == 0) continue;
        (onFirstPage(g.code) ? firstOrder : restOrder).push_back(&g);
        tallest = std::max(tallest, g.tileH);
    }
    auto tallestFirst = [](const Glyph* a, const Glyph* b) { return a->tileH > b->tileH; };
    std::stable_sort(firstOrder.begin(), firstOrder.end(), tallestFirst);
    std::stable_sort(restOrder.begin(), restOrder.end(), tallestFirst);
    int pageW = 0, pageH = 0;
    for (int w = 256; w <= 2048; w += 32) {
        int h = packShelves(firstOrder, w);
        if (h > 2048 && w < 2048) continue;
        if (pageW == 0 || int64_t(w) * h < int64_t(pageW) * pageH) {
            pageW = w;
            pageH = h;
        }
    }
    packShelves(firstOrder, pageW);
    pageH = std::max(pageH, tallest + 2);
    const int pageCount = 1 + packPages(restOrder, pageW, pageH, 1);

    std::vector<std::unique_ptr<Canvas>> pages;
    for (int p = 0; p < pageCount; ++p) pages.push_back(std::make_unique<Canvas>(pageW, pageH));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.tileW == 0) continue;
        Canvas& page = *pages[size_t(g.page)];
        cairo_t* pcr = page.cr();
        cairo_save(pcr);
        cairo_rectangle(pcr, g.x, g.y, g.tileW, g.tileH);
        cairo_clip(pcr);
        page.paintCanvas(*tiles[i], g.x - g.cropX, g.y - g.cropY);
        cairo_restore(pcr);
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
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d packed=0\n",
                  lineHeight, base, pageW, pageH, pageCount);
    fnt += line;
    BitmapFontFiles files;
    for (int p = 0; p < pageCount; ++p) {
        files.pages.push_back({bitmapFontPageFile(style.pageFile, p), pages[size_t(p)]->png()});
        std::snprintf(line, sizeof line, "page id=%d file=\"%s\"\n", p,
                      files.pages.back().file.c_str());
        fnt += line;
    }
    std::snprintf(line, sizeof line, "chars count=%zu\n", glyphs.size());
    fnt += line;
    for (const Glyph& g : glyphs) {
        int xoff = g.tileW ? static_cast<int>(std::floor(g.bearingX)) - pad + g.cropX : 0;
        int yoff = g.tileW ? base + static_cast<int>(std::floor(g.bearingY)) - pad + g.cropY : 0;
        int adv = static_cast<int>(std::lround(g.advance)) + style.extraAdvance;
        std::snprintf(line, sizeof line,
                      "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d "
                      "page=%d chnl=15\n",
                      static_cast<unsigned>(g.code), g.x, g.y, g.tileW, g.tileH, xoff, yoff, adv,
                      g.page);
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

    files.fnt = std::move(fnt);
    return files;
}

}  // namespace assetgen
