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
        // Width and alignment are set before initWithFont because the layout reads them. Zero or
        // less is stored as 0, meaning no fixed width.
        l->lineWidth_ = lineWidth > 0 ? lineWidth : 0;
        l->align_ = align;
        return l->initWithFont(text, fontFile);
    });
}

BitmapFontLabel::~BitmapFontLabel() = default;

// A font that cannot be read (logged once by BMFont::load) leaves the label without glyphs: it
// keeps its text, draws nothing and measures 0.
bool BitmapFontLabel::initWithFont(const std::string& text, const std::string& fontFile) {
    if (!init()) return false;
    text_ = text;
    setFont(fontFile);  // a new font lays the text out
    return true;
}

bool BitmapFontLabel::setFont(const std::string& fontFile) {
    BMFont* font = BMFont::load(fontFile);
    // On failure the label keeps its former font and layout.
    if (!font) return false;
    fontFile_ = fontFile;
    if (font != font_) {
        font_ = font;
        // relayout indexes both tables by page number, so they must match the new font before
        // changed() is called.
        pages_.assign(font->data().pages.size(), nullptr);
        pagesAsked_.assign(font->data().pages.size(), false);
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
    // Pages load when first shown; the parser made sure every glyph's page exists.
    for (const PlacedGlyph& g : layout_.glyphs) {
        const size_t p = size_t(g.glyph->page);
        if (pagesAsked_[p]) continue;
        pagesAsked_[p] = true;  // a page that fails is logged once, not at every change
        pages_[p] = font_->loadPage(int(p));
    }
}

void BitmapFontLabel::draw(Renderer& renderer, const Affine& toWorld) {
    if (!font_ || opacity() == 0) return;
    const Color4B tint(color(), opacity());
    for (const PlacedGlyph& g : layout_.glyphs) {
        const size_t p = size_t(g.glyph->page);
        // Glyphs on a page that failed to load are skipped while the others still draw.
        if (!pages_[p]) continue;
        renderer.drawQuad(pages_[p].get(), g.glyph->rect, g.quad, toWorld, tint);
    }
}

}  // namespace gfx
