#pragma once
// Fixture of the engine UI tests: the shared headless fixture with a layer in the running
// scene, and the bitmap-font cache emptied after each test.

#include "HeadlessSceneTest.h"
#include "gfx/Layer.h"

namespace gfx::test {

extern const char* const kSans;  // a DejaVu face

class UiTest : public HeadlessSceneTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    Layer* layer = nullptr;  // the scene's only child
};

}  // namespace gfx::test
