/*
 * Runs a Host without the scene fixture and checks what it passes on to the application, how it
 * measures time, how it maps pixels and when its loop ends. Each test launches a fresh Host at a
 * chosen pixel size, feeds it made-up readings or steps and compares the answers. The Director is
 * one instance shared by the tests, so each calls shutdown before it returns.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/Application.h"
#include "gfx/Director.h"
#include "gfx/Touch.h"
#include "platform/Host.h"

namespace gfx {
namespace {

struct Hooks : Application {
    std::vector<const char*> heard;
    bool launched() override {
        heard.push_back("launch");
        return true;
    }
    void enteredBackground() override { heard.push_back("background"); }
    void enteredForeground() override { heard.push_back("foreground"); }
};

TEST(Host, BackgroundChangesReachTheApplicationOncePerEdge) {
    Hooks app;
    Host host(&app, "test");
    ASSERT_TRUE(host.launch(1024, 600));
    host.setBackground(false);  // already in the foreground
    host.setBackground(true);
    host.setBackground(true);  // minimised, then hidden
    host.setBackground(false);
    host.setBackground(false);  // restored, then shown
    EXPECT_EQ(app.heard, (std::vector<const char*>{"launch", "background", "foreground"}));
    host.shutdown();
}

// A step is the difference to the previous reading, held between zero and the clamp: 130.0 after
// 100.016 would be 29.984 s, and 129.0 after 130.0 would be -1 s.
TEST(Host, RealClockFramesStartAtZeroAndNeverExceedTheStallClamp) {
    Host host(nullptr, "test");
    ASSERT_TRUE(host.launch(1024, 600));
    EXPECT_EQ(host.elapsed(100.0), 0.0f);  // first reading after launch
    EXPECT_FLOAT_EQ(host.elapsed(100.016), 0.016f);
    EXPECT_EQ(host.elapsed(130.0), Host::kLongestFrame);  // a stall of 30 s
    EXPECT_EQ(host.elapsed(129.0), 0.0f);                 // a clock that went back
    host.setBackground(true);
    host.setBackground(false);
    // Coming back to the foreground makes the next reading a first one again, so the jump from 129
    // to 500 gives zero and not even one clamped frame.
    EXPECT_EQ(host.elapsed(500.0), 0.0f);  // time away is not game time
    host.shutdown();
}

// Each axis has its own scale and y is flipped. Here x is halved (1024 / 2048) and y keeps its
// size, so pixel (1024, 150) becomes (512, 600 - 150).
TEST(Host, PixelsMapToDesignUnitsUnderTheExactFit) {
    Host host(nullptr, "test");
    Director::instance().setDesignResolution(1024, 600);
    ASSERT_TRUE(host.launch(2048, 600));
    EXPECT_EQ(host.toDesign(0, 0), Vec2(0, 600));  // top-left pixel
    EXPECT_EQ(host.toDesign(2048, 600), Vec2(1024, 0));
    EXPECT_EQ(host.toDesign(1024, 150), Vec2(512, 450));
    host.shutdown();
}

TEST(Host, AFrameReportsTheEndOfTheLoop) {
    Host host(nullptr, "test");
    ASSERT_TRUE(host.launch(1024, 600));
    EXPECT_TRUE(host.frame(0.016f, nullptr));
    Director::instance().end();
    EXPECT_TRUE(host.ended());
    EXPECT_FALSE(host.frame(0.016f, nullptr));
    host.shutdown();
    EXPECT_FALSE(Director::instance().isEnding());  // shutdown resets the director
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Host, StartUpTimestampsOnlyWhenAskedAndOnceEach) {
    struct Taker : TouchReceiver {};
    for (const char* asked : {"", "0", "1"}) {
        // Set before the Host is built, so that each round's Host starts under the value being
        // tried; of these values only "1" turns the lines on.
        setenv("GFX_TIMESTAMPS", asked, 1);
        Host host(nullptr, "test");
        ASSERT_TRUE(host.launch(1024, 600));
        testing::internal::CaptureStderr();
        host.frame(0.016f, nullptr);  // nothing takes touches yet
        host.presented();
        Taker taker;
        Director::instance().touchDispatcher().addReceiver(&taker, 0, true);
        // This frame is the first with a receiver registered, and the one after it must not repeat
        // either line.
        host.frame(0.016f, nullptr);
        host.presented();
        host.frame(0.016f, nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        host.shutdown();
        const bool on = std::string(asked) == "1";
        EXPECT_EQ(occurrences(err, "gfx-timestamp first-frame "), on ? 1u : 0u) << asked;
        EXPECT_EQ(occurrences(err, "gfx-timestamp takes-touches "), on ? 1u : 0u) << asked;
        if (on) {
            EXPECT_LT(err.find("first-frame"), err.find("takes-touches"));
        }
    }
    unsetenv("GFX_TIMESTAMPS");
}

}  // namespace
}  // namespace gfx
