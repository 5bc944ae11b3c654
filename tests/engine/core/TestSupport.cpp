/*
 * Builds a fresh engine around each core test and takes it down again, and makes the text nodes
 * and PNG files the tests use. SetUp counts the live objects, creates a temporary asset directory
 * and a headless host, and starts an empty scene. TearDown undoes this and compares the count, so
 * a test that leaks an object fails.
 */
#include "TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>

#include "core/TextInput.h"
#include "render/Texture.h"
#include "storage/Paths.h"

namespace gfx::test {

TextNode* TextNode::create(const std::string& text) {
    auto* n = new TextNode;
    n->text = text;
    n->autorelease();
    return n;
}

bool writePng(const std::string& path, int w, int h, uint32_t argb, uint32_t corner) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    SDL_FillRect(s, nullptr, argb);
    // 0 means no corner, so a corner of colour 0 cannot be asked for. Odd sizes round down: a
    // width of 5 gives a corner 2 wide.
    if (corner) {
        SDL_Rect r{0, 0, w / 2, h / 2};
        SDL_FillRect(s, &r, corner);
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

void EngineTest::SetUp() {
    // Objects left in the pool would be counted now and freed later, which would upset the
    // comparison in TearDown.
    AutoreleasePool::instance().drain();
    refsAtStart = Ref::liveCount();
    char tmpl[] = "/tmp/gfx-core-test-XXXXXX";
    char* dir = mkdtemp(tmpl);
    ASSERT_NE(dir, nullptr);
    assetDir = std::string(dir) + "/";
    Paths::clearAssetDirs();
    Paths::addAssetDir(assetDir);
    host = std::make_unique<HeadlessHost>();
    Director::instance().setDesignResolution(1024, 600);
    scene = Scene::create();
    Director::instance().runWithScene(scene);
}

void EngineTest::saveFrameIfFailed() {
    // The host can be null here: TearDown also runs when SetUp stopped early, before creating it.
    if (!HasFailure() || !host) return;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".png";
    host->screenshot(name);
}

void EngineTest::TearDown() {
    // Has to come before the host goes, since the picture is taken from it.
    saveFrameIfFailed();
    host.reset();
    scene = nullptr;
    Paths::clearAssetDirs();
    std::string cmd = "rm -rf '" + assetDir + "'";
    // The prefix limits the recursive delete to directories made by SetUp.
    if (!assetDir.empty() && assetDir.rfind("/tmp/gfx-core-test-", 0) == 0)
        (void)std::system(cmd.c_str());
    // Releases what the test left in the pool, so that only objects somebody still holds are
    // counted.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Ref::liveCount(), refsAtStart) << "objects leaked or released too often";
}

}  // namespace gfx::test
