#pragma once
// Fixture of the engine UI tests: the shared headless fixture with a layer in the running
// scene, and the bitmap-font cache emptied after each test.

#include <functional>
#include <string>
#include <vector>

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

// The engine's pressable widgets, for tables of touch cases: make() builds one centred at
// `at`, about 60 x 40, counting in `*fired` what a completed tap does (a menu item's
// callback, a push button's touch-up-inside, a text box starting to edit); pressed() says
// whether it shows pressed now. The pictures they need are written into `assetDir`.
struct PressableWidget {
    const char* name;
    std::function<Node*(const Vec2& at, int* fired)> make;
    std::function<bool(Node* widget)> pressed;
};
std::vector<PressableWidget> pressableWidgets(const std::string& assetDir);

}  // namespace gfx::test
