// The generated content as the engine loads it: the game's fonts and a picture of each kind
// drawn on the headless platform from the build tree's assets.

#include <gtest/gtest.h>

#include "HeadlessSceneTest.h"
#include "gfx/BMFont.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Label.h"
#include "gfx/Paths.h"
#include "gfx/Sprite.h"

namespace gfx::test {
namespace {

class ContentInEngine : public HeadlessSceneTest {
  protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        Paths::addAssetDir(std::string(FARKLE_ASSET_DIR) + "/");
    }
    void TearDown() override {
        saveFrameIfFailed();
        host.reset();
        scene = nullptr;
        BMFont::clearCache();
        HeadlessSceneTest::TearDown();
    }
    // Draws `node` alone at the centre of a black screen; returns the pixels it inked.
    int inkOf(Node* node) {
        node->setPosition(512, 300);
        scene->addChild(node);
        host->renderFrame(1.0f / 60);
        return pixelsDifferentFrom(Rect(0, 0, 1024, 600), 0xFF000000, 40);
    }
};

TEST_F(ContentInEngine, BitmapFontsLoadWithEveryPrintableGlyph) {
    for (const char* file : {"fonts/e3.fnt", "fonts/t1.fnt"}) {
        BMFont* font = BMFont::load(file);
        ASSERT_NE(font, nullptr) << file;
        for (char32_t c = 32; c < 127; ++c)
            EXPECT_NE(font->data().glyph(c), nullptr) << file << " lacks " << char(c);
    }
}

TEST_F(ContentInEngine, BannerAndMessageTextDraw) {
    EXPECT_GT(inkOf(BitmapFontLabel::create("HOT DICE!", "fonts/t1.fnt")), 2000);
    scene->removeAllChildren();
    EXPECT_GT(inkOf(BitmapFontLabel::create("Select dice!", "fonts/e3.fnt")), 500);
    scene->removeAllChildren();
    EXPECT_GT(inkOf(Label::create("Player 1", "fonts/impact.ttf", 30)), 300);
    scene->removeAllChildren();
    EXPECT_GT(inkOf(Label::create("Total: 1250", "fonts/tahoma.ttf", 20)), 200);
}

TEST_F(ContentInEngine, PicturesDrawAtTheirSize) {
    Sprite* die = Sprite::create("game/cube/5.1.png");
    ASSERT_NE(die, nullptr);
    EXPECT_EQ(die->contentSize().width, 110);
    EXPECT_GT(inkOf(die), 110 * 110 / 2);
    scene->removeAllChildren();
    Sprite* table = Sprite::create("game/bg.png");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->contentSize().width, 1024);
    EXPECT_EQ(table->contentSize().height, 600);
}

}  // namespace
}  // namespace gfx::test
