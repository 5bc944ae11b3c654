#pragma once
// Base of the engine's labels: a node that shows a text block.
//
// Contract: the content size is the size of the laid-out block and is up to date as soon as
// setText (or any other setter) returns, so callers can measure a label right after filling
// it. The anchor defaults to the centre. The label's colour and opacity are applied to its
// glyphs only (opacity does not cascade). textContent() reports the text for dumps and the
// headless `expect`.

#include <functional>
#include <string>

#include "gfx/BMFont.h"
#include "gfx/Node.h"

namespace gfx {

class TextNode : public Node {
  public:
    void setText(const std::string& utf8);
    const std::string& text() const { return text_; }
    // Lines break at '\n' and, with a width above 0, between words to fit it.
    void setLineWidth(float width);
    float lineWidth() const { return lineWidth_; }
    void setAlignment(TextAlign align);
    TextAlign alignment() const { return align_; }

    bool textContent(std::string* text) const override;

    // Called after every change of the content size (menu items wrapping a label).
    void setSizeListener(std::function<void()> listener) { sizeListener_ = std::move(listener); }

  protected:
    TextNode();
    // Lays the text out again and sets the content size.
    virtual void relayout() = 0;
    void changed();

    std::string text_;
    float lineWidth_ = 0;
    TextAlign align_ = TextAlign::Left;

  private:
    std::function<void()> sizeListener_;
};

}  // namespace gfx
