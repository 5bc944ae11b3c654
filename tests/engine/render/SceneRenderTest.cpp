// Frames drawn by the headless platform, checked pixel by pixel. Frames of failing tests are
// saved as PNG in the working directory.

#include <SDL.h>

#include <functional>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "gfx/Actions.h"
#include "gfx/Layer.h"
#include "gfx/Renderer.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"

namespace gfx::test {
namespace {

constexpr uint32_t kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff;

class SceneRender : public EngineTest {
  protected:
    // Pixel at design point (x, y) of a 1024x600 frame.
    uint32_t at(int x, int y) { return host->pixel(x, 599 - y) | 0xff000000; }
};

TEST_F(SceneRender, SpritesAppearWhereTheirTransformPutsThem) {
    ASSERT_TRUE(writePng(assetDir + "red.png", 100, 50, kRed));
    Sprite* s = Sprite::create("red.png");
    ASSERT_NE(s, nullptr);
    s->setPosition(200, 100);  // centre anchor: covers x 150..250, y 75..125
    scene->addChild(s);
    host->drawFrame();
    EXPECT_EQ(at(200, 100), kRed);
    EXPECT_EQ(at(152, 77), kRed);
    EXPECT_EQ(at(148, 100), 0xff000000u);
    EXPECT_EQ(at(200, 128), 0xff000000u);
    // Rotated a quarter turn clockwise and stretched: now 50*2 wide, 100 tall.
    s->setRotation(90);
    s->setScale(1, 2);
    host->drawFrame();
    EXPECT_EQ(at(200, 145), kRed);
    EXPECT_EQ(at(245, 100), kRed);
    EXPECT_EQ(at(200, 155), 0xff000000u);
    EXPECT_EQ(at(255, 100), 0xff000000u);
}

TEST_F(SceneRender, TextureRectAndFlipSelectTheRightPixels) {
    // Left-top quarter blue, the rest green (picture rows run downwards).
    ASSERT_TRUE(writePng(assetDir + "quad.png", 64, 64, kGreen, kBlue));
    Sprite* whole = Sprite::create("quad.png");
    whole->setAnchor(Vec2(0, 0));
    whole->setPosition(0, 0);
    scene->addChild(whole);
    Sprite* part = Sprite::create("quad.png", Rect(0, 0, 32, 32));  // the blue quarter
    part->setAnchor(Vec2(0, 0));
    part->setPosition(100, 0);
    scene->addChild(part);
    host->drawFrame();
    EXPECT_EQ(at(10, 54), kBlue);   // top-left of the picture is at the top
    EXPECT_EQ(at(10, 10), kGreen);  // bottom-left
    EXPECT_EQ(at(116, 16), kBlue);
    EXPECT_EQ(part->contentSize(), Size(32, 32));
    whole->setFlipY(true);
    host->drawFrame();
    EXPECT_EQ(at(10, 10), kBlue);
}

TEST_F(SceneRender, ASpriteFollowsItsPictureReplacedByOneOfAnotherSize) {
    // 2x2, its top-right pixel green: the sprite shows that pixel, scaled up.
    const uint32_t small[4] = {kBlue, kGreen, kBlue, kBlue};
    Texture* t = Texture::createFromPixels(small, 2, 2, 8);
    Sprite* s = Sprite::createWithTexture(t, Rect(1, 0, 1, 1));
    s->setScale(100);
    s->setPosition(300, 300);
    scene->addChild(s);
    host->drawFrame();
    EXPECT_EQ(at(300, 300), kGreen);
    // 4x4, green only at (1, 0): the same rectangle is now a quarter of the size it was
    // in texture coordinates.
    std::vector<uint32_t> large(16, kBlue);
    large[1] = kGreen;
    t->updatePixels(large.data(), 4, 4, 16);
    host->drawFrame();
    EXPECT_EQ(at(300, 300), kGreen);
    EXPECT_EQ(at(300, 360), 0xff000000u);  // still 100 units wide and tall
}

TEST_F(SceneRender, FullScreenPictureKeepsEveryColumnInPlace) {
    // A 1024 x 600 picture whose red channel is the column / 4: any part of it drawn with a
    // shifted texture coordinate shows the wrong red.
    std::vector<uint8_t> ramp(1024 * 600 * 4);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1024; ++x) {
            uint8_t* p = &ramp[(y * 1024 + x) * 4];
            p[0] = uint8_t(x / 4);
            p[3] = 255;
        }
    Texture* texture = Texture::createFromPixels(ramp.data(), 1024, 600, 1024 * 4);
    Sprite* s = Sprite::createWithTexture(texture);
    s->setAnchor(Vec2(0, 0));
    scene->addChild(s);
    host->drawFrame();
    // Both triangles of the quad, near the corners and across the diagonal.
    for (int x : {10, 300, 600, 720, 900, 1010})
        for (int y : {10, 200, 400, 590}) EXPECT_NEAR(red(at(x, y)), x / 4, 2) << x << "," << y;
}

TEST_F(SceneRender, OpaquePicturesStillFadeAndTransparentOnesStillShowThrough) {
    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    ASSERT_TRUE(writePng(assetDir + "opaque.png", 40, 40, kBlue));
    ASSERT_TRUE(writePng(assetDir + "clear.png", 40, 40, 0x00000000u, 0xff0000ffu));
    Sprite* opaque = Sprite::create("opaque.png");
    opaque->setPosition(100, 100);
    scene->addChild(opaque);
    Sprite* clear = Sprite::create("clear.png");  // transparent but for its top-left quarter
    clear->setPosition(300, 100);
    scene->addChild(clear);
    host->drawFrame();
    EXPECT_EQ(at(100, 100), kBlue);
    EXPECT_EQ(at(310, 90), 0xffffffffu);  // the transparent part shows the white beneath
    EXPECT_EQ(at(290, 110), kBlue);
    opaque->setOpacity(128);
    host->drawFrame();
    uint32_t half = at(100, 100);
    EXPECT_NEAR(red(half), 127, 2);
    EXPECT_EQ(blue(half), 255);
}

TEST_F(SceneRender, OpacityIsPerNodeAndColourLayersFill) {
    LayerColor* backdrop = LayerColor::create(Color4B(255, 255, 255, 255));
    scene->addChild(backdrop);
    ASSERT_TRUE(writePng(assetDir + "blue.png", 40, 40, kBlue));
    Sprite* panel = Sprite::create("blue.png");
    panel->setPosition(512, 300);
    backdrop->addChild(panel);
    backdrop->setOpacity(0);  // the backdrop vanishes; its child does not
    host->drawFrame();
    EXPECT_EQ(at(512, 300), kBlue);
    EXPECT_EQ(at(10, 10), 0xff000000u);
    backdrop->setOpacity(128);
    panel->setOpacity(0);
    host->drawFrame();
    uint32_t grey = at(512, 300);
    EXPECT_NEAR(int(grey & 0xff), 128, 2);
    EXPECT_NEAR(int((grey >> 16) & 0xff), 128, 2);
}

TEST_F(SceneRender, ClipRectanglesNestAndRestore) {
    struct Clipper : Node {
        Rect clip;
        void visit(Renderer& r, const Affine& parentToWorld) override {
            r.pushClip(clip);
            Node::visit(r, parentToWorld);
            r.popClip();
        }
    };
    ASSERT_TRUE(writePng(assetDir + "red.png", 200, 200, kRed));
    auto* outer = new Clipper;
    outer->autorelease();
    outer->clip = Rect(0, 0, 150, 150);
    auto* inner = new Clipper;
    inner->autorelease();
    inner->clip = Rect(50, 50, 200, 200);
    Sprite* s = Sprite::create("red.png");
    s->setAnchor(Vec2(0, 0));
    inner->addChild(s);
    outer->addChild(inner);
    scene->addChild(outer);
    Sprite* after = Sprite::create("red.png");
    after->setAnchor(Vec2(0, 0));
    after->setPosition(300, 0);
    scene->addChild(after);
    host->drawFrame();
    EXPECT_EQ(at(100, 100), kRed);
    EXPECT_EQ(at(20, 100), 0xff000000u);   // outside the inner clip
    EXPECT_EQ(at(170, 100), 0xff000000u);  // outside the outer clip
    EXPECT_EQ(at(400, 100), kRed);         // drawn after the pops: unclipped
}

TEST_F(SceneRender, SpritesOfOnePictureShareOneGeometryCall) {
    ASSERT_TRUE(writePng(assetDir + "a.png", 8, 8, kRed));
    ASSERT_TRUE(writePng(assetDir + "b.png", 8, 8, kBlue));
    for (int i = 0; i < 50; ++i) {
        Sprite* s = Sprite::create(i < 40 ? "a.png" : "b.png");
        s->setPosition(10.0f + i * 10, 300);
        scene->addChild(s);
    }
    host->drawFrame();
    EXPECT_EQ(host->renderer().drawCalls(), 2);
}

TEST_F(SceneRender, MovingAnAncestorBetweenFramesMovesWhatItsDescendantsDraw) {
    // Each node keeps its own transform from one frame to the next; a change to any ancestor,
    // by a setter or by an action, must reach the pixels of the nodes below it.
    ASSERT_TRUE(writePng(assetDir + "red.png", 20, 20, kRed));
    Node* outer = Node::create();
    Node* inner = Node::create();
    Sprite* s = Sprite::create("red.png");
    outer->addChild(inner);
    inner->addChild(s);
    scene->addChild(outer);
    outer->setPosition(100, 100);
    inner->setPosition(50, 0);
    host->drawFrame();
    EXPECT_EQ(at(150, 100), kRed);

    outer->setPosition(300, 200);
    host->drawFrame();
    EXPECT_EQ(at(150, 100), 0xff000000u);
    EXPECT_EQ(at(350, 200), kRed);

    // A quarter turn clockwise of the outer node puts the inner offset of 50 below it.
    outer->setRotation(90);
    host->drawFrame();
    EXPECT_EQ(at(350, 200), 0xff000000u);
    EXPECT_EQ(at(300, 150), kRed);

    inner->setScale(3);  // the sprite now covers 60 x 60 around (300, 150)
    host->drawFrame();
    EXPECT_EQ(at(300 - 25, 150 + 25), kRed);

    outer->runAction(act::moveBy(0.5f, Vec2(0, 200)));
    host->step(0.5f);
    host->drawFrame();
    EXPECT_EQ(at(300, 150), 0xff000000u);
    EXPECT_EQ(at(300, 350), kRed);
}

TEST_F(SceneRender, OneBatchOfManyQuadsDrawsEveryOne) {
    // 1200 quads of one picture: more vertices than the batch first holds, in one call.
    ASSERT_TRUE(writePng(assetDir + "dot.png", 6, 6, kGreen));
    const int cols = 40, rows = 30;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            Sprite* s = Sprite::create("dot.png");
            s->setPosition(12.0f + 25 * i, 10.0f + 20 * j);
            scene->addChild(s);
        }
    host->drawFrame();
    EXPECT_EQ(host->renderer().drawCalls(), 1);
    for (int j = 0; j < rows; j += 7)
        for (int i = 0; i < cols; i += 3) {
            EXPECT_EQ(at(12 + 25 * i, 10 + 20 * j), kGreen) << i << "," << j;
            EXPECT_EQ(at(12 + 25 * i + 8, 10 + 20 * j), 0xff000000u) << i << "," << j;
        }
    EXPECT_EQ(at(12 + 25 * (cols - 1), 10 + 20 * (rows - 1)), kGreen);
}

