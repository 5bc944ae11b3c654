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

TEST_F(ContentInEngine, BitmapFontsLoadWithEveryGlyphOfLatin1AndExtendedA) {
    for (const char* file : {"fonts/e3.fnt", "fonts/t1.fnt"}) {
        BMFont* font = BMFont::load(file);
        ASSERT_NE(font, nullptr) << file;
        for (char32_t c = 32; c <= 0x17F; ++c) {
            if (c == 127) c = 0xA0;
            EXPECT_NE(font->data().glyph(c), nullptr) << file << " lacks U+" << std::hex << c;
        }
    }
}

TEST_F(ContentInEngine, TypedNamesDrawEveryCharacterAndUnknownOnesAVisibleReplacement) {
    for (const char* file : {"fonts/e3.fnt", "fonts/t1.fnt"}) {
        SCOPED_TRACE(file);
        // Eleven characters, one blank: ten glyphs, every one its own.
        BitmapFontLabel* name =
            BitmapFontLabel::create("Zo\u00EB \u0141uka\u0161\u00C6\u0151", file);
        ASSERT_NE(name, nullptr);
        ASSERT_EQ(name->layout().glyphs.size(), 10u);
        for (const PlacedGlyph& g : name->layout().glyphs) EXPECT_NE(g.glyph->id, 0xFFFDu);
        EXPECT_GT(inkOf(name), 500);
        scene->removeAllChildren();

        // A character beyond the fonts' ranges shows the replacement glyph, with ink.
        BitmapFontLabel* unknown = BitmapFontLabel::create("\u4E2D", file);
        ASSERT_NE(unknown, nullptr);
        ASSERT_EQ(unknown->layout().glyphs.size(), 1u);
        EXPECT_EQ(unknown->layout().glyphs[0].glyph->id, 0xFFFDu);
        EXPECT_GT(unknown->contentSize().width, 0);
        EXPECT_GT(inkOf(unknown), 100);
        scene->removeAllChildren();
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
