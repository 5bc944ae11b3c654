/*
 * Holds a node's text, line width and alignment; a setter that sees a new value ends in changed(),
 * which lays the text out again.
 */
#include "gfx/TextNode.h"

namespace gfx {

TextNode::TextNode() {
    setAnchor(Vec2(0.5f, 0.5f));
}

void TextNode::setText(const std::string& utf8) {
    if (utf8 == text_) return;
    text_ = utf8;
    changed();
}

void TextNode::setLineWidth(float width) {
    if (width < 0) width = 0;
    if (width == lineWidth_) return;
    lineWidth_ = width;
    changed();
}

void TextNode::setAlignment(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    changed();
}

bool TextNode::textContent(std::string* text) const {
    *text = text_;
    return true;
}

void TextNode::changed() {
    Size before = contentSize();
    relayout();
    // A change that leaves the size as it was does not reach the listener.
    if (sizeListener_ && contentSize() != before) sizeListener_();
}

}  // namespace gfx