TEST_F(SceneRender, AsyncLoadsDecodeAwayAndCompleteOnTheMainThread) {
    ASSERT_TRUE(writePng(assetDir + "bg.png", 32, 16, kGreen));
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<Texture*> got;
    bool missingReported = false;
    TextureCache& cache = TextureCache::instance();
    cache.loadAsync("bg.png", [&](Texture* t) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        got.push_back(t);
    });
    cache.loadAsync("bg.png", [&](Texture* t) { got.push_back(t); });
    cache.loadAsync("nope.png", [&](Texture* t) {
        EXPECT_EQ(t, nullptr);
        missingReported = true;
    });
    cache.waitForWorker();
    EXPECT_TRUE(got.empty());  // nothing is delivered outside a frame
    host->advance(0);
    ASSERT_EQ(got.size(), 2u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[0]->width(), 32);
    EXPECT_TRUE(missingReported);
    EXPECT_EQ(cache.find("bg.png"), got[0]);
    // Already cached: still delivered in a frame, not from inside loadAsync.
    bool again = false;
    cache.loadAsync("bg.png", [&](Texture*) { again = true; });
    EXPECT_FALSE(again);
    host->advance(0);
    EXPECT_TRUE(again);
    EXPECT_FALSE(cache.hasPendingLoads());
}

