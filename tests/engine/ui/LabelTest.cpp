#include <fstream>

#include "UiTestSupport.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Label.h"
#include "gfx/NineSliceSprite.h"
#include "gfx/Texture.h"

namespace gfx::test {
namespace {

class SceneLabel : public UiTest {};

TEST_F(SceneLabel, TrueTypeSizeFollowsTextWidthAndLines) {
    Label* a = Label::create("Farkle", kSans, 30);
    Label* b = Label::create("Farkle Farkle", kSans, 30);
    EXPECT_GT(a->contentSize().width, 50);
    EXPECT_GT(b->contentSize().width, a->contentSize().width * 1.8f);
    EXPECT_EQ(a->contentSize().height, b->contentSize().height);

    Label* two = Label::create("Player \"Ann\" wins!\nScore: 10000 points ", kSans, 30, 400,
                               TextAlign::Center);
    EXPECT_EQ(two->contentSize().width, 400);
    EXPECT_GT(two->contentSize().height, a->contentSize().height * 1.8f);

    // Wrapping at a line width: more lines, each within the width.
    Label* wrapped =
        Label::create("one two three four five six seven", kSans, 30, 150, TextAlign::Left);
    EXPECT_EQ(wrapped->contentSize().width, 150);
    EXPECT_GT(wrapped->contentSize().height, a->contentSize().height * 3);

    // Set and measured at once.
    a->setText("F");
    EXPECT_LT(a->contentSize().width, 30);
}

TEST_F(SceneLabel, TextIsRenderedWhenDrawnNotWhenSet) {
    Label* shown = Label::create("Turn 1", kSans, 30);
    Node* hiddenParent = Node::create();
    hiddenParent->setVisible(false);
    Label* hidden = Label::create("Turn 1", kSans, 30);
    hiddenParent->addChild(hidden);
    scene->addChild(shown);
    scene->addChild(hiddenParent);
    EXPECT_EQ(shown->texture(), nullptr);  // laid out, not rendered
    host->drawFrame();
    ASSERT_NE(shown->texture(), nullptr);
    EXPECT_EQ(hidden->texture(), nullptr);
    const int before = shown->texture()->width();

    for (const char* text : {"Turn 2", "Turn 3", "A much longer turn"}) {
        shown->setText(text);
        hidden->setText(text);
    }
    EXPECT_GT(shown->contentSize().width, float(before) * 2);  // measured at once
    EXPECT_EQ(shown->texture()->width(), before);              // drawn later
    host->drawFrame();
    EXPECT_NEAR(shown->texture()->width(), shown->contentSize().width, 1);
    EXPECT_EQ(hidden->texture(), nullptr);
    hiddenParent->setVisible(true);
    host->drawFrame();
    ASSERT_NE(hidden->texture(), nullptr);
    EXPECT_NEAR(hidden->texture()->width(), hidden->contentSize().width, 1);
}

TEST_F(SceneLabel, ColourAndOpacityTintTheGlyphs) {
    Label* l = Label::create("\u2588\u2588\u2588", kSans, 60);  // full blocks
    l->setColor(Color3B(255, 232, 145));
    l->setPosition(512, 300);
    layer->addChild(l);
    host->drawFrame();
    uint32_t p = pixelAt(512, 300);
    EXPECT_NEAR(red(p), 255, 3);
    EXPECT_NEAR(green(p), 232, 3);
    EXPECT_NEAR(blue(p), 145, 3);
    l->setOpacity(128);
    host->drawFrame();
    p = pixelAt(512, 300);
    EXPECT_NEAR(red(p), 128, 4);
    EXPECT_NEAR(blue(p), 73, 4);
    l->setOpacity(0);
    host->drawFrame();
    EXPECT_EQ(pixelAt(512, 300), 0xFF000000u);
    // A fully transparent label does not count for expect; a visible one does.
    EXPECT_FALSE(host->findLabelText("\u2588\u2588\u2588"));
    l->setOpacity(255);
    EXPECT_TRUE(host->findLabelText("\u2588\u2588\u2588"));
}

TEST_F(SceneLabel, MissingFontStillReportsText) {
    Label* l = Label::create("Hello", "fonts/none.ttf", 20);
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->hasFont());
    layer->addChild(l);
    EXPECT_TRUE(host->findLabelText("Hello"));
}

// A bitmap font whose page is one white block per glyph.
void writeBlockFont(const std::string& dir) {
    ASSERT_TRUE(writePicture(dir + "blocks_0.png", 64, 32, 0xFFFFFFFF));
    std::ofstream f(dir + "blocks.fnt");
    f << "info face=\"blocks\" size=20\n"
         "common lineHeight=24 base=20 scaleW=64 scaleH=32 pages=1\n"
         "page id=0 file=\"blocks_0.png\"\n"
         "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10\n"
         "char id=72 x=0 y=0 width=16 height=20 xoffset=0 yoffset=2 xadvance=18\n"
         "char id=73 x=20 y=0 width=6 height=20 xoffset=0 yoffset=2 xadvance=8\n";
}

TEST_F(SceneLabel, BitmapFontLabelLaysOutAndDrawsFromItsPage) {
    writeBlockFont(assetDir);
    BitmapFontLabel* l = BitmapFontLabel::create("HI\nHIH", "blocks.fnt", 0, TextAlign::Center);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->contentSize(), Size(18 + 8 + 18, 48));
    l->setColor(Color3B(0, 255, 0));
    l->setAnchor(Vec2(0, 0));
    l->setPosition(100, 100);
    layer->addChild(l);
    host->drawFrame();
    // Second line "HIH" at the bottom-left: its first H covers x 100..116, y 102..122.
    EXPECT_EQ(pixelAt(105, 110), 0xFF00FF00u);
    // First line "HI" is 26 wide, centred in 44: starts at x 109.
    EXPECT_EQ(pixelAt(105, 134), 0xFF000000u);
    EXPECT_EQ(pixelAt(112, 134), 0xFF00FF00u);
    std::string shown;
    ASSERT_TRUE(l->textContent(&shown));
    EXPECT_EQ(shown, "HI\nHIH");
    EXPECT_TRUE(host->findLabelText("HIH"));  // one of its lines
}

