#pragma once
// A label set in a bitmap font (BMFont text format); glyphs are drawn from the font's page
// textures, tinted by the label's colour and opacity. A page is taken from the texture cache
// when the label first shows one of its glyphs, and kept while the label lives.

#include <string>
#include <vector>

#include "gfx/BMFont.h"
#include "gfx/Ref.h"
#include "gfx/TextNode.h"

namespace gfx {

class BitmapFontLabel : public TextNode {
  public:
    // A font that cannot be loaded (logged once) gives a label that keeps its text and draws
    // nothing; never null for that reason.
    static BitmapFontLabel* create(const std::string& text, const std::string& fontFile);
    static BitmapFontLabel* create(const std::string& text, const std::string& fontFile,
                                   float lineWidth, TextAlign align);
    bool initWithFont(const std::string& text, const std::string& fontFile);
    ~BitmapFontLabel() override;

    bool setFont(const std::string& fontFile);
    const std::string& fontFile() const { return fontFile_; }
    BMFont* font() const { return font_; }
    const TextLayout& layout() const { return layout_; }

    void draw(Renderer& renderer, const Affine& toWorld) override;
    const char* typeName() const override { return "BitmapFontLabel"; }

  protected:
    void relayout() override;

  private:
    std::string fontFile_;
    BMFont* font_ = nullptr;              // owned by the font cache
    std::vector<RefPtr<Texture>> pages_;  // by page id; null until shown (or unloadable)
    std::vector<bool> pagesAsked_;
    TextLayout layout_;
};

}  // namespace gfx