TEST_F(SceneRender, ReloadAfterTheContextIsLostDrawsTheSamePictures) {
    ASSERT_TRUE(writePng(assetDir + "red.png", 20, 20, kRed));
    Texture* made = Texture::createFromPixels(nullptr, 20, 20, 80);
    std::vector<uint8_t> blue(20 * 20 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) {
        blue[i + 2] = 255;
        blue[i + 3] = 255;
    }
    made->updatePixels(blue.data(), 20, 20, 80);
    Sprite* a = Sprite::create("red.png");
    a->setPosition(50, 50);
    Sprite* b = Sprite::createWithTexture(made);
    b->setPosition(100, 50);
    scene->addChild(a);
    scene->addChild(b);
    host->drawFrame();
    TextureCache::instance().reloadAll();
    host->drawFrame();
    EXPECT_EQ(at(50, 50), kRed);
    EXPECT_EQ(at(100, 50), kBlue);
}

TEST_F(SceneRender, ScreenshotIsAPngWithTheFrame) {
    ASSERT_TRUE(writePng(assetDir + "red.png", 100, 100, kRed));
    Sprite* s = Sprite::create("red.png");
    s->setPosition(512, 300);
    s->setRotation(30);
    scene->addChild(s);
    std::string path = assetDir + "shot.png";
    ASSERT_TRUE(host->screenshot(path));
    ASSERT_TRUE(TextureCache::instance().get("shot.png"));
    Texture* shot = TextureCache::instance().get("shot.png");
    EXPECT_EQ(shot->width(), 1024);
    EXPECT_EQ(shot->height(), 600);
    // Read back through the engine: draw the screenshot alone and find the red square again.
    scene->removeAllChildren();
    Sprite* back = Sprite::createWithTexture(shot);
    back->setAnchor(Vec2(0, 0));
    scene->addChild(back);
    host->drawFrame();
    EXPECT_EQ(at(512, 300), kRed);
    EXPECT_EQ(at(512, 370), 0xff000000u);
}

