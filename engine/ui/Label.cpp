#include "gfx/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/Director.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "ui/FontCache.h"
#include "ui/LineBreaker.h"

namespace gfx {

namespace {

int textWidth(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return createWith(new Label,
                      [&](Label* l) { return l->initWithFont(text, fontFile, fontSize); });
}

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                     float lineWidth, TextAlign align) {
    return createWith(new Label, [&](Label* l) {
        l->lineWidth_ = lineWidth > 0 ? lineWidth : 0;
        l->align_ = align;
        return l->initWithFont(text, fontFile, fontSize);
    });
}

bool Label::initWithFont(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!init()) return false;
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    relayout();
    return true;
}

Label::~Label() = default;

void Label::setFont(const std::string& fontFile, float fontSize) {
    if (fontFile == fontFile_ && fontSize == fontSize_) return;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    changed();
}

bool Label::hasFont() const {
    return FontCache::get(fontFile_, std::max(1, int(std::lround(fontSize_)))) != nullptr;
}

namespace {

// Glyphs are rendered at the screen's scale so that text stays sharp in a stretched window;
// quarter steps keep re-rendering rare while a window is being resized.
float screenScale() {
    const Director& d = Director::instance();
    float s = std::max(d.scaleX(), d.scaleY());
    if (!(s > 1)) return 1;
    return std::min(4.0f, std::round(s * 4) / 4);
}

int pixelSize(float size, float scale) {
    return std::max(1, int(std::lround(size * scale)));
}

}  // namespace

void Label::relayout() {
    TTF_Font* font = FontCache::get(fontFile_, pixelSize(fontSize_, 1));
    if (!font) {
        lines_.clear();
        texture_.reset();
        setContentSize(Size(0, 0));
        return;
    }
    // Measured at design size, so that the size never depends on the window.
    const int height = TTF_FontHeight(font);
    const int skip = TTF_FontLineSkip(font);
    const int width = int(std::lround(lineWidth_));
    lines_ = breakLines(text_, float(width),
                        [font](const std::string& run) { return float(textWidth(font, run)); });
    int widest = 0;
    for (const std::string& line : lines_) widest = std::max(widest, textWidth(font, line));
    lineSkip_ = float(skip);
    setContentSize(
        Size(float(width > 0 ? width : widest), float(height + skip * (int(lines_.size()) - 1))));
    hasInk_ = widest > 0;
    render(screenScale());
}

void Label::render(float scale) {
    renderScale_ = scale;
    TTF_Font* font = FontCache::get(fontFile_, pixelSize(fontSize_, scale));
    const Size size = contentSize();
    if (!font || !hasInk_ || size.width <= 0 || size.height <= 0) {
        texture_.reset();
        return;
    }
    std::vector<SDL_Surface*> rendered;
    std::vector<int> widths;
    int widest = 0;
    for (const std::string& line : lines_) {
        SDL_Surface* s = nullptr;
        if (!line.empty())
            s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        rendered.push_back(s);
        widths.push_back(s ? s->w : 0);  // the rendered line is as wide as it measures
        widest = std::max(widest, widths.back());
    }
    // Hinting may make a scaled line a pixel or two wider than the scaled design width.
    const int blockW = std::max(int(std::ceil(size.width * scale)), widest);
    const int blockH = int(std::ceil(size.height * scale));
    SDL_Surface* block =
        SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_RGBA32);
    if (block) {
        // Transparent white, so that filtering at glyph edges never pulls in a dark fringe.
        SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
        for (size_t k = 0; k < rendered.size(); ++k) {
            SDL_Surface* s = rendered[k];
            if (!s) continue;
            const int free = blockW - widths[k];
            SDL_Rect dst{align_ == TextAlign::Left     ? 0
                         : align_ == TextAlign::Center ? free / 2
                                                       : free,
                         int(std::lround(lineSkip_ * scale * float(k))), s->w, s->h};
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(s, nullptr, block, &dst);
        }
        if (texture_)
            texture_->updatePixels(block->pixels, block->w, block->h, block->pitch);
        else
            texture_ = Texture::createFromPixels(block->pixels, block->w, block->h, block->pitch);
        SDL_FreeSurface(block);
    } else {
        texture_.reset();
    }
    for (SDL_Surface* s : rendered)
        if (s) SDL_FreeSurface(s);
}

void Label::draw(Renderer& renderer, const Affine& toWorld) {
    if (opacity() == 0) return;
    if (hasInk_ && screenScale() != renderScale_) render(screenScale());
    if (!texture_) return;
    const Size px = texture_->size();
    renderer.drawQuad(texture_.get(), Rect(0, 0, px.width, px.height),
                      Rect(0, 0, px.width / renderScale_, px.height / renderScale_), toWorld,
                      Color4B(color(), opacity()));
}

}  // namespace gfx
