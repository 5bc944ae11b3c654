#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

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
        launches++;
        Director::instance().setDesignResolution(1024, 600);
        seed = randomSeed(-1);
        Scene* s = Scene::create();
        s->addChild(TextNode::create("Ready"));
        Director::instance().runWithScene(s);
        return true;
    }
    std::string programName() const override { return "tiny"; }
    int launches = 0;
    long seed = 0;
};

int runWith(TinyApp& app, std::vector<std::string> args) {
    args.insert(args.begin(), "tiny");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return runApplication(app, int(args.size()), argv.data());
}

class SceneApplication : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/gfx-app-test-XXXXXX";
        dir = mkdtemp(tmpl);
        setLogQuiet(true);
    }
    void TearDown() override {
        setLogQuiet(false);
        clearRandomSeedOverride();
        (void)std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    std::string dir;
};

TEST_F(SceneApplication, HeadlessScriptStatusIsTheProgramStatus) {
    TinyApp ok, failing, broken;
    EXPECT_EQ(runWith(ok, {"--headless", "--script", write("ok", "wait 1\nexpect Ready\n")}), 0);
    EXPECT_EQ(runWith(failing, {"--headless", "--script", write("f", "expect Gone\n")}), 1);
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
    clearRandomSeedOverride();
    EXPECT_EQ(runWith(unseeded, {"--headless"}), 0);
    EXPECT_EQ(unseeded.seed, -1);  // the time-based value the program passed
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
                 {{"--headless", "--script", ""}},
                 {{"--headless", "--screenshot", ""}},
                 {{"--headless", "--data-dir", ""}}};
    for (const Case& c : cases) {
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
