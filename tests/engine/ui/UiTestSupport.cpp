#include "UiTestSupport.h"

#include "gfx/BMFont.h"

namespace gfx::test {

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void UiTest::SetUp() {
    HeadlessSceneTest::SetUp();
    layer = Layer::create();
    scene->addChild(layer);
    host->advance(0);
}

void UiTest::TearDown() {
    saveFrameIfFailed();
    layer = nullptr;
    host.reset();
    scene = nullptr;
    BMFont::clearCache();
    HeadlessSceneTest::TearDown();
}

}  // namespace gfx::test
