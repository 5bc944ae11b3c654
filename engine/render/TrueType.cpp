/*
 * Measures text and draws blocks of lines with SDL_ttf, using fonts that FontCache hands out and
 * that are not closed here. renderLines() draws each line to its own surface first, because the
 * block's width depends on the widest one, then copies the lines into one block and passes its
 * pixels to a texture.
 */
#include "render/TrueType.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "gfx/Texture.h"
#include "render/FontCache.h"

namespace gfx {

bool fontMetrics(const std::string& fontFile, int pixelSize, FontMetrics* out) {
    TTF_Font* font = FontCache::get(fontFile, pixelSize);
    if (!font) return false;
    out->height = TTF_FontHeight(font);
    out->lineSkip = TTF_FontLineSkip(font);
    return true;
}

int textWidth(const std::string& fontFile, int pixelSize, const std::string& text) {
    TTF_Font* font = text.empty() ? nullptr : FontCache::get(fontFile, pixelSize);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

void renderLines(const std::string& fontFile, int pixelSize, const std::vector<std::string>& lines,
                 float alignment, float lineSkip, int minWidth, int minHeight,
                 RefPtr<Texture>* texture) {
    TTF_Font* font = FontCache::get(fontFile, pixelSize);
    if (!font || minHeight <= 0) {
        texture->reset();
        return;
    }
    std::vector<SDL_Surface*> rendered;
    int widest = 0;
    for (const std::string& line : lines) {
        SDL_Surface* s = nullptr;
        if (!line.empty())
            s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        // Empty or failed lines are kept as null, so that index k remains the line number and
        // their vertical space stays blank.
        rendered.push_back(s);
        if (s) widest = std::max(widest, s->w);  // the rendered line is as wide as it measures
    }
    const int blockW = std::max(minWidth, widest);
    SDL_Surface* block = blockW > 0 ? SDL_CreateRGBSurfaceWithFormat(0, blockW, minHeight, 32,
                                                                     SDL_PIXELFORMAT_RGBA32)
                                    : nullptr;
    if (block) {
        SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
        for (size_t k = 0; k < rendered.size(); ++k) {
            SDL_Surface* s = rendered[k];
            if (!s) continue;
            const int free = blockW - s->w;
            SDL_Rect dst{int(float(free) * alignment), int(std::lround(lineSkip * float(k))), s->w,
                         s->h};
            // Copies colour and alpha as they are instead of blending them.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(s, nullptr, block, &dst);
        }
        // An existing texture is refilled in place, so its other holders see the new text.
        if (*texture)
            (*texture)->updatePixels(block->pixels, block->w, block->h, block->pitch);
        else
            *texture = Texture::createFromPixels(block->pixels, block->w, block->h, block->pitch);
        SDL_FreeSurface(block);
    } else {
        texture->reset();
    }
    for (SDL_Surface* s : rendered)
        if (s) SDL_FreeSurface(s);
}

}  // namespace gfx
