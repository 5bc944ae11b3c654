#include "EngineUnitTest.h"

#include <unistd.h>

#include <filesystem>

#include "gfx/Director.h"
#include "gfx/Paths.h"
#include "gfx/Ref.h"

namespace gfx::test {
namespace {
const char kTempPrefix[] = "/tmp/gfx-engine-test-";
}

std::string makeAssetDir() {
    std::string tmpl = std::string(kTempPrefix) + "XXXXXX";
    char* dir = mkdtemp(tmpl.data());
    if (!dir) return std::string();
    Paths::clearAssetDirs();
    Paths::addAssetDir(dir);
    return Paths::directory(dir);
}

void removeAssetDir(const std::string& dir) {
    Paths::clearAssetDirs();
    std::error_code ignored;
    if (dir.rfind(kTempPrefix, 0) == 0) std::filesystem::remove_all(dir, ignored);
}

void EngineUnitTest::SetUp() {
    AutoreleasePool::instance().drain();
    refsAtStart = Ref::liveCount();
    assetDir = makeAssetDir();
    ASSERT_FALSE(assetDir.empty());
    host = std::make_unique<SteppedHost>(1024, 600);
    Director::instance().setDesignResolution(1024, 600);
    scene = Scene::create();
    Director::instance().runWithScene(scene);
}

void EngineUnitTest::TearDown() {
    host.reset();
    scene = nullptr;
    removeAssetDir(assetDir);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Ref::liveCount(), refsAtStart) << "objects leaked or released too often";
}

}  // namespace gfx::test
