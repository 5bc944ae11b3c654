// Frames on demand: what the director tells a driver that draws only when the picture can
// differ from the one drawn last.

#include <cmath>

#include "TestSupport.h"
#include "gfx/Actions.h"
#include "gfx/Renderer.h"
#include "gfx/Sprite.h"

namespace gfx::test {
namespace {

class SceneFrameDemand : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(writePng(assetDir + "dot.png", 8, 8, 0xffff0000));
        dot = Sprite::create("dot.png");
        ASSERT_NE(dot, nullptr);
        dot->setPosition(100, 100);
        scene->addChild(dot);
        drawIfChanged();
    }
    Director& director() { return Director::instance(); }
    // One 1/60 s frame drawn only when something changed; true when it drew.
    bool drawIfChanged() { return director().runFrame(1.0f / 60, &host->renderer(), true); }
    Director::FrameDemand demand() { return director().frameDemand(); }

    Sprite* dot = nullptr;
};

TEST_F(SceneFrameDemand, AStillSceneAsksForNothingUntilItsNextTimer) {
    Director::FrameDemand d = demand();
    EXPECT_FALSE(d.moving);
    EXPECT_FALSE(d.changed);
    EXPECT_TRUE(std::isinf(d.nextTimer));
    EXPECT_FALSE(drawIfChanged());

    bool fired = false;
    dot->scheduleOnce(2.0f, [&] { fired = true; });
    d = demand();
    EXPECT_FALSE(d.moving);
    EXPECT_NEAR(d.nextTimer, 2.0, 1e-6);
    // A driver that slept the whole wait hands it over in one frame: the step runs and the
    // frame is drawn, since what a step changes no setter need report.
    EXPECT_TRUE(director().runFrame(2.0f, &host->renderer(), true));
    EXPECT_TRUE(fired);
    EXPECT_FALSE(drawIfChanged());
}

TEST_F(SceneFrameDemand, ChangesOfShownNodesAreDrawnThoseOfHiddenOnesAreNot) {
    struct Case {
        const char* what;
        std::function<void(Sprite*)> change;
    };
    const Case cases[] = {
        {"position", [](Sprite* s) { s->setPosition(120, 100); }},
        {"scale", [](Sprite* s) { s->setScale(2); }},
        {"rotation", [](Sprite* s) { s->setRotation(30); }},
        {"opacity", [](Sprite* s) { s->setOpacity(100); }},
        {"colour", [](Sprite* s) { s->setColor(Color3B(1, 2, 3)); }},
        {"flip", [](Sprite* s) { s->setFlipX(true); }},
        {"a child", [](Sprite* s) { s->addChild(Node::create()); }},
        {"hidden", [](Sprite* s) { s->setVisible(false); }},
    };
    for (const Case& c : cases) {
        Sprite* shown = Sprite::create("dot.png");
        scene->addChild(shown);
        drawIfChanged();
        c.change(shown);
        EXPECT_TRUE(demand().changed) << c.what;
        EXPECT_TRUE(drawIfChanged()) << c.what;
        EXPECT_FALSE(drawIfChanged()) << c.what;

        Node* hiddenParent = Node::create();
        hiddenParent->setVisible(false);
        Sprite* hidden = Sprite::create("dot.png");
        hiddenParent->addChild(hidden);
        scene->addChild(hiddenParent);
        drawIfChanged();
        c.change(hidden);
        EXPECT_FALSE(demand().changed) << c.what;
        EXPECT_FALSE(drawIfChanged()) << c.what;
    }
}

TEST_F(SceneFrameDemand, RunningActionsKeepFramesComingAndEndWithTheLastStep) {
    dot->runAction(act::moveBy(0.1f, Vec2(50, 0)));
    EXPECT_TRUE(demand().moving);
    int drawn = 0;
    for (int i = 0; i < 12; ++i) drawn += drawIfChanged() ? 1 : 0;
    // Every step of the move is drawn; then nothing moves.
    EXPECT_GE(drawn, 6);
    EXPECT_FALSE(demand().moving);
    EXPECT_FALSE(drawIfChanged());
    // An action on a hidden node still steps (so it ends where it would) but draws nothing.
    dot->setVisible(false);
    drawIfChanged();
    dot->runAction(act::rotateBy(0.1f, 90));
    EXPECT_TRUE(demand().moving);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(drawIfChanged());
}

TEST_F(SceneFrameDemand, AmbientChangesAloneAreDrawnAtTheAmbientRate) {
    director().setAmbientFrameInterval(0.1f);
    dot->setAmbient(true);
    dot->runAction(act::rotateBy(10.0f, 360));
    int drawn = 0;
    for (int i = 0; i < 60; ++i) drawn += drawIfChanged() ? 1 : 0;
    // One second at 60 frames: ten ambient frames.
    EXPECT_GE(drawn, 9);
    EXPECT_LE(drawn, 11);
    // Anything else changing is drawn at once.
    drawIfChanged();
    dot->setOpacity(10);  // the ambient node's own change: still ambient
    Sprite* other = Sprite::create("dot.png");
    scene->addChild(other);
    EXPECT_TRUE(drawIfChanged());
    director().setAmbientFrameInterval(1.0f / 20);
}

TEST_F(SceneFrameDemand, InputAlwaysDrawsTheNextFrame) {
    host->tap(500, 500);
    EXPECT_TRUE(demand().changed);
    EXPECT_TRUE(drawIfChanged());
}

}  // namespace
}  // namespace gfx::test
