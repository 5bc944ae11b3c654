#pragma once
// Support of the engine tests: the shared fixtures and a node that reports text the way labels
// do.

#include <string>

#include "EngineUnitTest.h"
#include "HeadlessSceneTest.h"
#include "gfx/Node.h"

namespace gfx::test {

// A node that reports text like a label does (dump and expect).
class TextNode : public Node {
  public:
    static TextNode* create(const std::string& text);
    bool textContent(std::string* out) const override {
        *out = text;
        return true;
    }
    const char* typeName() const override { return "TextNode"; }
    std::string text;
};

// Writes a w x h PNG filled with one colour (the top-left quarter in `cornerArgb` when given).
inline bool writePng(const std::string& path, int w, int h, uint32_t argb,
                     uint32_t cornerArgb = 0) {
    return writePicture(path, w, h, argb, 0, 0, cornerArgb);
}

using EngineTest = HeadlessSceneTest;

}  // namespace gfx::test
