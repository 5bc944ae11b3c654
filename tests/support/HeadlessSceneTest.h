#pragma once
// Shared fixture of every test that drives scenes on the headless platform: a headless host
// with a running empty scene at the 1024 x 600 design resolution, a temporary asset directory
// first on the search path, a PNG of the frame when a test fails, and a check that the test
// left no engine object alive.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineUnitTest.h"
#include "gfx/Director.h"
#include "gfx/Geometry.h"
#include "gfx/Scene.h"
#include "platform/headless/HeadlessHost.h"

namespace gfx::test {

// Colour channels of an ARGB pixel.
inline int red(uint32_t p) {
    return (p >> 16) & 0xFF;
}
inline int green(uint32_t p) {
    return (p >> 8) & 0xFF;
}
inline int blue(uint32_t p) {
    return p & 0xFF;
}

// Writes a w x h PNG filled with `argb`. With `border` > 0 a frame of that many pixels in
// `borderArgb` runs round the edge; with `cornerArgb` not 0 the top-left quarter has that colour.
bool writePicture(const std::string& path, int w, int h, uint32_t argb, int border = 0,
                  uint32_t borderArgb = 0, uint32_t cornerArgb = 0);

class HeadlessSceneTest : public EngineFixture<HeadlessHost> {
  protected:
    void TearDown() override;

    // Saves the current frame as <Suite>.<Test>.png in the working directory when the test
    // has failed.
    void saveFrameIfFailed();
    // Pixel of the last drawn frame at design point (x, y) (y up, 1024 x 600 surface).
    uint32_t pixelAt(float x, float y) const;
    // Number of pixels in the design rectangle whose colour differs from `argb` by more than
    // `tolerance` in some channel.
    int pixelsDifferentFrom(const Rect& designRect, uint32_t argb, int tolerance = 24) const;
    // Presses the keys named, separated by blanks ("tab shift+tab return"), each followed by
    // `after` (a settle, a step of the clock). A name the engine does not know fails the test
    // and presses nothing more.
    void pressKeys(const std::string& names, const std::function<void()>& after);
    // The lines said through the speech recorder since the last look, which forgets them.
    static std::vector<std::string> takeSaid();
};

}  // namespace gfx::test
