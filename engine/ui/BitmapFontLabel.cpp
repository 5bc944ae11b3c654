#include "ui/BitmapFontLabel.h"

#include "render/Renderer.h"
#include "render/Texture.h"

namespace gfx {

BitmapFontLabel* BitmapFontLabel::create(const std::string& text, const std::string& fontFile) {
    return createWith(new BitmapFontLabel,
                      [&](BitmapFontLabel* l) { return l->initWithFont(text, fontFile); });
}

BitmapFontLabel* BitmapFontLabel::create(const std::string& text, const std::string& fontFile,
                                         float lineWidth, TextAlign align) {
    return createWith(new BitmapFontLabel, [&](BitmapFontLabel* l) {
        l->lineWidth_ = lineWidth > 0 ? lineWidth : 0;
        l->align_ = align;
        return l->initWithFont(text, fontFile);
    });
}

bool BitmapFontLabel::initWithFont(const std::string& text, const std::string& fontFile) {
    if (!init()) return false;
    text_ = text;
    if (!setFont(fontFile)) return false;
    relayout();
    return true;
}

bool BitmapFontLabel::setFont(const std::string& fontFile) {
    BMFont* font = BMFont::load(fontFile);
    if (!font) return false;
    fontFile_ = fontFile;
    if (font != font_) {
        font_ = font;
        changed();
    }
    return true;
}

void BitmapFontLabel::relayout() {
    if (!font_) {
        layout_ = TextLayout();
        setContentSize(Size());
        return;
    }
    layout_ = layoutText(font_->data(), text_, lineWidth_, align_);
    setContentSize(layout_.size);
}

void BitmapFontLabel::draw(Renderer& renderer, const Affine& toWorld) {
    if (!font_ || opacity() == 0) return;
    const Color4B tint(color(), opacity());
    for (const PlacedGlyph& g : layout_.glyphs) {
        Texture* page = font_->page(g.glyph->page);
        if (!page) continue;
        renderer.drawQuad(page, g.glyph->rect, g.quad, toWorld, tint);
    }
}

}  // namespace gfx
