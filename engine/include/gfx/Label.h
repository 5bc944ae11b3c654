#pragma once
// A label in a TrueType font.
//
// Glyphs are rendered white into one texture per text and tinted by the label's colour and
// opacity when drawn, so colour and fades cost nothing. Text is laid out (and the content size
// known) when set, and rendered into the texture when the label is next drawn, so labels
// changed while hidden or off the stage cost no rendering. One font unit (point) is one design
// unit; the size is measured at design size and the glyphs are rendered at the screen's scale,
// so text stays sharp in a stretched window without its size depending on the window. A font
// file that cannot be opened is logged once; the label then draws nothing but still reports
// its text, with a size of zero.

#include <string>
#include <vector>

#include "gfx/Ref.h"
#include "gfx/TextNode.h"

namespace gfx {

class Texture;

class Label : public TextNode {
  public:
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize);
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         float lineWidth, TextAlign align);
    bool initWithFont(const std::string& text, const std::string& fontFile, float fontSize);
    ~Label() override;

    void setFont(const std::string& fontFile, float fontSize);
    const std::string& fontFile() const { return fontFile_; }
    float fontSize() const { return fontSize_; }
    // Whether the font could be opened.
    bool hasFont() const;

    void draw(Renderer& renderer, const Affine& toWorld) override;
    const char* typeName() const override { return "Label"; }
    // The glyphs as last rendered (null before the first draw or without ink).
    Texture* texture() const { return texture_.get(); }

  protected:
    void relayout() override;

  private:
    // Renders the laid-out lines at `scale` pixels per design unit.
    void render(float scale);

    std::string fontFile_;
    float fontSize_ = 12;
    RefPtr<Texture> texture_;
    std::vector<std::string> lines_;
    float lineSkip_ = 0;
    float renderScale_ = 1;
    bool hasInk_ = false;
    bool rendered_ = false;  // the texture shows the current lines
};

}  // namespace gfx
