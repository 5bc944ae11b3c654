/*
 * Runs small Application subclasses through runApplication with a made-up command line, then
 * checks the exit status and what the run left behind. Each test calls runWith, the engine calls
 * launched() once the options are accepted, and the test reads the program's fields, files in a
 * temporary directory or engine state. The Director, Paths, log settings and seed override belong
 * to the whole process, so the fixture and some tests put them back for whatever runs next.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestSupport.h"
#include "gfx/Application.h"
#include "gfx/Layer.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/Scene.h"

namespace gfx::test {
namespace {

// A program with one label and a layer that ends the program on the back key.
class TinyApp : public Application {
  public:
    bool launched() override {
        // Counted so that a test can tell options refused before the launch (0) from a run that
        // started (1).
        launches++;
        Director::instance().setDesignResolution(1024, 600);
        // With --seed 42 this yields 42; without an override the argument itself comes back, so -1
        // in seed means that no seed was given.
        seed = randomSeed(-1);
        Scene* s = Scene::create();
        s->addChild(TextNode::create("Ready"));
        Director::instance().runWithScene(s);
        return true;
    }
    // Becomes the last part of the writable directory when only XDG_DATA_HOME decides it, as in
    // xdg/tiny/.
    std::string programName() const override { return "tiny"; }
    int launches = 0;
    long seed = 0;
};

// Blue, with the lower-left quarter of the design area red.
class QuarterApp : public TinyApp {
  public:
    // Does not call TinyApp::launched, so launches and seed keep their 0 in this program.
    bool launched() override {
        Director::instance().setDesignResolution(1024, 600);
        Scene* s = Scene::create();
        s->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
        // Added after the blue layer, so it is drawn over it; 512 x 300 is half the design size
        // each way.
        s->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 512, 300));
        Director::instance().runWithScene(s);
        return true;
    }
};

// A program with options of its own.
class OptionsApp : public TinyApp {
  public:
    // Each handler returns an error text, or an empty string to accept the value. The handlers
    // capture this, so the program object has to outlive the parsing.
    std::vector<ProgramOption> programOptions() override {
        return {{"--level", "N", "start at level N (1 to 3)",
                 [this](const std::string& v) {
                     // Comparing with the three allowed texts first means std::stoi sees only "1",
                     // "2" or "3" and cannot throw.
                     if (v != "1" && v != "2" && v != "3")
                         return std::string("--level needs 1 to 3");
                     level = std::stoi(v);
                     return std::string();
                 }},
                {"--fast", "", "skip the animations", [this](const std::string&) {
                     fast = true;
                     return std::string();
                 }}};
    }
    int level = 0;
    bool fast = false;
};

// Takes the arguments by value because argv needs writable char pointers, and these point into the
// strings owned here until the run returns.
int runWith(TinyApp& app, std::vector<std::string> args) {
    // Must come before the pointers are collected: inserting moves the strings and could leave
    // earlier pointers dangling.
    args.insert(args.begin(), "tiny");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // argv ends with a null pointer that argc does not count: for {"--headless"} argc is 2 and
    // argv has three entries.
    argv.push_back(nullptr);
    return runApplication(app, int(args.size()), argv.data());
}

class SceneApplication : public ::testing::Test {
  protected:
    void SetUp() override { setLogQuiet(true); }
    void TearDown() override {
        setLogQuiet(false);
        clearRandomSeedOverride();
    }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed to a run.
        std::ofstream(path) << text;
        return path;
    }
    ::test::TempDir tmp{"gfx-app-test"};
    // Initialised from tmp, so it has to stay declared after it.
    const std::string dir = tmp.pathWithoutSlash();
};

TEST_F(SceneApplication, HeadlessScriptStatusIsTheProgramStatus) {
    TinyApp ok, failing, broken;
    EXPECT_EQ(runWith(ok, {"--headless", "--script", write("ok", "wait 1\nexpect Ready\n")}), 0);
    EXPECT_EQ(runWith(failing, {"--headless", "--script", write("f", "expect Gone\n")}), 1);
    // The first line is a valid command and the second is not one, which gives 2, distinct from
    // the 1 of an expectation that fails.
    EXPECT_EQ(runWith(broken, {"--headless", "--script", write("b", "wait 1\nfly\n")}), 2);
    EXPECT_EQ(ok.launches, 1);
    EXPECT_EQ(Director::instance().runningScene(), nullptr);  // the run cleaned up
}

TEST_F(SceneApplication, SeedDataDirAndScreenshotOptions) {
    TinyApp app;
    std::string shot = dir + "/frame.png";
    EXPECT_EQ(runWith(app, {"--headless", "--seed", "42", "--data-dir", dir + "/data", "--frames",
                            "3", "--screenshot", shot}),
              0);
    EXPECT_EQ(app.seed, 42);
    EXPECT_EQ(Paths::writableDir(), dir + "/data/");
    EXPECT_EQ(access(shot.c_str(), R_OK), 0);
    TinyApp unseeded;
    // Cleared between the runs so that the 42 of the first cannot reach the second.
    clearRandomSeedOverride();
    EXPECT_EQ(runWith(unseeded, {"--headless"}), 0);
    EXPECT_EQ(unseeded.seed, -1);  // the time-based value the program passed
}

// --size changes the surface, not the design: the exact fit stretches the 1024 x 600 design
// area over a square frame.
TEST_F(SceneApplication, HeadlessSizeStretchesTheDesignAreaOverTheWholeFrame) {
    QuarterApp app;
    std::string shot = dir + "/square.png";
    ASSERT_EQ(runWith(app, {"--headless", "--size", "800x800", "--screenshot", shot}), 0);
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr);
    // Converted to one known 32-bit layout, so that redAt can read a pixel as a single integer
    // whatever format the PNG loaded as.
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 800);
    EXPECT_EQ(png->h, 800);
    auto redAt = [png](int x, int y) {
        // The pitch is the row length in bytes, hence the division by 4. With unpadded rows of
        // 3200 bytes, (398, 401) is at index 401 * 800 + 398 = 321198.
        uint32_t p = static_cast<const uint32_t*>(png->pixels)[y * png->pitch / 4 + x];
        return (p & 0xffffff) == 0xff0000;
    };
    // Pixels, origin top-left: the quarter covers x < 400 and y >= 400.
    EXPECT_TRUE(redAt(0, 799));
    // The red edges fall at 512 * 800 / 1024 = 400 across and 300 * 800 / 600 = 400 up. The
    // samples near them stay off the boundary itself, so its rounding does not matter.
    EXPECT_TRUE(redAt(398, 401));
    EXPECT_FALSE(redAt(402, 401));
    EXPECT_FALSE(redAt(398, 398));
    EXPECT_FALSE(redAt(799, 0));
    SDL_FreeSurface(png);
}

// A program that logs a line of each level at launch.
class ChattyApp : public TinyApp {
  public:
    bool launched() override {
        // Logged from inside the launch, so the run's log level has to be in force before
        // launched() is called.
        logAt(LogLevel::Debug, nullptr, "debug line");
        log("info line");
        warn("warning line");
        return TinyApp::launched();
    }
};

// A program's run shows warnings and errors only, --verbose everything; the level before the
// run comes back after it, so a host sharing the process (the Android host) keeps every line.
TEST_F(SceneApplication, ARunLogsWarningsOnlyUnlessVerboseAndGivesTheLevelBack) {
    std::vector<std::string> lines;
    // The sink still receives lines although the fixture made the log quiet. It refers to the
    // local vector, so the previous sink must be back before the test returns.
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    ChattyApp app;
    EXPECT_EQ(runWith(app, {"--headless"}), 0);
    EXPECT_EQ(lines, std::vector<std::string>{"warning line"});
    lines.clear();
    EXPECT_EQ(runWith(app, {"--headless", "--verbose"}), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"debug line", "info line", "warning line"}));
    EXPECT_EQ(logLevel(), LogLevel::Info);
    setLogSink(previous);
}

TEST_F(SceneApplication, ProgramOptionsAreParsedWithTheEnginesAndListedInHelp) {
    OptionsApp app;
    EXPECT_EQ(runWith(app, {"--level", "2", "--headless", "--fast"}), 0);
    EXPECT_EQ(app.level, 2);
    EXPECT_TRUE(app.fast);
    EXPECT_EQ(app.launches, 1);

    OptionsApp bad;
    EXPECT_EQ(runWith(bad, {"--headless", "--level", "7"}), 2);
    // Here the value is missing altogether, while the 7 above is turned down by the program's own
    // handler; both end with 2.
    EXPECT_EQ(runWith(bad, {"--headless", "--level"}), 2);
    EXPECT_EQ(bad.launches, 0);

    OptionsApp help;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(runWith(help, {"--help"}), 0);
    std::string text = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(text.find("--level N"), std::string::npos) << text;
    EXPECT_NE(text.find("start at level N (1 to 3)"), std::string::npos);
    EXPECT_NE(text.find("--seed N"), std::string::npos);
    EXPECT_EQ(help.launches, 0);
}

// The engine knows no program: the writable directory is named after the one it runs.
TEST_F(SceneApplication, WritableDirectoryIsNamedAfterTheApplication) {
    struct HomeApp : TinyApp {
        std::string homeVariable() const override { return "TINY_TEST_HOME"; }
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards oldXdg serves only
    // to tell unset from set.
    std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", (dir + "/xdg").c_str(), 1);
    TinyApp plain;
    EXPECT_EQ(runWith(plain, {"--headless"}), 0);
    EXPECT_EQ(Paths::writableDir(), dir + "/xdg/tiny/");
    // XDG_DATA_HOME is still set here, so this also shows that the program's own variable wins,
    // and that its value is used without adding the program name.
    setenv("TINY_TEST_HOME", (dir + "/home").c_str(), 1);
    HomeApp home;
    EXPECT_EQ(runWith(home, {"--headless"}), 0);
    EXPECT_EQ(Paths::writableDir(), dir + "/home/");
    unsetenv("TINY_TEST_HOME");
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    // The directory settings outlast a run, so they are replaced here to keep later tests from
    // resolving paths for these programs.
    Paths::configure("gfx", "");
}

TEST_F(SceneApplication, BadOptionsExitWithTwoBeforeLaunching) {
    struct Case {
        std::vector<std::string> args;
    } cases[] = {{{"--bogus"}},
                 {{"--headless", "--seed", "x"}},
                 {{"--headless", "--frames"}},
                 {{"--script", "a.txt"}},
                 {{"--headless", "--frames", "-3"}},
                 {{"--headless", "--frames", "99999999999999999999"}},
                 {{"--headless", "--seed", "-99999999999999999999"}},
                 {{"--headless", "--seed", "12 "}},
                 {{"--headless", "--seed", "-1"}},
                 {{"--headless", "--seed", "4294967296"}},
                 {{"--headless", "--seed", "2147483648"}},
                 {{"--headless", "--script", ""}},
                 {{"--headless", "--screenshot", ""}},
                 {{"--headless", "--data-dir", ""}},
                 {{"--headless", "--size", "800"}},
                 {{"--headless", "--size", "0x600"}},
                 {{"--headless", "--size", "800x600x2"}},
                 {{"--size", "800x600"}}};
    for (const Case& c : cases) {
        // A new program for each case keeps a launch in one from being counted in the next.
        TinyApp app;
        EXPECT_EQ(runWith(app, c.args), 2) << c.args.back();
        EXPECT_EQ(app.launches, 0);
    }
    TinyApp help;
    EXPECT_EQ(runWith(help, {"--help"}), 0);
    EXPECT_EQ(help.launches, 0);
}

}  // namespace
}  // namespace gfx::test
