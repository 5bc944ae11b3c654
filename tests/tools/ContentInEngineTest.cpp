// The generated content as the engine loads it: the game's fonts and a picture of each kind
// drawn on the headless platform from the build tree's assets.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessSceneTest.h"
#include "TempDir.h"
#include "gfx/AudioPlayer.h"
#include "gfx/BMFont.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Label.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "gfx/Utf8.h"
#include "platform/MixerAudioBackend.h"

namespace gfx::test {
namespace {

// Gives each test the headless scene of the base class with the build tree as an asset folder.
// Tests put nodes on the scene, render a frame through host and count the pixels that are no
// longer black.
class ContentInEngine : public HeadlessSceneTest {
  protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        Paths::addAssetDir(std::string(FARKLE_ASSET_DIR) + "/");
    }
    void TearDown() override {
        // Runs first, while the host that rendered the frame still exists. The font cache is
        // emptied as well, so no test starts with fonts loaded by an earlier one.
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
            // Jumps over 127 to 159, the control characters that the fonts do not hold.
            if (c == 127) c = 0xA0;
            EXPECT_NE(font->data().glyph(c), nullptr) << file << " lacks U+" << std::hex << c;
        }
    }
}

TEST_F(ContentInEngine, EveryGlyphDrawsInkFromItsPage) {
    // Each visible glyph alone, so the ink inside its quad is its own and comes from whichever
    // page holds it.
    for (const char* file : {"fonts/e3.fnt", "fonts/t1.fnt"}) {
        SCOPED_TRACE(file);
        // One flag per page of the font, set when a glyph from that page is drawn. A page still
        // unset after the loop was never used for drawing.
        std::vector<bool> pageUsed(BMFont::load(file)->data().pages.size());
        // One loop covers three ranges by jumping: 33 to 126, then U+00A1 to U+017F, then U+FFFD
        // alone, which makes 94 + 223 + 1 = 318 glyphs. Space and no-break space are left out
        // because they have no ink to find.
        for (char32_t c = 33; c <= 0xFFFD; ++c) {
            if (c == 127) c = 0xA1;
            if (c == 0x180) c = 0xFFFD;
            BitmapFontLabel* l = BitmapFontLabel::create(utf8::encode(std::u32string(1, c)), file);
            ASSERT_NE(l, nullptr);
            ASSERT_EQ(l->layout().glyphs.size(), 1u) << "U+" << std::hex << unsigned(c);
            const PlacedGlyph& g = l->layout().glyphs[0];
            // A character that the font lacks would be laid out as the replacement glyph and still
            // draw ink, so the id is compared too.
            EXPECT_EQ(g.glyph->id, c);
            pageUsed[size_t(g.glyph->page)] = true;
            // With the anchor at the corner, the label's position is the origin of its layout, and
            // adding 400 and 200 to the glyph's quad gives its place on the screen.
            l->setAnchor(Vec2(0, 0));
            l->setPosition(400, 200);
            scene->addChild(l);
            host->renderFrame(1.0f / 60);
            Rect onScreen(400 + g.quad.origin.x, 200 + g.quad.origin.y, g.quad.size.width,
                          g.quad.size.height);
            EXPECT_GT(pixelsDifferentFrom(onScreen, 0xFF000000, 40), 0)
                << "U+" << std::hex << unsigned(c) << " draws nothing";
            // Clears the glyph away before the next one is drawn at the same spot.
            scene->removeAllChildren();
        }
        for (size_t p = 0; p < pageUsed.size(); ++p) EXPECT_TRUE(pageUsed[p]) << "page " << p;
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
        // None of the ten may be the replacement glyph, which would mean that a letter of the name
        // is not in the font.
        for (const PlacedGlyph& g : name->layout().glyphs) EXPECT_NE(g.glyph->id, 0xFFFDu);
        EXPECT_GT(inkOf(name), 500);
        scene->removeAllChildren();

        // A character beyond the fonts' ranges shows the replacement glyph, with ink.
        BitmapFontLabel* unknown = BitmapFontLabel::create("\u4E2D", file);
        ASSERT_NE(unknown, nullptr);
        ASSERT_EQ(unknown->layout().glyphs.size(), 1u);
        EXPECT_EQ(unknown->layout().glyphs[0].glyph->id, 0xFFFDu);
        // The replacement must take up room as well as show ink, so a name made only of unknown
        // characters still has a width.
        EXPECT_GT(unknown->contentSize().width, 0);
        EXPECT_GT(inkOf(unknown), 100);
        scene->removeAllChildren();
    }
}

