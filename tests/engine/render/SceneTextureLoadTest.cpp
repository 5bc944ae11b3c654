#include <string>
#include <vector>

#include "HeadlessSceneTest.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/Scene.h"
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

// A picture larger than any the game uses is refused from its header, before it is decoded (a
// hostile file claiming 60,000 x 60,000 would take gigabytes); 4096 on a side still loads. A
// refused or damaged picture is not decoded again until its file changes.
TEST_F(SceneTextureLoad, PicturesBeyondTheSizeLimitAreRefusedBeforeDecoding) {
    std::vector<std::string> logs;
    setLogSink([&logs](const std::string& line) { logs.push_back(line); });
    ASSERT_TRUE(writePicture(assetDir + "wide.png", 4097, 2, 0xff336699));
    ASSERT_TRUE(writePicture(assetDir + "largest.png", 4096, 2, 0xff336699));
    TextureCache& cache = TextureCache::instance();
    EXPECT_EQ(cache.get("wide.png"), nullptr);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("wide.png: the picture claims 4097 x 2 pixels, more than 4096"),
              std::string::npos)
        << logs[0];
    Texture* delivered = reinterpret_cast<Texture*>(1);
    cache.loadAsync("wide.png", [&delivered](Texture* t) { delivered = t; });
    host->advance(HeadlessHost::kFrameSeconds);
    EXPECT_EQ(delivered, nullptr);
    ASSERT_NE(cache.get("largest.png"), nullptr);
    EXPECT_EQ(cache.get("largest.png")->width(), 4096);

    logs.clear();
    Sprite* sprite = Sprite::create("wide.png");  // asked again: left out, not logged again
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), nullptr);
    EXPECT_TRUE(logs.empty());
    ASSERT_TRUE(writePicture(assetDir + "wide.png", 64, 2, 0xff336699));  // mended
    EXPECT_NE(cache.get("wide.png"), nullptr);
    setLogSink(nullptr);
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

// The scene gone, the pictures only it showed leave the cache: at once after a plain swap,
// at the end of a transition (which shows the scene it leaves while it runs). A picture
// nothing shows any more goes at the next swap.
TEST_F(SceneTextureLoad, PicturesOnlyTheSceneLeftShowedLeaveTheCacheAfterTheSwap) {
    ASSERT_TRUE(writePicture(assetDir + "first.png", 32, 32, 0xffff0000));
    ASSERT_TRUE(writePicture(assetDir + "second.png", 32, 32, 0xff00ff00));
    ASSERT_TRUE(writePicture(assetDir + "third.png", 32, 32, 0xff0000ff));
    TextureCache& cache = TextureCache::instance();
    auto sceneShowing = [](const char* picture) {
        Scene* scene = Scene::create();
        scene->addChild(Sprite::create(picture));
        return scene;
    };
    Director& director = Director::instance();
    director.runWithScene(sceneShowing("first.png"));
    host->renderFrame(HeadlessHost::kFrameSeconds);
    director.replaceScene(sceneShowing("second.png"));
    host->renderFrame(HeadlessHost::kFrameSeconds);
    EXPECT_EQ(cache.find("first.png"), nullptr);
    EXPECT_NE(cache.find("second.png"), nullptr);

    ASSERT_NE(cache.get("first.png"), nullptr);  // asked for, then shown by nothing
    director.replaceScene(TileFadeTransition::create(0.5f, sceneShowing("third.png")));
    host->renderFrame(HeadlessHost::kFrameSeconds);
    EXPECT_NE(cache.find("second.png"), nullptr) << "the transition still shows it";
    EXPECT_EQ(cache.find("first.png"), nullptr);
    for (int i = 0; i < 40; ++i) host->renderFrame(HeadlessHost::kFrameSeconds);
    EXPECT_EQ(cache.find("second.png"), nullptr);
    EXPECT_NE(cache.find("third.png"), nullptr);
}

}  // namespace
}  // namespace gfx::test