TEST_F(SceneLabel, BitmapFontLabelLoadsEachPageWhenFirstShownAndDrawsFromBoth) {
    // Page 0 white, page 1 red; "I" is on page 0, U+0141 (Ł) on page 1.
    ASSERT_TRUE(writePicture(assetDir + "two_0.png", 32, 32, 0xFFFFFFFF));
    ASSERT_TRUE(writePicture(assetDir + "two_1.png", 32, 32, 0xFFFF0000));
    std::ofstream(assetDir + "two.fnt")
        << "common lineHeight=24 base=20 scaleW=32 scaleH=32 pages=2\n"
           "page id=0 file=\"two_0.png\"\n"
           "page id=1 file=\"two_1.png\"\n"
           "char id=73 x=0 y=0 width=10 height=20 xoffset=0 yoffset=2 xadvance=12 page=0\n"
           "char id=321 x=0 y=0 width=10 height=20 xoffset=0 yoffset=2 xadvance=12 page=1\n";
    TextureCache& cache = TextureCache::instance();
    BitmapFontLabel* l = BitmapFontLabel::create("II", "two.fnt");
    ASSERT_NE(l, nullptr);
    EXPECT_NE(cache.find("two_0.png"), nullptr);
    EXPECT_EQ(cache.find("two_1.png"), nullptr);  // nothing shown from it yet

    l->setText("I\u0141");
    EXPECT_NE(cache.find("two_1.png"), nullptr);
    l->setAnchor(Vec2(0, 0));
    l->setPosition(100, 100);
    layer->addChild(l);
    host->drawFrame();
    EXPECT_EQ(pixelAt(105, 110), 0xFFFFFFFFu);  // I: x 100..110
    EXPECT_EQ(pixelAt(117, 110), 0xFFFF0000u);  // Ł: x 112..122
    EXPECT_EQ(pixelAt(111, 110), 0xFF000000u);  // the gap between them
}

