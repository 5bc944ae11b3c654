#pragma once
// Shared fixtures of the engine's tests. EngineFixture<Host> gives a test a host with a clock
// stepped by hand, a running empty scene at the 1024 x 600 design resolution, a temporary asset
// directory first on the search path, and a check that the test left no engine object alive.
// EngineUnitTest runs on the host core with no display surface (nothing is drawn); scene tests
// use HeadlessSceneTest (HeadlessSceneTest.h), which adds the surface.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempDir.h"
#include "gfx/Director.h"
#include "gfx/Ref.h"
#include "gfx/Scene.h"
#include "platform/headless/SteppedHost.h"

namespace gfx::test {

// A fresh temporary directory made the only asset directory; the asset search path is
// cleared when it goes.
class AssetDir : public ::test::TempDir {
  public:
    AssetDir();
    ~AssetDir();
};

template <class HostType>
class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        AutoreleasePool::instance().drain();
        refsAtStart = Ref::liveCount();
        assets = std::make_unique<AssetDir>();
        assetDir = assets->path();
        ASSERT_FALSE(assetDir.empty());
        host = std::make_unique<HostType>(1024, 600);
        Director::instance().setDesignResolution(1024, 600);
        scene = Scene::create();
        Director::instance().runWithScene(scene);
    }
    void TearDown() override {
        host.reset();
        scene = nullptr;
        assets.reset();
        AutoreleasePool::instance().drain();
        EXPECT_EQ(Ref::liveCount(), refsAtStart) << "objects leaked or released too often";
    }

    std::unique_ptr<HostType> host;
    Scene* scene = nullptr;  // running; owned by the Director
    std::unique_ptr<AssetDir> assets;
    std::string assetDir;  // with a trailing '/'
    long refsAtStart = 0;
};

using EngineUnitTest = EngineFixture<SteppedHost>;

}  // namespace gfx::test
