#pragma once
// Fixture of the engine UI tests: a headless host with a running scene, a temporary asset
// directory, and a PNG of the frame when a test fails.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/Director.h"
#include "core/Layer.h"
#include "core/Scene.h"
#include "platform/headless/HeadlessHost.h"

namespace gfx::test {

extern const char* const kSans;  // a DejaVu face

// Writes a w x h PNG filled with `argb`; with `border` > 0 a frame of that many pixels in
// `borderArgb` runs round the edge.
bool writePicture(const std::string& path, int w, int h, uint32_t argb, int border = 0,
                  uint32_t borderArgb = 0);

// Colour channels of an ARGB pixel.
inline int red(uint32_t p) { return (p >> 16) & 0xFF; }
inline int green(uint32_t p) { return (p >> 8) & 0xFF; }
inline int blue(uint32_t p) { return p & 0xFF; }

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pixel of the last drawn frame at design point (x, y) (y up, 1024 x 600 surface).
    uint32_t pixelAt(float x, float y) const;
    // Number of pixels in the design rectangle whose colour differs from `argb` by more than
    // `tolerance` in some channel.
    int pixelsDifferentFrom(const Rect& designRect, uint32_t argb, int tolerance = 24) const;

    std::unique_ptr<HeadlessHost> host;
    Scene* scene = nullptr;  // running, owned by the Director
    Layer* layer = nullptr;  // the scene's only child
    std::string assetDir;    // trailing '/'
    long refsAtStart = 0;
};

}  // namespace gfx::test