TEST_F(ContentInEngine, BannerAndMessageTextDraw) {
    // Both bitmap fonts and both TrueType fonts are drawn with typical texts. The minimum pixel
    // counts are lower bounds that tell real lettering from a few stray dots, not exact measures.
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
    // At least half of the die's square must be inked, more than 6050 of its 12100 pixels.
    EXPECT_GT(inkOf(die), 110 * 110 / 2);
    scene->removeAllChildren();
    Sprite* table = Sprite::create("game/bg.png");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->contentSize().width, 1024);
    EXPECT_EQ(table->contentSize().height, 600);
}

// Every kind of content file, missing or cut short, through the loaders the game uses: a missing
// file is logged by name; a picture or bitmap font cut short is refused by name; a TrueType
// font or a sound cut short is drawn or played as far as it goes. Nothing crashes.
TEST_F(ContentInEngine, MissingOrTruncatedContentIsLoggedByNameAndNeverCrashes) {
    namespace fs = std::filesystem;
    ::test::TempDir tmp("content-fault");
    ASSERT_TRUE(tmp.ok());
    const std::string& dir = tmp.path();
    const std::string assets = std::string(FARKLE_ASSET_DIR) + "/";
    const std::vector<std::string> files = {"game/cube/5.1.png", "fonts/e3.fnt",
                                            "fonts/e3.png",      "fonts/tahoma.ttf",
                                            "sounds/click.wav",  "sounds/bg.mp3"};
    std::vector<std::string> logs;
    setLogSink([&logs](const std::string& line) { logs.push_back(line); });
    auto logged = [&logs](const std::string& name) {
        for (const std::string& line : logs)
            if (line.find(name) != std::string::npos) return true;
        return false;
    };
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioPlayer::useBackend(openMixerAudioBackend());
    unsetenv("SDL_AUDIODRIVER");
    AudioPlayer& audio = AudioPlayer::instance();

    for (const char* damage : {"missing", "truncated"}) {
        SCOPED_TRACE(damage);
        const bool missing = std::string(damage) == "missing";
        fs::remove_all(dir);
        for (const std::string& f : files) {
            fs::create_directories(fs::path(dir + f).parent_path());
            if (missing) continue;
            std::string content;
            ASSERT_TRUE(Paths::readFile(assets + f, &content)) << f;
            ASSERT_TRUE(Paths::writeFileAtomically(dir + f, content.substr(0, content.size() / 3)));
        }
        Paths::clearAssetDirs();
        Paths::addAssetDir(dir);
        TextureCache::instance().clear();
        BMFont::clearCache();
        logs.clear();

        // Whatever cannot be loaded is left out: an empty sprite, a label without glyphs.
        Sprite* die = Sprite::create("game/cube/5.1.png");
        ASSERT_NE(die, nullptr);
        EXPECT_EQ(die->texture(), nullptr);
        EXPECT_EQ(die->contentSize(), Size());
        scene->addChild(die);
        EXPECT_TRUE(logged("game/cube/5.1.png"));
        BitmapFontLabel* text = BitmapFontLabel::create("Select dice!", "fonts/e3.fnt");
        ASSERT_NE(text, nullptr);
        scene->addChild(text);
        EXPECT_TRUE(logged("fonts/e3.fnt") || logged("fonts/e3.png"));
        if (Label* name = Label::create("Player 1", "fonts/tahoma.ttf", 20)) scene->addChild(name);
        host->renderFrame(1.0f / 60);
        EXPECT_TRUE(!missing || logged("fonts/tahoma.ttf"));
        // Asked for again, as every die and label does: not decoded or logged again.
        logs.clear();
        for (int i = 0; i < 3; ++i) scene->addChild(Sprite::create("game/cube/5.1.png"));
        EXPECT_FALSE(logged("game/cube/5.1.png"));
        audio.playEffect("sounds/click.wav");
        audio.playBackgroundMusic("sounds/bg.mp3", true);
        host->renderFrame(1.0f / 60);
        EXPECT_TRUE(!missing || logged("sounds/click.wav"));
        EXPECT_TRUE(!missing || logged("sounds/bg.mp3"));
        scene->removeAllChildren();
    }
    AudioPlayer::shutdown();
    setLogSink(nullptr);
    TextureCache::instance().clear();
    Paths::clearAssetDirs();
}

}  // namespace
}  // namespace gfx::test