TEST_F(SceneRender, AnOpaquePictureCoveringTheFrameSparesTheClearAndNothingElseDoes) {
    ASSERT_TRUE(writePng(assetDir + "full.png", 1024, 600, kGreen));
    ASSERT_TRUE(writePng(assetDir + "seethrough.png", 1024, 600, 0x80ff0000));
    struct Case {
        const char* what;
        const char* picture;
        std::function<void(Sprite*)> change;
        bool cleared;
        uint32_t corner;  // the pixel at (2, 2)
    };
    const Case cases[] = {
        {"covering", "full.png", [](Sprite*) {}, false, kGreen},
        {"faded", "full.png", [](Sprite* s) { s->setOpacity(200); }, true, 0xff00c800},
        {"see-through", "seethrough.png", [](Sprite*) {}, true, 0xff800000},
        {"smaller", "full.png", [](Sprite* s) { s->setScale(0.5f); }, true, 0xff000000},
        {"turned", "full.png", [](Sprite* s) { s->setRotation(1); }, true, 0xff000000},
    };
    for (const Case& c : cases) {
        Sprite* s = Sprite::create(c.picture);
        ASSERT_NE(s, nullptr);
        s->setPosition(512, 300);
        c.change(s);
        scene->addChild(s);
        host->drawFrame();
        EXPECT_EQ(host->renderer().clearedFrame(), c.cleared) << c.what;
        EXPECT_EQ(at(2, 2), c.corner) << c.what;
        s->removeFromParent();
    }
    host->drawFrame();
    EXPECT_TRUE(host->renderer().clearedFrame()) << "nothing drawn";
}

}  // namespace
}  // namespace gfx::test
