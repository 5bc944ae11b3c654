/*
 * Drives EmbeddedHost the way a platform shell would: surface creation launches the application,
 * then frames, touches in pixels, the back key and pause or resume are passed in. The host is a
 * single shared instance that remembers whether it has started or ended, so the tests call
 * shutdown to let the next one start afresh. Both also compare the live Ref count before and after
 * to show that nothing leaks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/Application.h"
#include "gfx/Director.h"
#include "gfx/EmbeddedHost.h"
#include "gfx/Layer.h"
#include "gfx/Ref.h"
#include "gfx/Scene.h"

namespace gfx::test {
namespace {

struct Screen : Layer {
    std::vector<Vec2> touches;
    int backs = 0;
    bool touchBegan(const Touch& t) override {
        touches.push_back(t.location);
        return true;
    }
    void backKeyPressed() override {
        ++backs;
        if (endOnBack) Director::instance().end();
    }
    // Lets a test choose whether the back key merely counts or also ends the loop.
    bool endOnBack = false;
};

struct HostedApp : Application {
    int launches = 0, backgrounds = 0, foregrounds = 0;
    // Borrowed pointer: autorelease gives up the creating reference and the scene tree keeps the
    // layer alive, so it must not be used after the engine shuts down.
    Screen* screen = nullptr;
    bool launched() override {
        ++launches;
        Director::instance().setDesignResolution(1024, 600);
        Scene* s = Scene::create();
        screen = new Screen;
        screen->init();
        screen->autorelease();
        s->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
        s->addChild(screen);
        screen->setTouchEnabled(true);
        screen->setBackKeyEnabled(true);
        Director::instance().runWithScene(s);
        return true;
    }
    void enteredBackground() override { ++backgrounds; }
    void enteredForeground() override { ++foregrounds; }
};

TEST(SceneEmbedded, HostedLifecycleTouchesInPixelsAndTheBackKey) {
    long refs = Ref::liveCount();
    EmbeddedHost& e = EmbeddedHost::instance();
    HostedApp app;
    EXPECT_TRUE(e.surfaceCreated(app, 2048, 1200));
    e.renderFrame();
    // The mask drops alpha; what is left is red, green, blue from high to low, so 0x0000ff is the
    // blue layer.
    EXPECT_EQ(e.pixel(10, 10) & 0xffffff, 0x0000ffu);
    // The context comes back at another size: same app, same scene, new surface.
    Scene* scene = Director::instance().runningScene();
    // The result is true only when the call launches the application; here the surface is merely
    // replaced.
    EXPECT_FALSE(e.surfaceCreated(app, 1280, 720));
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(Director::instance().runningScene(), scene);
    e.renderFrame();
    EXPECT_EQ(e.pixel(1279, 719) & 0xffffff, 0x0000ffu);
    e.touchBegan(3, 1280, 0);  // top-right pixel
    e.touchEnded(3, 1280, 0);
    e.touchBegan(0, 0, 720);  // bottom-left
    e.touchCancelled(0, 0, 720);
    ASSERT_EQ(app.screen->touches.size(), 2u);
    // Pixels scale by the new surface size and y flips: 1280 * 1024 / 1280 = 1024, and row 0
    // becomes 600.
    EXPECT_EQ(app.screen->touches[0], Vec2(1024, 600));
    EXPECT_EQ(app.screen->touches[1], Vec2(0, 0));
    EXPECT_TRUE(e.backKey());
    EXPECT_EQ(app.screen->backs, 1);
    e.pause();
    // Repeated pauses and resumes collapse, so the application hears one notice for each change.
    e.pause();
    e.resume();
    e.resume();
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    e.shutdown();
    EXPECT_FALSE(e.isStarted());
    // Autoreleased objects stay alive until the pool drains, so the count is only meaningful after
    // this.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Ref::liveCount(), refs);
}

// The back key on the last screen ends the program: the frame after it reports the end, the
// engine is shut down, and nothing after that reaches it.
TEST(SceneEmbedded, EndingTheLoopShutsTheEngineDownAndLaterCallsDoNothing) {
    long refs = Ref::liveCount();
    EmbeddedHost& e = EmbeddedHost::instance();
    HostedApp app;
    ASSERT_TRUE(e.surfaceCreated(app, 1024, 600));
    EXPECT_TRUE(e.renderFrame());
    app.screen->endOnBack = true;
    // The key is still consumed; the end it asks for takes effect at the next frame.
    EXPECT_TRUE(e.backKey());
    EXPECT_FALSE(e.renderFrame());
    EXPECT_TRUE(e.hasEnded());
    EXPECT_EQ(Director::instance().runningScene(), nullptr);
    EXPECT_FALSE(e.renderFrame());
    EXPECT_FALSE(e.backKey());
    e.touchBegan(0, 10, 10);
    // An ended host refuses to launch again until shutdown clears the ended state.
    EXPECT_FALSE(e.surfaceCreated(app, 1024, 600));
    EXPECT_EQ(app.launches, 1);
    e.shutdown();
    EXPECT_FALSE(e.hasEnded());
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Ref::liveCount(), refs);
}

}  // namespace
}  // namespace gfx::test
