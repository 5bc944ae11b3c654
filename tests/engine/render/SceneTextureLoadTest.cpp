#include <string>
#include <vector>

#include "HeadlessSceneTest.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "gfx/Transition.h"

namespace gfx::test {
namespace {

using SceneTextureLoad = HeadlessSceneTest;

// A headless run must repeat exactly: whatever was asked for before a frame completes in it,
// in the order asked, whether it had to be decoded or was cached already.
TEST_F(SceneTextureLoad, HeadlessFrameDeliversEveryEarlierLoadInOrder) {
    const std::vector<std::string> names = {"a.png", "b.png", "cached.png", "c.png", "gone.png"};
    for (const std::string& n : names) {
        if (n == "gone.png") continue;
        ASSERT_TRUE(writePicture(assetDir + n, 512, 512, 0xff336699));
    }
    TextureCache& cache = TextureCache::instance();
    ASSERT_NE(cache.get("cached.png"), nullptr);

    std::vector<std::string> order;
    for (const std::string& n : names)
        cache.loadAsync(n, [&order, n](Texture* t) { order.push_back(n + (t ? "" : " (none)")); });
    EXPECT_TRUE(order.empty());  // nothing is delivered outside a frame
    host->advance(HeadlessHost::kFrameSeconds);
    EXPECT_EQ(order, (std::vector<std::string>{"a.png", "b.png", "cached.png", "c.png",
                                               "gone.png (none)"}));
    EXPECT_FALSE(cache.hasPendingLoads());
}

// A load asked for a picture already cached is told it is there; dropping unused pictures
// before the delivery must not take it away.
TEST_F(SceneTextureLoad, DroppingUnusedPicturesKeepsOneALoadWaitsFor) {
    ASSERT_TRUE(writePicture(assetDir + "asked.png", 64, 64, 0xffffff00));
    TextureCache& cache = TextureCache::instance();
    ASSERT_NE(cache.get("asked.png"), nullptr);
    int width = 0;
    cache.loadAsync("asked.png", [&width](Texture* t) { width = t ? t->width() : -1; });
    cache.removeUnused();
    host->advance(HeadlessHost::kFrameSeconds);
    EXPECT_EQ(width, 64);
    cache.removeUnused();
    EXPECT_EQ(cache.find("asked.png"), nullptr) << "once delivered, nothing holds it";
}

}  // namespace
}  // namespace gfx::test
