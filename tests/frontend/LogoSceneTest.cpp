// The splash: its timed sequence, the preloads, and the one switch to the next scene.

#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "framework/BaseLogoScene.h"
#include "frontend/LogoScene.h"
#include "gfx/Director.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "gfx/Transition.h"

namespace frontend_test {
namespace {

// A splash that counts its switches instead of making them.
class CountingSplash : public BaseLogoScene {
  public:
    static CountingSplash* create(const std::vector<std::string>& textures, float delay) {
        return gfx::createWith(new CountingSplash(), [&](CountingSplash* s) {
            return s->initWithScene(gfx::Scene::create(), textures, delay, 1.0f);
        });
    }
    void showMenuScene() override { ++switches; }
    int switches = 0;
};

using LogoSceneSequence = MenuSceneTest;

// Frames from the splash's start until a transition to `next` runs, or -1 within 5 s.
int framesUntilSwitch(gfx::test::HeadlessSceneTest& test, gfx::HeadlessHost& host,
                      gfx::Scene* next) {
    for (int frame = 1; frame <= 300; ++frame) {
        host.advance(gfx::HeadlessHost::kFrameSeconds);
        auto* fade =
            dynamic_cast<gfx::TileFadeTransition*>(gfx::Director::instance().runningScene());
        if (fade && fade->incoming() == next) return frame;
    }
    return -1;
}

TEST_F(LogoSceneSequence, LaunchSplashFadesTheLabelInSlidesTheLineAndSwitchesAtTwoSeconds) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        gfx::TextureCache::instance().clear();
        gfx::Scene* next = gfx::Scene::create();
        gfx::Scene* splash = LogoScene::scene(next, {"game/bg.png"}, 1, 0.8f);
        ASSERT_NE(splash, nullptr);
        auto* logo = static_cast<LogoScene*>(splash->children().front());
        gfx::Director::instance().replaceScene(splash);
        host->advance(0);

        auto* label = static_cast<gfx::Sprite*>(logo->children()[0]);
        auto* bottom = static_cast<gfx::Sprite*>(logo->children()[1]);
        auto* studios = static_cast<gfx::Sprite*>(label->children()[0]);
        EXPECT_EQ(label->pictureName(), "logo/label.png");
        EXPECT_EQ(studios->pictureName(), "logo/studios.png");
        EXPECT_EQ(bottom->pictureName(), "logo/bottom.png");
        EXPECT_EQ(label->position(), gfx::Vec2(512, 384));  // 0.5 and 0.64 of the screen
        EXPECT_FLOAT_EQ(label->scaleX(), 0.8f);
        EXPECT_EQ(label->opacity(), 0);
        EXPECT_EQ(studios->position(), gfx::Vec2(1024, 1));  // off to the right
        EXPECT_EQ(bottom->anchor(), gfx::Vec2(0.5f, 0.2f));
        EXPECT_EQ(logo->contentSize(), gfx::Size(1024, 600));

        host->step(1.0f);
        EXPECT_EQ(label->opacity(), 255);
        EXPECT_EQ(studios->position(), gfx::Vec2(87, 1));
        EXPECT_NE(gfx::TextureCache::instance().find("game/bg.png"), nullptr);

        // 2.0 s in all: 60 frames gone, the switch in the 60th after.
        EXPECT_EQ(framesUntilSwitch(*this, *host, next), 60);
        host->step(0.6f);
        EXPECT_EQ(gfx::Director::instance().runningScene(), next);
    }
}

TEST_F(LogoSceneSequence, WithNothingToLoadTheMenuFollowsTheAnimation) {
    gfx::Scene* next = gfx::Scene::create();
    gfx::Director::instance().replaceScene(LogoScene::scene(next, {}));
    host->advance(0);
    // Defaults: a hold of 1.5 s after the 1.0 s of fade and slide.
    EXPECT_EQ(framesUntilSwitch(*this, *host, next), 150);
}

TEST_F(LogoSceneSequence, TheSwitchWaitsForTheLastPreloadAndHappensOnce) {
    CountingSplash* splash = CountingSplash::create({"a.png", "b.png"}, 100);
    ASSERT_NE(splash, nullptr);
    scene->addChild(splash);
    splash->callback();  // the animation is over, nothing loaded yet
    EXPECT_EQ(splash->switches, 0);
    splash->loadImageCallBack(nullptr);
    EXPECT_EQ(splash->switches, 0);
    splash->loadImageCallBack(nullptr);  // the last completion switches
    EXPECT_EQ(splash->switches, 1);
}

TEST_F(LogoSceneSequence, ASecondCallbackAfterTheSwitchChangesNothing) {
    gfx::Scene* next = gfx::Scene::create();
    LogoScene* logo = LogoScene::create(next, {}, 100, 1.0f);
    ASSERT_NE(logo, nullptr);
    scene->addChild(logo);
    logo->callback();
    gfx::Scene* asked = gfx::Director::instance().nextScene();
    ASSERT_NE(asked, nullptr);
    logo->callback();
    EXPECT_EQ(gfx::Director::instance().nextScene(), asked);
    host->step(0.6f);
    EXPECT_EQ(gfx::Director::instance().runningScene(), next);
}

}  // namespace
}  // namespace frontend_test
