#include "gfx/BitmapFontLabel.h"

#include "gfx/Renderer.h"
#include "gfx/Texture.h"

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

BitmapFontLabel::~BitmapFontLabel() = default;

bool BitmapFontLabel::initWithFont(const std::string& text, const std::string& fontFile) {
    if (!init()) return false;
    text_ = text;
    return setFont(fontFile);  // a new font lays the text out
}

bool BitmapFontLabel::setFont(const std::string& fontFile) {
    BMFont* font = BMFont::load(fontFile);
    if (!font) return false;
    fontFile_ = fontFile;
    if (font != font_) {
        font_ = font;
        pages_.clear();
        for (size_t i = 0; i < font->data().pages.size(); ++i)
            pages_.emplace_back(font->loadPage(int(i)));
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
        const size_t p = size_t(g.glyph->page);
        if (p >= pages_.size() || !pages_[p]) continue;
        renderer.drawQuad(pages_[p].get(), g.glyph->rect, g.quad, toWorld, tint);
    }
}

}  // namespace gfx