// Without its font a label is still made: it keeps its text, measures nothing and draws nothing,
// so a screen never meets a null label.
TEST_F(SceneLabel, BitmapFontLabelWithoutItsFontIsMadeAndDrawsNothing) {
    ASSERT_TRUE(writePicture(assetDir + "p.png", 4, 4, 0xFFFFFFFF));
    std::ofstream(assetDir + "bad.fnt") << "common lineHeight=x\n";
    for (const char* font : {"fonts/missing.fnt", "bad.fnt"}) {
        BitmapFontLabel* l = BitmapFontLabel::create("x", font);
        ASSERT_NE(l, nullptr) << font;
        EXPECT_EQ(l->contentSize(), Size()) << font;
        l->setPosition(100, 100);
        layer->addChild(l);
        host->drawFrame();
        EXPECT_EQ(pixelAt(100, 100), 0xFF000000u) << font;
        l->removeFromParent();
    }
}

TEST_F(SceneLabel, NineSliceKeepsCornersWhileStretching) {
    // 30 x 30: a 10-pixel red corner band round a green centre.
    ASSERT_TRUE(writePicture(assetDir + "panel.png", 30, 30, 0xFF00FF00, 10, 0xFFFF0000));
    NineSliceSprite* s = NineSliceSprite::create("panel.png", Rect(10, 10, 10, 10));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pictureName(), "panel.png");
    s->setPreferredSize(Size(300, 100));
    s->setPosition(512, 300);  // covers 362..662 x 250..350
    layer->addChild(s);
    host->drawFrame();
    EXPECT_EQ(pixelAt(367, 300), 0xFFFF0000u);  // left edge band, 10 wide
    EXPECT_EQ(pixelAt(375, 300), 0xFF00FF00u);
    EXPECT_EQ(pixelAt(512, 345), 0xFFFF0000u);  // top band
    EXPECT_EQ(pixelAt(512, 338), 0xFF00FF00u);
    EXPECT_EQ(pixelAt(657, 255), 0xFFFF0000u);  // a corner
    // Smaller than the corners: they shrink instead of overlapping.
    s->setPreferredSize(Size(10, 10));
    host->drawFrame();
    EXPECT_EQ(pixelsDifferentFrom(Rect(507, 295, 10, 10), 0xFFFF0000, 8), 0);
    EXPECT_EQ(pixelsDifferentFrom(Rect(480, 270, 20, 20), 0xFF000000, 0), 0);
}

}  // namespace
}  // namespace gfx::test

namespace gfx::test {
namespace {

// In a window twice the design size the glyphs are rendered at twice the resolution, while
// the label's size in design units stays what it is at 1024 x 600.
TEST(SceneLabelScale, SharpAtTheScreensScaleWithTheSameDesignSize) {
    Size designSized;
    {
        HeadlessHost small;
        Scene* scene = Scene::create();
        Label* l = Label::create("Scale me", kSans, 30);
        scene->addChild(l);
        Director::instance().runWithScene(scene);
        small.drawFrame();
        designSized = l->contentSize();
        ASSERT_NE(l->texture(), nullptr);
        EXPECT_EQ(l->texture()->width(), int(designSized.width));
    }
    HeadlessHost big(2048, 1200);
    Director::instance().setDesignResolution(1024, 600);
    Scene* scene = Scene::create();
    Label* l = Label::create("Scale me", kSans, 30);
    l->setPosition(512, 300);
    scene->addChild(l);
    Director::instance().runWithScene(scene);
    big.advance(0);
    big.drawFrame();
    EXPECT_EQ(l->contentSize(), designSized);
    ASSERT_NE(l->texture(), nullptr);
    EXPECT_NEAR(l->texture()->width(), 2 * designSized.width, 3);
    EXPECT_NEAR(l->texture()->height(), 2 * designSized.height, 3);
}

}  // namespace
}  // namespace gfx::test
