// A design area that keeps its proportions in a frame of another shape: centred, the bands
// beside it showing the band picture, nothing of the scene outside it, touches mapped through
// the same area.

#include "TestSupport.h"
#include "gfx/Layer.h"
#include "gfx/Sprite.h"
#include "gfx/Transition.h"

namespace gfx::test {
namespace {

constexpr uint32_t kRed = 0xffff0000, kBlue = 0xff0000ff, kBand = 0xff804020;

class SceneKeepAspect : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(writePng(assetDir + "band.png", 64, 64, kBand));
        ASSERT_TRUE(writePng(assetDir + "red.png", 1024, 600, kRed));
        director().setBandPicture("band.png");
        director().setKeepsAspect(true);
        // A full-design picture, and a blue square that reaches out of the design area.
        Sprite* bg = Sprite::create("red.png");
        bg->setAnchor(Vec2(0, 0));
        scene->addChild(bg);
        LayerColor* out = LayerColor::create(Color4B(0, 0, 255, 255), 200, 200);
        out->setPosition(-100, 250);
        scene->addChild(out);
    }
    void TearDown() override {
        director().setKeepsAspect(false);
        director().setBandPicture("");
        EngineTest::TearDown();
    }
    Director& director() { return Director::instance(); }
    uint32_t px(int x, int y) { return host->pixel(x, y) | 0xff000000; }
};

TEST_F(SceneKeepAspect, AWideFrameShowsTheDesignCentredWithBandsLeftAndRight) {
    host->resize(1400, 600);
    host->drawFrame();
    EXPECT_FLOAT_EQ(director().scaleX(), 1);
    EXPECT_FLOAT_EQ(director().scaleY(), 1);
    EXPECT_EQ(director().designArea(), Rect(188, 0, 1024, 600));
    EXPECT_EQ(px(100, 300), kBand);
    EXPECT_EQ(px(1300, 300), kBand);
    EXPECT_EQ(px(190, 100), kRed);
    EXPECT_EQ(px(1209, 590), kRed);
    // The square's part beyond the left edge is not drawn over the band.
    EXPECT_EQ(px(200, 300), kBlue);
    EXPECT_EQ(px(180, 300), kBand);
}

TEST_F(SceneKeepAspect, ATallFrameScalesUniformlyAndMapsTouchesThroughTheArea) {
    host->resize(512, 600);  // the design at half size, 300 pixels tall, 150 above and below
    host->drawFrame();
    EXPECT_FLOAT_EQ(director().scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(director().scaleY(), 0.5f);
    EXPECT_EQ(px(256, 100), kBand);
    EXPECT_EQ(px(256, 500), kBand);
    EXPECT_EQ(px(256, 300), kRed);
    const Vec2 topLeft = director().pixelsToDesign(0, 150);
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 600);
    const Vec2 centre = director().pixelsToDesign(256, 300);
    EXPECT_FLOAT_EQ(centre.x, 512);
    EXPECT_FLOAT_EQ(centre.y, 300);
}

TEST_F(SceneKeepAspect, ExactFitStretchesAsBefore) {
    director().setKeepsAspect(false);
    host->resize(1400, 600);
    host->drawFrame();
    EXPECT_EQ(px(100, 300), kBlue);  // the square, stretched into the frame's left edge
    EXPECT_EQ(px(1300, 300), kRed);
    EXPECT_NEAR(director().scaleX(), 1400.0f / 1024, 1e-6);
}

TEST_F(SceneKeepAspect, TheTileFadeShowsTheOutgoingSceneInTheDesignArea) {
    host->resize(1400, 600);
    Scene* next = Scene::create();
    director().replaceScene(TileFadeTransition::create(1.0f, next));
    host->advance(1.0f / 60);
    host->drawFrame();
    // Early in the fade the outgoing picture still covers the area where it was, bands aside.
    EXPECT_EQ(px(190, 590), kRed);
    EXPECT_EQ(px(1100, 100), kRed);
    EXPECT_EQ(px(100, 300), kBand);
    host->step(1.1f);
}

}  // namespace
}  // namespace gfx::test
