// The renderer natives of libfarkle_jni.so in a real JVM (-Xcheck:jni), driving
// a small application the test registers, as the host's renderer would: the
// context with a writable and a content directory, a surface that is not
// 1024 x 600, frames, touches in pixels, the back key, pause and resume, typed
// text, a recreated drawing context, and the end of the game's loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "JvmSupport.h"
#include "RendererHost.h"
#include "TempDir.h"
#include "android/ApplicationFactory.h"
#include "gfx/Application.h"
#include "gfx/Director.h"
#include "gfx/EmbeddedHost.h"
#include "gfx/Layer.h"
#include "gfx/NotificationCenter.h"
#include "gfx/Paths.h"
#include "gfx/Scene.h"
#include "gfx/Sprite.h"
#include "gfx/TextBox.h"
#include "gfx/TextInput.h"

namespace {

// What the probe application saw. Outlives the application, which the natives
// delete when the game ends its loop.
struct Probe {
    int launches = 0;
    int backgrounds = 0;
    int foregrounds = 0;
    int cameToForeground = 0;
    int backKeys = 0;
    std::vector<std::string> touches;  // "began 512 300", design units
    gfx::TextBox* box = nullptr;       // while the application runs
};
Probe probe;

std::string where(const char* what, const gfx::Touch& t) {
    std::ostringstream out;
    out << what << ' ' << t.location.x << ' ' << t.location.y;
    return out.str();
}

// Claims every touch; the second back key ends the game's loop.
class ProbeLayer : public gfx::Layer {
  public:
    static ProbeLayer* create() {
        return createWith(new ProbeLayer, [](ProbeLayer* l) { return l->init(); });
    }
    bool touchBegan(const gfx::Touch& t) override {
        probe.touches.push_back(where("began", t));
        return true;
    }
    void touchMoved(const gfx::Touch& t) override { probe.touches.push_back(where("moved", t)); }
    void touchEnded(const gfx::Touch& t) override { probe.touches.push_back(where("ended", t)); }
    void touchCancelled(const gfx::Touch& t) override {
        probe.touches.push_back(where("cancelled", t));
    }
    void backKeyPressed() override {
        if (++probe.backKeys == 2) gfx::Director::instance().end();
    }
};

// The felt of the table under a text box and the probe layer.
class ProbeApp : public gfx::Application {
  public:
    ~ProbeApp() override { gfx::NotificationCenter::instance().removeAllObservers(this); }
    bool launched() override {
        ++probe.launches;
        gfx::Director& director = gfx::Director::instance();
        director.setDesignResolution(1024, 600);
        director.setFrameInterval(1.0f / 60);
        gfx::NotificationCenter::instance().addObserver(
            this, "event_come_to_foreground", [](gfx::Ref*) { ++probe.cameToForeground; });
        std::ofstream(gfx::Paths::writableDir() + "launched.txt") << "launched\n";

        gfx::Scene* scene = gfx::Scene::create();
        gfx::Sprite* felt = gfx::Sprite::create("game/bg.png");
        if (!felt) return false;
        felt->setAnchor(gfx::Vec2(0, 0));
        scene->addChild(felt);
        probe.box = gfx::TextBox::create(gfx::Size(300, 40), nullptr);
        probe.box->setAnchor(gfx::Vec2(0.5f, 0.5f));
        probe.box->setPosition(512, 500);
        scene->addChild(probe.box);
        ProbeLayer* layer = ProbeLayer::create();
        layer->setTouchEnabled(true);
        layer->setBackKeyEnabled(true);
        scene->addChild(layer);
        director.runWithScene(scene);
        return true;
    }
    void enteredBackground() override { ++probe.backgrounds; }
    void enteredForeground() override { ++probe.foregrounds; }
};

// The table's felt is green, its rim brown wood.
bool isFelt(uint32_t argb) {
    int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return g > r + 20 && g > b + 20;
}
bool isWood(uint32_t argb) {
    int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > g + 15 && g > b;
}

uint32_t surfacePixel(int x, int y) {
    return gfx::EmbeddedHost::instance().pixel(x, y);
}

class RendererNatives : public rendertest::RendererTest {
  protected:
    std::vector<std::u16string> hostCalls() { return jvmtest::drainCalls(); }
};

// Runs first when every test shares one process: nothing has been initialised.
TEST_F(RendererNatives, BeforeAnApplicationRunsEveryNativeDoesNothing) {
    gfx::android::setApplicationFactory(nullptr);
    host->render(2);
    host->tap(10, 10);
    EXPECT_FALSE(host->keyDown(4));
    host->pause();
    host->resume();
    host->insertText("x");
    host->deleteBackward();
    // Without a registered application the renderer-initialisation entry point starts nothing.
    host->init(800, 480);
    host->render();
    EXPECT_FALSE(gfx::EmbeddedHost::instance().isStarted());
    EXPECT_EQ(probe.launches, 0);
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(RendererNatives, HostDrivesTheApplicationUntilItEndsItsLoop) {
    gfx::android::setApplicationFactory([] { return std::make_unique<ProbeApp>(); });
    ::test::TempDir data("farkle-jvm");
    const std::string& writable = data.path();
    host->setContext(writable, FARKLE_ASSET_DIR);

    // A 16:9 surface: the design area stretches to it (exact fit).
    host->init(1920, 1080);
    ASSERT_EQ(probe.launches, 1);
    EXPECT_EQ(gfx::Paths::writableDir(), writable);
    EXPECT_TRUE(std::ifstream(writable + "launched.txt").good());
    host->render(3);
    EXPECT_TRUE(isFelt(surfacePixel(960, 540))) << std::hex << surfacePixel(960, 540);
    // The picture's wooden rim reaches the corners: stretched over the whole surface.
    EXPECT_TRUE(isWood(surfacePixel(2, 2))) << std::hex << surfacePixel(2, 2);
    EXPECT_TRUE(isWood(surfacePixel(1917, 1077))) << std::hex << surfacePixel(1917, 1077);

    {
        SCOPED_TRACE("touches in pixels, origin top-left, mapped through the exact fit");
        host->touchBegin(0, 960, 540);
        host->touchBegin(1, 0, 0);
        host->touchMove(0, 1920, 1080);
        host->touchEnd(0, 480, 270);
        host->touchCancel(1, 1440, 810);
        EXPECT_EQ(probe.touches,
                  (std::vector<std::string>{"began 512 300", "began 0 600", "moved 1024 0",
                                            "ended 256 450", "cancelled 768 150"}));
    }
    {
        SCOPED_TRACE("the back key is 4, and the answer says whether the game took it");
        EXPECT_TRUE(host->keyDown(4));
        EXPECT_EQ(probe.backKeys, 1);
        EXPECT_FALSE(host->keyDown(82));  // the menu key is not the game's
        EXPECT_EQ(probe.backKeys, 1);
    }
    {
        SCOPED_TRACE("pause and resume run the background and foreground hooks once each");
        host->pause();
        host->pause();
        EXPECT_EQ(probe.backgrounds, 1);
        host->resume();
        host->resume();
        EXPECT_EQ(probe.foregrounds, 1);
        host->render();
    }
    {
        SCOPED_TRACE("typed text goes to the focused box, as characters");
        host->insertText("lost");  // no box has the focus yet
        host->tap(960, 180);       // the box, at (512, 500) in design units
        EXPECT_EQ(gfx::TextInput::focused(), probe.box);
        host->insertText("Zo\u00EB \U0001F3B2");
        EXPECT_EQ(probe.box->text(), "Zo\u00EB \U0001F3B2");
        host->deleteBackward();
        EXPECT_EQ(probe.box->text(), "Zo\u00EB ");
    }
    {
        SCOPED_TRACE("a recreated drawing context: textures back, no second application");
        host->init(1920, 1080);
        EXPECT_EQ(probe.launches, 1);
        EXPECT_EQ(probe.cameToForeground, 1);
        host->render();
        EXPECT_TRUE(isFelt(surfacePixel(960, 540))) << std::hex << surfacePixel(960, 540);
    }
    EXPECT_TRUE(hostCalls().empty());

    {
        SCOPED_TRACE("the game ends its loop: the frame loop stops and the host hears it once");
        EXPECT_TRUE(host->keyDown(4));
        EXPECT_EQ(probe.backKeys, 2);
        host->render();
        EXPECT_EQ(hostCalls(), std::vector<std::u16string>{u"endApplication()"});
        EXPECT_FALSE(gfx::EmbeddedHost::instance().isStarted());
    }
    {
        SCOPED_TRACE("every native after the end does nothing");
        const size_t touches = probe.touches.size();
        host->render(2);
        host->tap(100, 100);
        EXPECT_FALSE(host->keyDown(4));
        host->pause();
        host->resume();
        host->insertText("x");
        host->deleteBackward();
        host->init(1920, 1080);
        host->render();
        EXPECT_EQ(probe.touches.size(), touches);
        EXPECT_EQ(probe.backKeys, 2);
        EXPECT_EQ(probe.backgrounds, 1);
        EXPECT_EQ(probe.foregrounds, 1);
        EXPECT_EQ(probe.launches, 1);
        EXPECT_FALSE(gfx::EmbeddedHost::instance().isStarted());
        EXPECT_TRUE(hostCalls().empty());
    }
    std::system(("rm -rf '" + writable + "'").c_str());
}

}  // namespace
