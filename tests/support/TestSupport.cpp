/*
 * Builds a text node and hands it to autorelease, so the caller gets a pointer it does not own.
 */
#include "TestSupport.h"

namespace gfx::test {

TextNode* TextNode::create(const std::string& text) {
    auto* n = new TextNode;
    n->text = text;
    n->autorelease();
    return n;
}

}  // namespace gfx::test
