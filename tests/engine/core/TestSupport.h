#pragma once
// Shared fixture of the engine core tests: a headless host with a running empty scene, a
// temporary asset directory with generated pictures, and PNGs of failing frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Director.h"
#include "core/Node.h"
#include "core/Scene.h"
#include "platform/headless/HeadlessHost.h"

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

// Writes a w x h PNG filled with one colour (the top-left quarter in `corner` when given).
bool writePng(const std::string& path, int w, int h, uint32_t argb, uint32_t cornerArgb = 0);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Saves the current frame as <test name>.png in the working directory when the test failed.
    void saveFrameIfFailed();

    std::unique_ptr<HeadlessHost> host;
    Scene* scene = nullptr;  // running; owned by the Director
    std::string assetDir;    // with trailing '/'
    long refsAtStart = 0;
};

}  // namespace gfx::test
