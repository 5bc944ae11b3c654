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

// Scene changes drop the pictures no scene holds any more; what the scenes on screen hold stays
// cached and drawn, and a picture some load still waits for is delivered, not lost.
TEST_F(SceneTextureLoad, SceneChangesDropOnlyPicturesNoSceneHolds) {
    ASSERT_TRUE(writePicture(assetDir + "old.png", 64, 64, 0xffff0000));
    ASSERT_TRUE(writePicture(assetDir + "closed.png", 64, 64, 0xff00ff00));
    ASSERT_TRUE(writePicture(assetDir + "new.png", 64, 64, 0xff0000ff));
    ASSERT_TRUE(writePicture(assetDir + "asked.png", 64, 64, 0xffffff00));
    TextureCache& cache = TextureCache::instance();
    Sprite* old = Sprite::create("old.png");
    old->setPosition(100, 100);
    scene->addChild(old);
    ASSERT_NE(cache.get("closed.png"), nullptr);  // a dialog's picture, the dialog gone
    ASSERT_NE(cache.get("asked.png"), nullptr);
    host->advance(HeadlessHost::kFrameSeconds);
    Texture* asked = nullptr;
    cache.loadAsync("asked.png", [&asked](Texture* t) { asked = t; });

    Scene* next = Scene::create();
    Sprite* fresh = Sprite::create("new.png");
    fresh->setPosition(300, 100);
    next->addChild(fresh);
    Director::instance().replaceScene(TileFadeTransition::create(0.5f, next));
    host->advance(HeadlessHost::kFrameSeconds);
    EXPECT_EQ(cache.find("closed.png"), nullptr);
    EXPECT_NE(cache.find("old.png"), nullptr);  // the transition still draws the old scene
    EXPECT_NE(cache.find("new.png"), nullptr);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->width(), 64);

    for (int i = 0; i < 60; ++i) host->advance(HeadlessHost::kFrameSeconds);
    scene = next;
    EXPECT_EQ(cache.find("old.png"), nullptr);
    EXPECT_NE(cache.find("new.png"), nullptr);
    host->drawFrame();
    EXPECT_EQ(pixelAt(300, 100) & 0xffffff, 0x0000ffu);
}

}  // namespace
}  // namespace gfx::test
